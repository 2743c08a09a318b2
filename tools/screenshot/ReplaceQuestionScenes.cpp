// The question a report asks before it replaces files of the user's: the spreadsheet
// report's, into a folder whose name is a link to another folder that holds two
// pictures of the report's names beside the user's notes, shown over the main window
// as the program shows it, then answered No.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/toplevel.h>

#include "app/MainFrame.h"
#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "platform/gfx/Font.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "report/ReplaceQuestion.h"
#include "tools/screenshot/Scene.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kTextExportReport = 6096;

// Answers the question shown with No, as the user's click would.
void AnswerShownQuestionNo() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog != nullptr && dialog->IsModal()) {
            dialog->EndModal(wxID_NO);
        }
    }
}

const screenshot::SceneRegistrar kReplaceQuestion("report-replace-question", [](screenshot::SceneContext& context) {
    screenshot::SceneFolder folder;
    if (folder.Path().empty()) {
        return false;
    }
    const fs::path elsewhere = folder.Path() / "东门变电站 2026";
    const fs::path reportFolder = folder.Path() / "Board1_2026-03-07";
    fs::create_directories(elsewhere);
    const std::vector<std::wstring> pictures = {L"频率.png", L"电压有效值_L1.png"};
    for (const std::wstring& picture : pictures) {
        std::ofstream(elsewhere / platform::ToPath(picture)) << "the user's own";
    }
    std::ofstream(elsewhere / "notes.txt") << "the user's own";
    std::error_code error;
    fs::create_directory_symlink(elsewhere, reportFolder, error);
    if (error) {
        return false;
    }
    const std::wstring question = ReplaceQuestion(reportFolder, pictures);
    gfx::Font font;
    font.face = L"宋体";
    font.height = -12;
    if (gfx::MissingGlyphCount(question, font) != 0) {
        return false;
    }
    bool saved = false;
    // Runs while the question waits for its answer.
    ui::PostToUiThread([&] {
        screenshot::Settle();
        saved = screenshot::SaveFromScreen(context.frame->GetWx(), context.file);
        AnswerShownQuestionNo();
    });
    ui::SetMessageBoxResponder({});
    const int answered =
        ui::MessageBox(context.frame, question, CZVResourceManager::GetResourceManager()->LoadString(kTextExportReport),
                       ui::kMbYesNo | ui::kMbIconQuestion | ui::kMbDefButton2);
    ui::SetMessageBoxResponder([](const ui::MessageBoxRequest&) { return ui::kIdOk; });
    screenshot::Settle();
    return saved && answered == ui::kIdNo;
});

}  // namespace
