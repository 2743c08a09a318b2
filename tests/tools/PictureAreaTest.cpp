// The part of the screen the screenshot program takes a window's picture from.
#include <gtest/gtest.h>

#include "tools/screenshot/PictureArea.h"

namespace {

using screenshot::PictureArea;
using screenshot::ScreenArea;

constexpr ScreenArea kScreen{0, 0, 1600, 1000};

TEST(PictureArea, AMaximizedWindowIsTheWholeScreenWhereverItsFrameLies) {
    // Openbox puts a maximized frame's outer border one pixel off the screen.
    EXPECT_EQ(PictureArea({-1, -1, 1600, 1000}, kScreen, true), kScreen);
    EXPECT_EQ(PictureArea({0, 0, 1600, 1000}, kScreen, true), kScreen);
}

TEST(PictureArea, AnyOtherWindowIsItsRectangleWithoutWhatLiesOffTheScreen) {
    struct Case {
        ScreenArea window;
        ScreenArea expected;
    };
    const Case cases[] = {
        {{100, 50, 800, 600}, {100, 50, 800, 600}},
        {{-10, -20, 800, 600}, {0, 0, 790, 580}},
        {{1200, 900, 800, 600}, {1200, 900, 400, 100}},
        {{1700, 50, 800, 600}, {1700, 50, 0, 600}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PictureArea(c.window, kScreen, false), c.expected) << c.window.x << "," << c.window.y;
    }
}

}  // namespace
