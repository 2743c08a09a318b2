/*
 * Turns the description files of a terminal folder into the texts and numbers that the rest of the
 * program works with. ReadRecordInfo and ReadSysInfor fill parts of one BasicInfo and return 1 or
 * 0, while ReadStatisticDescription returns its numbers with defaults for absent keys and leaves
 * judging them to its caller. The item text it yields is meant for ParseItemList, and both treat
 * "***" as no list. Times and ratios that cannot be worked out become placeholder texts.
 */
#include "terminal/FolderDescription.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <limits>

#include "core/Ini.h"
#include "lib/convert/ItemText.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/base/LocalTime.h"
#include "platform/base/PrivateProfile.h"
#include "terminal/ProfileInt.h"

namespace {

// "%.2f" of a finite value, whatever its size (the largest double has 309 digits
// before the point) and whatever the locale.
std::wstring Format2f(double value)
{
    // Room for 309 digits, a sign, the point and two decimals, 313 characters in all. to_chars
    // writes no terminating zero, so the string is built up to result.ptr.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::wstring(buffer, result.ptr);
}

// The ratio text of "PT1"/"CT1": the key's own text cut two characters after its
// first "." when the number reaches the threshold, else left ÷ right.
std::wstring ReadRatio(const CIni& ini, const wchar_t* key, double threshold, double& ratio)
{
    const double direct = ini.GetDouble(L"SysInfor", key, 0.0);
    if (direct >= threshold) {
        ratio = direct;
        std::wstring text = ini.GetString(L"SysInfor", key, L"0");
        // The text is cut, not rounded: "110.4567" has its point at index 3 and is resized to 6,
        // giving "110.45". "110.4" is short enough to stay as it is.
        const std::size_t dot = text.find(L'.');
        if (dot != std::wstring::npos && dot + 3 < text.size()) {
            text.resize(dot + 3);
        }
        return text;
    }
    const std::wstring base(key);
    const double left = ini.GetDouble(L"SysInfor", (base + L"_Left").c_str(), 0.0);
    const double right = ini.GetDouble(L"SysInfor", (base + L"_Right").c_str(), 0.0);
    // A right side of zero, which is also what an absent key gives, makes the ratio NaN.
    // ReadSysInfor multiplies by it, so the voltage then becomes unknown too.
    ratio = right != 0.0 ? left / right : NAN;
    return std::isfinite(ratio) ? Format2f(ratio) : std::wstring(kUnknownRatioText);
}

}  // namespace

std::wstring TerminalFile(const std::filesystem::path& folder, const wchar_t* relative)
{
    return platform::FromPath(platform::ResolveNoCase(folder, relative));
}

std::wstring FormatRecordTime(const std::int64_t* time, int milliseconds)
{
    // The fields of a time shown as none: with 250 milliseconds the text reads "-001-00--1
    // -1:-1:-1.250".
    int fields[6] = {-1, 0, -1, -1, -1, -1};
    if (time != nullptr) {
        // A damaged time can be a year that an int does not hold once 1900 is added
        // to it: such a time is shown as none.
        const auto local = platform::ToLocalTime(static_cast<std::time_t>(*time));
        if (local && local->tm_year <= std::numeric_limits<int>::max() - 1900) {
            fields[0] = local->tm_year + 1900;
            fields[1] = local->tm_mon + 1;
            fields[2] = local->tm_mday;
            fields[3] = local->tm_hour;
            fields[4] = local->tm_min;
            fields[5] = local->tm_sec;
        }
    }
    wchar_t buffer[96];
    // Seven ints of at most 11 characters and six separators make 83, so the buffer holds whatever
    // values come in.
    std::swprintf(buffer, 96, L"%04d-%02d-%02d %02d:%02d:%02d.%03d", fields[0], fields[1], fields[2], fields[3],
                  fields[4], fields[5], milliseconds);
    return buffer;
}

// The start is read from the file and moved by offsetSeconds, while the end is the caller's
// endTime. Returns 0 if one of the seven start fields is absent or negative, and info is then left
// untouched.
int ReadRecordInfo(const std::wstring& path, BasicInfo& info, std::int64_t offsetSeconds, std::int64_t endTime)
{
    static const wchar_t* const keys[] = {L"StartTimeYear",   L"StartTimeMonth",  L"StartTimeDay",
                                          L"StartTimeHour",   L"StartTimeMinute", L"StartTimeSecond",
                                          L"StartTimeMilliSecond"};
    CIni ini(path);
    int fields[7];
    for (int i = 0; i < 7; ++i) {
        fields[i] = ReadProfileInt(ini, L"cfg", keys[i], -1);
        if (fields[i] < 0) {
            return 0;
        }
    }
    const auto start =
        platform::FromLocalTime(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
    std::int64_t moved = 0;
    // A start that cannot be converted, or that overflows when moved, is shown as none but keeps
    // its milliseconds; the record is still accepted.
    if (start && !__builtin_add_overflow(static_cast<std::int64_t>(*start), offsetSeconds, &moved)) {
        info.startText = FormatRecordTime(&moved, fields[6]);
    } else {
        info.startText = FormatRecordTime(nullptr, fields[6]);
    }
    // The end lies whole intervals after the start, so it carries the start's
    // milliseconds: a day's record that starts at .250 ends at .250, not a quarter
    // second short of its day.
    info.endText = FormatRecordTime(&endTime, fields[6]);
    info.userName = ini.GetString(L"cfg", L"UserName", L"").substr(0, 1024);
    info.place = ini.GetString(L"cfg", L"Place", L"").substr(0, 1024);
    info.deviceType = ini.GetString(L"cfg", L"DeviceType", L"K7700").substr(0, 1024);
    return 1;
}

int ReadSysInfor(const std::wstring& path, BasicInfo& info)
{
    CIni ini(path);
    double ptRatio = 0.0;
    double ctRatio = 0.0;
    info.ptRatioText = ReadRatio(ini, L"PT1", 0.1, ptRatio);
    info.ctRatioText = ReadRatio(ini, L"CT1", 0.5, ctRatio);
    // Needs the ratio that ReadRatio has just stored: a "U" of 100 with a ratio of 350 gives
    // "35000.00". An absent "U" counts as 0.
    const double voltage = ini.GetDouble(L"SysInfor", L"U", 0.0) * ptRatio;
    info.voltageText = std::isfinite(voltage) ? Format2f(voltage) : std::wstring(kUnknownRatioText);
    info.ptText = ini.GetString(L"SysInfor", L"PT", L"");
    info.ctText = ini.GetString(L"SysInfor", L"CT", L"");
    info.mvaText = ini.GetString(L"SysInfor", L"MVA", L"");
    // info is filled in either way; 0 only tells the caller that at least one of the six texts is
    // empty.
    const bool complete = !info.voltageText.empty() && !info.ptText.empty() && !info.ctText.empty() &&
                          !info.ptRatioText.empty() && !info.ctRatioText.empty() && !info.mvaText.empty();
    return complete ? 1 : 0;
}

StatisticDescription ReadStatisticDescription(const std::wstring& path)
{
    CIni ini(path);
    StatisticDescription description;
    // -1 marks the block size and the time plot as absent, whereas the two counts below fall back
    // to usable numbers.
    description.blockSize = ReadProfileInt(ini, L"cfg", L"BlockSize", -1);
    description.timePlot = ReadProfileInt(ini, L"cfg", L"TimePlot", -1);
    description.blockCountPerFile = ReadProfileInt(ini, L"cfg", L"BlockCountPerFile", 300);
    description.blockTypeCount = ReadProfileInt(ini, L"cfg", L"BlockTypeCount", 3);
    description.itemText = ini.GetString(L"cfg", L"Item", L"***");
    if (description.itemText.size() > convertix::kItemTextLimit - 1) {
        description.itemText.resize(convertix::kItemTextLimit - 1);
    }
    return description;
}

// Gives the ids in the order of the text, repeated ones included, without checking that they
// exist; CheckItems does that.
std::vector<std::uint32_t> ParseItemList(const std::wstring& text)
{
    std::vector<std::uint32_t> items;
    if (text.empty() || text == L"***") {
        return items;
    }
    for (const std::wstring& piece : convertix::SplitItemText(text)) {
        const int id = platform::ParseProfileInt(piece);
        // 1000 stands for the whole range and overrides its neighbours: the pieces 5, 1000 and 7
        // give just 1 to 461, since the 5 is cleared and the 7 is not reached.
        if (id == 1000) {
            items.clear();
            for (std::uint32_t all = 1; all <= 461; ++all) {
                items.push_back(all);
            }
            break;
        }
        items.push_back(static_cast<std::uint32_t>(id));
    }
    return items;
}

// Returns the relative name of the first file above the limit, or an empty text. A size exactly at
// the limit passes, and a file whose size cannot be read is passed over.
std::wstring OversizedDescriptionFile(const std::filesystem::path& folder)
{
    for (const wchar_t* name : {L"recordinfo.cfg", L"recordset.ini", L"Statistic/statistic.cfg"}) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(platform::ToPath(TerminalFile(folder, name)), error);
        if (!error && size > kDescriptionFileLimit) {
            return name;
        }
    }
    return std::wstring();
}
