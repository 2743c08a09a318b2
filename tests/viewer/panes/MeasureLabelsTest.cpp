// The measuring lines' labels: no box covers another however close the lines come,
// each value stands beside its own line and leaves it in sight, and every box stays
// within the control, below the marks' labels along its top.
#include <gtest/gtest.h>

#include "lib/viewer/panes/MeasureLabels.h"

namespace tracelume {
namespace {

bool Overlap(const gfx::Rect& a, const gfx::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(MeasureLabels, NoBoxCoversAnotherAndEachStaysBesideItsLineWithinTheControl) {
    struct Case {
        const char* row;
        double y1, y2;
        double arrowX;
        double height;
        double marksBottom;
    };
    // A waveform row 70 pixels high on a laptop's screen puts the lines 25 pixels
    // apart; their value boxes and the difference once stood over each other there.
    const Case cases[] = {
        {"far apart, line 1 above", 60, 300, 250, 400, 0},
        {"a low row: 25 pixels apart", 262, 287, 250, 420, 0},
        {"line 2 above line 1", 287, 262, 250, 420, 0},
        {"on one pixel row", 200, 200, 250, 400, 0},
        {"near the top of the control", 4, 20, 250, 400, 0},
        {"both at the top of the control", 4, 6, 250, 400, 0},
        {"near its bottom", 380, 396, 250, 400, 0},
        {"the arrow near the left edge", 100, 120, 30, 400, 0},
        // The marks' labels and the time between them take the top 24 pixels; the
        // upper value once stood over the time there.
        {"the upper line among the marks' labels", 168, 22, 250, 510, 24},
        {"the upper line just below them", 190, 40, 250, 510, 24},
        {"both among them", 10, 14, 250, 510, 24},
    };
    for (const Case& c : cases) {
        const double y[2] = {c.y1, c.y2};
        const MeasureLabels labels = MeasureLabels::Place(y, c.arrowX, c.height, c.marksBottom);
        const gfx::Rect boxes[] = {labels.line[0], labels.line[1], labels.difference};
        for (int a = 0; a < 3; ++a) {
            EXPECT_GE(boxes[a].top, c.marksBottom) << c.row << ", box " << a;
            EXPECT_LE(boxes[a].bottom, c.height) << c.row << ", box " << a;
            EXPECT_GE(boxes[a].left, 0) << c.row << ", box " << a;
            for (int b = a + 1; b < 3; ++b) {
                EXPECT_FALSE(Overlap(boxes[a], boxes[b])) << c.row << ": boxes " << a << " and " << b;
            }
        }
        for (int n = 0; n < 2; ++n) {
            EXPECT_FALSE(labels.line[n].top < y[n] && y[n] < labels.line[n].bottom)
                << c.row << ": line " << n + 1 << " under its own value";
        }
        // The upper line's value above it, the lower one's below it, where there is room.
        const int upper = c.y1 <= c.y2 ? 0 : 1;
        if (y[upper] >= c.marksBottom + MeasureLabels::kGap + MeasureLabels::kHeight) {
            EXPECT_LE(labels.line[upper].bottom, y[upper]) << c.row;
        }
        if (y[1 - upper] + MeasureLabels::kGap + MeasureLabels::kHeight <= c.height) {
            EXPECT_GE(labels.line[1 - upper].top, y[1 - upper]) << c.row;
        }
    }
}

TEST(MeasureLabels, ALineDrawnAloneKeepsItsSide) {
    const double first[2] = {200, -1};
    EXPECT_EQ(MeasureLabels::Place(first, 250, 400).line[0].bottom, 190);
    const double second[2] = {-1, 200};
    EXPECT_EQ(MeasureLabels::Place(second, 250, 400).line[1].top, 210);
}

}  // namespace
}  // namespace tracelume
