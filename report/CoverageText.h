#pragma once
// The wording of what a report leaves out of the records the terminal recorded, in
// the report's language: the recorded period with its records, and how many records
// are not in the report and why. Both are empty where the report covers every
// record the terminal made.

#include <string>

#include "terminal/RecordCoverage.h"

// "2026-03-01 23:00:00 - 2026-03-02 11:00:00, 720 records".
std::wstring RecordedPeriodText(const RecordCoverage& coverage);
// "520 records: the record data folder 004 is missing and the data after it are not read".
std::wstring LeftOutText(const RecordCoverage& coverage);
