// The widths of a tab row: whole captions while they fit, the widest giving up room
// first when they do not, and no tab out of sight or below the narrowest width.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "platform/ui/TabWidths.h"

namespace {

TEST(TabWidthsTest, CaptionsStayWholeWhileTheRowHoldsThemAndTheWidestGiveWayFirst) {
    struct Case {
        const char* what;
        std::vector<int> natural;
        int row;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"room for all, one tab wider than an even share", {150, 180, 220, 140, 140}, 1000,
         {150, 180, 220, 140, 140}},
        {"exactly the room", {100, 200}, 300, {100, 200}},
        {"the widest is cut to what the others leave", {100, 100, 400}, 400, {100, 100, 200}},
        {"the two widest share what is left", {100, 300, 400}, 500, {100, 200, 200}},
        {"too narrow for all: an even share", {300, 300, 300}, 300, {100, 100, 100}},
        {"never below the narrowest", {300, 300, 300}, 60, {40, 40, 40}},
        {"a tab narrower than the narrowest keeps its width", {30, 300}, 60, {30, 40}},
    };
    for (const Case& c : cases) {
        const std::vector<int> widths = ui::FitTabWidths(c.natural, c.row, 40);
        EXPECT_EQ(widths, c.expected) << c.what;
    }
}

}  // namespace
