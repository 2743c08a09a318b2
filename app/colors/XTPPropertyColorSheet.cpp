/*
 * Runs the three buttons of the colour sheet over the pages opened so far. Save gathers the
 * colours of these pages, writes them together and only then lets the pages take them as saved;
 * Restore has the pages read the file again. Closing asks first if any page is modified and goes
 * through the same Save. The pages hold the edits, the sheet only the record that changed colours
 * were saved.
 */
#include "app/colors/XTPPropertyColorSheet.h"

#include <utility>

#include <wx/button.h>

#include "app/colors/XTPPropertyPageEx.h"
#include "core/ZVResourceManager.h"
#include "platform/ui/MessageBox.h"

namespace {

constexpr unsigned kStringCaption = 6088;
constexpr unsigned kStringAskSave = 6087;
constexpr unsigned kStringSaved = 6259;
constexpr unsigned kStringSaveFailed = 6090;
constexpr unsigned kStringRestore = 9996;
constexpr unsigned kStringSave = 6073;
constexpr unsigned kStringExit = 6074;

// The restore button sits this far from the sheet's left edge, apart from the others.
constexpr int kRestoreLeft = 10;

std::wstring Text(unsigned id) { return CZVResourceManager::GetResourceManager()->LoadString(id); }

}  // namespace

// The caption is loaded while the base class is being built, so the language strings must be
// available before a sheet is constructed.
CXTPPropertyColorSheet::CXTPPropertyColorSheet(CColorPicker::FileAccess access)
    : ui::PropertySheet(Text(kStringCaption)), m_store(std::move(access)) {
    OnCommand(kSaveButton, [this] { Save(); });
    OnCommand(kRestoreButton, [this] { Restore(); });
}

CXTPPropertyColorSheet::~CXTPPropertyColorSheet() = default;

bool CXTPPropertyColorSheet::CreateButtons() {
    return AddButton(Text(kStringRestore), kRestoreButton) && AddButton(Text(kStringSave), kSaveButton) &&
           AddButton(Text(kStringExit), kExitButton);
}

bool CXTPPropertyColorSheet::OnInitDialog() {
    if (!ui::PropertySheet::OnInitDialog()) {
        return false;
    }
    // Moved only after the base class has set up the dialog; the height it gave the button is
    // kept.
    if (wxButton* restore = GetButton(kRestoreButton)) {
        restore->Move(kRestoreLeft, restore->GetPosition().y);
    }
    return true;
}

// A page without a window has not created its colour buttons, so it has nothing to collect, save
// or restore. Pages of another class are skipped by the cast.
std::vector<CXTPPropertyPageEx*> CXTPPropertyColorSheet::OpenedPages() const {
    std::vector<CXTPPropertyPageEx*> pages;
    for (int i = 0; i < GetPageCount(); ++i) {
        auto* page = dynamic_cast<CXTPPropertyPageEx*>(GetPage(i));
        if (page != nullptr && page->IsWindow()) {
            pages.push_back(page);
        }
    }
    return pages;
}

bool CXTPPropertyColorSheet::AnyModified() const {
    for (const CXTPPropertyPageEx* page : OpenedPages()) {
        if (page->IsModified()) {
            return true;
        }
    }
    return false;
}

bool CXTPPropertyColorSheet::Save() {
    const std::vector<CXTPPropertyPageEx*> pages = OpenedPages();
    // Must be read before SaveColors below, which makes the current colours the saved ones and so
    // clears the pages' modified state.
    const bool modified = AnyModified();
    std::vector<CColorPicker::Entry> entries;
    for (const CXTPPropertyPageEx* page : pages) {
        page->CollectColors(entries);
    }
    // Every page's colours in one replace of the file, or none of them.
    if (!entries.empty() && (m_store.Open(CColorPicker::kFrequency) == 0 || m_store.WriteColors(entries) == 0)) {
        ui::MessageBox(this, Text(kStringSaveFailed), Text(kStringCaption), ui::kMbOk | ui::kMbIconExclamation);
        return false;
    }
    // Reached only after a successful write. Doing it earlier would hide the markers of changes
    // that a failed write had not stored.
    for (CXTPPropertyPageEx* page : pages) {
        page->SaveColors();
    }
    // Unchanged colours are written too, but without a message and without being recorded. Once
    // set, the record stays set while the sheet lives.
    if (modified) {
        m_saved = 1;
        ui::MessageBox(this, Text(kStringSaved), Text(kStringCaption), ui::kMbOk | ui::kMbIconInformation);
    }
    return true;
}

void CXTPPropertyColorSheet::Restore() {
    for (CXTPPropertyPageEx* page : OpenedPages()) {
        page->ReloadColors();
    }
}

void CXTPPropertyColorSheet::OnCancel() {
    // After a save or with nothing edited, the sheet closes without a question. Any answer but Yes
    // drops the changes, since they exist only in the buttons.
    if (AnyModified()) {
        const int answer =
            ui::MessageBox(this, Text(kStringAskSave), Text(kStringCaption), ui::kMbYesNo | ui::kMbIconQuestion);
        // A failed save keeps the sheet open, so that the changes are not lost unasked.
        if (answer == ui::kIdYes && !Save()) {
            return;
        }
    }
    ui::PropertySheet::OnCancel();
}
