// The main window after the sample folder was opened as a user opens it: the open
// button, the folder, OK on the data selection, the load behind the busy indicator.
// The trend pane's side panel (item list, phases, kinds) is drawn live, as the user
// can use it after every load.
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/NewDataSelectDlg.h"
#include "platform/base/Encoding.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/RibbonBar.h"
#include "tools/gen/SampleSite.h"
#include "tools/screenshot/Scene.h"

namespace {

// Rounds of the event loop (each some half a second) the load may take.
constexpr int kLoadRounds = 240;

const screenshot::SceneRegistrar kLoaded("shell-loaded", [](screenshot::SceneContext& context) {
    CMainFrame* frame = context.frame;
    screenshot::SceneFolder folder;
    const std::filesystem::path data = folder.Path() / "sample";
    if (frame == nullptr || frame->GetRibbonBar() == nullptr || folder.Path().empty() ||
        !gen::WriteSampleStatisticFolder(data) || !gen::WriteSampleComtrade(data) || !gen::WriteSampleSoe(data)) {
        return false;
    }
    // In the user's place: the folder chosen, the whole range taken.
    ui::SetPickerResponder([&](const ui::PickerRequest&) { return platform::FromPath(data); });
    ui::SetDialogResponder([](ui::Dialog& dialog) {
        auto* selection = dynamic_cast<CNewDataSelectDlg*>(&dialog);
        if (selection != nullptr) {
            selection->OnOK();
        }
        return selection != nullptr;
    });
    frame->GetRibbonBar()->UpdateCommandUI();
    const bool clicked = frame->GetRibbonBar()->ClickButton(kCmdOpenLocal);
    // The command runs from the queue; the load takes a few seconds.
    for (int round = 0; clicked && round < kLoadRounds && frame->IsStatisticLoaded() == 0; ++round) {
        screenshot::Settle();
    }
    ui::SetDialogResponder(nullptr);
    ui::SetPickerResponder(nullptr);
    screenshot::Settle();
    frame->GetRibbonBar()->UpdateCommandUI();
    screenshot::Settle();
    return clicked && frame->IsStatisticLoaded() != 0 && screenshot::SaveFromScreen(frame->GetWx(), context.file);
});

}  // namespace
