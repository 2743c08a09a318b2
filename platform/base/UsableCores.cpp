#include "platform/base/UsableCores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace platform {

unsigned UsableCores()
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (::sched_getaffinity(0, sizeof mask, &mask) == 0) {
        const int allowed = CPU_COUNT(&mask);
        if (allowed > 0) {
            return static_cast<unsigned>(allowed);
        }
    }
    // A mask larger than the set holds (a machine of more than 1024 cores): the count.
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace platform
