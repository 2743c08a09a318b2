#include "platform/base/TerminationCleanup.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <semaphore>
#include <system_error>
#include <thread>

#include "platform/base/StagedPath.h"

namespace platform {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<pid_t> g_process{0};
std::atomic<int> g_signal{0};
int g_wake[2] = {-1, -1};
// Given by the cleanup's thread once it runs its own code.
std::binary_semaphore g_running{0};

void EndBy(int signal)
{
    ::signal(signal, SIG_DFL);
    // Inside the handler the signal is held back until it returns.
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

// Only what a signal handler may do: the cleanup's thread does the rest.
void OnSignal(int signal)
{
    const int saved = errno;
    int none = 0;
    if (::getpid() != g_process.load() || !g_signal.compare_exchange_strong(none, signal)) {
        // A child that has no cleanup of its own, or a second signal: the end at once.
        EndBy(signal);
    }
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_wake[1], &wake, 1);
    errno = saved;
}

// The cleanup's thread, named so that a debugger or the process's task list shows it.
void Cleanup()
{
    ::pthread_setname_np(::pthread_self(), kCleanupThreadName);
    g_running.release();
    char wake = 0;
    while (::read(g_wake[0], &wake, 1) < 0 && errno == EINTR) {
    }
    RemoveStagedAtEnd();
    EndBy(g_signal.load());
}

void AtExit()
{
    if (::getpid() == g_process.load()) {
        RemoveStagedAtEnd();
    }
}

}  // namespace

void InstallTerminationCleanup()
{
    if (g_process.load() == ::getpid()) {
        return;
    }
    if (g_process.exchange(::getpid()) == 0) {
        std::atexit(AtExit);
    } else {
        ::close(g_wake[0]);  // the parent's, which no thread of this process reads
        ::close(g_wake[1]);
    }
    g_signal = 0;
    if (::pipe2(g_wake, O_CLOEXEC) != 0) {
        g_process = 0;
        return;
    }
    try {
        // Until the thread runs its own code it may hold a lock of the C library's or
        // of a sanitizer's that it takes while it starts. A child forked in that moment
        // would find the lock held for good, by a thread the child does not have, and
        // its own cleanup would wait on it forever: so the install returns only once
        // the thread runs, and then waits holding nothing.
        std::thread(Cleanup).detach();
        g_running.acquire();
    } catch (const std::system_error&) {
        g_process = 0;  // the signals end the process as they did
        return;
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) {
        struct sigaction current {};
        // A signal the starter made the process ignore (nohup) stays ignored.
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            ::sigaction(signal, &action, nullptr);
        }
    }
}

}  // namespace platform
