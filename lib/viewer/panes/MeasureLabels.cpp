#include "lib/viewer/panes/MeasureLabels.h"

#include <algorithm>
#include <utility>

namespace tracelume {

namespace {

// The top of a box held between the marks' labels and the control's foot.
double MeasureBoxWithinRoom(double top, double marksBottom, double height) {
    return std::clamp(top, marksBottom, std::max(height - MeasureLabels::kHeight, marksBottom));
}

// The top of a line's value box: on its side of the line where that has room,
// else on the other side.
double MeasureValueBoxTop(double y, bool above, double marksBottom, double height) {
    const double over = y - MeasureLabels::kGap - MeasureLabels::kHeight;
    const double under = y + MeasureLabels::kGap;
    if (above) {
        return MeasureBoxWithinRoom(over >= marksBottom ? over : under, marksBottom, height);
    }
    return MeasureBoxWithinRoom(under + MeasureLabels::kHeight <= height ? under : over, marksBottom, height);
}

}  // namespace

MeasureLabels MeasureLabels::Place(const double (&y)[2], double arrowX, double height, double marksBottom) {
    MeasureLabels labels;
    const bool both = y[0] >= 0 && y[1] >= 0;
    for (int n = 0; n < 2; ++n) {
        // The upper of two lines (line 1 of one alone) takes its box above it.
        const bool above = both ? y[n] < y[1 - n] || (y[n] == y[1 - n] && n == 0) : n == 0;
        const double top = MeasureValueBoxTop(y[n], above, marksBottom, height);
        labels.line[n] = gfx::Rect::FromSize(arrowX + kGap, top, kWidth, kHeight);
    }
    // Held within the room, or both on one side of their lines, the lower box may
    // reach up into the upper one: it goes below it.
    if (both) {
        gfx::Rect* high = &labels.line[0];
        gfx::Rect* low = &labels.line[1];
        if (low->top < high->top || (low->top == high->top && y[1] < y[0])) {
            std::swap(high, low);
        }
        if (low->top < high->bottom) {
            *low = gfx::Rect::FromSize(low->left, high->bottom, kWidth, kHeight);
        }
    }
    // Left of the arrow; right of the values where the arrow is too near the left edge.
    const double left = arrowX - kGap - kWidth >= 0 ? arrowX - kGap - kWidth : arrowX + 2 * kGap + kWidth;
    labels.difference = gfx::Rect::FromSize(
        left, MeasureBoxWithinRoom((y[0] + y[1]) / 2 - kHeight / 2, marksBottom, height), kWidth, kHeight);
    return labels;
}

}  // namespace tracelume
