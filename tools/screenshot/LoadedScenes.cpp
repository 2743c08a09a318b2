// The main window after the sample folder was opened as a user opens it: the open
// button, the folder, OK on the data selection, the load behind the busy indicator.
// The trend pane's side panel (item list, phases, kinds) is drawn live, as the user
// can use it after every load. Then the All Data view of it on a laptop's screen,
// with its trend tabs in front, with its harmonic histogram tab, with its alarm
// list, whole or of an alarm file cut short, and with its transient-event list of a
// folder that holds damaged records. On the smallest laptop's screen, the waveform
// panes once the record they drew was removed from the folder, and a raw waveform
// record opened over the sample.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/DockPaneMgr.h"
#include "app/NewDataSelectDlg.h"
#include "platform/base/Encoding.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/RibbonBar.h"
#include "terminal/ComtradeModel.h"
#include "tools/gen/SampleSite.h"
#include "tools/gen/WaveRecord.h"
#include "tools/screenshot/Scene.h"

namespace {

// Rounds of the event loop (each some half a second) the load may take.
constexpr int kLoadRounds = 240;
constexpr std::uint32_t kHistogramPane = 40012;
constexpr std::uint32_t kAlarmPane = 40004;
constexpr std::uint32_t kTransientPane = 40001;
constexpr std::uint32_t kVoltageWavePane = 40002;
// Rounds of the event loop the list may take to follow a change of the folder.
constexpr int kFollowRounds = 40;

// What is wrong with the sample: its alarm file cut in the middle, as a copy stopped
// short; damaged transient records beside its own, as a worn card leaves them.
struct SampleDefects {
    bool halfAlarmFile = false;
    bool damagedRecords = false;
};

// Opens the sample from the ribbon's open button, the whole range taken; true once
// it is loaded.
bool LoadSample(CMainFrame* frame, const std::filesystem::path& data, SampleDefects defects = {}) {
    if (frame == nullptr || frame->GetRibbonBar() == nullptr || data.empty() ||
        !gen::WriteSampleStatisticFolder(data) || !gen::WriteSampleComtrade(data) || !gen::WriteSampleSoe(data) ||
        (defects.damagedRecords && gen::WriteSampleDamagedComtrade(data).empty())) {
        return false;
    }
    if (defects.halfAlarmFile) {
        const std::filesystem::path soe = data / "SOE" / "K7700.soe";
        std::error_code error;
        std::filesystem::resize_file(soe, std::filesystem::file_size(soe, error) / 2, error);
        if (error) {
            return false;
        }
    }
    // In the user's place: the folder chosen, the whole range taken.
    ui::SetPickerResponder([&](const ui::PickerRequest&) { return platform::FromPath(data); });
    ui::SetDialogResponder([](ui::Dialog& dialog) {
        auto* selection = dynamic_cast<CNewDataSelectDlg*>(&dialog);
        if (selection != nullptr) {
            selection->OnOK();
        }
        return selection != nullptr;
    });
    frame->GetRibbonBar()->UpdateCommandUI();
    const bool clicked = frame->GetRibbonBar()->ClickButton(kCmdOpenLocal);
    // The command runs from the queue; the load takes a few seconds.
    for (int round = 0; clicked && round < kLoadRounds && frame->IsStatisticLoaded() == 0; ++round) {
        screenshot::Settle();
    }
    ui::SetDialogResponder(nullptr);
    ui::SetPickerResponder(nullptr);
    screenshot::Settle();
    frame->GetRibbonBar()->UpdateCommandUI();
    screenshot::Settle();
    return clicked && frame->IsStatisticLoaded() != 0;
}

const screenshot::SceneRegistrar kLoaded("shell-loaded", [](screenshot::SceneContext& context) {
    screenshot::SceneFolder folder;
    return !folder.Path().empty() && LoadSample(context.frame, folder.Path() / "sample") &&
           screenshot::SaveFromScreen(context.frame->GetWx(), context.file);
});

// What a scene does to the sample once it is shown, before the picture: true when done.
using AfterLoad = std::function<bool(CMainFrame& frame, const std::filesystem::path& sample)>;

// The sample in the All Data view, with `pane` brought to the front where one is named;
// of a sample with the defects LoadSample makes, and what `after` does then.
bool ShootAllData(screenshot::SceneContext& context, std::optional<std::uint32_t> pane = std::nullopt,
                  SampleDefects defects = {}, const AfterLoad& after = {}) {
    screenshot::SceneFolder folder;
    if (folder.Path().empty() || !LoadSample(context.frame, folder.Path() / "sample", defects) ||
        !context.frame->GetRibbonBar()->ClickButton(kCmdAllData)) {
        return false;
    }
    screenshot::Settle();
    if (pane) {
        if (context.frame->GetPaneManager().SelectPane(*pane) != 1) {
            return false;
        }
        screenshot::Settle();
        screenshot::Settle();
    }
    if (after && !after(*context.frame, folder.Path() / "sample")) {
        return false;
    }
    return screenshot::SaveFromScreen(context.frame->GetWx(), context.file);
}

// The transient record the waveform panes draw removed from the folder (its files of
// one name), and the list followed without it.
bool RemoveShownRecord(CMainFrame& frame, const std::filesystem::path&) {
    CComtradeModel& records = frame.GetComtradeModel();
    if (records.GetCurrentPath().size() <= records.GetRoot().size()) {
        return false;
    }
    const std::filesystem::path configuration = platform::ToPath(records.GetCurrentPath());
    std::error_code error;
    for (const char* extension : {".CFG", ".DAT", ".INF"}) {
        std::filesystem::remove(std::filesystem::path(configuration).replace_extension(extension), error);
    }
    for (int round = 0; round < kFollowRounds && !records.IsChosenRecordGone(); ++round) {
        screenshot::Settle();
    }
    screenshot::Settle();
    return records.IsChosenRecordGone();
}

// A raw waveform record opened over the sample, the statistic data cleared for it.
bool OpenWaveRecordOver(CMainFrame& frame, const std::filesystem::path& sample) {
    const std::filesystem::path record = sample.parent_path() / "waverecord";
    if (!gen::WriteWaveRecord(record, gen::ThreePhaseWaveRecord(6400, 10.0, 0.05))) {
        return false;
    }
    frame.OpenWaveRecord(platform::FromPath(record));
    screenshot::Settle();
    screenshot::Settle();
    return frame.IsWaveShown() != 0 && frame.IsStatisticLoaded() == 0;
}

// The All Data view of the sample on a laptop's screen: the event lists whole, the
// waveform pane's two rows and the trend pane with its side panel's scroll bar.
const screenshot::SceneRegistrar kAllDataLaptop(
    "views-all-data-laptop", [](screenshot::SceneContext& context) { return ShootAllData(context); },
    screenshot::kLaptopScreen);

// The All Data view's harmonic histogram tab on a laptop's screen: its selection
// panel, lower than the pane, with the scroll bar that reaches its last controls.
const screenshot::SceneRegistrar kAllDataHistogramLaptop(
    "views-all-data-histogram-laptop",
    [](screenshot::SceneContext& context) { return ShootAllData(context, kHistogramPane); },
    screenshot::kLaptopScreen);

// The All Data view on a laptop's screen with the alarm list in front: the event
// pane as wide as the list needs, its names, limit values and times whole. Of the
// sample whose alarm file was cut in the middle: the alarms read before the cut, the
// tab saying the file is incomplete, the status bar the data.
const screenshot::SceneRegistrar kAlarmsLaptop(
    "views-alarms-laptop", [](screenshot::SceneContext& context) { return ShootAllData(context, kAlarmPane); },
    screenshot::kLaptopScreen);

const screenshot::SceneRegistrar kDamagedAlarmsLaptop(
    "views-damaged-alarms-laptop",
    [](screenshot::SceneContext& context) { return ShootAllData(context, kAlarmPane, {.halfAlarmFile = true}); },
    screenshot::kLaptopScreen);

// The All Data view on a laptop's screen with the transient-event list of the sample
// and its damaged records: each listed with its mark and why after its time.
const screenshot::SceneRegistrar kDamagedRecordsLaptop(
    "views-damaged-transient-records-laptop",
    [](screenshot::SceneContext& context) {
        return ShootAllData(context, kTransientPane, {.damagedRecords = true});
    },
    screenshot::kLaptopScreen);

// The All Data view of the sample on the smallest laptop's screen, 1280 x 720: the
// main window maximised with its status bar at its foot, the trend panel's quantity
// whole.
const screenshot::SceneRegistrar kAllDataSmallLaptop(
    "views-all-data-small-laptop", [](screenshot::SceneContext& context) { return ShootAllData(context); },
    screenshot::kSmallLaptopScreen);

// The waveform panes on the smallest laptop's screen after the record they drew was
// removed from the folder: the list without it, the voltage pane saying it is gone
// in its place, the status bar the data still valid.
const screenshot::SceneRegistrar kRemovedRecordSmallLaptop(
    "views-removed-transient-record-small-laptop",
    [](screenshot::SceneContext& context) { return ShootAllData(context, kVoltageWavePane, {}, RemoveShownRecord); },
    screenshot::kSmallLaptopScreen);

// A raw waveform record opened over the sample with its damaged transient records (of
// which the status bar counted the faults) on the smallest laptop's screen: the
// title names the record, and the status bar says what it says of a record opened at a
// fresh start, nothing more of the folder before.
const screenshot::SceneRegistrar kWaveRecordOverDataSmallLaptop(
    "waverecord-over-statistic-data-small-laptop",
    [](screenshot::SceneContext& context) { return ShootAllData(context, std::nullopt, {.damagedRecords = true}, OpenWaveRecordOver); },
    screenshot::kSmallLaptopScreen);

}  // namespace
