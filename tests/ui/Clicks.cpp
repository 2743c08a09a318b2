#include "Clicks.h"

#include <dlfcn.h>

#include <wx/event.h>
#include <wx/window.h>

// After the toolkit headers, whose names its macros would take.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace uitest {
namespace {

// GTK 3, which wx is built on and loads.
template <class Function>
Function Gtk(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace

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

bool PressKeyOnTheKeyboard(wxWindow& window, unsigned long keysym) {
    void* gdkWindow = Gtk<void* (*)(GtkWidget*)>("gtk_widget_get_window")(window.GetHandle());
    Display* display = XOpenDisplay(nullptr);
    if (gdkWindow == nullptr || display == nullptr) {
        if (display != nullptr) {
            XCloseDisplay(display);
        }
        return false;
    }
    const ::Window id = Gtk<::Window (*)(void*)>("gdk_x11_window_get_xid")(gdkWindow);
    const wxRect screen = window.GetScreenRect();
    XTestFakeMotionEvent(display, -1, screen.x + screen.width / 2, screen.y + screen.height / 2, CurrentTime);
    XSetInputFocus(display, id, RevertToParent, CurrentTime);
    const KeyCode key = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

}  // namespace uitest
