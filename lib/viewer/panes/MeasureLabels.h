#pragma once
// Where the waveform control draws the labels of its two measuring lines: each
// line's value in a box beside it, and the difference of the two beside the arrow
// that joins them when both lie in one row. The box of the upper line stands above
// it and that of the lower line below it, and the difference stands left of the
// arrow while the values stand right of it, so that no box covers another however
// close the lines come (a row a few dozen pixels high on a laptop's screen). A box
// with no room on its side of its line takes the other side. Every box stays
// within the control's height, below the marks' labels along its top.

#include "platform/gfx/Geometry.h"

namespace tracelume {

struct MeasureLabels {
    static constexpr double kWidth = 100;
    static constexpr double kHeight = 20;
    static constexpr double kGap = 10;  // between a line or the arrow and its box

    gfx::Rect line[2];    // line 1's value, line 2's value
    gfx::Rect difference;

    // `y`: the lines' pixel rows (negative: not drawn); `arrowX`: where the arrow
    // joins them; `height`: the control's; `marksBottom`: the foot of the marks'
    // labels along the control's top (0 without marks).
    static MeasureLabels Place(const double (&y)[2], double arrowX, double height, double marksBottom = 0);
};

}  // namespace tracelume
