#pragma once
// The message box, one look for every message: the icon of what the message is, the
// text and the buttons at their own width, the affirmative last (MessageBoxLook.h).
// The text stands in a scrolling area whose scroll bar is in sight and whose foot
// cuts no line, each line broken only where a reader breaks it (MessageLines.h), so
// that a text of any length shows whole: one taller than the screen (a list of
// hundreds of damaged files), or with Chinese that the toolkit's own box would break
// between any two characters ("已损 / 坏"). The box, its buttons included, lies
// within the screen's work area, and is as wide as its title needs.

#include "platform/ui/MessageBox.h"

class wxWindow;

namespace ui {

// Shows the box modally over the parent (user-interface thread); the answer of the
// button pressed (kIdOk, kIdCancel, kIdYes or kIdNo).
int ShowMessageBoxDialog(wxWindow* parent, const MessageBoxRequest& request);

}  // namespace ui
