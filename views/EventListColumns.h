#pragma once
// The widths of the event lists' columns: each holds its heading and the longest
// text it can show (every event kind's name, a limit value with its unit, a time
// with milliseconds), measured in the list's own font, so that a list opens with
// nothing cut.

#include <string>
#include <vector>

class wxWindow;

namespace views {

// Name, channel and time of the transient-event list.
std::vector<int> TransientListColumns(const wxWindow& list);
// The transient-event list's time column where its times carry these marks (a
// damaged record's, one that cannot be read).
int TransientTimeColumn(const wxWindow& list, const std::vector<std::wstring>& marks);
// Picture, name, limit value and time of the alarm-event list.
std::vector<int> AlarmListColumns(const wxWindow& list);
// The least the alarm list's name column is given: its heading.
int AlarmNameLeast(const wxWindow& list);
// The width of a list with these columns, its frame and its scroll bar (with no
// columns, what the frame and the scroll bar take).
int ListWidth(const wxWindow& list, const std::vector<int>& columns);

}  // namespace views
