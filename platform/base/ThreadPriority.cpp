#include "platform/base/ThreadPriority.h"

#include <pthread.h>
#include <sched.h>

namespace platform {

void RunThisThreadBehindOthers()
{
    // The idle class of the scheduler, for this thread alone: it runs where no thread
    // of normal priority wants the processor. Where it cannot be had the thread runs as
    // it was.
    const sched_param none{};
    ::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &none);
}

}  // namespace platform
