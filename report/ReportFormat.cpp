/*
 * Turns numbers, counts and times into the report's texts. A chart value goes through a
 * locale-independent fixed-point conversion and then loses the sign of a rounded zero; the date
 * and time labels share one conversion to local calendar fields. A value or time that cannot be
 * shown yields a substitute text, not an error.
 */
#include "report/ReportFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>

#include "platform/base/LocalTime.h"
#include "platform/base/NoValueSign.h"

namespace report {

namespace {

struct Fields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

Fields LocalFields(std::int64_t time)
{
    Fields fields;
    // Tested before the cast: where time_t has 32 bits, a larger value would wrap to a wrong but
    // plausible date.
    if (time < static_cast<std::int64_t>(std::numeric_limits<std::time_t>::min()) ||
        time > static_cast<std::int64_t>(std::numeric_limits<std::time_t>::max())) {
        return fields;
    }
    const std::optional<std::tm> tm = platform::ToLocalTime(static_cast<std::time_t>(time));
    if (tm) {
        // std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
        fields = {tm->tm_year + 1900, tm->tm_mon + 1, tm->tm_mday, tm->tm_hour, tm->tm_min, tm->tm_sec};
    }
    return fields;
}

// At least `width` digits, zero-padded ("%.2u").
std::wstring Digits(int value, int width)
{
    std::wstring text = std::to_wstring(value < 0 ? 0 : value);
    if (text.size() < static_cast<std::size_t>(width)) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), L'0');
    }
    return text;
}

}  // namespace

std::wstring FormatFixed(double value, int decimals)
{
    if (!std::isfinite(value)) {
        return platform::kNoValueInDocument;
    }
    // The largest double has 309 digits before the point; with sign and point that leaves room for
    // 89 decimals, and more end in the error branch below.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed,
                                      decimals);
    if (result.ec != std::errc()) {
        return platform::kNoValueInDocument;
    }
    return std::wstring(buffer.data(), result.ptr);
}

std::wstring FixNegativeZero(std::wstring text)
{
    if (text.size() < 2 || text[0] != L'-') {
        return text;
    }
    // "-0.000" runs through and loses its sign; "-0.001" stops at the 1, and "--" at its second
    // dash, both unchanged.
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] != L'0' && text[i] != L'.') {
            return text;
        }
    }
    return text.substr(1);
}

std::wstring ValueText(double value)
{
    return FixNegativeZero(FormatFixed(value, 3));
}

std::wstring FormatCounts(const std::wstring& pattern, std::initializer_list<long long> numbers)
{
    std::wstring text;
    auto next = numbers.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // With the numbers used up, a placeholder stays as text: "%d/%u" with only 3 gives "3/%u".
        if (pattern[i] == L'%' && i + 1 < pattern.size() && (pattern[i + 1] == L'd' || pattern[i + 1] == L'u') &&
            next != numbers.end()) {
            text += std::to_wstring(*next++);
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

std::wstring AxisTimeLabel(std::int64_t time)
{
    const Fields f = LocalFields(time);
    return Digits(f.month, 2) + L"/" + Digits(f.day, 2) + L"\r\n" + Digits(f.hour, 2) + L":" + Digits(f.minute, 2) +
           L":" + Digits(f.second, 2);
}

std::wstring DateTimeText(std::int64_t time)
{
    const Fields f = LocalFields(time);
    return Digits(f.year, 4) + L"/" + Digits(f.month, 2) + L"/" + Digits(f.day, 2) + L" " + Digits(f.hour, 2) + L":" +
           Digits(f.minute, 2) + L":" + Digits(f.second, 2);
}

std::wstring DateText(std::int64_t time)
{
    const Fields f = LocalFields(time);
    // The year is not padded here: an unshowable time gives "0/00/00", where DateTimeText starts
    // with "0000".
    return std::to_wstring(f.year) + L"/" + Digits(f.month, 2) + L"/" + Digits(f.day, 2);
}

}  // namespace report
