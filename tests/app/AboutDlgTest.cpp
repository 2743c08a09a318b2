// The about box: the version as the start page gives it, read as the end of the
// product title's line.
#include <algorithm>

#include <wx/dialog.h>
#include <wx/stattext.h>

#include "AppTestSupport.h"
#include "app/AboutDlg.h"
#include "app/CommandIds.h"
#include "app/ChildView.h"
#include "app/FirstDlg.h"
#include "app/MainFrame.h"
#include "platform/base/Encoding.h"
#include "tests/support/LanguageChoice.h"

namespace apptest {
namespace {

using AboutDlgTest = AppTest;

// The about box and the start page give one version: "V" and the version recorded in
// "Ondrava.ini", else the version the program was built as (never a placeholder such
// as "1.0.X"), and no release mark beside it that the start page does not show.
TEST_F(AboutDlgTest, TheAboutBoxAndTheStartPageGiveOneVersion) {
    const std::wstring built = L"V" + platform::Utf8ToWide(ONDRAVA_BUILD_VERSION);
    struct Case {
        const char* name;
        std::optional<std::string> settings;
        std::wstring version;
    };
    const Case cases[] = {
        {"stored version", std::string("[Ondrava]\r\nVersion=2.1.0\r\n"), L"V2.1.0"},
        {"no settings file", std::nullopt, built},
        {"no Version key", std::string("[Ondrava]\r\nHomepage=http://example.org\r\n"), built},
        {"key in another section", std::string("[Other]\r\nVersion=9.9.9\r\n"), built},
    };
    for (const Case& row : cases) {
        WriteProgramFile("Ondrava.ini", row.settings);
        Restart();
        CAboutDlg about;
        std::vector<std::wstring> texts;
        WhenModalOpens([&](wxDialog& dialog) {
            texts = StaticTexts(dialog);
            about.EndDialog(ui::kIdOk);
        });
        EXPECT_EQ(about.DoModal(), ui::kIdOk) << row.name;
        EXPECT_NE(std::find(texts.begin(), texts.end(), L" " + row.version), texts.end())
            << row.name << ": " << testing::PrintToString(texts);
        const CFirstButton* start = Frame().GetStatisticClient()->GetFirstDlg()->GetButton(CFirstDlg::kVersion);
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->GetCaption(), L"版本: " + row.version) << row.name;
        for (const std::wstring& text : texts) {
            EXPECT_EQ(text.find(L"Beta"), std::wstring::npos) << row.name << ": " << platform::WideToUtf8(text);
        }
    }
}

TEST_F(AboutDlgTest, TheAboutCommandOpensItWithTheProductTitleAndItsOkButtonClosesIt) {
    WriteProgramFile("Ondrava.ini", std::string("[Ondrava]\r\nVersion=3.0.1\r\n"));
    Restart();
    std::vector<std::wstring> texts;
    bool closed = false;
    WhenModalOpens([&](wxDialog& dialog) {
        texts = StaticTexts(dialog);
        closed = ClickButton(dialog, L"确定");
    });
    Frame().OnCmdMsg(kCmdAbout, nullptr);
    EXPECT_TRUE(closed);
    EXPECT_NE(std::find(texts.begin(), texts.end(), L" V3.0.1"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"Ondrava电能质量分析软件"), texts.end());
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
