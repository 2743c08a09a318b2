// Starting other programs: each argument arrives as one argument, whatever it
// holds, and the end of the child is told as success or failure.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/base/Process.h"
#include "tests/support/TempDir.h"

namespace {

platform::ProcessState WaitForEnd(pid_t child) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    platform::ProcessState state = platform::ProcessState::Running;
    while ((state = platform::PollProcess(child)) == platform::ProcessState::Running &&
           std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return state;
}

TEST(Process, StartsWithEachArgumentWholeAndTellsHowItEnded) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        platform::ProcessState end;
    };
    // sh -c SCRIPT NAME ARG: the script sees ARG as $1 and the count in $#.
    const Case cases[] = {
        {"success", {"-c", "exit 0"}, platform::ProcessState::Succeeded},
        {"failure", {"-c", "exit 4"}, platform::ProcessState::Failed},
        {"blanks and a semicolon stay one argument",
         {"-c", "[ \"$#\" = 1 ] && [ \"$1\" = 'a b;c' ]", "sh", "a b;c"},
         platform::ProcessState::Succeeded},
        {"shell characters are not interpreted",
         {"-c", "[ \"$#\" = 1 ] && [ \"$1\" = '$(false)`x`*' ]", "sh", "$(false)`x`*"},
         platform::ProcessState::Succeeded},
    };
    for (const Case& row : cases) {
        const auto child = platform::StartProcess("sh", row.arguments);
        ASSERT_TRUE(child) << row.name;
        EXPECT_EQ(WaitForEnd(*child), row.end) << row.name;
        EXPECT_EQ(platform::PollProcess(*child), platform::ProcessState::Failed) << row.name << ": gone once ended";
    }
}

// A detached child leads a session of its own with what it starts, reads nothing of
// ours, and the session's processes are listed with their programs until they end.
TEST(Process, ADetachedChildLeadsASessionWhoseProcessesAreListedAndEnded) {
    const testsupport::TempDir temp;
    const std::filesystem::path input = temp / "input";
    // The shell notes where its input comes from, starts a second program and waits.
    const auto child = platform::StartDetachedProcess(
        "sh", {"-c", "readlink /proc/$$/fd/0 > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"; sleep 600 & wait", "sh",
               input.string()});
    ASSERT_TRUE(child);
    // Whatever the checks find, nothing of the session outlives the test: its sleep
    // would keep the test's output open for ten minutes.
    const struct SessionEnd {
        pid_t leader;
        ~SessionEnd() {
            for (const platform::SessionProcess& process : platform::ListSession(leader)) {
                platform::EndProcess(process.pid);
            }
        }
    } end{*child};
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Once its input is noted, the shell starts nothing but its sleep.
    while (!std::filesystem::exists(input) && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The file can appear while its mv is still being reaped, and the sleep's process is
    // a copy of the shell until it has started the program: wait for the two it settles on.
    const auto sleeps = [&](const std::vector<platform::SessionProcess>& processes) {
        return std::any_of(processes.begin(), processes.end(), [&](const platform::SessionProcess& process) {
            return process.pid != *child && process.executable.filename() == "sleep";
        });
    };
    std::vector<platform::SessionProcess> session;
    while (((session = platform::ListSession(*child)).size() != 2 || !sleeps(session)) &&
           std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(::getsid(0), *child) << "our own session";
    EXPECT_EQ(::getsid(*child), *child);
    ASSERT_EQ(session.size(), 2u) << "the shell and its sleep";
    EXPECT_TRUE(sleeps(session));
    EXPECT_EQ(testsupport::ReadAll(input), "/dev/null\n");

    for (const platform::SessionProcess& process : session) {
        platform::EndProcess(process.pid);
    }
    EXPECT_EQ(WaitForEnd(*child), platform::ProcessState::Failed) << "ended by the signal";
    while (!platform::ListSession(*child).empty() && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(platform::ListSession(*child).empty()) << "the sleep outlived its end";
}

TEST(Process, AProgramThatIsNotThereDoesNotStart) {
    EXPECT_FALSE(platform::StartProcess("ondrava-no-such-program", {}));
    EXPECT_FALSE(platform::StartProcess("/nonexistent/folder/program", {"x"}));
}

}  // namespace
