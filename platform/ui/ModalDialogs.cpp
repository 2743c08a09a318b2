#include "platform/ui/ModalDialogs.h"

#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/tooltip.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>

namespace ui {
namespace {

// Touched on the user-interface thread only.
int g_openModals = 0;

// The tip of a window behind a modal dialog, taken from it while the dialog runs.
struct TakenTip {
    wxWeakRef<wxWindow> window;
    wxString text;
};
// One list for each modal dialog running, the innermost last.
std::vector<std::vector<TakenTip>> g_takenTips;

// A tooltip shown when a dialog opens (the pointer rests on the ribbon button that
// opened it) would stay over the dialog, and come back as the pointer moves over
// the windows behind it: the window under the pointer and those around it give up
// their tips while the dialog runs.
void TakeTipsBehind(const wxDialog* dialog) {
    std::vector<TakenTip> taken;
    wxPoint pointer;
    for (wxWindow* window = wxFindWindowAtPointer(pointer); window != nullptr; window = window->GetParent()) {
        if (wxGetTopLevelParent(window) == dialog) {
            break;
        }
        if (const wxToolTip* tip = window->GetToolTip()) {
            taken.push_back({window, tip->GetTip()});
            window->UnsetToolTip();
        }
    }
    g_takenTips.push_back(std::move(taken));
}

// Gives the tips back to the windows that have not set another one meanwhile.
void GiveTipsBack() {
    if (g_takenTips.empty()) {
        return;
    }
    for (const TakenTip& tip : g_takenTips.back()) {
        if (tip.window && tip.window->GetToolTip() == nullptr) {
            tip.window->SetToolTip(tip.text);
        }
    }
    g_takenTips.pop_back();
}

class ModalTracker : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        ++g_openModals;
        TakeTipsBehind(dialog);
        return wxID_NONE;  // the dialog runs as ever
    }
    void Exit(wxDialog* dialog) override {
        --g_openModals;
        GiveTipsBack();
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
