// Reading ahead what the file cache lacks of a mapped stretch: nothing where the cache
// holds all of it; on a slow drive the system has not read, every byte, a stretch at
// a time with the progress told after each, no stretch longer than the drive reads in
// about a tenth of a second; and a file cut under it stops the reading short.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/CacheFill.h"
#include "platform/base/CachedRead.h"
#include "platform/base/SlowDrive.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFileBytes = 4 << 20;

void WriteFile(const fs::path& file)
{
    std::string bytes(kFileBytes, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i % 253);
    }
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The drive of a test, taken away again when the test ends.
class SlowDriveFor {
public:
    explicit SlowDriveFor(const platform::SlowDrive& drive) { platform::SetSlowDrive(drive); }
    ~SlowDriveFor() { platform::SetSlowDrive(std::nullopt); }
};

TEST(CacheFill, WhatTheCacheLacksIsReadAStretchAtATime)
{
    testsupport::TempDir dir;
    const fs::path path = dir.Path() / "statistic001.dat";
    WriteFile(path);
    constexpr std::uint64_t kOffset = 1000;  // inside a page, as a block file's part starts
    const platform::MappedRegion region = platform::MappedRegion::Map(path, kOffset, kFileBytes);
    const platform::DataFile file(path);
    ASSERT_EQ(region.Size(), kFileBytes - kOffset);

    struct Case {
        const char* name;
        bool slowDrive;
    };
    for (const Case& c : {Case{"the cache holds the file just written", false}, Case{"a slow drive", true}}) {
        SCOPED_TRACE(c.name);
        constexpr double kRate = 8e6;
        std::optional<SlowDriveFor> drive;
        if (c.slowDrive) {
            drive.emplace(platform::SlowDrive{{}, {}, kRate});
        }
        std::vector<double> shares;
        EXPECT_TRUE(platform::FillFileCache(region, file, [&](double share) { shares.push_back(share); }));
        EXPECT_NEAR(std::accumulate(shares.begin(), shares.end(), 0.0), 1.0, 1e-9);
        if (!c.slowDrive) {
            EXPECT_EQ(shares, std::vector<double>{1.0}) << "read although the cache held it";
            continue;
        }
        const double longest = *std::max_element(shares.begin(), shares.end()) * static_cast<double>(region.Size());
        EXPECT_LE(longest, kRate / 10) << "a stretch that takes the drive longer than a tenth of a second";
        EXPECT_GE(shares.size(), 5u);
    }
    EXPECT_EQ(region.Data()[kFileBytes - kOffset - 1], static_cast<unsigned char>((kFileBytes - 1) % 253));
}

TEST(CacheFill, AFileCutUnderItStopsTheReadingShort)
{
    testsupport::TempDir dir;
    const fs::path path = dir.Path() / "statistic001.dat";
    WriteFile(path);
    const platform::MappedRegion region = platform::MappedRegion::Map(path, 0, kFileBytes);
    const platform::DataFile file(path);
    fs::resize_file(path, kFileBytes / 4);
    const SlowDriveFor drive({{}, {}, 0.0});
    double told = 0.0;
    EXPECT_FALSE(platform::FillFileCache(region, file, [&](double share) { told += share; }));
    EXPECT_LT(told, 1.0);
}

// A drive the system has not read holds nothing in the cache.
TEST(CacheFill, OnASlowDriveNothingIsReadFromTheCacheAlone)
{
    testsupport::TempDir dir;
    const fs::path path = dir.Path() / "statistic001.dat";
    WriteFile(path);
    const platform::DataFile file(path);
    unsigned char bytes[16];
    EXPECT_EQ(platform::ReadCached(file.Descriptor(), 0, bytes, sizeof bytes).bytes, sizeof bytes);
    const SlowDriveFor drive({{}, {}, 0.0});
    const platform::CachedRead read = platform::ReadCached(file.Descriptor(), 0, bytes, sizeof bytes);
    EXPECT_EQ(read.bytes, 0u);
    EXPECT_FALSE(read.cached);
    EXPECT_EQ(file.ReadAt(0, bytes, sizeof bytes), sizeof bytes) << "read through the file all the same";
}

}  // namespace
