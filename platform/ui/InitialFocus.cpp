#include "platform/ui/InitialFocus.h"

#include <wx/toplevel.h>
#include <wx/window.h>

namespace ui {
namespace {

// The first control inside the window, in the order of its children, that takes the
// focus; null when none does.
wxWindow* FirstFocusable(wxWindow& window) {
    for (wxWindow* child : window.GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled()) {
            continue;
        }
        if (wxWindow* inner = FirstFocusable(*child)) {
            return inner;
        }
        if (child->AcceptsFocus()) {
            return child;
        }
    }
    return nullptr;
}

// Whether a control of the dialog that takes keys has the focus: one that is shown
// and enabled (the toolkit may leave the focus on one disabled since).
bool FocusedInside(const wxTopLevelWindow& dialog) {
    const wxWindow* focus = wxWindow::FindFocus();
    if (focus == nullptr || !focus->IsEnabled() || !focus->IsShownOnScreen()) {
        return false;
    }
    for (; focus != nullptr; focus = focus->GetParent()) {
        if (focus == &dialog) {
            return true;
        }
    }
    return false;
}

void FocusInside(wxTopLevelWindow& dialog) {
    if (FocusedInside(dialog)) {
        return;
    }
    wxWindow* target = dialog.GetDefaultItem();
    if (target == nullptr || !target->IsShown() || !target->IsEnabled()) {
        target = FirstFocusable(dialog);
    }
    if (target != nullptr) {
        target->SetFocus();
    }
}

}  // namespace

void FocusInsideOnceShown(wxTopLevelWindow& dialog) {
    // Queued to the dialog: it runs in the dialog's modal loop, and not at all once
    // the dialog is gone.
    dialog.CallAfter([&dialog] { FocusInside(dialog); });
}

void KeepFocusInside(wxTopLevelWindow& dialog) {
    // Looked at whenever the queue has run dry: after the click or the window that took
    // the focus away, before the next key comes.
    dialog.Bind(wxEVT_IDLE, [&dialog](wxIdleEvent& event) {
        event.Skip();
        if (dialog.IsShown() && dialog.IsActive() && !dialog.IsBeingDeleted()) {
            FocusInside(dialog);
        }
    });
}

}  // namespace ui
