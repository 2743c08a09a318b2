/*
 * Wraps a dialog in a scrolling window and keeps it at the right edge of the parent's client area.
 * Hold comes first: it records the panel's size and its lists' margins, on which the later
 * calculations rest. FitLongestEntries and SetPanelWidth only change the stored width; Place then
 * moves the windows and stretches the lists.
 */
#include "controls/SidePanelHolder.h"

#include <algorithm>

#include <wx/choice.h>
#include <wx/scrolwin.h>

#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBars.h"

namespace {

constexpr int kScrollUnit = 10;

}  // namespace

void CSidePanelHolder::Hold(wxWindow& parent, ui::Dialog& panel, int minimumWidth)
{
    m_width = std::max(minimumWidth, panel.GetWindowRect().GetWidth());
    m_heldWidth = m_width;
    m_height = panel.GetWindowRect().GetHeight();
    m_holder = new wxScrolledWindow(&parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxBORDER_NONE);
    m_holder->SetScrollRate(0, kScrollUnit);
    ui::ShowScrollBarsBesideContent(*m_holder);
    panel.GetWx()->Reparent(m_holder);
    m_panel = &panel;
    m_lists.clear();
    for (wxWindow* child : panel.GetWx()->GetChildren()) {
        if (auto* list = dynamic_cast<wxChoice*>(child)) {
            const wxRect box = list->GetRect();
            // GetRight is the last pixel inside the list, hence the extra 1. In a panel 200 wide,
            // a list at x 10 and 150 wide ends at 159 and keeps a margin of 40; a list reaching
            // past the edge gets 0.
            m_lists.push_back({list, box.width, std::max(m_width - box.GetRight() - 1, 0)});
        }
    }
}

int CSidePanelHolder::WidthForLongestEntries() const
{
    int width = 0;
    for (const HeldList& held : m_lists) {
        // Hidden lists do not widen the panel. With the list at x 10, a margin of 40 and a best
        // width of 220, the panel needs 270.
        if (held.list->IsShown()) {
            // Its entries may have changed since it was last measured.
            held.list->InvalidateBestSize();
            width = std::max(width, held.list->GetPosition().x + held.list->GetBestSize().x + held.rightMargin);
        }
    }
    return width;
}

bool CSidePanelHolder::FitLongestEntries(int widest)
{
    m_fitsLists = true;
    const int before = m_width;
    SetPanelWidth(std::min(WidthForLongestEntries(), widest));
    return m_width != before;
}

void CSidePanelHolder::StretchLists()
{
    if (!m_fitsLists) {
        return;
    }
    for (const HeldList& held : m_lists) {
        const wxPoint at = held.list->GetPosition();
        const int room = m_width - at.x - held.rightMargin;
        held.list->InvalidateBestSize();
        // The template's width wins even when the room is smaller; otherwise a list grows to its
        // best width, but not into its right margin.
        const int width = std::max(held.templateWidth, std::min(held.list->GetBestSize().x, room));
        if (width != held.list->GetSize().x) {
            held.list->SetSize(at.x, at.y, width, held.list->GetSize().y);
        }
    }
}

void CSidePanelHolder::SetPanelWidth(int width)
{
    // The width at Hold is the floor, so a smaller request, or 0 when no list is shown, brings the
    // panel back to it.
    m_width = std::max(m_heldWidth, width);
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
    // The panel is positioned in the holder's scrolled coordinates: scrolled down by 30 pixels,
    // its top belongs at -30. Placing it at 0 would break the match with the scroll bar. The
    // virtual size is set first because it bounds how far the holder can scroll.
    m_panel->MoveWindow(wxRect(m_holder->CalcScrolledPosition(wxPoint(0, 0)), content));
    StretchLists();
    m_panel->ShowWindow(ui::kShow);
}
