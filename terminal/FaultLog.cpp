/*
 * Remembers the logged lines in one set shared by the whole process, under a mutex; a line is
 * logged only if inserting it succeeds, and clearing the set starts afresh.
 */
#include "terminal/FaultLog.h"

#include <mutex>
#include <unordered_set>

#include "terminal/TerminalTexts.h"

namespace {

struct LoggedFaults {
    std::mutex lock;
    std::unordered_set<std::wstring> lines;
};

LoggedFaults& Logged()
{
    static LoggedFaults logged;
    return logged;
}

}  // namespace

void LogFaultOnce(const std::wstring& line)
{
    LoggedFaults& logged = Logged();
    {
        const std::lock_guard<std::mutex> hold(logged.lock);
        if (!logged.lines.insert(line).second) {
            return;
        }
    }
    // Written after the lock is released, so other threads do not wait for the log.
    TerminalLog(line);
}

void ForgetLoggedFaults()
{
    LoggedFaults& logged = Logged();
    const std::lock_guard<std::mutex> hold(logged.lock);
    logged.lines.clear();
}
