#include "TopLevelSize.h"

#include <cairo.h>
#include <dlfcn.h>

#include <optional>

#include <wx/toplevel.h>

#include "EventPump.h"

namespace uitest {
namespace {

// GTK 3, which wx is built on and loads.
template <class Function>
Function GtkFunction(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

// The window manager's frame around the shown window is the size asked for (at the
// place asked for), and the toolkit's idea of the frame agrees with it.
bool Framed(const wxTopLevelWindow& window, const wxSize& size, const std::optional<wxPoint>& place) {
    if (!window.IsShownOnScreen() || window.GetSize() != size) {
        return false;
    }
    void* gdkWindow = GtkFunction<void* (*)(GtkWidget*)>("gtk_widget_get_window")(window.GetHandle());
    if (gdkWindow == nullptr) {
        return false;
    }
    cairo_rectangle_int_t frame{};  // GDK's rectangle
    GtkFunction<void (*)(void*, cairo_rectangle_int_t*)>("gdk_window_get_frame_extents")(gdkWindow, &frame);
    const int width = GtkFunction<int (*)(void*)>("gdk_window_get_width")(gdkWindow);
    const int height = GtkFunction<int (*)(void*)>("gdk_window_get_height")(gdkWindow);
    const auto& decor = window.m_decorSize;
    return frame.width == size.x && frame.height == size.y && decor.left + decor.right == frame.width - width &&
           decor.top + decor.bottom == frame.height - height &&
           (!place || (frame.x == place->x && frame.y == place->y));
}

}  // namespace

bool ResizeTopLevel(wxTopLevelWindow& window, const wxSize& size) {
    window.SetSize(size);
    return PumpUntil([&] { return Framed(window, size, std::nullopt); });
}

bool PlaceTopLevel(wxTopLevelWindow& window, const wxRect& outer) {
    // A window manager places a window it maps for the first time by its own rule; a
    // move of a window it has framed it follows.
    if (!ResizeTopLevel(window, outer.GetSize())) {
        return false;
    }
    window.Move(outer.GetPosition());
    return PumpUntil([&] { return Framed(window, outer.GetSize(), outer.GetPosition()); });
}

}  // namespace uitest
