// What the memory guards may count on: the machine's free memory, less where the
// process's control group or its address-space limit leaves less, with room kept for
// the toolkit. The control groups are read from files made here (a test cannot set
// the machine's own); the address-space limit is a real one, set in a child process.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/MemoryStatus.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::kNoMemoryLimit;
using platform::MemoryLimit;
using platform::kToolkitAddressSpace;
using platform::kToolkitMemory;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// A machine of 8 GiB with 6 GiB free, a process mapping 1 GiB, and the control group
// files a row gives: what the machine has free, the room within the limits, and the
// lesser of the two that a load or a report may take; which limit leaves that room,
// and whether the total is the group's limit rather than the machine's memory.
struct GroupCase {
    const char* row;
    std::vector<std::pair<std::string, std::string>> files;  // below the fake root
    std::uint64_t addressSpaceLimit;
    std::uint64_t availablePhysical;
    std::uint64_t totalPhysical;
    std::uint64_t availableWithinLimits;
    platform::MemoryLimit tightest;
    bool groupTotal;
};

TEST(MemoryStatus, HonoursTheControlGroupAndTheAddressSpaceLimit) {
    const std::string v2Mount = "30 23 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw\n";
    const std::string v1Mount = "35 23 0:31 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n";
    const std::string app = "sys/fs/cgroup/user.slice/app.scope/";
    const std::string slice = "sys/fs/cgroup/user.slice/";
    const std::uint64_t none = RLIM_INFINITY;
    const std::vector<GroupCase> cases = {
        {"no group limit, no address-space limit",
         {{"proc/self/cgroup", "0::/user.slice/app.scope\n"}, {"proc/self/mountinfo", v2Mount},
          {app + "memory.max", "max\n"}, {app + "memory.high", "max\n"}, {app + "memory.current", "1073741824\n"}},
         none, 6144 * kMiB, 8192 * kMiB, kNoMemoryLimit, MemoryLimit::None, false},
        {"memory.max: the room less what the group holds but its inactive file pages",
         {{"proc/self/cgroup", "0::/user.slice/app.scope\n"}, {"proc/self/mountinfo", v2Mount},
          {app + "memory.max", "2147483648\n"}, {app + "memory.high", "max\n"},
          {app + "memory.current", "1610612736\n"}, {app + "memory.stat", "anon 1\ninactive_file 536870912\n"}},
         none, 1024 * kMiB - kToolkitMemory, 2048 * kMiB, 1024 * kMiB - kToolkitMemory, MemoryLimit::ControlGroup, true},
        {"memory.high below memory.max",
         {{"proc/self/cgroup", "0::/user.slice/app.scope\n"}, {"proc/self/mountinfo", v2Mount},
          {app + "memory.max", "4294967296\n"}, {app + "memory.high", "3221225472\n"},
          {app + "memory.current", "1073741824\n"}},
         none, 2048 * kMiB - kToolkitMemory, 3072 * kMiB, 2048 * kMiB - kToolkitMemory, MemoryLimit::ControlGroup, true},
        {"a parent's limit is the tighter one",
         {{"proc/self/cgroup", "0::/user.slice/app.scope\n"}, {"proc/self/mountinfo", v2Mount},
          {app + "memory.max", "max\n"}, {app + "memory.current", "268435456\n"},
          {slice + "memory.max", "1073741824\n"}, {slice + "memory.current", "805306368\n"}},
         none, 256 * kMiB - kToolkitMemory, 1024 * kMiB, 256 * kMiB - kToolkitMemory, MemoryLimit::ControlGroup, true},
        {"a group that holds more than its limit leaves nothing",
         {{"proc/self/cgroup", "0::/user.slice/app.scope\n"}, {"proc/self/mountinfo", v2Mount},
          {app + "memory.max", "1073741824\n"}, {app + "memory.current", "1207959552\n"}},
         none, 0, 1024 * kMiB, 0, MemoryLimit::ControlGroup, true},
        {"a mount whose root is the group's parent (a namespace's)",
         {{"proc/self/cgroup", "0::/user.slice/app.scope\n"},
          {"proc/self/mountinfo", "30 23 0:26 /user.slice /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"},
          {"sys/fs/cgroup/app.scope/memory.max", "2147483648\n"},
          {"sys/fs/cgroup/app.scope/memory.current", "1073741824\n"}},
         none, 1024 * kMiB - kToolkitMemory, 2048 * kMiB, 1024 * kMiB - kToolkitMemory, MemoryLimit::ControlGroup, true},
        {"cgroup v1: the hierarchical limit",
         {{"proc/self/cgroup", "4:memory:/process/one\n0::/\n"}, {"proc/self/mountinfo", v1Mount},
          {"sys/fs/cgroup/memory/process/one/memory.stat",
           "cache 1\nhierarchical_memory_limit 3221225472\ntotal_inactive_file 268435456\n"},
          {"sys/fs/cgroup/memory/process/one/memory.usage_in_bytes", "1342177280\n"}},
         none, 2048 * kMiB - kToolkitMemory, 3072 * kMiB, 2048 * kMiB - kToolkitMemory, MemoryLimit::ControlGroup, true},
        {"cgroup v1 without a limit",
         {{"proc/self/cgroup", "4:memory:/process/one\n"}, {"proc/self/mountinfo", v1Mount},
          {"sys/fs/cgroup/memory/process/one/memory.stat", "hierarchical_memory_limit 9223372036854771712\n"},
          {"sys/fs/cgroup/memory/process/one/memory.usage_in_bytes", "1342177280\n"}},
         none, 6144 * kMiB, 8192 * kMiB, kNoMemoryLimit, MemoryLimit::None, false},
        {"an address-space limit: less what the process maps and the toolkit's room",
         {{"proc/self/cgroup", "0::/\n"}, {"proc/self/mountinfo", v2Mount}},
         1624 * kMiB, 6144 * kMiB, 8192 * kMiB, 600 * kMiB - kToolkitAddressSpace, MemoryLimit::AddressSpace, false},
        {"a control group's limit and an address-space limit: the tighter",
         {{"proc/self/cgroup", "0::/user.slice/app.scope\n"}, {"proc/self/mountinfo", v2Mount},
          {app + "memory.max", "2147483648\n"}, {app + "memory.current", "1073741824\n"}},
         1624 * kMiB, 1024 * kMiB - kToolkitMemory, 2048 * kMiB, 600 * kMiB - kToolkitAddressSpace, MemoryLimit::AddressSpace, true},
        {"an address-space limit the process has all but used",
         {{"proc/self/cgroup", "0::/\n"}, {"proc/self/mountinfo", v2Mount}},
         1100 * kMiB, 6144 * kMiB, 8192 * kMiB, 0, MemoryLimit::AddressSpace, false},
        {"a group limit above the machine's memory: the total is the machine's",
         {{"proc/self/cgroup", "0::/user.slice/app.scope\n"}, {"proc/self/mountinfo", v2Mount},
          {app + "memory.max", "17179869184\n"}, {app + "memory.current", "1073741824\n"}},
         none, 6144 * kMiB, 8192 * kMiB, 15360 * kMiB - kToolkitMemory, MemoryLimit::ControlGroup, false},
    };
    for (const GroupCase& row : cases) {
        testsupport::TempDir root;
        root.Write("proc/meminfo", "MemTotal:        8388608 kB\nMemFree:  1 kB\nMemAvailable:    6291456 kB\n");
        root.Write("proc/self/status", "Name:\tondrava\nVmPeak:\t 2000000 kB\nVmSize:\t 1048576 kB\n");
        for (const auto& [file, text] : row.files) {
            root.Write(file, text);
        }
        const platform::MemoryStatus status = platform::ReadMemoryStatus(root.Path(), row.addressSpaceLimit);
        EXPECT_EQ(status.availablePhysical / kMiB, row.availablePhysical / kMiB) << row.row;
        EXPECT_EQ(status.totalPhysical / kMiB, row.totalPhysical / kMiB) << row.row;
        EXPECT_EQ(status.availableWithinLimits, row.availableWithinLimits) << row.row;
        EXPECT_EQ(status.Available(), std::min(row.availablePhysical, row.availableWithinLimits)) << row.row;
        EXPECT_EQ(status.tightestLimit, row.tightest) << row.row;
        EXPECT_EQ(status.totalIsGroupLimit, row.groupTotal) << row.row;
    }
}

std::optional<std::uint64_t> MappedBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    std::uint64_t kilobytes = 0;
    while (status >> key) {
        if (key == "VmSize:" && status >> kilobytes) {
            return kilobytes * 1024;
        }
    }
    return std::nullopt;
}

// Sets an address-space limit that leaves the process 200 MiB beyond the toolkit's
// room and what it maps now: whether it is then told of the room that is left. The
// limit is set from what the process maps already, so that it holds under the
// sanitizers too, whose shadow memory maps terabytes.
bool ToldWhatALimitLeaves() {
    const std::optional<std::uint64_t> mapped = MappedBytes();
    if (!mapped) {
        return false;
    }
    const rlimit limit{*mapped + kToolkitAddressSpace + 200 * kMiB, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) {
        return false;
    }
    const platform::MemoryStatus status = platform::GetMemoryStatus();
    const std::uint64_t room = status.availableWithinLimits;
    // What the process mapped since is a few megabytes at most.
    return room <= 200 * kMiB && room >= 180 * kMiB && status.Available() == room;
}

// A process run under an address-space limit (as by prlimit --as) is told what the
// limit leaves it, less the toolkit's room, whatever the machine has free.
TEST(MemoryStatus, AProcessUnderAnAddressSpaceLimitIsToldWhatTheLimitLeaves) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(std::_Exit(ToldWhatALimitLeaves() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
