#pragma once
// A button activated from the keyboard (Return on a dialog's default button, Space
// on the focused one) acts at once, as a click does. The toolkit holds such a button
// down for a quarter of a second before it acts, so a dialog closed with Return
// seemed to ignore the key for that long: the folder chooser, the data selection,
// every message box. Installed once for the process, before the first window.

namespace ui {

void ActivateButtonsAtOnce();

}  // namespace ui
