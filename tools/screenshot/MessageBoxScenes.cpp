// Message boxes as the user meets them over the main window on a laptop's screen: a
// failure (the Word report's, its disk read-only) with the warning sign and its OK at
// its own width, and a question that clears data (Waveform Analysis over open
// statistic data) with the question mark and No, its default, beside Yes; each titled
// after its own command, every glyph of its text found.
#include <cerrno>
#include <string>

#include <wx/dialog.h>
#include <wx/toplevel.h>

#include "app/MainFrame.h"
#include "core/SystemErrorText.h"
#include "core/ZVResourceManager.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "tools/screenshot/Scene.h"

namespace {

constexpr unsigned kTextGenerateReport = 6093;    // the Word report's command
constexpr unsigned kTextReportSaveFailed = 10456;  // "The report could not be saved", then why
constexpr unsigned kTextWaveReading = 6092;        // Waveform Analysis's opening of a record
constexpr unsigned kTextDiscardStatistic = 6091;   // "Statistic data is open. Continuing clears all of it."

std::wstring Text(unsigned id) { return CZVResourceManager::GetResourceManager()->LoadString(id); }

// Ends the box shown as the press of its Escape does.
void CloseShownBox() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog != nullptr && dialog->IsModal()) {
            dialog->EndModal(wxID_CANCEL);
        }
    }
}

bool ShootBox(screenshot::SceneContext& context, const std::wstring& text, const std::wstring& caption,
              unsigned flags) {
    gfx::Font font;
    font.face = L"宋体";
    font.height = -12;
    if (gfx::MissingGlyphCount(text + caption, font) != 0) {
        return false;
    }
    bool saved = false;
    // Runs while the box waits for its answer.
    ui::PostToUiThread([&] {
        screenshot::Settle();
        saved = screenshot::SaveFromScreen(context.frame->GetWx(), context.file);
        CloseShownBox();
    });
    ui::SetMessageBoxResponder({});
    ui::MessageBox(context.frame, text, caption, flags);
    ui::SetMessageBoxResponder([](const ui::MessageBoxRequest&) { return ui::kIdOk; });
    screenshot::Settle();
    return saved;
}

const screenshot::SceneRegistrar kFailure(
    "message-failure",
    [](screenshot::SceneContext& context) {
        return ShootBox(context, JoinFailureText(kTextReportSaveFailed, EROFS) + L"\n/media/user/U盘/报表",
                        Text(kTextGenerateReport), ui::kMbOk | ui::kMbIconExclamation);
    },
    screenshot::kSmallLaptopScreen);

const screenshot::SceneRegistrar kQuestion(
    "message-question",
    [](screenshot::SceneContext& context) {
        return ShootBox(context, Text(kTextDiscardStatistic), Text(kTextWaveReading),
                        ui::kMbYesNo | ui::kMbIconQuestion | ui::kMbDefButton2);
    },
    screenshot::kSmallLaptopScreen);

}  // namespace
