#pragma once
// Which interval values of a statistic item carry no value: one answer for the
// exported tables (a "-" cell), the reports' tables and their pictures. Any item: the
// readers' no-value marker, or a value no quantity can have (IsMeasurable: not a
// number, infinite, or of a magnitude beyond any quantity). Short-term and long-term
// flicker (Pst, item 13000; Plt, 13001) besides: 0, which the terminal writes for an
// interval its flicker meter gave no result for (it settles after a start); a
// measured Pst or Plt is never 0.

#include <cstdint>

#include "terminal/ZVDataManager.h"

// Whether an item's 0 stands for "no value".
inline bool IsZeroNoValueItem(std::uint32_t itemId)
{
    return itemId == 13000 || itemId == 13001;
}

// Whether an interval value of the item carries no value.
inline bool IsItemNoValue(std::uint32_t itemId, double value)
{
    return !IsMeasurable(value) || IsNoValue(value) || (value == 0.0 && IsZeroNoValueItem(itemId));
}
