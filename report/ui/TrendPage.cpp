/*
 * Lets the user tick trend charts and carries the ticks between the table and the configuration.
 * Exchange with save 0 keeps the configuration pointer and fills the grid; with save non-zero it
 * writes the grid back. The page decides which wizard buttons to offer by asking the first page,
 * through messages, what else goes into the report. Finishing here stores the first page and the
 * ticks and empties the harmonic trend selection, since the harmonic pages were not asked for.
 */
#include "report/ui/TrendPage.h"

#include <wx/window.h>

#include "platform/ui/MessageQueue.h"
#include "platform/ui/WizardSheet.h"
#include "report/ReportConfig.h"
#include "report/ui/ReportSheet.h"
#include "report/ui/ReportWizardMessages.h"
#include "report/ui/TrendGridCtrl.h"

namespace {

constexpr unsigned kTextTrendSettings = 6234;
constexpr unsigned kTextAllPhases = 10520;  // the table's last column

}  // namespace

CTrendPage::CTrendPage()
    : ui::WizardPage(ReportSheetTemplate(kTemplateId)),
      m_gridCtrl(std::make_unique<CTrendGridCtrl>(m_grid, WizardText(kTextAllPhases)))
{
    m_gridCtrl->SetChangeHandler([this] { UpdateWizardButtons(); });
}

CTrendPage::~CTrendPage() = default;

int CTrendPage::SetMode(int mode)
{
    m_mode = mode;
    return 1;
}

bool CTrendPage::OnInitDialog()
{
    ui::WizardPage::OnInitDialog();
    m_gridCtrl->SubclassDlgItem(kIdGrid, this);
    // The table takes whatever room the wizard gives the page.
    GetWx()->Bind(wxEVT_SIZE, [binding = Binding(), this](wxSizeEvent& event) {
        event.Skip();
        if (*binding != nullptr && m_gridCtrl->IsWindow()) {
            const wxRect box = m_gridCtrl->GetWindowRect();
            const wxSize room = GetClientSize();
            // The table keeps its left margin on the right and at the bottom: at (10, 20) in a
            // room of 400 by 300 it becomes 380 by 270 and ends 10 short of both edges.
            m_gridCtrl->MoveWindow(wxRect(box.x, box.y, room.x - 2 * box.x, room.y - box.y - box.x));
        }
    });
    FillItemList();
    return true;
}

void CTrendPage::FillItemList()
{
    if (m_pConfig == nullptr) {
        return;
    }
    m_grid.Fill(m_pConfig->GetTrendPart(), m_rowInfo);
    // The grid can be filled before the control exists; the top row then still has its starting
    // value and needs no reset.
    if (m_gridCtrl->IsWindow()) {
        m_gridCtrl->ResetTop();
    }
}

int CTrendPage::Exchange(CReportConfig* config, int save)
{
    if (save == 0) {
        m_pConfig = config;
        FillItemList();
        return 1;
    }
    if (config == nullptr) {
        return 0;
    }
    config->SetTrendPart(m_grid.Apply(config->GetTrendPart()));
    return 1;
}

void CTrendPage::UpdateWizardButtons()
{
    ui::WizardSheet* sheet = GetSheet();
    ui::WizardPage* first = sheet != nullptr ? sheet->GetPage(0) : nullptr;
    if (first == nullptr) {
        return;
    }
    auto ask = [first](ui::WParam code) { return ui::SendMessage(first, kMsgQueryState, code, 0); };
    unsigned buttons = ui::kWizardBack | ui::kWizardFinish;
    // Harmonic trend charts lead on to their own pages, so Next replaces Finish. Without them
    // Finish is enabled as soon as one report part is chosen on the first page or one cell is
    // ticked here; with neither there would be nothing to report.
    if (ask(kQueryHarmTrend) != 0) {
        buttons = ui::kWizardBack | ui::kWizardNext;
    } else if (ask(kQueryWorkbook) == 0 && ask(kQuerySpectrum) == 0 && ask(kQueryItic) == 0 &&
               ask(kQueryOther) == 0 && !m_grid.HasSelection()) {
        buttons = ui::kWizardBack | ui::kWizardDisabledFinish;
    }
    ui::PostMessage(sheet, ui::kMsgSetWizardButtons, 0, static_cast<ui::LParam>(buttons));
}

bool CTrendPage::OnSetActive()
{
    if (ui::WizardSheet* sheet = GetSheet()) {
        sheet->SetTitle(WizardText(m_mode == 1 ? kTextExportReport : kTextGenerateReport) + L"-" +
                        WizardText(kTextTrendSettings));
    }
    UpdateWizardButtons();
    return true;
}

bool CTrendPage::OnWizardFinish()
{
    ui::WizardSheet* sheet = GetSheet();
    if (sheet == nullptr || sheet->GetPageCount() != CReportSheet::kPageCount) {
        return false;
    }
    ui::WizardPage* first = sheet->GetPage(0);
    // The folder question comes before anything is stored, so a user who backs out of it stays on
    // the page with the configuration unchanged.
    if (ui::SendMessage(first, kMsgChooseOutputFolder, 0, 0) == 0) {
        return false;
    }
    ui::SendMessage(first, kMsgExchangeConfig, reinterpret_cast<ui::WParam>(m_pConfig), 1);
    Exchange(m_pConfig, 1);
    if (m_pConfig != nullptr) {
        // The loop works on a local harmonic part and walks a separate list of its items, so
        // replacing items does not disturb the iteration; the configuration sees the emptied
        // groups only through SetHarmPart.
        CReportHarmPart harm = m_pConfig->GetHarmPart();
        const std::vector<CHarmTrendItem> items = harm.GetTrendItems();
        for (CHarmTrendItem item : items) {
            item.ClearGroups();
            harm.SetTrendItem(item);
        }
        m_pConfig->SetHarmPart(harm);
    }
    return true;
}
