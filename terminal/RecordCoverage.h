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
    // Why fewer records are covered than recorded, as far as each holds.
    std::wstring missingFolder;  // the block folder after which nothing is read ("004")
    bool endsEarly = false;      // the data files end before the recorded records do
    bool partSelected = false;   // the data selection loaded a part of what is there

    bool Differs() const { return coveredCount < recordedCount; }
};
