#pragma once
// Message boxes: a text, a caption, buttons and an icon chosen by flags; the result
// is the id of the button pressed. Callable from any thread (a worker's box is shown
// by the user-interface thread while the worker waits). Tests install a responder
// that answers in place of the user.

#include <functional>
#include <string>

namespace ui {

class Window;

inline constexpr unsigned kMbOk = 0x0;
inline constexpr unsigned kMbOkCancel = 0x1;
inline constexpr unsigned kMbYesNoCancel = 0x3;
inline constexpr unsigned kMbYesNo = 0x4;
inline constexpr unsigned kMbButtonMask = 0xF;
inline constexpr unsigned kMbIconError = 0x10;
inline constexpr unsigned kMbIconQuestion = 0x20;
inline constexpr unsigned kMbIconExclamation = 0x30;
inline constexpr unsigned kMbIconInformation = 0x40;
inline constexpr unsigned kMbIconMask = 0xF0;
// The second button (No of Yes/No) is the default: Return and Escape keep, Yes takes a
// deliberate choice. Every question that removes or replaces asks with it.
inline constexpr unsigned kMbDefButton2 = 0x100;

struct MessageBoxRequest {
    std::wstring text;
    std::wstring caption;
    unsigned flags = 0;
    // The Yes and No buttons' captions where they are not the toolkit's (a text in
    // another language than the program's names its buttons in that language).
    std::wstring yesLabel;
    std::wstring noLabel;
};

// Answers in place of the user (on the user-interface thread); empty: real boxes.
using MessageBoxResponder = std::function<int(const MessageBoxRequest&)>;
void SetMessageBoxResponder(MessageBoxResponder responder);

// The width a box takes at least, so that the window manager shows its whole title.
int MessageBoxWidthForTitle(const std::wstring& caption);

// kIdOk, kIdCancel, kIdYes or kIdNo; 0 when no box could be shown.
int MessageBox(Window* owner, const std::wstring& text, const std::wstring& caption, unsigned flags = kMbOk);
int MessageBox(Window* owner, const MessageBoxRequest& request);

}  // namespace ui
