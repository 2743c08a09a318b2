/*
 * Reads a range of a file without waiting for the disk, turn by turn until it is full, the file
 * ends or a read fails.
 */
#include "platform/base/CachedRead.h"

#include <sys/uio.h>

#include <cerrno>

#include "platform/base/SlowDrive.h"

namespace platform {

CachedRead ReadCached(int descriptor, std::uint64_t offset, void* buffer, std::size_t size) {
    CachedRead result;
    if (IsDriveSlowed()) {
        result.cached = false;  // a drive the system has not read holds nothing in the cache
        return result;
    }
    auto* out = static_cast<char*>(buffer);
    while (result.bytes < size) {
        iovec part{out + result.bytes, size - result.bytes};
        const ssize_t got =
            ::preadv2(descriptor, &part, 1, static_cast<off_t>(offset + result.bytes), RWF_NOWAIT);
        // A short count may mean that the cached pages end here; the next turn tells that (EAGAIN)
        // from the file's end (0).
        if (got > 0) {
            result.bytes += static_cast<std::size_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && errno == EAGAIN) {
            result.cached = false;
        } else if (got < 0 && (errno == EOPNOTSUPP || errno == EINVAL || errno == ENOSYS)) {
            result.possible = false;
        }
        // Drops what earlier turns got as well: 4096 bytes and then EAGAIN report 0.
        if (got < 0) {
            result.bytes = 0;
        }
        break;
    }
    return result;
}

}  // namespace platform
