#pragma once
// The wording of what a report leaves out of the records the terminal recorded, in
// the report's language: the recorded period with its records, and how many records
// are not in the report and why. Both are empty where the report covers every
// record the terminal made. And the intervals its parameter figures leave out for
// want of a value.

#include <array>
#include <cstdint>
#include <string>

#include "terminal/RecordCoverage.h"

// "2026-03-01 23:00:00 - 2026-03-02 11:00:00, 720 records".
std::wstring RecordedPeriodText(const RecordCoverage& coverage);
// "520 records: the record data folder 004 is missing and the data after it are not read".
std::wstring LeftOutText(const RecordCoverage& coverage);

// The intervals each row of a report's parameter figures left out for want of a value
// (not measured, a value no quantity can have, a Pst or Plt of 0), line by line:
// the rows of the RTF report's parameter table, which the spreadsheet report's
// figures leave out alike.
struct ParameterLeftOut {
    std::uint32_t frequency = 0;
    std::uint32_t unbalance = 0;
    std::array<std::uint32_t, 3> pst{};  // L1-L3
    std::array<std::uint32_t, 3> plt{};
    std::array<std::uint32_t, 3> deviation{};
    std::array<std::uint32_t, 3> fundamentalVoltage{};
    std::array<std::uint32_t, 3> fundamentalCurrent{};
    std::array<std::uint32_t, 3> thd{};
    std::array<std::uint32_t, 4> powerFactor{};  // L1-L3 and the total
};

// "Intervals without a value left out (...): Frequency 200; Pst L1 3000, L2 3000, L3
// 3000": each row by its name in the table (without its unit); a row that left none
// out is not named, and the text is empty when none did.
std::wstring NoValueLeftOutText(const ParameterLeftOut& leftOut);
