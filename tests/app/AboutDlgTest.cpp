// The about box: an underscore and the version recorded in "Ondrava.ini", read as
// the end of the product title's line.
#include <algorithm>

#include <wx/dialog.h>
#include <wx/stattext.h>

#include "AppTestSupport.h"
#include "app/AboutDlg.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "tests/support/LanguageChoice.h"

namespace apptest {
namespace {

using AboutDlgTest = AppTest;

struct VersionCase {
    const char* name;
    std::optional<std::string> settings;
    std::wstring shown;
};

const VersionCase kVersionCases[] = {
    {"stored version", std::string("[Ondrava]\r\nVersion=2.1.0\r\n"), L"_2.1.0"},
    {"no settings file", std::nullopt, L"_1.0.X"},
    {"no Version key", std::string("[Ondrava]\r\nHomepage=http://example.org\r\n"), L"_1.0.X"},
    {"key in another section", std::string("[Other]\r\nVersion=9.9.9\r\n"), L"_1.0.X"},
};

TEST_F(AboutDlgTest, ShowsTheStoredVersionBehindAnUnderscore) {
    for (const VersionCase& row : kVersionCases) {
        WriteProgramFile("Ondrava.ini", row.settings);
        CAboutDlg about;
        std::wstring shown;
        WhenModalOpens([&](wxDialog&) {
            shown = about.GetDlgItemText(CAboutDlg::kVersionControl);
            about.EndDialog(ui::kIdOk);
        });
        EXPECT_EQ(about.DoModal(), ui::kIdOk) << row.name;
        EXPECT_EQ(shown, row.shown) << row.name;
    }
}

TEST_F(AboutDlgTest, TheAboutCommandOpensItWithTheProductTitleAndItsOkButtonClosesIt) {
    WriteProgramFile("Ondrava.ini", std::string("[Ondrava]\r\nVersion=3.0.1\r\n"));
    std::vector<std::wstring> texts;
    bool closed = false;
    WhenModalOpens([&](wxDialog& dialog) {
        texts = StaticTexts(dialog);
        closed = ClickButton(dialog, L"确定");
    });
    Frame().OnCmdMsg(kCmdAbout, nullptr);
    EXPECT_TRUE(closed);
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"_3.0.1"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"Ondrava电能质量分析软件_Beta"), texts.end());
    EXPECT_TRUE(Frame().IsWindow());
}

// In each language the version ends the title's line: the title on one line, the
// version right after its last letter, both whole inside the box.
TEST_F(AboutDlgTest, TheVersionEndsTheTitlesLineInEveryLanguage) {
    for (const char* language : {"Chinese", "English"}) {
        SCOPED_TRACE(language);
        const std::string list = testsupport::WithLanguageChosen(ReadProgramFile("Language/Language.xml"),
                                                                 language == std::string("English") ? 1 : 0);
        ASSERT_FALSE(list.empty());
        WriteProgramFile("Language/Language.xml", list);
        WriteProgramFile("Ondrava.ini", std::string("[Ondrava]\r\nVersion=10.12.345\r\n"));
        Restart();
        CAboutDlg about;
        WhenModalOpens([&](wxDialog& dialog) {
            wxStaticText* title = nullptr;
            wxStaticText* version = about.GetItem<wxStaticText>(CAboutDlg::kVersionControl);
            for (wxWindow* child : dialog.GetChildren()) {
                auto* text = dynamic_cast<wxStaticText*>(child);
                if (text != nullptr && text->GetLabelText().StartsWith("Ondrava")) {
                    title = text;
                }
            }
            ASSERT_NE(title, nullptr);
            ASSERT_NE(version, nullptr);
            EXPECT_FALSE(title->GetLabel().Contains("\n")) << "the title wraps: " << title->GetLabel();
            const int titleEnd = title->GetPosition().x + title->GetTextExtent(title->GetLabelText()).x;
            EXPECT_GE(version->GetPosition().x, titleEnd) << "the version covers the title";
            EXPECT_LE(version->GetPosition().x, titleEnd + 4) << "the version stands apart from the title";
            EXPECT_EQ(version->GetPosition().y, title->GetPosition().y);
            EXPECT_GE(version->GetSize().x, version->GetTextExtent(version->GetLabelText()).x) << "the version is cut";
            EXPECT_LE(version->GetRect().GetRight(), dialog.GetClientSize().x) << "the version lies outside the box";
            about.EndDialog(ui::kIdOk);
        });
        EXPECT_EQ(about.DoModal(), ui::kIdOk);
    }
}

}  // namespace
}  // namespace apptest
