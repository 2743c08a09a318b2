// The viewer's toolbar narrower than its tools: the buttons between two separators,
// the time box and the host's strip each stay whole and take a row more where the
// row has no room left, and the view lays its ruler, tree and waveform below every
// row, where a pane a few hundred pixels wide cut the time box and the strip off.
#include <gtest/gtest.h>

#include <algorithm>

#include "lib/viewer/panes/ToolBarWithTip.h"
#include "lib/viewer/panes/TracelumeCtrl.h"
#include "lib/viewer/panes/TracelumeRulerCtrl.h"
#include "lib/viewer/panes/TracelumeView.h"
#include "tests/viewer/panes/PanesTestSupport.h"

namespace {

using namespace tracelume;

constexpr double kRow = CToolBarWithTip::kHeight;

int ToolRowOf(const gfx::Rect& rect) { return static_cast<int>(rect.top / kRow); }

TEST(ToolBarRowsTest, ToolsTakeAnotherRowWhereTheirRowHasNoRoom) {
    // The buttons reach 315 pixels: runs end at 51 (pointer and picture), 179 (zoom),
    // 235 (start and end) and 315 (measure lines, grid, region); the time box
    // follows them without a gap, the strip 6 pixels after it.
    struct Case {
        const char* name;
        double width, timeBox, strip;
        int rows;
        int timeBoxRow;
        double timeBoxLeft;
        int stripRow;
        double stripLeft, stripWidth;
    };
    const Case cases[] = {
        {"wide: one row", 1000, 200, 200, 1, 0, 315, 0, 521, 200},
        {"exactly room for all", 721, 200, 200, 1, 0, 315, 0, 521, 200},
        {"a pixel less: the strip below", 720, 200, 200, 2, 0, 315, 1, 3, 200},
        {"the time box below, the strip beside it", 460, 150, 200, 2, 1, 3, 1, 159, 200},
        {"no strip, the time box just fits", 465, 150, 0, 1, 0, 315, -1, 0, 0},
        {"no strip, the time box a pixel short", 464, 150, 0, 2, 1, 3, -1, 0, 0},
        {"the last buttons below too", 300, 150, 200, 3, 1, 75, 2, 3, 200},
        {"a strip wider than any row is cut at the edge", 300, 150, 400, 3, 1, 75, 2, 3, 297},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CToolBarWithTip bar;
        EXPECT_EQ(bar.Arrange(c.width, c.timeBox, c.strip), c.rows * kRow);
        EXPECT_EQ(bar.Rows(), c.rows);
        const gfx::Rect box = bar.ButtonRect(kCmdTimeBox);
        EXPECT_EQ(ToolRowOf(box), c.timeBoxRow);
        EXPECT_EQ(box.left, c.timeBoxLeft);
        EXPECT_EQ(box.Width(), c.timeBox) << "the time box is never narrowed";
        const gfx::Rect strip = bar.StripRect();
        if (c.stripRow < 0) {
            EXPECT_TRUE(strip.IsEmpty());
        } else {
            EXPECT_EQ(ToolRowOf(strip), c.stripRow);
            EXPECT_EQ(strip.left, c.stripLeft);
            EXPECT_EQ(strip.Width(), c.stripWidth);
            EXPECT_LE(strip.right, c.width);
        }
        // Every tool lies inside the toolbar, in order along its row, none over
        // another, and no separator is drawn at the start of a row.
        const gfx::Rect* previous = nullptr;
        for (const CToolBarWithTip::Button& button : bar.Buttons()) {
            if (button.id == 0 && button.rect.Width() == 0) {
                continue;
            }
            EXPECT_LE(button.rect.right, c.width) << "tool " << button.id;
            EXPECT_LE(button.rect.bottom, c.rows * kRow) << "tool " << button.id;
            if (previous == nullptr || ToolRowOf(*previous) != ToolRowOf(button.rect)) {
                EXPECT_NE(button.id, 0u) << "a separator starts row " << ToolRowOf(button.rect);
            } else {
                EXPECT_GE(button.rect.left, previous->right) << "tool " << button.id;
            }
            previous = &button.rect;
        }
    }
}

TEST(ToolBarRowsTest, TheViewLaysItsPanesBelowEveryRowAndTheStripWhereTheToolbarSaysAtAnyWidth) {
    panestest::HeadlessViewer viewer(1000, 400);
    viewer.platform->stripWidth = 200;
    CTracelumeView& view = viewer.view();
    // One row needs 315 + 150 + 6 + 200 pixels.
    const std::pair<double, int> widths[] = {{1000, 1}, {600, 2}, {400, 2}, {350, 3}, {300, 3}, {671, 1}};
    for (const auto& [width, rows] : widths) {
        SCOPED_TRACE(width);
        view.Place(gfx::Rect::FromSize(0, 0, width, 400), true);
        view.Layout();
        const CToolBarWithTip& bar = view.ToolBar();
        EXPECT_EQ(bar.Rows(), rows);
        EXPECT_EQ(view.GetToolbarHeight(), rows * kRow);
        EXPECT_EQ(bar.PlacedRect().bottom, rows * kRow);
        EXPECT_EQ(view.Ruler().PlacedRect().top, rows * kRow);
        EXPECT_EQ(view.Wave().PlacedRect().top, rows * kRow + CTracelumeView::kRulerHeight);
        const gfx::Rect strip = bar.StripRect();
        EXPECT_EQ(viewer.platform->strip.first.x, strip.left);
        EXPECT_EQ(viewer.platform->strip.first.y, strip.top + 1);
        EXPECT_EQ(viewer.platform->strip.second, 200);
    }
    // Hidden, the toolbar takes no room.
    view.ShowToolBar(0);
    EXPECT_EQ(view.GetToolbarHeight(), 0);
    EXPECT_EQ(view.Ruler().PlacedRect().top, 0);
}

}  // namespace
