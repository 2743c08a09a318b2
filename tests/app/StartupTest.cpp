// Start-up: the selected language, the frame shown maximised with its title, and
// a restart in the language chosen in the language dialog.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include <unistd.h>

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/OndravaApp.h"
#include "core/ZVResourceManager.h"
#include "platform/ui/FilePicker.h"
#include "platform/base/Encoding.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Profile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RibbonBar.h"
#include "tests/support/LanguageChoice.h"
#include "tests/support/StageNames.h"
#include "tests/ui/NativeDialog.h"

namespace apptest {
namespace {

const std::wstring kChineseTitle = L"Ondrava电能质量分析软件";
const std::wstring kEnglishTitle = L"Ondrava Power Quality Analysis";
constexpr std::uint16_t kChinese = 0x0804;
constexpr std::uint16_t kEnglish = 0x0409;

std::string StartupLanguageList(const std::string& selectedId) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Languages selectedId=\"" + selectedId +
           "\">\n"
           "  <Language Id=\"0\" name=\"简体中文\" dirName=\"Chinese\" usPrimaryLanguage=\"4\" usSubLanguage=\"2\" "
           "switchTip=\"切换成功\\n重启\"/>\n"
           "  <Language Id=\"1\" name=\"English\" dirName=\"English\" usPrimaryLanguage=\"9\" usSubLanguage=\"1\" "
           "switchTip=\"Switched.\\nRestart now?\"/>\n"
           "</Languages>\n";
}

// The program the language restart starts, standing in for the real one (which
// the tests' program folder lacks): it starts and ends at once.
class StandInProgram {
public:
    StandInProgram() {
        WriteProgramFile("ondrava", std::string("#!/bin/sh\nexit 0\n"));
        std::filesystem::permissions(ProgramFile("ondrava"), std::filesystem::perms::owner_all);
    }
    ~StandInProgram() { WriteProgramFile("ondrava", std::nullopt); }
};

using StartupTest = AppTest;

// What killed runs left in the program's own folders (a settings file's temporary in
// the program folder and in the settings folder, a conversion's work folder in the
// cache) goes at the start when its process has ended; a running one's stays.
TEST_F(StartupTest, TheStartRemovesWhatEndedRunsLeftInTheProgramsFolders) {
    const std::filesystem::path cache = platform::ToPath(std::string_view(std::getenv("XDG_CACHE_HOME"))) /
                                        "ondrava" / "site-0123456789abcdef";
    const std::string running = testsupport::StageWriterText(::getpid());
    const std::string ended = testsupport::StageWriterText();
    const std::vector<std::pair<std::filesystem::path, bool>> entries = {
        {ProgramFile("Ondrava.ini.tmp-" + ended + "-3"), false},
        {ProgramFile("color.cfg.tmp-" + running + "-3"), true},
        {ui::ProfileFile().parent_path() / ("profile.ini.tmp-" + ended + "-0"), false},
        {cache / (".newfiles.converting-" + ended + "-a1B2c3/ESIN_VRMS.data"), false},
        {cache / ("newfiles/ESIN_VRMS.data"), true},
    };
    for (const auto& [file, kept] : entries) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "partial";
    }
    Restart();
    for (const auto& [file, kept] : entries) {
        EXPECT_EQ(std::filesystem::exists(file), kept) << file;
    }
    std::filesystem::remove(ProgramFile("color.cfg.tmp-" + running + "-3"));
}

// The program's own language files damaged (cut short, or of another kind) are
// named once the frame is up, each with why, as the program's files that reinstalling
// may mend, in both languages; the program runs on its built-in texts meanwhile. The
// files as shipped say nothing.
TEST_F(StartupTest, TheProgramsDamagedLanguageFilesAreNamedAtTheStart) {
    struct Case {
        const char* row;
        const char* language;
        std::vector<std::pair<std::string, std::string>> damaged;  // file of the language's folder, bytes
        std::vector<std::wstring> named;                            // what the box must hold
    };
    const Case cases[] = {
        {"as shipped", "0", {}, {}},
        {"Chinese texts cut short",
         "0",
         {{"Ondrava.xml", "<?xml version=\"1.0\"?>\n<resource LANGID=\"2052\">\n  <string id=\"1\" val"}},
         {L"Chinese/Ondrava.xml", L"程序的以下语言文件已损坏", L"第 3 行"}},
        {"English texts cut short, the viewer's of another kind",
         "1",
         {{"Ondrava.xml", "<?xml version=\"1.0\"?>\n<resource LANGID=\"1033\">\n<string"},
          {"TracelumeRecord.xml", "<?xml version=\"1.0\"?>\n<Main/>\n"}},
         {L"English/Ondrava.xml", L"English/TracelumeRecord.xml", L"These language files of the program are damaged",
          L"<resource>"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.row);
        WriteProgramFile("Language/Language.xml", StartupLanguageList(row.language));
        const std::string folder = std::string("Language/") + (row.language == std::string("0") ? "Chinese/" : "English/");
        std::vector<std::pair<std::string, std::string>> shipped;
        for (const auto& [file, bytes] : row.damaged) {
            shipped.emplace_back(folder + file, ReadProgramFile(folder + file));
            WriteProgramFile(folder + file, bytes);
        }
        Boxes().Clear();
        // As a process starts: the built-in texts until a pack is loaded.
        CZVResourceManager::SetResourceManager(std::make_unique<CZVResourceManager>());
        Restart();
        if (row.named.empty()) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            PumpUntil([&] { return std::chrono::steady_clock::now() > until; });
            EXPECT_TRUE(Boxes().shown.empty());
            continue;
        }
        const bool shown = PumpUntil([] { return !Boxes().shown.empty(); });
        for (const auto& [file, bytes] : shipped) {
            WriteProgramFile(file, bytes);
        }
        ASSERT_TRUE(shown);
        ASSERT_EQ(Boxes().shown.size(), 1u);
        for (const std::wstring& part : row.named) {
            EXPECT_NE(Boxes().shown[0].text.find(part), std::wstring::npos) << platform::WideToUtf8(part);
        }
    }
}

TEST_F(StartupTest, ShowsTheFrameMaximisedWithTheProductTitle) {
    CMainFrame& frame = Frame();
    EXPECT_EQ(App().GetMainWindow(), &frame);
    ASSERT_TRUE(frame.IsWindow());
    EXPECT_TRUE(frame.IsWindowVisible());
    EXPECT_EQ(frame.GetLastShowCommand(), ui::kShowMaximized);
    EXPECT_EQ(frame.GetWindowText(), CZVResourceManager::GetResourceManager()->LoadString(200));
    EXPECT_EQ(frame.GetWindowText(), kChineseTitle);
    const wxSize minimum = frame.GetFrame()->GetMinSize();
    EXPECT_EQ(minimum.GetWidth(), 950);
    EXPECT_EQ(minimum.GetHeight(), 740);
}

TEST_F(StartupTest, TheStatusBarHasThePromptPaneAndTheDataPane) {
    const wxStatusBar* status = Frame().GetFrame()->GetStatusBar();
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(status->GetFieldsCount(), 2) << "the prompt pane, then pane 10074 for the loaded data";
    EXPECT_EQ(status->GetStatusText(0).ToStdWstring(), L"就绪");
    EXPECT_EQ(status->GetStatusText(CMainFrame::kStatusDataPane).ToStdWstring(), L"");
}

TEST_F(StartupTest, TheRibbonCarriesTheSystemCommandsInPlaceOfAMenuBar) {
    EXPECT_EQ(Frame().GetFrame()->GetMenuBar(), nullptr);
    ui::RibbonBar* ribbon = Frame().GetRibbonBar();
    ASSERT_NE(ribbon, nullptr);
    EXPECT_EQ(Frame().GetTopBar(), reinterpret_cast<wxWindow*>(ribbon->GetWx()));
    struct Item {
        unsigned command;
        std::wstring caption;
    };
    // The application menu, then the system-settings tab.
    const std::vector<ui::MenuNode>& menu = ribbon->GetApplicationMenu();
    ASSERT_EQ(menu.size(), 2u);
    const Item application[] = {{kCmdHelpDocument, L"帮助文档"}, {kCmdAppExit, L"退出系统"}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(menu[i].id, application[i].command);
        EXPECT_EQ(menu[i].caption, application[i].caption);
        EXPECT_TRUE(Frame().QueryCommand(application[i].command).IsEnabled()) << application[i].command;
    }
    const Item tab[] = {{kCmdLanguage, L"软件语言"}, {kCmdHelpDocument, L"帮助文档"}, {kCmdAbout, L"关于"}};
    for (const Item& item : tab) {
        const ui::RibbonBar::Button* button = ribbon->FindButton(item.command);
        ASSERT_NE(button, nullptr) << item.command;
        EXPECT_EQ(button->caption, item.caption) << item.command;
        EXPECT_EQ(button->tab, 2u) << item.command;
        EXPECT_TRUE(button->enabled) << item.command;
    }
}

TEST_F(StartupTest, TheSelectedLanguageGivesTheLocaleAndTheTexts) {
    struct Case {
        const char* name;
        std::optional<std::string> list;
        std::uint16_t locale;
        std::wstring title;
    };
    const Case cases[] = {
        {"Chinese selected", StartupLanguageList("0"), kChinese, kChineseTitle},
        {"English selected", StartupLanguageList("1"), kEnglish, kEnglishTitle},
        {"no list", std::nullopt, kChinese, kChineseTitle},
        {"empty list", std::string(), kChinese, kChineseTitle},
        {"broken list", std::string("<Languages selectedId=\"1\"><Language"), kChinese, kChineseTitle},
        {"selected id names no entry", StartupLanguageList("7"), kChinese, kChineseTitle},
        {"selected id with a leading zero", StartupLanguageList("01"), kChinese, kChineseTitle},
    };
    for (const Case& row : cases) {
        WriteProgramFile("Language/Language.xml", row.list);
        Restart();
        EXPECT_EQ(COndravaApp::GetThreadLocale(), row.locale) << row.name;
        EXPECT_EQ(Frame().GetWindowText(), row.title) << row.name;
        EXPECT_EQ(Frame().GetLastShowCommand(), ui::kShowMaximized) << row.name;
    }
}

TEST_F(StartupTest, ChoosingEnglishAndRestartingShowsEnglish) {
    const StandInProgram program;
    WriteProgramFile("Language/Language.xml", StartupLanguageList("0"));
    Restart();
    ASSERT_EQ(Frame().GetWindowText(), kChineseTitle);

    Boxes().answer = ui::kIdYes;
    bool chosen = false;
    WhenModalOpens([&](wxDialog& dialog) {
        wxChoice* combo = FindChoice(dialog);
        ASSERT_NE(combo, nullptr);
        combo->SetSelection(combo->FindString(L"English"));
        chosen = ClickButton(dialog, L"确定");
    });
    Frame().OnCmdMsg(kCmdLanguage, nullptr);
    EXPECT_TRUE(chosen);

    // Only the restart question was asked (no exit question), in the new language's words.
    ASSERT_EQ(Boxes().shown.size(), 1u);
    EXPECT_EQ(Boxes().shown[0].text, L"Switched.\nRestart now?");
    EXPECT_EQ(Boxes().shown[0].caption, L"Ondrava");
    EXPECT_EQ(Boxes().shown[0].flags & ui::kMbButtonMask, ui::kMbYesNo);
    EXPECT_FALSE(Frame().IsWindow());
    EXPECT_EQ(Frame().GetCloseReason(), kCloseReasonLanguageRestart);

    App().InitInstance();
    Drain();
    EXPECT_EQ(Frame().GetWindowText(), kEnglishTitle);
    EXPECT_EQ(COndravaApp::GetThreadLocale(), kEnglish);
}

// The texts the toolkit gives its own dialogs (the buttons of a message box and of
// the folder chooser) follow the language chosen in the program, not the locale
// the program was started in (the tests run with LANG=C.UTF-8, as run.sh did).
TEST_F(StartupTest, TheToolkitsDialogsSpeakTheChosenLanguage) {
    struct Case {
        const char* name;
        std::string list;
        std::vector<std::string> box;      // Yes, No
        std::vector<std::string> chooser;  // words among its buttons
    };
    const Case cases[] = {
        {"Chinese", StartupLanguageList("0"), {"否(N)", "是(Y)"}, {"取消", "打开"}},
        {"English", StartupLanguageList("1"), {"No", "Yes"}, {"Cancel", "Open"}},
        {"Chinese again", StartupLanguageList("0"), {"否(N)", "是(Y)"}, {"取消", "打开"}},
    };
    const auto contains = [](const std::vector<std::string>& texts, const std::string& word) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& text) { return text.find(word) != std::string::npos; });
    };
    for (const Case& row : cases) {
        WriteProgramFile("Language/Language.xml", row.list);
        Restart();
        std::vector<std::string> box;
        std::vector<std::string> chooser;
        ui::SetMessageBoxResponder(nullptr);
        {
            const uitest::InNativeDialog user({[&](GtkWidget* dialog) {
                box = uitest::ButtonTexts(dialog);
                uitest::Respond(dialog, uitest::kResponseCancel);
            }});
            ui::MessageBox(&Frame(), L"Ondrava", L"Ondrava", ui::kMbYesNo);
        }
        InstallResponder();
        {
            const uitest::InNativeDialog user({[&](GtkWidget* dialog) {
                chooser = uitest::ButtonTexts(dialog);
                uitest::Respond(dialog, uitest::kResponseCancel);
            }});
            ui::SetPickerResponder(nullptr);
            ui::BrowseForFolder(L"Ondrava", &Frame(), L"", L"");
            ui::SetPickerResponder([](const ui::PickerRequest&) { return std::wstring(); });
        }
        EXPECT_EQ(box, row.box) << row.name;
        for (const std::string& word : row.chooser) {
            EXPECT_TRUE(contains(chooser, word)) << row.name << ": " << word << " in " << testing::PrintToString(chooser);
        }
    }
}

// The restart question after a language change is the chosen language's tip: it
// names the button to press in that language, and the box's buttons read in that
// language too, whatever the language the program still runs in (a Chinese tip
// named "确定" over English No and Yes buttons).
TEST_F(StartupTest, TheRestartQuestionNamesItsButtonsInItsOwnLanguage) {
    struct Case {
        const char* name;
        int from, to;
        const wchar_t* okButton;  // of the language dialog, in the language running
        std::wstring yes, no;
        std::wstring named;  // how the tip names its Yes button
        std::vector<std::string> shown;  // the buttons as the box shows them: No, Yes
    };
    const Case cases[] = {
        {"Chinese to English", 0, 1, L"确定", L"Yes", L"No", L"'Yes'", {"No", "Yes"}},
        {"English to Chinese", 1, 0, L"OK", L"是", L"否", L"“是”", {"否", "是"}},
    };
    const std::string shipped = ReadProgramFile("Language/Language.xml");
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        WriteProgramFile("Language/Language.xml", testsupport::WithLanguageChosen(shipped, row.from));
        Restart();
        Boxes().Clear();
        Boxes().answer = ui::kIdNo;
        WhenModalOpens([&](wxDialog& dialog) {
            wxChoice* combo = FindChoice(dialog);
            ASSERT_NE(combo, nullptr);
            combo->SetSelection(row.to);
            EXPECT_TRUE(ClickButton(dialog, row.okButton));
        });
        Frame().OnCmdMsg(kCmdLanguage, nullptr);
        ASSERT_EQ(Boxes().shown.size(), 1u);
        const ui::MessageBoxRequest question = Boxes().shown[0];
        EXPECT_EQ(question.flags & ui::kMbButtonMask, ui::kMbYesNo);
        EXPECT_EQ(question.yesLabel, row.yes);
        EXPECT_EQ(question.noLabel, row.no);
        EXPECT_NE(question.text.find(row.named), std::wstring::npos) << platform::WideToUtf8(question.text);
        EXPECT_EQ(question.text.find(L"确定"), std::wstring::npos) << "names a button the box has not";

        // The box as the toolkit shows it.
        std::vector<std::string> buttons;
        ui::SetMessageBoxResponder(nullptr);
        {
            const uitest::InNativeDialog user({[&](GtkWidget* dialog) {
                buttons = uitest::ButtonTexts(dialog);
                uitest::Respond(dialog, uitest::kResponseCancel);
            }});
            ui::MessageBox(&Frame(), question);
        }
        InstallResponder();
        EXPECT_EQ(buttons, row.shown);
    }
}

// Starts in Chinese, picks the second language in the language dialog and answers
// the restart question.
void PickEnglishAndAnswer(int answer) {
    WriteProgramFile("Language/Language.xml", StartupLanguageList("0"));
    Restart();
    Boxes().answer = answer;
    WhenModalOpens([&](wxDialog& dialog) {
        wxChoice* combo = FindChoice(dialog);
        ASSERT_NE(combo, nullptr);
        combo->SetSelection(1);
        EXPECT_TRUE(ClickButton(dialog, L"确定"));
    });
    Frame().OnCmdMsg(kCmdLanguage, nullptr);
}

TEST_F(StartupTest, ARestartThatCannotStartIsToldAndTheProgramKeepsRunning) {
    WriteProgramFile("ondrava", std::nullopt);
    PickEnglishAndAnswer(ui::kIdYes);

    ASSERT_EQ(Boxes().shown.size(), 2u) << "the restart question, then the failure";
    EXPECT_EQ(Boxes().shown[1].text, L"无法重新启动软件，新的语言将在下次启动软件时生效。");
    EXPECT_EQ(Boxes().shown[1].flags & ui::kMbIconMask, ui::kMbIconExclamation);
    EXPECT_TRUE(Frame().IsWindow());
    EXPECT_NE(Frame().GetCloseReason(), kCloseReasonLanguageRestart);
    // The choice is kept for the next start.
    EXPECT_NE(ReadProgramFile("Language/Language.xml").find("selectedId=\"1\""), std::string::npos);
}

TEST_F(StartupTest, DecliningTheRestartKeepsTheFrameAndTheChoice) {
    PickEnglishAndAnswer(ui::kIdNo);

    ASSERT_EQ(Boxes().shown.size(), 1u);
    EXPECT_TRUE(Frame().IsWindow());
    EXPECT_EQ(Frame().GetWindowText(), kChineseTitle);  // the running program keeps its texts
    EXPECT_NE(ReadProgramFile("Language/Language.xml").find("selectedId=\"1\""), std::string::npos);
}

}  // namespace
}  // namespace apptest
