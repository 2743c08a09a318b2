#pragma once
// Whether a modal dialog runs on the user-interface thread: the toolkit's dialogs,
// its native message boxes and pickers (which leave the other windows enabled), and
// the message boxes that tests answer in the user's place. A window that closes
// itself while one runs would take the dialog's owner away under it: such a close
// waits until IsModalDialogUp is false. A modal dialog that ends leaves the focus
// with the window it was over, when no window of the program has it.

namespace ui {

// Starts counting the toolkit's modal dialogs; the application does it once at start.
void TrackModalDialogs();

bool IsModalDialogUp();

// Counts as a modal dialog while it lives (a message box, shown or answered).
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};

}  // namespace ui
