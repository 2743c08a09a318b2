#pragma once
// The words a report adds for the transient records it lacks: how many of the
// records of its period it read ("3 of 5 transient records read"), then each record
// it could not read with why, and each it read without its event kind, in the words
// of the record's status that the list and the boxes give, the records it read that
// hold samples not measured, with which, and, under the ITIC chart, the events it read
// but did not place there: the inrush currents (current events) in words, the others
// each by its record. Records are named
// below the data folder, which every page names; past kNamedRecords in a list the
// rest are counted, so that a page never shrinks its words to nothing. Empty when
// every record was read whole (and placed).

#include <filesystem>
#include <string>

#include "report/ComtradeEvents.h"

inline constexpr std::size_t kNamedRecords = 30;

enum class TransientNoteKind {
    RecordsRead,          // the records not read
    RecordsReadAndPlaced  // besides, the events not placed on the ITIC chart
};

std::wstring TransientRecordsNote(const CComtradeEvents& events, const std::filesystem::path& dataFolder,
                                  TransientNoteKind kind);

// The line that names a record that could not be read, or was read with a note, and
// why: the words of its status, its files named below the data folder.
std::wstring RecordStatusLine(ComtradeRecordStatus status, const std::filesystem::path& dataFolder);
