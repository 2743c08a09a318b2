/*
 * Sends hand-made wx events straight to a control's own handlers, which have therefore run by the
 * time a function returns; a null control is ignored.
 */
#include "Clicks.h"

#include <wx/event.h>
#include <wx/window.h>

namespace uitest {

void PressButton(wxWindow* button) {
    if (button == nullptr) {
        return;
    }
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

void ClickWithMouse(wxWindow* control) {
    if (control == nullptr) {
        return;
    }
    for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetEventObject(control);
        // Mouse positions count from the control's own corner, so half its size is the middle: 60
        // by 24 gives (30, 12).
        event.SetPosition(wxPoint(control->GetSize().x / 2, control->GetSize().y / 2));
        control->GetEventHandler()->ProcessEvent(event);
    }
}

void PressEscape(wxWindow* control) {
    if (control == nullptr) {
        return;
    }
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(key);
}

}  // namespace uitest
