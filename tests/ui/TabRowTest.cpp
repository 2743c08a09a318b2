// A tab row that keeps its captions whole: side by side from its indent while they
// fit, else scrolled a tab at a time by two arrows at its right end, the tab in front
// brought into view.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TabRow.h"

namespace {

using ui::TabRow;
using ui::TabRowLayout;
using ui::TabSpan;

// In a row 300 wide that scrolls, these leave 300 - 2 * 20 - 5 = 255 for tabs, from 5 to 260.
constexpr int kTabRowArrow = 20;
constexpr int kTabRowIndent = 5;

// The tabs in view as "left+width" texts, "-" for one out of view.
std::vector<std::string> TabPlaces(const TabRowLayout& layout) {
    std::vector<std::string> places;
    for (const std::optional<TabSpan>& tab : layout.tabs) {
        // A tab out of view still takes an entry, so a text's index stays the tab's index.
        places.push_back(tab ? std::to_string(tab->left) + "+" + std::to_string(tab->width) : "-");
    }
    return places;
}

TEST(TabRowTest, TabsInViewAreWholeAndTheArrowsStandAtTheRowsEnd) {
    struct Case {
        const char* what;
        std::vector<int> widths;
        int row;
        std::size_t first;
        // May differ from the first tab asked for: the layout lowers one that lies too far along.
        std::size_t shownFirst;
        std::vector<std::string> places;
        bool canGoBack;
        bool canGoForward;
    };
    // Widths 100, 150, 120 and 90 need 5 + 460, so a row of 300 scrolls. From tab 0, 100 + 150 =
    // 250 fits in 255; from tab 1, 150 + 120 = 270 does not, so it stands alone; from tab 2, 120 +
    // 90 = 210 reaches the end, which makes 2 the furthest first tab, also when 3 is asked for.
    const Case cases[] = {
        {"room for all: no arrows, side by side", {100, 150, 120}, 400, 0, 0, {"5+100", "105+150", "255+120"}, false,
         false},
        {"exactly the room", {100, 200}, 305, 0, 0, {"5+100", "105+200"}, false, false},
        {"room for all: a first tab asked for is the first", {100, 150, 120}, 400, 2, 0,
         {"5+100", "105+150", "255+120"}, false, false},
        {"too narrow: whole tabs in what the arrows leave", {100, 150, 120, 90}, 300, 0, 0,
         {"5+100", "105+150", "-", "-"}, false, true},
        {"scrolled by one", {100, 150, 120, 90}, 300, 1, 1, {"-", "5+150", "-", "-"}, true, true},
        {"scrolled to the last: the last tabs whole", {100, 150, 120, 90}, 300, 2, 2, {"-", "-", "5+120", "125+90"},
         true, false},
        {"no further than the last tab shows", {100, 150, 120, 90}, 300, 3, 2, {"-", "-", "5+120", "125+90"}, true,
         false},
        {"a tab wider than the room shows alone, cut to it", {100, 400, 100}, 300, 1, 1, {"-", "5+255", "-"}, true,
         true},
        {"the last tab wider than the room is the last first", {100, 400}, 300, 5, 1, {"-", "5+255"}, true, false},
        {"a row narrower than its arrows still shows its first tab", {100, 100}, 30, 0, 0, {"5+0", "-"}, false, true},
        {"no tabs", {}, 300, 0, 0, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TabRowLayout layout = TabRow(c.widths, c.row, kTabRowArrow, kTabRowIndent).From(c.first);
        EXPECT_EQ(layout.first, c.shownFirst);
        EXPECT_EQ(TabPlaces(layout), c.places);
        EXPECT_EQ(layout.canGoBack, c.canGoBack);
        EXPECT_EQ(layout.canGoForward, c.canGoForward);
        // In the row of 30 the forward arrow must end at 5 + 2 * 20 = 45, past the row's end,
        // because the arrows never move left over the indent.
        if (layout.scrolls) {
            // Back, then forward, at the row's right end, beyond every tab in view.
            EXPECT_EQ(layout.forward.Right(), std::max(c.row, kTabRowIndent + 2 * kTabRowArrow));
            EXPECT_EQ(layout.back.Right(), layout.forward.left);
            for (const std::optional<TabSpan>& tab : layout.tabs) {
                EXPECT_TRUE(!tab || tab->Right() <= layout.back.left) << "a tab under the arrows";
            }
        }
    }
}

TEST(TabRowTest, ArrowsWheelAndTheChosenTabMoveTheRowWithinItsTabs) {
    // Four tabs in a row that shows two whole: first tabs 0, 1 and 2 are worth showing.
    const TabRow row({100, 150, 120, 90}, 300, kTabRowArrow, kTabRowIndent);
    const TabRowLayout start = row.From(0);
    // The middles of the arrows, 270 and 290. They serve for the layouts from tabs 1 and 2 as
    // well, since the arrows stand by the row's width and not by its first tab.
    const int back = start.back.left + kTabRowArrow / 2;
    const int forward = start.forward.left + kTabRowArrow / 2;
    EXPECT_EQ(start.ArrowStepAt(back), 0) << "nothing before the first tab";
    EXPECT_EQ(start.ArrowStepAt(forward), 1);
    EXPECT_EQ(start.ArrowStepAt(50), 0) << "a click on a tab is the tab's";
    EXPECT_EQ(row.From(1).ArrowStepAt(back), -1);
    EXPECT_EQ(row.From(2).ArrowStepAt(forward), 0) << "the last tab is in view";
    // 290 would hit the forward arrow of a scrolled row this wide, but these tabs end at 205 and
    // need no arrows.
    EXPECT_EQ(TabRow({100, 100}, 300, kTabRowArrow, kTabRowIndent).From(0).ArrowStepAt(290), 0)
        << "a row without arrows";

    struct Step {
        std::size_t first;
        int steps;
        std::size_t expected;
    };
    // Results stay within 0 to 2, also for leaps of five either way; the first tab is unsigned, so
    // going back past 0 must stop there and not wrap. No steps at all still pulls a first tab of 3
    // back to 2.
    for (const Step& s : {Step{0, 1, 1}, Step{1, 1, 2}, Step{2, 1, 2}, Step{2, -1, 1}, Step{0, -1, 0}, Step{0, 5, 2},
                          Step{2, -5, 0}, Step{3, 0, 2}}) {
        EXPECT_EQ(row.Scrolled(s.first, s.steps), s.expected) << s.first << " scrolled by " << s.steps;
    }

    struct Chosen {
        const char* what;
        std::size_t first;
        std::size_t chosen;
        std::size_t expected;
    };
    // Tab 2 comes first because tabs 1 and 2 together need 270 of the 255 there is. Tab 3 needs
    // only 210 together with tab 2, so the row stops at 2.
    const Chosen chosen[] = {
        {"in view: the row stays", 0, 1, 0},
        {"behind the last in view: it comes first where its neighbour leaves no room", 0, 2, 2},
        {"the last: the least move that shows it whole, its neighbour before it", 0, 3, 2},
        {"before the first: it becomes the first", 2, 0, 0},
        {"the first itself", 2, 2, 2},
        {"beyond the tabs: the row stays", 1, 9, 1},
    };
    for (const Chosen& c : chosen) {
        const std::size_t first = row.BringingIntoView(c.first, c.chosen);
        EXPECT_EQ(first, c.expected) << c.what;
        // The row has four tabs, so the chosen 9 has no entry in the layout to look up.
        if (c.chosen < 4) {
            EXPECT_TRUE(row.From(first).tabs[c.chosen].has_value()) << c.what << ": not in view";
        }
    }
    EXPECT_EQ(TabRow({100, 150}, 400, kTabRowArrow, kTabRowIndent).BringingIntoView(0, 1), 0u)
        << "a row that holds all";
}

}  // namespace
