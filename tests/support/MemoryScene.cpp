/*
 * Turns made-up memory figures into the text files Linux would show, written below a temporary
 * folder, and has the platform's own reader parse them. The With methods each change a copy, so
 * limits can be chained in either order and the starting scene stays as it was. The folder lives
 * only for the duration of the read.
 */
#include "tests/support/MemoryScene.h"

#include <sys/resource.h>

#include <string>

#include "tests/support/TempDir.h"

namespace testsupport {

MemoryScene MemoryScene::Machine(std::uint64_t total, std::uint64_t available)
{
    MemoryScene scene;
    scene.total = total;
    scene.available = available;
    return scene;
}

MemoryScene MemoryScene::WithGroupLimit(std::uint64_t limit, std::uint64_t held) const
{
    MemoryScene scene = *this;
    scene.groupLimit = limit;
    scene.groupHeld = held;
    return scene;
}

MemoryScene MemoryScene::WithAddressSpaceLimit(std::uint64_t limit, std::uint64_t mappedNow) const
{
    MemoryScene scene = *this;
    scene.addressSpaceLimit = limit;
    scene.mapped = mappedNow;
    return scene;
}

platform::MemoryStatus ReadMemoryScene(const MemoryScene& scene)
{
    const TempDir root;
    // Whole kilobytes as /proc prints them, the remainder dropped: 2047 bytes are written as 1 kB.
    const auto kilobytes = [](std::uint64_t bytes) { return std::to_string(bytes / 1024); };
    root.Write("proc/meminfo", "MemTotal: " + kilobytes(scene.total) + " kB\nMemFree: 1 kB\nMemAvailable: " +
                                   kilobytes(scene.available) + " kB\n");
    root.Write("proc/self/status", "Name:\tondrava\nVmSize:\t" + kilobytes(scene.mapped) + " kB\n");
    // The group path here, joined to the mount point in mountinfo, must name the folder that
    // memory.max and memory.current are written to.
    root.Write("proc/self/cgroup", "0::/app.scope\n");
    root.Write("proc/self/mountinfo", "30 23 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw\n");
    root.Write("sys/fs/cgroup/app.scope/memory.max",
               scene.groupLimit ? std::to_string(*scene.groupLimit) + "\n" : std::string("max\n"));
    root.Write("sys/fs/cgroup/app.scope/memory.current", std::to_string(scene.groupHeld) + "\n");
    return platform::ReadMemoryStatus(root.Path(), scene.addressSpaceLimit.value_or(RLIM_INFINITY));
}

}  // namespace testsupport
