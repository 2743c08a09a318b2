#include "platform/base/ThreadPriority.h"

#include <gtest/gtest.h>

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

TEST(ThreadPriority, WorkAfterOthersTakesASmallerShareAndOnlyOnItsOwnThread) {
    const pid_t caller = ::gettid();
    const int callerNice = NiceOf(caller);
    ASSERT_LT(callerNice, 5) << "the tests run at a lowered priority already";

    // A thread of normal priority gives way to the others, in the normal class (it
    // still runs on a busy machine); one lowered further already stays as low.
    const Seen normal = SeenAfter(callerNice, platform::RunThisThreadAfterOthers);
    EXPECT_GT(normal.nice, callerNice);
    EXPECT_EQ(normal.policy, SCHED_OTHER);
    const Seen lower = SeenAfter(15, platform::RunThisThreadAfterOthers);
    EXPECT_EQ(lower.nice, 15);

    // The idle class is kept for work no one waits for.
    EXPECT_EQ(SeenAfter(callerNice, platform::RunThisThreadBehindOthers).policy, SCHED_IDLE);

    // The thread that started them is as it was.
    EXPECT_EQ(NiceOf(caller), callerNice);
    EXPECT_EQ(::sched_getscheduler(0), SCHED_OTHER);
}
