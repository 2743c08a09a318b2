/*
 * Works out which tabs of a row are in view and where they and the arrows stand, from widths
 * alone. Callers hold the index of the first tab and pass it in; each public method first pulls it
 * back with Kept to at most LastFirst, so an index left over from a wider or fuller row does no
 * harm.
 */
#include "platform/ui/TabRow.h"

#include <algorithm>
#include <numeric>

namespace ui {

int TabRowLayout::ArrowStepAt(int x) const {
    if (!scrolls) {
        return 0;
    }
    if (back.Contains(x)) {
        return canGoBack ? -1 : 0;
    }
    if (forward.Contains(x)) {
        return canGoForward ? 1 : 0;
    }
    return 0;
}

TabRow::TabRow(std::vector<int> widths, int row, int arrow, int indent)
    : m_widths(std::move(widths)),
      m_row(std::max(row, 0)),
      m_arrow(std::max(arrow, 0)),
      m_indent(std::max(indent, 0)) {}

bool TabRow::Scrolls() const { return m_indent + std::accumulate(m_widths.begin(), m_widths.end(), 0) > m_row; }

// The indent is the lower bound, so the room never turns negative in a row narrower than its
// arrows.
int TabRow::RoomEnd() const { return Scrolls() ? std::max(m_row - 2 * m_arrow, m_indent) : m_row; }

// Walks back from the last tab while the ones before it still fit. Four tabs of 40 in a row of 130
// with arrows of 18 and no indent leave room up to 94, so the answer is index 2. A row that holds
// all its tabs gives 0, which undoes earlier scrolling.
std::size_t TabRow::LastFirst() const {
    if (!Scrolls() || m_widths.empty()) {
        return 0;
    }
    std::size_t first = m_widths.size() - 1;
    int used = m_indent + m_widths[first];
    while (first > 0 && used + m_widths[first - 1] <= RoomEnd()) {
        used += m_widths[--first];
    }
    return first;
}

std::size_t TabRow::Kept(std::size_t first) const { return std::min(first, LastFirst()); }

TabRowLayout TabRow::From(std::size_t first) const {
    TabRowLayout layout;
    layout.first = Kept(first);
    layout.tabs.resize(m_widths.size());
    layout.scrolls = Scrolls();
    const int end = RoomEnd();
    int x = m_indent;
    for (std::size_t i = layout.first; i < m_widths.size(); ++i) {
        // The first tab that does not fit ends the run, even if a narrower one follows, so the
        // tabs in view are consecutive.
        if (i != layout.first && x + m_widths[i] > end) {
            break;
        }
        layout.tabs[i] = TabSpan{x, std::min(m_widths[i], end - x)};
        x += m_widths[i];
    }
    if (layout.scrolls) {
        layout.back = TabSpan{end, m_arrow};
        layout.forward = TabSpan{end + m_arrow, m_arrow};
        layout.canGoBack = layout.first > 0;
        layout.canGoForward = layout.first < LastFirst();
    }
    return layout;
}

std::size_t TabRow::Scrolled(std::size_t first, int steps) const {
    // Signed, so that stepping back past the first tab gives a negative number to clamp and not a
    // huge index.
    const long moved = static_cast<long>(Kept(first)) + steps;
    return Kept(static_cast<std::size_t>(std::max(moved, 0L)));
}

std::size_t TabRow::BringingIntoView(std::size_t first, std::size_t chosen) const {
    first = Kept(first);
    // A tab at or before the first one in view becomes the first itself; an index past the end
    // moves nothing.
    if (chosen >= m_widths.size() || chosen <= first) {
        return chosen < m_widths.size() ? chosen : first;
    }
    const TabRowLayout layout = From(first);
    const std::optional<TabSpan>& shown = layout.tabs[chosen];
    if (shown && shown->width == m_widths[chosen]) {
        return first;
    }
    // The nearest first tab from which the chosen one fits whole behind it.
    std::size_t from = chosen;
    int used = m_indent + m_widths[chosen];
    // With the four tabs of 40 above, going from 0 to tab 2 stops at 1, and going to tab 3 stops
    // at 2.
    while (from > first + 1 && used + m_widths[from - 1] <= RoomEnd()) {
        used += m_widths[--from];
    }
    return Kept(from);
}

}  // namespace ui
