#include "platform/base/CacheFill.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/base/SlowDrive.h"

namespace platform {
namespace {

constexpr std::size_t kFirstStretch = 256 << 10;
constexpr std::size_t kShortestStretch = 64 << 10;
constexpr std::size_t kLongestStretch = 4 << 20;
constexpr double kStretchSeconds = 0.1;

// A run of bytes of the file that the cache does not hold.
struct Missing {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// The runs of the region's pages that the cache does not hold, in file offsets cut to
// the region; none where the cache cannot be asked (the readers read as ever then).
std::vector<Missing> MissingRuns(const MappedRegion& region)
{
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    const std::uint64_t inPage = reinterpret_cast<std::uintptr_t>(region.Data()) % page;
    const std::uint64_t length = inPage + region.Size();
    std::vector<unsigned char> resident(static_cast<std::size_t>((length + page - 1) / page), 0);
    if (!IsDriveSlowed() &&
        ::mincore(const_cast<unsigned char*>(region.Data() - inPage), static_cast<std::size_t>(length), resident.data()) != 0) {
        return {};
    }
    const std::uint64_t first = region.Offset();
    const std::uint64_t end = first + region.Size();
    const std::uint64_t base = first - inPage;  // the file offset of the first page
    std::vector<Missing> runs;
    for (std::size_t p = 0; p < resident.size(); ++p) {
        if ((resident[p] & 1) != 0) {
            continue;
        }
        const std::uint64_t from = std::max(first, base + p * page);
        const std::uint64_t to = std::min(end, base + (p + 1) * page);
        if (!runs.empty() && runs.back().offset + runs.back().size == from) {
            runs.back().size += to - from;
        } else {
            runs.push_back({from, to - from});
        }
    }
    return runs;
}

}  // namespace

bool FillFileCache(const MappedRegion& region, const DataFile& file, const std::function<void(double)>& advanced)
{
    const std::vector<Missing> runs = region.Size() != 0 ? MissingRuns(region) : std::vector<Missing>();
    std::uint64_t missing = 0;
    for (const Missing& run : runs) {
        missing += run.size;
    }
    if (missing == 0) {
        advanced(1.0);
        return true;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<unsigned char> buffer;
    std::size_t stretch = kFirstStretch;
    for (const Missing& run : runs) {
        for (std::uint64_t done = 0; done < run.size;) {
            const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(stretch, run.size - done));
            buffer.resize(std::max(buffer.size(), size));
            const Clock::time_point start = Clock::now();
            if (file.ReadAt(run.offset + done, buffer.data(), size) != size) {
                return false;
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            done += size;
            advanced(static_cast<double>(size) / static_cast<double>(missing));
            // The next stretch as long as the drive reads in the time aimed at.
            const double fits = seconds > 0.0 ? static_cast<double>(size) * kStretchSeconds / seconds
                                              : static_cast<double>(kLongestStretch);
            stretch = static_cast<std::size_t>(
                std::clamp(fits, static_cast<double>(kShortestStretch), static_cast<double>(kLongestStretch)));
        }
    }
    return true;
}

}  // namespace platform
