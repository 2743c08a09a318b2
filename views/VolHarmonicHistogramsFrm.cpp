/*
 * Hosts the harmonic charts and their selection panel and carries the model's events to both. A
 * load fills the panel's state, which reports its selection back through SetPanelData, and that
 * passes it to the charts with the model. In a load by steps the same path only notes the
 * selection, and NextLoadStep then fetches the bars.
 */
#include "views/VolHarmonicHistogramsFrm.h"

#include <algorithm>

#include "core/ZVResourceManager.h"
#include "platform/base/Hourglaze.h"
#include "platform/ui/PaneViewRegistry.h"
#include "views/DlgHarmPanel.h"
#include "views/DlgHarmScrollView.h"

namespace {

constexpr unsigned kUpdatingText = 6124;
constexpr unsigned kTitleText = 10234;
// The frame's own layout goes by the holder's constant; the build stops if the two ever differ.
static_assert(HarmFrameLayout::kCollapsedWidth == CSidePanelHolder::kCollapsedWidth, "a folded panel is its holder's strip");

std::wstring HistogramText(unsigned id)
{
    return CZVResourceManager::GetResourceManager()->LoadString(id);
}

}  // namespace

CVolHarmonicHistogramsFrm::CVolHarmonicHistogramsFrm() : m_Panel(HistogramText) {}

// The state loses its way back to the frame before the windows go, so that it cannot report to a
// frame half taken down.
CVolHarmonicHistogramsFrm::~CVolHarmonicHistogramsFrm()
{
    m_Panel.SetOwner(nullptr);
    m_PanelWnd.reset();
    m_View.reset();
}

std::unique_ptr<ui::Window> CVolHarmonicHistogramsFrm::CreateObject(ui::Window& host)
{
    auto frame = std::make_unique<CVolHarmonicHistogramsFrm>();
    if (!frame->Create(host)) {
        return nullptr;
    }
    return frame;
}

// Fails only when the frame's window or the chart view cannot be made; the panel may be missing.
bool CVolHarmonicHistogramsFrm::Create(ui::Window& host)
{
    if (!CreateChild(&host, 0, ui::kStyleChild | ui::kStyleVisible, wxRect())) {
        return false;
    }
    auto view = std::make_unique<CDlgHarmScrollView>();
    if (!view->Create(*this, wxRect(wxPoint(0, 0), GetClientSize()))) {
        return false;
    }
    view->ShowWindow(ui::kShow);
    m_View = std::move(view);

    // Set once the chart view exists, as a selection reported from now on goes to it.
    m_Panel.SetOwner(this);
    const DialogTemplateInfo* info =
        CZVResourceManager::GetResourceManager()->LoadDialogTemplate(CDlgHarmPanel::kTemplateId);
    auto panel = std::make_unique<CDlgHarmPanel>(info, m_Panel);
    panel->SetOwner(this);
    // Without a template or a panel window the holder stays empty, its width is 0 and the charts
    // take the whole client area.
    if (info != nullptr && panel->Create(this)) {
        panel->ShowWindow(ui::kShowHide);
        // Hold needs the created window, which it measures and moves into the holder. The holder
        // keeps a plain pointer; m_PanelWnd owns the panel.
        m_Holder.Hold(*GetWx(), *panel, HarmFrameLayout::kPanelWidth);
        m_PanelWnd = std::move(panel);
    }
    OnMessage(ui::kMsgSize, [this](ui::WParam, ui::LParam) -> ui::LResult {
        Layout();
        return 0;
    });
    OnMessage(kMsgTogglePanel, [this](ui::WParam, ui::LParam) -> ui::LResult {
        m_Collapsed = !m_Collapsed;
        Layout();
        return 0;
    });
    // The size handler was set after the children were made, so the first layout is done here.
    Layout();
    return true;
}

void CVolHarmonicHistogramsFrm::Layout()
{
    if (!IsWindow()) {
        return;
    }
    const wxSize client = GetClientSize();
    if (m_View && m_View->IsWindow()) {
        // Never below zero: a client 200 wide beside a panel of 300 gives the charts 0, not -100.
        m_View->MoveWindow(wxRect(0, 0, std::max(client.x - m_Holder.Width(client, m_Collapsed), 0), client.y));
    }
    m_Holder.Place(client, m_Collapsed);
}

int CVolHarmonicHistogramsFrm::OnUpdate(std::uint32_t event, std::uintptr_t wParam, std::uintptr_t lParam)
{
    switch (event) {
    case kEventLoaded:
        // New data: every shown chart is refilled, not only the one of the phase the
        // panel starts with.
        if (m_View) {
            m_View->Forget();
        }
        m_Panel.FillHarmTable(m_pDataModel);
        NotifyHourglaze((HistogramText(kUpdatingText) + HistogramText(kTitleText) + L"...").c_str());
        IncreaseHourglaze(static_cast<double>(static_cast<std::uint32_t>(lParam)));
        break;
    case kEventColors:
        if ((wParam == 0 || wParam == kViewId) && m_View) {
            m_View->ApplyColors();
        }
        break;
    case kEventReset:
        // The data are going: nothing of them stays on show.
        m_Panel.Clear();
        if (m_View) {
            m_View->ClearCharts();
        }
        break;
    default:
        break;
    }
    return 0;
}

void CVolHarmonicHistogramsFrm::Release()
{
    // The pane that shows the frame owns the object; its window goes now.
    DestroyWindow();
}

void CVolHarmonicHistogramsFrm::SetPhaseFlags(const std::array<std::uint32_t, 4>& shown)
{
    if (m_View) {
        m_View->SetPhases(shown);
    }
}

void CVolHarmonicHistogramsFrm::SetPanelData(const CHarmSelection& selection)
{
    // During the first step the view only takes the selection; otherwise it is filled from the
    // model at once.
    if (m_View && m_Deferring) {
        m_View->BeginUpdate(selection);
    } else if (m_View) {
        m_View->UpdatePanel(&selection, m_pDataModel);
    }
}

bool CVolHarmonicHistogramsFrm::BeginLoadInSteps()
{
    // Set only around this one call, so that a selection the user makes afterwards takes the
    // direct way. The zero lParam adds nothing to the progress shown.
    m_Deferring = true;
    OnUpdate(kEventLoaded, 0, 0);
    m_Deferring = false;
    return m_View && m_View->IsFilling();
}

bool CVolHarmonicHistogramsFrm::NextLoadStep()
{
    // False without a chart view or a model, so a model that has gone ends the steps.
    return m_View && m_pDataModel != nullptr && m_View->FillStep(*m_pDataModel);
}

void CVolHarmonicHistogramsFrm::OnDestroyed()
{
    // The window can go before the object, as Release destroys only the window; the state stops
    // reporting already here.
    m_Panel.SetOwner(nullptr);
}

void RegisterHarmonicHistogramView()
{
    ui::RegisterPaneView(CVolHarmonicHistogramsFrm::kViewId,
                         [](ui::Window& host) { return CVolHarmonicHistogramsFrm::CreateObject(host); });
}
