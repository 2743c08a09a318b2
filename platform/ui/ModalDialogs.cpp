#include "platform/ui/ModalDialogs.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

namespace ui {
namespace {

// Touched on the user-interface thread only.
int g_openModals = 0;

class ModalTracker : public wxModalDialogHook {
protected:
    int Enter(wxDialog*) override {
        ++g_openModals;
        return wxID_NONE;  // the dialog runs as ever
    }
    void Exit(wxDialog* dialog) override {
        --g_openModals;
        GiveTheFocusBack(dialog);
    }

    // The window the dialog was over takes the focus again once the dialog is gone,
    // as the user expects of any dialog. The window manager gives it back only to a
    // window it knows as the dialog's owner: a dialog over another one that closes
    // with it (the device dialog's help, closed with its guide) left the focus on
    // no window, and keys such as Escape went nowhere until the user clicked.
    static void GiveTheFocusBack(wxDialog* dialog) {
        wxWindow* parent = dialog != nullptr ? dialog->GetParent() : nullptr;
        wxWindow* owner = parent != nullptr ? wxGetTopLevelParent(parent) : nullptr;
        if (owner == nullptr || wxTheApp == nullptr) {
            return;
        }
        wxTheApp->CallAfter([owner = wxWeakRef<wxWindow>(owner)] {
            if (owner && owner->IsShown() && owner->IsEnabled() && wxWindow::FindFocus() == nullptr) {
                owner->Raise();
            }
        });
    }
};

}  // namespace

void TrackModalDialogs() {
    static ModalTracker tracker;
    static const bool registered = (tracker.Register(), true);
    (void)registered;
}

bool IsModalDialogUp() { return g_openModals > 0; }

ModalScope::ModalScope() { ++g_openModals; }
ModalScope::~ModalScope() { --g_openModals; }

}  // namespace ui
