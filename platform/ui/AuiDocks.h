#pragma once
// AuiDocks: the wxAUI manager of the docking panes, which can also widen a dock on
// screen and knows which docks the user has sized with their splitters. wxAUI keeps
// a dock's size to itself once the dock is laid out: a pane's best size counts only
// when its dock first shows, and no event tells of a splitter dragged.

#include <set>
#include <vector>

#include <wx/aui/framemanager.h>

namespace ui {

class AuiDocks : public wxAuiManager {
public:
    AuiDocks(wxWindow* managed, unsigned int flags);

    // The dock that holds the pane's window grows by `more` pixels across its side
    // (its width, for a dock at the left or right) at the next Update; false when no
    // dock on screen holds it.
    bool GrowDock(const wxWindow* pane, int more);
    // Whether the user has dragged the splitter of the dock that holds the window,
    // since the window was added.
    bool SizedByUser(const wxWindow* pane) const { return m_sizedByUser.count(pane) != 0; }
    // The window left the manager: a later dock of it is new to the user.
    void Forget(const wxWindow* pane) { m_sizedByUser.erase(pane); }
    // Draws the caption of the pane that holds the window again, as it reads now,
    // and nothing else; false when no caption of it is laid out (Update then).
    bool RefreshCaption(const wxWindow* pane);

private:
    wxAuiDockInfo* DockOf(const wxWindow* pane);

    std::set<const wxWindow*> m_sizedByUser;
    std::vector<const wxWindow*> m_held;  // in the dock whose splitter the mouse holds
};

}  // namespace ui
