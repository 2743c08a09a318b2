#pragma once
// Clicks and keys as the window system delivers them, for tests that drive controls.

class wxWindow;
class wxRect;

namespace uitest {

// The command a button sends when it is clicked.
void PressButton(wxWindow* button);
// A left press and release in the middle of the control.
void ClickWithMouse(wxWindow* control);
// Escape pressed while the control has the focus: its dialog hears it first.
void PressEscape(wxWindow* control);
// A key (an X keysym: XK_Return, XK_Escape) pressed and released on the X server's
// keyboard with the top-level window in focus, the pointer over it: the keys reach
// whichever control of it the toolkit has focused, as a user's do. False when the
// display or the window's X window could not be had.
bool PressKeyOnTheKeyboard(wxWindow& window, unsigned long keysym);
// A press and release of the pointer's first button in the middle of the area (screen
// positions), on the X server, as from a mouse. False without a display.
bool ClickOnTheScreen(const wxRect& area);

}  // namespace uitest
