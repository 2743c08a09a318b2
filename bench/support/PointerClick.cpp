/*
 * Opens its own X connection and sends a move, then a press and release of button 1, as fake
 * input.
 */
#include "bench/support/PointerClick.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

std::chrono::steady_clock::time_point ClickInTheMiddle(const wxRect& screen)
{
    Display* display = XOpenDisplay(nullptr);
    // Taken before the events are sent, so nothing the click brings can precede it.
    const auto pressed = std::chrono::steady_clock::now();
    if (display == nullptr) {
        return pressed;
    }
    const wxPoint middle = screen.GetPosition() + screen.GetSize() / 2;
    XTestFakeMotionEvent(display, -1, middle.x, middle.y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return pressed;
}
