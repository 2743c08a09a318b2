#pragma once
// The message box for a text that the toolkit's own box cannot show whole: one
// taller than the screen (a list of hundreds of damaged files), or with a line
// wider than the toolkit's box, which breaks Chinese text between any two
// characters ("已损 / 坏"). Its text stands in a scrolling area whose scroll bar
// is in sight and whose foot cuts no line, each line broken only where a reader
// breaks it (MessageLines.h); the box, its buttons included, lies within the
// screen's work area whatever the text's length. The buttons, the icon and the
// title are those of MessageBox, questions' Yes and No as the toolkit's box names
// them.

#include <string>

#include "platform/ui/MessageBox.h"

class wxWindow;

namespace ui {

// Whether the text needs this box rather than the toolkit's (user-interface thread).
bool NeedsScrollingMessageBox(const std::wstring& text);

// Shows the box modally over the parent; the toolkit's id of the button pressed.
int ShowScrollingMessageBox(wxWindow* parent, const MessageBoxRequest& request);

}  // namespace ui
