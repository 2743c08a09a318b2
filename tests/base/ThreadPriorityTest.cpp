#include "platform/base/ThreadPriority.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

int NiceOf(pid_t thread) {
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
    EXPECT_EQ(errno, 0);
    return nice;
}

struct Seen {
    int nice = 0;
    int policy = -1;
};

// What a thread of its own sees of itself after `lower`, having started at `startNice`.
template <typename Lower>
Seen SeenAfter(int startNice, Lower lower) {
    Seen seen;
    std::thread([&] {
        const pid_t self = ::gettid();
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(self), startNice);
        lower();
        seen.nice = NiceOf(self);
        seen.policy = ::sched_getscheduler(0);
    }).join();
    return seen;
}

}  // namespace

// Whatever nice value the tests were started with (nice -n 10 ctest ...), as the
// program may be.
TEST(ThreadPriority, WorkAfterOthersTakesASmallerShareAndOnlyOnItsOwnThread) {
    const pid_t caller = ::gettid();
    ASSERT_EQ(caller, ::getpid()) << "the tests run on the process's main thread";
    const int callerNice = NiceOf(caller);
    constexpr int kLowest = 19;

    // A thread of the program's priority gives way to the others, in the normal class
    // (it still runs on a busy machine), as far as the lowest priority leaves room; one
    // lowered further already stays as low.
    const Seen normal = SeenAfter(callerNice, platform::RunThisThreadAfterOthers);
    if (callerNice < kLowest) {
        EXPECT_GT(normal.nice, callerNice);
    } else {
        EXPECT_EQ(normal.nice, kLowest);
    }
    EXPECT_EQ(normal.policy, SCHED_OTHER);
    const int further = std::min(callerNice + 10, kLowest);
    EXPECT_EQ(SeenAfter(further, platform::RunThisThreadAfterOthers).nice, further);

    // The idle class is kept for work no one waits for.
    EXPECT_EQ(SeenAfter(callerNice, platform::RunThisThreadBehindOthers).policy, SCHED_IDLE);

    // The thread that started them is as it was.
    EXPECT_EQ(NiceOf(caller), callerNice);
    EXPECT_EQ(::sched_getscheduler(0), SCHED_OTHER);
}
