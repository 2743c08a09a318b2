#pragma once
// A machine's memory as the memory guards read it, made up for a test: the system
// files of /proc and of a control group written below a folder of its own and read
// through ReadMemoryStatus, with an address-space limit as the process would have it.
// The data selection's tests weigh their records against such states, so that they
// go through the same reading as the program's figures do.

#include <cstdint>
#include <optional>

#include "platform/base/MemoryStatus.h"

namespace testsupport {

struct MemoryScene {
    std::uint64_t total = 0;      // MemTotal, bytes
    std::uint64_t available = 0;  // MemAvailable, bytes
    // A cgroup v2 limit (memory.max) on the process's group and what the group holds.
    std::optional<std::uint64_t> groupLimit;
    std::uint64_t groupHeld = 0;
    // An address-space limit and what the process maps.
    std::optional<std::uint64_t> addressSpaceLimit;
    std::uint64_t mapped = std::uint64_t{1} << 30;

    // A machine without limits.
    static MemoryScene Machine(std::uint64_t total, std::uint64_t available);
    // The same machine with its process in a control group of that limit.
    MemoryScene WithGroupLimit(std::uint64_t limit, std::uint64_t held) const;
    // The same machine with its process under an address-space limit.
    MemoryScene WithAddressSpaceLimit(std::uint64_t limit, std::uint64_t mappedNow) const;
};

// The figures ReadMemoryStatus gives for the scene.
platform::MemoryStatus ReadMemoryScene(const MemoryScene& scene);

}  // namespace testsupport
