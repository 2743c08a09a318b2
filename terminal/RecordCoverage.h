#pragma once
// RecordCoverage: what a load of statistic data covers of the record the terminal
// made, as the data selection found it: the period and the records the terminal
// recorded, the records loaded, and why fewer were loaded. A report states it
// where the two differ, so that its reader knows the recording ran on.

#include <cstdint>
#include <string>

struct RecordCoverage {
    std::int64_t recordedStart = 0;  // seconds since 1970
    std::int64_t recordedEnd = 0;
    std::uint64_t recordedCount = 0;
    std::uint64_t coveredCount = 0;
    // Why fewer records are covered than recorded: each cause with the records it
    // leaves out, which together make the difference.
    std::wstring missingFolder;           // the first block folder missing before later ones ("003")
    std::uint64_t inMissingFolder = 0;    // the records the missing folder held
    std::uint64_t afterMissingFolder = 0; // the records in the folders after it, not read
    std::uint64_t neverWritten = 0;       // recorded, in no data file: the data files end before the recording did
    std::uint64_t notSelected = 0;        // there, but the data selection loaded a part of the record

    bool Differs() const { return coveredCount < recordedCount; }
};
