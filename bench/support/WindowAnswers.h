#pragma once
// How long the window thread leaves a call unanswered, measured off that thread, as
// a window manager's ping is: a probe thread posts a call to the thread's main loop
// (at the priority its X events, and with them the window manager's pings, are
// handled at), waits until it has run, and posts the next a couple of milliseconds
// later. The longest wait over a stretch is the longest the window could not have
// answered the window manager, repainted or taken a click: a turn that holds the
// thread is seen whole, also the part no timer of the thread itself sees (before its
// first timer, after its last paint). Needs the toolkit's main loop (GLib's).

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class WindowAnswers {
public:
    using Clock = std::chrono::steady_clock;

    // Starts the probe.
    WindowAnswers();
    // Stops the probe and waits for it (a call still posted runs harmlessly later).
    ~WindowAnswers();
    WindowAnswers(const WindowAnswers&) = delete;
    WindowAnswers& operator=(const WindowAnswers&) = delete;

    // A call: when it was posted and when the window thread ran it.
    struct Wait {
        Clock::time_point asked;
        Clock::time_point answered;
        double Ms() const { return std::chrono::duration<double, std::milli>(answered - asked).count(); }
    };
    // The longest wait within [from, to): of the calls answered after `from` and posted
    // before `to`, counted from `from` at the earliest; one not answered yet counts
    // until now.
    Wait LongestWait(Clock::time_point from, Clock::time_point to) const;

private:
    // What the probe and the calls it posted share: a call may run after the probe went.
    struct Shared {
        std::mutex lock;
        std::condition_variable changed;
        std::vector<Wait> waits;     // answered
        Clock::time_point asked;     // of the call posted, while `pending`
        bool pending = false;
        bool stop = false;
    };
    static int Answer(void* shared);
    void Probe();

    std::shared_ptr<Shared> m_Shared = std::make_shared<Shared>();
    std::thread m_Thread;
};
