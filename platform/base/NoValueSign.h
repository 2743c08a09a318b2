#pragma once
// The sign a written value shows where the data give none. Each kind of output keeps
// the sign its readers know, so the three differ on purpose; every writer of that
// kind takes its sign from here.

namespace platform {

// A cell of a table file (".csv" and fixed-width ".txt" tables).
inline constexpr char kNoValueInTable[] = "-";
// A cell of the spreadsheet report.
inline constexpr wchar_t kNoValueInSheet[] = L"——";
// A cell of the Word report's tables, and a value text of the reports' pictures.
inline constexpr wchar_t kNoValueInDocument[] = L"--";

}  // namespace platform
