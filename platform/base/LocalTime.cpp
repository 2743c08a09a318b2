/*
 * Converts between time_t and calendar fields with localtime_r and mktime, and checks the ranges
 * of fields. FromLocalTime takes what mktime normalizes, so 31 April becomes 1 May;
 * FromLocalTimeExactly checks the ranges first, then converts there and back and compares. Failed
 * conversions give an empty optional, or empty text from FormatLocalTime.
 */
#include "platform/base/LocalTime.h"

#include <cwchar>
#include <vector>

namespace platform {

std::optional<std::tm> ToLocalTime(std::time_t value) {
    std::tm fields{};
    if (::localtime_r(&value, &fields) == nullptr) {
        return std::nullopt;
    }
    return fields;
}

std::optional<std::time_t> FromLocalTime(int year, int month, int day, int hour, int minute, int second, int isDst) {
    std::tm fields{};
    // Fields come from files: extreme values must not overflow before mktime sees them.
    if (__builtin_sub_overflow(year, 1900, &fields.tm_year) || __builtin_sub_overflow(month, 1, &fields.tm_mon)) {
        return std::nullopt;
    }
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = isDst;
    const std::time_t value = std::mktime(&fields);
    if (value == static_cast<std::time_t>(-1) &&
        !(fields.tm_year == 69 && fields.tm_mon == 11 && fields.tm_mday == 31 && fields.tm_hour == 23 &&
          fields.tm_min == 59 && fields.tm_sec == 59)) {
        return std::nullopt;
    }
    return value;
}

int DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) {
        return 0;
    }
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // February 1900 gets 28 days, February 2000 gets 29.
    return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool IsCalendarDate(int year, int month, int day) {
    // DaysInMonth gives 0 for a month outside 1-12, which no day from 1 up can pass, so the month
    // needs no test of its own.
    return year >= 1 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month);
}

bool IsClockTime(int hour, int minute, double seconds) {
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && seconds >= 0.0 && seconds < 60.0;
}

std::optional<std::time_t> FromLocalTimeExactly(int year, int month, int day, int hour, int minute, int second) {
    if (!IsCalendarDate(year, month, day) || !IsClockTime(hour, minute, second)) {
        return std::nullopt;
    }
    const std::optional<std::time_t> value = FromLocalTime(year, month, day, hour, minute, second);
    const std::optional<std::tm> back = value ? ToLocalTime(*value) : std::nullopt;
    // Where clocks jump from 02:00 to 03:00, 02:30 comes back from mktime as another time, so the
    // comparison fails.
    if (!back || back->tm_year + 1900 != year || back->tm_mon + 1 != month || back->tm_mday != day ||
        back->tm_hour != hour || back->tm_min != minute || back->tm_sec != second) {
        return std::nullopt;
    }
    return value;
}

std::wstring FormatLocalTime(std::time_t value, std::wstring_view pattern, std::size_t maxChars) {
    const auto fields = ToLocalTime(value);
    if (!fields || pattern.empty() || maxChars == 0) {
        return {};
    }
    // wcsftime needs a terminated pattern, which a string_view does not promise.
    const std::wstring terminatedPattern(pattern);
    std::vector<wchar_t> buffer(maxChars);
    // A result that does not fit gives 0 and leaves the buffer's contents unspecified; the zero
    // length then makes the text empty.
    const std::size_t length = std::wcsftime(buffer.data(), buffer.size(), terminatedPattern.c_str(), &*fields);
    return std::wstring(buffer.data(), length);
}

}  // namespace platform
