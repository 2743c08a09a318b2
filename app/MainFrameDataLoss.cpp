// The frame's notice of data files that changed or went away while they were open:
// a reader that finds one notes it (CDataLoss) on whatever thread it reads, and the
// frame tells the user which files, once each, when nothing holds the frame: a box
// over the busy indicator or over a dialog would come before the job or the dialog
// that is running has ended. From the moment a loss is known, and so while any box
// that names it stands, the status bar no longer calls the data valid.
#include "app/AppText.h"
#include "app/MainFrame.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "terminal/DataLoss.h"

namespace {

constexpr unsigned kDataLostTimer = 0x0728;
constexpr unsigned kDataLostRetry = 250;  // milliseconds

}  // namespace

void CMainFrame::InstallDataLossNotice() {
    OnMessage(kMsgDataLost, [this](ui::WParam, ui::LParam) {
        OnDataLost();
        return 0;
    });
    OnMessage(ui::kMsgTimer, [this](ui::WParam timer, ui::LParam) {
        if (timer == kDataLostTimer) {
            OnDataLost();
        }
        return 0;
    });
    CDataLoss::Instance().SetListener([this] { ui::PostMessage(this, kMsgDataLost); });
}

void CMainFrame::OnDataLost() {
    // The status bar says it at once, while the box waits for what holds the frame.
    UpdateStatusText();
    if (!IsFree()) {
        SetTimer(kDataLostTimer, kDataLostRetry);
        return;
    }
    KillTimer(kDataLostTimer);
    const std::vector<std::filesystem::path> files = CDataLoss::Instance().TakeUntold();
    if (!files.empty()) {
        ui::MessageBox(this, DataLossText(files), apptext::String(apptext::kStringAppTitle),
                       ui::kMbOk | ui::kMbIconExclamation);
    }
}
