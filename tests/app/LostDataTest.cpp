// Data files cut under the program, the way a user meets it: the program started
// through its own start-up, a folder opened from the ribbon and shown, then the SOE
// file or a block file cut (a card pulled out, a drive rewritten, a file copied over
// the one open) and the next action taken. The program goes on: the report or the
// export fails with the message naming the file and leaves nothing behind, and
// another folder opens as before.
#include <filesystem>
#include <fstream>
#include <string>

#include <wx/checkbox.h>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/NewDataSelectDlg.h"
#include "app/OndravaApp.h"
#include "platform/base/Encoding.h"
#include "platform/base/PrivateProfile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/RibbonBar.h"
#include "terminal/DataLoss.h"
#include "tests/support/TempDir.h"
#include "tools/gen/ReportFolder.h"
#include "tools/gen/SoeFile.h"
#include "views/RecordAttribDlg.h"
#include "views/RecordFrameWnd.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kCaptionDocumentReport = 6093;
constexpr unsigned kCaptionSpreadsheetReport = 6096;

class LostDataTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ui::SetPickerResponder([this](const ui::PickerRequest&) { return platform::FromPath(m_pick); });
        ui::SetDialogResponder([](ui::Dialog& dialog) {
            if (auto* selection = dynamic_cast<CNewDataSelectDlg*>(&dialog)) {
                selection->OnOK();
                return true;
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

    // A generated report folder, read as a K7900's (its block files where they lie)
    // or converted first as a K7700's.
    fs::path WriteFolder(const std::string& name, bool k7900) {
        const fs::path folder = m_data.Path() / name;
        EXPECT_TRUE(gen::WriteReportFolder(folder, {}));
        if (k7900) {
            EXPECT_TRUE(platform::ProfileWriteString(folder / "recordinfo.cfg", L"cfg", L"DeviceType", L"K7900"));
        }
        return folder;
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
    // boxes it shows from then on.
    void MakeReport(unsigned command, unsigned finishText) {
        m_pick = m_output.Path();
        Boxes().Clear();
        Boxes().answer = ui::kIdNo;
        FinishWizardWhenItOpens(finishText);
        ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(command));
        Drain();
    }

    // The one box shown names the file, with the text the program has for it.
    static void ExpectToldOf(const fs::path& file) {
        ASSERT_TRUE(CDataLoss::Instance().First());
        EXPECT_EQ(*CDataLoss::Instance().First(), file);
        ASSERT_EQ(Boxes().shown.size(), 1u);
        EXPECT_EQ(Boxes().shown.back().text, DataLossText({file}));
        EXPECT_NE(Boxes().shown.back().text.find(platform::FromPath(file)), std::wstring::npos);
    }

    testsupport::TempDir m_data;
    testsupport::TempDir m_output;
    fs::path m_pick;
};

// The SOE file cut to nothing, or another, shorter file of events copied over it,
// while the folder is open: the RTF report with its event section names the file
// and is not made; the next folder opens.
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
        const fs::path folder = WriteFolder("K7700_" + std::to_string(row++), false);
        OpenFolder(folder);
        const fs::path soe = folder / "SOE" / "K7700.soe";
        c.cut(soe);
        MakeReport(kCmdWordReport, kCaptionDocumentReport);
        EXPECT_EQ(Frame().GetReportResult(), 0);
        ExpectToldOf(soe);
        EXPECT_TRUE(fs::is_empty(m_output.Path())) << "no report and no temporary";
    }
    OpenFolder(WriteFolder("K7700_other", false));
    EXPECT_FALSE(CDataLoss::Instance().First()) << "the data opened now lost nothing";
}

// A block file of a folder read where it lies, cut after its views were drawn: the
// RTF report with trend charts, the spreadsheet report with its pictures and the
// table export each name the file and write nothing; the next folder opens.
TEST_F(LostDataTest, ABlockFileCutWhileItsFolderIsShownFailsReportsAndExportsAndTheProgramGoesOn) {
    const fs::path folder = WriteFolder("K7900_0301", true);
    OpenFolder(folder);
    const fs::path block = folder / "Statistic" / "001" / "statistic1.data";
    fs::resize_file(block, 0);

    MakeReport(kCmdWordReport, kCaptionDocumentReport);
    EXPECT_EQ(Frame().GetReportResult(), 0);
    ExpectToldOf(block);
    MakeReport(kCmdExcelReport, kCaptionSpreadsheetReport);
    EXPECT_EQ(Frame().GetReportResult(), 0);
    ExpectToldOf(block);
    EXPECT_TRUE(fs::is_empty(m_output.Path())) << "no report, picture or temporary";

    Boxes().Clear();
    m_pick = m_output.Path();
    Frame().GetPaneManager().SelectPane(40006);
    ui::SendMessage(&Frame(), ui::kMsgCommand, ui::MakeWParam(kCmdTableExport, ui::kNotifyClicked), 0);
    ASSERT_TRUE(PumpUntil([] { return !Boxes().shown.empty(); }));
    ExpectToldOf(block);
    EXPECT_TRUE(fs::is_empty(m_output.Path())) << "no table";

    OpenFolder(WriteFolder("K7900_0302", true));
    EXPECT_FALSE(CDataLoss::Instance().First());
}

// A view that reads a block file cut under it shows the lost stretch as a gap, and
// the user is told once which file it was, however often it reads there.
TEST_F(LostDataTest, AViewReadingACutBlockFileTellsTheUserOnce) {
    const fs::path folder = WriteFolder("K7900_0301", true);
    OpenFolder(folder);
    const fs::path block = folder / "Statistic" / "001" / "statistic1.data";
    fs::resize_file(block, 0);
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
    EXPECT_EQ(Boxes().shown.front().text, DataLossText({block}));
}

}  // namespace
}  // namespace apptest
