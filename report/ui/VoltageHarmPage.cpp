/*
 * Lets the user pick harmonic orders, with one selector per tab and a set of tabs that depends on
 * the page index. FillHarmTree carries the selections between the tabs and the configuration:
 * direction 0 loads, any other value stores. The configuration pointer usually arrives before the
 * window exists, so OnInitDialog builds the tabs and then applies it. Only the last page finishes
 * the wizard or exports a scheme; both go through SaveAllPages, which gathers the choices of the
 * whole sheet into the configuration.
 */
#include "report/ui/VoltageHarmPage.h"

#include <wx/notebook.h>

#include "platform/ui/FilePicker.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WizardSheet.h"
#include "report/ReportConfig.h"
#include "report/ui/HarmSelectWnd.h"
#include "report/ui/ReportSheet.h"
#include "report/ui/ReportWizardMessages.h"
#include "report/ui/TrendPage.h"

namespace {

constexpr unsigned kHarmPageSchemeFile = 6222;
constexpr unsigned kTextExportSchemeAs = 6255;
constexpr unsigned kTextExported = 6256;
constexpr unsigned kTextExportFailed = 6257;
constexpr int kLastPage = 2;

}  // namespace

CVoltageHarmPage::CVoltageHarmPage() : ui::WizardPage(ReportSheetTemplate(kTemplateId))
{
    OnCommand(kIdExportScheme, [this] { OnExportScheme(); });
}

CVoltageHarmPage::~CVoltageHarmPage()
{
    // The tab control lets go of its pages before the selectors go.
    if (wxNotebook* tabs = IsWindow() ? GetTabCtrl() : nullptr) {
        tabs->DeleteAllPages();
    }
    m_tabs.clear();
}

void CVoltageHarmPage::SetPageIndex(int index, int mode)
{
    m_nPageIndex = index;
    m_nSheetMode = mode;
}

CHarmSelectWnd* CVoltageHarmPage::GetSelector(int index) const
{
    // The notebook reports -1 when no tab is selected, so a negative index has to give null here.
    return index >= 0 && index < GetTabCount() ? m_tabs[static_cast<std::size_t>(index)].selector.get() : nullptr;
}

wxNotebook* CVoltageHarmPage::GetTabCtrl() const
{
    return GetItem<wxNotebook>(kIdTabs);
}

bool CVoltageHarmPage::OnInitDialog()
{
    ui::WizardPage::OnInitDialog();
    wxNotebook* tabs = GetTabCtrl();
    wxWindow* button = GetDlgItem(kIdExportScheme);
    if (tabs == nullptr) {
        return false;
    }
    if (button != nullptr) {
        if (m_nPageIndex == kLastPage) {
            button->Show();
        } else {
            // The tab control takes the button's place.
            const wxRect box = tabs->GetRect();
            // GetBottom is the last row inside the button, hence the + 1: with the tabs at y 10
            // and a button covering rows 200 to 224, the height becomes 215 and the tabs end on
            // row 224 too.
            tabs->SetSize(box.x, box.y, box.width, button->GetRect().GetBottom() - box.y + 1);
            button->Hide();
        }
    }

    // The tabs take whatever room the wizard gives the page, above the button.
    GetWx()->Bind(wxEVT_SIZE, [binding = Binding(), this](wxSizeEvent& event) {
        event.Skip();
        wxNotebook* tabs = *binding != nullptr ? GetTabCtrl() : nullptr;
        wxWindow* button = GetDlgItem(kIdExportScheme);
        if (tabs == nullptr) {
            return;
        }
        const wxRect box = tabs->GetRect();
        const wxSize room = GetClientSize();
        int bottom = room.y;
        // The button goes to the bottom right corner and the tabs stop 6 above it. In a room of
        // 400 by 300 a button of 80 by 25 moves to (320, 275), bottom is 269, and tabs at (10, 10)
        // become 390 by 259. With the button hidden they reach the bottom edge.
        if (button != nullptr && button->IsShown()) {
            const wxSize size = button->GetSize();
            button->Move(room.x - size.x, room.y - size.y);
            bottom = room.y - size.y - 6;
        }
        tabs->SetSize(box.x, box.y, room.x - box.x, bottom - box.y);
    });

    m_tabs.clear();
    for (CHarmTabInfo& info : BuildHarmTabs(m_nPageIndex, WizardText(HarmTabTextId(m_nPageIndex)))) {
        Tab tab;
        tab.info = std::move(info);
        tab.selector = std::make_unique<CHarmSelectWnd>(tab.info.highestOrder);
        if (!tab.selector->Create(tabs, wxRect(0, 0, 100, 100)) || !tabs->AddPage(tab.selector->GetWx(), tab.info.title)) {
            return false;
        }
        // The order in m_tabs has to match the notebook's, because GetSelector takes the
        // notebook's selection as an index into it.
        m_tabs.push_back(std::move(tab));
    }
    // Bound after the tabs are complete, so OnTabChange does not run while pages are still being
    // added.
    tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [binding = Binding(), this](wxBookCtrlEvent& event) {
        event.Skip();
        if (*binding != nullptr) {
            OnTabChange();
        }
    });
    if (!m_tabs.empty()) {
        tabs->SetSelection(0);
    }
    ApplyConfigToTabs();
    return true;
}

void CVoltageHarmPage::ApplyConfigToTabs()
{
    if (m_pConfig == nullptr) {
        return;
    }
    const CReportHarmPart part = m_pConfig->GetHarmPart();
    for (Tab& tab : m_tabs) {
        CHarmTrendItem item;
        // A tab is matched to its stored item by its first key alone. If the configuration has no
        // such item, the selector keeps what it shows.
        if (!tab.info.keys.empty() && tab.selector && part.FindTrendItem(tab.info.keys.front(), item) != 0) {
            tab.selector->ExchangeItem(item, 0);
        }
    }
}

int CVoltageHarmPage::FillHarmTree(CReportConfig* config, int direction)
{
    if (direction == 0) {
        m_pConfig = config;
        ApplyConfigToTabs();
        // The tab shown shows its new item at once.
        if (IsWindowVisible()) {
            OnTabChange();
        }
        return 1;
    }
    if (config == nullptr) {
        return 0;
    }
    // The part is changed locally and put back once at the end. A page whose window was never
    // built has no tabs, so it hands back the part as it was and the stored selections survive.
    CReportHarmPart part = config->GetHarmPart();
    for (Tab& tab : m_tabs) {
        if (!tab.selector || tab.info.keys.empty()) {
            continue;
        }
        // The item starts from what the part holds for this tab, and the selector then writes its
        // choice into it; it is stored only when the selector reports success.
        CHarmTrendItem item = TabTrendItem(part, tab.info);
        if (tab.selector->ExchangeItem(item, 1) != 0) {
            StoreTabTrendItem(part, tab.info, item);
        }
    }
    config->SetHarmPart(part);
    return 1;
}

int CVoltageHarmPage::SaveAllPages(int askFolder)
{
    auto* sheet = dynamic_cast<CReportSheet*>(GetSheet());
    // The first two harmonic pages are refused here, so OnWizardFinish returns false on them.
    if (m_nPageIndex != kLastPage || sheet == nullptr || sheet->GetPageCount() != CReportSheet::kPageCount) {
        return 0;
    }
    ui::WizardPage* first = sheet->GetPage(0);
    // Asked before anything is stored, so that a refusal leaves the configuration as it was.
    if (askFolder != 0 && ui::SendMessage(first, kMsgChooseOutputFolder, 0, 0) == 0) {
        return 0;
    }
    ui::SendMessage(first, kMsgExchangeConfig, reinterpret_cast<ui::WParam>(m_pConfig), 1);
    sheet->GetTrendPage().Exchange(m_pConfig, 1);
    // Each page reads the harmonic part again from the configuration and writes it back, so the
    // pages have to run one after another for their changes to add up.
    for (int index = 0; index < 3; ++index) {
        sheet->GetHarmPage(index).FillHarmTree(m_pConfig, 1);
    }
    return 1;
}

bool CVoltageHarmPage::OnWizardFinish()
{
    return SaveAllPages(1) != 0;
}

bool CVoltageHarmPage::OnSetActive()
{
    if (ui::WizardSheet* sheet = GetSheet()) {
        sheet->SetTitle(WizardText(m_nSheetMode == 1 ? kTextExportReport : kTextGenerateReport) + L"-" +
                        WizardText(HarmPageTitleTextId(m_nPageIndex)));
        ui::PostMessage(sheet, ui::kMsgSetWizardButtons, 0,
                        static_cast<ui::LParam>(m_nPageIndex == kLastPage ? ui::kWizardBack | ui::kWizardFinish
                                                                          : ui::kWizardBack | ui::kWizardNext));
    }
    // The selector of the current tab is asked to rebuild its rows each time the page comes up,
    // not only when the user changes tabs.
    OnTabChange();
    return true;
}

void CVoltageHarmPage::SelectTab(int index)
{
    if (wxNotebook* tabs = GetTabCtrl(); tabs != nullptr && index >= 0 && index < GetTabCount()) {
        tabs->SetSelection(static_cast<std::size_t>(index));
        // Called directly so that the rows are rebuilt even when the tab was already selected and
        // the notebook reports no change.
        OnTabChange();
    }
}

void CVoltageHarmPage::OnTabChange()
{
    wxNotebook* tabs = GetTabCtrl();
    if (tabs == nullptr) {
        return;
    }
    if (CHarmSelectWnd* selector = GetSelector(tabs->GetSelection())) {
        ui::PostMessage(selector, kMsgRebuildRows, 0, 0);
    }
}

void CVoltageHarmPage::OnExportScheme()
{
    const std::wstring filter = WizardText(kHarmPageSchemeFile) + L"(*.rcg)|*.rcg|";
    const std::wstring path = ui::SaveFileDialog(this, WizardText(kTextExportSchemeAs), filter, L"rcg", L"");
    // An empty path means that no file was chosen; leaving here keeps the configuration untouched,
    // as the page choices are stored only below.
    if (path.empty() || m_pConfig == nullptr) {
        return;
    }
    // Save writes the configuration, so the choices still held by the pages have to go into it
    // first. The 0 skips the output folder question, as the scheme goes to the path just chosen.
    SaveAllPages(0);
    const bool saved = m_pConfig->Save(path) != 0;
    ui::MessageBox(this, WizardText(saved ? kTextExported : kTextExportFailed), WizardText(kTextPrompt),
                   saved ? ui::kMbIconInformation : ui::kMbIconExclamation);
}
