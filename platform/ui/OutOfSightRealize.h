#pragma once
// The toolkit makes a window's native parts (its widgets' windows, styles and fonts)
// when the window first shows, which a click on a tab then waits for. A window that
// waits hidden in the place it will show in can have them made ahead. A window moved
// to another parent loses them again (the toolkit unmakes a widget it takes out).

#include <chrono>

class wxWindow;

namespace ui {

// Makes the native parts of a hidden window and of every window inside it, where they
// are not made yet; false when there was nothing to make, or the window is not inside
// a top-level window (nothing can be made then). Stops once `until` has passed and
// one widget is made: what is left comes at the next call.
bool RealizeOutOfSight(wxWindow& window,
                       std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max());

}  // namespace ui
