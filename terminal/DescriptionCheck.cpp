/*
 * Looks through three description files of a folder and returns the first key that cannot be used,
 * or nothing. CheckDescriptionFiles loads them into one DescriptionFiles object, which the checks
 * written here ask for texts and for filled-in faults; the block numbers are left to convertix,
 * which gets the path instead. The order counts: integer ranges come first, because the time check
 * takes each field to be in range already. The first fault ends the search.
 */
#include "terminal/DescriptionCheck.h"

#include <array>
#include <ctime>
#include <cwchar>
#include <string>
#include <vector>

#include "core/Ini.h"
#include "lib/convert/ConvertDescription.h"
#include "platform/base/Encoding.h"
#include "platform/base/LocalTime.h"
#include "platform/base/PrivateProfile.h"
#include "terminal/FolderDescription.h"
#include "terminal/ItemViewTable.h"

namespace {

using convertix::DescriptionFault;
using convertix::FaultReason;

// SectionOf and DescriptionFiles::Ini compare these names by address, so callers have to pass the
// constants themselves; an equal literal written elsewhere may not match.
constexpr const wchar_t* kRecordInfo = L"recordinfo.cfg";
constexpr const wchar_t* kRecordSet = L"recordset.ini";
constexpr const wchar_t* kStatisticCfg = L"Statistic/statistic.cfg";

// How a key may be absent: never; absent also where it holds a negative number (a
// record not ended gives its end as -1).
enum class Presence { Required, NegativeIsAbsent };

// Both bounds are themselves allowed values, and CheckIntegers copies them into the fault so that
// the message can quote them.
struct IntegerKey {
    const wchar_t* file;
    const wchar_t* key;
    Presence presence;
    std::int64_t low;
    std::int64_t high;
};

// No terminal records before 1970 or after 2100: a year beyond is a damaged field.
constexpr IntegerKey kIntegerKeys[] = {
    {kRecordInfo, L"StartTimeYear", Presence::Required, 1970, 2100},
    {kRecordInfo, L"StartTimeMonth", Presence::Required, 1, 12},
    {kRecordInfo, L"StartTimeDay", Presence::Required, 1, 31},
    {kRecordInfo, L"StartTimeHour", Presence::Required, 0, 23},
    {kRecordInfo, L"StartTimeMinute", Presence::Required, 0, 59},
    {kRecordInfo, L"StartTimeSecond", Presence::Required, 0, 59},
    {kRecordInfo, L"StartTimeMilliSecond", Presence::Required, 0, 999},
    {kRecordInfo, L"EndTimeYear", Presence::NegativeIsAbsent, 1970, 2100},
    {kRecordInfo, L"EndTimeMonth", Presence::NegativeIsAbsent, 1, 12},
    {kRecordInfo, L"EndTimeDay", Presence::NegativeIsAbsent, 1, 31},
    {kRecordInfo, L"EndTimeHour", Presence::NegativeIsAbsent, 0, 23},
    {kRecordInfo, L"EndTimeMinute", Presence::NegativeIsAbsent, 0, 59},
    {kRecordInfo, L"EndTimeSecond", Presence::NegativeIsAbsent, 0, 59},
};

// The texts the readers show of the system; a record without them does not load.
constexpr const wchar_t* kSystemTexts[] = {L"PT", L"CT", L"MVA"};

const wchar_t* SectionOf(const wchar_t* file) { return file == kRecordSet ? L"SysInfor" : L"cfg"; }

// The description files, each read once.
class DescriptionFiles {
public:
    explicit DescriptionFiles(const std::filesystem::path& folder) : m_Folder(folder) {}

    std::filesystem::path Path(const wchar_t* file) const { return platform::ToPath(TerminalFile(m_Folder, file)); }

    // The default is an empty text, so the checks treat an absent key and an empty value alike.
    std::wstring Text(const wchar_t* file, const wchar_t* key) const
    {
        return Ini(file).GetString(SectionOf(file), key, L"");
    }

    DescriptionFault Fault(const wchar_t* file, const wchar_t* key, FaultReason reason) const
    {
        DescriptionFault fault;
        fault.file = Path(file);
        fault.section = SectionOf(file);
        fault.key = key;
        fault.value = Text(file, key);
        // An empty value overrides the caller's reason: CheckItems asks for NoItems, but where
        // "Item" has no text the fault says Missing.
        fault.reason = fault.value.empty() ? FaultReason::Missing : reason;
        return fault;
    }

private:
    const CIni& Ini(const wchar_t* file) const
    {
        // Whatever is neither of the first two constants falls through to the statistic file.
        return file == kRecordInfo ? m_RecordInfo : file == kRecordSet ? m_RecordSet : m_Statistic;
    }

    // Has to stay declared before the three CIni members: members are initialised in order of
    // declaration, and their initialisers read this folder.
    std::filesystem::path m_Folder;
    CIni m_RecordInfo{TerminalFile(m_Folder, kRecordInfo)};
    CIni m_RecordSet{TerminalFile(m_Folder, kRecordSet)};
    CIni m_Statistic{TerminalFile(m_Folder, kStatisticCfg)};
};

std::optional<DescriptionFault> CheckIntegers(const DescriptionFiles& files)
{
    for (const IntegerKey& rule : kIntegerKeys) {
        const std::wstring text = files.Text(rule.file, rule.key);
        if (text.empty()) {
            // Emptiness is settled before the text is parsed, so an absent start field is reported
            // as Missing and not as a number out of range; an absent end field is passed over.
            if (rule.presence == Presence::Required) {
                return files.Fault(rule.file, rule.key, FaultReason::Missing);
            }
            continue;
        }
        const int value = platform::ParseProfileInt(text);
        // -1 in "EndTimeMonth" is skipped here, while -1 in "StartTimeMonth" goes on to the range
        // test and is refused as outside 1 to 12.
        if (value < 0 && rule.presence == Presence::NegativeIsAbsent) {
            continue;
        }
        // "EndTimeHour" holding 24 is above 23, so the fault carries 0 and 23 as its bounds.
        if (value < rule.low || value > rule.high) {
            DescriptionFault fault = files.Fault(rule.file, rule.key, FaultReason::OutOfRange);
            fault.low = rule.low;
            fault.high = rule.high;
            return fault;
        }
    }
    return std::nullopt;
}

// The six fields of a time ("StartTime", "EndTime"); nothing when one is absent.
std::optional<std::array<int, 6>> DescribedTimeFields(const DescriptionFiles& files, const std::wstring& prefix)
{
    static constexpr const wchar_t* kFields[] = {L"Year", L"Month", L"Day", L"Hour", L"Minute", L"Second"};
    std::array<int, 6> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::wstring text = files.Text(kRecordInfo, (prefix + kFields[i]).c_str());
        // An empty text counts as -1, so one test covers both an absent and a negative field, and
        // a single such field makes the whole time absent.
        fields[i] = text.empty() ? -1 : platform::ParseProfileInt(text);
        if (fields[i] < 0) {
            return std::nullopt;
        }
    }
    return fields;
}

std::wstring DescribedTimeText(const std::array<int, 6>& fields)
{
    wchar_t text[64];
    // With the fields already in range the text has 19 characters, such as "2024-03-05 07:08:09",
    // well within the buffer.
    std::swprintf(text, 64, L"%04d-%02d-%02d %02d:%02d:%02d", fields[0], fields[1], fields[2], fields[3], fields[4],
                  fields[5]);
    return text;
}

// The instant of a time whose fields are each in range, or the fault of a day its
// month does not have.
std::optional<std::time_t> Instant(const DescriptionFiles& files, const std::wstring& prefix,
                                   const std::array<int, 6>& fields, std::optional<DescriptionFault>& fault)
{
    // The instant is turned back into local time and compared, which catches a day that was
    // carried into the next month: 31 April would come back as 1 May. A conversion that gives
    // nothing ends in the same fault. Only day and month are compared, so an hour moved by a
    // change to or from daylight saving time is no fault.
    const std::optional<std::time_t> instant =
        platform::FromLocalTime(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
    const std::optional<std::tm> local = instant ? platform::ToLocalTime(*instant) : std::nullopt;
    if (!local || local->tm_mday != fields[2] || local->tm_mon + 1 != fields[1]) {
        fault = files.Fault(kRecordInfo, (prefix + L"Day").c_str(), FaultReason::NoSuchDate);
        return std::nullopt;
    }
    return instant;
}

// Relies on CheckIntegers having passed: it looks only for days that do not exist and for an end
// that lies before the start.
std::optional<DescriptionFault> CheckTimes(const DescriptionFiles& files)
{
    std::optional<DescriptionFault> fault;
    const std::optional<std::array<int, 6>> startFields = DescribedTimeFields(files, L"StartTime");
    const std::optional<std::time_t> start =
        startFields ? Instant(files, L"StartTime", *startFields, fault) : std::nullopt;
    // Instant has filled the fault if the start's day does not exist; that fault is what is
    // returned here.
    if (!start) {
        return fault;
    }
    const std::optional<std::array<int, 6>> endFields = DescribedTimeFields(files, L"EndTime");
    if (!endFields) {
        return std::nullopt;  // not ended: the record ends with its blocks
    }
    const std::optional<std::time_t> end = Instant(files, L"EndTime", *endFields, fault);
    // An end equal to the start is accepted. The comparison is in whole seconds, as neither
    // instant includes milliseconds. If the end's day does not exist, Instant has already set the
    // fault and this block is skipped.
    if (end && *end < *start) {
        // Filled in by hand because "EndTime" is only the prefix of six keys:
        // DescriptionFiles::Fault would look it up as a key, and an empty result would turn the
        // reason into Missing. The value is the whole end time, and the detail is the start it is
        // compared with.
        fault = DescriptionFault{};
        fault->file = files.Path(kRecordInfo);
        fault->section = L"cfg";
        fault->key = L"EndTime";
        fault->value = DescribedTimeText(*endFields);
        fault->reason = FaultReason::EndBeforeStart;
        fault->detail = DescribedTimeText(*startFields);
    }
    return fault;
}

std::optional<DescriptionFault> CheckItems(const DescriptionFiles& files)
{
    const std::wstring text = files.Text(kStatisticCfg, L"Item");
    // The list is empty for an empty text and for "***"; an entry of 1000 arrives here already
    // expanded to the ids 1 to 461.
    const std::vector<std::uint32_t> items = ParseItemList(text);
    if (items.empty()) {
        return files.Fault(kStatisticCfg, L"Item", FaultReason::NoItems);
    }
    for (const std::uint32_t item : items) {
        std::uint32_t view = 0;
        // Only the result counts, 0 meaning that the id has no view; the view itself is not used.
        // The fault's value is the whole list, so the detail names the id at fault.
        if (ItemToView(item, &view) == 0) {
            DescriptionFault fault = files.Fault(kStatisticCfg, L"Item", FaultReason::UnknownItem);
            fault.detail = std::to_wstring(item);
            return fault;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<DescriptionFault> CheckDescriptionFiles(const std::filesystem::path& folder)
{
    const DescriptionFiles files(folder);
    if (auto fault = CheckIntegers(files)) {
        return fault;
    }
    // The numbers of the block description, as the conversion checks them.
    if (auto fault = convertix::CheckStatisticKeys(files.Path(kStatisticCfg))) {
        return fault;
    }
    if (auto fault = CheckTimes(files)) {
        return fault;
    }
    for (const wchar_t* key : kSystemTexts) {
        if (files.Text(kRecordSet, key).empty()) {
            return files.Fault(kRecordSet, key, FaultReason::Missing);
        }
    }
    return CheckItems(files);
}
