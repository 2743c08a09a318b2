// The transient list follows the open folder: now and then, and at once when a look
// found a change, the COMTRADE model looks at the folder again through its watch (a
// sub-folder renamed, moved, copied or removed, a record come or gone) and the list
// shows the records where they are now. Only while nothing holds the frame: a load
// or a report works with the listing meanwhile, and a report looks at the folder
// itself as it starts.
#include <wx/timer.h>

#include "app/MainFrame.h"
#include "platform/ui/MessageQueue.h"

namespace {

constexpr int kFollowInterval = 1000;  // milliseconds between two looks

}  // namespace

void CMainFrame::InstallFolderFollow() {
    OnMessage(kMsgTransientsLooked, [this](ui::WParam, ui::LParam) {
        FollowTransientFolder();
        return 0;
    });
    m_ComtradeModel.SetFollowListener([this] { ui::PostMessage(this, kMsgTransientsLooked); });
    m_FollowTimer = std::make_unique<wxTimer>();
    m_FollowTimer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { FollowTransientFolder(); });
    m_FollowTimer->Start(kFollowInterval);
}

void CMainFrame::FollowTransientFolder() {
    if (IsFree()) {
        m_ComtradeModel.FollowFolder();
    }
}
