// A file cut or gone under a mapping: the guard turns the faulting reads of a
// registered mapping into zeros the region marks as lost, and hands every other
// SIGBUS to the handler that was there before it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/MappedRegion.h"
#include "tests/support/TempDir.h"

namespace {

constexpr std::size_t kPage = 4096;

std::filesystem::path WritePages(const testsupport::TempDir& dir, const char* name, std::size_t pages)
{
    std::string bytes(pages * kPage, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(1 + i % 250);  // never 0: a zero is a lost byte
    }
    return dir.Write(name, bytes);
}

// The guard sees whole pages: the rest of the page a file was cut inside reads as
// zeros without a fault, which FileChanged tells.
TEST(MappingGuard, ReadsOfACutFileGiveZerosTheRegionKnowsAreNotTheFiles)
{
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        std::size_t keptBytes;  // the file cut to this size while mapped
        std::size_t offset;     // of the region's stretch into the file
        std::size_t readFrom;   // the first byte read, into the region
    };
    const Case cases[] = {
        {"cut to nothing", 0, 0, 0},
        {"cut at a page, read from the end first", kPage, 0, 3 * kPage},
        {"cut inside the second page, read from the start", kPage + 100, 0, 0},
        {"a stretch off the page start, cut inside it", 3 * kPage, 2 * kPage + 10, 0},
    };
    for (const Case& c : cases) {
        const auto file = WritePages(dir, c.name, 4);
        const platform::MappedRegion region = platform::MappedRegion::Map(file, c.offset, 4 * kPage);
        ASSERT_EQ(region.Size(), 4 * kPage - c.offset) << c.name;
        EXPECT_FALSE(region.FileChanged()) << c.name;
        std::filesystem::resize_file(file, c.keptBytes);

        std::vector<unsigned char> copy(region.Size());
        for (std::size_t i = c.readFrom; i < region.Size(); ++i) {
            copy[i] = region.Data()[i];
        }
        for (std::size_t i = 0; i < c.readFrom; ++i) {
            copy[i] = region.Data()[i];
        }
        auto inRegion = [&](std::size_t fileOffset) {
            return std::min(fileOffset > c.offset ? fileOffset - c.offset : 0, region.Size());
        };
        const std::size_t kept = inRegion(c.keptBytes);
        const std::size_t held = inRegion((c.keptBytes + kPage - 1) / kPage * kPage);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < region.Size(); ++i) {
            wrong += i < kept ? copy[i] != static_cast<unsigned char>(1 + (c.offset + i) % 250) : copy[i] != 0;
        }
        EXPECT_EQ(wrong, 0u) << c.name;
        EXPECT_TRUE(region.Lost()) << c.name;
        EXPECT_TRUE(region.Holds(0, held)) << c.name;
        EXPECT_FALSE(region.Holds(held, 1)) << c.name;
        EXPECT_FALSE(region.Holds(0, region.Size())) << c.name;
        EXPECT_TRUE(region.FileChanged()) << c.name;
    }
}

TEST(MappingGuard, AnUncutRegionHoldsWhatItMapsAndNothingBeyond)
{
    testsupport::TempDir dir;
    const auto file = WritePages(dir, "whole", 2);
    const platform::MappedRegion region = platform::MappedRegion::Map(file, 100, 2 * kPage);
    std::size_t sum = 0;
    for (std::size_t i = 0; i < region.Size(); ++i) {
        sum += region.Data()[i];
    }
    EXPECT_GT(sum, 0u);
    EXPECT_FALSE(region.Lost());
    EXPECT_TRUE(region.Holds(0, region.Size()));
    EXPECT_FALSE(region.Holds(0, region.Size() + 1));
    EXPECT_FALSE(platform::MappedRegion().Holds(0, 0)) << "an empty region holds nothing";
}

// Many regions at once (more than a block of the registry), mapped and unmapped by
// several threads; the one cut is found among them, and a slot reused is not taken
// for the mapping that had it before.
TEST(MappingGuard, FindsTheCutMappingAmongManyMadeAndDroppedByThreads)
{
    testsupport::TempDir dir;
    const auto file = WritePages(dir, "shared", 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&file] {
            std::vector<platform::MappedRegion> regions;
            for (int round = 0; round < 3; ++round) {
                for (int i = 0; i < 400; ++i) {
                    regions.push_back(platform::MappedRegion::Map(file, 0, kPage));
                }
                regions.erase(regions.begin(), regions.begin() + 300);
            }
        });
    }
    std::vector<platform::MappedRegion> held;
    for (int i = 0; i < 1500; ++i) {
        held.push_back(platform::MappedRegion::Map(file, 0, kPage));
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const auto cut = WritePages(dir, "cut", 2);
    const platform::MappedRegion region = platform::MappedRegion::Map(cut, 0, 2 * kPage);
    std::filesystem::resize_file(cut, 0);
    EXPECT_EQ(region.Data()[kPage + 1], 0);
    EXPECT_TRUE(region.Lost());
    for (const platform::MappedRegion& other : held) {
        ASSERT_FALSE(other.Lost());
        ASSERT_EQ(other.Data()[7], 8);
    }
}

// A SIGBUS of a plain mapping, with `previous` the handler before the guard.
void CutPlainMappingRead(void (*previous)(int))
{
    struct sigaction action {};
    action.sa_handler = previous;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, nullptr);
    platform::InstallMappingGuard();

    char path[] = "/tmp/mapping-guard-XXXXXX";
    const int fd = ::mkstemp(path);
    const std::string bytes(2 * kPage, 'x');
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        ::_exit(9);
    }
    const auto* mapped =
        static_cast<const volatile unsigned char*>(::mmap(nullptr, bytes.size(), PROT_READ, MAP_SHARED, fd, 0));
    ::unlink(path);
    if (mapped == MAP_FAILED || ::ftruncate(fd, 0) != 0) {
        ::_exit(9);
    }
    ::_exit(mapped[kPage]);  // faults
}

void ExitWithThree(int) { ::_exit(3); }

TEST(MappingGuardDeathTest, AFaultOutsideItsMappingsGoesToTheHandlerBefore)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CutPlainMappingRead(ExitWithThree), ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(CutPlainMappingRead(SIG_DFL), ::testing::KilledBySignal(SIGBUS), "");
}

}  // namespace
