#pragma once
// Clicks and keys as the window system delivers them, for tests that drive controls.

class wxWindow;

namespace uitest {

// The command a button sends when it is clicked.
void PressButton(wxWindow* button);
// A left press and release in the middle of the control.
void ClickWithMouse(wxWindow* control);
// Escape pressed while the control has the focus: its dialog hears it first.
void PressEscape(wxWindow* control);

}  // namespace uitest
