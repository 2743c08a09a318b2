#pragma once
// A row of tabs that keeps every caption whole. While the row holds all its tabs they
// stand side by side from its indent at the left edge. When it does not, two arrows at the row's
// right end (back, then forward) scroll it a tab at a time, and the tabs from the
// first in view stand in the room the arrows leave, as many as fit whole; the rest
// are out of view. The first tab in view shows even where it alone is wider than
// that room (cut to it), so that every tab can be reached.
//
// Positions are pixels from the row's left edge; nothing here knows of windows.

#include <cstddef>
#include <optional>
#include <vector>

namespace ui {

struct TabSpan {
    int left = 0;
    int width = 0;
    int Right() const { return left + width; }
    bool Contains(int x) const { return x >= left && x < Right(); }
};

struct TabRowLayout {
    std::size_t first = 0;                     // the first tab in view
    std::vector<std::optional<TabSpan>> tabs;  // where each tab stands; nothing while out of view
    bool scrolls = false;                      // the arrows show
    TabSpan back;                              // the arrows, while they show
    TabSpan forward;
    bool canGoBack = false;
    bool canGoForward = false;

    // The tabs a click at x scrolls by: -1 on the back arrow, +1 on the forward one,
    // 0 elsewhere and on an arrow that has nowhere to go.
    int ArrowStepAt(int x) const;
};

class TabRow {
public:
    // Each tab's whole width, the row's width, one arrow's and where the first tab
    // begins.
    TabRow(std::vector<int> widths, int row, int arrow, int indent);

    // The row shown from `first` on (kept within what the row can show).
    TabRowLayout From(std::size_t first) const;
    // The first tab in view after scrolling `steps` tabs (forward when positive).
    std::size_t Scrolled(std::size_t first, int steps) const;
    // The first tab in view that shows tab `chosen` whole, moving as little as it can
    // from `first`.
    std::size_t BringingIntoView(std::size_t first, std::size_t chosen) const;

private:
    bool Scrolls() const;
    // Where the tabs in view must end.
    int RoomEnd() const;
    // The last first tab worth scrolling to: the one from which the last tab shows.
    std::size_t LastFirst() const;
    std::size_t Kept(std::size_t first) const;

    std::vector<int> m_widths;
    int m_row;
    int m_arrow;
    int m_indent;
};

}  // namespace ui
