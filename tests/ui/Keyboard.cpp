// The X server's keyboard and pointer, apart from the other helpers: the X headers' macros (None,
// Status) would take names of the toolkit's and the test library's headers in any
// file compiled after them.
#include "Clicks.h"

#include <dlfcn.h>

#include <chrono>
#include <thread>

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
    // Under a window manager a new window is mapped once the manager has framed it, and
    // a focus given before lands nowhere: the key is pressed once the window is
    // viewable and holds the focus (a window that never gets there still gets the key
    // after a while, and the test tells what became of it).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    const auto waitFor = [&](auto&& holds) {
        while (!holds() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    waitFor([&] {
        XWindowAttributes attributes;
        return XGetWindowAttributes(display, id, &attributes) != 0 && attributes.map_state == IsViewable;
    });
    waitFor([&] {
        XSetInputFocus(display, id, RevertToParent, CurrentTime);
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        return focus == id;
    });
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
