// Work done ahead of time in steps while the program is idle: nothing of it before
// the window it waits for has painted, then a step each time the program is idle,
// what came meanwhile done first, until a step says nothing is left; a busy job or a
// modal dialog ends it, and so does Stop, also when the window has not painted yet.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <wx/app.h>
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

// The steps leave the handlers of the windows they watch, and the application's,
// whole: an event that a window (or the application) handles by handling another
// inside it, as a frame's layout does with its panes' events, meets no handler gone,
// however often the steps pause, stop and start again.
TEST_F(IdleStepsTest, WatchedWindowsAndTheApplicationKeepTheirHandlersWhole) {
    CIdleSteps steps;
    int heardByFrame = 0;
    int heardByApplication = 0;
    const auto nestInFrame = [this](wxSizeEvent& event) {
        wxCommandEvent inside(wxEVT_BUTTON, m_frame->GetId());
        m_frame->ProcessWindowEvent(inside);
        event.Skip();
    };
    const auto hearInFrame = [&heardByFrame](wxCommandEvent& event) {
        ++heardByFrame;
        event.Skip();
    };
    const auto hearInApplication = [&heardByApplication](wxCommandEvent& event) {
        ++heardByApplication;
        event.Skip();
    };
    // A paint of the frame, to tell it again at once.
    std::unique_ptr<wxEvent> paint;
    const auto keep = [&paint](wxPaintEvent& event) {
        if (!paint) {
            paint.reset(event.Clone());
        }
        event.Skip();
    };
    m_frame->Bind(wxEVT_SIZE, nestInFrame);
    m_frame->Bind(wxEVT_BUTTON, hearInFrame);
    m_frame->Bind(wxEVT_PAINT, keep);
    wxTheApp->Bind(wxEVT_MENU, hearInApplication);
    const auto step = [this] {
        ++m_steps;
        // Goes up from the frame to the application while its idle event is handled.
        wxCommandEvent chosen(wxEVT_MENU, m_frame->GetId());
        m_frame->ProcessWindowEvent(chosen);
        return m_steps % 3 != 0;
    };
    steps.StartAfterPaint(*m_frame, step);
    m_frame->Show();
    m_frame->Refresh();
    ASSERT_TRUE(PumpUntil([&] { return !steps.IsRunning() && paint != nullptr; }));
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const int before = m_steps;
        const int heard = heardByFrame;
        steps.StartAfterPaint(*m_frame, step);
        // The frame paints, and is laid out before the program is idle again.
        m_frame->ProcessWindowEvent(*paint);
        wxSizeEvent sized(m_frame->GetSize(), m_frame->GetId());
        sized.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(sized);
        EXPECT_EQ(heardByFrame, heard + 1);
        if (round == 2) {
            // The user brings the frame to the front again halfway.
            ASSERT_TRUE(PumpUntil([&] { return m_steps > before; }));
            steps.PauseUntilPainted(*m_frame);
            m_frame->ProcessWindowEvent(*paint);
            m_frame->ProcessWindowEvent(sized);
        }
        ASSERT_TRUE(PumpUntil([&] { return !steps.IsRunning(); }));
        EXPECT_EQ(m_steps, before + 3);
    }
    EXPECT_EQ(heardByApplication, m_steps) << "the application heard a step's event other than once";
    wxTheApp->Unbind(wxEVT_MENU, hearInApplication);
    m_frame->Unbind(wxEVT_PAINT, keep);
    m_frame->Unbind(wxEVT_BUTTON, hearInFrame);
    m_frame->Unbind(wxEVT_SIZE, nestInFrame);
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
