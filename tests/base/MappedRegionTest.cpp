// A stretch of a file mapped read-only: cut to what the file holds, so that reading
// every byte of the region never reaches past the end of the file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/base/DataFile.h"
#include "platform/base/MappedRegion.h"
#include "tests/support/TempDir.h"

namespace {

TEST(MappedRegion, MapsWhatTheFileHoldsOfTheStretch)
{
    testsupport::TempDir dir;
    const auto file = dir.Path() / "bytes.bin";
    constexpr std::uint64_t kFileBytes = 10000;  // not a whole number of pages
    {
        std::ofstream out(file, std::ios::binary);
        for (std::uint64_t i = 0; i < kFileBytes; ++i) {
            out.put(static_cast<char>(i % 251));
        }
    }
    struct Case {
        const char* name;
        std::uint64_t offset, length;
        std::size_t size;  // mapped
    };
    const Case cases[] = {
        {"whole file", 0, kFileBytes, kFileBytes},
        {"inside, from an offset off the page", 4097, 3000, 3000},
        {"past the end: cut at the end", 8000, 100000, kFileBytes - 8000},
        {"asked far beyond what a file may hold", 1, UINT64_MAX, kFileBytes - 1},
        {"from the end", kFileBytes, 10, 0},
        {"from beyond the end", kFileBytes + 5000, 10, 0},
    };
    for (const Case& c : cases) {
        const platform::MappedRegion region = platform::MappedRegion::Map(file, c.offset, c.length);
        ASSERT_EQ(region.Size(), c.size) << c.name;
        EXPECT_FALSE(region.OpenFailed()) << c.name;
        EXPECT_FALSE(region.MapFailed()) << c.name;
        std::uint64_t wrong = 0;
        for (std::size_t i = 0; i < region.Size(); ++i) {
            wrong += region.Data()[i] != static_cast<unsigned char>((c.offset + i) % 251);
        }
        EXPECT_EQ(wrong, 0u) << c.name;
    }

    platform::MappedRegion moved = platform::MappedRegion::Map(file, 100, 10);
    const platform::MappedRegion taken = std::move(moved);
    EXPECT_EQ(taken.Size(), 10u);
    EXPECT_EQ(taken.Data()[0], 100);
    EXPECT_EQ(moved.Size(), 0u);

    // A pipe in a file's place is refused at once: no writer would ever let its open return.
    const auto pipe = dir.Path() / "pipe.bin";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const auto& path : {dir.Path() / "missing.bin", dir.Path(), pipe}) {
        const platform::MappedRegion none = platform::MappedRegion::Map(path, 0, 10);
        EXPECT_TRUE(none.OpenFailed()) << path;
        EXPECT_EQ(none.Size(), 0u) << path;
    }
}

// A region asks the size of the file it mapped, through a handle of its own: mapped
// from a file its caller has closed since, or from a path whose file was replaced
// since, it holds what the file still covers and nothing of a cut, whether or not the
// cut lies inside a page (no fault there).
TEST(MappedRegion, HoldsOnlyWhatTheFileItMappedStillCovers)
{
    testsupport::TempDir dir;
    const auto file = dir.Write("bytes.bin", std::string(10000, 'b'));
    platform::DataFile opened(file);
    const platform::MappedRegion fromFile = platform::MappedRegion::Map(opened, 0, 10000);
    const platform::MappedRegion fromPath = platform::MappedRegion::Map(file, 0, 10000);
    opened.Close();
    std::filesystem::rename(file, dir / "moved.bin");
    dir.Write("bytes.bin", std::string(20000, 'n'));
    for (const platform::MappedRegion* region : {&fromFile, &fromPath}) {
        EXPECT_TRUE(region->Holds(0, 10000));
        EXPECT_FALSE(region->Lost());
    }
    std::filesystem::resize_file(dir / "moved.bin", 9000);
    for (const platform::MappedRegion* region : {&fromFile, &fromPath}) {
        EXPECT_EQ(region->Data()[8999], 'b');
        EXPECT_EQ(region->Data()[9000], 0) << "the cut inside the page reads as zeros, with no fault";
        EXPECT_TRUE(region->Holds(0, 9000));
        EXPECT_FALSE(region->Holds(8999, 2));
        EXPECT_TRUE(region->Lost());
    }
}

}  // namespace
