#pragma once
// Whether the user's input reaches a window. wx keeps an enabled flag of its own
// per window; the GTK widgets under it keep their sensitivity, which is what takes
// or refuses a click or a key. The two part when a window moves (Reparent) from an
// enabled parent into a disabled one: wx then makes the window's widgets
// insensitive themselves while its own flag stays "enabled", and enabling the
// parent again gives them nothing back. Such a window is reported enabled but is
// dead to the user.

class wxWindow;

namespace ui {

// True when a click or key would reach the window: its widgets and every widget
// holding them are sensitive.
bool TakesInput(const wxWindow& window);

}  // namespace ui
