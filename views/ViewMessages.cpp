/*
 * Passes captions and record statuses to the main window as view commands, and gives list views
 * their shared size and repaint handlers.
 */
#include "views/ViewMessages.h"

#include <wx/app.h>
#include <wx/window.h>

#include "platform/ui/Application.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Window.h"

namespace views {

namespace {

void SendToMainWindow(ui::WParam which, const void* what)
{
    auto* app = dynamic_cast<ui::Application*>(wxApp::GetInstance());
    if (app == nullptr || app->GetMainWindow() == nullptr) {
        return;
    }
    // The message carries the address of the caller's own object, not a copy, so a receiver must
    // not keep it.
    ui::SendMessage(app->GetMainWindow(), kMsgViewCommand, which, reinterpret_cast<ui::LParam>(what));
}

}  // namespace

void SendCaption(ui::WParam which, const std::wstring& text)
{
    SendToMainWindow(which, &text);
}

void SendRecordStatus(const ComtradeRecordStatus& status)
{
    SendToMainWindow(kTellRecordStatus, &status);
}

void HandleListMessages(ui::Window& view, std::function<void(int width)> layout, std::function<wxWindow*()> list)
{
    view.OnMessage(ui::kMsgSize, [layout](ui::WParam, ui::LParam size) {
        // The low 16 bits are the width: 0x02580320 gives 0x320, which is 800.
        layout(static_cast<int>(size & 0xFFFF));
        return 0;
    });
    view.OnMessage(kMsgViewCommand, [list](ui::WParam which, ui::LParam) {
        // Asked for at each message, so the view may make or replace its list later.
        wxWindow* window = list();
        if (which == kViewRepaintList && window != nullptr) {
            window->Refresh();
            window->Update();
        }
        return 0;
    });
}

}  // namespace views
