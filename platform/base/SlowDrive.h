#pragma once
// A slow drive that the system has not read yet, played under the terminal data
// files for the tests and benchmarks that must see what such a drive does to the
// program (a progress that stands still, a window that freezes). While one is set,
// each open of a data file waits the drive's open delay, each read waits its read
// delay and the time its bytes take at the drive's rate, and no byte of a data file
// counts as held by the system's file cache: a read from the cache alone finds
// nothing, and the cache fill reads every byte through the file. The program never
// sets one. Any thread.

#include <chrono>
#include <cstddef>
#include <optional>

namespace platform {

struct SlowDrive {
    std::chrono::microseconds openDelay{0};
    std::chrono::microseconds readDelay{0};
    double bytesPerSecond = 0.0;  // 0: the bytes themselves take no time
};

// Puts the drive under the data files; nothing puts the real one back.
void SetSlowDrive(std::optional<SlowDrive> drive);
bool IsDriveSlowed();

// Where the data files are opened and read: the wait the drive makes them.
void WaitAsSlowDriveOpens();
void WaitAsSlowDriveReads(std::size_t bytes);

}  // namespace platform
