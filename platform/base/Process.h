#pragma once
// Starting other programs: no shell in between, every argument handed over as one
// argument whatever it holds, the same environment (with the user's own message
// language, MessageLanguage.h), none of our open files inherited. Nothing waits
// for the child unless asked.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace platform {

// Starts the program (a path, or a name looked up through PATH) with the
// arguments; the child's process id, or nothing when it could not be started.
std::optional<pid_t> StartProcess(const std::string& program, const std::vector<std::string>& arguments);

// As StartProcess, detached from us: the child leads a session of its own (its
// session id is its process id) and reads its input from /dev/null, so that it
// and what it starts outlive us and the signals of our terminal do not reach them.
std::optional<pid_t> StartDetachedProcess(const std::string& program, const std::vector<std::string>& arguments);

enum class ProcessState { Running, Succeeded, Failed };
// Looks at a child without waiting; once it has ended the answer is final and the
// child is gone from the system's table. A process id that is no child of ours
// counts as failed.
ProcessState PollProcess(pid_t child);

// A process of a session and the program file it runs (empty where the system
// does not tell us: another user's process, one that is ending).
struct SessionProcess {
    pid_t pid = 0;
    std::filesystem::path executable;
};
// The processes of the session that are still running.
std::vector<SessionProcess> ListSession(pid_t session);

// Asks the process to end (SIGTERM), or, with `now`, ends it (SIGKILL).
void EndProcess(pid_t pid, bool now = false);

}  // namespace platform
