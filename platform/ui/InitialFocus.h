#pragma once
// The focus a dialog opens with. Keys reach a window only through the control that
// has the focus: a dialog that opens with none (the toolkit gives none to a sheet
// whose page lies in a scrolled window) would ignore Escape and Return until the
// user clicked into it. It gets the focus as a system's dialog has it: on its
// default button, else on its first control that takes the focus.

class wxTopLevelWindow;

namespace ui {

// Once the dialog is up (its modal loop runs), a control of it gets the focus
// unless one already has it.
void FocusInsideOnceShown(wxTopLevelWindow& dialog);

}  // namespace ui
