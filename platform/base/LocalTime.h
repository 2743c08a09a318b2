#pragma once
// Local-time conversions, independent of the user's locale for the digits.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::optional<std::tm> ToLocalTime(std::time_t value);

// mktime of the fields in local time; isDst < 0 lets the library decide.
// Nothing for fields that do not name a representable time.
std::optional<std::time_t> FromLocalTime(int year, int month, int day, int hour, int minute, int second,
                                         int isDst = -1);

// The days of the month of the year (Gregorian: a year divisible by 4 is a leap year,
// except a century not divisible by 400); 0 for a month outside 1-12.
int DaysInMonth(int year, int month);
// Whether the fields name a day of the calendar: a year from 1 to 9999, a month from
// 1 to 12 and a day its month has (29 February of leap years alone). Every reader
// and control that checks a date asks here.
bool IsCalendarDate(int year, int month, int day);
// Whether the fields name a time of a day: hours 0-23, minutes 0-59 and seconds from 0
// to below 60. "24:00:00" and the leap second ":60" name none.
bool IsClockTime(int hour, int minute, double seconds);

// As FromLocalTime, for fields that name a calendar date and a clock time that the
// local time has (not one skipped when the clocks go forward): nothing where
// FromLocalTime would carry them into another time.
std::optional<std::time_t> FromLocalTimeExactly(int year, int month, int day, int hour, int minute, int second);

// strftime of the local time of the value; empty when the conversion fails or the
// text would exceed maxChars characters.
std::wstring FormatLocalTime(std::time_t value, std::wstring_view pattern, std::size_t maxChars = 128);

}  // namespace platform
