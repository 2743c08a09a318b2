// Mapped files warmed on a thread of their own, and reads that take only what the
// system's cache holds: a warm-up reads every region through (a file cut meanwhile is
// marked lost, and the process goes on), and a read from the cache gives the file's
// bytes, fewer at its end, and nothing where the cache holds none of them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <thread>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/CachedRead.h"
#include "platform/base/MappedRegion.h"
#include "platform/base/PageWarmup.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& file, std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i % 251);
    }
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
}

TEST(PageWarmup, WarmsEveryRegionAndAFileCutMeanwhileIsMarkedLost)
{
    testsupport::TempDir dir;
    constexpr std::size_t kBytes = 4 << 20;
    std::vector<platform::MappedRegion> regions;
    for (const char* name : {"first.bin", "cut.bin", "last.bin"}) {
        WriteBytes(dir.Path() / name, kBytes);
        regions.push_back(platform::MappedRegion::Map(dir.Path() / name, 0, kBytes));
        ASSERT_EQ(regions.back().Size(), kBytes) << name;
    }
    fs::resize_file(dir.Path() / "cut.bin", 4096);
    std::vector<platform::PageWarmup::Region> warmed;
    for (const platform::MappedRegion& region : regions) {
        warmed.push_back({region.Data(), region.Size()});
    }
    warmed.push_back({nullptr, 0});  // a file that held nothing
    const platform::PageWarmup warmup(warmed);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return warmup.AllWarm(); }));
    EXPECT_FALSE(regions[0].Lost());
    EXPECT_TRUE(regions[1].Lost()) << "the pages the file no longer holds were read as lost";
    EXPECT_FALSE(regions[1].Holds(8192, 4));
    EXPECT_TRUE(regions[1].Holds(0, 4096));
    EXPECT_FALSE(regions[2].Lost());
    EXPECT_EQ(regions[2].Data()[kBytes - 1], static_cast<unsigned char>((kBytes - 1) % 251));
}

// Another thread's work that wants the processor pauses the warm-up: no region
// becomes warm while a pause lives (but the one whose last pages were being read),
// and the warm-up goes on when the last pause has gone.
TEST(PageWarmup, ReadsNothingWhileAPauseLives)
{
    testsupport::TempDir dir;
    constexpr std::size_t kBytes = 16 << 20;
    constexpr std::size_t kFiles = 8;
    std::vector<platform::MappedRegion> regions;
    std::vector<platform::PageWarmup::Region> warmed;
    for (std::size_t file = 0; file < kFiles; ++file) {
        const fs::path path = dir.Path() / ("file" + std::to_string(file) + ".bin");
        WriteBytes(path, kBytes);
        regions.push_back(platform::MappedRegion::Map(path, 0, kBytes));
        warmed.push_back({regions.back().Data(), regions.back().Size()});
    }
    const platform::PageWarmup warmup(warmed);
    const auto warm = [&warmup] {
        std::size_t count = 0;
        for (std::size_t region = 0; region < kFiles; ++region) {
            count += warmup.Warm(region) ? 1 : 0;
        }
        return count;
    };
    auto first = std::make_unique<platform::PageWarmup::Pause>(warmup);
    platform::PageWarmup::Pause second(warmup);
    platform::PageWarmup::Pause moved = std::move(second);
    const std::size_t warmWhenPaused = warm();
    ASSERT_LT(warmWhenPaused, kFiles - 1) << "the files were warm before the pause; make them larger";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LE(warm(), warmWhenPaused + 1);
    first.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_LE(warm(), warmWhenPaused + 1) << "a pause still lives";
    moved = platform::PageWarmup::Pause();
    EXPECT_TRUE(testsupport::WaitUntil([&warmup] { return warmup.AllWarm(); }));
}

TEST(CachedRead, ReadsWhatTheCacheHoldsAndNothingElse)
{
    testsupport::TempDir dir;
    const fs::path file = dir.Path() / "bytes.bin";
    constexpr std::size_t kBytes = 1 << 20;
    WriteBytes(file, kBytes);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    unsigned char bytes[8] = {};
    const platform::CachedRead middle = platform::ReadCached(fd, 5000, bytes, 8);
    if (!middle.possible) {
        ::close(fd);
        GTEST_SKIP() << "this file system cannot read without waiting";
    }
    ASSERT_TRUE(middle.cached);
    ASSERT_EQ(middle.bytes, 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(bytes[i], static_cast<unsigned char>((5000 + i) % 251)) << i;
    }
    EXPECT_EQ(platform::ReadCached(fd, kBytes - 3, bytes, 8).bytes, 3u) << "the end of the file";
    EXPECT_EQ(platform::ReadCached(fd, kBytes + 100, bytes, 8).bytes, 0u) << "beyond the end";

    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    const platform::CachedRead dropped = platform::ReadCached(fd, kBytes / 2, bytes, 8);
    if (dropped.cached) {
        // The cache may keep pages it was asked to drop (another reader of them).
        ::close(fd);
        GTEST_SKIP() << "the system kept the file's pages";
    }
    EXPECT_EQ(dropped.bytes, 0u);
    ::close(fd);
}

}  // namespace
