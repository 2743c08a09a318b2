/*
 * Shows a message box on the user-interface thread and hands its answer back to the calling
 * thread. Both overloads end in the one taking a request, which asks the installed responder first
 * and opens the dialog only when there is none.
 */
#include "platform/ui/MessageBox.h"

#include <mutex>

#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>

#include "platform/ui/Message.h"
#include "platform/ui/MessageBoxDialog.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ModalDialogs.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

// What a title bar holds beside its title: the icon, the buttons and their margins.
constexpr int kTitleBarControls = 140;

std::mutex g_messageBoxResponderLock;
MessageBoxResponder g_messageBoxResponder;

// Returns a copy, so the lock is free while the responder runs and it may install another one
// itself.
MessageBoxResponder CurrentMessageBoxResponder() {
    std::lock_guard guard(g_messageBoxResponderLock);
    return g_messageBoxResponder;
}

}  // namespace

int MessageBoxWidthForTitle(const std::wstring& caption) {
    // The title bar's font is the window manager's: the toolkit's bold one stands in.
    wxScreenDC screen;
    screen.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
    return screen.GetTextExtent(wxString(caption)).x + kTitleBarControls;
}

void SetMessageBoxResponder(MessageBoxResponder responder) {
    std::lock_guard guard(g_messageBoxResponderLock);
    g_messageBoxResponder = std::move(responder);
}

int MessageBox(Window* owner, const std::wstring& text, const std::wstring& caption, unsigned flags) {
    return MessageBox(owner, MessageBoxRequest{text, caption, flags, {}, {}});
}

int MessageBox(Window* owner, const MessageBoxRequest& request) {
    const auto shown = CallOnUiThread([&]() -> LResult {
        const ModalScope modal;
        if (const MessageBoxResponder responder = CurrentMessageBoxResponder()) {
            return responder(request);
        }
        // Checked here, on the user-interface thread, at the moment of showing; an owner with
        // serial 0 is replaced by the application's top window.
        wxWindow* parent = owner != nullptr && Window::SerialOf(owner) != 0 ? owner->GetWx() : nullptr;
        if (parent == nullptr && wxTheApp != nullptr) {
            parent = wxTheApp->GetTopWindow();
        }
        return ShowMessageBoxDialog(parent, request);
    });
    // No value means that delivery was closed or stopped.
    return static_cast<int>(shown.value_or(0));
}

}  // namespace ui
