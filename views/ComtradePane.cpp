#include "views/ComtradePane.h"

#include <algorithm>

#include <wx/stattext.h>
#include <wx/window.h>

#include "controls/ViewerLibrary.h"
#include "core/ZVResourceManager.h"
#include "lib/viewer/data/Tracelume.h"
#include "terminal/ComtradeModel.h"
#include "terminal/CtrlItem.h"
#include "views/ViewMessages.h"
#include "views/data/ViewTexts.h"

namespace {

// The margin around the words that name a record gone, in pixels.
constexpr int kGoneMargin = 16;

}  // namespace

CComtradePane::CComtradePane(unsigned templateId, const ComtradePaneKind& kind)
    : CEventView(templateId), m_Logic(kind, m_Strip)
{
    OnMessage(ui::kMsgSize, [this](ui::WParam, ui::LParam size) {
        Layout(static_cast<int>(size & 0xFFFF), static_cast<int>((size >> 16) & 0xFFFF));
        return 0;
    });
    OnMessage(views::kMsgPhaseBox, [this](ui::WParam box, ui::LParam state) {
        m_Logic.OnBox(static_cast<int>(box), static_cast<int>(state));
        return 1;
    });
}

CComtradePane::~CComtradePane()
{
    if (m_pOwnWindow != nullptr) {
        m_pOwnWindow->Unbind(wxEVT_DESTROY, &CComtradePane::OnWindowDestroy, this);
    }
    ReleaseViewer();
}

void CComtradePane::OnWindowDestroy(wxWindowDestroyEvent& event)
{
    // Before the children go: the viewer releases its own window.
    if (event.GetEventObject() == m_pOwnWindow) {
        ReleaseViewer();
        m_pOwnWindow = nullptr;
        m_pGoneNotice = nullptr;  // a child, gone with the window
    }
    event.Skip();
}

bool CComtradePane::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    m_pOwnWindow = GetWx();
    m_pOwnWindow->Bind(wxEVT_DESTROY, &CComtradePane::OnWindowDestroy, this);
    // Without the viewer the pane stays empty.
    m_pViewer = CreateViewer(GetWx());
    if (m_pViewer == nullptr) {
        return false;
    }
    m_pViewer->ShowToolBar(1);
    m_pViewer->SetCallback(&m_Callback);
    m_pViewer->Command(tracelume::kCommandSplitterLimits, 30, 150);
    m_pViewer->Command(tracelume::kCommandLegend, 0, 0);
    m_pViewer->ShowMeasureLines(1, 0);
    m_Logic.SetViewer(m_pViewer);

    m_Strip.SetTarget(this);
    if (m_Strip.Create(this)) {
        // The strip's own size holds every box as the toolkit draws it.
        wxWindow* strip = m_Strip.GetWx();
        wxSize size(270, 21);
        for (const wxWindow* box : strip->GetChildren()) {
            const wxRect rect = box->GetRect();
            size.x = std::max(size.x, rect.GetRight() + 3);
            size.y = std::max(size.y, rect.GetBottom() + 2);
        }
        strip->SetSize(size);

        m_pViewer->SetToolStrip(strip);
        m_Strip.ShowWindow(ui::kShow);
    }
    m_Logic.Initialise();
    const wxSize size = GetClientSize();
    Layout(size.GetWidth(), size.GetHeight());
    return true;
}

void CComtradePane::Layout(int width, int height)
{
    if (m_pGoneNotice != nullptr && !m_GoneText.empty()) {
        // The words wrapped to the pane's width, every one of them in sight.
        const int wrap = std::max(width - 2 * kGoneMargin, 1);
        m_pGoneNotice->SetLabelText(wxString(m_GoneText));
        m_pGoneNotice->Wrap(wrap);
        // As high as the pane lets it: a line's descenders (an underscore) are never cut.
        m_pGoneNotice->SetSize(kGoneMargin, kGoneMargin, wrap,
                               std::max(height - 2 * kGoneMargin, m_pGoneNotice->GetBestSize().GetHeight()));
    }
    const bool resized = m_Logic.ClientHeight() != height;
    m_Logic.SetClientHeight(height);
    if (m_pViewer == nullptr || m_pViewer->GetHwnd() == nullptr) {
        return;
    }
    m_pViewer->GetHwnd()->SetSize(0, 0, width, height);
    // The rows share the pane's height as it is now: a pane made low by another view
    // beside it shows both rows whole.
    if (resized) {
        m_Logic.RowLayout(0);
    }
    // The first real size fits the record once; later sizes only move the viewer.
    if (!m_Zoomed && width > 0 && height > 0) {
        m_pViewer->ZoomAll();
        m_Zoomed = true;
    }
}

int CComtradePane::OnUpdate(std::uint32_t event, std::uintptr_t, std::uintptr_t)
{
    switch (event) {
    case ctrl::kOpenComtrade:
    case ctrl::kCloseAll:
        ShowGone(std::wstring());
        m_Logic.Reset();
        break;
    case ctrl::kComtradeRecord:
        ShowGone(std::wstring());
        m_Logic.Fill(m_pDataModel);
        break;
    case ctrl::kComtradeRecordGone:
        m_Logic.Reset();
        if (const auto* model = dynamic_cast<const CComtradeModel*>(m_pDataModel)) {
            // Named below the data folder, as the reports name a record.
            const std::wstring& path = model->GetCurrentPath();
            std::wstring record = path.substr(std::min(model->GetRoot().size(), path.size()));
            record.erase(0, record.find_first_not_of(L"/\\"));
            ShowGone(viewtext::Fill(viewtext::Load(viewtext::kRecordGone), record));
        }
        break;
    default:
        break;
    }
    return 1;
}

int CComtradePane::FillAttributes(ExportSource& out)
{
    return m_Logic.FillAttributes(m_pDataModel, out);
}

void CComtradePane::ShowGone(const std::wstring& text)
{
    if (text == m_GoneText || GetWx() == nullptr) {
        return;
    }
    m_GoneText = text;
    if (m_pGoneNotice == nullptr && !text.empty()) {
        m_pGoneNotice = new wxStaticText(GetWx(), wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                         wxST_NO_AUTORESIZE);
    }
    if (m_pGoneNotice != nullptr) {
        m_pGoneNotice->Show(!text.empty());
    }
    if (m_pViewer != nullptr && m_pViewer->GetHwnd() != nullptr) {
        m_pViewer->GetHwnd()->Show(text.empty());
    }
    const wxSize size = GetClientSize();
    Layout(size.GetWidth(), size.GetHeight());
}

void CComtradePane::ReleaseViewer()
{
    if (m_pViewer == nullptr) {
        return;
    }
    // The rows and the caches made over our sources go before the viewer does.
    m_Logic.Reset();
    m_Logic.SetViewer(nullptr);
    m_pViewer->SetToolStrip(nullptr);
    m_pViewer->Release();
    m_pViewer = nullptr;
}
