#pragma once
// The wording of what a report leaves out of the records the terminal recorded, in
// the report's language: the recorded period with its records, and how many records
// are not in the report and why. Both are empty where the report covers every
// record the terminal made. And the intervals its parameter figures leave out for
// want of a value.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "report/ParameterLeftOut.h"
#include "terminal/RecordCoverage.h"

// "2026-03-01 23:00:00 - 2026-03-02 11:00:00, 720 records".
std::wstring RecordedPeriodText(const RecordCoverage& coverage);
// The records not in the report and why: "620 records: the data files end before the
// recording did" for one cause; for several, each with its own count ("2300 records:
// 600 in the record data folder 003, which is missing; 1080 in the record data
// folders after 003, which are not read; 620 never written: the data files end before
// the recording did").
std::wstring LeftOutText(const RecordCoverage& coverage);
// Each cause on its own, with the records it leaves out ("600 records: the record
// data folder 003 is missing"), as the open names them one by one.
std::vector<std::wstring> LeftOutCauseTexts(const RecordCoverage& coverage);

// One row a note names: its name in the table and its lines' labels ("L1"; none for
// a row of one line) with their counts.
struct NoteRow {
    std::wstring name;
    std::vector<std::pair<std::wstring, std::uint32_t>> lines;
};
// "Frequency 200; Pst L1 3, L2 0, L3 0": the rows in turn, each by its name and its
// lines, set apart by the report's separator.
std::wstring NoteRowsText(const std::vector<NoteRow>& rows);

// "Intervals without a value left out (...): Frequency 200; Pst L1 3000, L2 3000, L3
// 3000": each row by its name in the table (without its unit); a row that left none
// out is not named, and the text is empty when none did.
std::wstring NoValueLeftOutText(const ParameterLeftOut& leftOut);
