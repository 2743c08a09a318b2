#pragma once
// Legend rows of the charts: the entries in their order, as many to a row as fit
// between the band's ends, each row flush right; a row full, the next entries go
// to a row below. The legend thus reads in the order of the curves, left to right
// and top to bottom.

#include <vector>

#include "platform/gfx/Geometry.h"

namespace report {

// The boxes of entries of the given widths, in the order given, in rows of the
// given height from `top`. An entry wider than the whole band gets a row of its
// own, flush right.
std::vector<gfx::Rect> LayoutLegend(const std::vector<double>& widths, double left, double right, double top,
                                    double rowHeight);

// Whether entries of these widths fit on one row between the ends.
bool LegendFitsOneRow(const std::vector<double>& widths, double left, double right);

}  // namespace report
