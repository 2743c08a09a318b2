// The X server's keyboard and pointer, apart from the other helpers: the X headers' macros (None,
// Status) would take names of the toolkit's and the test library's headers in any
// file compiled after them.
#include "Clicks.h"

#include <dlfcn.h>

#include <wx/window.h>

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

bool ClickOnTheScreen(const wxRect& area) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    const wxPoint middle(area.x + area.width / 2, area.y + area.height / 2);
    XTestFakeMotionEvent(display, -1, middle.x, middle.y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
    return true;
}

}  // namespace uitest
