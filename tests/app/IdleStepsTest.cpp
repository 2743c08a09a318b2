// Work done ahead of time in steps while the program is idle: nothing of it before
// the window it waits for has painted, then a step each time the program is idle,
// what came meanwhile done first, until a step says nothing is left; a busy job or a
// modal dialog ends it, and so does Stop, also when the window has not painted yet.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <wx/frame.h>
#include <wx/panel.h>

#include "AppTestSupport.h"
#include "app/IdleSteps.h"
#include "controls/BusyJob.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ModalDialogs.h"

namespace apptest {
namespace {

class IdleStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, "steps", wxPoint(100, 100), wxSize(300, 200));
    }
    void TearDown() override {
        m_frame->Destroy();
        Drain();
    }

    // Runs the event loop for a while.
    static void Idle() {
        for (int turn = 0; turn < 10; ++turn) {
            Drain();
        }
    }

    wxFrame* m_frame = nullptr;
    int m_steps = 0;
};

TEST_F(IdleStepsTest, StepsBeginOnceTheWindowHasPaintedAndRunOneAtATimeUntilNothingIsLeft) {
    CIdleSteps steps;
    // What comes while a step runs (here a call it queues) is done before the next.
    std::vector<int> stepsWhenQueuedCallsRan;
    steps.StartAfterPaint(*m_frame, [&] {
        ++m_steps;
        ui::PostToUiThread([&] { stepsWhenQueuedCallsRan.push_back(m_steps); });
        return m_steps < 4;
    });
    Idle();
    EXPECT_EQ(m_steps, 0) << "a step before the window painted";
    EXPECT_TRUE(steps.IsRunning());
    m_frame->Show();
    m_frame->Refresh();
    ASSERT_TRUE(PumpUntil([&] { return m_steps == 4 && stepsWhenQueuedCallsRan.size() == 4; }));
    Idle();
    EXPECT_EQ(m_steps, 4) << "a step after the last said nothing was left";
    EXPECT_EQ(stepsWhenQueuedCallsRan, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(steps.IsRunning());
}

// The user brought a window to the front: no step runs until it has painted, and then
// the steps go on where they were.
TEST_F(IdleStepsTest, PausedStepsWaitForTheWindowToPaintAndGoOnWhereTheyWere) {
    CIdleSteps steps;
    steps.StartAfterPaint(*m_frame, [this] {
        ++m_steps;
        return true;
    });
    m_frame->Show();
    m_frame->Refresh();
    ASSERT_TRUE(PumpUntil([&] { return m_steps > 0; }));
    auto* front = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(100, 80));
    front->Hide();
    steps.PauseUntilPainted(*front);
    const int paused = m_steps;
    Idle();
    EXPECT_EQ(m_steps, paused) << "a step before the window painted";
    EXPECT_TRUE(steps.IsRunning());
    front->Show();
    front->Refresh();
    EXPECT_TRUE(PumpUntil([&] { return m_steps > paused; })) << "the steps did not go on after the paint";

    steps.Stop();
    const int stopped = m_steps;
    steps.PauseUntilPainted(*front);
    front->Refresh();
    Idle();
    EXPECT_FALSE(steps.IsRunning()) << "stopped steps started again";
    EXPECT_EQ(m_steps, stopped);
    m_frame->Hide();
    Drain();
}

TEST_F(IdleStepsTest, StopBusyJobsAndModalDialogsEndTheSteps) {
    struct Case {
        const char* name;
        bool painted;  // a step ran before
        std::function<void(CIdleSteps&)> interrupt;
    };
    const Case cases[] = {
        {"stopped before the window painted", false, [](CIdleSteps& steps) { steps.Stop(); }},
        {"stopped after a step", true, [](CIdleSteps& steps) { steps.Stop(); }},
        {"a busy job", true, [](CIdleSteps&) {
             // Its indicator turns the event loop while the worker sleeps.
             RunBusyJob(nullptr, L"IdleStepsTest", L"Steps",
                        [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
         }},
        {"a modal dialog", true, [](CIdleSteps&) {
             const ui::ModalScope modal;
             Idle();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_steps = 0;
        CIdleSteps steps;
        steps.StartAfterPaint(*m_frame, [this] {
            ++m_steps;
            return true;
        });
        if (c.painted) {
            m_frame->Show();
            m_frame->Refresh();
            ASSERT_TRUE(PumpUntil([&] { return m_steps > 0; }));
        }
        const int before = m_steps;
        c.interrupt(steps);
        m_frame->Show();
        m_frame->Refresh();
        Idle();
        EXPECT_EQ(m_steps, before) << "the steps went on";
        EXPECT_FALSE(steps.IsRunning());
        m_frame->Hide();
        Drain();
    }
}

}  // namespace
}  // namespace apptest
