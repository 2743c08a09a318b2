#include "platform/base/SlowDrive.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// Looked at on every read of a data file, most of them a few bytes from the cache:
// without a drive set that costs one load.
std::atomic<bool> g_slowed{false};
std::mutex g_slowDriveLock;
std::optional<SlowDrive> g_drive;

std::optional<SlowDrive> Drive()
{
    if (!g_slowed.load(std::memory_order_relaxed)) {
        return std::nullopt;
    }
    const std::lock_guard lock(g_slowDriveLock);
    return g_drive;
}

}  // namespace

void SetSlowDrive(std::optional<SlowDrive> drive)
{
    const std::lock_guard lock(g_slowDriveLock);
    g_drive = drive;
    g_slowed.store(drive.has_value());
}

bool IsDriveSlowed()
{
    return Drive().has_value();
}

void WaitAsSlowDriveOpens()
{
    if (const std::optional<SlowDrive> drive = Drive(); drive && drive->openDelay.count() > 0) {
        std::this_thread::sleep_for(drive->openDelay);
    }
}

void WaitAsSlowDriveReads(std::size_t bytes)
{
    const std::optional<SlowDrive> drive = Drive();
    if (!drive) {
        return;
    }
    std::chrono::duration<double> wait = drive->readDelay;
    if (drive->bytesPerSecond > 0.0) {
        wait += std::chrono::duration<double>(static_cast<double>(bytes) / drive->bytesPerSecond);
    }
    if (wait.count() > 0.0) {
        std::this_thread::sleep_for(wait);
    }
}

}  // namespace platform
