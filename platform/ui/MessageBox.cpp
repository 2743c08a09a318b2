#include "platform/ui/MessageBox.h"

#include <mutex>

#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>

#include "platform/ui/Message.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ModalDialogs.h"
#include "platform/ui/ScrollingMessageBox.h"
#include "platform/ui/Window.h"

// GTK 3, which wx is built on and links: two calls do not need its development files.
extern "C" {
int gtk_widget_get_allocated_width(GtkWidget* widget);
void gtk_widget_set_size_request(GtkWidget* widget, int width, int height);
}

namespace ui {
namespace {

// What a title bar holds beside its title: the icon, the buttons and their margins.
constexpr int kTitleBarControls = 140;

std::mutex g_messageBoxResponderLock;
MessageBoxResponder g_messageBoxResponder;

MessageBoxResponder CurrentMessageBoxResponder() {
    std::lock_guard guard(g_messageBoxResponderLock);
    return g_messageBoxResponder;
}

long MessageDialogStyle(unsigned flags) {
    long style = 0;
    switch (flags & kMbButtonMask) {
    case kMbOkCancel:
        style = wxOK | wxCANCEL;
        break;
    case kMbYesNoCancel:
        style = wxYES_NO | wxCANCEL;
        break;
    case kMbYesNo:
        style = wxYES_NO;
        break;
    default:
        style = wxOK;
        break;
    }
    if ((flags & kMbDefButton2) != 0) {
        style |= (flags & kMbButtonMask) == kMbOkCancel ? wxCANCEL_DEFAULT : wxNO_DEFAULT;
    }
    switch (flags & kMbIconMask) {
    case kMbIconError:
        return style | wxICON_ERROR;
    case kMbIconQuestion:
        return style | wxICON_QUESTION;
    case kMbIconExclamation:
        return style | wxICON_EXCLAMATION;
    case kMbIconInformation:
        return style | wxICON_INFORMATION;
    default:
        return style;
    }
}

int ToResult(int wxResult) {
    switch (wxResult) {
    case wxID_OK:
        return kIdOk;
    case wxID_YES:
        return kIdYes;
    case wxID_NO:
        return kIdNo;
    default:
        return kIdCancel;
    }
}

// A box as narrow as a short message has the window manager cut its title in the
// middle ("Generate...eport File"): it is made as wide as the title needs, beside
// the title bar's icon and buttons.
void WidenForTitle(wxMessageDialog& dialog, const std::wstring& caption) {
    GtkWidget* widget = dialog.m_widget;
    if (widget == nullptr || caption.empty()) {
        return;
    }
    const int width = MessageBoxWidthForTitle(caption);
    if (gtk_widget_get_allocated_width(widget) < width) {
        gtk_widget_set_size_request(widget, width, -1);
    }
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
        wxWindow* parent = owner != nullptr && Window::SerialOf(owner) != 0 ? owner->GetWx() : nullptr;
        if (parent == nullptr && wxTheApp != nullptr) {
            parent = wxTheApp->GetTopWindow();
        }
        if (NeedsScrollingMessageBox(request.text)) {
            return ToResult(ShowScrollingMessageBox(parent, request));
        }
        wxMessageDialog dialog(parent, wxString(request.text), wxString(request.caption),
                               MessageDialogStyle(request.flags));
        if (!request.yesLabel.empty() && !request.noLabel.empty()) {
            dialog.SetYesNoLabels(wxString(request.yesLabel), wxString(request.noLabel));
        }
        // The toolkit makes its window inside ShowModal: it is widened once its loop runs.
        dialog.CallAfter([&dialog, caption = request.caption] { WidenForTitle(dialog, caption); });
        return ToResult(dialog.ShowModal());
    });
    return static_cast<int>(shown.value_or(0));
}

}  // namespace ui
