#pragma once
// Whether the user has clicked, turned the wheel or pressed a key and the program
// has not yet handled it: work done while the program is idle asks before each piece
// of it and leaves the rest for later, so that the user never waits for work nobody
// asked for. Moves of the pointer do not count. User-interface thread only; false
// where the window system cannot be asked (a display other than X11).

namespace ui {

bool IsInputPending();

}  // namespace ui
