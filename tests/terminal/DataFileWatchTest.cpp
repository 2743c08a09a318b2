// The one check of whether a data file is still the file that was read: the
// system's notices where it gives them, and the file's size and time where it gives
// none (no notices at all, a watch refused, notices dropped), taken here through the
// watch's seam.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TerminalTestSupport.h"
#include "platform/base/DataFile.h"
#include "terminal/DataFileWatch.h"
#include "terminal/MappedFile.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Change {
    const char* name;
    void (*make)(const fs::path& file);
};

void Overwrite(const fs::path& file, const std::string& bytes)
{
    std::fstream(file, std::ios::binary | std::ios::in | std::ios::out).write(bytes.data(), bytes.size());
}

// What is done to a data file under its reader. The size and time tell of each but
// the same bytes written again in place within the time's granularity.
const Change kChanges[] = {
    {"cut inside", [](const fs::path& file) { fs::resize_file(file, 100); }},
    {"cut to nothing", [](const fs::path& file) { fs::resize_file(file, 0); }},
    {"touched", [](const fs::path& file) {
         fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
     }},
    {"replaced", [](const fs::path& file) {
         std::ofstream(fs::path(file).concat(".new"), std::ios::binary) << std::string(4096, 'r');
         fs::rename(fs::path(file).concat(".new"), file);
     }},
    {"removed", [](const fs::path& file) { fs::remove(file); }},
    {"moved away", [](const fs::path& file) { fs::rename(file, fs::path(file).concat(".moved")); }},
    {"a pipe in its place", [](const fs::path& file) {
         fs::remove(file);
         ::mkfifo(file.c_str(), 0600);
     }},
    {"a folder in its place", [](const fs::path& file) {
         fs::remove(file);
         fs::create_directory(file);
     }},
};

// Each change found, after the file was watched and before; the file beside it not.
void ExpectEveryChangeFound(const platform::FileWatch::Notices& notices, const char* how)
{
    for (const Change& change : kChanges) {
        for (const bool beforeTheWatch : {false, true}) {
            testsupport::TempDir dir;
            const fs::path changed = dir.Write("changed.data", std::string(4096, 'c'));
            const fs::path beside = dir.Write("beside.data", std::string(4096, 'b'));
            CDataFileWatch watch(notices);
            const platform::DataFile besideFile(beside);
            const platform::DataFile changedFile(changed);
            ASSERT_EQ(watch.Add(beside, besideFile.Identity()), 0u);
            if (beforeTheWatch) {
                change.make(changed);
            }
            ASSERT_EQ(watch.Add(changed, changedFile.Identity()), 1u);
            if (!beforeTheWatch) {
                watch.Look();
                EXPECT_FALSE(watch.Changed(1)) << how << ", " << change.name << ": not yet";
                change.make(changed);
            }
            watch.Look();
            EXPECT_TRUE(watch.Changed(1)) << how << ", " << change.name << (beforeTheWatch ? " before the watch" : "");
            EXPECT_FALSE(watch.Changed(0)) << how << ", " << change.name << ": the file beside it";
        }
    }
}

TEST(DataFileWatch, FindsEveryChangeThroughTheSystemsNotices)
{
    ExpectEveryChangeFound(platform::FileWatch::SystemNotices(), "notices");

    // The same bytes written again in place, which neither size nor time may tell.
    testsupport::TempDir dir;
    const fs::path file = dir.Write("rewritten.data", std::string(4096, 'c'));
    const platform::DataFile opened(file);
    CDataFileWatch watch;
    watch.Add(file, opened.Identity());
    Overwrite(file, std::string(4096, 'c'));
    watch.Look();
    EXPECT_TRUE(watch.Changed(0)) << "rewritten in place";
}

// The system's notices without inotify: no notices at all, every watch refused, or
// notices dropped (a queue overflow, told once at the first read).
const platform::FileWatch::Notices kNoNotices = {
    [] { return errno = EMFILE, -1; },
    [](int, const char*, std::uint32_t) { return errno = EBADF, -1; },
    [](int, int) {},
    [](int, void*, std::size_t) { return errno = EBADF, -1L; },
};

int OpenQuietDescriptor()
{
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

const platform::FileWatch::Notices kRefusedWatches = {
    OpenQuietDescriptor,
    [](int, const char*, std::uint32_t) { return errno = ENOSPC, -1; },
    [](int, int) {},
    [](int, void*, std::size_t) { return errno = EAGAIN, -1L; },
};

int g_WatchNumber = 0;
bool g_Dropped = false;

const platform::FileWatch::Notices kDroppedNotices = {
    OpenQuietDescriptor,
    [](int, const char*, std::uint32_t) { return ++g_WatchNumber; },
    [](int, int) {},
    [](int, void* buffer, std::size_t size) {
        if (g_Dropped || size < sizeof(inotify_event)) {
            return errno = EAGAIN, -1L;
        }
        g_Dropped = true;
        inotify_event overflow {};
        overflow.wd = -1;
        overflow.mask = IN_Q_OVERFLOW;
        std::memcpy(buffer, &overflow, sizeof overflow);
        return static_cast<long>(sizeof overflow);
    },
};

TEST(DataFileWatch, FindsTheChangesBySizeAndTimeWhereTheSystemGivesNoNotice)
{
    ExpectEveryChangeFound(kNoNotices, "no notices");
    ExpectEveryChangeFound(kRefusedWatches, "watches refused");

    // Notices dropped: the watch tells nothing of the cut itself, and every file is
    // asked once the drop is told.
    testsupport::TempDir dir;
    const fs::path changed = dir.Write("changed.data", std::string(4096, 'c'));
    const fs::path beside = dir.Write("beside.data", std::string(4096, 'b'));
    CDataFileWatch watch(kDroppedNotices);
    g_Dropped = true;  // nothing dropped yet
    watch.Add(changed, platform::DataFile(changed).Identity());
    watch.Add(beside, platform::DataFile(beside).Identity());
    fs::resize_file(changed, 10);
    watch.Look();
    EXPECT_FALSE(watch.Changed(0)) << "no notice of it: the watch takes the system's word";
    g_Dropped = false;
    watch.Look();
    EXPECT_TRUE(watch.Changed(0)) << "notices dropped: the cut file is asked";
    EXPECT_FALSE(watch.Changed(1));
}

// Where the system gives no notices, it gives none for every file alike: one line
// says so, however many files and readers meet it. In a process of its own, whose
// log has not said it yet.
TEST(DataFileWatchDeathTest, ARefusedWatchIsLoggedOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testsupport::TempDir dir;
    const fs::path first = dir.Write("first.data", "1");
    const fs::path second = dir.Write("second.data", "2");
    EXPECT_EXIT(
        {
            const terminaltest::LogWatch log;
            for (const auto* notices : {&kRefusedWatches, &kNoNotices}) {
                CDataFileWatch watch(*notices);
                watch.Add(first, platform::DataFile(first).Identity());
                watch.Add(second, platform::DataFile(second).Identity());
            }
            const std::string text = log.NewText();
            const bool once = log.NewLines() == 1 && text.find("first.data") != std::string::npos &&
                              text.find("28") != std::string::npos;  // ENOSPC
            ::_exit(once ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The instances of the system's notices the process holds.
int NoticeInstances()
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        count += fs::read_symlink(entry.path(), error) == "anon_inode:inotify" ? 1 : 0;
    }
    return count;
}

// Far more files than a user may hold instances of the system's notices (128), each
// opened by a reader of its own, as the transient list and the reports open every
// record of a folder: one instance carries every watch, and each reader hears of a
// change to its own file only, a rewrite in place with the same size among them.
TEST(DataFileWatch, ReadersOfManyMoreFilesThanTheSystemGivesInstancesShareOne)
{
    constexpr int kFiles = 400;
    testsupport::TempDir dir;
    std::vector<fs::path> files;
    std::vector<std::unique_ptr<CMappedFile>> readers;
    for (int i = 0; i < kFiles; ++i) {
        files.push_back(dir.Write("record" + std::to_string(i) + ".DAT", std::string(4096, 'd')));
        readers.push_back(std::make_unique<CMappedFile>());
        ASSERT_TRUE(readers.back()->Open(files.back())) << i;
    }
    EXPECT_EQ(NoticeInstances(), 1);
    for (int i = 0; i < kFiles; i += 2) {
        Overwrite(files[static_cast<std::size_t>(i)], std::string(4096, 'e'));
    }
    for (int i = 0; i < kFiles; ++i) {
        EXPECT_EQ(readers[static_cast<std::size_t>(i)]->Changed(), i % 2 == 0) << "record " << i;
    }
    readers.clear();
    EXPECT_EQ(NoticeInstances(), 1) << "kept for the readers to come";
}

// Readers of one file, as the list, the record view and a report read one record:
// the one that lets go of it leaves the others' watch standing, a notice one reader's
// look takes from the system the others still hear of, and a reader that comes after
// a change hears of the changes after its own watch only.
TEST(DataFileWatch, ReadersOfOneFileEachHearOfItsChanges)
{
    testsupport::TempDir dir;
    const fs::path file = dir.Write("record.DAT", std::string(4096, 'd'));
    const fs::path other = dir.Write("other.DAT", std::string(4096, 'o'));
    const platform::DataFile opened(file);
    CDataFileWatch leaving;
    CDataFileWatch staying;
    CDataFileWatch beside;
    leaving.Add(file, opened.Identity());
    staying.Add(file, opened.Identity());
    beside.Add(other, platform::DataFile(other).Identity());
    leaving.Clear();
    Overwrite(file, std::string(4096, 'e'));
    beside.Look();
    EXPECT_FALSE(beside.Changed(0));
    staying.Look();
    EXPECT_TRUE(staying.Changed(0)) << "still watched after the other reader let go";

    CDataFileWatch later;
    later.Add(file, platform::DataFile(file).Identity());
    later.Look();
    EXPECT_FALSE(later.Changed(0)) << "the change came before its watch";
    fs::resize_file(file, 10);
    later.Look();
    EXPECT_TRUE(later.Changed(0));
}

// Readers on several threads, each opening and reading files of its own that are
// cut, removed or rewritten under it while the others do the same: each hears of its
// own lost file, never of another's, and nothing hangs.
TEST(DataFileWatch, ReadersOnSeveralThreadsHearOfTheirOwnFiles)
{
    constexpr int kThreads = 6;
    constexpr int kRounds = 40;
    testsupport::TempDir dir;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&dir, &wrong, t] {
            for (int round = 0; round < kRounds; ++round) {
                const std::string stem = std::to_string(t) + "_" + std::to_string(round);
                const fs::path kept = dir.Path() / (stem + "_kept.DAT");
                const fs::path lost = dir.Path() / (stem + "_lost.DAT");
                std::ofstream(kept, std::ios::binary) << std::string(8192, 'k');
                std::ofstream(lost, std::ios::binary) << std::string(8192, 'l');
                CMappedFile keptFile;
                CMappedFile lostFile;
                if (!keptFile.Open(kept) || !lostFile.Open(lost) || lostFile.Map(0, 8192) == nullptr) {
                    ++wrong;
                    continue;
                }
                switch (round % 3) {
                case 0:
                    fs::resize_file(lost, 0);
                    break;
                case 1:
                    fs::remove(lost);
                    break;
                default:
                    Overwrite(lost, std::string(8192, 'm'));
                    break;
                }
                if (!lostFile.Changed() || keptFile.Changed()) {
                    ++wrong;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace

// A small file read whole, its folder watched by whoever opened it: whether the bytes
// handed out may not be the file's as opened is told by the file as it was right
// after the read; what comes after is no concern of the copy, though Changed() tells
// it. A file watched here is asked as Changed() asks it.
TEST(DataFileWatch, AFileReadWholeIsJudgedByWhatItWasRightAfterTheRead)
{
    const auto grow = [](const fs::path& file) { std::ofstream(file, std::ios::binary | std::ios::app) << "more"; };
    const auto touch = [](const fs::path& file) {
        const timespec times[2] = {{978307200, 0}, {978307200, 0}};  // 2001-01-01
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    };
    struct Case {
        const char* name;
        bool watchFile;
        std::function<void(const fs::path&)> beforeRead;
        std::function<void(const fs::path&)> afterRead;
        bool changedSinceRead;
        bool changed;
    };
    const Case cases[] = {
        {"left as it was", false, {}, {}, false, false},
        {"grown between the open and the read", false, grow, {}, true, true},
        {"touched between the open and the read", false, touch, {}, true, true},
        {"grown after the read", false, {}, grow, false, true},
        {"touched after the read", false, {}, touch, false, true},
        {"grown after the read, watched here", true, {}, grow, true, true},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.Write("record.DAT", std::string(4096, 'd'));
        CMappedFile mapped;
        ASSERT_TRUE(mapped.Open(file, c.watchFile));
        if (c.beforeRead) {
            c.beforeRead(file);
        }
        const std::uint8_t* bytes = mapped.Map(0, mapped.Size());
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 4096), std::string(4096, 'd'));
        if (c.afterRead) {
            c.afterRead(file);
        }
        EXPECT_EQ(mapped.ChangedSinceRead(), c.changedSinceRead);
        EXPECT_EQ(mapped.Changed(), c.changed);
    }
}
