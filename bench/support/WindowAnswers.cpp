/*
 * Two threads hand one posted call back and forth under the shared lock: Probe stamps and posts
 * it, Answer on the main loop records the wait and wakes Probe. LongestWait takes the same lock,
 * so it can be called while the probe runs.
 */
#include "bench/support/WindowAnswers.h"

#include <glib.h>

#include <algorithm>

namespace {

// Between an answer and the next call.
constexpr std::chrono::milliseconds kBetweenCalls{2};

}  // namespace

// m_Shared is declared before m_Thread and so exists before Probe starts using it.
WindowAnswers::WindowAnswers() : m_Thread([this] { Probe(); }) {}

WindowAnswers::~WindowAnswers()
{
    {
        const std::lock_guard hold(m_Shared->lock);
        m_Shared->stop = true;
    }
    m_Shared->changed.notify_all();
    m_Thread.join();
}

int WindowAnswers::Answer(void* data)
{
    const auto& shared = *static_cast<std::shared_ptr<Shared>*>(data);
    {
        const std::lock_guard hold(shared->lock);
        shared->waits.push_back({shared->asked, Clock::now()});
        shared->pending = false;
    }
    shared->changed.notify_all();
    return G_SOURCE_REMOVE;
}

void WindowAnswers::Probe()
{
    std::unique_lock hold(m_Shared->lock);
    while (!m_Shared->stop) {
        m_Shared->asked = Clock::now();
        m_Shared->pending = true;
        // The call holds the shared state for as long as it is posted.
        g_idle_add_full(G_PRIORITY_DEFAULT, &WindowAnswers::Answer, new std::shared_ptr<Shared>(m_Shared),
                        [](void* data) { delete static_cast<std::shared_ptr<Shared>*>(data); });
        // Waiting releases the lock, which Answer needs; a stop ends the wait even if the call
        // never runs.
        m_Shared->changed.wait(hold, [this] { return !m_Shared->pending || m_Shared->stop; });
        m_Shared->changed.wait_for(hold, kBetweenCalls, [this] { return m_Shared->stop; });
    }
}

WindowAnswers::Wait WindowAnswers::LongestWait(Clock::time_point from, Clock::time_point to) const
{
    const std::lock_guard hold(m_Shared->lock);
    std::vector<Wait> waits = m_Shared->waits;
    if (m_Shared->pending) {
        waits.push_back({m_Shared->asked, Clock::now()});
    }
    Wait longest{from, from};
    for (Wait wait : waits) {
        if (wait.answered <= from || wait.asked >= to) {
            continue;
        }
        // With `from` at 100 ms, a call posted at 90 and answered at 130 counts as 30; the end is
        // not cut at `to`.
        wait.asked = std::max(wait.asked, from);
        if (wait.answered - wait.asked > longest.answered - longest.asked) {
            longest = wait;
        }
    }
    return longest;
}
