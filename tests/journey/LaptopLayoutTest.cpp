// A laptop's screen, 1366 x 768 under openbox, in English and in Chinese: the All
// Data view's trend panel and harmonic histogram panel show that they scroll and
// their last controls answer once scrolled to, the event pane opens wide enough for
// its list, the report wizard's first page, taller than the screen, shows its
// scroll bar and Escape closes the fresh wizard; restored from maximised, the main
// window stands on the screen.
//
// A scroll bar a user can see is the theme's slider drawn beside the content
// while the pointer is elsewhere; the theme's overlay indicators are not drawn then.

#include <gtest/gtest.h>

#include "tests/journey/JourneyFixture.h"

namespace journey {
namespace {

// The theme's scroll bar slider.
constexpr Rgb kSlider{126, 129, 130};
// A slider's pixels in a scroll bar's column: some 40 pixels long, 6 wide at least.
constexpr int kSliderPixels = 200;
// The event pane's width when it opened at its old fixed width.
constexpr int kNarrowEventPane = 160;

class LaptopJourney : public Journey {
protected:
    // The road: the sample opened, the All Data view, its trend panel and event
    // pane, then the RTF report's wizard.
    void Drive() {
        const KeptFiles kept({kProgramFolder / "Ondrava.ini", kProgramFolder / "OndravaLog.log"});
        const fs::path data = m_temp / "sample";
        Generate({"sample", data.string()}, m_logs / "gen.log");
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_NO_FATAL_FAILURE(OpenFolder(data));
        ASSERT_TRUE(WaitForNoDialog());
        AwayFromButtons();
        m_desktop->Settle(1s);
        ASSERT_NO_FATAL_FAILURE(ClickIcon(4126, 2));
        m_desktop->Settle(1s);

        // Three groups of tabs: the event lists at the left, the waveforms and the
        // trends at the right.
        std::vector<TabRow> rows = TabRows();
        ASSERT_EQ(rows.size(), 3u) << "the All Data view's three tab rows";
        std::sort(rows.begin(), rows.end(), [](const TabRow& a, const TabRow& b) {
            return a.strip.x != b.strip.x ? a.strip.x < b.strip.x : a.strip.y < b.strip.y;
        });
        EXPECT_GT(rows[0].strip.width, kNarrowEventPane) << "the event pane opened at its old narrow width";
        const TabRow& trends = rows[2];
        const Rect& frame = m_frame->rect;
        const int bottom = frame.Bottom() - 30;
        // The trend pane's side panel and its scroll bar at the frame's right edge.
        const Rect panel{frame.Right() - 260, trends.strip.Bottom(), 260, bottom - trends.strip.Bottom()};
        const Rect bar{frame.Right() - 18, panel.y, 16, panel.height};
        ScreenShot shot = m_desktop->Grab(frame);
        EXPECT_GT(CountNear(shot, bar, kSlider, 12), kSliderPixels) << "the trend panel shows no scroll bar";
        std::vector<CheckBox> boxes = CheckBoxes(shot, panel);
        ASSERT_FALSE(boxes.empty()) << "no box in the trend panel";

        // Scrolled down by clicks below the slider, as on any scroll bar: the last
        // box, AVG (ticked), comes into sight and answers a click.
        for (int click = 0; click < 6; ++click) {
            m_desktop->Click(bar.CentreX(), bar.Bottom() - 4);
        }
        AwayFromButtons();
        shot = m_desktop->Grab(frame);
        boxes = CheckBoxes(shot, panel);
        ASSERT_FALSE(boxes.empty()) << "no box in the scrolled trend panel";
        const CheckBox avg = boxes.back();
        EXPECT_TRUE(avg.ticked) << "the panel's last box in sight is not AVG";
        const Rect chart{trends.strip.x + 80, trends.strip.Bottom() + 80, panel.x - trends.strip.x - 120,
                         bottom - trends.strip.Bottom() - 100};
        m_desktop->Click(avg.rect.CentreX(), avg.rect.CentreY());
        AwayFromButtons();
        EXPECT_TRUE(WaitForChange(shot, chart)) << "the chart stayed as it was after AVG was clicked";

        ASSERT_NO_FATAL_FAILURE(UseTheHistogramPanel(trends, bottom));

        // The RTF report's wizard: its first page is taller than the screen and
        // shows so.
        ASSERT_NO_FATAL_FAILURE(ClickIcon(4125, 1));
        const std::optional<TopWindow> wizard = WaitForDialog("the report wizard");
        ASSERT_TRUE(wizard);
        AwayFromButtons();
        m_desktop->Settle(1s);
        EXPECT_LE(wizard->rect.Bottom(), m_screen.height) << "the wizard runs off the screen";
        const Rect pageBar{wizard->rect.Right() - 40, wizard->rect.y + 40, 36, wizard->rect.height - 120};
        EXPECT_GT(CountNear(m_desktop->Grab(wizard->rect), pageBar, kSlider, 12), kSliderPixels)
            << "the wizard's page shows no scroll bar";
        // Escape closes it as Cancel does, though nothing inside it was clicked yet.
        m_desktop->Key("Escape");
        EXPECT_TRUE(WaitForNoDialog(10s)) << "Escape did not close the fresh wizard";
        if (m_desktop->FindWindow([&](const TopWindow& w) { return w.id == wizard->id; })) {
            // Closed through the window manager (Alt+F4 in openbox), as Cancel does.
            m_desktop->Key("alt+F4");
            ASSERT_TRUE(WaitForNoDialog());
        }
    }

    // The harmonic histogram tab of the trends: its selection panel, lower than the
    // pane, shows its scroll bar; scrolled down with it, its last controls come into
    // sight, and "Select all" ticks the orders there and redraws the charts.
    void UseTheHistogramPanel(const TabRow& trends, int bottom) {
        const Rect& frame = m_frame->rect;
        const Rect& tab = trends.tabs.back();
        m_desktop->Click(tab.CentreX(), tab.CentreY());
        AwayFromButtons();
        m_desktop->Settle(2s);
        const Rect panel{frame.Right() - 330, trends.strip.Bottom(), 330, bottom - trends.strip.Bottom()};
        const Rect bar{frame.Right() - 18, panel.y, 16, panel.height};
        ScreenShot shot = m_desktop->Grab(frame);
        EXPECT_GT(CountNear(shot, bar, kSlider, 12), kSliderPixels) << "the histogram panel shows no scroll bar";
        for (int click = 0; click < 12; ++click) {
            m_desktop->Click(bar.CentreX(), bar.Bottom() - 4);
        }
        AwayFromButtons();
        shot = m_desktop->Grab(frame);
        // Defaults and Select all, side by side at the panel's foot.
        std::vector<Rect> buttons;
        for (int y = panel.Bottom() - 2; y > panel.y && buttons.size() != 2; --y) {
            buttons = FindButtons(shot, y, panel.x, bar.x - 2);
        }
        ASSERT_EQ(buttons.size(), 2u) << "Defaults and Select all are out of reach";
        const auto ticked = [&](const ScreenShot& in) {
            const std::vector<CheckBox> boxes = CheckBoxes(in, Rect{panel.x, panel.y, bar.x - panel.x, panel.height});
            return std::count_if(boxes.begin(), boxes.end(), [](const CheckBox& box) { return box.ticked; });
        };
        const long before = ticked(shot);
        const Rect charts{trends.strip.x + 80, panel.y + 40, panel.x - trends.strip.x - 120, panel.height - 80};
        m_desktop->Click(buttons[1].CentreX(), buttons[1].CentreY());
        AwayFromButtons();
        EXPECT_TRUE(WaitForChange(shot, charts)) << "the charts stayed as they were after Select all";
        EXPECT_TRUE(m_desktop->WaitUntil([&] { return ticked(m_desktop->Grab(frame)) > before; }, 5s))
            << "Select all ticked no order in sight";
    }
};

class LaptopInEnglish : public LaptopJourney {
public:
    LaptopInEnglish() {
        m_screen = kLaptopScreen;
        m_language = Language::English;
    }
};

class LaptopInChinese : public LaptopJourney {
public:
    LaptopInChinese() { m_screen = kLaptopScreen; }
};

TEST_F(LaptopInEnglish, TheAllDataViewAndTheReportWizardFitTheScreen) { Drive(); }

// Restored from maximised by its title bar's button, the main window stands whole on
// the screen, its title bar in reach: placed by the window manager it lay with its
// corner in the screen's middle, half off the screen.
TEST_F(LaptopInEnglish, ARestoredMainWindowStandsOnTheScreen) {
    const KeptFiles kept({kProgramFolder / "Ondrava.ini", kProgramFolder / "OndravaLog.log"});
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const Rect maximised = m_frame->rect;
    // The middle one of the three buttons at the title bar's right end.
    m_desktop->Click(maximised.Right() - 27, maximised.y - 10);
    std::optional<TopWindow> restored;
    ASSERT_TRUE(m_desktop->WaitUntil(
        [&] {
            restored = m_desktop->FindWindow([&](const TopWindow& w) { return w.id == m_frame->id; });
            return restored && restored->rect.width < maximised.width;
        },
        10s))
        << "the window was not restored";
    const Rect& rect = restored->rect;
    EXPECT_GE(rect.x, 0);
    EXPECT_GE(rect.y - 10, 0) << "the title bar is above the screen";
    EXPECT_LE(rect.Right(), m_screen.width);
    EXPECT_LE(rect.Bottom(), m_screen.height);
}

TEST_F(LaptopInChinese, TheAllDataViewAndTheReportWizardFitTheScreen) { Drive(); }

}  // namespace
}  // namespace journey
