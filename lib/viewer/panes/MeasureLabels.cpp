#include "lib/viewer/panes/MeasureLabels.h"

#include <algorithm>

namespace tracelume {

namespace {

double WithinHeight(double top, double height) {
    return std::clamp(top, 0.0, std::max(height - MeasureLabels::kHeight, 0.0));
}

}  // namespace

MeasureLabels MeasureLabels::Place(const double (&y)[2], double arrowX, double height) {
    MeasureLabels labels;
    const bool both = y[0] >= 0 && y[1] >= 0;
    for (int n = 0; n < 2; ++n) {
        // The upper of two lines (line 1 of one alone) takes its box above it.
        const bool above = both ? y[n] < y[1 - n] || (y[n] == y[1 - n] && n == 0) : n == 0;
        const double top = WithinHeight(above ? y[n] - kGap - kHeight : y[n] + kGap, height);
        labels.line[n] = gfx::Rect::FromSize(arrowX + kGap, top, kWidth, kHeight);
    }
    // Held within the control, the lower box may reach up into the upper one: it
    // goes below it.
    if (both) {
        const int upper = y[0] <= y[1] ? 0 : 1;
        gfx::Rect& high = labels.line[upper];
        gfx::Rect& low = labels.line[1 - upper];
        if (low.top < high.bottom) {
            low = gfx::Rect::FromSize(low.left, high.bottom, kWidth, kHeight);
        }
    }
    // Left of the arrow; right of the values where the arrow is too near the left edge.
    const double left = arrowX - kGap - kWidth >= 0 ? arrowX - kGap - kWidth : arrowX + 2 * kGap + kWidth;
    labels.difference =
        gfx::Rect::FromSize(left, WithinHeight((y[0] + y[1]) / 2 - kHeight / 2, height), kWidth, kHeight);
    return labels;
}

}  // namespace tracelume
