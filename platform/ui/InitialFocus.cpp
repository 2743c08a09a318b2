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

void FocusInside(wxTopLevelWindow& dialog) {
    for (const wxWindow* focus = wxWindow::FindFocus(); focus != nullptr; focus = focus->GetParent()) {
        if (focus == &dialog) {
            return;
        }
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

}  // namespace ui
