// Both report wizards driven on a desktop page by page, as a user walks them, with
// the program's error output kept: the custom trend scheme and the harmonic trend
// charts ticked on the first page, the scheme's file chooser opened and cancelled,
// Next through the trend page and the three harmonic pages, Finish on the last one,
// the output folder typed into the folder chooser, the report made and its result
// answered; then the program closed. The program says nothing on the way: any line
// on its error output fails the test (the toolkit's criticals and warnings, GLib's,
// the program's own).

#include <gtest/gtest.h>

#include "tests/journey/JourneyFixture.h"

namespace journey {
namespace {

class QuietWizards : public Journey {
protected:
    // The wizard's buttons below its pages: Back, Next, Finish and Cancel.
    std::vector<Rect> WizardButtons(const TopWindow& wizard) {
        return FindButtons(m_desktop->Grab(wizard.rect), wizard.rect.Bottom() - 25, wizard.rect.x,
                           wizard.rect.Right());
    }

    // Presses the wizard's button (by its place in the row) and waits for the page
    // area to change.
    void PressAndSeeChange(const TopWindow& wizard, std::size_t button, const std::string& what) {
        const std::vector<Rect> buttons = WizardButtons(wizard);
        ASSERT_EQ(buttons.size(), 4u) << "the wizard's buttons, " << what;
        const ScreenShot before = m_desktop->Grab(wizard.rect);
        const Rect pages{wizard.rect.x, wizard.rect.y, wizard.rect.width, buttons[0].y - wizard.rect.y - 10};
        m_desktop->Click(buttons[button].CentreX(), buttons[button].CentreY());
        ASSERT_TRUE(m_desktop->WaitUntil(
            [&] { return m_desktop->Grab(wizard.rect).Difference(before, pages) > 0.0005; }, 10s))
            << what << " showed no other page";
        m_desktop->Settle();
    }

    // The first page's boxes in its last row, left to right.
    std::vector<CheckBox> LastRowOfBoxes(const TopWindow& wizard) {
        const std::vector<CheckBox> boxes = CheckBoxes(m_desktop->Grab(wizard.rect), wizard.rect);
        std::vector<CheckBox> row;
        for (const CheckBox& box : boxes) {
            if (!boxes.empty() && box.rect.y >= boxes.back().rect.y - 3) {
                row.push_back(box);
            }
        }
        return row;
    }

    // Ticks the box at that place of the first page's last row of boxes.
    void TickInLastRow(const TopWindow& wizard, std::size_t place, const std::string& what) {
        std::vector<CheckBox> row = LastRowOfBoxes(wizard);
        ASSERT_GT(row.size(), place) << what;
        ASSERT_FALSE(row[place].ticked) << what << " is ticked already";
        m_desktop->Click(row[place].rect.CentreX(), row[place].rect.CentreY());
        ASSERT_TRUE(m_desktop->WaitUntil(
            [&] {
                row = LastRowOfBoxes(wizard);
                return row.size() > place && row[place].ticked;
            },
            5s))
            << what << " is not ticked after a click on it";
    }

    // The scheme's import button, the last button of the first page above the
    // wizard's own row: it brings the toolkit's file chooser, which is cancelled.
    void OpenAndCancelTheSchemeChooser(const TopWindow& wizard) {
        const ScreenShot shot = m_desktop->Grab(wizard.rect);
        const int row = WizardButtons(wizard).front().y;
        std::optional<Rect> import;
        for (int y = row - 20; y > wizard.rect.y && !import; --y) {
            for (const Rect& button : FindButtons(shot, y, wizard.rect.x + wizard.rect.width / 2, wizard.rect.Right())) {
                if (button.width > 30 && button.width < 200 && button.Right() > wizard.rect.x + wizard.rect.width * 4 / 5) {
                    import = button;
                }
            }
        }
        ASSERT_TRUE(import) << "no import button on the first page";
        m_desktop->Click(import->CentreX(), import->CentreY());
        const std::optional<TopWindow> chooser = WaitForDialog("the scheme's file chooser", {wizard});
        ASSERT_TRUE(chooser);
        m_desktop->Settle(1s);
        m_desktop->Key("Escape");
        ASSERT_TRUE(m_desktop->WaitUntil(
            [&] { return !m_desktop->FindWindow([&](const TopWindow& w) { return w.id == chooser->id; }); }, 10s))
            << "Escape left the file chooser open";
        m_desktop->Click(wizard.rect.CentreX(), wizard.rect.y - 8);
        m_desktop->Settle();
    }

    // The report of the ribbon button through every page of its wizard into the
    // folder; its custom trend box is at that place of the first page's last row.
    void WalkTheWizard(int button, std::size_t customPlace, const std::string& what, const fs::path& folder) {
        ClickIcon(4125, button);
        const std::optional<TopWindow> wizard = WaitForDialog(what);
        ASSERT_TRUE(wizard);
        m_desktop->Settle(1s);
        ASSERT_NO_FATAL_FAILURE(OpenAndCancelTheSchemeChooser(*wizard));
        ASSERT_NO_FATAL_FAILURE(TickInLastRow(*wizard, customPlace, "the custom trend scheme"));
        ASSERT_NO_FATAL_FAILURE(TickInLastRow(*wizard, customPlace + 1, "the harmonic trend charts"));
        for (const char* page : {"the trend page", "the harmonics", "the high-order harmonics", "the interharmonics"}) {
            ASSERT_NO_FATAL_FAILURE(PressAndSeeChange(*wizard, 1, std::string("Next to ") + page));
        }
        const std::vector<Rect> buttons = WizardButtons(*wizard);
        ASSERT_EQ(buttons.size(), 4u);
        m_desktop->Click(buttons[2].CentreX(), buttons[2].CentreY());
        ASSERT_NO_FATAL_FAILURE(ChooseFolder(folder, {*wizard}));
        ASSERT_TRUE(WaitForDialog("the result of " + what, {*wizard}, 180s));
        m_desktop->Key("Escape");  // do not open it
        ASSERT_TRUE(WaitForNoDialog());
    }
};

TEST_F(QuietWizards, BothReportWizardsWalkedPageByPageLeaveNothingOnTheErrorOutput) {
    const fs::path data = m_temp / "sample";
    Generate({"sample", data.string()}, m_logs / "gen.log");
    for (const char* folder : {"rtf", "xlsx"}) {
        fs::create_directories(m_temp / folder);
    }
    // The RTF report's trend charts chosen last time: its custom scheme may be ticked.
    RememberScratchFolder();
    std::ofstream(kProgramFolder / "Ondrava.ini", std::ios::app) << "[RtfReport]\nIsTrend=1\n";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenFolder(data));
    ASSERT_TRUE(WaitForNoDialog());
    AwayFromButtons();

    // The RTF report's custom scheme box opens its last row; the spreadsheet
    // report's follows the spectrum and ITIC boxes.
    ASSERT_NO_FATAL_FAILURE(WalkTheWizard(1, 0, "the RTF report's wizard", m_temp / "rtf"));
    ASSERT_NO_FATAL_FAILURE(WalkTheWizard(0, 2, "the spreadsheet report's wizard", m_temp / "xlsx"));
    for (const char* folder : {"rtf", "xlsx"}) {
        EXPECT_FALSE(fs::is_empty(m_temp / folder)) << "no report in " << folder;
    }

    m_desktop->Key("alt+F4");
    ASSERT_TRUE(WaitForDialog("the exit question"));
    m_desktop->Key("Return");
    EXPECT_TRUE(m_program->WaitForExit(10s)) << "the program still runs 10 s after the close";
    std::istringstream output(ReadFile(m_logs / "program.log"));
    for (std::string line; std::getline(output, line);) {
        ADD_FAILURE() << "the program said: " << line;
    }
}

}  // namespace
}  // namespace journey
