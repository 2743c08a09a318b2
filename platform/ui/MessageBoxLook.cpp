#include "platform/ui/MessageBoxLook.h"

#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"

namespace ui {
namespace {

MessageBoxIcon IconOf(unsigned flags) {
    switch (flags & kMbIconMask) {
    case kMbIconError:
        return MessageBoxIcon::Error;
    case kMbIconQuestion:
        return MessageBoxIcon::Question;
    case kMbIconExclamation:
        return MessageBoxIcon::Warning;
    case kMbIconInformation:
        return MessageBoxIcon::Information;
    default:
        return MessageBoxIcon::None;
    }
}

}  // namespace

MessageBoxLook LookOfMessageBox(unsigned flags) {
    MessageBoxLook look;
    look.icon = IconOf(flags);
    // The affirmative button stands last, as in the desktop's own dialogs; Escape
    // answers what changes nothing.
    switch (flags & kMbButtonMask) {
    case kMbOkCancel:
        look.answers = {kIdCancel, kIdOk};
        look.onEscape = kIdCancel;
        break;
    case kMbYesNoCancel:
        look.answers = {kIdNo, kIdCancel, kIdYes};
        look.onEscape = kIdCancel;
        break;
    case kMbYesNo:
        look.answers = {kIdNo, kIdYes};
        look.onEscape = kIdNo;
        break;
    default:
        look.answers = {kIdOk};
        look.onEscape = kIdOk;
        break;
    }
    look.onReturn = look.answers.back();
    // The second button of the flags (No, or Cancel of OK and Cancel) on request.
    if ((flags & kMbDefButton2) != 0 && look.answers.size() > 1) {
        look.onReturn = (flags & kMbButtonMask) == kMbOkCancel ? kIdCancel : kIdNo;
    }
    return look;
}

}  // namespace ui
