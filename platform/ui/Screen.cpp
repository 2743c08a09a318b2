/*
 * Measures monitors through wxDisplay and brings a restored top-level window back within its work
 * area. The size handler only detects a misplaced window; a deferred call then feeds the current
 * work area, size and minimum to the placing arithmetic.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace ui {

wxRect VirtualScreenRect() {
    wxRect screen;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        screen = screen.IsEmpty() ? wxDisplay(i).GetGeometry() : screen.Union(wxDisplay(i).GetGeometry());
    }
    // No monitor gave a usable geometry, so the display size stands in, from the origin.
    if (screen.IsEmpty()) {
        screen = wxRect(wxPoint(0, 0), wxGetDisplaySize());
    }
    return screen;
}

// For a work area of 1920 x 1040 at (0, 0), a wanted 2000 x 600 and a minimum of 800 x 500 give
// 1920 x 600 at (0, 220).
wxRect RestoredRect(const wxRect& work, const wxSize& wanted, const wxSize& minimum) {
    const int width = std::max(std::min(wanted.x, work.width), minimum.x);
    const int height = std::max(std::min(wanted.y, work.height), minimum.y);
    return wxRect(work.x + std::max((work.width - width) / 2, 0), work.y + std::max((work.height - height) / 2, 0),
                  width, height);
}

wxRect WorkAreaOf(const wxWindow& window) {
    const int found = wxDisplay::GetFromWindow(&window);
    const wxRect area = wxDisplay(found != wxNOT_FOUND ? static_cast<unsigned>(found) : 0u).GetClientArea();
    return area.IsEmpty() ? wxRect(wxPoint(0, 0), wxGetDisplaySize()) : area;
}

void KeepRestoredOnScreen(wxTopLevelWindow& window) {
    window.Bind(wxEVT_SIZE, [&window](wxSizeEvent& event) {
        event.Skip();
        if (window.IsMaximized() || window.IsIconized() || window.IsFullScreen() || !window.IsShown() ||
            WorkAreaOf(window).Contains(window.GetRect())) {
            return;
        }
        // Not within the size event that told the new size.
        window.CallAfter([&window] {
            // The window may have changed since the event, so its state is read again.
            const wxRect work = WorkAreaOf(window);
            if (window.IsMaximized() || window.IsIconized() || work.Contains(window.GetRect())) {
                return;
            }
            // The minimum, given before the frame was known, may now hold its frame
            // past the work area too.
            const wxSize minimum(std::min(window.GetMinSize().x, work.width), std::min(window.GetMinSize().y, work.height));
            // Lowered first, or the old minimum would win over the work area; an unset one (-1)
            // stays unset.
            window.SetMinSize(minimum);
            window.SetSize(RestoredRect(work, window.GetSize(), minimum));
        });
    });
}

}  // namespace ui
