// Where a report goes, as the user chooses it in the wizard: files of the user's
// that a report would replace (its pictures' names, its RTF file's) are replaced
// only after one question that names them and the folder, a link as such, whatever
// else the folder holds, and No keeps every byte; a folder typed that does not
// exist yet is made with its parents; one that cannot be made is told in words with
// the wizard kept open as the user left it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "core/SystemErrorText.h"
#include "core/TextJoin.h"
#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/MessageQueue.h"
#include "report/ReplaceQuestion.h"
#include "report/ui/ReportFirstPage.h"
#include "report/ui/ReportSheet.h"
#include "tests/support/TempDir.h"

namespace {

using apptest::Boxes;
using apptest::Frame;
namespace fs = std::filesystem;

constexpr unsigned kFinishSpreadsheet = 6096;
constexpr unsigned kFinishDocument = 6093;

std::wstring ReportFolderText(unsigned id) { return CZVResourceManager::GetResourceManager()->LoadString(id); }

// Every file under the folder (links followed) with its bytes.
std::map<fs::path, std::string> ReportFolderBytes(const fs::path& folder) {
    std::map<fs::path, std::string> bytes;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            bytes[fs::relative(entry.path(), folder)] = testsupport::ReadAll(entry.path());
        }
    }
    return bytes;
}

void WriteUserFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

class ReportFolderTest : public apptest::AppTest {
protected:
    void OpenBoard() { apptest::OpenGeneratedStatisticFolder(m_data.Path()); }

    // Makes the report of the command through its wizard: the folder picker answers
    // the folders in turn (then nothing, a cancel); every box is answered `answer`.
    // How many folders were asked for.
    std::size_t Make(unsigned command, std::vector<fs::path> folders, int answer) {
        std::size_t asked = 0;
        ui::SetPickerResponder([&](const ui::PickerRequest&) {
            return asked < folders.size() ? platform::FromPath(folders[asked++]) : std::wstring();
        });
        Boxes().Clear();
        Boxes().answer = answer;
        apptest::FinishWizardWhenItOpens(command == kCmdExcelReport ? kFinishSpreadsheet : kFinishDocument);
        ui::SendMessage(&Frame(), ui::kMsgCommand, ui::MakeWParam(command, ui::kNotifyClicked), 0);
        apptest::Drain();
        ui::SetPickerResponder({});
        return asked;
    }

    testsupport::TempDir m_data;
    testsupport::TempDir m_scratch;
};

// The user's own files where the report would go, of the report's names: the one
// question names the folder (a link as a link to its folder) and the files that would
// be replaced, and nothing else; No, with no other folder chosen, keeps every byte of
// the folder. Yes then replaces those files alone: the user's other files stay, the
// link stays a link.
TEST_F(ReportFolderTest, FilesOfTheUserOfTheReportsNamesAreReplacedOnlyAfterOneQuestion) {
    OpenBoard();
    // A report made once shows the names the report gives its files.
    ASSERT_EQ(Make(kCmdExcelReport, {m_scratch.Path() / "first"}, ui::kIdNo), 1u);
    ASSERT_EQ(Frame().GetReportResult(), 1);
    const fs::path made = platform::ToPath(Frame().GetReportPath());
    std::vector<std::wstring> pictures;
    for (const auto& entry : fs::directory_iterator(made)) {
        if (entry.path().extension() == ".png") {
            pictures.push_back(platform::FromPath(entry.path().filename()));
        }
    }
    std::sort(pictures.begin(), pictures.end());
    ASSERT_GE(pictures.size(), 2u);
    const std::wstring reportName = platform::FromPath(made.filename());
    const fs::path document = platform::ToPath(reportName + L".rtf");

    struct Case {
        const char* name;
        unsigned command;
        std::vector<std::wstring> users;  // the user's files of the report's names
        std::vector<std::string> others;  // and other files of the user's
        bool linked;                      // the folder's name a link to another folder
    };
    const Case cases[] = {
        {"spreadsheet: a picture beside the workbook the user renamed", kCmdExcelReport, {pictures[0]},
         {"final report.xlsx"}, false},
        {"spreadsheet: only a picture and notes of the user's", kCmdExcelReport, {pictures[1]}, {"notes.txt"}, false},
        {"spreadsheet: two pictures in the folder a link leads to", kCmdExcelReport, {pictures[0], pictures[1]},
         {"notes.txt"}, true},
        {"spreadsheet: every picture of the report's", kCmdExcelReport, pictures, {}, false},
        {"RTF report: its file in the folder a link leads to", kCmdWordReport, {platform::FromPath(document)},
         {"notes.txt"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::TempDir chosen;
        const testsupport::TempDir elsewhere;
        const bool spreadsheet = c.command == kCmdExcelReport;
        // The spreadsheet report's files go into a folder of the report's name inside
        // the folder chosen; the RTF report's file into the folder chosen.
        const fs::path reportFolder = spreadsheet ? chosen.Path() / made.filename() : chosen.Path() / "reports";
        const fs::path holder = c.linked ? elsewhere.Path() : reportFolder;
        for (const std::wstring& user : c.users) {
            WriteUserFile(holder / platform::ToPath(user), "the user's own " + platform::WideToUtf8(user));
        }
        for (const std::string& other : c.others) {
            WriteUserFile(holder / other, "kept: " + other);
        }
        if (c.linked) {
            fs::create_directory_symlink(elsewhere.Path(), reportFolder);
        }
        const fs::path pick = spreadsheet ? chosen.Path() : reportFolder;
        const std::map<fs::path, std::string> before = ReportFolderBytes(chosen.Path());
        const std::map<fs::path, std::string> beforeElsewhere = ReportFolderBytes(elsewhere.Path());
        const std::wstring question = ReplaceQuestion(reportFolder, c.users);
        if (c.linked) {
            EXPECT_NE(question.find(platform::FromPath(elsewhere.Path())), std::wstring::npos)
                << "the link named with its folder: " << platform::WideToUtf8(question);
        }
        if (c.users.size() > 3) {
            EXPECT_NE(question.find(std::to_wstring(c.users.size())), std::wstring::npos) << "how many";
        }

        // No, and no other folder: one question, nothing after it, every byte kept.
        EXPECT_EQ(Make(c.command, {pick}, ui::kIdNo), 1u);
        ASSERT_EQ(Boxes().shown.size(), 1u) << "one question and nothing more";
        EXPECT_EQ(Boxes().shown.front().text, question);
        EXPECT_EQ(Frame().GetReportResult(), 0);
        EXPECT_EQ(ReportFolderBytes(chosen.Path()), before) << "every byte kept";
        EXPECT_EQ(ReportFolderBytes(elsewhere.Path()), beforeElsewhere) << "every byte kept";

        // Yes: those files replaced, the others kept, the link still a link.
        Boxes().whileShown = [&](const ui::MessageBoxRequest& box) {
            Boxes().answer = box.text == question ? ui::kIdYes : ui::kIdNo;
        };
        Make(c.command, {pick}, ui::kIdNo);
        Boxes().whileShown = {};
        ASSERT_GE(Boxes().shown.size(), 2u);
        EXPECT_EQ(Boxes().shown.front().text, question);
        EXPECT_EQ(Frame().GetReportResult(), 1);
        for (const std::wstring& user : c.users) {
            EXPECT_NE(testsupport::ReadAll(holder / platform::ToPath(user)),
                      "the user's own " + platform::WideToUtf8(user))
                << "replaced";
        }
        for (const std::string& other : c.others) {
            EXPECT_EQ(testsupport::ReadAll(holder / other), "kept: " + other);
        }
        EXPECT_EQ(fs::is_symlink(reportFolder), c.linked);
    }
}

// A folder typed into the chooser that does not exist yet, under one that does, is
// made with its parents, and the report goes into it.
TEST_F(ReportFolderTest, AFolderTypedThatDoesNotExistIsMadeWithItsParents) {
    OpenBoard();
    for (const unsigned command : {kCmdExcelReport, kCmdWordReport}) {
        SCOPED_TRACE(command);
        const fs::path typed = m_scratch.Path() / std::to_string(command) / "new" / "deeper";
        EXPECT_EQ(Make(command, {typed}, ui::kIdNo), 1u);
        EXPECT_EQ(Frame().GetReportResult(), 1) << platform::WideToUtf8(Boxes().shown.back().text);
        EXPECT_TRUE(fs::is_directory(typed));
        EXPECT_EQ(platform::ToPath(Frame().GetReportPath()).parent_path(), typed);
    }
}

// A folder that cannot be made (a file of the user's where a folder of its path
// would be) is told in words, naming it, while the wizard stays open with what the
// user typed; Finish with another folder then makes the report.
TEST_F(ReportFolderTest, AFolderThatCannotBeMadeKeepsTheWizardAsTheUserLeftIt) {
    OpenBoard();
    WriteUserFile(m_scratch.Path() / "a file", "the user's");
    const fs::path impossible = m_scratch.Path() / "a file" / "reports";
    const fs::path possible = m_scratch.Path() / "reports";
    for (const unsigned command : {kCmdExcelReport, kCmdWordReport}) {
        SCOPED_TRACE(command);
        const unsigned finish = command == kCmdExcelReport ? kFinishSpreadsheet : kFinishDocument;
        std::vector<fs::path> folders = {impossible, possible};
        std::size_t asked = 0;
        ui::SetPickerResponder([&](const ui::PickerRequest&) {
            return asked < folders.size() ? platform::FromPath(folders[asked++]) : std::wstring();
        });
        Boxes().Clear();
        Boxes().answer = ui::kIdNo;
        bool keptOpen = false;
        std::wstring placeAfter;
        CReportSheet* sheet = nullptr;
        ui::SetDialogResponder([&sheet](ui::Dialog& dialog) {
            sheet = dynamic_cast<CReportSheet*>(&dialog);
            return false;
        });
        // The first Finish meets the folder that cannot be made; the second, another.
        apptest::FinishWizardWhenItOpens(finish, [&](wxDialog& wizard) {
            ASSERT_NE(sheet, nullptr);
            CReportFirstPage& first = *sheet->GetFirstPage();
            first.SetDlgItemText(CReportFirstPage::kIdPlace, L"东门 10 kV 变电站");
            EXPECT_TRUE(apptest::ClickButton(wizard, ReportFolderText(finish)));
            keptOpen = wizard.IsShown();
            placeAfter = first.GetDlgItemText(CReportFirstPage::kIdPlace);
        });
        ui::SendMessage(&Frame(), ui::kMsgCommand, ui::MakeWParam(command, ui::kNotifyClicked), 0);
        apptest::Drain();
        ui::SetPickerResponder({});
        ui::SetDialogResponder(nullptr);

        EXPECT_TRUE(keptOpen);
        EXPECT_EQ(placeAfter, L"东门 10 kV 变电站");
        ASSERT_GE(Boxes().shown.size(), 2u);
        EXPECT_EQ(Boxes().shown.front().text,
                  JoinFailureText(10456, ENOTDIR) + L"\n" + platform::FromPath(impossible));
        EXPECT_EQ(asked, 2u);
        EXPECT_EQ(Frame().GetReportResult(), 1) << platform::WideToUtf8(Boxes().shown.back().text);
        EXPECT_EQ(platform::ToPath(Frame().GetReportPath()).parent_path(), possible);
        EXPECT_EQ(testsupport::ReadAll(m_scratch.Path() / "a file"), "the user's");
    }
}

}  // namespace
