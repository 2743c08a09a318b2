#include "bench/support/UserDesktop.h"

#include <dlfcn.h>

#include <wx/display.h>
#include <wx/toplevel.h>

namespace {

// GDK 3, which wx is built on and loads.
template <class Function>
Function Gdk(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

std::string WindowManager()
{
    const auto screen = Gdk<void* (*)()>("gdk_screen_get_default");
    const auto name = Gdk<const char* (*)(void*)>("gdk_x11_screen_get_window_manager_name");
    void* defaultScreen = screen != nullptr ? screen() : nullptr;
    const char* manager = defaultScreen != nullptr && name != nullptr ? name(defaultScreen) : nullptr;
    return manager != nullptr && std::string(manager) != "unknown" ? manager : "none";
}

}  // namespace

std::string DescribeDesktop(const wxWindow& frame)
{
    const auto* window = wxDynamicCast(&frame, wxTopLevelWindow);
    const wxRect screen = wxDisplay(static_cast<unsigned>(0)).GetGeometry();
    const wxSize size = frame.GetSize();
    return "screen " + std::to_string(screen.width) + " x " + std::to_string(screen.height) + ", window manager " +
           WindowManager() + ", frame " + (window != nullptr && window->IsMaximized() ? "maximized" : "NOT maximized") + " at " +
           std::to_string(size.x) + " x " + std::to_string(size.y);
}
