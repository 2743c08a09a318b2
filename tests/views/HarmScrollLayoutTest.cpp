// Where the harmonic scroll view stacks its phase charts, which of them an update
// refills, and how the histogram frame shares its width with the panel.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "views/HarmScrollLayout.h"

namespace {

// Both tests run a table of named cases through a plain calculation, with no window involved. The
// first hands a phase mask, a client size and a scroll position to Compute and gathers the tops of
// the boxes marked shown. The second changes one field of a stored selection and compares it with
// the original through HarmPhasesToFill. In both, array index and mask bit stand for the phase, 0
// to 3 for L1, L2, L3 and N.
TEST(HarmScrollLayout, StacksShownPhasesAndScrollsFourInALowClient)
{
    struct Case {
        const char* row;
        std::uint32_t shown;
        int height, scrollY;
        std::vector<int> tops;  // of the shown charts, in phase order
        int chartHeight, scrollHeight;
    };
    // Up to three charts divide the client height evenly and ignore the scroll position. With
    // four, a client below 720 gives a chart a third of its height: 719 / 3 = 239, so the stack is
    // 4 * 239 = 956 high. Scrolled by 150 in a client of 600, the first top is -150 and the next
    // 200 lower.
    const Case cases[] = {
        {"nothing shown", 0x0, 600, 0, {}, 0, 1},
        {"one phase takes the client", 0x1, 500, 0, {0}, 500, 1},
        {"L2 and N share it", 0xA, 501, 0, {0, 250}, 250, 1},
        {"three phases in a low client do not scroll", 0x7, 300, 40, {0, 100, 200}, 100, 1},
        {"four phases at 720", 0xF, 720, 0, {0, 180, 360, 540}, 180, 1},
        {"four phases at 719 scroll", 0xF, 719, 0, {0, 239, 478, 717}, 239, 956},
        {"scrolled down", 0xF, 600, 150, {-150, 50, 250, 450}, 200, 800},
    };
    for (const Case& c : cases) {
        const HarmScrollLayout layout = HarmScrollLayout::Compute(c.shown, 640, c.height, c.scrollY);
        std::vector<int> tops;
        for (int phase = 0; phase < 4; ++phase) {
            const HarmScrollLayout::Box& box = layout.charts[static_cast<std::size_t>(phase)];
            // Bit n of the mask is phase n, so 0xA shows phases 1 and 3.
            EXPECT_EQ(box.shown, ((c.shown >> phase) & 1u) != 0) << c.row << " phase " << phase;
            if (box.shown) {
                tops.push_back(box.top);
                EXPECT_EQ(box.height, c.chartHeight) << c.row;
                EXPECT_EQ(box.width, 640) << c.row;
            }
        }
        EXPECT_EQ(tops, c.tops) << c.row;
        EXPECT_EQ(layout.scrollWidth, 1) << c.row;
        EXPECT_EQ(layout.scrollHeight, c.scrollHeight) << c.row;
    }
}

TEST(HarmScrollLayout, AnUpdateRefillsEveryShownChartOnlyWhenTheChartsChange)
{
    CHarmSelection stored;
    stored.itemId = 2000;
    stored.valueType = 1;
    stored.ticked[3] = stored.ticked[4] = 1;
    stored.showMaximum = stored.showAverage = 1;
    stored.phase = 0;
    struct Case {
        const char* row;
        void (*change)(CHarmSelection&);
        std::array<std::uint32_t, 4> shown;
        std::array<bool, 4> filled;
    };
    // A change of family, value type, orders, ticked bars or statistic refills the shown charts
    // whatever the phase says. Otherwise just the chart of the new phase is filled, and with phase
    // 2 hidden that is none.
    const Case cases[] = {
        {"the same selection refills its own phase", [](CHarmSelection&) {}, {1, 1, 0, 0}, {true, false, false, false}},
        {"only the phase changed: that phase", [](CHarmSelection& s) { s.phase = 1; }, {1, 1, 0, 0},
         {false, true, false, false}},
        {"a phase not shown: nothing", [](CHarmSelection& s) { s.phase = 2; }, {1, 1, 0, 0},
         {false, false, false, false}},
        {"another family: every shown phase", [](CHarmSelection& s) { s.itemId = 7000; }, {1, 0, 1, 1},
         {true, false, true, true}},
        {"another value type", [](CHarmSelection& s) { s.valueType = 0; }, {1, 1, 0, 0}, {true, true, false, false}},
        {"the other orders", [](CHarmSelection& s) { s.mode = 1; }, {1, 1, 0, 0}, {true, true, false, false}},
        {"another ticked bar", [](CHarmSelection& s) { s.ticked[0] = 1; }, {0, 1, 1, 0}, {false, true, true, false}},
        {"another statistic", [](CHarmSelection& s) { s.showCp95 = 1; }, {1, 1, 1, 1}, {true, true, true, true}},
        {"the bars found in the data do not count", [](CHarmSelection& s) { s.bars = {3}; }, {1, 1, 0, 0},
         {true, false, false, false}},
    };
    for (const Case& c : cases) {
        // A fresh copy per row keeps one case's change out of the next.
        CHarmSelection next = stored;
        c.change(next);
        EXPECT_EQ(HarmPhasesToFill(stored, next, c.shown), c.filled) << c.row;
    }
}

}  // namespace
