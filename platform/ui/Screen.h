#pragma once
// The screen as windows are placed on it.

#include <wx/gdicmn.h>

class wxTopLevelWindow;
class wxWindow;

namespace ui {

// The virtual screen: the union of all monitors (the primary one where there is only one).
wxRect VirtualScreenRect();

// Where a top-level window of the size it asks for (`wanted`, never below `minimum`)
// lies when it is not maximised: within the work area of its monitor (`work`),
// centred there, shrunk to the area where it is larger, but never below its minimum
// (it then starts at the area's top-left corner), so that a window the user restores
// from maximised stands whole on the screen with its title bar in reach.
wxRect RestoredRect(const wxRect& work, const wxSize& wanted, const wxSize& minimum);

// The work area of the monitor the window is on (the primary one before it is shown).
wxRect WorkAreaOf(const wxWindow& window);

// From now on the window, whenever it is restored from maximised with its frame
// (borders and title bar) past its work area, is put back within it (RestoredRect):
// the size it was given before the window manager had told how wide its frame is
// may leave the frame's bottom border below the screen.
void KeepRestoredOnScreen(wxTopLevelWindow& window);

}  // namespace ui
