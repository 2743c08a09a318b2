#pragma once
// The widths of a row of tabs: each as wide as its caption while the row has room
// for all; in a row too narrow, the widest tabs give up room first, down to a
// common width, so that short captions stay whole and no tab goes out of sight.

#include <vector>

namespace ui {

// `natural` the width each tab's caption needs, `row` the room of the row, no tab
// narrower than `narrowest` (nor than its natural width, when that is less).
std::vector<int> FitTabWidths(const std::vector<int>& natural, int row, int narrowest);

}  // namespace ui
