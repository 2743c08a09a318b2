/*
 * Copies values between a dialog's controls and a ControlValues, in either direction, with one
 * loop over the template's items. The item's kind picks the map and the DataExchange call, so
 * reading and showing cannot disagree about where a value belongs.
 */
#include "platform/ui/ControlValues.h"

#include <optional>

#include <wx/window.h>

#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"

namespace ui {

namespace {

// Moves the values of the controls in `values` (saving: of every control shown).
void Exchange(Dialog& dialog, ControlValues& values, bool saving) {
    const DialogTemplateInfo* info = dialog.GetTemplate();
    if (info == nullptr) {
        return;
    }
    DataExchange exchange(dialog, saving);
    for (const DialogItemTemplateInfo& item : info->items) {
        const unsigned id = item.id;
        const wxWindow* control = id != kNoControlId ? dialog.GetDlgItem(id) : nullptr;
        const std::optional<ControlKind> kind = dialog.GetItemKind(id);
        // Hidden controls are left out when saving, but values are still written to them when
        // showing.
        if (control == nullptr || !kind || (saving && !control->IsShown())) {
            continue;
        }
        // Guards the operator[] calls below. When saving, they add the entry to be filled; when
        // showing, an id without an entry is skipped, as operator[] would otherwise create an
        // empty value and overwrite the control with it.
        const auto take = [saving](auto& map, unsigned key) { return saving || map.count(key) != 0; };
        switch (*kind) {
        case ControlKind::Edit:
        case ControlKind::ComboBox:
            if (take(values.texts, id)) {
                exchange.Text(id, values.texts[id]);
            }
            break;
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            if (take(values.ticks, id)) {
                exchange.Check(id, values.ticks[id]);
            }
            break;
        case ControlKind::DropList:
            if (take(values.choices, id)) {
                exchange.Selection(id, values.choices[id]);
            }
            break;
        default:
            break;
        }
    }
}

}  // namespace

ControlValues ReadControlValues(Dialog& dialog) {
    ControlValues values;
    Exchange(dialog, values, true);
    return values;
}

// Taken by value because Exchange needs maps it can modify.
void ShowControlValues(Dialog& dialog, ControlValues values) {
    Exchange(dialog, values, false);
}

}  // namespace ui
