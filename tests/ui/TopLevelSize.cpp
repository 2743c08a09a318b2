#include "TopLevelSize.h"

#include <cairo.h>
#include <dlfcn.h>

#include <optional>
#include <string_view>

#include <wx/toplevel.h>

#include "EventPump.h"

namespace uitest {
namespace {

// GTK 3, which wx is built on and loads.
template <class Function>
Function GtkFunction(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

// The window manager's frame around the shown window, and whether the toolkit's idea
// of it (the decoration it adds to a client size asked for) agrees.
struct ManagerFrame {
    cairo_rectangle_int_t outer{};  // GDK's rectangle
    bool known = false;
};

// Whether a window manager runs on the display (GDK names it "unknown" when none does).
bool AWindowManagerRuns() {
    void* screen = GtkFunction<void* (*)()>("gdk_screen_get_default")();
    const char* name =
        screen != nullptr ? GtkFunction<const char* (*)(void*)>("gdk_x11_screen_get_window_manager_name")(screen)
                          : nullptr;
    return name != nullptr && std::string_view(name) != "unknown";
}

ManagerFrame FrameOf(const wxTopLevelWindow& window) {
    ManagerFrame frame;
    if (!window.IsShownOnScreen()) {
        return frame;
    }
    void* gdkWindow = GtkFunction<void* (*)(GtkWidget*)>("gtk_widget_get_window")(window.GetHandle());
    if (gdkWindow == nullptr) {
        return frame;
    }
    GtkFunction<void (*)(void*, cairo_rectangle_int_t*)>("gdk_window_get_frame_extents")(gdkWindow, &frame.outer);
    const int width = GtkFunction<int (*)(void*)>("gdk_window_get_width")(gdkWindow);
    const int height = GtkFunction<int (*)(void*)>("gdk_window_get_height")(gdkWindow);
    const auto& decor = window.m_decorSize;
    // Under a manager a window it has not framed yet has no frame to know.
    const bool framed = frame.outer.width != width || frame.outer.height != height || !AWindowManagerRuns();
    frame.known = framed && decor.left + decor.right == frame.outer.width - width &&
                  decor.top + decor.bottom == frame.outer.height - height;
    return frame;
}

// The frame is the size asked for (at the place asked for), and the toolkit knows it.
bool Framed(const wxTopLevelWindow& window, const wxSize& size, const std::optional<wxPoint>& place) {
    if (window.GetSize() != size) {
        return false;
    }
    const ManagerFrame frame = FrameOf(window);
    return frame.known && frame.outer.width == size.x && frame.outer.height == size.y &&
           (!place || (frame.outer.x == place->x && frame.outer.y == place->y));
}

}  // namespace

bool ResizeTopLevel(wxTopLevelWindow& window, const wxSize& size) {
    // The toolkit turns an outer size into a client size by the frame it knows: the
    // first window of a process it knows only once the manager has framed it, and a
    // size asked for before that comes out as large as the frame it guessed wrong.
    if (!PumpUntil([&] { return FrameOf(window).known; })) {
        return false;
    }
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
