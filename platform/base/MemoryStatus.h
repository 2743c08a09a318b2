#pragma once
// Memory figures for the memory guards: available is MemAvailable, total is the
// physical memory. Address space is never the limit on a 64-bit build.

#include <cstdint>
#include <functional>

namespace platform {

struct MemoryStatus {
    std::uint64_t availablePhysical = 0;
    std::uint64_t totalPhysical = 0;
};

MemoryStatus GetMemoryStatus();

// While set, GetMemoryStatus answers with these figures in place of the system's: a
// test of the whole program weighs its data against memory figures of its own.
// Empty gives the system's back.
void SetMemoryStatusSource(std::function<MemoryStatus()> source);

}  // namespace platform
