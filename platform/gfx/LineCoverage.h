#pragma once
// The pixels a line of whole pixel width lights when every piece of it runs
// horizontally or vertically, as an alpha mask. Such lines (held steps, one
// minimum-to-maximum bar per pixel column) cover each pixel by whole quarters, so
// the mask is worked out exactly and far faster than a general stroke: the area a
// stroke with butt ends and mitred corners covers, pixel for pixel.

#include <optional>
#include <span>
#include <vector>

#include "platform/gfx/Geometry.h"

namespace gfx {

struct CoverageMask {
    int left = 0;  // where the mask's first pixel lies
    int top = 0;
    int width = 0;  // 0: the line lights nothing within the box
    int height = 0;
    int stride = 0;
    std::vector<unsigned char> alpha;  // rows of `stride` bytes, 255 for a pixel covered whole
};

// The mask of a line `width` pixels wide along `path` (the stroke's own centre line,
// ends included), within `box` (whole pixels). Nothing when the line is not of that
// kind: a piece that is slanted or empty, a point off the half-pixel grid, a width
// that is not whole.
std::optional<CoverageMask> AxisAlignedLineCoverage(std::span<const Point> path, double width, const Rect& box);

}  // namespace gfx
