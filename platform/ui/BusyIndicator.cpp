/*
 * Shows a progress window and keeps the caller of Start in a nested event loop until End is
 * called, normally by a worker thread. The worker's calls store position and text under m_lock and
 * queue a Refresh; the widgets, m_loop and m_shownCancel belong to the user-interface thread.
 * Title and OfferCancel must come before Start, as they are ignored while it waits. End may arrive
 * before, during or after the window is built, and each case is handled so that Start returns.
 */
#include "platform/ui/BusyIndicator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/ui/InputHold.h"

// GTK 3, which wx is built on and links: one call does not need its development files.
extern "C" void gtk_window_set_role(GtkWidget* window, const char* role);
extern "C" void gtk_window_set_accept_focus(GtkWidget* window, int setting);
extern "C" void gtk_window_set_modal(GtkWidget* window, int modal);

namespace ui {
namespace {

// Tenths of a percent.
constexpr int kGaugeSteps = 1000;

// The top-level windows the user could act in while the indicator shows: every shown
// one but the indicator.
std::vector<wxWindow*> HeldWindows(const wxWindow* indicator) {
    std::vector<wxWindow*> held;
    for (wxWindow* top : wxTopLevelWindows) {
        if (top != indicator && top->IsShown()) {
            held.push_back(top);
        }
    }
    return held;
}

}  // namespace

// Must run on the user-interface thread. It returns when the work has ended, or at once when
// another Start is already waiting.
void BusyIndicator::Start(void* ownerWindow) {
    {
        std::lock_guard guard(m_lock);
        if (m_waiting) {
            return;  // one indicator at a time
        }
        // The work ended before anyone waited for it. That End is used up here, and what was set
        // for the work is cleared so that the next one starts fresh.
        if (m_ended) {
            m_ended = false;
            m_position = 0.0;
            m_text.clear();
            m_title.clear();
            m_cancel = nullptr;
            return;
        }
        m_waiting = true;
        // Numbers this wait, so that a Finish queued for an earlier one can be told apart.
        ++m_cycle;
    }
    wxWindow* owner = static_cast<wxWindow*>(ownerWindow);
    if (owner == nullptr && wxTheApp != nullptr) {
        owner = wxTheApp->GetTopWindow();
    }
    std::wstring title;
    std::wstring cancelLabel;
    {
        // m_waiting is already set, so title and label can no longer change. Moving the cancel
        // into m_shownCancel lets AskCancel use it without the lock.
        std::lock_guard guard(m_lock);
        title = m_title;
        cancelLabel = m_cancelLabel;
        m_shownCancel = std::move(m_cancel);
        // A moved-from std::function has no defined content, so it is emptied explicitly.
        m_cancel = nullptr;
    }
    const bool cancellable = static_cast<bool>(m_shownCancel);
    // A caption without a close box unless the work has a cancel.
    m_dialog = new wxDialog(owner != nullptr ? wxGetTopLevelParent(owner) : nullptr, wxID_ANY, wxString(title),
                            wxDefaultPosition, wxDefaultSize, cancellable ? wxCAPTION | wxCLOSE_BOX : wxCAPTION);
    // The window system knows it as the busy indicator, whatever its title.
    gtk_window_set_role(m_dialog->m_widget, kWindowRole);
    gtk_window_set_accept_focus(m_dialog->m_widget, cancellable ? 1 : 0);
    // The toolkit sends the user's input to the window that took it last (a modal
    // dialog the work runs from): one with a Cancel takes it itself while it shows.
    gtk_window_set_modal(m_dialog->m_widget, cancellable ? 1 : 0);
    m_dialog->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto()) {
            event.Veto();  // only the worker ends it
        }
        AskCancel();
    });
    // With a cancel, Escape acts as the Cancel button; without one, Escape does nothing.
    m_dialog->SetEscapeId(cancellable ? wxID_CANCEL : wxID_NONE);
    m_dialog->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        event.Skip();
        if (m_paintListener) {
            m_paintListener();
        }
    });
    m_caption = new wxStaticText(m_dialog, wxID_ANY, wxString(), wxDefaultPosition, wxSize(320, -1),
                                 wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    m_gauge = new wxGauge(m_dialog, wxID_ANY, kGaugeSteps, wxDefaultPosition, wxSize(320, -1));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_caption, 0, wxEXPAND | wxALL, 12);
    sizer->Add(m_gauge, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    if (cancellable) {
        m_cancelButton = new wxButton(m_dialog, wxID_CANCEL, wxString(cancelLabel));
        // Handled here alone: the dialog's own handling of its Cancel would hide it.
        m_cancelButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AskCancel(); });
        sizer->Add(m_cancelButton, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    }
    m_dialog->SetSizerAndFit(sizer);
    m_dialog->CentreOnParent();
    // Called directly, because progress reported before m_waiting was set queued no refresh.
    Refresh();

    bool endedMeanwhile;
    {
        std::lock_guard guard(m_lock);
        // End may have come while the window was being built; then it is not shown at all. An End
        // after this check has queued a Finish, which the loop below runs.
        endedMeanwhile = m_ended;
    }
    if (!endedMeanwhile) {
        // The hold lasts until the end of this block, so it is released before the dialog is
        // destroyed.
        const InputHold hold(HeldWindows(m_dialog));
        if (cancellable) {
            m_dialog->Show();
            m_cancelButton->SetFocus();
        } else {
            m_dialog->ShowWithoutActivating();
        }
        wxGUIEventLoop loop;
        m_loop = &loop;
        loop.Run();
        m_loop = nullptr;
    }

    m_dialog->Destroy();
    // A Refresh still in the queue finds the null dialog and leaves the widgets alone.
    m_dialog = nullptr;
    m_gauge = nullptr;
    m_caption = nullptr;
    m_cancelButton = nullptr;
    m_shownCancel = nullptr;
    std::lock_guard guard(m_lock);
    m_waiting = false;
    m_ended = false;
    m_position = 0.0;
    m_text.clear();
    m_title.clear();
}

void BusyIndicator::Title(const std::wstring& title) {
    std::lock_guard guard(m_lock);
    if (!m_waiting) {
        m_title = title;
    }
}

void BusyIndicator::OfferCancel(const std::wstring& label, std::function<void()> cancel) {
    std::lock_guard guard(m_lock);
    if (!m_waiting) {
        m_cancelLabel = label;
        m_cancel = std::move(cancel);
    }
}

// Runs the cancel at most once per Start, however often the button, Escape or the close box is
// used. The window stays until the worker calls End.
void BusyIndicator::AskCancel() {
    if (!m_shownCancel) {
        return;
    }
    // Taken out of the member before the call, so a repeated request during cancel() finds nothing
    // to run. m_lock is not held here, so the cancel may call the indicator's other methods.
    const std::function<void()> cancel = std::move(m_shownCancel);
    m_shownCancel = nullptr;
    if (m_cancelButton != nullptr) {
        m_cancelButton->Disable();
    }
    cancel();
}

void BusyIndicator::Update(double percent) {
    std::lock_guard guard(m_lock);
    // std::clamp lets NaN through, so it is replaced by 0 first; 250 becomes 100.
    m_position = std::isnan(percent) ? 0.0 : std::clamp(percent, 0.0, 100.0);
    QueueRefresh();
}

void BusyIndicator::Increase(double step) {
    std::lock_guard guard(m_lock);
    // A NaN step leaves the position as it was; otherwise 95 plus 10 stops at 100.
    if (!std::isnan(step)) {
        m_position = std::clamp(m_position + step, 0.0, 100.0);
    }
    QueueRefresh();
}

void BusyIndicator::Notify(const std::wstring& text) {
    std::lock_guard guard(m_lock);
    m_text = text;
    QueueRefresh();
}

double BusyIndicator::GetPos() {
    std::lock_guard guard(m_lock);
    return m_position;
}

// Can be called from any thread, and again without effect until a Start has taken the end into
// account. With no Start waiting it just leaves m_ended for the next one.
void BusyIndicator::End() {
    std::lock_guard guard(m_lock);
    if (m_ended) {
        return;
    }
    m_ended = true;
    if (m_waiting && wxTheApp != nullptr) {
        const std::uint64_t cycle = m_cycle;
        QueueOnUiThread([this, cycle] { Finish(cycle); });
    }
}

// The caller must hold m_lock. While one refresh is queued, further changes join it, so a fast
// worker does not flood the event queue.
void BusyIndicator::QueueRefresh() {
    if (m_refreshQueued || !m_waiting || wxTheApp == nullptr) {
        return;
    }
    m_refreshQueued = true;
    QueueOnUiThread([this] { Refresh(); });
}

BusyIndicator::~BusyIndicator() { *m_alive = false; }

// The queued call holds its own copy of m_alive and can therefore test it after the indicator is
// gone. The indicator must be destroyed on the user-interface thread, or the test could pass just
// before the destruction.
void BusyIndicator::QueueOnUiThread(std::function<void()> call) {
    wxTheApp->CallAfter([alive = m_alive, call = std::move(call)] {
        if (*alive) {
            call();
        }
    });
}

void BusyIndicator::Refresh() {
    double position;
    std::wstring text;
    {
        std::lock_guard guard(m_lock);
        // Cleared under the same lock that reads the values, so a change made after this point
        // queues a new refresh and is not lost.
        m_refreshQueued = false;
        position = m_position;
        // Until the work tells its steps, the window names the work.
        text = !m_text.empty() ? m_text : m_title.empty() ? std::wstring() : m_title + L"...";
    }
    if (m_dialog == nullptr) {
        return;
    }
    // Only what changed is drawn again.
    if (const int steps = static_cast<int>(std::lround(position * kGaugeSteps / 100.0)); steps != m_gauge->GetValue()) {
        m_gauge->SetValue(steps);
    }
    if (const wxString label(text); label != m_caption->GetLabel()) {
        m_caption->SetLabel(label);
    }
}

void BusyIndicator::Finish(std::uint64_t cycle) {
    {
        std::lock_guard guard(m_lock);
        // Example: wait 3 ended before its window showed and its Finish is still queued when wait
        // 4 begins. The numbers differ, so wait 4 goes on.
        if (cycle != m_cycle || !m_waiting) {
            return;
        }
    }
    if (m_loop != nullptr && m_loop->IsRunning()) {
        m_loop->Exit(0);
    }
}

bool BusyIndicator::IsShowing() const { return m_loop != nullptr; }

std::wstring BusyIndicator::ShownText() const {
    return m_caption != nullptr ? m_caption->GetLabel().ToStdWstring() : std::wstring();
}

// Reads the gauge, not m_position, so it can lag behind GetPos until the next Refresh. Step 425 is
// rounded to 43.
int BusyIndicator::ShownPercent() const {
    return m_gauge != nullptr ? static_cast<int>(std::lround(m_gauge->GetValue() * 100.0 / kGaugeSteps)) : 0;
}

}  // namespace ui
