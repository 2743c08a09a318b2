/*
 * Fills the combo box from the language list and saves the pick by id, with m_ids filled in step
 * with the box so that an entry's position leads to its language id.
 */
#include "app/LanguageDlg.h"

#include <wx/ctrlsub.h>

#include "core/ZVLanguageList.h"
#include "app/AppText.h"
#include "core/ZVResourceManager.h"
#include "platform/ui/MessageBox.h"

namespace {

constexpr unsigned kStringSwitchFailed = 6181;
constexpr unsigned kStringListDamaged = 6182;
using apptext::kStringAppTitle;

}  // namespace

CLanguageDlg::CLanguageDlg()
    : ui::Dialog(CZVResourceManager::GetResourceManager()->LoadDialogTemplate(kTemplateId)) {}

// The cast gives null when the control is missing or is no item container, so both callers test
// the result before using it.
wxItemContainer* CLanguageDlg::Combo() const { return dynamic_cast<wxItemContainer*>(GetDlgItem(kLanguageCombo)); }

bool CLanguageDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    wxItemContainer* combo = Combo();
    LanguageChoices choices;
    if (combo == nullptr || !CZVLanguageList::ReadChoices(choices)) {
        return true;  // an unusable list leaves the box empty
    }
    for (const auto& choice : choices.items) {
        combo->Append(wxString(choice.name));
        m_ids.push_back(choice.id);
    }
    // A negative index selects nothing here; OK then needs a pick from the user first.
    if (choices.selected >= 0) {
        combo->SetSelection(choices.selected);
    }
    return true;
}

void CLanguageDlg::OnOK() {
    const wxItemContainer* combo = Combo();
    const int selected = combo != nullptr ? combo->GetSelection() : wxNOT_FOUND;
    // With three ids, selections 0 to 2 pass. wxNOT_FOUND is -1 and must fail the sign test first,
    // as the cast would turn it into a huge index. Saving comes last, so only a saved choice
    // closes the dialog with kIdOk.
    if (selected >= 0 && static_cast<std::size_t>(selected) < m_ids.size() &&
        CZVLanguageList::SaveSelectedId(m_ids[static_cast<std::size_t>(selected)])) {
        EndDialog(ui::kIdOk);
        return;
    }
    CZVResourceManager* resources = CZVResourceManager::GetResourceManager();
    ui::MessageBox(this,
                   resources->LoadString(kStringSwitchFailed) + L"\n\n" + resources->LoadString(kStringListDamaged),
                   resources->LoadString(kStringAppTitle), ui::kMbOk | ui::kMbIconExclamation);
}
