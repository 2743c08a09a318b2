// Scenes of the open road: the busy window while the folder chosen is read for the
// data selection, the data selection dialog over a generated week of statistic data
// (the stretch narrowed by the slider), with the memory to spare and on a loaded
// machine, and the board selection of a terminal with three measuring boards.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>

#include <wx/timer.h>

#include "app/MainFrame.h"
#include "app/NewDataSelectDlg.h"
#include "app/SelectBoardDlg.h"
#include "tools/screenshot/Scene.h"
#include "platform/base/Encoding.h"
#include "platform/base/MemoryStatus.h"
#include "platform/base/SlowDrive.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/MessageQueue.h"
#include "tools/gen/ItemFiles.h"
#include "tools/gen/StatisticFolder.h"

namespace {

// The data selection weighed against a machine's memory of the scene's own, so that
// the picture says the same on every machine.
bool ShootDataSelection(screenshot::SceneContext& context, const platform::MemoryStatus& memory) {
    screenshot::SceneFolder folder;
    gen::StatisticFolderOptions options;
    options.deviceType = L"K7900";
    options.records = 7 * 24 * 60;
    options.startYear = 2026;
    options.startMonth = 3;
    options.startDay = 1;
    options.blockCountPerFile = 1440;
    if (folder.Path().empty() || !gen::WriteStatisticFolder(folder.Path() / "data", options)) {
        return false;
    }
    platform::SetMemoryStatusSource([memory] { return memory; });
    CNewDataSelectDlg dialog;
    const bool made = dialog.SetDataPath(platform::FromPath(folder.Path() / "data")) && dialog.Create(context.frame);
    bool saved = false;
    if (made) {
        // As a drag of the thumbs would: the slider moves, then the dialog hears of it.
        dialog.GetSlider().SetPosition(0.25, 0.75);
        ui::SendMessage(&dialog, kMsgRangeChanged, 0, 0);
        dialog.ShowWindow(ui::kShow);
        screenshot::Settle();
        saved = screenshot::SaveFromWindow(dialog.GetWx(), context.file);
        dialog.DestroyWindow();
    }
    platform::SetMemoryStatusSource({});
    return saved;
}

constexpr std::uint64_t kSceneGiB = std::uint64_t{1} << 30;

// A desktop of 16 GB with half of it free: the stretch is held whole.
const screenshot::SceneRegistrar kDataSelection("opening-data-selection", [](screenshot::SceneContext& context) {
    return ShootDataSelection(context, {8 * kSceneGiB, 16 * kSceneGiB});
});

// The same desktop with 85 % of its memory in use: the machine's load, not the
// stretch's size, sends it to the index files, and the dialog says so.
const screenshot::SceneRegistrar kDataSelectionBusy("opening-data-selection-busy",
                                                    [](screenshot::SceneContext& context) {
    return ShootDataSelection(context, {16 * kSceneGiB * 15 / 100, 16 * kSceneGiB});
});

// The busy window over the frame while a K7900's folder of item files is read for the
// data selection, its bar part way: a slow drive keeps it up long enough to be seen.
const screenshot::SceneRegistrar kReading("opening-reading", [](screenshot::SceneContext& context) {
    screenshot::SceneFolder folder;
    gen::StatisticFolderOptions options;
    options.deviceType = L"K7900";
    options.items = gen::AllStatisticItems();
    options.records = 60;
    options.startYear = 2026;
    options.startMonth = 3;
    options.startDay = 1;
    const std::filesystem::path data = folder.Path() / "data";
    if (folder.Path().empty() || !gen::WriteStatisticFolder(data, options) ||
        !gen::WriteItemFiles(data / "Statistic", options)) {
        return false;
    }
    const ui::BusyIndicator* busy = static_cast<ui::Application*>(wxTheApp)->GetBusyIndicator();
    constexpr int kShownPercent = 30;
    bool saved = false;
    // Looks on the window thread while the reading goes on, until its bar has moved.
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!saved && busy->IsShowing() && busy->ShownPercent() >= kShownPercent) {
            look.Stop();
            screenshot::Settle();
            saved = screenshot::SaveFromScreen(context.frame->GetWx(), context.file);
            platform::SetSlowDrive(std::nullopt);
        }
    });
    look.Start(20);
    platform::SetSlowDrive(platform::SlowDrive{std::chrono::milliseconds(10), std::chrono::milliseconds(0), 0.0});
    CNewDataSelectDlg dialog;
    dialog.SetDataPath(platform::FromPath(data), context.frame->GetWx());
    look.Stop();
    platform::SetSlowDrive(std::nullopt);
    return saved;
});

const screenshot::SceneRegistrar kBoards("opening-board-selection", [](screenshot::SceneContext& context) {
    CSelectBoardDlg dialog;
    dialog.SetBoards({1, 2, 3});
    if (!dialog.Create(context.frame)) {
        return false;
    }
    dialog.ShowWindow(ui::kShow);
    screenshot::Settle();
    const bool saved = screenshot::SaveFromWindow(dialog.GetWx(), context.file);
    dialog.DestroyWindow();
    return saved;
});

}  // namespace
