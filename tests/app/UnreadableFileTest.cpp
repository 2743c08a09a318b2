// Data files that cannot be read or are damaged, the way a user meets them: the
// program started through its own start-up and a folder opened from the ribbon in
// which a folder or a pipe stands in the place of the SOE file, of a transient
// record's configuration, of an item file or of a block file, or in which transient
// records are damaged. The user is told which file could not be read
// and why, and what is shown never says that there is nothing where a file could not
// be read.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/toplevel.h>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/NewDataSelectDlg.h"
#include "core/Ini.h"
#include "core/TextJoin.h"
#include "controls/RangeSlider.h"
#include "platform/base/Encoding.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DockingPane.h"
#include "platform/ui/DockingPaneManager.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/RibbonBar.h"
#include "terminal/ComtradeRecordStatus.h"
#include "terminal/K7700ComtradeAnalysis.h"
#include "terminal/SOEDamage.h"
#include "terminal/SOEModel.h"
#include "terminal/UnreadableFile.h"
#include "terminal/ZVDataManager.h"
#include "tests/support/ComtradeRecordStatusPrint.h"
#include "tests/support/LanguageChoice.h"
#include "tests/support/TempDir.h"
#include "tools/gen/ComtradeRecord.h"
#include "tools/gen/ItemFiles.h"
#include "tools/gen/SampleSite.h"
#include "tools/gen/SoeFile.h"
#include "tools/gen/StatisticFolder.h"
#include "tools/gen/WaveRecord.h"
#include "views/ComtradeListView.h"
#include "views/ComtradePane.h"
#include "views/data/ViewTexts.h"
#include "waverecord/WaveRecordFault.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// What stands in the file's place, and the system error its opening meets.
struct InPlace {
    const char* name;
    bool folder;  // else a pipe
    int error;
};
constexpr InPlace kInPlace[] = {{"a folder", true, EISDIR}, {"a pipe", false, EINVAL}};

void PutInPlace(const fs::path& file, const InPlace& in) {
    fs::remove_all(file);
    if (in.folder) {
        fs::create_directory(file);
    } else {
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    }
}

// Three transient records at 08:45, 08:46 and 08:47; their configurations.
std::vector<fs::path> WriteTransients(const fs::path& folder) {
    std::vector<fs::path> configurations;
    for (int minute = 45; minute <= 47; ++minute) {
        gen::ComtradeOptions comtrade;
        comtrade.first = {2024, 3, 5, 8, minute, 0, 0};
        comtrade.trigger = {2024, 3, 5, 8, minute, 0, 100};
        const fs::path base = folder / "COMTRADE/001" / gen::ComtradeRecordName("AB", comtrade.first);
        EXPECT_TRUE(gen::WriteComtradeRecord(base, comtrade));
        configurations.push_back(fs::path(base) += ".CFG");
    }
    return configurations;
}

// A K7900's record of two hours at one minute from 2024-03-05 08:00, its three
// transient events and two alarm blocks inside it; with its own item files beside
// the block files when asked. The transient records' configurations.
std::vector<fs::path> WriteTerminal(const fs::path& folder, bool itemFiles = false) {
    gen::StatisticFolderOptions options;
    options.deviceType = L"K7900";
    options.records = 120;
    options.startYear = 2024;
    options.startMonth = 3;
    options.startDay = 5;
    options.startHour = 8;
    EXPECT_TRUE(gen::WriteStatisticFolder(folder, options));
    if (itemFiles) {
        EXPECT_TRUE(gen::WriteItemFiles(folder / "Statistic", options));
    }
    EXPECT_TRUE(gen::WriteSoeFile(folder / "SOE/K7700.soe", gen::MakeSoeBlocks({2, 3})));
    return WriteTransients(folder);
}

std::wstring PaneCaption(std::uint32_t pane) {
    return Frame().GetPaneManager().GetManager().FindPane(pane)->GetTabCaption();
}

std::wstring DataStatusText() { return Frame().GetFrame()->GetStatusBar()->GetStatusText(1).ToStdWstring(); }

// The transient-event list's lines as it shows them.
std::vector<CComtradeListRow> TransientListRows(const CComtradeListView& list) {
    std::vector<CComtradeListRow> rows;
    for (std::size_t line = 0; line < list.GetRows().Count(); ++line) {
        rows.push_back(list.GetRows().Row(line));
    }
    return rows;
}

constexpr unsigned kDataValidText = 6104;
constexpr unsigned kFaultsNamedText = 10860;  // "data incomplete (faults named at the open: %s)"

// The status bar's word for data of which the open named `count` faults.
std::wstring FaultsNamed(std::size_t count) { return FillTextFields(String(kFaultsNamedText), {std::to_wstring(count)}); }

// The alarm list's caption for the alarms the SOE file holds, which it read.
std::wstring AlarmCaption() {
    IZVDataManager count;
    Frame().GetSOEModel().GetData(0, 0, 0, 0, 3, reinterpret_cast<QueryWord>(&count));
    EXPECT_GT(count.GetParam(), 0);
    return viewtext::CountCaption(viewtext::kAlarmEvents, count.GetParam());
}

class UnreadableFileTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ui::SetPickerResponder([this](const ui::PickerRequest&) { return platform::FromPath(m_pick); });
        ui::SetDialogResponder([this](ui::Dialog& dialog) {
            if (auto* selection = dynamic_cast<CNewDataSelectDlg*>(&dialog)) {
                ++m_selections;
                m_notes = selection->DamageNotes();
                if (m_range) {
                    selection->GetSlider().SetPosition(m_range->first, m_range->second);
                    ui::SendMessage(selection, kMsgRangeChanged);
                }
                selection->OnOK();
                return true;
            }
            return false;
        });
    }
    void TearDown() override {
        ui::SetDialogResponder(nullptr);
        ui::SetPickerResponder(nullptr);
        AppTest::TearDown();
        if (m_languageChanged) {
            Restart();  // in the shipped language again
        }
    }

    // Starts the program afresh in the language `id` of the language list.
    void UseLanguage(int id) {
        const std::string list = testsupport::WithLanguageChosen(ReadProgramFile("Language/Language.xml"), id);
        ASSERT_FALSE(list.empty());
        WriteProgramFile("Language/Language.xml", list);
        m_languageChanged = true;
        Restart();
    }

    // Opens the folder as the user does: the open button, the folder picker, OK on
    // the data selection; the boxes it shows from then on.
    void Open(const fs::path& folder) {
        Boxes().Clear();
        m_selections = 0;
        m_pick = folder;
        ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdOpenLocal));
        Drain();
    }
    void OpenAndLoad(const fs::path& folder) {
        Open(folder);
        ASSERT_TRUE(PumpUntil([&] {
            return Frame().IsStatisticLoaded() != 0 && Frame().GetStatisticPath() == platform::FromPath(folder);
        }));
        Drain();
    }

    // The one box shown names the files with why.
    static void ExpectToldOf(const std::vector<UnreadableFile>& files) {
        ASSERT_EQ(Boxes().shown.size(), 1u);
        const std::wstring& text = Boxes().shown.back().text;
        EXPECT_EQ(text, UnreadableFilesText(files));
        for (const UnreadableFile& file : files) {
            EXPECT_NE(text.find(platform::FromPath(file.file)), std::wstring::npos) << platform::WideToUtf8(text);
        }
    }

    testsupport::TempDir m_data;
    fs::path m_pick;
    // The part of the recording the data selection opens; the one it proposes when none.
    std::optional<std::pair<double, double>> m_range;
    int m_selections = 0;
    std::vector<std::wstring> m_notes;  // what the data selection named
    bool m_languageChanged = false;
};

// The SOE file replaced by a folder or a pipe: the folder opens with its statistic
// data and transient events, the user is told that the SOE file could not be read and
// why, and the alarm list says that it has no data where it said "0 in all".
TEST_F(UnreadableFileTest, AnSoeFileThatCannotBeReadIsNamedAndTheAlarmListHasNoData) {
    int row = 0;
    for (const InPlace& in : kInPlace) {
        SCOPED_TRACE(in.name);
        const fs::path folder = m_data / ("soe" + std::to_string(row++));
        WriteTerminal(folder);
        const fs::path soe = folder / "SOE/K7700.soe";
        PutInPlace(soe, in);
        OpenAndLoad(folder);
        ExpectToldOf({{soe, in.error}});
        EXPECT_EQ(PaneCaption(40004), String(viewtext::kAlarmEvents) + String(viewtext::kUnreadableSuffix));
        EXPECT_EQ(PaneCaption(40001), viewtext::CountCaption(viewtext::kTransientEvents, 3));
        EXPECT_NE(DataStatusText().find(FaultsNamed(1)), std::wstring::npos)
            << platform::WideToUtf8(DataStatusText()) << ": the data are not valid whole";
    }
    // A folder whose SOE file is whole counts its alarms as before, and no box comes.
    const fs::path whole = m_data / "whole";
    WriteTerminal(whole);
    OpenAndLoad(whole);
    EXPECT_TRUE(Boxes().shown.empty());
    EXPECT_EQ(PaneCaption(40004), AlarmCaption());
    EXPECT_NE(DataStatusText().find(String(kDataValidText)), std::wstring::npos) << platform::WideToUtf8(DataStatusText());
}

// An SOE file found damaged (cut short, or random bytes in its place): the folder
// opens with its statistic data and transient events, the user is told which file
// and why, after how many blocks, in the one box after the load; the alarm list shows
// the alarms read before the damage and says the file is incomplete, where it said
// "0 in all"; the status bar no longer calls the data valid.
TEST_F(UnreadableFileTest, ADamagedSoeFileIsNamedWithWhatWasRead) {
    const std::vector<gen::SoeBlock> blocks = gen::MakeSoeBlocks({2, 3});
    struct Case {
        const char* name;
        gen::SoeFileOptions options;
        SOEDamage damage;
    };
    const Case cases[] = {
        {"cut to 100 bytes", {gen::SoeDefect::CutAt, 0, 100}, {SOEDamage::Kind::Cut, 0, 4}},
        {"cut in its second block", {gen::SoeDefect::CutAt, 0, gen::SoeBlockOffset(blocks, 1) + 300},
         {SOEDamage::Kind::Cut, 1, gen::SoeBlockOffset(blocks, 1)}},
        {"1 MB of random bytes", {gen::SoeDefect::RandomBytes, 0, 1 << 20, 3}, {SOEDamage::Kind::NotABlock, 0, 4}},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = m_data / ("damaged" + std::to_string(row++));
        WriteTerminal(folder);
        const fs::path soe = folder / "SOE/K7700.soe";
        ASSERT_TRUE(gen::WriteSoeFile(soe, blocks, c.options));
        OpenAndLoad(folder);
        ASSERT_EQ(Frame().GetSOEModel().GetDamage(), c.damage);
        ASSERT_EQ(Boxes().shown.size(), 1u);
        EXPECT_EQ(Boxes().shown[0].text, SOEDamageBoxText(soe, c.damage));
        EXPECT_NE(Boxes().shown[0].text.find(platform::FromPath(soe)), std::wstring::npos);
        IZVDataManager count;
        Frame().GetSOEModel().GetData(0, 0, 0, 0, 3, reinterpret_cast<QueryWord>(&count));
        EXPECT_EQ(count.GetParam(), c.damage.blocks == 0 ? 0u : 1u) << "the alarms of the first block";
        EXPECT_EQ(PaneCaption(40004), String(viewtext::kAlarmEvents) +
                                          viewtext::Fill(String(viewtext::kIncompleteSuffix),
                                                         std::to_wstring(count.GetParam())));
        EXPECT_EQ(PaneCaption(40001), viewtext::CountCaption(viewtext::kTransientEvents, 3));
        EXPECT_NE(DataStatusText().find(FaultsNamed(1)), std::wstring::npos)
            << platform::WideToUtf8(DataStatusText());
    }
}

// Alarms dated where the recording cannot be (a terminal's clock lost: 1970, 2100)
// are not listed; the alarm list's caption (whole on a laptop's screen) and the one
// box after the load say how many, in each language, and the alarms of the recording
// are listed as before. A part of the recording opened leaves its other alarms out
// without a word: no box, nothing counted as misdated, though a block dated 2100
// still is.
TEST_F(UnreadableFileTest, AlarmsDatedWhereTheRecordingCannotBeAreCountedAndSaid) {
    struct Case {
        const char* name;
        int language;  // of the language list; 0: as shipped
        std::array<std::uint16_t, 4> years;  // of the four blocks, 08:30 to 08:33 (2024: in the recording)
        std::optional<std::pair<double, double>> range;  // of the two hours from 08:00 opened; all when none
        std::uint32_t listed;
        std::uint32_t misdated;
        const wchar_t* said;     // in the box; none when empty
        const wchar_t* caption;  // after the count
    };
    const Case cases[] = {
        {"one dated 1970, one 2100", 0, {2024, 1970, 2024, 2100}, std::nullopt, 2, 2,
         L"时间在记录时段之外或日期无效、未列出的告警：2条", L"(时间有误、未列出：2条)"},
        {"the first half hour opened", 0, {2024, 2024, 2024, 2024}, std::pair{0.0, 0.26}, 2, 0, L"", L""},
        {"the first half hour opened, one dated 2100", 0, {2024, 2024, 2100, 2024}, std::pair{0.0, 0.26}, 2, 1,
         L"时间在记录时段之外或日期无效、未列出的告警：1条", L"(时间有误、未列出：1条)"},
        {"in English", 1, {2024, 1970, 2024, 2100}, std::nullopt, 2, 2,
         L"Alarms dated outside the recording period or on a day that does not exist, not listed: 2",
         L" (misdated, not listed: 2)"},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.language != 0) {
            UseLanguage(c.language);
        }
        const fs::path folder = m_data / ("misdated" + std::to_string(row++));
        WriteTerminal(folder);
        std::vector<gen::SoeBlock> blocks = gen::MakeSoeBlocks({2, 2, 2, 2});  // one alarm in each
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            blocks[b].time[0] = c.years[b];
        }
        ASSERT_TRUE(gen::WriteSoeFile(folder / "SOE/K7700.soe", blocks));
        auto* top = dynamic_cast<wxTopLevelWindow*>(Frame().GetWx());
        ASSERT_NE(top, nullptr);
        top->Maximize(false);
        top->SetSize(1280, 720);
        m_range = c.range;
        OpenAndLoad(folder);
        m_range.reset();
        const CSOEModel& model = Frame().GetSOEModel();
        EXPECT_EQ(model.GetMisdatedAlarms(), c.misdated);
        if (c.misdated == 0) {
            EXPECT_TRUE(Boxes().shown.empty()) << platform::WideToUtf8(Boxes().shown[0].text);
        } else {
            ASSERT_EQ(Boxes().shown.size(), 1u);
            EXPECT_EQ(Boxes().shown[0].text, c.said);
        }
        EXPECT_EQ(PaneCaption(40004), viewtext::CountCaption(viewtext::kAlarmEvents, c.listed) + c.caption);
        // In the All Data view each tab of the event lists' group in view holds its
        // caption whole.
        ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdAllData));
        Drain();
        const TabsInView drawn = DrawnTabs(40004);
        EXPECT_FALSE(drawn.shown.empty());
        EXPECT_TRUE(drawn.cut.empty()) << "the tab \"" << platform::WideToUtf8(drawn.cut.front()) << "\" is cut";
    }
}

// A transient record's configuration replaced by a folder or a pipe: the record stays
// in the list, marked as one that cannot be read, and the user is told which and why.
TEST_F(UnreadableFileTest, ATransientRecordThatCannotBeReadIsListedAndNamed) {
    int row = 0;
    for (const InPlace& in : kInPlace) {
        SCOPED_TRACE(in.name);
        const fs::path folder = m_data / ("cfg" + std::to_string(row++));
        const fs::path cfg = WriteTerminal(folder)[1];
        PutInPlace(cfg, in);
        OpenAndLoad(folder);
        ExpectToldOf({{cfg, in.error}});
        EXPECT_EQ(PaneCaption(40001), viewtext::CountCaption(viewtext::kTransientEvents, 3));
        auto* list = dynamic_cast<CComtradeListView*>(Frame().GetPaneManager().GetView(40001));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetRows().Count(), 3u);
        EXPECT_EQ(list->GetRows().Status(1).state, ComtradeRecordState::Unreadable);
        EXPECT_EQ(list->GetList()->GetItemText(1, 2).ToStdWstring(),
                  list->GetRows().Row(1).timeText + L" " + String(viewtext::kUnreadableRecord));
        EXPECT_TRUE(list->GetRows().Status(0).IsRead());
        EXPECT_EQ(PaneCaption(40004), AlarmCaption());
    }
}

// A transient record's data file replaced by a folder or a pipe, its configuration
// whole: the open finds it (it opens each record's data file, without mapping it), its
// line is marked and the box after the load names the file and why, where its waveform
// panes stayed blank without a word; when the user chooses the record, he is told again.
TEST_F(UnreadableFileTest, ATransientRecordWhoseDataFileCannotBeReadIsNamedWhenChosen) {
    int row = 0;
    for (const InPlace& in : kInPlace) {
        for (const std::size_t chosen : {std::size_t{1}, std::size_t{0}}) {
            SCOPED_TRACE(std::string(in.name) + (chosen == 0 ? ", the first record" : ", the second record"));
            const fs::path folder = m_data / ("dat" + std::to_string(row++));
            const fs::path dat = fs::path(WriteTerminal(folder)[chosen]).replace_extension(".DAT");
            PutInPlace(dat, in);
            OpenAndLoad(folder);
            auto* list = dynamic_cast<CComtradeListView*>(Frame().GetPaneManager().GetView(40001));
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->GetRows().Count(), 3u);
            EXPECT_EQ(PaneCaption(40001), viewtext::CountCaption(viewtext::kTransientEvents, 3));
            ExpectToldOf({{dat, in.error}});
            EXPECT_EQ(list->GetRows().Status(chosen).state, ComtradeRecordState::Unreadable);
            EXPECT_EQ(list->GetList()->GetItemText(static_cast<long>(chosen), 2).ToStdWstring(),
                      list->GetRows().Row(chosen).timeText + L" " + String(viewtext::kUnreadableRecord));
            if (chosen != 0) {
                Boxes().Clear();
                list->SelectRow(static_cast<long>(chosen));
                Drain();
                ExpectToldOf({{dat, in.error}});
            }

            // Another record reads as before and tells nothing.
            Boxes().Clear();
            list->SelectRow(2);
            Drain();
            EXPECT_TRUE(Boxes().shown.empty());
            EXPECT_TRUE(list->GetRows().Status(2).IsRead());
            EXPECT_TRUE(Frame().GetComtradeModel().GetRecordStatus().IsRead());
        }
    }
}

// The sample opens without a word; with the generator's damaged transient records
// beside its own three, each is listed and marked with a few words of why, the one box
// after the load names every one with why (samples not measured among them), and
// choosing a damaged one names it again and draws no data, but for the whole samples
// of those whose data file is cut short and the measured ones of those with samples
// not measured.
// One whose side file gives no event kind is marked and named in the box so, and draws
// its data without another box. The sample's own records read and draw as before,
// without a word.
TEST_F(UnreadableFileTest, DamagedTransientRecordsAreMarkedAndNamed) {
    const fs::path folder = m_data / "damaged";
    ASSERT_TRUE(gen::WriteSampleStatisticFolder(folder) && gen::WriteSampleComtrade(folder) &&
                gen::WriteSampleSoe(folder));
    OpenAndLoad(folder);
    EXPECT_TRUE(Boxes().shown.empty()) << "the intact sample opens without a word";
    EXPECT_EQ(PaneCaption(40001), viewtext::CountCaption(viewtext::kTransientEvents, 3));
    EXPECT_NE(DataStatusText().find(String(kDataValidText)), std::wstring::npos) << platform::WideToUtf8(DataStatusText());

    const std::vector<fs::path> damaged = gen::WriteSampleDamagedComtrade(folder);
    ASSERT_EQ(damaged.size(), gen::SampleDamagedRecords().size());
    OpenAndLoad(folder);
    auto* list = dynamic_cast<CComtradeListView*>(Frame().GetPaneManager().GetView(40001));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetRows().Count(), 3 + damaged.size());
    EXPECT_EQ(PaneCaption(40001), viewtext::CountCaption(viewtext::kTransientEvents, static_cast<std::int64_t>(3 + damaged.size())));

    // Each damaged record's line, and the line that names it in a box.
    std::vector<long> rows;
    std::vector<std::wstring> lines;
    for (const fs::path& cfg : damaged) {
        const ComtradeRecordStatus status = CK7700ComtradeAnalysis::CheckRecord(cfg);
        ASSERT_TRUE(status.HasWords()) << platform::PathToUtf8(cfg);
        // The side file gives the kind, a dip, unless it is missing, unreadable or gives none.
        const bool kindKnown = status.sideFile == ComtradeSideFile::Read || status.sideFile == ComtradeSideFile::NoPhase;
        const std::wstring name = L"/COMTRADE/100/" + platform::FromPath(cfg.filename());
        const std::vector<CComtradeListRow> all = TransientListRows(*list);
        const auto row = std::find_if(all.begin(), all.end(), [&](const CComtradeListRow& r) { return r.name == name; });
        ASSERT_NE(row, all.end()) << platform::PathToUtf8(cfg);
        rows.push_back(static_cast<long>(row - all.begin()));
        EXPECT_EQ(row->status, status) << platform::PathToUtf8(cfg);
        const std::wstring mark = ComtradeRecordStatusMark(status);
        EXPECT_NE(mark.find(status.IsRead() ? L".INF" : L"(已损坏："), std::wstring::npos) << platform::WideToUtf8(mark);
        EXPECT_EQ(list->GetList()->GetItemText(rows.back(), 2).ToStdWstring(), row->timeText + L" " + mark);
        EXPECT_EQ(list->GetList()->GetItemText(rows.back(), 0).ToStdWstring(),
                  String(kindKnown ? viewtext::kSwell + 1 : viewtext::kUnknownKind))
            << "its side file tells a dip where it can be read, else the kind is named unknown as the reports name it";
        lines.push_back(ComtradeRecordStatusText(status));
        EXPECT_NE(lines.back().find(platform::FromPath(status.file)), std::wstring::npos);
    }
    ASSERT_EQ(Boxes().shown.size(), 1u) << "one box names them all";
    EXPECT_EQ(Boxes().shown[0].text, FaultyFilesText(lines));
    const std::vector<CComtradeListRow> listed = TransientListRows(*list);
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(),
                            [](const CComtradeListRow& row) {
                                return row.status.damage == ComtradeDamage::SamplesMissing ||
                                       row.status.damage == ComtradeDamage::NoVoltageValue;
                            }),
              3)
        << "samples not measured, named before any record is chosen";
    EXPECT_NE(DataStatusText().find(FaultsNamed(lines.size())), std::wstring::npos)
        << platform::WideToUtf8(DataStatusText()) << ": the events are not known whole";

    // With the event panes shown, the list's pane is as wide as its marks need.
    ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdAllData));
    Drain();
    ASSERT_TRUE(Frame().GetPaneManager().GetManager().IsPaneSelected(40001));
    const int frame = Frame().GetClientSize().GetWidth();
    EXPECT_LE(list->PreferredPaneWidth(), frame * 2 / 5) << "the marks fit the share of the event pane";

    const auto eventPaneWidth = [] {
        return Frame().GetPaneManager().GetManager().FindPane(40001)->GetGroup()->book->GetSize().x;
    };
    EXPECT_TRUE(PumpUntil([&] { return eventPaneWidth() >= list->PreferredPaneWidth() - 2; }))
        << "the pane is " << eventPaneWidth() << " wide, its list needs " << list->PreferredPaneWidth();

    Frame().GetPaneManager().SelectPane(40002);
    Drain();
    auto* voltage = dynamic_cast<CComtradeVoltage*>(Frame().GetPaneManager().GetView(40002));
    ASSERT_NE(voltage, nullptr);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ComtradeRecordStatus status = list->GetRows().Status(static_cast<std::size_t>(rows[i]));
        SCOPED_TRACE(platform::PathToUtf8(damaged[i]));
        Boxes().Clear();
        list->SelectRow(rows[i]);
        Drain();
        EXPECT_EQ(list->GetRows().Status(static_cast<std::size_t>(rows[i])), status) << "its reading finds the same";
        if (status.IsRead()) {
            EXPECT_TRUE(Boxes().shown.empty()) << "named in the box after the load and by its mark";
        } else {
            ASSERT_EQ(Boxes().shown.size(), 1u);
            EXPECT_EQ(Boxes().shown[0].text, FaultyFilesText({ComtradeRecordStatusText(status)}));
        }
        const bool shows = status.ShowsData();
        EXPECT_EQ(voltage->GetLogic().GetWaveformRow() != nullptr, shows) << "a damaged record draws no data";
        EXPECT_EQ(voltage->GetLogic().Waveform(0).GetCount(),
                  !shows ? 0u : status.damage == ComtradeDamage::DataShort ? static_cast<std::size_t>(status.first) : 1280u);
    }

    // The sample's own records.
    std::vector<long> own;
    for (long row = 0; row < static_cast<long>(list->GetRows().Count()); ++row) {
        if (std::find(rows.begin(), rows.end(), row) == rows.end()) {
            own.push_back(row);
        }
    }
    ASSERT_EQ(own.size(), 3u);
    for (const long row : own) {
        Boxes().Clear();
        list->SelectRow(row);
        Drain();
        EXPECT_TRUE(Boxes().shown.empty());
        EXPECT_TRUE(list->GetRows().Status(static_cast<std::size_t>(row)).IsRead());
        EXPECT_NE(voltage->GetLogic().GetWaveformRow(), nullptr);
    }
}

// In English, a damaged record's line is marked "damaged" with why, and the box after
// the load says which file is damaged and why: a configuration's fault (a rate, a date
// or a time of day that does not exist, an offset, two sample rates), a sample line of
// ASCII data with a field missing or one too many and samples the recorder did not
// measure (all found at the open, no record chosen), and a side file's kind.
TEST_F(UnreadableFileTest, DamagedTransientRecordsAreNamedInEnglish) {
    UseLanguage(1);
    const fs::path folder = m_data / "damaged";
    WriteTerminal(folder);
    struct Case {
        gen::ComtradeDefect defect;
        gen::ComtradeFormat format;
        const char* file;  // the file named
        const wchar_t* mark;
        const wchar_t* why;
    };
    const Case cases[] = {
        {gen::ComtradeDefect::ZeroSampleRate, gen::ComtradeFormat::Binary, ".CFG", L"(damaged: sampling rate)",
         L" is damaged: its sampling rate \"0\" is no positive number"},
        {gen::ComtradeDefect::SamplesNotMeasured, gen::ComtradeFormat::Binary, ".DAT", L"(damaged: samples missing)",
         L" is damaged: 20 samples missing in U1, I1"},
        {gen::ComtradeDefect::NoVoltageMeasured, gen::ComtradeFormat::Binary, ".DAT", L"(damaged: no voltage value)",
         L" is damaged: its voltage channels hold no measured value"},
        {gen::ComtradeDefect::VoltageSamplesNotMeasured, gen::ComtradeFormat::Ascii, ".DAT", L"(damaged: samples missing)",
         L" is damaged: 20 samples missing in U1"},
        {gen::ComtradeDefect::FirstDateNotInMonth, gen::ComtradeFormat::Binary, ".CFG",
         L"(damaged: first-sample date 31/02/2024)", L" is damaged: its first-sample date 31/02/2024 does not exist"},
        {gen::ComtradeDefect::TriggerHour24, gen::ComtradeFormat::Binary, ".CFG",
         L"(damaged: trigger time 24:00:00.000000)", L" is damaged: its trigger time 24:00:00.000000 does not exist"},
        {gen::ComtradeDefect::TextOffset, gen::ComtradeFormat::Binary, ".CFG", L"(damaged: offset of channel 2 no number)",
         L" is damaged: channel 2: its offset \"abc\" is no number"},
        {gen::ComtradeDefect::TwoSampleRates, gen::ComtradeFormat::Ascii, ".CFG", L"(damaged: 2 sample rates: not shown)",
         L" is damaged: it declares 2 sample rates; a record of more than one rate is not shown"},
        {gen::ComtradeDefect::DatLineFieldMissing, gen::ComtradeFormat::Ascii, ".DAT",
         L"(damaged: line 321: 11 fields, 12 expected)", L" is damaged: line 321: 11 fields, 12 expected"},
        {gen::ComtradeDefect::DatLineFieldExtra, gen::ComtradeFormat::Ascii, ".DAT",
         L"(damaged: line 321: 13 fields, 12 expected)", L" is damaged: line 321: 13 fields, 12 expected"},
        {gen::ComtradeDefect::InfKindNotNumber, gen::ComtradeFormat::Binary, ".INF", L"(.INF kind)",
         L" is damaged: its line 3 \"EventType=2x\" gives no event kind; the record's event kind is unknown"},
    };
    std::wstring box = L"These data files cannot be read or are damaged:\n";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        gen::ComtradeOptions options;
        options.first = {2024, 3, 5, 8, 50, static_cast<int>(i) * 5, 0};
        options.trigger = options.first;
        options.defect = cases[i].defect;
        options.format = cases[i].format;
        const fs::path base = folder / "COMTRADE/001" / gen::ComtradeRecordName("AB", options.first);
        ASSERT_TRUE(gen::WriteComtradeRecord(base, options));
        box += L"\n" + platform::FromPath(fs::path(base) += cases[i].file) + cases[i].why;
    }
    OpenAndLoad(folder);
    auto* list = dynamic_cast<CComtradeListView*>(Frame().GetPaneManager().GetView(40001));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetRows().Count(), 3 + std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::wstring second = (i < 2 ? L"0" : L"") + std::to_wstring(i * 5);
        EXPECT_EQ(list->GetList()->GetItemText(static_cast<long>(3 + i), 2).ToStdWstring(),
                  L"2024-03-05 08:50:" + second + L".000 " + cases[i].mark);
    }
    ASSERT_EQ(Boxes().shown.size(), 1u);
    EXPECT_EQ(Boxes().shown[0].text, box);
}

// An item file of a K7900 (read where it lies) replaced by a folder or a pipe: the
// open is refused with the file named and why, where the data selection offered a
// record of nothing with a damaged end.
TEST_F(UnreadableFileTest, AnItemFileThatCannotBeReadIsNamedAndTheOpenRefused) {
    int row = 0;
    for (const InPlace& in : kInPlace) {
        SCOPED_TRACE(in.name);
        const fs::path folder = m_data / ("item" + std::to_string(row++));
        WriteTerminal(folder, true);
        const fs::path item = folder / "Statistic/ESIN_VRMS.data";
        PutInPlace(item, in);
        Open(folder);
        EXPECT_EQ(m_selections, 0) << "no data selection of a record of nothing";
        ASSERT_EQ(Boxes().shown.size(), 1u);
        EXPECT_EQ(Boxes().shown[0].text, String(10568) + L"\n" + UnreadableFileText({item, in.error}));
        EXPECT_NE(Boxes().shown[0].text.find(platform::FromPath(item)), std::wstring::npos);
        EXPECT_EQ(Frame().IsStatisticLoaded(), 0);
    }
}

// In English, the user's words: a folder in place of a block file or an item file
// is not a regular file, never "a pipe, a device or a link to one"; an item file
// that cannot be read is named with the system's words for why.
TEST_F(UnreadableFileTest, TheWordsInEnglishSayNotARegularFile) {
    UseLanguage(1);
    struct Case {
        const char* name;
        bool itemFiles;
        const char* file;
    };
    const Case cases[] = {
        {"a block file", false, "Statistic/001/statistic1.data"},
        {"an item file", true, "Statistic/ESIN_VRMS.data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = m_data / c.name;
        WriteTerminal(folder, c.itemFiles);
        const fs::path file = folder / c.file;
        PutInPlace(file, kInPlace[0]);
        Open(folder);
        ASSERT_EQ(Boxes().shown.size(), 1u);
        EXPECT_EQ(Boxes().shown[0].text, L"A statistic data file cannot be read; the data cannot be opened:\n" +
                                             platform::FromPath(file) + L" is not a regular file");
    }
    EXPECT_EQ(UnreadableFileText({m_data / "x.data", EACCES}),
              platform::FromPath(m_data / "x.data") + L" cannot be read: No permission to read the file");
    EXPECT_EQ(UnreadableFileText({m_data / "x.data", EIO}),
              platform::FromPath(m_data / "x.data") + L" cannot be read: The disk or device failed; it may have been removed");
    const fs::path soe = m_data / "K7700.soe";
    EXPECT_EQ(SOEDamageText(soe, {SOEDamage::Kind::Cut, 2, 1092}),
              platform::FromPath(soe) + L" is damaged: cut after 2 blocks");
    EXPECT_EQ(SOEDamageText(soe, {SOEDamage::Kind::NotABlock, 0, 4}),
              platform::FromPath(soe) + L" is damaged after 0 blocks: the next block has no valid time and is no block");
}

// What the data selection names of a record (a missing block folder, a BlockCount
// beyond the files) and alarms misdated: the status bar says no more "data valid",
// but how many faults the open named, in both languages.
TEST_F(UnreadableFileTest, TheStatusBarCountsTheFaultsTheOpenNamed) {
    for (const int language : {0, 1}) {
        if (language == 1) {
            UseLanguage(1);
        }
        SCOPED_TRACE(language == 0 ? "Chinese" : "English");
        // A block folder missing of three: the record ends before it.
        const fs::path gapped = m_data / ("gapped" + std::to_string(language));
        gen::StatisticFolderOptions options;
        options.deviceType = L"K7900";
        options.records = 1440;
        options.blockCountPerFile = 100;
        options.filesPerFolder = 3;
        options.gapAfterFolder = 2;
        options.end = gen::DateTime{2026, 3, 2, 0, 0, 0, 0};
        ASSERT_TRUE(gen::WriteStatisticFolder(gapped, options));
        OpenAndLoad(gapped);
        EXPECT_EQ(DataStatusText().find(String(kDataValidText)), std::wstring::npos) << platform::WideToUtf8(DataStatusText());
        EXPECT_NE(DataStatusText().find(FaultsNamed(1)), std::wstring::npos) << platform::WideToUtf8(DataStatusText());

        // A BlockCount beyond the block files, and two alarms misdated: two faults.
        const fs::path beyond = m_data / ("beyond" + std::to_string(language));
        WriteTerminal(beyond);
        CIni(platform::FromPath(beyond / "Statistic" / "statistic.cfg")).WriteString(L"cfg", L"BlockCount", L"400");
        std::vector<gen::SoeBlock> blocks = gen::MakeSoeBlocks({2, 3});
        blocks[1].time[0] = 2100;
        for (gen::SoeRecordWords& record : blocks[1].records) {
            record.w[1] = 1;
        }
        ASSERT_TRUE(gen::WriteSoeFile(beyond / "SOE/K7700.soe", blocks));
        OpenAndLoad(beyond);
        EXPECT_NE(DataStatusText().find(FaultsNamed(2)), std::wstring::npos) << platform::WideToUtf8(DataStatusText());

        // A block folder gone (its 300 records) before two more (540), and a BlockCount
        // of 2000 (560 never written): three causes, each named with its count.
        const fs::path removed = m_data / ("removed" + std::to_string(language));
        gen::StatisticFolderOptions whole = options;
        whole.gapAfterFolder = 0;  // folders 001 to 005, three files of 100 records each
        ASSERT_TRUE(gen::WriteStatisticFolder(removed, whole));
        fs::remove_all(removed / "Statistic/003");
        CIni(platform::FromPath(removed / "Statistic" / "statistic.cfg")).WriteString(L"cfg", L"BlockCount", L"2000");
        OpenAndLoad(removed);
        const std::vector<std::wstring> named =
            language == 0 ? std::vector<std::wstring>{L"300条记录：记录数据文件夹 003 缺失",
                                                      L"540条记录：记录数据文件夹 003 缺失，其后的数据未读取",
                                                      L"560条记录：数据文件在记录结束之前终止"}
                          : std::vector<std::wstring>{
                                L"300 records: the record data folder 003 is missing",
                                L"540 records: the record data folder 003 is missing and the data after it are not read",
                                L"560 records: the data files end before the recording did"};
        EXPECT_EQ(m_notes, named);
        EXPECT_NE(DataStatusText().find(FaultsNamed(3)), std::wstring::npos) << platform::WideToUtf8(DataStatusText());
    }
}

// A raw waveform record opened from the ribbon over data of which the open named a
// fault, Yes to clearing the statistic data: the title names the record and the status
// bar no longer speaks of the folder (its wiring, its faults), but says what it says
// of the record at a fresh start, in both languages.
TEST_F(UnreadableFileTest, ARawRecordOpenedOverDataWithFaultsShowsTheStatusBarOfAFreshStart) {
    struct Case {
        int language;
        const wchar_t* ready;
        const wchar_t* question;
        const wchar_t* faults;
    };
    const Case cases[] = {
        {0, L"就绪", L"当前已经打开了统计数据，继续操作会清空全部统计数据，是否继续执行？", L"数据不完整（打开时指出的问题：1处）"},
        {1, L"Ready", L"Statistic data is open. Continuing clears all of it. Continue?",
         L"data incomplete (faults named at the open: 1)"},
    };
    testsupport::TempDir wave;
    ASSERT_TRUE(gen::WriteWaveRecord(wave.Path(), gen::ThreePhaseWaveRecord(6400, 1.0)));
    const auto statusBar = [] {
        const wxStatusBar* bar = Frame().GetFrame()->GetStatusBar();
        return std::pair{bar->GetStatusText(0).ToStdWstring(), bar->GetStatusText(1).ToStdWstring()};
    };
    const auto openWaveRecord = [&] {
        Boxes().Clear();
        Boxes().answer = ui::kIdYes;
        m_pick = wave.Path();
        ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdOpenWaveLocal));
        Drain();
        ASSERT_TRUE(PumpUntil([&] { return Frame().IsWaveShown() != 0 && Frame().GetWavePath() == platform::FromPath(wave.Path()); }));
        Drain();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language == 0 ? "Chinese" : "English");
        if (c.language == 1) {
            UseLanguage(1);
        }
        // A fresh start's record.
        ASSERT_NO_FATAL_FAILURE(openWaveRecord());
        EXPECT_TRUE(Boxes().shown.empty());
        EXPECT_EQ(statusBar(), std::pair(std::wstring(c.ready), std::wstring()));

        const fs::path folder = m_data / ("beyond" + std::to_string(c.language));
        WriteTerminal(folder);
        CIni(platform::FromPath(folder / "Statistic" / "statistic.cfg")).WriteString(L"cfg", L"BlockCount", L"400");
        Boxes().answer = ui::kIdYes;  // the record shown goes for the data
        OpenAndLoad(folder);
        EXPECT_NE(statusBar().second.find(c.faults), std::wstring::npos) << platform::WideToUtf8(statusBar().second);

        ASSERT_NO_FATAL_FAILURE(openWaveRecord());
        ASSERT_EQ(Boxes().shown.size(), 1u);
        EXPECT_EQ(Boxes().shown[0].text, c.question);
        EXPECT_EQ(Frame().IsStatisticLoaded(), 0);
        EXPECT_NE(Frame().GetFrame()->GetTitle().ToStdWstring().find(platform::FromPath(wave.Path())), std::wstring::npos);
        EXPECT_EQ(statusBar(), std::pair(std::wstring(c.ready), std::wstring()));
    }
}

// A raw waveform record whose data file's header is broken, opened over statistic
// data: a titled box names the file and why, and the frame stays as it was (its
// title, the statistic data loaded, the status bar).
TEST_F(UnreadableFileTest, ARawRecordThatCannotBeOpenedIsNamedAndTheFrameStays) {
    const fs::path folder = m_data / "terminal";
    WriteTerminal(folder);
    OpenAndLoad(folder);
    const std::wstring title = Frame().GetFrame()->GetTitle().ToStdWstring();
    const std::wstring status = DataStatusText();
    testsupport::TempDir wave;
    ASSERT_TRUE(gen::WriteWaveRecord(wave.Path(), gen::ThreePhaseWaveRecord(6400, 1.0)));
    const fs::path data = wave / "wave.data";
    std::string bytes = testsupport::ReadAll(data);
    bytes.replace(40, 4, std::string(4, '\0'));  // the channel count: none
    std::ofstream(data, std::ios::binary | std::ios::trunc) << bytes;
    Boxes().Clear();
    Frame().OpenWaveRecord(platform::FromPath(wave.Path()));
    Drain();
    ASSERT_EQ(Boxes().shown.size(), 1u);
    EXPECT_EQ(Boxes().shown[0].text, WaveRecordFaultText({kSampolyxFaultChannelCount, platform::FromPath(data)}));
    EXPECT_FALSE(Boxes().shown[0].caption.empty()) << "a titled box";
    EXPECT_EQ(Frame().GetFrame()->GetTitle().ToStdWstring(), title);
    EXPECT_EQ(Frame().IsWaveShown(), 0);
    EXPECT_EQ(Frame().IsStatisticLoaded(), 1);
    EXPECT_EQ(Frame().GetStatisticPath(), platform::FromPath(folder));
    EXPECT_EQ(DataStatusText(), status);
}

}  // namespace
}  // namespace apptest

