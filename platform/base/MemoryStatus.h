#pragma once
// Memory figures for the memory guards. What a load or a report may still take is the
// least of three: the machine's free memory (MemAvailable); the room the process's
// control group leaves under its limits (memory.max and memory.high of cgroup v2 at
// each level up to its root, or the hierarchical limit of cgroup v1), less what the
// group holds but for the file pages it can give back; and the address space the
// process may still map under its limit (RLIMIT_AS), less what it maps now. A limit
// would leave the toolkit nothing of its own (the stacks and heaps of the threads it
// starts, its font caches), and the toolkit ends the process on a failed allocation
// where a load or a report can still be refused in words: the room under a limit
// keeps a headroom for it. Without limits the figures are the machine's.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>

namespace platform {

inline constexpr std::uint64_t kNoMemoryLimit = std::numeric_limits<std::uint64_t>::max();

// The process's limit whose room is the tighter: a refusal names it.
enum class MemoryLimit {
    None,
    AddressSpace,  // RLIMIT_AS (ulimit -v, prlimit --as)
    ControlGroup,  // the control group's memory.max or memory.high (v1: its hierarchical limit)
};

struct MemoryStatus {
    // The machine's free memory, or the room its control group leaves when less.
    std::uint64_t availablePhysical = 0;
    // The physical memory, or the control group's limit when lower.
    std::uint64_t totalPhysical = 0;
    // The room the process's limits leave it, the toolkit's kept: the lesser of its
    // control group's and of the address space under its limit; kNoMemoryLimit
    // without limits. Past it the process fails, where past the machine's free
    // memory it only slows down.
    std::uint64_t availableWithinLimits = kNoMemoryLimit;
    // The limit that leaves the room above.
    MemoryLimit tightestLimit = MemoryLimit::None;
    // The total is the control group's limit, lower than the physical memory: the
    // share of it free is the group's, not the computer's.
    bool totalIsGroupLimit = false;

    // What a load or a report may take: the lesser of the two.
    std::uint64_t Available() const
    {
        return availablePhysical < availableWithinLimits ? availablePhysical : availableWithinLimits;
    }
};

// Kept from the room under an address-space limit and under a control group's limit
// for the toolkit: what its threads reserve (a stack and a heap arena each) and what
// it maps and allocates while it shows the data selection and lays out and draws the
// views of an open or a report.
extern const std::uint64_t kToolkitAddressSpace;
extern const std::uint64_t kToolkitMemory;

MemoryStatus GetMemoryStatus();

// The figures read from the system files below `root` ("/proc/meminfo",
// "/proc/self/status", "/proc/self/cgroup", "/proc/self/mountinfo" and the control
// group file systems it names), with the address-space limit given (RLIM_INFINITY:
// none): a test reads figures of its own making.
MemoryStatus ReadMemoryStatus(const std::filesystem::path& root, std::uint64_t addressSpaceLimit);

// While set, GetMemoryStatus answers with these figures in place of the system's: a
// test of the whole program weighs its data against memory figures of its own.
// Empty gives the system's back.
void SetMemoryStatusSource(std::function<MemoryStatus()> source);

}  // namespace platform
