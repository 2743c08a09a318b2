/*
 * Keeps a dialog panel at the right edge of a parent, inside a window that scrolls it when the
 * parent is too low. Hold comes first and takes the panel's measures; before it, Width gives 0 and
 * Place does nothing.
 */
#include "views/SidePanelHolder.h"

#include <algorithm>

#include <wx/scrolwin.h>

#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBars.h"

namespace {

constexpr int kScrollUnit = 10;

}  // namespace

void CSidePanelHolder::Hold(wxWindow& parent, ui::Dialog& panel, int minimumWidth)
{
    m_width = std::max(minimumWidth, panel.GetWindowRect().GetWidth());
    m_height = panel.GetWindowRect().GetHeight();
    m_holder = new wxScrolledWindow(&parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxBORDER_NONE);
    m_holder->SetScrollRate(0, kScrollUnit);
    ui::ShowScrollBarsBesideContent(*m_holder);
    panel.GetWx()->Reparent(m_holder);
    m_panel = &panel;
}

bool CSidePanelHolder::Scrolls(const wxSize& client, bool collapsed) const
{
    return m_panel != nullptr && !collapsed && client.y < m_height;
}

int CSidePanelHolder::Width(const wxSize& client, bool collapsed) const
{
    if (m_panel == nullptr) {
        return 0;
    }
    // The bar's width comes on top: a panel of 300 with a bar of 17 takes 317, and the panel keeps
    // its 300.
    return (collapsed ? kCollapsedWidth : m_width) + (Scrolls(client, collapsed) ? ui::ScrollBarWidth(*m_holder) : 0);
}

void CSidePanelHolder::Place(const wxSize& client, bool collapsed)
{
    if (m_panel == nullptr || !m_panel->IsWindow()) {
        return;
    }
    const int width = Width(client, collapsed);
    const wxSize content(collapsed ? kCollapsedWidth : m_width, Scrolls(client, collapsed) ? m_height : client.y);
    m_holder->SetSize(client.x - width, 0, width, client.y);
    m_holder->SetVirtualSize(content);
    // Places the panel where the scroll position has it: scrolled down by 30, its top goes to -30
    // and does not jump back to 0.
    m_panel->MoveWindow(wxRect(m_holder->CalcScrolledPosition(wxPoint(0, 0)), content));
    m_panel->ShowWindow(ui::kShow);
}
