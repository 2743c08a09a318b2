#pragma once
// Places and sizes top-level windows as a user's desktop does it: under a window
// manager a new place or size is a request that the manager answers later with its
// own configure, and the frame it draws around the window (title bar, borders) is
// known to the toolkit only then, so is the window's client area.

class wxTopLevelWindow;
class wxRect;
class wxSize;

namespace uitest {

// Asks for the window's outer size (its frame included) and runs the events until the
// window manager has framed the shown window at that size and the toolkit's client
// area is what the frame leaves: false when that did not come (a hang guard). Without
// a window manager there is no frame, and the client area is the whole window.
bool ResizeTopLevel(wxTopLevelWindow& window, const wxSize& size);
// The same for the outer rectangle on the screen, its place included.
bool PlaceTopLevel(wxTopLevelWindow& window, const wxRect& outer);

}  // namespace uitest
