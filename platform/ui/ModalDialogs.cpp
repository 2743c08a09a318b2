#include "platform/ui/ModalDialogs.h"

#include <wx/modalhook.h>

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
    void Exit(wxDialog*) override { --g_openModals; }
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
