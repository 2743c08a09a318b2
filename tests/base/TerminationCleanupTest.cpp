// A process ended by a signal or by exit() while its work staged files and folders:
// what is still staged goes before the process does, what was put in place or never
// staged stays, a folder made on the way goes only while empty, and an end waits for
// a writer that is moving its entry into place. Each end is a real child process.

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/base/StagedPath.h"
#include "platform/base/TerminationCleanup.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::StagedPath;

// Waits for the end a signal sent to this process brings; a process still there
// after ten seconds exits with 0, which the tests take for a failure.
[[noreturn]] void AwaitEnd()
{
    for (int wait = 0; wait < 100; ++wait) {
        ::usleep(100000);
    }
    std::_Exit(0);
}

// Keeps this process on one CPU and starts every thread it makes from now on in the
// idle scheduling class: a new thread gets the CPU once this one waits, and hardly
// ever while it runs.
void StartNewThreadsOnlyWhenThisOneWaits()
{
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    ASSERT_EQ(::sched_getaffinity(0, sizeof cpus, &cpus), 0);
    int first = 0;
    while (!CPU_ISSET(first, &cpus)) {
        ++first;
    }
    CPU_ZERO(&cpus);
    CPU_SET(first, &cpus);
    ASSERT_EQ(::sched_setaffinity(0, sizeof cpus, &cpus), 0);

    pthread_attr_t idle;
    ::pthread_attr_init(&idle);
    ::pthread_attr_setinheritsched(&idle, PTHREAD_EXPLICIT_SCHED);
    ::pthread_attr_setschedpolicy(&idle, SCHED_IDLE);
    const sched_param none{};
    ::pthread_attr_setschedparam(&idle, &none);
    ASSERT_EQ(::pthread_setattr_default_np(&idle), 0);
    ::pthread_attr_destroy(&idle);
}

// Whether a thread of this process runs the cleanup's code (which names the thread).
bool TheCleanupThreadRuns()
{
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name == platform::kCleanupThreadName) {
            return true;
        }
    }
    return false;
}

class TerminationCleanup : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }

    // Entries as a run's work makes them: staged ones, one put in place, and a
    // folder made on the way that the user put a file into meanwhile.
    void StageEntries(std::vector<StagedPath>& staged) const
    {
        staged.emplace_back(dir.Write(".report.rtf.tmp", "partial"));
        dir.Write(".stage/picture.png", "png");
        dir.Write(".stage/inner/workbook.xlsx", "xlsx");
        staged.emplace_back(dir / ".stage");
        fs::create_directory(dir / "made");
        staged.emplace_back(dir / "made", StagedPath::Kind::MadeFolder);
        dir.Write("used/notes.txt", "the user's");
        staged.emplace_back(dir / "used", StagedPath::Kind::MadeFolder);
        StagedPath done(dir.Write("report.rtf", "whole"));
        done.Forget();
    }

    void ExpectOnlyWhatStays() const
    {
        EXPECT_FALSE(fs::exists(dir / ".report.rtf.tmp"));
        EXPECT_FALSE(fs::exists(dir / ".stage"));
        EXPECT_FALSE(fs::exists(dir / "made"));
        EXPECT_EQ(testsupport::ReadAll(dir / "used/notes.txt"), "the user's");
        EXPECT_EQ(testsupport::ReadAll(dir / "report.rtf"), "whole");
    }

    testsupport::TempDir dir;
};

TEST_F(TerminationCleanup, ASignalRemovesWhatIsStagedAndEndsTheProcessByIt)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        EXPECT_EXIT(
            {
                platform::InstallTerminationCleanup();
                std::vector<StagedPath> staged;
                StageEntries(staged);
                ::kill(::getpid(), signal);
                AwaitEnd();
            },
            ::testing::KilledBySignal(signal), "")
            << ::strsignal(signal);
        ExpectOnlyWhatStays();
        fs::remove(dir / "report.rtf");
    }
}

TEST_F(TerminationCleanup, AnExitRemovesWhatIsStaged)
{
    EXPECT_EXIT(
        {
            platform::InstallTerminationCleanup();
            std::vector<StagedPath> staged;
            StageEntries(staged);
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
    ExpectOnlyWhatStays();
}

// A writer renaming its temporary into place when the signal comes: the end waits
// until the file is in place, and removes nothing of it.
TEST_F(TerminationCleanup, AnEndWaitsForAnEntryThatMovesIntoPlace)
{
    EXPECT_EXIT(
        {
            platform::InstallTerminationCleanup();
            std::atomic<bool> holding{false};
            std::thread writer([&] {
                StagedPath staged(dir.Write(".report.rtf.tmp", "whole"));
                const platform::StagingHold hold;
                holding = true;
                ::usleep(300000);  // the end is under way meanwhile
                fs::rename(dir / ".report.rtf.tmp", dir / "report.rtf");
                staged.Forget();
            });
            while (!holding) {
                ::usleep(1000);
            }
            ::kill(::getpid(), SIGTERM);
            writer.join();
            AwaitEnd();
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(testsupport::ReadAll(dir / "report.rtf"), "whole");
    EXPECT_FALSE(fs::exists(dir / ".report.rtf.tmp"));
}

// The install returns only once the cleanup's thread runs its own code: a thread still
// starting may hold a lock of the C library's or of a sanitizer's, which a child forked
// in that moment finds held for good, so that the child's own cleanup waited on it
// forever and never ended the child. The thread here starts in the idle class beside
// the installing thread, so that an install that did not wait for it would return
// before it ran.
TEST_F(TerminationCleanup, TheInstallReturnsOnceItsThreadRuns)
{
    EXPECT_EXIT(
        {
            StartNewThreadsOnlyWhenThisOneWaits();
            platform::InstallTerminationCleanup();
            std::_Exit(TheCleanupThreadRuns() ? 7 : 1);
        },
        ::testing::ExitedWithCode(7), "");
}

// A child made by fork that did not install a cleanup of its own ends at once, and
// leaves its parent's staged entries alone.
TEST_F(TerminationCleanup, AForkedChildEndsWithoutTouchingItsParentsEntries)
{
    EXPECT_EXIT(
        {
            platform::InstallTerminationCleanup();
            StagedPath staged(dir.Write(".parent.tmp", "partial"));
            const pid_t child = ::fork();
            if (child == 0) {
                ::kill(::getpid(), SIGTERM);
                AwaitEnd();
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            const bool childEnded = WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
            std::_Exit(childEnded && fs::exists(dir / ".parent.tmp") ? 7 : 1);
        },
        ::testing::ExitedWithCode(7), "");
}

// A child made by fork that installs the cleanup of its own (as a test's forked
// child does) removes at its end only what it staged itself, whether a signal or
// exit() ends it; its parent's staged entry stays, and the parent's cleanup still
// removes it.
TEST_F(TerminationCleanup, AForkedChildWithACleanupOfItsOwnRemovesOnlyWhatItStaged)
{
    struct Case {
        const char* row;
        int signal;  // 0: exit()
    };
    const Case cases[] = {{"ended by SIGTERM", SIGTERM}, {"ended by SIGHUP", SIGHUP}, {"ended by exit()", 0}};
    for (const Case& row : cases) {
        EXPECT_EXIT(
            {
                platform::InstallTerminationCleanup();
                StagedPath parents(dir.Write(".parent.tmp", "partial"));
                const pid_t child = ::fork();
                if (child == 0) {
                    platform::InstallTerminationCleanup();
                    StagedPath own(dir.Write(".child.tmp", "partial"));
                    if (row.signal == 0) {
                        std::exit(5);
                    }
                    ::kill(::getpid(), row.signal);
                    AwaitEnd();
                }
                int status = 0;
                ::waitpid(child, &status, 0);
                const bool childEnded = row.signal == 0 ? WIFEXITED(status) && WEXITSTATUS(status) == 5
                                                        : WIFSIGNALED(status) && WTERMSIG(status) == row.signal;
                if (!childEnded || fs::exists(dir / ".child.tmp") || !fs::exists(dir / ".parent.tmp")) {
                    std::_Exit(1);
                }
                ::kill(::getpid(), SIGTERM);
                AwaitEnd();
            },
            ::testing::KilledBySignal(SIGTERM), "")
            << row.row;
        EXPECT_FALSE(fs::exists(dir / ".parent.tmp")) << row.row << ": the parent's own end removes it";
    }
}

}  // namespace
