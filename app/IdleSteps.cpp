#include "app/IdleSteps.h"

#include <utility>

#include <wx/app.h>

#include "controls/BusyJob.h"
#include "platform/ui/ModalDialogs.h"
#include "platform/ui/PendingInput.h"

CIdleSteps::~CIdleSteps() { Stop(); }

void CIdleSteps::StartAfterPaint(wxWindow& window, Step step) {
    Stop();
    m_Step = std::move(step);
    m_Watched = &window;
    window.Bind(wxEVT_PAINT, &CIdleSteps::OnPaint, this);
}

void CIdleSteps::PauseUntilPainted(wxWindow& window) {
    if (!m_Step) {
        return;
    }
    Step step = std::move(m_Step);
    StartAfterPaint(window, std::move(step));
}

void CIdleSteps::Stop() {
    Unwatch();
    if (m_Idling && wxTheApp != nullptr) {
        wxTheApp->Unbind(wxEVT_IDLE, &CIdleSteps::OnIdle, this);
    }
    m_Idling = false;
    m_Step = nullptr;
}

void CIdleSteps::Unwatch() {
    if (m_Watched) {
        m_Watched->Unbind(wxEVT_PAINT, &CIdleSteps::OnPaint, this);
    }
    m_Watched = nullptr;
}

void CIdleSteps::OnPaint(wxPaintEvent& event) {
    event.Skip();
    Unwatch();
    // The steps begin when the program is idle next, the rest of this paint done.
    if (!m_Idling && wxTheApp != nullptr) {
        m_Idling = true;
        wxTheApp->Bind(wxEVT_IDLE, &CIdleSteps::OnIdle, this);
        wxWakeUpIdle();
    }
}

void CIdleSteps::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (!m_Step) {
        Stop();
        return;
    }
    if (IsBusyJobRunning() || ui::IsModalDialogUp()) {
        Stop();
        return;
    }
    // The user's click or key first: the steps go on when the program is idle after it.
    if (ui::IsInputPending()) {
        return;
    }
    const Step step = m_Step;  // the step may stop the steps, which lets go of m_Step
    const bool more = step();
    if (more && m_Step) {
        // Idle again once what came meanwhile (input, paints) is done.
        event.RequestMore();
    } else {
        Stop();
    }
}
