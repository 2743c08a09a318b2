#pragma once
// InputHold: while one lives, the user's clicks, wheel turns, touches and keys meant
// for the given top-level windows (anything inside them) are dropped before the
// toolkit sees them, so that none of them does anything; everything else goes on as
// ever: the windows paint, the window manager moves and closes them, and a window
// that is not held (a dialog shown meanwhile) takes its input. Nothing is disabled,
// so the held windows keep their look: disabling them would grey every control and
// draw the whole window twice, once for the hold and once for its end. User-interface
// thread only; holds may nest (a busy job within another), each ending its own.

#include <vector>

#include <wx/weakref.h>
#include <wx/window.h>

namespace ui {

class InputHold {
public:
    explicit InputHold(const std::vector<wxWindow*>& windows);
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    // Whether an input event for `gdkWindow` (a GdkWindow) is held.
    bool Holds(void* gdkWindow) const;

private:
    std::vector<wxWeakRef<wxWindow>> m_windows;
};

}  // namespace ui
