#include "app/IdleSteps.h"

#include <algorithm>
#include <utility>

#include <wx/app.h>

#include "controls/BusyJob.h"
#include "platform/ui/ModalDialogs.h"
#include "platform/ui/PendingInput.h"

CIdleSteps::~CIdleSteps() {
    for (const wxWeakRef<wxWindow>& window : m_PaintsHeard) {
        if (window) {
            window->Unbind(wxEVT_PAINT, &CIdleSteps::OnPaint, this);
        }
    }
    if (m_IdleHeard && wxTheApp != nullptr) {
        wxTheApp->Unbind(wxEVT_IDLE, &CIdleSteps::OnIdle, this);
    }
}

void CIdleSteps::StartAfterPaint(wxWindow& window, Step step) {
    Stop();
    m_Step = std::move(step);
    Await(window);
}

void CIdleSteps::PauseUntilPainted(wxWindow& window) {
    if (!m_Step) {
        return;
    }
    m_Idling = false;
    Await(window);
}

void CIdleSteps::Stop() {
    m_Awaited = nullptr;
    m_Idling = false;
    m_Step = nullptr;
}

void CIdleSteps::Await(wxWindow& window) {
    m_Awaited = &window;
    std::erase_if(m_PaintsHeard, [](const wxWeakRef<wxWindow>& heard) { return !heard; });
    if (std::none_of(m_PaintsHeard.begin(), m_PaintsHeard.end(),
                     [&window](const wxWeakRef<wxWindow>& heard) { return heard.get() == &window; })) {
        window.Bind(wxEVT_PAINT, &CIdleSteps::OnPaint, this);
        m_PaintsHeard.emplace_back(&window);
    }
}

void CIdleSteps::OnPaint(wxPaintEvent& event) {
    event.Skip();
    if (!m_Awaited || event.GetEventObject() != m_Awaited.get()) {
        return;
    }
    m_Awaited = nullptr;
    // The steps begin when the program is idle next, the rest of this paint done.
    m_Idling = true;
    if (!m_IdleHeard && wxTheApp != nullptr) {
        m_IdleHeard = true;
        wxTheApp->Bind(wxEVT_IDLE, &CIdleSteps::OnIdle, this);
    }
    wxWakeUpIdle();
}

void CIdleSteps::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (!m_Idling) {
        return;
    }
    if (!m_Step || IsBusyJobRunning() || ui::IsModalDialogUp()) {
        Stop();
        return;
    }
    // The user's click or key first: the steps go on when the program is idle after it.
    if (ui::IsInputPending()) {
        return;
    }
    const Step step = m_Step;  // the step may stop the steps, which lets go of m_Step
    const bool more = step();
    if (more && m_Step && m_Idling) {
        // Idle again once what came meanwhile (input, paints) is done.
        event.RequestMore();
    } else if (!more) {
        Stop();
    }
}
