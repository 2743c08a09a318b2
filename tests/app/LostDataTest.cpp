// Data files cut under the program, the way a user meets it: the program started
// through its own start-up, a folder opened from the ribbon and shown, then the SOE
// file, a block file or an item file cut (a card pulled out, a drive rewritten, a
// file copied over the one open) and the next action taken. The program goes on: the report or the
// export fails with the message naming the file and leaves nothing behind, and
// another folder opens as before.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/statusbr.h>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/NewDataSelectDlg.h"
#include "app/OndravaApp.h"
#include "lib/viewer/data/Tracelume.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileIdentity.h"
#include "platform/base/PrivateProfile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/RibbonBar.h"
#include "report/ui/ReportSheet.h"
#include "terminal/ComtradeModel.h"
#include "terminal/DataLoss.h"
#include "tests/support/DataFileChanges.h"
#include "tests/support/LanguageChoice.h"
#include "tests/support/TempDir.h"
#include "tools/gen/ReportFolder.h"
#include "tools/gen/SoeFile.h"
#include "tools/gen/WaveRecord.h"
#include "views/ComtradeListView.h"
#include "views/ComtradePane.h"
#include "views/RecordAttribDlg.h"
#include "views/RecordFrameWnd.h"
#include "waverecord/ui/WaveMainView.h"
#include "waverecord/ui/WaveStatisticMainFrame.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kCaptionDocumentReport = 6093;
constexpr unsigned kCaptionSpreadsheetReport = 6096;
constexpr unsigned kTextDataValid = 6104;
constexpr std::uint32_t kTransientListPane = 40001;
constexpr std::uint32_t kTransientVoltagePane = 40002;

std::wstring DataPaneText() {
    return Frame().GetFrame()->GetStatusBar()->GetStatusText(CMainFrame::kStatusDataPane).ToStdWstring();
}

// How a folder holds its statistic data, and so which files the program reads them from.
enum class Holds {
    ConvertedFirst,       // a K7700's block files, converted into item files when opened
    BlockFiles,           // a K7900's block files, read where they lie
    ItemFilesBesideThem,  // a K7900's block files with their item files beside them
};

// A statistic data file the program reads, in each way a folder holds them: the file
// cut in the tests below.
struct StatisticFile {
    const char* name;
    Holds holds;
    const char* file;  // below the folder
};

void PrintTo(const StatisticFile& file, std::ostream* out) { *out << file.name; }

constexpr StatisticFile kStatisticFiles[] = {
    {"a block file read where it lies", Holds::BlockFiles, "Statistic/001/statistic1.data"},
    {"an item file beside the block files", Holds::ItemFilesBesideThem, "Statistic/ESIN_VRMS.data"},
    {"an item file of a conversion", Holds::ConvertedFirst, "Statistic/newfiles/ESIN_VRMS.data"},
};

class LostDataTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ui::SetPickerResponder([this](const ui::PickerRequest&) { return platform::FromPath(m_pick); });
        ui::SetDialogResponder([this](ui::Dialog& dialog) {
            if (auto* selection = dynamic_cast<CNewDataSelectDlg*>(&dialog)) {
                selection->OnOK();
                return true;
            }
            // The report wizard, when it comes, is finished as a user finishes it; one
            // back after its report failed is cancelled.
            if (dynamic_cast<CReportSheet*>(&dialog) != nullptr) {
                if (m_wizardOpened) {
                    return true;
                }
                m_wizardOpened = true;
                FinishWizardWhenItOpens(m_finishText);
            }
            return false;
        });
        // Both sections of the RTF report; the workbook and the trend pictures of the
        // spreadsheet report.
        WriteProgramFile("Ondrava.ini", std::string("[RtfReport]\nIsEvent=1\nIsTrend=1\n"
                                                    "[Report]\nIsExcel=1\nIsTrend=1\nIsHistograms=0\nIsITIC=0\n"));
    }
    void TearDown() override {
        ui::SetDialogResponder(nullptr);
        ui::SetPickerResponder(nullptr);
        AppTest::TearDown();
        Restart();
    }

    // A generated report folder, read as a K7900's (its block files where they lie,
    // or the item files beside them) or converted first as a K7700's.
    fs::path WriteFolder(const std::string& name, Holds holds) {
        const fs::path folder = m_data.Path() / name;
        gen::ReportFolderOptions options;
        options.itemFilesBesideBlocks = holds == Holds::ItemFilesBesideThem;
        EXPECT_TRUE(gen::WriteReportFolder(folder, options));
        if (holds != Holds::ConvertedFirst) {
            EXPECT_TRUE(platform::ProfileWriteString(folder / "recordinfo.cfg", L"cfg", L"DeviceType", L"K7900"));
        }
        return folder;
    }
    // The same, named after the model and the number given.
    fs::path WriteFolder(Holds holds, int number) {
        return WriteFolder((holds == Holds::ConvertedFirst ? "K7700_" : "K7900_") + std::to_string(number), holds);
    }

    void OpenFolder(const fs::path& folder) {
        m_pick = folder;
        Boxes().answer = ui::kIdYes;  // convert a K7700's files
        ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdOpenLocal));
        Drain();
        ASSERT_TRUE(PumpUntil([&] {
            return Frame().IsStatisticLoaded() != 0 && Frame().GetStatisticPath() == platform::FromPath(folder);
        }));
        Drain();
    }

    // Makes the report of the command through its wizard into the output folder; the
    // boxes it shows from then on. Whether the wizard opened (and with it the choice
    // of the report's folder).
    bool MakeReport(unsigned command, unsigned finishText) {
        m_pick = m_output.Path();
        Boxes().Clear();
        Boxes().answer = ui::kIdNo;
        m_finishText = finishText;
        m_wizardOpened = false;
        EXPECT_TRUE(Frame().GetRibbonBar()->ClickButton(command));
        Drain();
        return m_wizardOpened;
    }

    // The one box shown names the file, with the text the program has for it.
    static void ExpectToldOf(const fs::path& file) {
        ASSERT_TRUE(CDataLoss::Instance().First());
        EXPECT_EQ(*CDataLoss::Instance().First(), file);
        ASSERT_EQ(Boxes().shown.size(), 1u);
        EXPECT_EQ(Boxes().shown.back().text, DataLossText({file}));
        EXPECT_NE(Boxes().shown.back().text.find(platform::FromPath(file)), std::wstring::npos);
    }

    // Export Data as the ribbon gives it, with the view in front; whether it asked
    // for a folder.
    bool ExportData(unsigned command) {
        Boxes().Clear();
        bool asked = false;
        ui::SetPickerResponder([this, &asked](const ui::PickerRequest&) {
            asked = true;
            return platform::FromPath(m_pick);
        });
        m_pick = m_output.Path();
        ui::SendMessage(&Frame(), ui::kMsgCommand, ui::MakeWParam(command, ui::kNotifyClicked), 0);
        EXPECT_TRUE(PumpUntil([] { return !Boxes().shown.empty(); }));
        Drain();
        ui::SetPickerResponder([this](const ui::PickerRequest&) { return platform::FromPath(m_pick); });
        return asked;
    }

    testsupport::TempDir m_data;
    testsupport::TempDir m_output;
    fs::path m_pick;
    unsigned m_finishText = 0;
    bool m_wizardOpened = false;
};

// A COMTRADE record shown in the transient views, then its data file cut to nothing,
// removed or rewritten where it lies, the record not chosen again: Export Data and
// both reports name the file before they ask for a folder (the reports' wizard does
// not open) and write nothing, and the status bar no longer calls the data valid.
TEST_F(LostDataTest, AComtradeRecordShownAndChangedSinceIsNamedAtExportAndReport) {
    int row = 0;
    for (const testsupport::DataFileChange& change : testsupport::kDataFileChanges) {
        SCOPED_TRACE(change.name);
        const fs::path folder = WriteFolder(Holds::BlockFiles, ++row);
        OpenFolder(folder);
        CComtradeModel& records = Frame().GetComtradeModel();
        // The list shows its first record, and its views draw it, once in front.
        Frame().GetPaneManager().SelectPane(kTransientListPane);
        Frame().GetPaneManager().SelectPane(kTransientVoltagePane);
        ASSERT_TRUE(PumpUntil([&records] { return records.GetCurrentPath().size() > records.GetRoot().size(); }));
        Drain();
        BasicInfo shown;
        records.QueryBasicInfo(&shown);
        ASSERT_FALSE(shown.startText.empty()) << "the record is shown";
        EXPECT_NE(DataPaneText().find(String(kTextDataValid)), std::wstring::npos) << platform::WideToUtf8(DataPaneText());
        const std::wstring name = records.GetCurrentPath().substr(records.GetRoot().size());
        const fs::path dat = folder / platform::ToPath(name.substr(1, name.size() - 5) + L".DAT");
        ASSERT_TRUE(fs::exists(dat));
        change.apply(dat);

        EXPECT_FALSE(ExportData(kCmdTableExport)) << "no folder asked for";
        ExpectToldOf(dat);
        EXPECT_EQ(DataPaneText().find(String(kTextDataValid)), std::wstring::npos) << platform::WideToUtf8(DataPaneText());
        for (const auto& [command, caption] : {std::pair{kCmdWordReport, kCaptionDocumentReport},
                                               std::pair{kCmdExcelReport, kCaptionSpreadsheetReport}}) {
            EXPECT_FALSE(MakeReport(command, caption)) << "no wizard, no folder asked for";
            EXPECT_EQ(Frame().GetReportResult(), 0);
            ExpectToldOf(dat);
            EXPECT_EQ(Boxes().shown.back().caption, String(caption));
        }
        EXPECT_TRUE(fs::is_empty(m_output.Path())) << "no table, no report and no temporary";
    }
}

// A statistic data file cut while its folder is shown, then both reports and the table
// export refused: while each box that names the file stands, the status bar says what
// the box says, the data incomplete, never "data valid", in both languages.
TEST_F(LostDataTest, WhileARefusalStandsTheStatusBarSaysTheDataAreIncomplete) {
    struct Case {
        int language;
        const wchar_t* incomplete;
        const wchar_t* valid;
    };
    const Case cases[] = {
        {0, L"数据不完整：数据文件被改动或已不存在", L"数据有效"},
        {1, L"data incomplete: a data file changed or went away", L"data valid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language == 0 ? "Chinese" : "English");
        if (c.language == 1) {
            WriteProgramFile("Language/Language.xml",
                             testsupport::WithLanguageChosen(ReadProgramFile("Language/Language.xml"), 1));
            Restart();
        }
        const fs::path folder = WriteFolder(Holds::BlockFiles, 10 + c.language);
        OpenFolder(folder);
        EXPECT_NE(DataPaneText().find(c.valid), std::wstring::npos) << platform::WideToUtf8(DataPaneText());
        const fs::path lost = folder / "Statistic/001/statistic1.data";
        fs::resize_file(lost, 0);

        std::vector<std::wstring> whileShown;
        Boxes().whileShown = [&whileShown](const ui::MessageBoxRequest&) { whileShown.push_back(DataPaneText()); };
        for (const auto& [command, caption] : {std::pair{kCmdWordReport, kCaptionDocumentReport},
                                               std::pair{kCmdExcelReport, kCaptionSpreadsheetReport}}) {
            EXPECT_FALSE(MakeReport(command, caption));
            ExpectToldOf(lost);
        }
        Frame().GetPaneManager().SelectPane(40006);
        EXPECT_FALSE(ExportData(kCmdTableExport));
        ExpectToldOf(lost);
        Boxes().whileShown = {};
        ASSERT_EQ(whileShown.size(), 3u);
        for (std::size_t box = 0; box < whileShown.size(); ++box) {
            EXPECT_NE(whileShown[box].find(c.incomplete), std::wstring::npos)
                << "box " << box << ": " << platform::WideToUtf8(whileShown[box]);
            EXPECT_EQ(whileShown[box].find(c.valid), std::wstring::npos) << "box " << box;
        }
    }
}

// A COMTRADE record shown in the waveform panes, then removed from the folder (its
// configuration, data and side files): the list follows without it, the panes say in
// its place that it is gone and draw it no more, the status bar still calls the data
// valid, and both reports are made of the records there now, as for a record never
// shown, in both languages. Another record chosen is drawn again.
TEST_F(LostDataTest, AComtradeRecordShownAndRemovedSinceIsToldGoneAndTheReportsCountTheRest) {
    struct Case {
        int language;
        const wchar_t* gone;  // before and after the record's name
        const wchar_t* goneEnd;
        const wchar_t* valid;
    };
    const Case cases[] = {
        {0, L"暂态记录 ", L" 已不在数据文件夹中（已删除或移走），此处不再显示它的波形。请在列表中另选一条记录。", L"数据有效"},
        {1, L"The transient record ",
         L" is no longer in the data folder (removed or moved away), so its waveforms are no longer shown here. Choose "
         L"another record in the list.",
         L"data valid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language == 0 ? "Chinese" : "English");
        if (c.language == 1) {
            WriteProgramFile("Language/Language.xml",
                             testsupport::WithLanguageChosen(ReadProgramFile("Language/Language.xml"), 1));
            Restart();
        }
        const fs::path folder = WriteFolder(Holds::BlockFiles, 20 + c.language);
        OpenFolder(folder);
        CComtradeModel& records = Frame().GetComtradeModel();
        Frame().GetPaneManager().SelectPane(kTransientListPane);
        Frame().GetPaneManager().SelectPane(kTransientVoltagePane);
        ASSERT_TRUE(PumpUntil([&records] { return records.GetCurrentPath().size() > records.GetRoot().size(); }));
        Drain();
        auto* list = dynamic_cast<CComtradeListView*>(Frame().GetPaneManager().GetView(kTransientListPane));
        auto* pane = dynamic_cast<CComtradePane*>(Frame().GetPaneManager().GetView(kTransientVoltagePane));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(pane, nullptr);
        ASSERT_NE(pane->GetLogic().GetWaveformRow(), nullptr) << "the record is drawn";
        const std::size_t listed = list->GetRows().Count();
        ASSERT_GT(listed, 1u);
        const std::wstring name = records.GetCurrentPath().substr(records.GetRoot().size() + 1);
        const fs::path configuration = folder / platform::ToPath(name);
        for (const char* extension : {".CFG", ".DAT", ".INF"}) {
            fs::remove(fs::path(configuration).replace_extension(extension));
        }

        ASSERT_TRUE(PumpUntil([&] { return list->GetRows().Count() == listed - 1; }));
        Drain();
        EXPECT_EQ(pane->GetGoneText(), c.gone + name + c.goneEnd);
        EXPECT_EQ(pane->GetLogic().GetWaveformRow(), nullptr) << "drawn no more";
        EXPECT_FALSE(pane->GetViewer()->GetHwnd()->IsShown());
        EXPECT_NE(DataPaneText().find(c.valid), std::wstring::npos) << platform::WideToUtf8(DataPaneText());
        for (const auto& [command, caption] : {std::pair{kCmdWordReport, kCaptionDocumentReport},
                                               std::pair{kCmdExcelReport, kCaptionSpreadsheetReport}}) {
            EXPECT_TRUE(MakeReport(command, caption)) << "the wizard opens";
            EXPECT_EQ(Frame().GetReportResult(), 1);
        }
        EXPECT_FALSE(CDataLoss::Instance().First()) << "nothing lost";

        list->SelectRow(0);
        Drain();
        EXPECT_TRUE(pane->GetGoneText().empty());
        EXPECT_NE(pane->GetLogic().GetWaveformRow(), nullptr) << "another record drawn";
        EXPECT_TRUE(pane->GetViewer()->GetHwnd()->IsShown());
    }
}

// A raw waveform record shown in its window, then its data file cut under it: Export
// Data names the file before it asks for a folder, and the window's export, asked
// with a folder, names it too and writes nothing.
TEST_F(LostDataTest, AWaveformRecordCutUnderItsWindowIsNotExported) {
    const fs::path folder = m_data.Path() / "wave";
    const gen::WaveRecordOptions options = gen::ThreePhaseWaveRecord(6400, 2.0);
    ASSERT_TRUE(gen::WriteWaveRecord(folder, options));
    Boxes().Clear();
    Frame().OpenWaveRecord(platform::FromPath(folder));
    ASSERT_TRUE(PumpUntil([] {
        CWaveMainView* window = Frame().GetWaveClient();
        return window != nullptr && window->GetStatisticFrame() != nullptr &&
               window->GetStatisticFrame()->Panes().GetPaneCount() == 2;
    }));
    Drain();
    ASSERT_TRUE(Boxes().shown.empty());
    const fs::path data = folder / (options.baseName + ".data");
    fs::resize_file(data, fs::file_size(data) / 3);

    EXPECT_FALSE(ExportData(kCmdWaveExportData)) << "no folder asked for";
    ExpectToldOf(data);

    Boxes().Clear();
    std::wstring chosen = platform::FromPath(m_output.Path());
    EXPECT_EQ(ui::SendMessage(Frame().GetWaveClient(), CWaveMainView::kMsgExport,
                              reinterpret_cast<ui::WParam>(&chosen), 0),
              0);
    Drain();
    ExpectToldOf(data);
    EXPECT_TRUE(fs::is_empty(m_output.Path())) << "no export folder and no table";
}

// The SOE file cut to nothing, or another, shorter file of events copied over it,
// while the folder is open: the RTF report with its event section names the file
// before its wizard asks for anything and is not made; the next folder opens.
TEST_F(LostDataTest, AnSoeFileCutWhileItsFolderIsOpenFailsTheReportAndTheProgramGoesOn) {
    struct Case {
        const char* name;
        void (*cut)(const fs::path& soe);
    };
    const Case cases[] = {
        {"cut to nothing", [](const fs::path& soe) { fs::resize_file(soe, 0); }},
        {"a shorter file copied over it", [](const fs::path& soe) {
             const std::string other = gen::SoeFileBytes(gen::MakeSoeBlocks({2}));
             std::ofstream(soe, std::ios::binary | std::ios::trunc)
                 .write(other.data(), static_cast<std::streamsize>(other.size()));
         }},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = WriteFolder("K7700_" + std::to_string(row++), Holds::ConvertedFirst);
        OpenFolder(folder);
        const fs::path soe = folder / "SOE" / "K7700.soe";
        c.cut(soe);
        EXPECT_FALSE(MakeReport(kCmdWordReport, kCaptionDocumentReport)) << "no wizard, no folder asked for";
        EXPECT_EQ(Frame().GetReportResult(), 0);
        ExpectToldOf(soe);
        EXPECT_TRUE(fs::is_empty(m_output.Path())) << "no report and no temporary";
    }
    OpenFolder(WriteFolder("K7700_other", Holds::ConvertedFirst));
    EXPECT_FALSE(CDataLoss::Instance().First()) << "the data opened now lost nothing";
}

// A converted item file cut to nothing, then the data opened again: the item files
// no longer hold what the block files they were converted from hold, so they are
// converted again, and the data selection offers the whole record as at the first
// open, never a span of nothing with OK disabled.
TEST_F(LostDataTest, AConvertedItemFileCutIsConvertedAgainWhenTheDataAreOpenedAgain) {
    std::vector<std::uint64_t> offered;  // the records each data selection offers
    ui::SetDialogResponder([&offered](ui::Dialog& dialog) {
        if (auto* selection = dynamic_cast<CNewDataSelectDlg*>(&dialog)) {
            offered.push_back(selection->GetRecord().GetBlockCount());
            selection->OnOK();
            return true;
        }
        return false;
    });
    const fs::path folder = WriteFolder(Holds::ConvertedFirst, 1);
    OpenFolder(folder);
    const fs::path item = folder / "Statistic" / "newfiles" / "ESIN_VRMS.data";
    const std::optional<platform::FileIdentity> converted = platform::FileIdentity::Of(item);
    const auto openAgain = [&offered] {
        Boxes().Clear();
        const std::size_t opened = offered.size();
        ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdReselectData));
        Drain();
        ASSERT_TRUE(PumpUntil([&] { return offered.size() == opened + 1 && Frame().IsStatisticLoaded() != 0; }));
        Drain();
    };
    openAgain();
    EXPECT_EQ(platform::FileIdentity::Of(item), converted) << "whole item files are not converted again";

    fs::resize_file(item, 0);
    openAgain();
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(fs::file_size(item), converted->size) << "the item file converted again";
    EXPECT_GT(offered[0], 0u);
    EXPECT_EQ(offered[2], offered[0]) << "the records offered when the data are opened again";
    EXPECT_TRUE(Boxes().shown.empty()) << "a box came: " << (Boxes().shown.empty() ? "" : platform::WideToUtf8(Boxes().shown.front().text));
    EXPECT_EQ(Frame().IsStatisticLoaded(), 1);
    EXPECT_EQ(Frame().GetStatisticPath(), platform::FromPath(folder));
}

// Each test below runs once for each way a folder holds its statistic data, in a
// program started afresh.
class LostStatisticFileTest : public LostDataTest, public ::testing::WithParamInterface<StatisticFile> {
protected:
    // Opens a folder holding its data the parameter's way and cuts the parameter's
    // file to nothing under it (or changes it otherwise); the file changed.
    fs::path OpenAndCut(void (*change)(const fs::path&) = [](const fs::path& file) { fs::resize_file(file, 0); }) {
        const fs::path folder = WriteFolder(GetParam().holds, 1);
        OpenFolder(folder);
        const fs::path lost = folder / GetParam().file;
        EXPECT_TRUE(fs::exists(lost));
        change(lost);
        return lost;
    }

    // Both reports refused with the file named, before their wizard (and the choice of
    // a folder in it) came.
    void ExpectBothReportsRefusedBeforeTheirWizard(const fs::path& lost) {
        for (const auto& [command, caption] : {std::pair{kCmdWordReport, kCaptionDocumentReport},
                                               std::pair{kCmdExcelReport, kCaptionSpreadsheetReport}}) {
            EXPECT_FALSE(MakeReport(command, caption)) << "no wizard, no folder asked for";
            EXPECT_EQ(Frame().GetReportResult(), 0);
            ExpectToldOf(lost);
            EXPECT_EQ(Boxes().shown.back().caption, String(caption));
        }
    }
};

std::string HoldingName(const ::testing::TestParamInfo<StatisticFile>& info) {
    switch (info.param.holds) {
    case Holds::ConvertedFirst:
        return "ConvertedItemFile";
    case Holds::BlockFiles:
        return "BlockFile";
    case Holds::ItemFilesBesideThem:
        return "ItemFileBesideTheBlockFiles";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(EachWayOfHolding, LostStatisticFileTest, ::testing::ValuesIn(kStatisticFiles), HoldingName);

// A statistic data file (a block file or an item file) cut after its views were
// drawn: the RTF report with trend charts and the spreadsheet report with its
// pictures name the file before their wizard asks for anything, the table export
// before it asks for a folder, and none writes anything; the next folder opens.
TEST_P(LostStatisticFileTest, CutWhileItsFolderIsShownFailsReportsAndExportsAndTheProgramGoesOn) {
    const fs::path lost = OpenAndCut();
    ASSERT_FALSE(HasFailure());

    ExpectBothReportsRefusedBeforeTheirWizard(lost);
    EXPECT_TRUE(fs::is_empty(m_output.Path())) << "no report, picture or temporary";

    Boxes().Clear();
    m_pick = m_output.Path();
    Frame().GetPaneManager().SelectPane(40006);
    ui::SendMessage(&Frame(), ui::kMsgCommand, ui::MakeWParam(kCmdTableExport, ui::kNotifyClicked), 0);
    ASSERT_TRUE(PumpUntil([] { return !Boxes().shown.empty(); }));
    ExpectToldOf(lost);
    EXPECT_TRUE(fs::is_empty(m_output.Path())) << "no table";

    OpenFolder(WriteFolder(GetParam().holds, 2));
    EXPECT_FALSE(CDataLoss::Instance().First());
}

// A statistic data file given another modification time after its views were drawn
// (touch -m, as a copy or a sync tool leaves it) is no longer the file read: both
// reports name it before their wizard, and write nothing.
TEST_P(LostStatisticFileTest, GivenAnotherModificationTimeIsNamedBeforeTheReportsWizard) {
    const fs::path lost = OpenAndCut([](const fs::path& file) { testsupport::SetTimeOnward(file, false); });
    ASSERT_FALSE(HasFailure());
    ExpectBothReportsRefusedBeforeTheirWizard(lost);
    EXPECT_TRUE(fs::is_empty(m_output.Path())) << "no report, picture or temporary";
}

// A view that reads a statistic data file cut under it shows the lost stretch as a
// gap, and the user is told once which file it was, however often it reads there.
TEST_P(LostStatisticFileTest, AViewReadingItTellsTheUserOnce) {
    const fs::path lost = OpenAndCut();
    ASSERT_FALSE(HasFailure());
    Boxes().Clear();
    Frame().GetPaneManager().SelectPane(40006);
    auto* view = dynamic_cast<CRecordFrameWnd*>(Frame().GetPaneManager().GetActiveObserver());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Panel(), nullptr);
    // The user ticks L2, then the maxima: each new series is read then.
    for (const unsigned box : {6509u, 6502u}) {
        auto* tick = view->Panel()->GetItem<wxCheckBox>(box);
        ASSERT_NE(tick, nullptr);
        tick->SetValue(true);
        wxCommandEvent event(wxEVT_CHECKBOX, tick->GetId());
        event.SetEventObject(tick);
        event.SetInt(1);
        tick->ProcessWindowEvent(event);
        Drain();
    }
    ASSERT_TRUE(PumpUntil([] { return !Boxes().shown.empty(); }));
    Drain();
    EXPECT_EQ(Boxes().shown.size(), 1u);
    EXPECT_EQ(Boxes().shown.front().text, DataLossText({lost}));
}

}  // namespace
}  // namespace apptest
