// Where a report goes, as the user chooses it in the wizard: files of the user's
// that a report would replace (its pictures' names, its RTF file's) are replaced
// only after one question that names them and the folder, a link as such, whatever
// else the folder holds, with No its default, and any answer but Yes keeps every
// byte; a folder of the user's where a file of the report goes is named before the
// report runs and kept, and another folder is asked for; a folder that is a link onto
// another disk takes the report; a folder typed that does not exist yet is made with
// its parents; one that cannot be made is told in words, naming the file in the way,
// with the wizard kept open as the user left it.
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/MessageQueue.h"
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

// A tmpfs: another disk than the temporary folder's.
const fs::path kSecondDisk = "/dev/shm";

// The name the reports give their files today, of the generated data.
std::wstring TodaysReportName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::snprintf(name, sizeof name, "Board1_%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return platform::Utf8ToWide(name);
}

// The program speaks the language (a pack of the program folder) until this goes.
class SpokenLanguage {
public:
    explicit SpokenLanguage(const std::string& language) {
        if (language != "Chinese") {
            EXPECT_TRUE(CZVResourceManager::SetResourceFile(
                platform::FromPath(apptest::ProgramFile("Language/" + language + "/Ondrava.xml"))));
        }
    }
    ~SpokenLanguage() { CZVResourceManager::SetResourceFile(L""); }
    SpokenLanguage(const SpokenLanguage&) = delete;
    SpokenLanguage& operator=(const SpokenLanguage&) = delete;
};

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
        const apptest::WizardsBackCancelled wizardsBack;
        apptest::FinishWizardWhenItOpens(command == kCmdExcelReport ? kFinishSpreadsheet : kFinishDocument);
        ui::SendMessage(&Frame(), ui::kMsgCommand, ui::MakeWParam(command, ui::kNotifyClicked), 0);
        apptest::Drain();
        ui::SetPickerResponder({});
        EXPECT_EQ(wizardsBack.Count(), 0) << "no report failed";
        return asked;
    }

    testsupport::TempDir m_data;
    testsupport::TempDir m_scratch;
};

// The user's own files where the report would go, of the report's names: the one
// question names the folder (a link as a link to its folder) and the files that would
// be replaced, and nothing else, in the program's language, with No its default; No,
// or the box closed, with no other folder chosen, keeps every byte of the folder. Yes
// then replaces those files alone: the user's other files stay, the link stays a link.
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
    ASSERT_GT(pictures.size(), 3u);
    const std::wstring reportName = platform::FromPath(made.filename());
    const std::wstring document = reportName + L".rtf";
    const std::wstring p0 = pictures[0];
    const std::wstring p1 = pictures[1];
    const std::wstring count = std::to_wstring(pictures.size());

    // The question, of the folder as the user chose it and where it leads.
    using Question = std::function<std::wstring(const std::wstring& folder, const std::wstring& leadsTo)>;
    struct Case {
        const char* name;
        const char* language;
        unsigned command;
        std::vector<std::wstring> users;  // the user's files of the report's names
        std::vector<std::string> others;  // and other files of the user's
        bool linked;                      // the folder's name a link to another folder
        Question question;
    };
    const Case cases[] = {
        {"spreadsheet: a picture beside the workbook the user renamed", "Chinese", kCmdExcelReport, {p0},
         {"final report.xlsx"}, false,
         [&](const std::wstring& f, const std::wstring&) {
             return L"文件夹“" + f + L"”中已有“" + p0 + L"”，报告将替换它。是否替换？";
         }},
        {"spreadsheet: only a picture and notes of the user's", "English", kCmdExcelReport, {p1}, {"notes.txt"}, false,
         [&](const std::wstring& f, const std::wstring&) {
             return L"The folder \"" + f + L"\" holds \"" + p1 + L"\", which the report would replace. Replace it?";
         }},
        {"spreadsheet: two pictures in the folder a link leads to", "Chinese", kCmdExcelReport, {p0, p1},
         {"notes.txt"}, true,
         [&](const std::wstring& f, const std::wstring& to) {
             return L"文件夹“" + f + L"”（指向“" + to + L"”的链接）中已有报告将替换的文件：“" + p0 + L"”，“" + p1 +
                    L"”。是否替换？";
         }},
        {"spreadsheet: two pictures in the folder a link leads to", "English", kCmdExcelReport, {p0, p1},
         {"notes.txt"}, true,
         [&](const std::wstring& f, const std::wstring& to) {
             return L"The folder \"" + f + L"\" (a link to \"" + to + L"\") holds files the report would replace: \"" +
                    p0 + L"\", \"" + p1 + L"\". Replace them?";
         }},
        {"spreadsheet: every picture of the report's", "English", kCmdExcelReport, pictures, {}, false,
         [&](const std::wstring& f, const std::wstring&) {
             return L"The folder \"" + f + L"\" holds " + count + L" files the report would replace, \"" + p0 +
                    L"\" the first of them. Replace them all?";
         }},
        {"spreadsheet: every picture of the report's", "Chinese", kCmdExcelReport, pictures, {}, false,
         [&](const std::wstring& f, const std::wstring&) {
             return L"文件夹“" + f + L"”中已有 " + count + L" 个报告将替换的文件，第一个是“" + p0 + L"”。是否全部替换？";
         }},
        {"RTF report: its file in the folder a link leads to", "English", kCmdWordReport, {document}, {"notes.txt"},
         true,
         [&](const std::wstring& f, const std::wstring& to) {
             return L"The folder \"" + f + L"\" (a link to \"" + to + L"\") holds \"" + document +
                    L"\", which the report would replace. Replace it?";
         }},
        {"RTF report: its file beside notes", "Chinese", kCmdWordReport, {document}, {"notes.txt"}, false,
         [&](const std::wstring& f, const std::wstring&) {
             return L"文件夹“" + f + L"”中已有“" + document + L"”，报告将替换它。是否替换？";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " (" + c.language + ")");
        const SpokenLanguage spoken(c.language);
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
        const std::wstring question =
            c.question(platform::FromPath(reportFolder), platform::FromPath(elsewhere.Path()));

        // No, or the box closed, and no other folder: one question, asked with No its
        // default, nothing after it, every byte kept.
        for (const int answer : {ui::kIdNo, ui::kIdCancel}) {
            SCOPED_TRACE(answer);
            EXPECT_EQ(Make(c.command, {pick}, answer), 1u);
            ASSERT_EQ(Boxes().shown.size(), 1u) << "one question and nothing more";
            EXPECT_EQ(Boxes().shown.front().text, question);
            EXPECT_EQ(Boxes().shown.front().flags & (ui::kMbYesNo | ui::kMbDefButton2),
                      ui::kMbYesNo | ui::kMbDefButton2);
            EXPECT_EQ(Frame().GetReportResult(), 0);
            EXPECT_EQ(ReportFolderBytes(chosen.Path()), before) << "every byte kept";
            EXPECT_EQ(ReportFolderBytes(elsewhere.Path()), beforeElsewhere) << "every byte kept";
        }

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

// A folder of the user's where a file of the report goes (a folder named like a
// picture of the spreadsheet report, a folder of the RTF report's file name) is named
// in the program's language before the report runs, and kept whole with what it
// holds; the choice of folder is offered again: none chosen ends the report with
// nothing written, another takes the report.
TEST_F(ReportFolderTest, AFolderOfTheUsersWhereAFileOfTheReportGoesIsNamedAndKept) {
    OpenBoard();
    const std::wstring reportName = TodaysReportName();
    struct Case {
        const char* name;
        const char* language;
        unsigned command;
        std::wstring folderText[2];  // before and after the report's folder
    };
    const Case cases[] = {
        {"spreadsheet", "Chinese", kCmdExcelReport,
         {L"文件夹“", L"”中有文件夹“Frequency.png”，报告的文件要写在那里。报告从不替换文件夹，请选择其他文件夹。"}},
        {"spreadsheet", "English", kCmdExcelReport,
         {L"The folder \"", L"\" holds a folder \"Frequency.png\" where a file of the report goes. A report never "
                           L"replaces a folder: please choose another folder."}},
        {"RTF report", "Chinese", kCmdWordReport,
         {L"文件夹“", L"”中有文件夹“" + reportName + L".rtf”，报告的文件要写在那里。报告从不替换文件夹，请选择其他文件夹。"}},
        {"RTF report", "English", kCmdWordReport,
         {L"The folder \"", L"\" holds a folder \"" + reportName + L".rtf\" where a file of the report goes. A report "
                           L"never replaces a folder: please choose another folder."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " (" + c.language + ")");
        const SpokenLanguage spoken(c.language);
        const testsupport::TempDir chosen;
        const testsupport::TempDir other;
        const bool spreadsheet = c.command == kCmdExcelReport;
        const fs::path reportFolder = spreadsheet ? chosen.Path() / platform::ToPath(reportName) : chosen.Path();
        const fs::path inTheWay =
            reportFolder / (spreadsheet ? fs::path("Frequency.png") : platform::ToPath(reportName + L".rtf"));
        WriteUserFile(inTheWay / "inside.txt", "the user's");
        const std::map<fs::path, std::string> before = ReportFolderBytes(chosen.Path());
        const std::wstring told = c.folderText[0] + platform::FromPath(reportFolder) + c.folderText[1];

        // No other folder chosen: told once, nothing written.
        EXPECT_EQ(Make(c.command, {chosen.Path()}, ui::kIdNo), 1u);
        ASSERT_EQ(Boxes().shown.size(), 1u);
        EXPECT_EQ(Boxes().shown.front().text, told);
        EXPECT_EQ(Boxes().shown.front().flags & ui::kMbYesNo, 0u) << "told, not asked";
        EXPECT_EQ(Frame().GetReportResult(), 0);
        EXPECT_EQ(ReportFolderBytes(chosen.Path()), before);
        EXPECT_EQ(fs::directory_iterator(chosen.Path())->path(), spreadsheet ? reportFolder : inTheWay)
            << "nothing else beside it";

        // Another folder: the choice of folder is offered again, and the report goes there.
        EXPECT_EQ(Make(c.command, {chosen.Path(), other.Path()}, ui::kIdNo), 2u);
        ASSERT_GE(Boxes().shown.size(), 2u);
        EXPECT_EQ(Boxes().shown.front().text, told);
        EXPECT_EQ(Frame().GetReportResult(), 1);
        EXPECT_EQ(platform::ToPath(Frame().GetReportPath()).parent_path(), other.Path());
        EXPECT_EQ(ReportFolderBytes(chosen.Path()), before);
    }
}

// A report folder whose name is a link onto another disk (a tmpfs) takes the report
// there, the link kept: the spreadsheet report's pictures and workbook beside the
// user's notes, the RTF report through a link of its file's name, replaced after Yes.
TEST_F(ReportFolderTest, AFolderThatIsALinkOntoAnotherDiskTakesTheReport) {
    OpenBoard();
    const std::wstring reportName = TodaysReportName();
    for (const unsigned command : {kCmdExcelReport, kCmdWordReport}) {
        SCOPED_TRACE(command);
        const bool spreadsheet = command == kCmdExcelReport;
        const testsupport::TempDir chosen;
        const testsupport::TempDir second(kSecondDisk);
        // The spreadsheet report's folder is the link; the RTF report's file is.
        const fs::path link = chosen.Path() / platform::ToPath(reportName + (spreadsheet ? L"" : L".rtf"));
        const fs::path target = second.Path() / "reports" / platform::ToPath(spreadsheet ? L"" : reportName + L".rtf");
        WriteUserFile(second.Path() / "reports" / "notes.txt", "kept");
        if (spreadsheet) {
            fs::create_directory_symlink(second.Path() / "reports", link);
        } else {
            WriteUserFile(target, "the user's own report");
            fs::create_symlink(target, link);
        }
        Boxes().whileShown = [](const ui::MessageBoxRequest& box) {
            Boxes().answer = (box.flags & ui::kMbDefButton2) != 0 ? ui::kIdYes : ui::kIdNo;
        };
        Make(command, {chosen.Path()}, ui::kIdNo);
        Boxes().whileShown = {};
        EXPECT_EQ(Frame().GetReportResult(), 1) << platform::WideToUtf8(Boxes().shown.back().text);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(testsupport::ReadAll(second.Path() / "reports" / "notes.txt"), "kept");
        std::size_t files = 0;
        for (const auto& entry : fs::directory_iterator(second.Path() / "reports")) {
            files += entry.path().filename() != "notes.txt" ? 1 : 0;
            EXPECT_NE(platform::PathToUtf8(entry.path().filename()).front(), '.') << "no stage left behind";
        }
        EXPECT_GE(files, spreadsheet ? 2u : 1u) << "the report's files are there";
        if (!spreadsheet) {
            EXPECT_EQ(testsupport::ReadAll(target).rfind("{\\rtf", 0), 0u);
        }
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
// would be) is told in words, in the program's language, naming the file in the way,
// while the wizard stays open with what the user typed; Finish with another folder
// then makes the report.
TEST_F(ReportFolderTest, AFolderThatCannotBeMadeKeepsTheWizardAsTheUserLeftIt) {
    OpenBoard();
    WriteUserFile(m_scratch.Path() / "a file", "the user's");
    const fs::path impossible = m_scratch.Path() / "a file" / "reports";
    const std::wstring inTheWay = platform::FromPath(m_scratch.Path() / "a file");
    struct Case {
        unsigned command;
        const char* language;
        std::wstring told;
    };
    const Case cases[] = {
        {kCmdExcelReport, "Chinese", L"保存报表失败,失败原因：\n\n该位置是同名的文件，不能建成文件夹：" + inTheWay},
        {kCmdExcelReport, "English",
         L"The report could not be saved. Cause:\n\nA file of that name stands where a folder is to be made: " + inTheWay},
        {kCmdWordReport, "Chinese", L"保存报表失败,失败原因：\n\n该位置是同名的文件，不能建成文件夹：" + inTheWay},
        {kCmdWordReport, "English",
         L"The report could not be saved. Cause:\n\nA file of that name stands where a folder is to be made: " + inTheWay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " " + c.language);
        const SpokenLanguage spoken(c.language);
        const testsupport::TempDir elsewhere;
        const fs::path possible = elsewhere.Path() / "reports";
        const unsigned command = c.command;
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
        EXPECT_EQ(Boxes().shown.front().text, c.told);
        EXPECT_EQ(asked, 2u);
        EXPECT_EQ(Frame().GetReportResult(), 1) << platform::WideToUtf8(Boxes().shown.back().text);
        EXPECT_EQ(platform::ToPath(Frame().GetReportPath()).parent_path(), possible);
        EXPECT_EQ(testsupport::ReadAll(m_scratch.Path() / "a file"), "the user's");
    }
}

}  // namespace
