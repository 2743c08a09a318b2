// Opening terminal data from the ribbon: the folder checks, the board and data
// selection, the conversion, the load behind the busy indicator and what the frame
// shows afterwards, over generated terminal folders; a conversion that cannot write,
// the harmonic collector stopped by the next open, and the window painting while a
// load runs.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <set>

#include <wx/aui/auibook.h>
#include <wx/checkbox.h>
#include <wx/ctrlsub.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/statusbr.h>
#include <wx/timer.h>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/NewDataSelectDlg.h"
#include "app/OndravaApp.h"
#include "app/SelectBoardDlg.h"
#include "core/SystemErrorText.h"
#include "core/ZVResourceManager.h"
#include "device/DiscoveryTool.h"
#include "device/RemovableDrives.h"
#include "device/ui/OpenNetDlg.h"
#include "export/TableExportJob.h"
#include "lib/viewer/data/LineStyleInfo.h"
#include "lib/viewer/data/RowItem.h"
#include "lib/viewer/data/Tracelume.h"
#include "platform/base/DataFile.h"
#include "platform/base/Encoding.h"
#include "platform/base/Hourglaze.h"
#include "platform/base/PrivateProfile.h"
#include "platform/base/SlowDrive.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/InputSensitivity.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/OutOfSightRealize.h"
#include "platform/ui/PaneViewRegistry.h"
#include "platform/ui/Profile.h"
#include "platform/ui/RibbonBar.h"
#include "terminal/ComtradeDataManager.h"
#include "terminal/HarmDataCollector.h"
#include "terminal/K7700StatisticAnalysis.h"
#include "terminal/RecordDataManager.h"
#include "terminal/SOEEventDataManager.h"
#include "terminal/ConvertedFolder.h"
#include "terminal/DescriptionFaultText.h"
#include "terminal/UnreadableFile.h"
#include "tests/support/LanguageChoice.h"
#include "tests/support/StageNames.h"
#include "tests/support/TempDir.h"
#include "tools/gen/ComtradeRecord.h"
#include "tools/gen/DescriptionFiles.h"
#include "tools/gen/ItemFiles.h"
#include "tools/gen/SoeFile.h"
#include "tools/gen/StatisticFolder.h"
#include "tools/gen/TerminalMedium.h"
#include "tools/gen/WaveRecord.h"
#include "views/DlgHarmMain.h"
#include "views/DlgHarmScrollView.h"
#include "views/HarmBar.h"
#include "views/HarmTrendFrame.h"
#include "views/RecordFrameWnd.h"
#include "views/RecordHarmTrendFrm.h"
#include "views/SOEListView.h"
#include "views/SOEVirtualList.h"
#include "views/VolHarmonicHistogramsFrm.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;


std::wstring Wide(const fs::path& path) { return platform::FromPath(path); }

// A record of two hours at one minute, with a transient event and two alarm blocks
// inside it, as a terminal of the model writes it.
gen::StatisticFolderOptions Record(const wchar_t* model, std::uint64_t records = 120) {
    gen::StatisticFolderOptions options;
    options.deviceType = model;
    options.records = records;
    options.startYear = 2024;
    options.startMonth = 3;
    options.startDay = 5;
    options.startHour = 8;
    return options;
}

void WriteEvents(const fs::path& folder) {
    gen::ComtradeOptions comtrade;
    comtrade.first = {2024, 3, 5, 8, 45, 0, 0};
    comtrade.trigger = {2024, 3, 5, 8, 45, 0, 100};
    ASSERT_TRUE(gen::WriteComtradeRecord(folder / "COMTRADE/001" / gen::ComtradeRecordName("AB", comtrade.first),
                                         comtrade));
    ASSERT_TRUE(gen::WriteSoeFile(folder / "SOE/K7700.soe", gen::MakeSoeBlocks({2, 3})));
}

void WriteTerminal(const fs::path& folder, const gen::StatisticFolderOptions& options) {
    ASSERT_TRUE(gen::WriteStatisticFolder(folder, options));
    WriteEvents(folder);
}

// Two K7900 folders of every item below `dir`, to open one after the other: "first" of
// 120 records, "second" of 90 from 11 o'clock.
void WriteFirstAndSecond(const fs::path& dir) {
    gen::StatisticFolderOptions options = Record(L"K7900");
    options.items = gen::AllStatisticItems();
    WriteTerminal(dir / "first", options);
    options.records = 90;
    options.startHour = 11;
    WriteTerminal(dir / "second", options);
}

// A frame started afresh, without the pane layout an earlier row left behind.
void FreshFrame() {
    ui::SendMessage(&Frame(), ui::kMsgClose, kCloseReasonLanguageRestart, 0);
    std::error_code ignored;
    fs::remove(ui::ProfileFile(), ignored);
    Restart();
}

std::string StatisticCfg(const fs::path& folder) { return testsupport::ReadAll(folder / "Statistic/statistic.cfg"); }

class OpeningTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        platform::SetHourglaze(&m_indicator);
        ui::SetPickerResponder([this](const ui::PickerRequest& request) {
            m_pickerTitles.push_back(request.title);
            return m_pick;
        });
        ui::SetDialogResponder([this](ui::Dialog& dialog) { return Answer(dialog); });
    }
    void TearDown() override {
        ui::SetDialogResponder(nullptr);
        ui::SetPickerResponder(nullptr);
        platform::SetHourglaze(App().GetBusyIndicator());
        SetHarmDataCollector(nullptr);
        AppTest::TearDown();
    }

    // In place of the user: the board asked for, and OK on the data selection.
    bool Answer(ui::Dialog& dialog) {
        if (auto* boards = dynamic_cast<CSelectBoardDlg*>(&dialog)) {
            for (wxWindow* child : dialog.GetWx()->GetChildren()) {
                if (auto* radio = dynamic_cast<wxRadioButton*>(child)) {
                    const std::wstring caption = radio->GetLabel().ToStdWstring();
                    m_boards.push_back(caption + (radio->GetValue() ? L"*" : L""));
                    if (caption == m_board) {
                        radio->SetValue(true);
                    }
                }
            }
            boards->OnOK();
            return true;
        }
        if (auto* device = dynamic_cast<COpenNetDlg*>(&dialog)) {
            // The terminal's drive, the record asked for, OK: the record downloads.
            const bool listed = PumpUntil([device] { return device->GetDeviceList().GetItemCount() >= 1; });
            if (listed) {
                device->GetDeviceList().SetSelection(0);
            }
            if (listed && PumpUntil([device] { return device->GetFolderList()->GetItemCount() >= 1; })) {
                wxListCtrl* folders = device->GetFolderList();
                for (long row = 0; row < folders->GetItemCount(); ++row) {
                    if (folders->GetItemText(row).ToStdWstring() == m_record) {
                        device->SelectFolderRows({row});
                        device->OnOK();
                    }
                }
            }
            ++m_deviceDialogs;
            return true;
        }
        if (auto* selection = dynamic_cast<CNewDataSelectDlg*>(&dialog)) {
            ++m_selections;
            m_selectedBlocks = selection->GetRecord().GetBlockCount();
            selection->OnOK();
            return true;
        }
        return false;
    }

    // Opens the folder as the user does: the open button, the folder picker, then
    // whatever the road asks; the posted steps run too.
    void Open(const fs::path& folder, const std::wstring& suffix = L"") {
        Boxes().Clear();
        m_indicator.positions.clear();
        m_indicator.notes.clear();
        m_boards.clear();
        m_selections = 0;
        m_pick = Wide(folder) + suffix;
        ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdOpenLocal));
        Drain();
    }

    // Opens as Open does, with the trend tabs behind the one in front left as the
    // load left them: their views are made, and take the load they missed, only when
    // their tab comes to the front.
    void OpenUnprepared(const fs::path& folder) {
        Boxes().Clear();
        m_pick = Wide(folder);
        ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdOpenLocal));
        Frame().GetPaneManager().StopPreparing();
        Drain();
    }

    std::vector<std::wstring> BoxTexts() const {
        std::vector<std::wstring> texts;
        for (const auto& box : Boxes().shown) {
            texts.push_back(box.text);
        }
        return texts;
    }

    NotingIndicator m_indicator{*App().GetBusyIndicator()};
    std::wstring m_pick;
    std::wstring m_board;
    std::vector<std::wstring> m_pickerTitles;
    std::vector<std::wstring> m_boards;
    int m_selections = 0;
    std::uint64_t m_selectedBlocks = 0;
    int m_deviceDialogs = 0;
    std::wstring m_record;  // the terminal's record downloaded
};

std::set<std::uint32_t> ShownPanes() {
    std::set<std::uint32_t> ids;
    for (std::uint32_t id = 40001; id <= 40012; ++id) {
        if (Frame().GetPaneManager().IsPaneHidden(id) == 0) {
            ids.insert(id);
        }
    }
    return ids;
}

std::set<std::uint32_t> SelectedPanes() {
    std::set<std::uint32_t> ids;
    for (std::uint32_t id = 40001; id <= 40012; ++id) {
        if (Frame().GetPaneManager().GetManager().IsPaneSelected(id)) {
            ids.insert(id);
        }
    }
    return ids;
}

std::wstring StatusText() { return Frame().GetFrame()->GetStatusBar()->GetStatusText(1).ToStdWstring(); }

// The series of the first item (line voltage L1, maxima) the statistic model serves.
std::vector<double> VoltageMaxima() {
    CRecordDataManager series;
    auto* manager = static_cast<IZVDataManager*>(&series);
    Frame().GetStatisticModel().GetData(0, 0, 0, 0, 1, reinterpret_cast<QueryWord>(manager));
    std::vector<double> values;
    for (std::uint64_t i = 0; i < series.GetCount(); ++i) {
        double value = 0.0;
        series.GetValue(static_cast<std::int64_t>(i), &value);
        values.push_back(value);
    }
    return values;
}

class RecordList : public CComtradeDataManager, public IComtradeRecordSink {
public:
    void TakeRecords(std::shared_ptr<const std::vector<CComtradeListItem>> records) override {
        count = records ? static_cast<int>(records->size()) : 0;
    }
    int count = 0;
};

std::uint64_t TransientCount() {
    RecordList list;
    Frame().GetComtradeModel().GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(static_cast<IZVDataManager*>(&list)));
    return static_cast<std::uint64_t>(list.count);
}

std::uint64_t AlarmCount() {
    CSOEEventDataManager events;
    Frame().GetSOEModel().GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(&events));
    return events.GetCount();
}

TEST_F(OpeningTest, EachKindOfFolderOpensOrIsRefusedWithItsMessage) {
    testsupport::TempDir dir;
    const std::wstring wye = String(6103) + String(10281) + L"   L1  L2  L3  N  " + String(6104);
    const std::wstring delta =
        String(6103) + String(10279) + L"   L1  L2  L3  " + String(6104) + L"，N  " + String(6105);
    const std::wstring emptyRecord = String(10297) + String(10298);

    struct Case {
        const char* row;
        std::function<void(const fs::path&)> write;
        std::wstring suffix;  // added to the folder picked
        std::wstring board;   // the board chosen when asked
        int answer;           // to every question
        std::vector<std::wstring> boxes;
        std::vector<std::wstring> boards;  // offered, "*" marking the one chosen at first
        std::string opened;                // the data folder below the row's, "" for the row's; "-" none
        std::uint64_t records;
        std::wstring status;
        bool converted;
    };
    const auto terminal = [](gen::StatisticFolderOptions options) {
        return [options](const fs::path& folder) { WriteTerminal(folder, options); };
    };
    const auto k7700 = [] {
        gen::StatisticFolderOptions options = Record(L"K7700");
        return options;
    };
    // A folder whose description file gives `key` the value `value`.
    const auto damaged = [](const wchar_t* model, const char* file, const wchar_t* key, const wchar_t* value) {
        return [=](const fs::path& folder) {
            WriteTerminal(folder, Record(model));
            ASSERT_TRUE(platform::ProfileWriteString(folder / file, L"cfg", key, value));
        };
    };
    // The message that names the key of a file of the folder of row `row` (the rows
    // are numbered from 0 as they stand below), as the file lies there.
    const auto named = [&dir](int row, const char* file, const wchar_t* key, const wchar_t* value,
                              convertix::FaultReason reason, std::int64_t low, std::int64_t high) {
        convertix::DescriptionFault fault;
        fault.file = dir / ("row" + std::to_string(row)) / file;
        fault.section = L"cfg";
        fault.key = key;
        fault.value = value;
        fault.reason = reason;
        fault.low = low;
        fault.high = high;
        return DescriptionFaultText(fault);
    };
    using convertix::FaultReason;
    constexpr std::int64_t kLargestBlock = 16 * 1024 * 1024;
    const Case cases[] = {
        {"K7700 needing conversion, its statistic folder picked with a separator", terminal(k7700()),
         L"/Statistic/", L"", ui::kIdYes, {}, {}, "", 120, wye, true},
        {"K7800 converted already, three-wire",
         [](const fs::path& folder) {
             gen::StatisticFolderOptions options = Record(L"PQ-K7800");
             options.preConvert = 1;
             options.wiringCategory = 3;
             options.wiringSubtype = 3;
             WriteTerminal(folder, options);
             ASSERT_TRUE(gen::WriteItemFiles(folder / "Statistic/newfiles", options));
         },
         L"", L"", ui::kIdYes, {}, {}, "", 120, delta, false},
        {"K7900, a block folder inside it picked (the chooser completes a lone sub-folder)",
         terminal(Record(L"K7900")), L"/Statistic/001/", L"", ui::kIdYes, {}, {}, "", 120, wye, false},
        {"K7900 with two boards, board 2 chosen",
         [](const fs::path& folder) {
             WriteTerminal(folder / "Board1", Record(L"K7900", 60));
             // A board whose name the disk keeps in lower case, and one without data.
             WriteTerminal(folder / "board2", Record(L"K7900", 90));
             fs::create_directories(folder / "Board3");
         },
         L"", L"板卡2", ui::kIdYes, {}, {L"板卡1*", L"板卡2"}, "board2", 90, wye, false},
        {"K7700 of version V1.2.3",
         [](const fs::path& folder) {
             gen::StatisticFolderOptions options = Record(L"K7700");
             options.softwareVersion = L"V1.2.3";
             WriteTerminal(folder, options);
         },
         L"", L"", ui::kIdYes, {String(6109)}, {}, "-", 0, L"", false},
        {"K7700 of version 1.2.4 without V",
         [](const fs::path& folder) {
             gen::StatisticFolderOptions options = Record(L"K7700");
             options.softwareVersion = L"1.2.4";
             options.preConvert = 1;
             WriteTerminal(folder, options);
             ASSERT_TRUE(gen::WriteItemFiles(folder / "Statistic/newfiles", options));
         },
         L"", L"", ui::kIdYes, {}, {}, "", 120, wye, false},
        {"no recordinfo.cfg",
         [](const fs::path& folder) {
             WriteTerminal(folder, Record(L"K7700"));
             fs::remove(folder / "recordinfo.cfg");
         },
         L"", L"", ui::kIdYes, {String(6086)}, {}, "-", 0, L"", false},
        {"unknown device type", terminal(Record(L"K6600")), L"", L"", ui::kIdYes, {String(6394)}, {}, "-", 0, L"",
         false},
        {"BlockCount 0, opened anyway",
         [](const fs::path& folder) {
             gen::StatisticFolderOptions options = Record(L"K7900", 0);
             options.end = gen::DateTime{2024, 3, 5, 10, 0, 0, 0};
             WriteTerminal(folder, options);
         },
         L"", L"", ui::kIdYes, {emptyRecord}, {}, "", 0, wye, false},
        {"BlockCount 0, declined", terminal(Record(L"K7900", 0)), L"", L"", ui::kIdNo, {emptyRecord}, {}, "-", 0,
         L"", false},
        {"statistic data without an item list",
         [](const fs::path& folder) {
             gen::StatisticFolderOptions options = Record(L"K7900");
             options.defect = gen::StatisticDefect::MissingItem;
             WriteTerminal(folder, options);
         },
         L"", L"", ui::kIdYes,
         {named(10, "Statistic/statistic.cfg", L"Item", L"", FaultReason::Missing, 0, 0)}, {}, "-", 0, L"", false},
        // A block size no terminal writes, or a start no calendar has, is a damaged
        // description named by its file and key, whether the folder is converted
        // first (K7700: refused before it is) or read as it is (K7900).
        {"K7700 with a block size past what the key holds",
         damaged(L"K7700", "Statistic/statistic.cfg", L"BlockSize", L"4294967295"), L"", L"", ui::kIdYes,
         {named(11, "Statistic/statistic.cfg", L"BlockSize", L"4294967295", FaultReason::OutOfRange, 1,
                kLargestBlock)},
         {}, "-", 0, L"", false},
        {"K7900 with a block size of 2 GB", damaged(L"K7900", "Statistic/statistic.cfg", L"BlockSize", L"2147483647"),
         L"", L"", ui::kIdYes,
         {named(12, "Statistic/statistic.cfg", L"BlockSize", L"2147483647", FaultReason::OutOfRange, 1,
                kLargestBlock)},
         {}, "-", 0, L"", false},
        {"K7700 starting in the year 99999", damaged(L"K7700", "recordinfo.cfg", L"StartTimeYear", L"99999"), L"",
         L"", ui::kIdYes,
         {named(13, "recordinfo.cfg", L"StartTimeYear", L"99999", FaultReason::OutOfRange, 1970, 2100)}, {}, "-", 0,
         L"", false},
        {"K7900 starting in month 13", damaged(L"K7900", "recordinfo.cfg", L"StartTimeMonth", L"13"), L"", L"",
         ui::kIdYes, {named(14, "recordinfo.cfg", L"StartTimeMonth", L"13", FaultReason::OutOfRange, 1, 12)}, {},
         "-", 0, L"", false},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        FreshFrame();
        const fs::path folder = dir / ("row" + std::to_string(row++));
        c.write(folder);
        const std::string cfgBefore = StatisticCfg(folder);
        Boxes().answer = c.answer;
        m_board = c.board;
        Open(folder, c.suffix);

        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(m_boards, c.boards);
        EXPECT_EQ(m_pickerTitles.back(), String(10000));
        EXPECT_EQ(Frame().IsStatisticLoaded(), c.opened != "-");
        if (c.converted) {
            EXPECT_TRUE(fs::exists(folder / "Statistic/newfiles/ESIN_VRMS.data"));
            EXPECT_NE(StatisticCfg(folder).find("pre_convert=1"), std::string::npos);
            EXPECT_NE(std::find(m_indicator.notes.begin(), m_indicator.notes.end(), String(6110)),
                      m_indicator.notes.end());
        } else if (c.opened == "-") {
            // Refused before any conversion, or by it: the folder is as it was.
            EXPECT_EQ(StatisticCfg(folder), cfgBefore);
            EXPECT_FALSE(fs::exists(folder / "Statistic/newfiles"));
        }
        if (c.opened == "-") {
            EXPECT_EQ(Frame().GetWindowText(), String(200));
            EXPECT_TRUE(Frame().GetStatisticPath().empty());
            EXPECT_TRUE(ShownPanes().empty());
            EXPECT_EQ(StatusText(), L"");
            EXPECT_FALSE(Frame().IsFolderLocked());
            continue;
        }
        const fs::path opened = c.opened.empty() ? folder : folder / c.opened;
        EXPECT_EQ(m_selections, 1);
        EXPECT_EQ(m_selectedBlocks, c.records);
        EXPECT_EQ(Frame().GetStatisticPath(), Wide(opened));
        EXPECT_EQ(Frame().GetWindowText(), String(200) + L" - [" + Wide(opened) + L"]");
        EXPECT_EQ(StatusText(), c.status);
        EXPECT_EQ(ShownPanes(), (std::set<std::uint32_t>{40006, 40007, 40008, 40009, 40010, 40011, 40012}));
        EXPECT_EQ(SelectedPanes(), std::set<std::uint32_t>{40006});
        EXPECT_TRUE(Frame().IsFolderLocked());

        // Stages named, the indicator kept within 0 to 100 and left at exactly 100.
        for (const unsigned stage : {6106u, 6107u, 6108u}) {
            EXPECT_NE(std::find(m_indicator.notes.begin(), m_indicator.notes.end(), String(stage)),
                      m_indicator.notes.end());
        }
        EXPECT_FALSE(m_indicator.positions.empty());
        EXPECT_EQ(m_indicator.positions.back(), 100.0) << testing::PrintToString(m_indicator.positions);
        for (const double position : m_indicator.positions) {
            EXPECT_GE(position, 0.0);
            EXPECT_LE(position, 100.0);
        }

        const DataSelectInfo& selection = Frame().GetSelection();
        EXPECT_EQ(selection.FirstBlock, 0u);
        EXPECT_EQ(selection.EndBlock, c.records);
        BasicInfo info;
        ASSERT_EQ(Frame().GetStatisticModel().QueryBasicInfo(&info), 1);
        EXPECT_EQ(info.recordCount, c.records);
        const std::vector<double> maxima = VoltageMaxima();
        ASSERT_EQ(maxima.size(), c.records);
        for (std::uint64_t r = 0; r < c.records; r += 17) {
            EXPECT_EQ(maxima[r], gen::StatisticValue(r, 0, 0)) << "record " << r;
        }
        EXPECT_EQ(TransientCount(), 1u);
        EXPECT_EQ(AlarmCount(), 5u);
    }
}

// The status bar reads as its language reads: in English the invalid phases follow
// the valid ones after an English comma.
TEST_F(OpeningTest, TheStatusBarReadsAsEnglishInEnglish) {
    const auto useLanguage = [](int id) {
        const std::string list = testsupport::WithLanguageChosen(ReadProgramFile("Language/Language.xml"), id);
        ASSERT_FALSE(list.empty());
        WriteProgramFile("Language/Language.xml", list);
        FreshFrame();
    };
    useLanguage(1);
    testsupport::TempDir dir;
    gen::StatisticFolderOptions options = Record(L"PQ-K7800");
    options.preConvert = 1;
    options.wiringCategory = 3;
    options.wiringSubtype = 3;
    WriteTerminal(dir.Path(), options);
    ASSERT_TRUE(gen::WriteItemFiles(dir / "Statistic/newfiles", options));
    Boxes().answer = ui::kIdYes;
    Open(dir.Path());
    EXPECT_EQ(StatusText(), L"Wiring: " + String(10279) + L"   L1  L2  L3  data valid, N  data invalid");
    useLanguage(0);
}

TEST_F(OpeningTest, ADownloadedRecordOpensThroughTheOpeningRoads) {
    testsupport::TempDir dir;
    // A terminal's drive, mounted, and no terminal answering on the network.
    gen::TerminalMediumOptions medium;
    medium.exportRecords = {{"20260301_080000"}};
    medium.waveRecords = {{"20260301_100000"}};
    ASSERT_TRUE(gen::WriteTerminalMedium(dir / "usb", medium));
    SetMountTablePath(
        Wide(dir.Write("mountinfo", "40 1 8:17 / " + (dir / "usb").string() + " rw - vfat /dev/sdz1 rw\n")));
    DiscoverySettings quiet;
    quiet.listenAddress = net::kLoopback;
    quiet.listenPort = 0;
    quiet.destinations = {net::kLoopback};
    quiet.probePort = 9;
    quiet.quietSpell = std::chrono::milliseconds(200);
    CDiscoveryTool::SetSettings(quiet);
    m_pick = Wide(dir / "local");  // the folder the records are copied into

    // The statistic record: downloaded, converted and loaded.
    m_record = L"20260301_080000";
    ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdOpenDevice));
    Drain();
    const fs::path statistic = dir / "local/20260301_080000";
    EXPECT_EQ(m_deviceDialogs, 1);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{});
    EXPECT_EQ(m_selections, 1);
    EXPECT_TRUE(Frame().IsStatisticLoaded());
    EXPECT_EQ(Frame().GetStatisticPath(), Wide(statistic));
    EXPECT_EQ(Frame().GetWindowText(), String(200) + L" - [" + Wide(statistic) + L"]");
    EXPECT_EQ(VoltageMaxima().size(), 20u);
    EXPECT_TRUE(Frame().IsFolderLocked());

    // The waveform record, after the question whether the statistic data may go.
    Boxes().Clear();
    Boxes().answer = ui::kIdYes;
    m_record = L"20260301_100000";
    ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdOpenWaveDevice));
    Drain();
    const fs::path wave = dir / "local/20260301_100000";
    EXPECT_EQ(m_deviceDialogs, 2);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{String(6091)});
    EXPECT_EQ(Frame().IsWaveShown(), 1);
    EXPECT_EQ(Frame().IsStatisticLoaded(), 0);
    EXPECT_EQ(Frame().GetWavePath(), Wide(wave));
    EXPECT_TRUE(Frame().GetStatisticPath().empty());
    EXPECT_EQ(Frame().GetWindowText(), String(200) + L" - [" + Wide(wave) + L"]");
    EXPECT_TRUE(ShownPanes().empty());
    EXPECT_FALSE(Frame().IsFolderLocked());

    CDiscoveryTool::Stop(true);
    CDiscoveryTool::SetSettings(DiscoverySettings{});
    SetMountTablePath(L"");
}

TEST_F(OpeningTest, AWaveformFolderOpensInTheWaveformClient) {
    testsupport::TempDir dir;
    WriteTerminal(dir / "statistic", Record(L"K7900"));
    const gen::WaveRecordOptions record = gen::ThreePhaseWaveRecord(6400, 0.2);
    struct Case {
        const char* row;
        std::function<void(const fs::path&)> write;
        std::wstring board;
        int answer;                     // to the question whether the statistic data may go
        std::vector<std::wstring> boxes;
        std::string opened;             // the record folder below the row's, "" the row's; "-" none
    };
    const Case cases[] = {
        {"a record", [&](const fs::path& folder) { ASSERT_TRUE(gen::WriteWaveRecord(folder, record)); }, L"",
         ui::kIdYes, {String(6091)}, ""},
        {"a record on board 2 of two",
         [&](const fs::path& folder) {
             ASSERT_TRUE(gen::WriteWaveRecord(folder / "Board1", record));
             ASSERT_TRUE(gen::WriteWaveRecord(folder / "Board2", record));
         },
         L"板卡2", ui::kIdYes, {String(6091)}, "Board2"},
        {"statistic data kept", [&](const fs::path& folder) { ASSERT_TRUE(gen::WriteWaveRecord(folder, record)); },
         L"", ui::kIdNo, {String(6091)}, "-"},
        {"no record", [](const fs::path& folder) { fs::create_directories(folder / "Board1"); }, L"", ui::kIdYes,
         {String(6091), String(6102)}, "-"},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        FreshFrame();
        Open(dir / "statistic");
        ASSERT_TRUE(Frame().IsStatisticLoaded());
        const fs::path folder = dir / ("row" + std::to_string(row++));
        c.write(folder);
        Boxes().Clear();
        Boxes().answer = c.answer;
        m_board = c.board;
        m_pick = Wide(folder);
        ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdOpenWaveLocal));
        Drain();
        EXPECT_EQ(BoxTexts(), c.boxes);
        if (c.opened == "-") {
            EXPECT_EQ(Frame().IsWaveShown(), 0);
            EXPECT_TRUE(Frame().GetWavePath().empty());
            // Declined or refused: the statistic data stays shown.
            EXPECT_EQ(Frame().IsStatisticLoaded(), 1);
            EXPECT_FALSE(Frame().GetStatisticPath().empty());
            continue;
        }
        const fs::path opened = c.opened.empty() ? folder : folder / c.opened;
        EXPECT_EQ(Frame().IsWaveShown(), 1);
        EXPECT_EQ(Frame().IsStatisticLoaded(), 0);
        EXPECT_EQ(Frame().GetWavePath(), Wide(opened));
        EXPECT_TRUE(Frame().GetStatisticPath().empty());
        EXPECT_EQ(Frame().GetWindowText(), String(200) + L" - [" + Wide(opened) + L"]");
        EXPECT_TRUE(ShownPanes().empty());
    }
}

// A statistic open over a waveform record that fails after the record was let go
// (a folder of transient events only: the conversion finds no block files): nothing
// names the record any more, neither the title nor the status bar. One whose
// description the conversion would refuse is refused before the record is let go.
TEST_F(OpeningTest, AFailedOpenAfterTheRecordWentLeavesNothingOfIt) {
    testsupport::TempDir dir;
    ASSERT_TRUE(gen::WriteWaveRecord(dir / "wave", gen::ThreePhaseWaveRecord(6400, 0.2)));
    FreshFrame();
    m_pick = Wide(dir / "wave");
    ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdOpenWaveLocal));
    Drain();
    ASSERT_EQ(Frame().IsWaveShown(), 1);
    const std::wstring waveTitle = String(200) + L" - [" + Wide(dir / "wave") + L"]";
    ASSERT_EQ(Frame().GetWindowText(), waveTitle);
    Boxes().answer = ui::kIdYes;  // the waveform record may go

    const fs::path described = dir / "described";
    ASSERT_TRUE(gen::WriteDescriptionFiles(described, gen::DescriptionFiles{}));  // BlockSize 0
    Open(described);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_NE(BoxTexts()[0].find(L"BlockSize"), std::wstring::npos);
    EXPECT_EQ(Frame().IsWaveShown(), 1);
    EXPECT_EQ(Frame().GetWindowText(), waveTitle);

    const fs::path events = dir / "events";
    gen::StatisticFolderOptions options = Record(L"K7700");
    options.defect = gen::StatisticDefect::NoBlockFolder;
    ASSERT_TRUE(gen::WriteStatisticFolder(events, options));
    WriteEvents(events);
    Open(events);
    ASSERT_EQ(BoxTexts().size(), 2u);
    EXPECT_EQ(BoxTexts()[0], String(6100));
    EXPECT_EQ(Frame().IsStatisticLoaded(), 0);
    EXPECT_EQ(Frame().IsWaveShown(), 0);
    EXPECT_TRUE(Frame().GetWavePath().empty());
    EXPECT_EQ(Frame().GetWindowText(), String(200));
    EXPECT_EQ(StatusText(), L"");
}

// Sets the file system's immutable flag on a folder, so that even root cannot add
// to it; false where the file system or the process cannot.
bool SetImmutable(const fs::path& folder, bool immutable) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = testsupport::ReadAll(entry.path());
    }
    return files;
}

// A file of the program folder replaced for a test, and put back whatever the test
// meets.
class ProgramFileSwap {
public:
    ProgramFileSwap(const std::string& file, const std::optional<std::string>& bytes)
        : m_file(file), m_before(ReadProgramFile(file)) {
        WriteProgramFile(file, bytes);
    }
    ~ProgramFileSwap() { WriteProgramFile(m_file, m_before); }

private:
    std::string m_file;
    std::string m_before;
};

// The program's own item descriptions damaged: a folder that must be converted first
// is refused naming that file as the program's, with the item's section and what may
// mend it, never as an error of the data's configuration; the folder stays as it was.
// A folder converted already does not need the file and opens.
TEST_F(OpeningTest, ADamagedItemInfoIsNamedAsTheProgramsOwnFile) {
    testsupport::TempDir dir;
    WriteTerminal(dir / "k7700", Record(L"K7700"));
    gen::StatisticFolderOptions converted = Record(L"K7700");
    converted.preConvert = 1;
    WriteTerminal(dir / "converted", converted);
    ASSERT_TRUE(gen::WriteItemFiles(dir / "converted/Statistic/newfiles", converted));
    const std::string cfgBefore = StatisticCfg(dir / "k7700");
    {
        static constexpr char kDamagedBytes[] = "\x7f\x01[ESIN_\xfe\n\0Channel";
        const ProgramFileSwap damaged("itemInfo.ini", std::string(kDamagedBytes, sizeof kDamagedBytes - 1));
        Open(dir / "k7700");
        ASSERT_EQ(BoxTexts().size(), 1u);
        const std::wstring box = BoxTexts().front();
        const std::wstring programs = String(10701).substr(0, String(10701).find(L"%s"));
        for (const std::wstring& part : {Wide(ProgramFile("itemInfo.ini")), programs, std::wstring(L"[ESIN_VRMS]"),
                                         String(10712)}) {
            EXPECT_NE(box.find(part), std::wstring::npos) << platform::WideToUtf8(part);
        }
        EXPECT_EQ(box.find(String(6112)), std::wstring::npos) << "the data's configuration is not to blame";
        EXPECT_FALSE(Frame().IsStatisticLoaded());
        EXPECT_EQ(StatisticCfg(dir / "k7700"), cfgBefore);
        EXPECT_FALSE(fs::exists(dir / "k7700/Statistic/newfiles"));

        Open(dir / "converted");
        EXPECT_TRUE(BoxTexts().empty());
        EXPECT_TRUE(Frame().IsStatisticLoaded());
    }
}

// A chosen folder whose name cannot be carried (a line break in it, bytes that are not
// text), and a folder whose description file is larger than any terminal writes: a
// message says so, nothing is opened.
TEST_F(OpeningTest, UnusableFolderNamesAndOversizedDescriptionsGetAMessage) {
    testsupport::TempDir dir;
    struct Case {
        const char* row;
        std::wstring name;
        bool oversized;
        std::wstring box;
    };
    const Case cases[] = {
        {"line break in the name", L"two\nlines", false, String(10408)},
        {"bytes that are not text", std::wstring(L"bad") + wchar_t(0xFFFD), false, String(10408)},
        {"recordinfo.cfg of 2 MB", L"large", true, String(10409) + L"recordinfo.cfg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        FreshFrame();
        const fs::path folder = dir.Path() / platform::ToPath(c.name);
        WriteTerminal(folder, Record(L"K7900"));
        if (c.oversized) {
            std::ofstream(folder / "recordinfo.cfg", std::ios::app) << std::string(2 * 1024 * 1024, ';');
        }
        Open(folder);
        EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{c.box});
        EXPECT_EQ(m_selections, 0);
        EXPECT_FALSE(Frame().IsStatisticLoaded());
    }
}

// A folder whose item folder cannot be written (a write-protected card) is converted
// into the user's cache and opened from there, the folder left as it was; the next open
// finds the cache's conversion. Where the cache cannot be written either, the message
// says the folder is read-only (not that memory ran out), and what was shown stays.
TEST_F(OpeningTest, AFolderThatCannotBeWrittenOpensFromTheCache) {
    testsupport::TempDir dir;
    gen::StatisticFolderOptions shownOptions = Record(L"K7900");
    WriteTerminal(dir / "shown", shownOptions);
    Open(dir / "shown");
    ASSERT_TRUE(Frame().IsStatisticLoaded());
    const std::wstring title = Frame().GetWindowText();

    struct Case {
        const char* row;
        bool cacheWritable;
    };
    for (const Case c : {Case{"cache not writable either", false}, Case{"cache writable", true}}) {
        SCOPED_TRACE(c.row);
        // Item files of an earlier conversion, of fewer records than the blocks hold.
        const fs::path folder = dir / (std::string("readonly-") + (c.cacheWritable ? "1" : "0"));
        WriteTerminal(folder, Record(L"K7700"));
        gen::StatisticFolderOptions older = Record(L"K7700", 30);
        const fs::path items = folder / "Statistic/newfiles";
        ASSERT_TRUE(gen::WriteItemFiles(items, older));
        const auto itemsBefore = FolderBytes(items);
        const std::string cfgBefore = StatisticCfg(folder);
        // The program's own folder of the user's cache, which earlier tests of this
        // process may have made already: locking the folder above it would leave that
        // one writable.
        const fs::path cache = platform::ToPath(std::string_view(std::getenv("XDG_CACHE_HOME"))) / "ondrava";
        fs::create_directories(cache);
        const auto lock = [&](const fs::path& path, bool locked) {
            if (getuid() == 0) {
                return SetImmutable(path, locked);
            }
            fs::permissions(path, locked ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all);
            return true;
        };
        if (!lock(items, true) || (!c.cacheWritable && !lock(cache, true))) {
            lock(items, false);
            GTEST_SKIP() << "root on a file system without the immutable flag can write anywhere";
        }
        Boxes().Clear();
        m_selections = 0;
        Open(folder);
        lock(items, false);
        if (!c.cacheWritable) {
            lock(cache, false);
        }
        EXPECT_EQ(FolderBytes(items), itemsBefore);
        EXPECT_EQ(StatisticCfg(folder), cfgBefore);
        if (!c.cacheWritable) {
            ASSERT_EQ(Boxes().shown.size(), 1u);
            EXPECT_EQ(Boxes().shown[0].text, String(10459) + String(10251)) << "the words for a folder that cannot be written";
            EXPECT_EQ(Boxes().shown[0].caption, String(6115));
            EXPECT_EQ(m_selections, 0);
            // What was shown before stays shown.
            EXPECT_TRUE(Frame().IsStatisticLoaded());
            EXPECT_EQ(Frame().GetWindowText(), title);
            EXPECT_EQ(Frame().GetStatisticPath(), Wide(dir / "shown"));
            continue;
        }
        EXPECT_TRUE(Boxes().shown.empty());
        EXPECT_EQ(m_selections, 1);
        ASSERT_TRUE(Frame().IsStatisticLoaded());
        EXPECT_EQ(Frame().GetStatisticPath(), Wide(folder));
        EXPECT_EQ(VoltageMaxima().size(), 120u);
        ASSERT_TRUE(converted::CachedItemFolder(folder).has_value());

        // Opened again: from the cache, without a second conversion.
        const auto cachedBefore = FolderBytes(*converted::CachedItemFolder(folder));
        Boxes().Clear();
        Open(folder);
        EXPECT_TRUE(Boxes().shown.empty());
        EXPECT_EQ(VoltageMaxima().size(), 120u);
        EXPECT_EQ(FolderBytes(*converted::CachedItemFolder(folder)), cachedBefore);
    }
}

// What runs of the program that were killed left in a folder (a conversion's work
// folder, a report's temporary) goes when the folder is opened again, and only when
// its process has ended: a K7900 folder, which no conversion of the open touches.
TEST_F(OpeningTest, AnOpenRemovesWhatEndedRunsLeftInTheFolder) {
    testsupport::TempDir dir;
    const fs::path folder = dir / "site";
    WriteTerminal(folder, Record(L"K7900"));
    const std::string running = testsupport::StageWriterText(::getpid());
    const std::string ended = testsupport::StageWriterText();
    const std::vector<std::pair<fs::path, bool>> entries = {
        {folder / ("Statistic/.newfiles.converting-" + ended + "-a1B2c3/ESIN_VRMS.data"), false},
        {folder / ("Statistic/.newfiles.converting-" + running + "-a1B2c3/ESIN_VRMS.data"), true},
        {folder / (".~ZVRtf" + ended + "-0badcafe.tmp"), false},
        {folder / ("Statistic/notes.converting-" + ended + "-a1B2c3"), true},
    };
    for (const auto& [file, kept] : entries) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "partial";
    }
    Open(folder);
    ASSERT_TRUE(Frame().IsStatisticLoaded());
    for (const auto& [file, kept] : entries) {
        EXPECT_EQ(fs::exists(file), kept) << file;
    }
}

// A collector that collects until it is told to stop.
class BlockingCollector : public IHarmDataCollector {
public:
    void SetDataFolder(const std::wstring& folder) override { folders.push_back(folder); }
    void SetQuery(const CRecordRange& range) override { ranges.push_back(range); }
    void CollectItems(IDataModel* source, std::stop_token stop) override {
        std::unique_lock lock(m_lock);
        sources.push_back(source);
        ++running;
        m_changed.notify_all();
        m_changed.wait(lock, stop, [] { return false; });
        --running;
        stopped += stop.stop_requested() ? 1 : 0;
        events.push_back("stopped");
    }
    void Clear() override {
        std::lock_guard lock(m_lock);
        events.push_back(running != 0 ? "cleared while collecting" : "cleared");
    }
    bool WaitUntilRunning() {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return running != 0; });
    }

    std::vector<std::wstring> folders;
    std::vector<CRecordRange> ranges;
    std::vector<IDataModel*> sources;
    std::vector<std::string> events;
    int running = 0;
    int stopped = 0;

private:
    std::mutex m_lock;
    std::condition_variable_any m_changed;
};

TEST_F(OpeningTest, TheNextOpenStopsTheCollectorAndWaitsForIt) {
    BlockingCollector collector;
    SetHarmDataCollector(&collector);
    testsupport::TempDir dir;
    WriteTerminal(dir / "data", Record(L"K7900"));
    Open(dir / "data");
    ASSERT_TRUE(Frame().IsStatisticLoaded());
    ASSERT_TRUE(collector.WaitUntilRunning());
    EXPECT_TRUE(Frame().IsCollecting());
    ASSERT_EQ(collector.folders.size(), 1u);
    EXPECT_EQ(collector.folders[0], Wide(dir / "data") + L"/Statistic/");
    EXPECT_EQ(collector.ranges[0].EndBlock, 120u);
    EXPECT_EQ(collector.sources[0], static_cast<IDataModel*>(&Frame().GetStatisticModel()));

    collector.events.clear();
    ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdReselectData));
    Drain();
    EXPECT_EQ(collector.stopped, 1);
    ASSERT_GE(collector.events.size(), 2u);
    // Stopped and waited for before the store was cleared and the models reloaded.
    EXPECT_EQ(collector.events[0], "stopped");
    EXPECT_EQ(collector.events[1], "cleared");
    ASSERT_TRUE(collector.WaitUntilRunning());
    EXPECT_EQ(collector.folders.size(), 2u);

    // Closing the program stops it too.
    Restart();
    EXPECT_EQ(collector.stopped, 2);
    EXPECT_FALSE(Frame().IsCollecting());
}

// A collector whose collection runs out of memory, as a BulkVector's resize does.
class ExhaustedCollector : public IHarmDataCollector {
public:
    void SetDataFolder(const std::wstring&) override {}
    void SetQuery(const CRecordRange&) override {}
    void CollectItems(IDataModel*, std::stop_token) override { throw std::bad_alloc(); }
    void Clear() override {}
};

// Workers that throw end their job with a message: the harmonic collector that runs
// out of memory leaves the program running and says so; a load whose worker runs out
// of memory says that too, not that the data are damaged.
TEST_F(OpeningTest, AWorkerThatRunsOutOfMemorySaysSoAndTheProgramGoesOn) {
    ExhaustedCollector collector;
    SetHarmDataCollector(&collector);
    testsupport::TempDir dir;
    WriteTerminal(dir / "data", Record(L"K7900"));
    Open(dir / "data");
    ASSERT_TRUE(Frame().IsStatisticLoaded());
    ASSERT_TRUE(PumpUntil([] { return !Frame().IsCollecting() && !Boxes().shown.empty(); }));
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0], String(10460) + SystemErrorText(ENOMEM));

    bool thrown = false;
    m_indicator.onUpdate = [&] {
        if (!thrown && !ui::IsUiThread()) {
            thrown = true;
            throw std::bad_alloc();
        }
    };
    Open(dir / "data");
    m_indicator.onUpdate = nullptr;
    ASSERT_TRUE(thrown);
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().back(), SystemErrorText(ENOMEM)) << "not " << String(10068);
    EXPECT_FALSE(Frame().IsStatisticLoaded());
}

TEST_F(OpeningTest, TheWindowPaintsWhileTheLoadRuns) {
    testsupport::TempDir dir;
    WriteTerminal(dir / "data", Record(L"K7900"));
    wxStatusBar* status = Frame().GetFrame()->GetStatusBar();
    std::mutex lock;
    std::condition_variable painted;
    int paints = 0;
    const auto onPaint = [&](wxPaintEvent& event) {
        {
            std::lock_guard guard(lock);
            ++paints;
        }
        painted.notify_all();
        event.Skip();
    };
    status->Bind(wxEVT_PAINT, onPaint);
    // Mid-load the worker waits until the window has painted again.
    bool paintedMidLoad = false;
    m_indicator.onUpdate = [&] {
        if (paintedMidLoad) {
            return;
        }
        std::unique_lock guard(lock);
        const int before = paints;
        ui::PostToUiThread([status] { status->Refresh(); });
        paintedMidLoad = painted.wait_for(guard, std::chrono::seconds(20), [&] { return paints > before; });
    };
    Open(dir / "data");
    m_indicator.onUpdate = nullptr;
    status->Unbind(wxEVT_PAINT, onPaint);
    EXPECT_TRUE(paintedMidLoad);
    EXPECT_TRUE(Frame().IsStatisticLoaded());
}

// The folder is read for the data selection behind the busy indicator: from the
// chooser's Return to the data selection the window thread opens no data file (the
// count of the records opens every item file, on a worker), and the data selection
// offers the record whole as before; so too for item files a conversion made, each
// sized beside its block files before they are taken.
TEST_F(OpeningTest, TheWindowThreadOpensNoDataFileOnTheWayToTheDataSelection) {
    struct Case {
        const char* name;
        const wchar_t* model;
        const char* itemFolder;  // below the statistic folder
    };
    const Case cases[] = {{"K7900 with its item files", L"K7900", ""},
                          {"K7800 converted already", L"PQ-K7800", "newfiles"}};
    testsupport::TempDir dir;
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / ("row" + std::to_string(row++));
        gen::StatisticFolderOptions options = Record(c.model);
        options.items = gen::AllStatisticItems();
        options.preConvert = 1;
        WriteTerminal(folder, options);
        ASSERT_TRUE(gen::WriteItemFiles(folder / "Statistic" / c.itemFolder, options));
        // The folder's data files opened on the window thread before the data
        // selection came (it is counted there); its description files are no data.
        const std::set<fs::path> descriptions = {"recordinfo.cfg", "recordset.ini", "Statistic/statistic.cfg"};
        std::vector<std::string> onWindowThread;
        std::atomic<int> itemFilesBehind{0};
        platform::SetDataFileOpenListener([&](const fs::path& file) {
            const fs::path inFolder = file.lexically_relative(folder);
            if (inFolder.empty() || *inFolder.begin() == ".." || descriptions.count(inFolder) != 0) {
                return;
            }
            if (!ui::IsUiThread()) {
                itemFilesBehind += file.extension() == ".data" ? 1 : 0;
            } else if (m_selections == 0) {
                onWindowThread.push_back(inFolder.string());
            }
        });
        Open(folder);
        platform::SetDataFileOpenListener(nullptr);
        EXPECT_EQ(m_selections, 1);
        EXPECT_EQ(m_selectedBlocks, 120u);
        EXPECT_TRUE(Frame().IsStatisticLoaded());
        EXPECT_TRUE(Boxes().shown.empty());
        EXPECT_GT(itemFilesBehind.load(), 0) << "the item files were not read at all";
        EXPECT_EQ(onWindowThread, std::vector<std::string>{});
    }
}

// The alarm list's file is read by the load's worker behind the busy indicator: the
// window thread opens no file of the SOE folder during the open, and the list shows
// what the worker read; a folder in the file's place is found there too.
TEST_F(OpeningTest, TheWindowThreadOpensNoAlarmFileDuringTheLoad) {
    struct Case {
        const char* name;
        bool folderInPlace;  // a folder where the alarm file stands
        int rows;            // the alarm list's rows after the load
    };
    const Case cases[] = {{"an alarm file of two blocks", false, 7}, {"a folder in the alarm file's place", true, 0}};
    testsupport::TempDir dir;
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / ("alarms" + std::to_string(row++));
        WriteTerminal(folder, Record(L"K7900"));
        if (c.folderInPlace) {
            fs::remove(folder / "SOE/K7700.soe");
            fs::create_directory(folder / "SOE/K7700.soe");
        }
        std::mutex lock;
        std::vector<std::string> onWindowThread;
        int behind = 0;
        platform::SetDataFileOpenListener([&](const fs::path& file) {
            const fs::path inFolder = file.lexically_relative(folder);
            if (inFolder.empty() || *inFolder.begin() != "SOE") {
                return;
            }
            const std::lock_guard guard(lock);
            if (ui::IsUiThread()) {
                onWindowThread.push_back(inFolder.string());
            } else {
                ++behind;
            }
        });
        Open(folder);
        platform::SetDataFileOpenListener(nullptr);
        EXPECT_TRUE(Frame().IsStatisticLoaded());
        EXPECT_EQ(onWindowThread, std::vector<std::string>{});
        EXPECT_GT(behind, 0) << "the alarm file was not read at all";
        const auto* alarms = dynamic_cast<CSOEListView*>(Frame().GetPaneManager().GetView(40004));
        ASSERT_NE(alarms, nullptr);
        ASSERT_NE(alarms->GetList(), nullptr);
        EXPECT_EQ(alarms->GetList()->GetItemCount(), c.rows);
    }
}

// An item file cut or replaced while the folder is read for the data selection (as
// the worker opens the first of them): the selection offers the records the files
// still hold, or the open is refused with the file named and why; nothing crashes.
TEST_F(OpeningTest, AnItemFileChangedWhileTheFolderIsReadIsTakenAsItIsThen) {
    enum class Change { Halved, Pipe, Folder };
    struct Case {
        const char* name;
        Change change;
        int error;                // 0: no box
        std::uint64_t offered;    // records the data selection offers; 0: none shown
    };
    const Case cases[] = {
        {"cut to half its records", Change::Halved, 0, 60},
        {"a pipe in its place", Change::Pipe, EINVAL, 0},
        {"a folder in its place", Change::Folder, EISDIR, 0},
    };
    testsupport::TempDir dir;
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshFrame();
        const fs::path folder = dir / ("row" + std::to_string(row++));
        gen::StatisticFolderOptions options = Record(L"K7900");
        options.items = gen::AllStatisticItems();
        WriteTerminal(folder, options);
        ASSERT_TRUE(gen::WriteItemFiles(folder / "Statistic", options));
        std::mutex lock;
        std::optional<fs::path> changed;
        platform::SetDataFileOpenListener([&](const fs::path& file) {
            const std::lock_guard guard(lock);
            if (changed || ui::IsUiThread() || file.extension() != ".data") {
                return;
            }
            // A file the reading has not come to yet.
            for (const fs::directory_entry& entry : fs::directory_iterator(folder / "Statistic")) {
                if (entry.path().extension() == ".data" && entry.path().filename() != file.filename()) {
                    changed = entry.path();
                    break;
                }
            }
            if (!changed) {
                return;
            }
            std::error_code error;
            switch (c.change) {
            case Change::Halved:
                fs::resize_file(*changed, fs::file_size(*changed, error) / 2, error);
                break;
            case Change::Pipe:
                fs::remove(*changed, error);
                ::mkfifo(changed->c_str(), 0600);
                break;
            case Change::Folder:
                fs::remove(*changed, error);
                fs::create_directory(*changed, error);
                break;
            }
        });
        Open(folder);
        platform::SetDataFileOpenListener(nullptr);
        ASSERT_TRUE(changed.has_value());
        if (c.offered == 0) {
            EXPECT_EQ(m_selections, 0);
            EXPECT_EQ(BoxTexts(),
                      std::vector<std::wstring>{String(10568) + L"\n" + UnreadableFileText({*changed, c.error})});
            EXPECT_FALSE(Frame().IsStatisticLoaded());
        } else {
            EXPECT_EQ(m_selections, 1);
            EXPECT_EQ(m_selectedBlocks, c.offered);
            EXPECT_TRUE(Boxes().shown.empty());
            EXPECT_TRUE(Frame().IsStatisticLoaded());
        }
    }
}

// On a slow drive the system has not read, the busy window moves at least every
// quarter of a second from its first paint to its end, with block files and with item
// files: the load tells its progress file by file and, within a file, stretch by
// stretch, where it told it only between its stages; and so does the reading of the
// folder before the data selection, file by file. The folder is opened once from
// the fast drive first, as the program makes the panes' views while idle after its
// start: what is measured is the drive's, not the making of the views.
TEST_F(OpeningTest, TheBusyWindowMovesWhileASlowDriveIsRead) {
    using Clock = std::chrono::steady_clock;
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers make every step of the load between two words of progress several
    // times slower (and CI runs them on two cores beside another test): the pace the
    // user sees is the plain build's.
    constexpr double kStillestBusyWindowMs = 4 * 250.0;
#else
    constexpr double kStillestBusyWindowMs = 250.0;
#endif
    struct Case {
        const char* name;
        bool itemFiles;
    };
    // The longest stretch between two of the times, and from the first to the last.
    const auto stillest = [](const std::vector<Clock::time_point>& times) {
        double longest = 0.0;
        for (std::size_t i = 1; i < times.size(); ++i) {
            longest = std::max(longest, std::chrono::duration<double, std::milli>(times[i] - times[i - 1]).count());
        }
        return std::pair{longest, std::chrono::duration<double, std::milli>(times.back() - times.front()).count()};
    };
    for (const Case& c : {Case{"block files", false}, Case{"item files", true}}) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        gen::StatisticFolderOptions options = Record(L"K7900");
        options.items = gen::AllStatisticItems();
        WriteTerminal(dir / "data", options);
        if (c.itemFiles) {
            ASSERT_TRUE(gen::WriteItemFiles(dir / "data" / "Statistic", options));
        }
        Open(dir / "data");
        ASSERT_TRUE(Frame().IsStatisticLoaded());
        // The busy window of the reading before the data selection, to its end, then
        // that of the load, from its first step (it alone moves the bar to a place)
        // to its end.
        std::mutex lock;
        std::vector<Clock::time_point> reading;
        std::vector<Clock::time_point> paints;
        bool readingEnded = false;
        bool loading = false;
        std::optional<Clock::time_point> ended;
        App().GetBusyIndicator()->SetPaintListener([&] {
            const std::lock_guard guard(lock);
            (loading ? paints : reading).push_back(Clock::now());
        });
        m_indicator.onUpdate = [&] {
            const std::lock_guard guard(lock);
            if (!loading) {
                loading = true;
                paints.assign(1, Clock::now());
            }
        };
        m_indicator.onEnd = [&] {
            const std::lock_guard guard(lock);
            if (!readingEnded) {
                readingEnded = true;
                reading.push_back(Clock::now());
            }
            ended = Clock::now();
        };
        platform::SetSlowDrive(platform::SlowDrive{std::chrono::milliseconds(2), std::chrono::milliseconds(1), 4e6});
        Open(dir / "data");
        platform::SetSlowDrive(std::nullopt);
        App().GetBusyIndicator()->SetPaintListener(nullptr);
        m_indicator.onUpdate = nullptr;
        m_indicator.onEnd = nullptr;
        ASSERT_TRUE(Frame().IsStatisticLoaded());
        const std::lock_guard guard(lock);
        ASSERT_TRUE(ended.has_value());
        ASSERT_GE(paints.size(), 2u);
        paints.push_back(*ended);
        const auto [longest, open] = stillest(paints);
        EXPECT_GE(open, 1000.0) << "the drive did not slow the open";
        EXPECT_LE(longest, kStillestBusyWindowMs)
            << "the busy window stood still for " << longest << " ms of " << open << " ms";
        const auto [readingLongest, readingTook] = stillest(reading);
        if (c.itemFiles) {
            EXPECT_GE(readingTook, 500.0) << "the drive did not slow the reading of the item files";
        }
        EXPECT_LE(readingLongest, kStillestBusyWindowMs)
            << "the busy window of the reading stood still for " << readingLongest << " ms of " << readingTook
            << " ms";
    }
}

// The panes' views are made and parked while the load holds the input (the trend
// views when their tabs come to the front, and at the second load all of them
// are there while it holds the input): afterwards every control in them that the
// window layer calls enabled takes the user's input (the trend panel's item list
// and phase boxes, the charts' toolbars, the lists).
TEST_F(OpeningTest, EveryEnabledControlOfThePanesTakesInputAfterTheLoad) {
    testsupport::TempDir dir;
    WriteTerminal(dir / "data", Record(L"K7900"));
    for (const std::uint32_t view : {kCmdRecordData, kCmdAllData}) {
        Open(dir / "data");
        ASSERT_TRUE(Frame().IsStatisticLoaded());
        ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(view));
        Drain();
        // Every shown tab once in front, as a user looks at each.
        for (std::uint32_t id = 40001; id <= 40012; ++id) {
            if (Frame().GetPaneManager().IsPaneHidden(id) == 0) {
                Frame().GetPaneManager().SelectPane(id);
                Drain();
            }
        }
        // Per pane, the first dead control and how many there are.
        std::map<std::uint32_t, std::pair<std::wstring, int>> dead;
        int checked = 0;
        const std::function<void(std::uint32_t, wxWindow&)> visit = [&](std::uint32_t pane, wxWindow& window) {
            if (window.IsEnabled()) {
                ++checked;
                if (!ui::TakesInput(window)) {
                    auto& [first, count] = dead[pane];
                    if (count++ == 0) {
                        first = std::wstring(window.GetClassInfo()->GetClassName()) + L" '" +
                                window.GetLabel().ToStdWstring() + L"'";
                    }
                }
            }
            for (wxWindow* child : window.GetChildren()) {
                if (!child->IsTopLevel()) {
                    visit(pane, *child);
                }
            }
        };
        for (std::uint32_t id = 40001; id <= 40012; ++id) {
            if (const ui::Window* pane = Frame().GetPaneManager().GetView(id); pane != nullptr && pane->GetWx()) {
                visit(id, *pane->GetWx());
            }
        }
        EXPECT_GT(checked, 100) << "view " << view;
        for (const auto& [pane, control] : dead) {
            ADD_FAILURE() << "view " << view << ", pane " << pane << ": " << control.second
                          << " enabled controls take no input, the first "
                          << platform::WideToUtf8(control.first);
        }
    }
}

// The frame object goes while its window is up and its panes hold the views of
// loaded data, as when the process ends without closing it (start-up run again
// does the same): the panes let go of their views without laying anything out.
TEST_F(OpeningTest, TheFrameGoesWithoutAClosingWhileItsPanesHoldViews) {
    testsupport::TempDir dir;
    WriteTerminal(dir / "data", Record(L"K7900"));
    Open(dir / "data");
    ASSERT_TRUE(Frame().IsStatisticLoaded());
    ASSERT_NE(Frame().GetPaneManager().GetView(40006), nullptr);
    ASSERT_TRUE(Frame().IsWindow());

    // At the process's end messages are no longer delivered when the frame goes.
    ui::StopMessageDelivery();
    const bool started = App().InitInstance();
    ui::StartMessageDelivery();
    ASSERT_TRUE(started);
    Drain();
    EXPECT_TRUE(Frame().IsWindow());
    EXPECT_FALSE(Frame().IsStatisticLoaded());
}

// What a trend view shows in its controls, outside its chart: each control's kind,
// text, state and choice, in creation order.
std::vector<std::wstring> TrendTabControls(wxWindow& window) {
    std::vector<std::wstring> states;
    const std::function<void(wxWindow&)> visit = [&](wxWindow& control) {
        std::wstring state = std::wstring(control.GetClassInfo()->GetClassName()) + L" '" +
                             control.GetLabel().ToStdWstring() + L"'" + (control.IsEnabled() ? L" enabled" : L"") +
                             (control.IsShown() ? L" shown" : L"");
        if (const auto* box = dynamic_cast<wxCheckBox*>(&control)) {
            state += box->GetValue() ? L" ticked" : L"";
        } else if (const auto* radio = dynamic_cast<wxRadioButton*>(&control)) {
            state += radio->GetValue() ? L" pressed" : L"";
        } else if (const auto* list = dynamic_cast<wxItemContainerImmutable*>(&control)) {
            state += L" choice " + std::to_wstring(list->GetSelection()) + L" of";
            for (unsigned i = 0; i < list->GetCount(); ++i) {
                state += L" '" + list->GetString(i).ToStdWstring() + L"'";
            }
        }
        states.push_back(state);
        for (wxWindow* child : control.GetChildren()) {
            if (!child->IsTopLevel()) {
                visit(*child);
            }
        }
    };
    visit(window);
    return states;
}

// What a trend view's charts draw. A record view: each row's name, displayed
// range and series (their names, colours, lines and keys), the series shown, the
// record's length and the zoom. The harmonic histograms: each shown phase's bars.
std::vector<std::wstring> TrendTabSeries(ui::Window& view) {
    std::vector<std::wstring> series;
    if (auto* histograms = dynamic_cast<CVolHarmonicHistogramsFrm*>(&view)) {
        const CDlgHarmScrollView* charts = histograms->ScrollView();
        for (std::uint32_t phase = 0; charts != nullptr && phase < charts->Phases().size(); ++phase) {
            const CDlgHarmMain* chart = charts->Chart(phase);
            series.push_back(L"phase " + std::to_wstring(phase) + (chart != nullptr ? L" charted" : L""));
            for (const CHarmBar& bar : chart != nullptr ? chart->GetBars() : std::vector<CHarmBar>{}) {
                series.push_back(L"  bar " + bar.label + L" " + std::to_wstring(bar.minimum) + L" " +
                                 std::to_wstring(bar.average) + L" " + std::to_wstring(bar.maximum) + L" " +
                                 std::to_wstring(bar.cp95));
            }
        }
        return series;
    }
    const CRecordFrameBase* frame = nullptr;
    if (auto* record = dynamic_cast<CRecordFrameWnd*>(&view)) {
        frame = &record->Frame();
    } else if (auto* harmonics = dynamic_cast<CRecordHarmTrendFrm*>(&view)) {
        frame = &harmonics->Frame();
    }
    if (frame == nullptr) {
        return series;
    }
    // Rows that were never made are null; past the last row, too.
    constexpr std::uint32_t kRowsLooked = 32;
    for (std::uint32_t index = 0; index < kRowsLooked; ++index) {
        IRowItem* row = frame->Row(index);
        if (row == nullptr) {
            continue;
        }
        series.push_back(L"row " + std::to_wstring(index) + L" " + row->GetName() + L" " +
                         std::to_wstring(frame->DisplayMin(index)) + L".." + std::to_wstring(frame->DisplayMax(index)));
        for (int i = 0; i < row->GetImpCount(); ++i) {
            CLineStyleInfo style;
            row->GetImpStyle(row->GetImp(i), &style);
            series.push_back(L"  series '" + style.m_name + L"' colours " + std::to_wstring(style.m_lineColor) + L"/" +
                             std::to_wstring(style.m_textColor) + L" drawn " + std::to_wstring(style.m_drawMode) +
                             L" item " + std::to_wstring(style.m_itemCode) + L" phase " +
                             std::to_wstring(style.m_phase) + L" kind " + std::to_wstring(style.m_kindIndex) +
                             L" word " + std::to_wstring(style.m_hostWord));
        }
    }
    for (const CRecordSeriesKey& key : frame->ShownKeys()) {
        series.push_back(L"shown " + std::to_wstring(key.item) + L"/" + std::to_wstring(key.phase) + L"/" +
                         std::to_wstring(key.kind) + L"/" + std::to_wstring(key.word1) + L"/" +
                         std::to_wstring(key.word2));
    }
    auto* window = dynamic_cast<CRecordFrameWndBase*>(&view);
    series.push_back(L"length " + std::to_wstring(window->Viewer()->GetDataLength()) + L" zoom " +
                     std::to_wstring(window->Viewer()->GetZoom()));
    return series;
}

// The files a view's table export writes into the folder, by name without the
// time of day the name ends in.
std::map<std::string, std::string> TrendTabExport(IObserverView& view, const fs::path& folder) {
    ExportSource source;
    EXPECT_EQ(view.FillAttributes(source), 1);
    fs::create_directories(folder);
    {
        const platform::HourglazeSilence silence;
        EXPECT_EQ(RunTableExport(source, static_cast<int>(view.RequestRange(IObserverView::kQueryKind, 0, 0)),
                                 Wide(folder))
                      .code,
                  0);
    }
    std::map<std::string, std::string> files;
    for (auto& [name, bytes] : FolderBytes(folder)) {
        const fs::path path(name);
        const std::string stem = path.stem().string();
        files[stem.substr(0, stem.rfind('_')) + path.extension().string()] = std::move(bytes);
    }
    return files;
}

// Views of every trend pane that take each load at once, to hold the panes' own views
// against: made by their factories beside the frame, bound by the frame's controller
// and sized as the tabs are.
class ReferenceViews {
public:
    explicit ReferenceViews(const wxSize& tab) {
        for (std::uint32_t id = 40006; id <= 40012; ++id) {
            Reference& reference = m_references[id];
            reference.host = std::make_unique<ui::Frame>();
            EXPECT_TRUE(reference.host->Create(L"reference"));
            reference.host->GetFrame()->SetClientSize(tab);
            reference.host->ShowWindow(ui::kShow);
            reference.view = ui::FindPaneView(id)(reference.host->GetClientArea());
            EXPECT_NE(reference.view, nullptr) << id;
            Frame().GetController().BindView(dynamic_cast<IObserverViewBase*>(reference.view.get()), id);
        }
        Drain();
        for (auto& [id, reference] : m_references) {
            reference.view->MoveWindow(wxRect(wxPoint(0, 0), reference.host->GetClientArea().GetClientSize()));
            EXPECT_EQ(reference.view->GetWx()->GetClientSize(), tab) << id;
        }
        Drain();
    }
    ~ReferenceViews() {
        for (auto& [id, reference] : m_references) {
            Frame().GetStatisticModel().Detach(dynamic_cast<IObserverViewBase*>(reference.view.get()));
            reference.view.reset();
            reference.host->DestroyWindow();
        }
        Drain();
    }

    // The pane's tab brought to the front: its view shows what the reference shows,
    // the same controls, the same series with the same colours, ranges and zoom (the
    // same bars for the histograms), and exports the same tables into `folder`.
    void ExpectTheSameInTheTab(std::uint32_t id, const fs::path& folder) {
        SCOPED_TRACE(id);
        CDockPaneMgr& panes = Frame().GetPaneManager();
        const ui::Window& reference = *m_references.at(id).view;
        panes.SelectPane(id);
        Drain();
        ui::Window* view = panes.GetView(id);
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(panes.GetPaneObserver(id)->IsStale());
        EXPECT_EQ(panes.GetManager().FindPane(id)->GetWindow(), view->GetWx());
        ASSERT_EQ(view->GetWx()->GetClientSize(), reference.GetWx()->GetClientSize());
        EXPECT_EQ(TrendTabControls(*view->GetWx()), TrendTabControls(*reference.GetWx()));
        EXPECT_EQ(TrendTabSeries(*view), TrendTabSeries(*m_references.at(id).view));
        if (auto* exported = dynamic_cast<IObserverView*>(view); id != 40012) {
            ASSERT_EQ(panes.GetActiveObserver(), exported);
            const auto files = TrendTabExport(*exported, folder / ("tab" + std::to_string(id)));
            EXPECT_FALSE(files.empty());
            EXPECT_EQ(files, TrendTabExport(*dynamic_cast<IObserverView*>(m_references.at(id).view.get()),
                                            folder / ("reference" + std::to_string(id))));
        }
    }

private:
    struct Reference {
        std::unique_ptr<ui::Frame> host;
        std::unique_ptr<ui::Window> view;
    };
    std::map<std::uint32_t, Reference> m_references;
};

// A trend tab that comes to the front after the load (its view made then, or made
// earlier and hidden while the load ran) shows what a view that took the load at
// once shows: the same controls, the same series with the same colours, ranges
// and zoom (the same bars for the histograms) and the same exported tables. Here
// the tabs behind the one in front are not made ready while the program is idle.
TEST_F(OpeningTest, ATrendTabShownAfterTheLoadDrawsAndExportsWhatAViewShownAtTheLoadDoes) {
    testsupport::TempDir dir;
    gen::StatisticFolderOptions options = Record(L"K7900");
    options.items = gen::AllStatisticItems();
    WriteTerminal(dir / "data", options);
    OpenUnprepared(dir / "data");
    ASSERT_TRUE(Frame().IsStatisticLoaded());
    CDockPaneMgr& panes = Frame().GetPaneManager();
    ASSERT_NE(panes.GetView(40006), nullptr);
    const wxSize tab = panes.GetView(40006)->GetWx()->GetClientSize();
    for (std::uint32_t id = 40007; id <= 40012; ++id) {
        EXPECT_EQ(panes.GetView(id), nullptr) << id << " made while its tab was hidden";
    }
    // Some tabs are looked at before the next load: their views are made and hidden
    // while it runs; the others are made after it.
    const std::set<std::uint32_t> seenBefore{40007, 40009, 40011};
    for (const std::uint32_t id : seenBefore) {
        panes.SelectPane(id);
        Drain();
        ASSERT_NE(panes.GetView(id), nullptr) << id;
    }
    panes.SelectPane(40006);
    Drain();
    ReferenceViews references(tab);

    OpenUnprepared(dir / "data");
    ASSERT_TRUE(Frame().IsStatisticLoaded());
    for (const std::uint32_t id : seenBefore) {
        ASSERT_NE(panes.GetPaneObserver(id), nullptr);
        EXPECT_TRUE(panes.GetPaneObserver(id)->IsStale()) << id << " took the load while its tab was hidden";
    }
    for (std::uint32_t id = 40006; id <= 40012; ++id) {
        references.ExpectTheSameInTheTab(id, dir.Path());
    }
}

// Once the trend view in front is drawn after a load, each tab behind it gets its
// view and the load it missed while the program is idle, out of sight: the view is
// not shown, and is as large as the page it shows in. A view made before the load
// (by an earlier one) waits in its tab, one made after it in its tab's book (where
// its preparation draws nothing), and the native parts of each are made there, so
// that a click on its tab only shows it. Nothing of it is done while another load
// runs, not even when that load comes before the view in front was drawn; after
// it, the views behind take it in the same way. Brought to the front, each shows and
// exports what a view that took the load at once does.
TEST_F(OpeningTest, TheTrendTabsBehindTheOneInFrontAreMadeReadyOnceItIsDrawn) {
    testsupport::TempDir dir;
    WriteFirstAndSecond(dir.Path());
    CDockPaneMgr& panes = Frame().GetPaneManager();
    const auto ready = [&panes] {
        std::vector<std::uint32_t> ids;
        for (std::uint32_t id = 40007; id <= 40012; ++id) {
            if (panes.GetView(id) != nullptr && !panes.GetPaneObserver(id)->IsStale()) {
                ids.push_back(id);
            }
        }
        return ids;
    };
    // The histograms behind set the work on their figures off as the load ends, before
    // the view in front is drawn (and are done then where the figures are known, as
    // the reference views here have them worked out during the load).
    const auto readyButTheHistograms = [&ready] {
        std::vector<std::uint32_t> ids = ready();
        std::erase(ids, 40012u);
        return ids;
    };
    const std::vector<std::uint32_t> all{40007, 40008, 40009, 40010, 40011, 40012};
    // Opens the folder and has the tabs behind made ready; none of them takes the
    // load while it runs.
    const auto openAndPrepare = [&](const fs::path& folder, bool viewsMadeBefore) {
        std::set<std::uint32_t> readyWhileLoading;
        m_indicator.onUpdate = [&] {
            ui::CallOnUiThread([&] {
                for (const std::uint32_t id : readyButTheHistograms()) {
                    readyWhileLoading.insert(id);
                }
                return ui::LResult{0};
            });
        };
        Open(folder);
        m_indicator.onUpdate = nullptr;
        ASSERT_TRUE(Frame().IsStatisticLoaded());
        EXPECT_TRUE(readyWhileLoading.empty()) << "a tab behind took a load while the next one ran";
        ASSERT_TRUE(PumpUntil([&] { return ready() == all && !panes.IsPreparing(); }))
            << "the tabs behind were not made ready";
        const wxSize tab = panes.GetView(40006)->GetWx()->GetClientSize();
        for (const std::uint32_t id : all) {
            const wxWindow* view = panes.GetView(id)->GetWx();
            const ui::DockingPane* pane = panes.GetManager().FindPane(id);
            EXPECT_EQ(pane->IsValid(), viewsMadeBefore) << id << " in its tab";
            EXPECT_EQ(view->GetParent(), pane->GetGroup()->book) << id;
            EXPECT_FALSE(view->IsShown()) << id;
            EXPECT_FALSE(ui::RealizeOutOfSight(*panes.GetView(id)->GetWx())) << id << " was left to be made at its click";
            EXPECT_EQ(view->GetClientSize(), tab) << id;
        }
    };
    openAndPrepare(dir / "first", false);
    ReferenceViews references(panes.GetView(40006)->GetWx()->GetClientSize());
    // The second folder's tabs behind wait for its view in front to be drawn when the
    // first is opened again.
    m_pick = Wide(dir / "second");
    ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdOpenLocal));
    EXPECT_TRUE(readyButTheHistograms().empty());
    openAndPrepare(dir / "first", true);
    for (std::uint32_t id = 40006; id <= 40012; ++id) {
        references.ExpectTheSameInTheTab(id, dir.Path());
    }
}

// The trend tabs behind the one in front over a folder whose item files the program
// reads have their series read behind the window, by the item reader's work: once
// made ready, each brought to the front draws and exports what a view that took the
// load at once does.
TEST_F(OpeningTest, TrendTabsBehindOverItemFilesDrawWhatAViewShownAtTheLoadDoes) {
    testsupport::TempDir dir;
    gen::StatisticFolderOptions options = Record(L"K7900");
    options.items = gen::AllStatisticItems();
    WriteTerminal(dir / "items", options);
    ASSERT_TRUE(gen::WriteItemFiles(dir / "items" / "Statistic", options));
    CDockPaneMgr& panes = Frame().GetPaneManager();
    const auto allReady = [&panes] {
        for (std::uint32_t id = 40007; id <= 40012; ++id) {
            if (panes.GetView(id) == nullptr || panes.GetPaneObserver(id)->IsStale()) {
                return false;
            }
        }
        return !panes.IsPreparing();
    };
    Open(dir / "items");
    ASSERT_TRUE(Frame().IsStatisticLoaded());
    ASSERT_NE(dynamic_cast<CK7700StatisticAnalysis*>(Frame().GetStatisticModel().GetAnalysis()), nullptr)
        << "the block files were read";
    ASSERT_TRUE(PumpUntil(allReady)) << "the tabs behind were not made ready";
    ReferenceViews references(panes.GetView(40006)->GetWx()->GetClientSize());
    Open(dir / "items");
    ASSERT_TRUE(Frame().IsStatisticLoaded());
    ASSERT_TRUE(PumpUntil(allReady)) << "the tabs behind were not made ready";
    for (std::uint32_t id = 40006; id <= 40012; ++id) {
        references.ExpectTheSameInTheTab(id, dir.Path());
    }
}

// A trend tab brought to the front before the tabs behind were made ready takes the
// load it missed in the click: its first paint shows the load, not what the view
// held before.
TEST_F(OpeningTest, ATrendTabBroughtToTheFrontAfterALoadShowsItInItsFirstPaint) {
    testsupport::TempDir dir;
    WriteFirstAndSecond(dir.Path());
    CDockPaneMgr& panes = Frame().GetPaneManager();
    Open(dir / "first");
    ASSERT_TRUE(PumpUntil([&panes] { return !panes.IsPreparing(); }));

    // The views behind are made by now: the next load leaves them to be made ready.
    m_pick = Wide(dir / "second");
    ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdOpenLocal));
    ASSERT_TRUE(Frame().IsStatisticLoaded());
    constexpr std::uint32_t kClicked = 40011;
    CPaneObserver* observer = panes.GetPaneObserver(kClicked);
    ASSERT_NE(observer, nullptr);
    ASSERT_TRUE(observer->IsStale());
    wxWindow* view = panes.GetView(kClicked)->GetWx();
    // The layout that shows the load gives the view its page.
    panes.GetManager().Realize();
    wxAuiNotebook* book = panes.GetManager().FindPane(kClicked)->GetGroup()->book;
    const int page = book->GetPageIndex(view);
    ASSERT_GE(page, 0);
    // The program's own event loop runs, not the tests' pump, so that the toolkit draws
    // in the order it does for the user: a frame before the calls queued for later.
    wxGUIEventLoop loop;
    const auto stop = [&loop] {
        if (loop.IsRunning()) {
            loop.ScheduleExit();
        }
    };
    std::vector<bool> staleAtPaint;
    const auto onPaint = [&](wxPaintEvent& event) {
        event.Skip();
        staleAtPaint.push_back(observer->IsStale());
        stop();
    };
    view->Bind(wxEVT_PAINT, onPaint);
    wxTimer limit;
    limit.Bind(wxEVT_TIMER, [&stop](wxTimerEvent&) { stop(); });
    book->SetSelection(static_cast<size_t>(page));
    limit.StartOnce(10000);
    loop.Run();
    view->Unbind(wxEVT_PAINT, onPaint);
    ASSERT_FALSE(staleAtPaint.empty()) << "the tab was not drawn";
    EXPECT_FALSE(staleAtPaint.front()) << "the tab was drawn before it took the load";
}

// A histogram tab behind the one in front, its view made, sets the work on its
// figures off as the load ends, before the views in front are drawn: it has taken the
// first pieces of the load, where the trend tabs behind wait for their turn; the rest
// follows when the program is idle. (No reference views here: they would work the
// figures out during the load.)
TEST_F(OpeningTest, AHistogramTabBehindSetsItsFiguresOffAsTheLoadEnds) {
    testsupport::TempDir dir;
    gen::StatisticFolderOptions options = Record(L"K7900");
    options.items = gen::AllStatisticItems();
    WriteTerminal(dir / "first", options);
    options.startHour = 11;
    WriteTerminal(dir / "second", options);
    CDockPaneMgr& panes = Frame().GetPaneManager();
    Open(dir / "first");
    ASSERT_TRUE(Frame().IsStatisticLoaded());
    ASSERT_TRUE(PumpUntil([&panes] {
        return panes.GetView(40012) != nullptr && !panes.GetPaneObserver(40012)->IsStale();
    })) << "the histogram tab behind was not made ready";

    m_pick = Wide(dir / "second");
    ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdOpenLocal));
    ASSERT_TRUE(Frame().IsStatisticLoaded());
    const CPaneObserver* histogram = panes.GetPaneObserver(40012);
    ASSERT_NE(histogram, nullptr);
    EXPECT_TRUE(histogram->IsStale());
    EXPECT_TRUE(histogram->TakingPieces()) << "the histograms wait for their tab's turn";
    for (std::uint32_t id = 40007; id <= 40011; ++id) {
        if (const CPaneObserver* observer = panes.GetPaneObserver(id)) {
            EXPECT_FALSE(observer->TakingPieces()) << id;
        }
    }
    EXPECT_TRUE(PumpUntil([histogram] { return !histogram->IsStale(); })) << "the histograms never took the load";
}

// The window manager's close while the load runs behind the busy indicator is not
// lost: nothing is asked meanwhile, the exit question comes once the data is
// there, and Cancel keeps it.
TEST_F(OpeningTest, ACloseDuringTheLoadWaitsForItAndThenAsks) {
    testsupport::TempDir dir;
    WriteTerminal(dir / "data", Record(L"K7900"));
    Boxes().answer = ui::kIdCancel;
    std::optional<std::size_t> boxesDuringLoad;
    m_indicator.onUpdate = [&] {
        if (boxesDuringLoad) {
            return;
        }
        ui::CallOnUiThread([] {
            Frame().GetFrame()->Close();
            return ui::LResult{0};
        });
        boxesDuringLoad = Boxes().shown.size();
    };
    Open(dir / "data");
    m_indicator.onUpdate = nullptr;
    ASSERT_TRUE(boxesDuringLoad);
    EXPECT_EQ(*boxesDuringLoad, 0u) << "asked while the load ran";
    EXPECT_TRUE(PumpUntil([] { return !Boxes().shown.empty(); })) << "the close was lost";
    ASSERT_EQ(Boxes().shown.size(), 1u);
    EXPECT_EQ(Boxes().shown[0].text, L"确定要退出Ondrava电能质量分析软件吗？");
    EXPECT_TRUE(Frame().IsWindow());
    EXPECT_TRUE(Frame().IsStatisticLoaded());
}

}  // namespace
}  // namespace apptest
