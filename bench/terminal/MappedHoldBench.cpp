// Times what the after-read check of a mapped data file costs: a block copied out of
// a mapping (as the SOE reader copies a block, the COMTRADE reader a run of samples)
// against the same copy followed by the region's Holds, which asks the file's size
// after the read, and, for reference, the same block read with a system call
// (pread). 64 MB of a file with a warm page cache, in blocks of 64 B, 4 KiB and
// 64 KiB: nanoseconds per block, min / median of 5 runs each, and the check's cost
// per block. Run it pinned to one core (taskset -c N). Checks free disk first
// and removes what it writes.
//
//   terminal_mapped_hold_bench [DIR]   (DIR: where to write; default the system temp folder)

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/FreeDisk.h"
#include "bench/support/ScratchFolder.h"
#include "platform/base/Encoding.h"
#include "platform/base/MappedRegion.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;
constexpr std::size_t kFileBytes = std::size_t{64} << 20;

struct Spread {
    double min = 0.0;
    double median = 0.0;
};

// Nanoseconds per block of one pass over the region.
template <class Work>
Spread NanosecondsPerBlock(std::size_t blocks, Work work)
{
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = Clock::now();
        work();
        runs.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                       static_cast<double>(blocks));
    }
    std::sort(runs.begin(), runs.end());
    return {runs.front(), runs[runs.size() / 2]};
}

}  // namespace

int main(int argc, char** argv)
{
    const fs::path parent = argc > 1 ? platform::ToPath(std::string(argv[1])) : fs::temp_directory_path();
    if (!EnoughFreeDisk(parent, 2 * kFileBytes)) {
        return 1;
    }
    const ScratchFolder scratch(parent, "ondrava-mapped-hold-bench");
    if (!scratch.Made()) {
        return 1;
    }
    const fs::path file = scratch.Path() / "blocks.data";
    {
        std::string bytes(kFileBytes, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<char>(1 + i % 251);
        }
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const platform::MappedRegion region = platform::MappedRegion::Map(file, 0, kFileBytes);
    if (region.Size() != kFileBytes) {
        std::fprintf(stderr, "cannot map %s\n", file.c_str());
        return 1;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    std::printf("%10s %22s %22s %14s %22s\n", "block", "copy (ns, min/median)", "copy+Holds (ns)", "check (ns)",
                "pread (ns)");
    for (const std::size_t block : {std::size_t{64}, std::size_t{4096}, std::size_t{65536}}) {
        std::vector<unsigned char> copy(block);
        const std::size_t blocks = kFileBytes / block;
        std::size_t held = 0;
        std::size_t readShort = 0;  // preads of the reference that did not read their block whole
        const auto copyAll = [&](bool check) {
            for (std::size_t at = 0; at + block <= kFileBytes; at += block) {
                std::memcpy(copy.data(), region.Data() + at, block);
                held += check && region.Holds(at, block) ? 1 : 0;
            }
        };
        copyAll(false);  // the pages in memory
        const Spread plain = NanosecondsPerBlock(blocks, [&] { copyAll(false); });
        const Spread checked = NanosecondsPerBlock(blocks, [&] { copyAll(true); });
        const Spread read = NanosecondsPerBlock(blocks, [&] {
            for (std::size_t at = 0; at + block <= kFileBytes; at += block) {
                const ssize_t got = ::pread(fd, copy.data(), block, static_cast<off_t>(at));
                readShort += got == static_cast<ssize_t>(block) ? 0 : 1;
            }
        });
        if (held != static_cast<std::size_t>(kRuns) * blocks) {
            std::fprintf(stderr, "the region did not hold every block\n");
            return 1;
        }
        if (readShort != 0) {
            std::fprintf(stderr, "the reference, pread, did not read %zu of its blocks whole\n", readShort);
            return 1;
        }
        std::printf("%10zu %10.1f / %9.1f %10.1f / %9.1f %14.1f %10.1f / %9.1f\n", block, plain.min, plain.median,
                    checked.min, checked.median, checked.median - plain.median, read.min, read.median);
    }
    ::close(fd);
    return 0;
}
