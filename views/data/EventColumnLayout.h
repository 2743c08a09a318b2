#pragma once
// The event lists' columns apart from their windows: the texts each column of the
// alarm-event list can show (measured in the list's font by its window), and how the
// columns share a list of a given width. A column that must be read whole (a limit
// value, a time) keeps its texts' width; the name gives way where the list is
// narrower than all its texts need (its longest names then end in an ellipsis) and
// takes what the list has beyond them.

#include <cstddef>
#include <string>
#include <vector>

namespace views {

// Room beside a cell's text: the cell's margins and the heading's sort and
// separator space.
inline constexpr int kCellPadding = 16;
// The alarm list's picture column.
inline constexpr int kPictureColumn = 16;
// The widest time the lists show (eights are the widest digits).
inline constexpr const wchar_t* kWidestTime = L"2088-08-28 08:48:48.888";

// The alarm-event list's columns in order (the picture, the name, the limit value,
// the time), each with its heading first and then every text it can show: every
// event kind's name with its phases, orders and wiring variants, their limit values
// at the widest value, the widest time. The picture column has no texts.
std::vector<std::vector<std::wstring>> AlarmColumnTexts();
inline constexpr std::size_t kAlarmNameColumn = 1;

// The columns' widths in a list with `inner` pixels for its columns (inside its
// frame, beside its vertical scroll bar). `needed` holds each column's width for its
// texts; every column but `yielding` keeps it. The yielding column takes what is
// left, all of it where that is more than its texts need, and no less than `least`
// (its heading's width): only where even that does not fit do the columns run past
// the list's edge.
std::vector<int> FitColumns(const std::vector<int>& needed, std::size_t yielding, int least, int inner);

// The columns' widths in a table with `inner` pixels for its columns whose texts in
// the columns marked `wraps` may go on over more lines (the field data's names): each
// column as wide as its texts (`needed`) while all fit; else the other columns keep
// that width and the wrapping ones share what is left in proportion to what they
// need, none narrower than its `least` (its longest word): only where even that does
// not fit do the columns run past the table's edge.
std::vector<int> FitWrappingColumns(const std::vector<int>& needed, const std::vector<bool>& wraps,
                                    const std::vector<int>& least, int inner);

}  // namespace views
