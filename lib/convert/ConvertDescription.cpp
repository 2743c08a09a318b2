/*
 * Turns "statistic.cfg" and "itemInfo.ini" into a ConvertDescription and refuses data whose
 * described items do not fill a block exactly. ReadConvertDescription drives the work:
 * CheckStatisticKeys vets the numbers first, ParseItemIds expands the item list,
 * ReadItemDescription fills a record per id, and ValuesPerBlock is compared with BlockSize at the
 * end. The order of the items is kept, because the values lie in the block in that order. A
 * failure comes back as a result code, with an optional DescriptionFault naming the key and file
 * to blame.
 */
#include "lib/convert/ConvertDescription.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "lib/convert/BlockSizeLimit.h"
#include "lib/convert/DataTransform.h"
#include "lib/convert/ItemNameTable.h"
#include "lib/convert/ItemText.h"
#include "platform/base/FileSystem.h"
#include "platform/base/PrivateProfile.h"
#include "platform/base/ProgramFolder.h"

namespace convertix {

namespace {

constexpr int kAllItems = 1000;
constexpr int kLastItem = 461;
constexpr int kKindCount = 3;
constexpr std::int64_t kLargestInt = std::numeric_limits<int>::max();

// The profile reading of an integer key: the default when the key is missing or empty.
int ReadInt(const std::filesystem::path& file, const wchar_t* section, const wchar_t* key, int defaultValue)
{
    // A text without a leading number is not treated as missing: it yields 0, not the default.
    const std::optional<std::wstring> text = platform::ProfileGetString(file, section, key);
    if (!text || text->empty()) {
        return defaultValue;
    }
    return platform::ParseProfileInt(*text);
}

std::filesystem::path FileIn(const std::filesystem::path& folder, const wchar_t* name)
{
    // When no name matches in any case, the plain path is returned, so a later read finds nothing
    // and a fault can still name the file.
    return platform::FindNoCase(folder, name).value_or(folder / name);
}

// Notes what is wrong with `key` of `file`, when the caller asked, and returns `result`.
int Refuse(int result, DescriptionFault* fault, const std::filesystem::path& file, const wchar_t* section,
           const wchar_t* key, FaultReason reason, std::int64_t low = 0, std::int64_t high = 0)
{
    if (fault != nullptr) {
        *fault = DescriptionFault{};
        fault->file = file;
        fault->section = section;
        fault->key = key;
        fault->value = platform::ProfileGetString(file, section, key).value_or(L"");
        // The value is read afresh, and an absent or empty one overrides the caller's reason with
        // Missing. The range then stays 0 to 0, as it would say nothing useful.
        fault->reason = fault->value.empty() ? FaultReason::Missing : reason;
        if (fault->reason != FaultReason::Missing) {
            fault->low = low;
            fault->high = high;
        }
    }
    return result;
}

}  // namespace

// The order matters: the first failing key decides the result of ReadConvertDescription. A file
// lacking both BlockSize and BlockTypeCount is reported for BlockSize, hence as bad input and not
// as the older format.
const StatisticKey kStatisticKeys[4] = {
    {L"BlockSize", 1, kLargestBlockSize},
    {L"BlockCount", 0, kLargestInt},
    {L"BlockTypeCount", kItemFileBlockTypes, kLargestInt},
    {L"TimePlot", 1, kLargestInt},
};

std::optional<DescriptionFault> CheckStatisticKeys(const std::filesystem::path& statisticCfg)
{
    // The file read once for all its keys: it may lie on a slow drive.
    const std::optional<std::string> bytes = platform::ReadFileBytes(statisticCfg);
    // An unreadable file becomes an empty profile, so it is reported as a missing BlockSize, the
    // first key of the table.
    const platform::ProfileSnapshot profile = bytes ? platform::ProfileSnapshot(*bytes) : platform::ProfileSnapshot();
    for (const StatisticKey& rule : kStatisticKeys) {
        const std::wstring text = profile.Get(L"cfg", rule.key).value_or(L"");
        const int value = platform::ParseProfileInt(text);
        // Emptiness is tested apart from the range, since an empty text and "0" can parse alike
        // but need different reasons. "BlockSize=abc" parses to 0, below the low bound 1, and is
        // OutOfRange.
        if (text.empty() || value < rule.low || value > rule.high) {
            DescriptionFault fault;
            fault.file = statisticCfg;
            fault.section = L"cfg";
            fault.key = rule.key;
            fault.value = text;
            fault.reason = text.empty() ? FaultReason::Missing : FaultReason::OutOfRange;
            if (!text.empty()) {
                fault.low = rule.low;
                fault.high = rule.high;
            }
            return fault;
        }
    }
    return std::nullopt;
}

std::vector<int> ParseItemIds(const std::wstring& text)
{
    std::vector<int> ids;
    for (const std::wstring& piece : SplitItemText(text)) {
        const int id = platform::ParseProfileInt(piece);
        // 1000 replaces the whole list wherever it stands: "5,1000,7" gives 1 to 461 once each.
        // Without the clear, 5 would occur twice and be refused later as a repeated item.
        if (id == kAllItems) {
            ids.clear();
            for (int all = 1; all <= kLastItem; ++all) {
                ids.push_back(all);
            }
            break;
        }
        ids.push_back(id);
    }
    return ids;
}

std::uint64_t ValuesPerBlock(const std::vector<ItemRecord>& items)
{
    std::uint64_t values = 0;
    for (const ItemRecord& item : items) {
        // An undescribed item (-1) adds nothing, while 0 kinds still counts as one set. 64
        // channels with 3 kinds give 192 values, 64 channels with 0 kinds give 64. BuildOutputs
        // must lay out the same number of positions.
        if (item.staticsType >= 0 && item.channel > 0) {
            values += static_cast<std::uint64_t>(item.channel) * static_cast<std::uint64_t>(std::max(item.staticsType, 1));
        }
    }
    return values;
}

int ReadItemDescription(const std::wstring& section, ItemRecord& record, DescriptionFault* fault)
{
    const std::filesystem::path file = FileIn(platform::ProgramFolder(), L"itemInfo.ini");
    // Fields and keys are paired by index. StaticsType has to stay last, because a record
    // abandoned at an earlier key must not count as having values.
    int* const fields[] = {&record.channel, &record.dataType, &record.sequence, &record.staticsType};
    const wchar_t* const keys[] = {L"Channel", L"DataType", L"Sequence", L"StaticsType"};
    for (std::size_t k = 0; k < 4; ++k) {
        const int value = ReadInt(file, section.c_str(), keys[k], -1);
        // The default -1 lets one test catch both a missing key and a negative number. Fields read
        // before the failing key keep their new values.
        if (value < 0) {
            Refuse(0, fault, file, section.c_str(), keys[k], FaultReason::OutOfRange, 0, kLargestInt);
            if (fault != nullptr) {
                // Set after Refuse, which overwrites the whole fault.
                fault->programFile = true;
                std::error_code error;
                if (!std::filesystem::is_regular_file(file, error)) {
                    fault->key.clear();  // the file itself is missing
                }
            }
            return 0;
        }
        *fields[k] = value;
    }
    return 1;
}

int ReadConvertDescription(const std::filesystem::path& statisticFolder, ConvertDescription& description,
                           DescriptionFault* fault)
{
    const std::filesystem::path file = FileIn(statisticFolder, L"statistic.cfg");
    const auto refuse = [&](int result, const wchar_t* key, FaultReason reason, std::int64_t low = 0,
                            std::int64_t high = 0) {
        return Refuse(result, fault, file, L"cfg", key, reason, low, high);
    };
    if (const std::optional<DescriptionFault> wrong = CheckStatisticKeys(file)) {
        if (fault != nullptr) {
            *fault = *wrong;
        }
        if (wrong->reason == FaultReason::Missing) {
            // Data of the older format have records without a count of their blocks.
            return wrong->key == L"BlockTypeCount" ? kConvertOldFormat : kConvertBadInput;
        }
        return wrong->key == L"BlockSize" ? kConvertDamaged : kConvertBadInput;
    }
    description.blockSize = ReadInt(file, L"cfg", L"BlockSize", -1);
    description.blockCount = ReadInt(file, L"cfg", L"BlockCount", -1);
    description.blockTypeCount = ReadInt(file, L"cfg", L"BlockTypeCount", -1);
    // Not among the checked keys, so it may stay -1; the converter then assumes its own count of
    // records per file.
    description.blockCountPerFile = ReadInt(file, L"cfg", L"BlockCountPerFile", -1);
    // The cast comes before the products so that they are formed in 64 bits. 1000 records of 768
    // bytes give 2,304,000. Even the largest BlockCount and BlockSize allowed stay within range.
    description.total = static_cast<std::int64_t>(description.blockCount) * description.blockSize * 3;

    // "***" stands for a missing key and leads to an empty id list below, which is refused.
    std::wstring text = platform::ProfileGetString(file, L"cfg", L"Item").value_or(L"***");
    if (text.size() > kItemTextLimit - 1) {
        text.resize(kItemTextLimit - 1);
    }
    const std::vector<int> ids = text == L"***" ? std::vector<int>() : ParseItemIds(text);
    if (ids.empty()) {
        return refuse(kConvertBadInput, L"Item", FaultReason::NoItems);
    }
    // Every listed id must name a statistic item, and each output name may occur
    // once: a block that the description cannot account for value by value would be
    // converted into plausible-looking but shifted series. An item that itemInfo.ini
    // does not fully describe stays listed without values; whether the block holds
    // values for it is told by BlockSize below.
    std::set<int> seen;
    std::optional<DescriptionFault> undescribed;
    description.items.clear();
    for (const int id : ids) {
        const std::optional<ItemName> name = NameOfItem(id);
        // The name is tested first, so an unknown id is reported as unknown even when it is listed
        // twice.
        if (!name || !seen.insert(id).second) {
            refuse(kConvertBadInput, L"Item", name ? FaultReason::RepeatedItem : FaultReason::UnknownItem);
            if (fault != nullptr) {
                fault->detail = std::to_wstring(id);
            }
            return kConvertBadInput;
        }
        ItemRecord record;
        // Incomplete: StaticsType, read last, keeps its default -1, so no values.
        DescriptionFault itemFault;
        // The first incomplete item is remembered and the loop goes on: it becomes an error only
        // if the block size does not add up at the end.
        if (ReadItemDescription(name->section, record, &itemFault) == 0 && !undescribed) {
            undescribed = itemFault;
        }
        // BuildOutputs indexes a table of three kind suffixes with this number, so a larger one
        // must stop here.
        if (record.staticsType > kKindCount) {
            if (fault != nullptr) {
                Refuse(0, fault, FileIn(platform::ProgramFolder(), L"itemInfo.ini"), name->section.c_str(),
                       L"StaticsType", FaultReason::OutOfRange, 0, kKindCount);
                fault->programFile = true;
            }
            return kConvertBadInput;
        }
        record.id = id;
        record.name = name->name;
        description.items.push_back(std::move(record));
    }
    // Four bytes per value: a single item of 64 channels and 3 kinds needs a BlockSize of 192 × 4
    // = 768. Any other size would shift the values of every following block.
    const std::uint64_t values = ValuesPerBlock(description.items);
    if (values == 0 || values * 4 != static_cast<std::uint64_t>(description.blockSize)) {
        // The blocks hold values no description accounts for: the program's own file
        // lacks an item the data hold, or else the data's description is wrong.
        if (fault != nullptr && undescribed) {
            *fault = *undescribed;
            return kConvertBadInput;
        }
        // For this reason `low` carries the bytes the items add up to, not a lower bound, and
        // `high` stays 0.
        return refuse(kConvertBadInput, L"BlockSize", FaultReason::ItemsDoNotFillBlock,
                      static_cast<std::int64_t>(values * 4));
    }
    return 0;
}

}  // namespace convertix
