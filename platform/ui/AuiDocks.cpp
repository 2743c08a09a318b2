#include "platform/ui/AuiDocks.h"

#include <cstddef>

namespace ui {

AuiDocks::AuiDocks(wxWindow* managed, unsigned int flags) : wxAuiManager(managed, flags) {
    // Bound on the manager itself, so they are asked before the manager's own
    // handlers: a press on the splitter between a dock and the middle takes hold of
    // it (the manager forgets which splitter once it lays the body out while the
    // splitter moves), and the release after the splitter was moved ends the drag.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        event.Skip();
        m_held.clear();
        const wxAuiDockUIPart* part = HitTest(event.GetX(), event.GetY());
        if (part != nullptr && part->type == wxAuiDockUIPart::typeDockSizer && part->dock != nullptr) {
            const wxAuiPaneInfoPtrArray& panes = part->dock->panes;
            for (std::size_t i = 0; i < panes.GetCount(); ++i) {
                m_held.push_back(panes.Item(i)->window);
            }
        }
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        if (m_action == actionResize && event.GetPosition() != m_actionStart) {
            m_sizedByUser.insert(m_held.begin(), m_held.end());
        }
        m_held.clear();
    });
}

wxAuiDockInfo* AuiDocks::DockOf(const wxWindow* pane) {
    for (std::size_t d = 0; d < m_docks.GetCount(); ++d) {
        wxAuiDockInfo& dock = m_docks.Item(d);
        for (std::size_t i = 0; i < dock.panes.GetCount(); ++i) {
            if (dock.panes.Item(i)->window == pane && dock.panes.Item(i)->IsShown()) {
                return &dock;
            }
        }
    }
    return nullptr;
}

bool AuiDocks::RefreshCaption(const wxWindow* pane) {
    wxWindow* managed = GetManagedWindow();
    for (std::size_t i = 0; managed != nullptr && i < m_uiParts.GetCount(); ++i) {
        const wxAuiDockUIPart& part = m_uiParts.Item(i);
        if (part.type == wxAuiDockUIPart::typeCaption && part.pane != nullptr && part.pane->window == pane &&
            !part.rect.IsEmpty()) {
            managed->RefreshRect(part.rect, false);
            return true;
        }
    }
    return false;
}

bool AuiDocks::GrowDock(const wxWindow* pane, int more) {
    wxAuiDockInfo* dock = DockOf(pane);
    if (dock == nullptr || dock->fixed) {
        return false;
    }
    dock->size += more;
    return true;
}

}  // namespace ui
