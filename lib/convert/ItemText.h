#pragma once
// The "Item" text of a terminal's statistic description ("1,7, 25,1000"): the list of
// the items its statistic blocks hold, as the conversion and the terminal data access
// both read it.

#include <cstddef>
#include <string>
#include <vector>

namespace convertix {

// The longest "Item" text read; what is longer is cut to one character less.
inline constexpr std::size_t kItemTextLimit = 10240;

// The pieces of an "Item" text: every piece before a "," trimmed and kept even when
// empty, the rest after the last "," kept when not empty.
std::vector<std::wstring> SplitItemText(const std::wstring& text);

}  // namespace convertix
