#include "platform/base/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace platform {

void RunThisThreadBehindOthers()
{
    // The nice value of one thread (Linux keeps it per thread); a tenth of the
    // processor's share of a thread of normal priority. Where it cannot be lowered the
    // thread runs as it was.
    constexpr int kBehindOthers = 10;
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kBehindOthers);
}

}  // namespace platform
