// The language dialog: the languages of the list, the selected one chosen, and OK
// recording only the new "selectedId".
#include <wx/choice.h>
#include <wx/dialog.h>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/LanguageDlg.h"
#include "app/MainFrame.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageQueue.h"
#include "report/RtfReportText.h"

namespace apptest {
namespace {

using LanguageDlgTest = AppTest;

// Builds the whole list text around the given entries, so a test can compare the file with it
// character for character. The extra note attribute on the root is there to show whether a rewrite
// keeps what it does not change.
std::string List(const std::string& selectedId, const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Languages selectedId=\"" + selectedId + "\" note=\"kept\">\n" +
           entries + "</Languages>\n";
}

// The doubled backslash puts a backslash and the letter n into the file, not a line break, so the
// tip also has to survive a rewrite as it stands.
std::string Entry(const std::string& id, const std::string& name, const std::string& folder) {
    return "  <Language Id=\"" + id + "\" name=\"" + name + "\" dirName=\"" + folder +
           "\" usPrimaryLanguage=\"4\" usSubLanguage=\"2\" switchTip=\"a\\nb\"/>\n";
}

// Each id here equals the entry's position, so selectedId "1" means index 1, English.
const std::string kThree = Entry("0", "简体中文", "Chinese") + Entry("1", "English", "English") +
                           Entry("2", "Deutsch", "German");

struct Shown {
    std::vector<std::wstring> names;
    // -2 is neither an index nor wxNOT_FOUND (-1), so a row expecting "nothing selected" cannot
    // pass if the dialog never opened.
    int selection = -2;
};

// Opens the dialog, notes what it shows, then lets the action finish it.
int RunDialog(CLanguageDlg& dialog, Shown& shown, const std::function<void(CLanguageDlg&, wxChoice&)>& action) {
    // Registered before DoModal, which returns only when the dialog has ended; the captured
    // references therefore outlive the callback.
    WhenModalOpens([&](wxDialog&) {
        wxChoice* combo = dialog.GetItem<wxChoice>(CLanguageDlg::kLanguageCombo);
        ASSERT_NE(combo, nullptr);
        for (unsigned i = 0; i < combo->GetCount(); ++i) {
            shown.names.push_back(combo->GetString(i).ToStdWstring());
        }
        // Read before the action runs, since the action may move the selection.
        shown.selection = combo->GetSelection();
        action(dialog, *combo);
        // An action that ended the dialog itself keeps its own result. One that did nothing, or
        // whose OK was refused, gets a cancel here, so DoModal returns kIdCancel.
        if (dialog.IsWindow() && dialog.GetWx()->IsShown()) {
            dialog.OnCancel();
        }
    });
    return dialog.DoModal();
}

TEST_F(LanguageDlgTest, ListsTheLanguagesAndStartsOnTheSelectedOne) {
    struct Case {
        const char* name;
        std::optional<std::string> list;
        std::vector<std::wstring> names;
        int selection;
    };
    const std::vector<std::wstring> three = {L"简体中文", L"English", L"Deutsch"};
    // Names are expected in file order. With two entries of id "1", both are listed and the first
    // is selected, index 0; an unreadable or missing list gives an empty choice.
    const Case cases[] = {
        {"second selected", List("1", kThree), three, 1},
        {"first selected", List("0", kThree), three, 0},
        {"selected id names no entry", List("5", kThree), three, wxNOT_FOUND},
        {"two entries with the selected id",
         List("1", Entry("1", "A", "A") + Entry("1", "B", "B") + Entry("0", "C", "C")), {L"A", L"B", L"C"}, 0},
        {"no list", std::nullopt, {}, wxNOT_FOUND},
        {"broken list", std::string("<Languages selectedId=\"0\">"), {}, wxNOT_FOUND},
        {"other root", std::string("<Tongues selectedId=\"0\"/>"), {}, wxNOT_FOUND},
    };
    for (const Case& row : cases) {
        // Written before the dialog is constructed, so each row's dialog meets its own list.
        WriteProgramFile("Language/Language.xml", row.list);
        CLanguageDlg dialog;
        Shown shown;
        EXPECT_EQ(RunDialog(dialog, shown, [](CLanguageDlg&, wxChoice&) {}), ui::kIdCancel) << row.name;
        EXPECT_EQ(shown.names, row.names) << row.name;
        EXPECT_EQ(shown.selection, row.selection) << row.name;
    }
}

TEST_F(LanguageDlgTest, OkRecordsOnlyTheNewSelectedId) {
    const std::string before = List("1", kThree);
    WriteProgramFile("Language/Language.xml", before);
    CLanguageDlg dialog;
    Shown shown;
    const int result = RunDialog(dialog, shown, [](CLanguageDlg& dlg, wxChoice& combo) {
        combo.SetSelection(2);
        dlg.OnOK();
    });
    EXPECT_EQ(result, ui::kIdOk);
    EXPECT_TRUE(Boxes().shown.empty());

    std::string expected = before;
    // The 14 characters are selectedId="1" with its quotes. Only the root carries that attribute,
    // so everything else, note and entries included, must come back unchanged.
    expected.replace(expected.find("selectedId=\"1\""), 14, "selectedId=\"2\"");
    EXPECT_EQ(ReadProgramFile("Language/Language.xml"), expected);
}

TEST_F(LanguageDlgTest, OkWithoutAUsableChoiceSaysSoAndStaysOpen) {
    struct Case {
        const char* name;
        std::optional<std::string> list;
    };
    // Id "9" matches no entry, so three languages are listed with none selected; the other two
    // rows leave nothing to select.
    const Case cases[] = {
        {"nothing selected", List("9", kThree)},
        {"broken list", std::string("<Languages")},
        {"no list", std::nullopt},
    };
    for (const Case& row : cases) {
        WriteProgramFile("Language/Language.xml", row.list);
        // Boxes recorded for the previous row would otherwise count towards the single one
        // expected below.
        Boxes().Clear();
        CLanguageDlg dialog;
        Shown shown;
        bool openAfterOk = false;
        const int result = RunDialog(dialog, shown, [&](CLanguageDlg& dlg, wxChoice&) {
            dlg.OnOK();
            // Noted inside the action, because RunDialog cancels the still open dialog right
            // afterwards.
            openAfterOk = dlg.IsWindow() && dlg.GetWx()->IsShown();
        });
        EXPECT_TRUE(openAfterOk) << row.name;
        EXPECT_EQ(result, ui::kIdCancel) << row.name;
        ASSERT_EQ(Boxes().shown.size(), 1u) << row.name;
        EXPECT_EQ(Boxes().shown[0].text, L"切换软件语言失败！\n\n配置文件被破坏，重装软件可能会解决该问题") << row.name;
        EXPECT_EQ(Boxes().shown[0].caption, L"Ondrava") << row.name;
        EXPECT_EQ(Boxes().shown[0].flags, ui::kMbOk | ui::kMbIconExclamation) << row.name;
        // A refused OK must leave even a broken list as it was.
        if (row.list) {
            EXPECT_EQ(ReadProgramFile("Language/Language.xml"), *row.list) << row.name;
        }
    }
}

TEST_F(LanguageDlgTest, CancelChangesNothing) {
    const std::string before = List("0", kThree);
    WriteProgramFile("Language/Language.xml", before);
    CLanguageDlg dialog;
    Shown shown;
    const int result = RunDialog(dialog, shown, [](CLanguageDlg& dlg, wxChoice& combo) {
        // Moved away from the recorded "0", so a write on cancel would show in the file.
        combo.SetSelection(1);
        dlg.OnCancel();
    });
    EXPECT_EQ(result, ui::kIdCancel);
    EXPECT_EQ(ReadProgramFile("Language/Language.xml"), before);
}

// The report texts follow the language picked at once, whether or not the program
// is started again, as the spreadsheet template does.
TEST_F(LanguageDlgTest, TheReportTextsFollowTheLanguagePicked) {
    // Reads the Chinese title first, so the English one below can only come from the change of
    // language.
    ASSERT_EQ(CRtfReportText::Instance().Text(RtfSection::FrontPage, "Title"), L"电能质量测试报告");
    ui::SetDialogResponder([](ui::Dialog& dialog) {
        auto* languages = dynamic_cast<CLanguageDlg*>(&dialog);
        // Other dialogs are declined, and only the language dialog is answered.
        if (languages == nullptr) {
            return false;
        }
        languages->GetItem<wxChoice>(CLanguageDlg::kLanguageCombo)->SetSelection(1);
        languages->OnOK();
        return true;
    });
    Boxes().answer = ui::kIdNo;  // no restart now
    ui::SendMessage(&Frame(), ui::kMsgCommand, ui::MakeWParam(kCmdLanguage, ui::kNotifyClicked), 0);
    // Taken out again so that it does not answer dialogs opened later.
    ui::SetDialogResponder(nullptr);
    EXPECT_EQ(CRtfReportText::Instance().Text(RtfSection::FrontPage, "Title"), L"Power Quality Test Report");
    EXPECT_TRUE(CRtfReportText::Instance().IsLoaded());
}

}  // namespace
}  // namespace apptest
