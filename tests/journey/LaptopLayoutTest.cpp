// A laptop's screen, 1366 x 768 under openbox, in English and in Chinese: the All
// Data view's trend panel and harmonic histogram panel show that they scroll and
// their last controls answer once scrolled to, the event pane opens wide enough for
// its list, the report wizard's first page, taller than the screen, shows its
// scroll bar and Escape closes the fresh wizard; restored from maximised, the main
// window stands on the screen. The smallest laptop's screen, 1280 x 720: the main
// window, maximised, shows its status bar, and every window the user opens on the
// way (the data selection, both report wizards, the device dialog with its help and
// guide, the colour scheme, the language choice, the about box, the waveform
// record's settings) lies within the screen; Escape closes the Word report's wizard
// after Next, and the device dialog after its guide.
//
// A scroll bar a user can see is the theme's slider drawn beside the content
// while the pointer is elsewhere; the theme's overlay indicators are not drawn then.

#include <gtest/gtest.h>

#include <functional>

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
        // The trend pane's side panel and its scroll bar at the frame's right edge: as
        // wide as its quantity list's longest entry needs, within half the pane.
        const Rect panel{frame.Right() - 420, trends.strip.Bottom(), 420, bottom - trends.strip.Bottom()};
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

// The smallest laptop's screen: every window within it, Escape where focus was lost.
class SmallScreenJourney : public Journey {
protected:
    void ExpectOnScreen(const TopWindow& window, const std::string& what) {
        const Rect& r = window.rect;
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.Right() <= m_screen.width && r.Bottom() <= m_screen.height)
            << what << " lies at " << r.x << "," << r.y << " " << r.width << "x" << r.height << ", off the screen";
    }

    // The dialog the action opens: on the screen, then closed with Escape.
    void OpenAndEscape(const std::string& what, const std::function<void()>& open) {
        open();
        const std::optional<TopWindow> dialog = WaitForDialog(what);
        ASSERT_TRUE(dialog);
        ExpectOnScreen(*dialog, what);
        m_desktop->Key("Escape");
        EXPECT_TRUE(WaitForNoDialog(10s)) << "Escape did not close " << what;
    }

    // The ribbon's tab to the right of the one in front.
    void NextRibbonTab() {
        const std::optional<Rect> front =
            FindRibbonFrontTab(m_desktop->Grab(m_frame->rect), Rect{m_frame->rect.x, m_frame->rect.y, 500, 24});
        ASSERT_TRUE(front) << "no ribbon tab in front";
        m_desktop->Click(front->Right() + front->width / 2 + 8, front->CentreY());
        AwayFromButtons();
    }

    void Drive() {
        const fs::path data = m_temp / "sample";
        Generate({"sample", data.string()}, m_logs / "gen.log");
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        // Maximised, the frame and its status bar at its foot lie on the screen.
        ExpectOnScreen(*m_frame, "the main window");

        ASSERT_NO_FATAL_FAILURE(ClickIcon(4132, 0));
        ASSERT_NO_FATAL_FAILURE(ChooseFolder(data));
        const std::optional<TopWindow> selection = WaitForDialog("the data selection");
        ASSERT_TRUE(selection);
        ExpectOnScreen(*selection, "the data selection");
        m_desktop->Key("Escape");
        ASSERT_TRUE(WaitForNoDialog(10s));
        ASSERT_NO_FATAL_FAILURE(OpenFolder(data));
        ASSERT_TRUE(WaitForNoDialog());
        AwayFromButtons();
        m_desktop->Settle(1s);

        OpenAndEscape("the spreadsheet report's wizard", [&] { ClickIcon(4125, 0); });
        ASSERT_NO_FATAL_FAILURE(NextAndEscape());
        OpenAndEscape("the device dialog", [&] { ClickIcon(4132, 1); });
        ASSERT_NO_FATAL_FAILURE(TheDeviceGuideAndEscape());

        // The waveform record from the next tab of the ribbon: the window shows it
        // within the screen, and its analysis settings.
        const std::vector<fs::path> records(fs::directory_iterator(data / "WAVE"), fs::directory_iterator());
        ASSERT_EQ(records.size(), 1u);
        Rect statisticTab;
        ASSERT_NO_FATAL_FAILURE(OpenWaveRecord(records.front(), statisticTab));
        ASSERT_TRUE(WaitForDialog("the question to discard the statistic data"));
        // Yes by its key: the question keeps the data on Return.
        m_desktop->Key("alt+y");
        ASSERT_TRUE(WaitForTitleWith(records.front()));
        ASSERT_TRUE(WaitForTheAnalysis()) << "the analysis did not end";
        AwayFromButtons();
        const std::optional<TopWindow> frame =
            m_desktop->FindWindow([&](const TopWindow& w) { return w.id == m_frame->id; });
        ASSERT_TRUE(frame);
        ExpectOnScreen(*frame, "the main window with the waveform record");
        OpenAndEscape("the analysis settings", [&] { ClickIcon(211, 0); });

        // The settings tab, the last one.
        ASSERT_NO_FATAL_FAILURE(NextRibbonTab());
        OpenAndEscape("the colour scheme", [&] { ClickIcon(4130, 0); });
        OpenAndEscape("the language choice", [&] { ClickIcon(4130, 1); });
        OpenAndEscape("the about box", [&] { ClickIcon(4139, 1); });
    }

    // The Word report's wizard: its custom trend scheme ticked (the last box of its
    // first page that may be ticked), Next, and Escape on the page reached.
    void NextAndEscape() {
        ASSERT_NO_FATAL_FAILURE(ClickIcon(4125, 1));
        const std::optional<TopWindow> wizard = WaitForDialog("the Word report's wizard");
        ASSERT_TRUE(wizard);
        ExpectOnScreen(*wizard, "the Word report's wizard");
        const Rect& w = wizard->rect;
        // Down to the page's foot, turned over a label at its left.
        m_desktop->Wheel(w.x + 40, w.CentreY(), 30);
        AwayFromButtons();
        const auto buttons = [&] { return FindButtons(m_desktop->Grab(w), w.Bottom() - 25, w.x, w.Right()); };
        ASSERT_EQ(buttons().size(), 4u) << "Back, Next, the report's button and Cancel";
        // Next may be pressed once its caption is drawn in the text's dark colour.
        const auto nextAllowed = [&] {
            const Rect next = buttons()[1];
            const ScreenShot shot = m_desktop->Grab(w);
            int dark = 0;
            for (int y = next.y; y < next.Bottom(); ++y) {
                for (int x = next.x; x < next.Right(); ++x) {
                    const Rgb p = shot.At(x, y);
                    dark += p.r < 100 && p.g < 100 && p.b < 100 ? 1 : 0;
                }
            }
            return dark > 10;
        };
        ASSERT_FALSE(nextAllowed()) << "Next may be pressed before the custom trend scheme is ticked";
        // The boxes above the buttons, the lowest last: ticking one may allow another
        // (the trend charts the custom scheme), so they are looked at again each time,
        // and a box clicked fewer times comes first (one not allowed yet is clicked
        // again once others were).
        std::map<std::pair<int, int>, int> clicks;
        for (int round = 0; round < 10 && !nextAllowed(); ++round) {
            const std::vector<CheckBox> boxes =
                CheckBoxes(m_desktop->Grab(w), Rect{w.x, w.y, w.width, buttons()[0].y - w.y});
            const CheckBox* chosen = nullptr;
            for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
                if (!box->ticked && (chosen == nullptr || clicks[{box->rect.x, box->rect.y}] <
                                                              clicks[{chosen->rect.x, chosen->rect.y}])) {
                    chosen = &*box;
                }
            }
            ASSERT_NE(chosen, nullptr) << "no box left to tick";
            ++clicks[{chosen->rect.x, chosen->rect.y}];
            m_desktop->Click(chosen->rect.CentreX(), chosen->rect.CentreY());
            AwayFromButtons();
            m_desktop->WaitUntil(nextAllowed, 2s);
        }
        ASSERT_TRUE(nextAllowed()) << "no box of the first page allowed Next";
        const Rect next = buttons()[1];
        const ScreenShot before = m_desktop->Grab(w);
        m_desktop->Click(next.CentreX(), next.CentreY());
        AwayFromButtons();
        ASSERT_TRUE(m_desktop->WaitUntil([&] { return m_desktop->Grab(w).Difference(before, w) > 0.05; }, 10s))
            << "Next did not show the next page";
        const std::optional<TopWindow> after = m_desktop->FindWindow([&](const TopWindow& t) { return t.id == wizard->id; });
        ASSERT_TRUE(after);
        ExpectOnScreen(*after, "the Word report's wizard on its next page");
        m_desktop->Key("Escape");
        EXPECT_TRUE(WaitForNoDialog(10s)) << "Escape did not close the wizard after Next";
        if (m_desktop->FindWindow([&](const TopWindow& t) { return t.id == wizard->id; })) {
            m_desktop->Key("alt+F4");
            ASSERT_TRUE(WaitForNoDialog());
        }
    }

    // The device dialog's help, from its link at the foot of its list, and the
    // guide from the help's link: each on the screen; the guide's OK closes both,
    // and Escape then closes the device dialog.
    void TheDeviceGuideAndEscape() {
        ASSERT_NO_FATAL_FAILURE(ClickIcon(4132, 1));
        const std::optional<TopWindow> device = WaitForDialog("the device dialog");
        ASSERT_TRUE(device);
        // The link: the blue text below the file list, above the buttons.
        const auto link = [&](const TopWindow& in, int from, int to) -> std::optional<Rect> {
            const ScreenShot shot = m_desktop->Grab(in.rect);
            for (int y = to; y > from; --y) {
                for (int x = in.rect.x; x < in.rect.Right(); ++x) {
                    const Rgb p = shot.At(x, y);
                    if (p.b > 180 && p.r < 90 && p.g < 90) {
                        return Rect{x + 20, y, 1, 1};
                    }
                }
            }
            return std::nullopt;
        };
        const std::optional<Rect> help = link(*device, device->rect.y + device->rect.height / 2, device->rect.Bottom() - 10);
        ASSERT_TRUE(help) << "no help link in the device dialog";
        m_desktop->Click(help->x, help->y);
        const std::optional<TopWindow> box = WaitForDialog("the device dialog's help", {*device});
        ASSERT_TRUE(box);
        ExpectOnScreen(*box, "the device dialog's help");
        const std::optional<Rect> guideLink = link(*box, box->rect.y, box->rect.Bottom() - 10);
        ASSERT_TRUE(guideLink) << "no guide link in the help";
        m_desktop->Click(guideLink->x, guideLink->y);
        const std::optional<TopWindow> guide = WaitForDialog("the transfer guide", {*device, *box});
        ASSERT_TRUE(guide);
        ExpectOnScreen(*guide, "the transfer guide");
        const std::vector<Rect> ok = FindButtons(m_desktop->Grab(guide->rect), guide->rect.Bottom() - 25,
                                                 guide->rect.x, guide->rect.Right());
        ASSERT_FALSE(ok.empty()) << "the guide's OK";
        m_desktop->Click(ok.back().CentreX(), ok.back().CentreY());
        ASSERT_TRUE(m_desktop->WaitUntil(
            [&] { return !m_desktop->FindWindow([&](const TopWindow& t) { return t.id == guide->id || t.id == box->id; }); },
            10s))
            << "the guide's OK left the help up";
        AwayFromButtons();
        m_desktop->Key("Escape");
        EXPECT_TRUE(WaitForNoDialog(10s)) << "Escape did not close the device dialog after its guide";
        if (m_desktop->FindWindow([&](const TopWindow& t) { return t.id == device->id; })) {
            m_desktop->Key("alt+F4");
            ASSERT_TRUE(WaitForNoDialog());
        }
    }
};

class SmallScreenInEnglish : public SmallScreenJourney {
public:
    SmallScreenInEnglish() {
        m_screen = kSmallLaptopScreen;
        m_language = Language::English;
    }
};

class SmallScreenInChinese : public SmallScreenJourney {
public:
    SmallScreenInChinese() { m_screen = kSmallLaptopScreen; }
};

TEST_F(SmallScreenInEnglish, EveryWindowLiesWithinTheScreen) { Drive(); }

TEST_F(SmallScreenInChinese, EveryWindowLiesWithinTheScreen) { Drive(); }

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
// the screen, its title bar in reach and its frame's borders within the screen: placed
// by the window manager it lay with its corner in the screen's middle, half off the
// screen, and sized before the manager had told its frame, its bottom border lay below
// the screen of the smallest laptop.
void ExpectRestoredOnTheScreen(const TopWindow& maximised, const ScreenSize& screen, Desktop& desktop) {
    // The middle one of the three buttons at the title bar's right end.
    desktop.Click(maximised.rect.Right() - 27, maximised.rect.y - 10);
    std::optional<TopWindow> restored;
    ASSERT_TRUE(desktop.WaitUntil(
        [&] {
            restored = desktop.FindWindow([&](const TopWindow& w) { return w.id == maximised.id; });
            return restored && restored->rect.width < maximised.rect.width;
        },
        10s))
        << "the window was not restored";
    desktop.Settle(1s);
    restored = desktop.FindWindow([&](const TopWindow& w) { return w.id == maximised.id; });
    ASSERT_TRUE(restored);
    const Rect& rect = restored->rect;
    const Rect& frame = restored->frame;
    EXPECT_GE(rect.y - 10, 0) << "the title bar is above the screen";
    EXPECT_TRUE(frame.x >= 0 && frame.y >= 0 && frame.Right() <= screen.width && frame.Bottom() <= screen.height)
        << "the restored window lies at " << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height
        << " with its frame, off the " << screen.width << "x" << screen.height << " screen";
}

TEST_F(LaptopInEnglish, ARestoredMainWindowStandsOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ExpectRestoredOnTheScreen(*m_frame, m_screen, *m_desktop);
}

TEST_F(SmallScreenInEnglish, ARestoredMainWindowStandsOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ExpectRestoredOnTheScreen(*m_frame, m_screen, *m_desktop);
}

TEST_F(LaptopInChinese, TheAllDataViewAndTheReportWizardFitTheScreen) { Drive(); }

}  // namespace
}  // namespace journey
