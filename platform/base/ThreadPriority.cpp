#include "platform/base/ThreadPriority.h"

#include <cerrno>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {

namespace {

// The nice value of work done ahead: about a third of the share of a thread of normal
// priority.
constexpr int kAfterOthersNice = 5;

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
    // The nice value is the thread's own on this system (its id names it alone); one
    // already lower is kept. Where it cannot be had the thread runs as it was.
    const auto self = static_cast<id_t>(::gettid());
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, self);
    if (errno == 0 && now < kAfterOthersNice) {
        ::setpriority(PRIO_PROCESS, self, kAfterOthersNice);
    }
}

}  // namespace platform
