// A file cut or gone under a mapping: the guard turns the faulting reads of a
// registered mapping into zeros the region marks as lost, and hands every other
// SIGBUS to the handler that was there before it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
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
// zeros without a fault, which the file's size, asked after the read, tells.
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
        EXPECT_TRUE(region.Identity().StillAt(file)) << c.name;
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
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < region.Size(); ++i) {
            wrong += i < kept ? copy[i] != static_cast<unsigned char>(1 + (c.offset + i) % 250) : copy[i] != 0;
        }
        EXPECT_EQ(wrong, 0u) << c.name;
        EXPECT_TRUE(region.Lost()) << c.name;
        EXPECT_TRUE(region.Holds(0, kept)) << c.name;
        EXPECT_FALSE(region.Holds(kept, 1)) << c.name;
        EXPECT_FALSE(region.Holds(0, region.Size())) << c.name;
        EXPECT_FALSE(region.Identity().StillAt(file)) << c.name;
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

// Readers on several threads read the last page of mappings while their file is cut
// there, thousands of times over: whichever reader's fault puts the zero pages in,
// a zero the others read is never one the mapping says it holds.
TEST(MappingGuard, ReadersOnSeveralThreadsNeverTakeTheZerosOfACutForTheFilesBytes)
{
    // Four readers of four mappings of the file, cut 2500 times: 10,000 cuts of a
    // mapping, where a guard that puts the zero pages in before it marks them lost has
    // let a hundred zeros or so through.
    constexpr int kReaders = 4;
    constexpr int kMappings = 4;
    constexpr int kRounds = 2500;
    testsupport::TempDir dir;
    const auto file = WritePages(dir, "cut over and over", 2);
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string lastPage(kPage, '\x7f');

    std::vector<platform::MappedRegion> regions(kMappings);
    std::atomic<long> zeros{0};
    std::atomic<long> zerosHeld{0};
    std::barrier round(kReaders + 1);
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r) {
        readers.emplace_back([&, r] {
            std::vector<char> cut(kMappings);
            for (int n = 0; n < kRounds; ++n) {
                round.arrive_and_wait();
                std::fill(cut.begin(), cut.end(), 0);
                // Until the cut reaches this reader in every mapping: their last page reads as zeros then.
                for (int left = kMappings; left > 0;) {
                    for (int m = 0; m < kMappings; ++m) {
                        const int k = (m + r * 5) % kMappings;
                        if (cut[k]) continue;
                        const volatile unsigned char* last = regions[k].Data() + kPage;
                        if (last[kPage - 1 - static_cast<std::size_t>(n) % kPage] == 0) {
                            cut[k] = 1;
                            --left;
                            zeros.fetch_add(1);
                            zerosHeld.fetch_add(regions[k].Holds(2 * kPage - 1, 1) ? 1 : 0);
                        }
                    }
                }
                round.arrive_and_wait();
            }
        });
    }
    for (int n = 0; n < kRounds; ++n) {
        ASSERT_EQ(::pwrite(fd, lastPage.data(), kPage, kPage), static_cast<ssize_t>(kPage));
        for (platform::MappedRegion& region : regions) {
            region = platform::MappedRegion::Map(file, 0, 2 * kPage);
            ASSERT_EQ(region.Size(), 2 * kPage);
        }
        round.arrive_and_wait();
        ASSERT_EQ(::ftruncate(fd, kPage), 0);
        round.arrive_and_wait();
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    ::close(fd);
    EXPECT_EQ(zeros.load(), static_cast<long>(kReaders) * kRounds * kMappings);
    EXPECT_EQ(zerosHeld.load(), 0) << "zeros a reader would have taken for the file's bytes";
}

// A handler held at work on a fault while its mapping is released and another file is
// mapped: the release waits for the handler, so its zero pages land on the mapping it
// found the fault in and never on the one the system puts at that place next. (The
// reader read a mapping released under it: once the handler is done it faults
// again, on a place that may hold nothing then, which is its own fault.)
std::atomic<bool> g_HandlerHeld{false};
std::atomic<bool> g_ReleaseBegun{false};
std::atomic<bool> g_Released{false};

void HoldTheHandler()
{
    g_HandlerHeld.store(true);
    while (!g_ReleaseBegun.load()) {
    }
    // Long enough for a release that does not wait to unmap and the next mapping to
    // come; only clock_gettime, which a signal handler may call.
    timespec start {};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    for (timespec now = start; !g_Released.load();) {
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        if ((now.tv_sec - start.tv_sec) * 1000000000L + (now.tv_nsec - start.tv_nsec) > 100000000L) {
            break;
        }
    }
}

enum ReleaseOutcome { kNextIntact = 0, kNextZeroed = 3, kNextElsewhere = 4, kReaderFaulted = 5 };

void ReleaseUnderAHeldHandler(const std::filesystem::path& cut, const std::filesystem::path& other)
{
    struct sigaction faulted {};
    faulted.sa_handler = [](int) { ::_exit(kReaderFaulted); };
    sigemptyset(&faulted.sa_mask);
    ::sigaction(SIGSEGV, &faulted, nullptr);

    platform::MappedRegion region = platform::MappedRegion::Map(cut, 0, 2 * kPage);
    const unsigned char* const place = region.Data();
    std::filesystem::resize_file(cut, kPage);
    platform::SetMappingGuardPause(HoldTheHandler);
    std::thread reader([place] { (void)*static_cast<const volatile unsigned char*>(place + kPage); });
    while (!g_HandlerHeld.load()) {
        std::this_thread::yield();
    }
    g_ReleaseBegun.store(true);
    region = platform::MappedRegion();
    const platform::MappedRegion next = platform::MappedRegion::Map(other, 0, 2 * kPage);
    g_Released.store(true);
    reader.join();
    if (next.Data() != place) {
        ::_exit(kNextElsewhere);
    }
    for (std::size_t i = 0; i < next.Size(); ++i) {
        if (next.Data()[i] == 0) {
            ::_exit(kNextZeroed);
        }
    }
    ::_exit(kNextIntact);
}

TEST(MappingGuardDeathTest, AMappingIsReleasedOnlyOnceTheHandlerAtWorkOnItIsDone)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testsupport::TempDir dir;
    const auto cut = WritePages(dir, "cut", 2);
    const auto other = WritePages(dir, "other", 2);
    EXPECT_EXIT(ReleaseUnderAHeldHandler(cut, other),
                [](int status) {
                    return WIFEXITED(status) &&
                           (WEXITSTATUS(status) == kNextIntact || WEXITSTATUS(status) == kReaderFaulted);
                },
                "");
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
