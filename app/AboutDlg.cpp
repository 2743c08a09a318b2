#include "app/AboutDlg.h"

#include <algorithm>

#include <wx/control.h>
#include <wx/window.h>

#include "app/ProgramVersion.h"
#include "core/ZVResourceManager.h"

CAboutDlg::CAboutDlg()
    : ui::Dialog(CZVResourceManager::GetResourceManager()->LoadDialogTemplate(kTemplateId)) {}

bool CAboutDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    // The version stands after the title as the start page gives it.
    SetDlgItemText(kVersionControl, L" " + ProgramVersionText());
    PlaceVersionAfterTitle();
    return true;
}

void CAboutDlg::PlaceVersionAfterTitle() {
    // The title is the template's item just before the version.
    const DialogTemplateInfo* info = GetTemplate();
    const auto found = std::find_if(info->items.begin(), info->items.end(),
                                    [](const DialogItemTemplateInfo& item) { return item.id == kVersionControl; });
    wxWindow* version = GetDlgItem(kVersionControl);
    if (found == info->items.begin() || found == info->items.end() || version == nullptr) {
        return;
    }
    const std::size_t index = static_cast<std::size_t>(found - info->items.begin()) - 1;
    wxWindow* title = GetItemAt(index);
    const std::wstring caption = info->items[index].caption;
    if (title == nullptr || caption.empty()) {
        return;
    }
    // One line each, the version's first letter right after the title's last.
    title->SetLabel(wxControl::EscapeMnemonics(wxString(caption)));
    const wxRect line = title->GetRect();
    const int titleWidth = title->GetTextExtent(wxString(caption)).x;
    const int versionWidth = version->GetTextExtent(wxString(GetDlgItemText(kVersionControl))).x;
    title->SetSize(line.x, line.y, titleWidth, line.height);
    version->SetSize(line.x + titleWidth, line.y, versionWidth, line.height);
    // The box keeps the OK button's right margin right of the version too, the
    // button moving along with the box's right edge.
    wxWindow* window = GetWx();
    wxWindow* ok = GetDlgItem(static_cast<unsigned>(ui::kIdOk));
    const wxSize client = window->GetClientSize();
    const int margin = ok != nullptr ? client.x - ok->GetRect().GetRight() - 1 : 0;
    const int wider = line.x + titleWidth + versionWidth + margin - client.x;
    if (wider > 0) {
        window->SetClientSize(client.x + wider, client.y);
        if (ok != nullptr) {
            ok->Move(ok->GetPosition().x + wider, ok->GetPosition().y);
        }
    }
}
