#pragma once
// What a block of the terminal's statistic files holds, as the conversion learns it
// from "statistic.cfg" of the statistic folder (block geometry and the ordered item
// ids) and from "itemInfo.ini" in the program folder (channels and statistic kinds
// of every item).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "lib/convert/DescriptionFault.h"

namespace convertix {

struct ItemRecord {
    int id = 0;
    std::wstring name;
    int channel = -1;
    int dataType = -1;
    int sequence = -1;
    int staticsType = -1;  // kinds "EFF", "RAT", "PHA" in this order; 0: one set without kind
};

// The item files hold these block types of every record: maximum, minimum, average.
inline constexpr int kItemFileBlockTypes = 3;

struct ConvertDescription {
    int blockSize = -1;
    int blockCount = -1;
    int blockTypeCount = -1;  // blocks per record, one per block type, maximum first
    int blockCountPerFile = -1;
    std::int64_t total = 0;  // BlockCount × BlockSize × 3: the progress total
    std::vector<ItemRecord> items;
};

// The numbers of "statistic.cfg" (section "cfg") that a terminal's statistic data
// need, and the range each must lie in: one table for the conversion and the open.
// A record is BlockTypeCount blocks of BlockSize bytes, the maximum, minimum and
// average of every item first: records of fewer blocks hold no average (or no
// minimum) for the views, reports and item files to read. BlockCount is the count of
// records the terminal made, 0 for none (its events may still be there): without it
// a recording would be taken for an empty one, or converted without knowing its end.
struct StatisticKey {
    const wchar_t* key;
    std::int64_t low;
    std::int64_t high;
};
extern const StatisticKey kStatisticKeys[4];

// The first key of the table that the file lacks (or leaves empty) or whose number
// lies outside its range; nothing when they all can be used.
std::optional<DescriptionFault> CheckStatisticKeys(const std::filesystem::path& statisticCfg);

// Reads "statistic.cfg" of `statisticFolder` and every listed item's description.
// An item that "itemInfo.ini" does not fully describe is listed without values.
// 0 read; 2 a key of kStatisticKeys missing or out of range, the item list missing,
// an id that names no statistic item, or items whose values do not add up to
// BlockSize; 5 "BlockTypeCount" missing; 11 a "BlockSize" no terminal writes
// (the results of IDataTransform::Convert). For 2 and 11, `fault` (when given) says
// which key of which file is wrong: of "itemInfo.ini" where an item the blocks hold
// is not described (or not as the program can convert it), else of "statistic.cfg".
int ReadConvertDescription(const std::filesystem::path& statisticFolder, ConvertDescription& description,
                           DescriptionFault* fault = nullptr);

// Fills Channel, DataType, Sequence and StaticsType from `section` of
// "itemInfo.ini" in the program folder; 1 when all four were found and not negative.
// Otherwise `fault` (when given) names the first key that was not.
int ReadItemDescription(const std::wstring& section, ItemRecord& record, DescriptionFault* fault = nullptr);

// The ids of an "Item" text: pieces between commas trimmed, an empty last piece
// dropped, each taken as its leading decimal number (0 without one); 1000 stands for
// all items 1 to 461.
std::vector<int> ParseItemIds(const std::wstring& text);

// Values per block of the described items (channels × kinds).
std::uint64_t ValuesPerBlock(const std::vector<ItemRecord>& items);

}  // namespace convertix
