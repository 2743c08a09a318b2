#pragma once
// The wording of what a report leaves out of the records the terminal recorded, in
// the report's language: the recorded period with its records, and how many records
// are not in the report and why. Both are empty where the report covers every
// record the terminal made. And the intervals its flicker figures leave out for want
// of a value.

#include <array>
#include <cstdint>
#include <string>

#include "terminal/RecordCoverage.h"

// "2026-03-01 23:00:00 - 2026-03-02 11:00:00, 720 records".
std::wstring RecordedPeriodText(const RecordCoverage& coverage);
// "520 records: the record data folder 004 is missing and the data after it are not read".
std::wstring LeftOutText(const RecordCoverage& coverage);

// The intervals of each phase (L1-L3) that the flicker figures left out for want of a
// value, Pst and Plt: "Intervals without a value left out (a Pst or Plt of 0): Pst L1
// 3000, L2 3000, L3 3000"; an item without any is not named, and the text is empty
// when neither has any.
std::wstring FlickerLeftOutText(const std::array<std::uint32_t, 3>& pst, const std::array<std::uint32_t, 3>& plt);
