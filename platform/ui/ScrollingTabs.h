#pragma once
// The toolkit's side of a scrolling tab row (TabRow lays it out): a wxAUI row of
// tabs keeps which of its tabs it shows first, scrolls on a click on its arrows and
// on the wheel over it, and brings the tab in front into view whenever another tab
// comes to the front or the row takes another width. The row's tab art draws the
// tabs and the arrows where ShownTabRow puts them; a tab out of view has no place
// to be clicked at.

#include <functional>
#include <vector>

#include "platform/ui/TabRow.h"

class wxAuiTabCtrl;

namespace ui {

inline constexpr int kTabArrowWidth = 18;

// Each tab's whole width, as the row's art measures it.
using TabWidthsOf = std::function<std::vector<int>(wxAuiTabCtrl& tabs)>;

// Makes the row scroll; a row that scrolls already is left as it is.
void MakeTabsScroll(wxAuiTabCtrl& tabs, TabWidthsOf widths);
// The row as it shows now, its tabs of these widths.
TabRowLayout ShownTabRow(wxAuiTabCtrl& tabs, std::vector<int> widths);

}  // namespace ui
