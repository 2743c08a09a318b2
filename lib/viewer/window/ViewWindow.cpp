#include "lib/viewer/window/ViewWindow.h"

#include <algorithm>
#include <cmath>

#include <wx/font.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "lib/viewer/panes/SimpleWnd.h"
#include "lib/viewer/panes/ToolBarWithTip.h"
#include "lib/viewer/panes/TracelumeCtrl.h"
#include "lib/viewer/panes/TracelumeRulerCtrl.h"
#include "lib/viewer/panes/TracelumeTreeCtrl.h"
#include "lib/viewer/panes/TracelumeView.h"
#include "lib/viewer/panes/WaveMarkCtrl.h"
#include "lib/viewer/panes/WaveNavigatorCtrl.h"
#include "lib/viewer/window/MarksDlg.h"
#include "lib/viewer/window/PaneWindow.h"
#include "platform/ui/BeforeNextPaint.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/MessageBox.h"

namespace tracelume {

namespace {

// The room beside a time box's text once the toolkit has styled a box: the theme's,
// the same for every box. Until it has styled a new box, the toolkit answers for it
// as for an unstyled one; a view made later lays its box out with these at once,
// rather than again after its first paint. User-interface thread only.
int g_styledTimeBoxMargins = 0;

}  // namespace

CViewWindow::CViewWindow(wxWindow* parent) : m_parent(parent) {}

CViewWindow::~CViewWindow() {
    *m_alive = false;
    // Panes' windows first (each lets its pane go), the view's window last.
    while (!m_panes.empty()) {
        m_panes.pop_back();
    }
    m_viewWindow.reset();
}

CPaneWindow* CViewWindow::Add(CPane& pane, const char* name, wxWindow* parent, std::uint32_t style) {
    auto window = std::make_unique<CPaneWindow>(pane, name);
    if (!window->Create(parent, style)) {
        return nullptr;
    }
    m_panes.push_back(std::move(window));
    return m_panes.back().get();
}

bool CViewWindow::CreateWindows(CTracelumeView& view) {
    if (m_parent == nullptr || m_viewWindow) {
        return false;
    }
    m_view = &view;
    auto viewWindow = std::make_unique<CPaneWindow>(view, "CTracelumeView");
    if (!viewWindow->Create(m_parent, ui::CanvasWindow::kBorder)) {
        return false;
    }
    m_viewWindow = std::move(viewWindow);
    wxWindow* parent = m_viewWindow->GetWx();
    CPaneWindow* toolBar = Add(view.ToolBar(), "CToolBarWithTip", parent, 0);
    Add(view.TopCorner(), "CSimpleWnd", parent, 0);
    Add(view.BottomCorner(), "CSimpleWnd", parent, 0);
    Add(view.Tree(), "CTracelumeTreeCtrl", parent, 0);
    Add(view.Wave(), "CTracelumeCtrl", parent, ui::CanvasWindow::kHScroll | ui::CanvasWindow::kVScroll);
    Add(view.Ruler(), "CTracelumeRulerCtrl", parent, 0);
    Add(view.MarkBar(), "CWaveMarkCtrl", parent, 0);
    Add(view.Navigator(), "CWaveNavigatorCtrl", parent, 0);
    if (toolBar != nullptr) {
        m_timeBox = new wxTextCtrl(toolBar->GetWx(), wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxTE_READONLY | wxBORDER_SIMPLE);
        m_timeBox->SetName("Edit");
        m_timeBox->SetFont(wxFont(wxFontInfo(wxSize(0, 14)).FaceName("Arial")));
        m_unstyledMargins = m_timeBox->GetSizeFromTextSize(0).x;
        // The toolkit styles the box only once it is shown, before the toolbar's
        // first paint; until then it answers for the box's margins as for an
        // unstyled one. On that paint the margins are final: if they are not what
        // the toolbar was laid out with, the box and what follows it are placed
        // again at once, so that this paint already draws the buttons where they go
        // (nothing else depends on them). The toolkit lays the box out and draws the
        // toolbar again after each time it is asked, so it is asked on the first
        // box's paint only: every box is styled alike.
        toolBar->GetWx()->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            event.Skip();
            if (m_timeBoxStyled) {
                return;
            }
            m_timeBoxStyled = true;
            const int margins =
                g_styledTimeBoxMargins != 0 ? g_styledTimeBoxMargins : m_timeBox->GetSizeFromTextSize(0).x;
            g_styledTimeBoxMargins = margins;
            if (margins != m_timeBoxMargins) {
                m_timeBoxMargins = margins;
                m_view->PlaceToolBarControls();
            }
        });
    }
    return true;
}

CPaneWindow* CViewWindow::WindowOf(const CPane& pane) const {
    if (m_viewWindow && &m_viewWindow->Pane() == &pane) {
        return m_viewWindow.get();
    }
    for (const auto& window : m_panes) {
        if (&window->Pane() == &pane) {
            return window.get();
        }
    }
    return nullptr;
}

void CViewWindow::CreatePaneWindow(CPane& pane, CPane& parent) {
    CPaneWindow* parentWindow = WindowOf(parent);
    if (parentWindow != nullptr && parentWindow->GetWx() != nullptr && WindowOf(pane) == nullptr) {
        Add(pane, "CLegendWnd", parentWindow->GetWx(), 0);
    }
}

wxWindow* CViewWindow::Handle() { return m_viewWindow ? m_viewWindow->GetWx() : nullptr; }

void CViewWindow::PostRefresh() {
    wxWindow* window = Handle();
    if (window == nullptr || m_refreshPending) {
        return;
    }
    // Before the next paint, so that a view shown with new data (a tab clicked while
    // its load was under way) is laid out before it is first drawn, not drawn again
    // after. Dropped when the view or its window goes first.
    m_refreshPending = ui::CallBeforeNextPaint([this, alive = m_alive, shown = wxWeakRef<wxWindow>(window)] {
        if (!*alive || shown.get() == nullptr) {
            return;
        }
        m_refreshPending = false;
        m_view->OnRefresh();
    });
}

void CViewWindow::PlaceTimeBox(const gfx::Rect& rect, bool visible) {
    if (m_timeBox == nullptr) {
        return;
    }
    m_timeBox->SetSize(static_cast<int>(rect.left), static_cast<int>(rect.top),
                       std::max(0, static_cast<int>(rect.Width())), std::max(0, static_cast<int>(rect.Height())));
    m_timeBox->Show(visible);
}

double CViewWindow::TimeBoxWidth(const std::wstring& text) {
    if (m_timeBox == nullptr) {
        return 0;
    }
    if (!m_timeBoxStyled) {
        // Asked until the box is styled only: each question makes the toolkit lay the
        // box out and draw the toolbar again.
        const int margins = m_timeBox->GetSizeFromTextSize(0).x;
        if (margins != m_unstyledMargins) {
            m_timeBoxStyled = true;  // styled without a paint of the toolbar
            g_styledTimeBoxMargins = margins;
        }
        m_timeBoxMargins = m_timeBoxStyled || g_styledTimeBoxMargins == 0 ? margins : g_styledTimeBoxMargins;
    }
    return m_timeBox->GetTextExtent(wxString(text)).x + m_timeBoxMargins;
}

void CViewWindow::SetTimeBoxText(const std::wstring& text) {
    if (m_timeBox != nullptr && m_timeBox->GetValue().ToStdWstring() != text) {
        m_timeBox->ChangeValue(wxString(text));
    }
}

void CViewWindow::ReleaseStrip() {
    if (m_strip != nullptr) {
        // Back to the host, hidden.
        m_strip->Hide();
        if (wxWindow* home = Handle() != nullptr ? Handle()->GetParent() : nullptr) {
            m_strip->Reparent(home);
        }
        m_strip = nullptr;
    }
}

int CViewWindow::SetToolStrip(wxWindow* strip) {
    CPaneWindow* toolBar = m_view != nullptr ? WindowOf(m_view->ToolBar()) : nullptr;
    if (toolBar == nullptr || toolBar->GetWx() == nullptr) {
        return 0;
    }
    if (strip == m_strip) {
        return 1;
    }
    ReleaseStrip();
    if (strip != nullptr) {
        m_stripSize = strip->GetSize().x > 0 ? strip->GetSize() : strip->GetBestSize();
        strip->Reparent(toolBar->GetWx());
        m_strip = strip;
    }
    return 1;
}

double CViewWindow::ToolStripWidth() const { return m_strip != nullptr ? m_stripSize.x : 0; }

void CViewWindow::PlaceToolStrip(gfx::Point topLeft, double maxWidth, bool visible) {
    if (m_strip == nullptr) {
        return;
    }
    const int width = std::max(0, std::min(m_stripSize.x, static_cast<int>(maxWidth)));
    m_strip->SetSize(static_cast<int>(topLeft.x), static_cast<int>(topLeft.y), width, m_stripSize.y);
    m_strip->Show(visible);
}

std::wstring CViewWindow::AskSaveFile(const std::wstring& title, const std::wstring& filter,
                                      const std::wstring& defaultExtension) {
    return ui::SaveFileDialog(m_viewWindow.get(), title, filter, defaultExtension, L"");
}

bool CViewWindow::AskYesNo(const std::wstring& title, const std::wstring& text) {
    return ui::MessageBox(m_viewWindow.get(), text, title, ui::kMbYesNo | ui::kMbIconQuestion | ui::kMbDefButton2) == ui::kIdYes;
}

void CViewWindow::ShowError(const std::wstring& title, const std::wstring& text) {
    ui::MessageBox(m_viewWindow.get(), text, title, ui::kMbOk | ui::kMbIconExclamation);
}

int CViewWindow::ChooseMark(IMarkManager& marks, double rate) {
    CMarksDlg dialog(marks, rate);
    dialog.DoModal(m_viewWindow.get());
    return dialog.GetChosen();
}

bool CViewWindow::CopyToClipboard(const gfx::Bitmap& picture) { return ui::CopyPictureToClipboard(picture.Surface()); }

void CViewWindow::SetBusy(bool busy) {
    if (busy) {
        wxBeginBusyCursor();
    } else if (wxIsBusy()) {
        wxEndBusyCursor();
    }
}

}  // namespace tracelume
