#include "platform/base/ThreadPriority.h"

#include <algorithm>
#include <cerrno>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {

namespace {

// How much lower than the program's own the nice value of work done ahead is: about a
// third of the share of the program's other threads.
constexpr int kAfterOthersNice = 5;
constexpr int kLowestNice = 19;

}  // namespace

void RunThisThreadBehindOthers()
{
    // The idle class of the scheduler, for this thread alone: it runs where no thread
    // of normal priority wants the processor. Where it cannot be had the thread runs as
    // it was.
    const sched_param none{};
    ::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &none);
}

void RunThisThreadAfterOthers()
{
    // The nice value is the thread's own on this system (its id names it alone). It is
    // set below the program's main thread (the window's), whatever the program was
    // started with: a program started at nice 10 reads behind at 15. One already as low
    // is kept. Where it cannot be had the thread runs as it was.
    errno = 0;
    const int program = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
    if (errno != 0) {
        return;
    }
    const auto self = static_cast<id_t>(::gettid());
    const int now = ::getpriority(PRIO_PROCESS, self);
    const int after = std::min(program + kAfterOthersNice, kLowestNice);
    if (errno == 0 && now < after) {
        ::setpriority(PRIO_PROCESS, self, after);
    }
}

}  // namespace platform
