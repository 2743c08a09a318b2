// Where a window stands when it is not maximised: whole within its monitor's work
// area, on a laptop's screen and a desktop's, and shown maximised it comes back there.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include "EventPump.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Screen.h"

namespace {

TEST(Screen, ARestoredWindowLiesWithinTheWorkAreaAndKeepsItsMinimum)
{
    struct Case {
        const char* row;
        wxRect work;
        wxSize wanted;
        wxSize minimum;
        wxRect restored;
    };
    const Case cases[] = {
        {"a laptop's screen: the asked size, the full height", {0, 0, 1366, 768}, {1024, 768}, {950, 740},
         {171, 0, 1024, 768}},
        {"a desktop's: centred", {0, 0, 1920, 1080}, {1024, 768}, {950, 740}, {448, 156, 1024, 768}},
        {"a panel at the top takes part of the screen", {0, 30, 1366, 738}, {1024, 768}, {950, 700},
         {171, 30, 1024, 738}},
        {"a second monitor to the right", {1920, 0, 1280, 1024}, {1024, 768}, {950, 740}, {2048, 128, 1024, 768}},
        {"a screen lower than the minimum: the minimum from the top-left corner", {0, 0, 1024, 600}, {1024, 768},
         {950, 740}, {0, 0, 1024, 740}},
        {"no minimum", {0, 0, 800, 600}, {1024, 768}, wxDefaultSize, {0, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::RestoredRect(c.work, c.wanted, c.minimum), c.restored) << c.row;
    }
}

// A frame shown maximised takes its restored place within the work area first: a
// window manager restores it there.
TEST(Screen, AFrameShownMaximisedIsRestoredWithinTheWorkArea)
{
    ui::Frame frame;
    ASSERT_TRUE(frame.Create(L"restored"));
    frame.GetFrame()->SetMinSize(wxSize(400, 300));
    frame.GetFrame()->SetSize(wxSize(5000, 4000));
    frame.ShowWindow(ui::kShowMaximized);
    uitest::PumpUntil([&] { return frame.GetFrame()->IsShown(); });
    frame.GetFrame()->Maximize(false);
    int rounds = 0;
    uitest::PumpUntil([&] { return ++rounds > 20; });
    const wxRect work = ui::WorkAreaOf(*frame.GetFrame());
    EXPECT_TRUE(work.Contains(frame.GetFrame()->GetRect())) << "restored at " << frame.GetFrame()->GetRect().x << ","
                                                            << frame.GetFrame()->GetRect().y << " "
                                                            << frame.GetFrame()->GetRect().width << "x"
                                                            << frame.GetFrame()->GetRect().height;
    frame.DestroyWindow();
}

// A frame whose least size is more than the screen has (the main window's 740 pixels
// on a screen of 720) keeps no more than the work area, so that maximised its foot
// stays on the screen; a least size the screen has room for stays as it was.
TEST(Screen, AFrameKeepsAtLeastItsMinimumButNoMoreThanTheWorkArea)
{
    ui::Frame frame;
    ASSERT_TRUE(frame.Create(L"minimum"));
    const wxSize work = ui::WorkAreaOf(*frame.GetFrame()).GetSize();
    struct Case {
        const char* row;
        wxSize asked;
        wxSize kept;
    };
    const Case cases[] = {
        {"room for it", {950, 600}, {950, 600}},
        {"higher than the screen", {950, work.y + 20}, {950, work.y}},
        {"wider than the screen", {work.x + 1, 600}, {work.x, 600}},
    };
    for (const Case& c : cases) {
        frame.SetMinTrackSize(c.asked.x, c.asked.y);
        EXPECT_EQ(frame.GetFrame()->GetMinSize(), c.kept) << c.row;
    }
    frame.DestroyWindow();
}

}  // namespace
