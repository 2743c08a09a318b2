/*
 * Runs other programs through posix_spawnp and follows them by process id alone, keeping no state
 * between calls. Both start functions go through Spawn, which yields an id only when every
 * preparation step and the spawn itself worked. PollProcess collects the end of a direct child,
 * while ListSession reads /proc and so also finds what a detached child started in its session;
 * the id of a detached start is the session number to pass there.
 */
#include "platform/base/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/base/MessageLanguage.h"

namespace platform {

namespace {

std::optional<pid_t> Spawn(const std::string& program, const std::vector<std::string>& arguments, bool detached) {
    std::vector<std::string> copies;
    copies.reserve(arguments.size() + 1);
    copies.push_back(program);
    copies.insert(copies.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `copies`, so they are taken only once the last string
    // is in: growing the vector afterwards could move the strings and leave argv dangling.
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        return std::nullopt;
    }
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return std::nullopt;
    }
    // The child inherits none of our files (the display connection, the log).
    bool ready = posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
    if (detached) {
        ready = ready && posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID) == 0 &&
                posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0;
    }
    const ChildEnvironment environment;
    pid_t child = 0;
    // After a failed step `ready` is false and nothing is spawned, rather than a child with half
    // its setup; both objects are destroyed either way.
    const bool started =
        ready && posix_spawnp(&child, program.c_str(), &actions, &attributes, argv.data(), environment.Get()) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return started ? std::optional<pid_t>(child) : std::nullopt;
}

// The session of a running process from its "stat" line: the fourth field after
// the program's name, which stands in parentheses and may itself hold any
// character; the first is the state. Nothing for a process that has ended.
std::optional<pid_t> SessionOf(const std::filesystem::path& statFile) {
    std::ifstream in(statFile);
    const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t at = line.rfind(')');
    if (at == std::string::npos || at + 2 >= line.size() || line[at + 2] == 'Z' || line[at + 2] == 'X') {
        return std::nullopt;
    }
    // Each turn moves to the next space after the name. In "7 (sh) S 1 7 7 0" the last ")" is at 5
    // and the spaces found are at 6, 8, 10 and 12, so the number is read from 13: session 7.
    for (int field = 0; field < 4 && at != std::string::npos; ++field) {
        at = line.find(' ', at + 1);
    }
    if (at == std::string::npos) {
        return std::nullopt;
    }
    pid_t session = 0;
    const auto [end, error] = std::from_chars(line.data() + at + 1, line.data() + line.size(), session);
    return error == std::errc() ? std::optional<pid_t>(session) : std::nullopt;
}

}  // namespace

std::optional<pid_t> StartProcess(const std::string& program, const std::vector<std::string>& arguments) {
    return Spawn(program, arguments, false);
}

std::optional<pid_t> StartDetachedProcess(const std::string& program, const std::vector<std::string>& arguments) {
    return Spawn(program, arguments, true);
}

ProcessState PollProcess(pid_t child) {
    int status = 0;
    const pid_t answer = ::waitpid(child, &status, WNOHANG);
    if (answer == 0) {
        return ProcessState::Running;
    }
    if (answer == child && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return ProcessState::Succeeded;
    }
    // A child killed by a signal ends here too, as does waitpid's -1. The poll that sees the end
    // reaps the child, so asking again lands here even after Succeeded.
    return ProcessState::Failed;
}

std::vector<SessionProcess> ListSession(pid_t session) {
    std::vector<SessionProcess> members;
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        pid_t pid = 0;
        const auto [last, bad] = std::from_chars(name.data(), name.data() + name.size(), pid);
        // Entries such as "self" are no processes: the whole name must be a number. A process
        // without a readable session compares unequal and is left out.
        if (bad != std::errc() || last != name.data() + name.size() ||
            SessionOf(entry->path() / "stat") != session) {
            continue;
        }
        std::error_code unreadable;
        members.push_back({pid, std::filesystem::read_symlink(entry->path() / "exe", unreadable)});
    }
    return members;
}

void EndProcess(pid_t pid, bool now) {
    // kill() takes 0 and negative numbers as process groups or as every process it may signal, so
    // they must not get through.
    if (pid > 0) {
        ::kill(pid, now ? SIGKILL : SIGTERM);
    }
}

}  // namespace platform
