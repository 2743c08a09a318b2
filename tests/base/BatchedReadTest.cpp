// Reads from the file cache in batches: each read of a batch answers as a read of its
// own from the cache (ReadCached) does, through an io_uring where the system gives one
// and one by one where it refuses one; files cut and removed while batches are read on
// several threads give only their own bytes, as far as the files reach after the read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/io_uring.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/BatchedRead.h"
#include "platform/base/CachedRead.h"
#include "platform/base/DataFile.h"
#include "platform/base/SlowDrive.h"
#include "tests/support/RingRefused.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The byte at `offset` of every file written here.
char PatternByte(std::uint64_t offset)
{
    return static_cast<char>((offset * 7 + offset / 4093) % 251);
}

void WritePattern(const fs::path& file, std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = PatternByte(i);
    }
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Whether the first `bytes` of `buffer` are those of the pattern from `offset` on.
bool HoldsPattern(const std::vector<char>& buffer, std::uint64_t offset, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; ++i) {
        if (buffer[i] != PatternByte(offset + i)) {
            return false;
        }
    }
    return true;
}

// Whether the system gives this thread an io_uring.
bool SystemGivesRing()
{
    io_uring_params params{};
    const long fd = ::syscall(__NR_io_uring_setup, 4, &params);
    if (fd < 0) {
        return false;
    }
    ::close(static_cast<int>(fd));
    return true;
}

// How the reads of a case reach the system.
struct Way {
    const char* name;
    int refusal;  // 0: the ring the system gives; else the error its setup fails with
};

constexpr Way kWays[] = {
    {"through the ring", 0},
    {"a kernel without io_uring", ENOSYS},
    {"io_uring switched off or not allowed", EPERM},
};

// Runs `body` as `way` says; false (after a failure) where it could not.
bool RunAs(const Way& way, const std::function<void()>& body)
{
    if (way.refusal == 0) {
        body();
        return true;
    }
    const bool ran = testsupport::RunWithRingRefused(way.refusal, body);
    EXPECT_TRUE(ran) << "the system would not refuse the ring";
    return ran;
}

// Reads of two files at once, more than a batch holds: inside them, across their
// ends, at their ends and past them, and a page or so long; each answers what a read
// of its own from the cache answers, its bytes those of the file.
TEST(BatchedRead, EachReadAnswersAsAReadOfItsOwnFromTheCache)
{
    testsupport::TempDir dir;
    const std::uint64_t sizes[] = {(1u << 20) + 10, 5000};
    std::vector<platform::DataFile> files;
    for (std::size_t f = 0; f < 2; ++f) {
        const fs::path path = dir.Path() / ("statistic00" + std::to_string(f) + ".dat");
        WritePattern(path, sizes[f]);
        files.emplace_back(path);
        ASSERT_TRUE(files.back().IsOpen());
    }
    struct Asked {
        std::size_t file;
        std::uint64_t offset;
        std::size_t size;
    };
    std::vector<Asked> asked;
    std::mt19937 random(7);
    for (int i = 0; i < 700; ++i) {
        const std::size_t file = static_cast<std::size_t>(i % 2);
        const std::size_t size = i % 3 == 0 ? 4 : 1 + random() % 6000;
        asked.push_back({file, random() % (sizes[file] + 100), size});
    }
    for (std::size_t file = 0; file < 2; ++file) {
        asked.push_back({file, sizes[file] - 2, 4});  // a float cut by the end
        asked.push_back({file, sizes[file], 4});      // at the end
        asked.push_back({file, sizes[file] + 4096, 4});
        asked.push_back({file, 0, static_cast<std::size_t>(sizes[file])});
    }

    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        RunAs(way, [&] {
            const bool ringGiven = SystemGivesRing();
            if (way.refusal != 0) {
                EXPECT_FALSE(ringGiven) << "the refusal did not hold";
            }
            platform::BatchedRead batch;
            EXPECT_EQ(batch.InBatches(), ringGiven);
            std::vector<std::vector<char>> buffers;
            std::vector<platform::BatchedRead::Read> reads;
            for (const Asked& one : asked) {
                buffers.emplace_back(one.size, '\x7f');
            }
            for (std::size_t i = 0; i < asked.size(); ++i) {
                const Asked& one = asked[i];
                reads.push_back({files[one.file].Descriptor(), one.offset, buffers[i].data(), one.size, {}});
            }
            batch.ReadAll(reads);
            for (std::size_t i = 0; i < asked.size(); ++i) {
                const Asked& one = asked[i];
                std::vector<char> alone(one.size);
                const platform::CachedRead expected =
                    platform::ReadCached(files[one.file].Descriptor(), one.offset, alone.data(), one.size);
                const std::uint64_t held = sizes[one.file] > one.offset ? sizes[one.file] - one.offset : 0;
                ASSERT_EQ(expected.bytes, std::min<std::uint64_t>(one.size, held)) << "read " << i;
                EXPECT_EQ(reads[i].result.bytes, expected.bytes) << "read " << i << " at " << one.offset;
                EXPECT_EQ(reads[i].result.cached, expected.cached) << "read " << i;
                EXPECT_EQ(reads[i].result.possible, expected.possible) << "read " << i;
                EXPECT_TRUE(HoldsPattern(buffers[i], one.offset, reads[i].result.bytes)) << "read " << i;
            }
        });
    }
}

// On a slow drive the system has not read, nothing is held by the cache: each read of
// a batch says so and reads nothing, as a read of its own does.
TEST(BatchedRead, OnASlowDriveNoReadFindsTheCache)
{
    testsupport::TempDir dir;
    const fs::path path = dir.Path() / "statistic001.dat";
    WritePattern(path, 64 << 10);
    const platform::DataFile file(path);
    platform::SetSlowDrive(platform::SlowDrive{});
    std::vector<char> buffer(64 << 10);
    std::vector<platform::BatchedRead::Read> reads;
    for (std::size_t i = 0; i < 16; ++i) {
        reads.push_back({file.Descriptor(), i * 4096, buffer.data() + i * 4096, 4096, {}});
    }
    platform::BatchedRead batch;
    batch.ReadAll(reads);
    platform::SetSlowDrive(std::nullopt);
    for (const platform::BatchedRead::Read& read : reads) {
        EXPECT_FALSE(read.result.cached);
        EXPECT_EQ(read.result.bytes, 0u);
    }
}

// Files cut step by step and at last removed while several threads read batches of
// them, each thread with its own batch: a read gives at least what the file still held
// after it (its size asked after the read) and at most what it held before, and those
// bytes are the file's (past them, a read under way meanwhile may have taken the zeros
// the cut left in its last page); a read the cache did not hold gives nothing.
TEST(BatchedRead, FilesCutAndRemovedWhileSeveralThreadsReadThem)
{
    constexpr std::size_t kFileBytes = 4 << 20;
    constexpr int kThreads = 4;
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(RunAs(way, [] {}));
        testsupport::TempDir dir;
        std::vector<fs::path> paths;
        std::vector<platform::DataFile> files;
        for (int f = 0; f < 2; ++f) {
            paths.push_back(dir.Path() / ("statistic00" + std::to_string(f) + ".dat"));
            WritePattern(paths.back(), kFileBytes);
            files.emplace_back(paths.back());
            ASSERT_TRUE(files.back().IsOpen());
        }
        const auto sizeOf = [](int fd) {
            struct stat status {};
            return ::fstat(fd, &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
        };
        std::atomic<bool> done{false};
        std::atomic<int> strayBytes{0};
        std::atomic<int> tooFew{0};
        std::atomic<int> tooMany{0};
        std::atomic<int> batches{0};
        std::vector<std::thread> readers;
        for (int t = 0; t < kThreads; ++t) {
            readers.emplace_back([&, t] {
                RunAs(way, [&] {
                    platform::BatchedRead batch;
                    std::mt19937 random(static_cast<unsigned>(t));
                    std::vector<std::vector<char>> buffers(300);
                    std::vector<platform::BatchedRead::Read> reads(buffers.size());
                    while (!done.load()) {
                        const std::uint64_t before[2] = {sizeOf(files[0].Descriptor()), sizeOf(files[1].Descriptor())};
                        for (std::size_t i = 0; i < reads.size(); ++i) {
                            const std::size_t size = 4 + random() % 8000;
                            buffers[i].assign(size, '\0');
                            reads[i] = {files[i % 2].Descriptor(), random() % kFileBytes, buffers[i].data(), size, {}};
                        }
                        batch.ReadAll(reads);
                        const std::uint64_t after[2] = {sizeOf(files[0].Descriptor()), sizeOf(files[1].Descriptor())};
                        for (std::size_t i = 0; i < reads.size(); ++i) {
                            const platform::BatchedRead::Read& read = reads[i];
                            const auto reach = [&read](std::uint64_t size) {
                                return std::min<std::uint64_t>(read.size, size > read.offset ? size - read.offset : 0);
                            };
                            const std::uint64_t held = std::min<std::uint64_t>(read.result.bytes, reach(after[i % 2]));
                            strayBytes += HoldsPattern(buffers[i], read.offset, held) ? 0 : 1;
                            tooMany += read.result.bytes > reach(before[i % 2]) ? 1 : 0;
                            tooFew += read.result.cached && read.result.bytes < reach(after[i % 2]) ? 1 : 0;
                        }
                        ++batches;
                    }
                });
            });
        }
        while (batches.load() < kThreads) {
            std::this_thread::yield();
        }
        for (std::size_t size = kFileBytes; size > 0; size -= kFileBytes / 16) {
            fs::resize_file(paths[0], size - kFileBytes / 32);
            fs::resize_file(paths[1], size / 3);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        fs::remove(paths[0]);
        fs::resize_file(paths[1], 0);
        fs::remove(paths[1]);
        const int readBeforeTheEnd = batches.load();
        while (batches.load() < readBeforeTheEnd + kThreads) {
            std::this_thread::yield();
        }
        done.store(true);
        for (std::thread& reader : readers) {
            reader.join();
        }
        EXPECT_EQ(strayBytes.load(), 0) << "bytes the files held after the reads read as others";
        EXPECT_EQ(tooMany.load(), 0) << "bytes past the files' ends before the reads were read";
        EXPECT_EQ(tooFew.load(), 0) << "fewer bytes than the files held after the reads";
    }
}

}  // namespace
