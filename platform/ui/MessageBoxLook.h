#pragma once
// What a message box shows for its flags: the icon of what the message is (a failure
// the warning sign, a question the question mark, a notice the information sign), its
// buttons in the order they stand, and the answers Return and Escape give. Every box
// of the program is built from this, whatever the length of its text.

#include <vector>

namespace ui {

enum class MessageBoxIcon { None, Error, Question, Warning, Information };

struct MessageBoxLook {
    MessageBoxIcon icon = MessageBoxIcon::None;
    std::vector<int> answers;  // kIdOk, kIdCancel, kIdYes, kIdNo: left to right
    int onReturn = 0;          // the default button's answer, which has the focus
    int onEscape = 0;
};

MessageBoxLook LookOfMessageBox(unsigned flags);

}  // namespace ui
