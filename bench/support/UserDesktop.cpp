#include "bench/support/UserDesktop.h"

#include <dlfcn.h>
#include <sched.h>
#include <sys/socket.h>

#include <X11/Xlib.h>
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

// "0,2" or "4-7": the cores a process may run on, "?" when it cannot be asked.
std::string CoresOf(pid_t process)
{
    cpu_set_t cores;
    if (sched_getaffinity(process, sizeof cores, &cores) != 0)
        return "?";
    std::string list;
    for (int core = 0; core < CPU_SETSIZE; ++core) {
        if (!CPU_ISSET(core, &cores))
            continue;
        int last = core;
        while (last + 1 < CPU_SETSIZE && CPU_ISSET(last + 1, &cores))
            ++last;
        list += (list.empty() ? "" : ",") + std::to_string(core) + (last > core ? "-" + std::to_string(last) : "");
        core = last;
    }
    return list;
}

// The X server draws what the program asks and the window manager moves its windows:
// a click waits for both. Where the server runs shows whether other work could have
// kept it waiting; it is the peer of a connection of our own to the display.
std::string XServerCores()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return "?";
    ucred peer{};
    socklen_t size = sizeof peer;
    const bool known = getsockopt(ConnectionNumber(display), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid > 0;
    XCloseDisplay(display);
    return known ? CoresOf(peer.pid) : "?";
}

}  // namespace

std::string DescribeDesktop(const wxWindow& frame)
{
    const auto* window = wxDynamicCast(&frame, wxTopLevelWindow);
    const wxRect screen = wxDisplay(static_cast<unsigned>(0)).GetGeometry();
    const wxSize size = frame.GetSize();
    return "screen " + std::to_string(screen.width) + " x " + std::to_string(screen.height) + ", window manager " +
           WindowManager() + ", frame " + (window != nullptr && window->IsMaximized() ? "maximized" : "NOT maximized") + " at " +
           std::to_string(size.x) + " x " + std::to_string(size.y) + ", program on cores " + CoresOf(0) + ", X server on cores " +
           XServerCores();
}
