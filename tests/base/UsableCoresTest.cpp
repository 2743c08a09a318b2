// Threads sized by the cores the process may use: a thread pinned to one core, or to
// two, is told one or two whatever the machine has.

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/base/UsableCores.h"

namespace {

TEST(UsableCores, CountsTheCoresOfTheAffinityMaskNotTheMachine)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::vector<int> cores;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            cores.push_back(cpu);
        }
    }
    EXPECT_EQ(platform::UsableCores(), cores.size());

    // On a thread of its own, so that the test's own mask stays as it was.
    for (std::size_t pinned = 1; pinned <= std::min<std::size_t>(2, cores.size()); ++pinned) {
        unsigned seen = 0;
        std::thread([&] {
            cpu_set_t mask;
            CPU_ZERO(&mask);
            for (std::size_t i = 0; i < pinned; ++i) {
                CPU_SET(cores[i], &mask);
            }
            if (::sched_setaffinity(0, sizeof mask, &mask) == 0) {
                seen = platform::UsableCores();
            }
        }).join();
        EXPECT_EQ(seen, pinned) << pinned << " cores pinned";
    }
}

}  // namespace
