#pragma once
// The focus a dialog opens with and keeps. Keys reach a window only through the
// control that has the focus: a dialog that opens with none (the toolkit gives none
// to a sheet whose page lies in a scrolled window), or loses it to nothing, would
// ignore Escape and Return until the user clicked into it. It gets the focus as a
// system's dialog has it: on its default button, else on its first control that
// takes the focus.

class wxTopLevelWindow;

namespace ui {

// Once the dialog is up (its modal loop runs), a control of it gets the focus
// unless one already has it.
void FocusInsideOnceShown(wxTopLevelWindow& dialog);

// From then on, whenever the dialog is the window in front and no control of it
// that takes keys has the focus, one gets it again, as above: the control that had
// it was removed (a row's remove button removes itself), disabled or hidden, or a
// window over the dialog (a help window) went without giving the focus back. Until
// then Escape and Return went nowhere.
void KeepFocusInside(wxTopLevelWindow& dialog);

}  // namespace ui
