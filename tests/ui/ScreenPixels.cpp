/*
 * Copies a rectangle of the root window from the X server over a connection that is opened and
 * closed within the one call.
 */
#include "ScreenPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <wx/gdicmn.h>

namespace uitest {

ScreenPixels GrabTheScreen(const wxRect& area) {
    ScreenPixels pixels;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return pixels;
    }
    XSync(display, False);
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y, static_cast<unsigned>(area.width),
                              static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    if (image != nullptr) {
        pixels.width = area.width;
        pixels.height = area.height;
        pixels.rgb.reserve(static_cast<std::size_t>(area.width) * area.height);
        for (int y = 0; y < area.height; ++y) {
            for (int x = 0; x < area.width; ++x) {
                // The mask drops whatever the server keeps above the low 24 bits: 0xFF336699
                // becomes 0x336699, so equal colours compare equal.
                pixels.rgb.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
            }
        }
        // Xlib allocated the image, so it is freed here.
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return pixels;
}

}  // namespace uitest
