#pragma once
// A key of a description file that a reader refuses, and why: the terminal's
// description files ("recordinfo.cfg", "recordset.ini", "Statistic/statistic.cfg")
// and the program's own "itemInfo.ini", as the conversion and the terminal data
// access both read them. The user is told the file, the key, its value and why (the
// program's texts, terminal/DescriptionFaultText), so that a damaged file is named,
// never taken for damaged data somewhere else.

#include <compare>
#include <cstdint>
#include <filesystem>
#include <string>

namespace convertix {

enum class FaultReason {
    Missing,              // the key is missing or empty
    OutOfRange,           // the number lies outside [low, high]
    NoSuchDate,           // the day does not exist in its month
    EndBeforeStart,       // the record's end (value) lies before its start (detail)
    NoItems,              // "Item" lists no item
    UnknownItem,          // an id of "Item" (detail) names no statistic item
    RepeatedItem,         // an id of "Item" (detail) is listed twice
    ItemsDoNotFillBlock,  // the listed items take `low` bytes of a block, not "BlockSize"
};

struct DescriptionFault {
    std::filesystem::path file;
    std::wstring section;
    std::wstring key;
    std::wstring value;  // as the file gives it; empty when the key is missing
    FaultReason reason = FaultReason::Missing;
    std::int64_t low = 0;
    std::int64_t high = 0;
    std::wstring detail;
    // The file is one of the program's own (it ships with the program), not the data's.
    bool programFile = false;

    bool operator==(const DescriptionFault&) const = default;
};

}  // namespace convertix
