#pragma once
// CSidePanelHolder: the side panel of a view's window (the record frames' attribute
// panel, the harmonic histogram's selection panel, the waveform-record window's
// harmonic trend panel), held at the window's right edge
// in a window of its own that scrolls it up and down where the view is lower than
// the panel's controls, with its scroll bar beside the panel rather than over it.
// The panel folds to a narrow strip; folded or lower than the view, it takes the
// view's whole height.

#include <vector>

#include <wx/gdicmn.h>

class wxChoice;
class wxScrolledWindow;
class wxWindow;

namespace ui {
class Dialog;
}

class CSidePanelHolder {
public:
    // What is left of a folded panel.
    static constexpr int kCollapsedWidth = 5;

    // Takes the panel, a child dialog already made in the view's window `parent`,
    // into a scrolling window there; the panel is at least `minimumWidth` wide.
    void Hold(wxWindow& parent, ui::Dialog& panel, int minimumWidth);
    bool Holds() const { return m_panel != nullptr; }

    // The panel's width unfolded: its template's, or the minimum where that is more.
    int PanelWidth() const { return m_width; }
    // Widens the panel unfolded to `width` (a list in it then shows a long text
    // whole), or back to no less than it was taken at; laid out at the next Place.
    void SetPanelWidth(int width);
    // The width the panel needs for each of its drop-down lists to show its longest
    // entry whole (a quantity's name), within the margins the list has beside it.
    int WidthForLongestEntries() const;
    // Widens the panel as far as its lists need it, but to no more than `widest`;
    // the lists take the room (laid out at the next Place). True when the panel's
    // width changed.
    bool FitLongestEntries(int widest);
    // The room the panel takes from the right of a view window of that client size,
    // its scroll bar with it where it scrolls.
    int Width(const wxSize& client, bool collapsed) const;
    // Lays the panel at the right edge of the view window of that client size.
    void Place(const wxSize& client, bool collapsed);

    wxScrolledWindow* Window() const { return m_holder; }

private:
    bool Scrolls(const wxSize& client, bool collapsed) const;
    // The panel's drop-down lists as wide as the panel lets them read their
    // entries, never narrower than the panel's template made them.
    void StretchLists();

    wxScrolledWindow* m_holder = nullptr;  // a child of the view's window, gone with it
    ui::Dialog* m_panel = nullptr;
    int m_width = 0;
    int m_heldWidth = 0;  // the panel's width when it was taken
    int m_height = 0;  // all its controls need
    bool m_fitsLists = false;  // the lists take the room of a widened panel
    // Each drop-down list of the panel with its template's width and the margin at
    // its right, which it keeps when it widens.
    struct HeldList {
        wxChoice* list = nullptr;
        int templateWidth = 0;
        int rightMargin = 0;
    };
    std::vector<HeldList> m_lists;
};
