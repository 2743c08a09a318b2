#include "platform/ui/ResizeOnlyLayout.h"

#include <wx/aui/framemanager.h>

namespace ui {

void LayOutOnResizeOnly(wxAuiManager& manager) {
    wxWindow* window = manager.GetManagedWindow();
    if (window == nullptr) {
        return;
    }
    // The manager lays the window out at the size it has now when it is next updated.
    // Bound on the manager itself, so it is asked before the manager's own handler.
    manager.Bind(wxEVT_SIZE, [window, laidOut = window->GetSize()](wxSizeEvent& event) mutable {
        if (window->GetSize() != laidOut) {
            laidOut = window->GetSize();
            event.Skip();
        }
    });
}

}  // namespace ui
