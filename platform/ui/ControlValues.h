#pragma once
// What the user left in a dialog's controls that are shown: the texts of its edits
// and combo boxes, the ticks of its check boxes and radio buttons and the entries
// chosen in its drop-down lists, by control id. A dialog built again from the same
// template shows them again as they were.

#include <map>
#include <string>

namespace ui {

class Dialog;

struct ControlValues {
    std::map<unsigned, std::wstring> texts;
    std::map<unsigned, int> ticks;
    std::map<unsigned, int> choices;
};

ControlValues ReadControlValues(Dialog& dialog);
// Sets the controls of those ids, as the dialog's own SetDlgItemText and the like do.
void ShowControlValues(Dialog& dialog, ControlValues values);

}  // namespace ui
