/*
 * Draws a tree of rows of differing heights and turns mouse, wheel, timer and scroll input into
 * selection, resizing, dragging and scrolling. The nodes own their children under a hidden root,
 * and m_rows is a flat index of them in drawing order, so a change to the tree is followed by
 * RebuildRowIndex before the index is used again. Hit testing, dropping and painting work in
 * content coordinates, where y includes m_scrollPosition. A press moves m_state from idle to
 * pressed or resizing, enough movement turns pressed into dragging, and the release applies the
 * result and returns to idle.
 */
#include "lib/viewer/panes/BaseTreeCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "lib/viewer/panes/MemDC.h"

namespace tracelume {

namespace {

constexpr gfx::Color kBackground = gfx::Color::FromArgb(0xFFC0C9CE);
constexpr gfx::Color kChildBackground = gfx::Color::FromArgb(0xFFDEE2E4);
// The alpha of both selection colours is below 0xFF because they are laid over a row already
// painted, and its name must stay readable through them.
constexpr gfx::Color kSelectedFocused = gfx::Color::FromArgb(0x966AB0E1);
constexpr gfx::Color kSelected = gfx::Color::FromArgb(0x649ECAE7);
constexpr gfx::Color kLineLight = gfx::Color::FromArgb(0xFFAAAAAA);
constexpr gfx::Color kLineDark = gfx::Color::FromArgb(0xFF8C8C8C);
constexpr gfx::Color kDropLine = gfx::Color::FromArgb(0xC8FF0000);
// Reach of a row's resizing edge on both sides of its foot: for a foot at y = 100 it covers 98 to
// 102 inclusive.
constexpr int kEdgeBand = 2;
// Compared with the sum of the horizontal and vertical movement since the press: 3 + 2 is still a
// click, 3 + 3 starts a drag.
constexpr int kDragThreshold = 5;
constexpr int kHeightStep = 80;
constexpr int kFitReserve = 52;

const gfx::Pen kTreeLinePen{gfx::Color::FromArgb(0xFF808080), 1.0, gfx::PenStyle::Dot};
const gfx::Pen kBlackPen{gfx::Color{0, 0, 0}, 1.0};

gfx::Font TreeFont() {
    gfx::Font font;
    font.face = L"Arial";
    font.height = 12;
    return font;
}

// Heights set by resizing, stepping and fitting pass through here, so those operations cannot push
// a row out of its allowed range.
int ClampHeight(int height) { return std::clamp(height, kRowMinHeight, kRowMaxHeight); }

// The row must have a parent; the two sibling lookups check that before they call this.
const std::vector<std::unique_ptr<CTreeItem>>& Siblings(const CTreeItem* row) {
    return row->GetParent()->GetChildren();
}

}  // namespace

CBaseTreeCtrl::CBaseTreeCtrl() = default;

CBaseTreeCtrl::~CBaseTreeCtrl() = default;

// A null parent means the top level. The returned pointer is only borrowed, since the tree owns
// the row from here on. Row numbers are assigned anew, so a number kept from before the call may
// now name another row.
CTreeItem* CBaseTreeCtrl::AddChild(CTreeItem* parent, std::unique_ptr<CTreeItem> row) {
    if (!row) {
        return nullptr;
    }
    CTreeItem* added = (parent != nullptr ? parent : &m_root)->AddChild(std::move(row));
    RebuildRowIndex();
    return added;
}

void CBaseTreeCtrl::DeleteAllItems() {
    // The focus row and the mouse state are dropped first because the focus row is about to be
    // destroyed and no drag or resize may go on with it.
    m_focusRow = nullptr;
    m_state = kIdle;
    while (!m_root.GetChildren().empty()) {
        // Children go with their parent (the node owns them).
        m_root.RemoveChild(m_root.GetChildren().back().get());
    }
    // Until this call m_rows still holds pointers to the rows just destroyed.
    RebuildRowIndex();
}

// Depth first, parent before children, which is also the order from top to bottom on screen. The
// number is taken before the push, so m_rows[row.m_rowNumber] is the row itself. Hidden rows and
// those under collapsed parents are indexed too.
void CBaseTreeCtrl::Index(CTreeItem& row) {
    row.m_rowNumber = static_cast<int>(m_rows.size());
    m_rows.push_back(&row);
    for (const auto& child : row.GetChildren()) {
        Index(*child);
    }
}

void CBaseTreeCtrl::RebuildRowIndex() {
    m_rows.clear();
    for (const auto& row : m_root.GetChildren()) {
        Index(*row);
    }
}

// Compares pointers without following them, in time proportional to the number of rows. The answer
// is only as current as the last RebuildRowIndex.
bool CBaseTreeCtrl::Contains(const CTreeItem* row) const {
    return row != nullptr && std::find(m_rows.begin(), m_rows.end(), row) != m_rows.end();
}

// A row shows when it is not hidden itself and each ancestor is expanded and not hidden. The walk
// stops before the root, which has no parent, so the root's own flags do not count. Whether the
// row itself is expanded does not matter either.
bool CBaseTreeCtrl::IsShown(const CTreeItem* row) {
    if (row == nullptr || (row->m_flags & CTreeItem::kHidden) != 0) {
        return false;
    }
    for (const CTreeItem* parent = row->GetParent(); parent != nullptr && parent->GetParent() != nullptr;
         parent = parent->GetParent()) {
        if ((parent->m_flags & CTreeItem::kExpanded) == 0 || (parent->m_flags & CTreeItem::kHidden) != 0) {
            return false;
        }
    }
    return true;
}

// Tops are content coordinates that start at 0 and grow by the heights of shown rows only. The
// visitor must not add or remove rows, since that would rebuild m_rows during the loop.
void CBaseTreeCtrl::ForEachShownRow(const std::function<void(CTreeItem& row, int top)>& visit) const {
    int top = 0;
    for (CTreeItem* row : m_rows) {
        if (IsShown(row)) {
            visit(*row, top);
            top += row->m_height;
        }
    }
}

int CBaseTreeCtrl::GetTotalHeight() const {
    int total = 0;
    ForEachShownRow([&](CTreeItem& row, int) { total += row.m_height; });
    // The 20 extra pixels leave room below the last row, so an empty tree still has a height of
    // 20.
    return total + 20;
}

// Walks the rows downwards, with top carried by reference through the recursion so that it stays
// the content y of the next row to test. Hidden rows take no space, and children are entered only
// below an expanded row. On a miss the outputs are left as they were and top ends below the rows
// walked.
CTreeItem* CBaseTreeCtrl::HitRows(const std::vector<std::unique_ptr<CTreeItem>>& rows, int xOffset,
                                  gfx::Point point, int& top, int* area, gfx::Rect* rect) {
    for (const auto& owned : rows) {
        CTreeItem* row = owned.get();
        if ((row->m_flags & CTreeItem::kHidden) != 0) {
            continue;
        }
        const int bottom = top + row->m_height;
        const gfx::Rect full{0, static_cast<double>(top), static_cast<double>(Width()), static_cast<double>(bottom)};
        int hitArea = 0;
        // The edge is tested before the row's body and before later rows, so the first pixels of
        // the next row still belong to the edge of the row above. With a foot at 100, y = 101
        // resizes the upper row instead of selecting the lower one.
        if (point.y >= bottom - kEdgeBand && point.y <= bottom + kEdgeBand && point.x >= 0 && point.x <= Width()) {
            hitArea = kAreaBottomEdge;
        } else if (point.y >= top && point.y < bottom && point.x >= 0 && point.x <= Width()) {
            const double boxX = xOffset + kBoxSize + row->m_indent;
            const double boxY = top + row->m_height / 2;
            const bool inBox = std::fabs(point.x - boxX) <= kBoxSize / 2 && std::fabs(point.y - boxY) <= kBoxSize / 2;
            hitArea = inBox ? kAreaBox : kAreaRow;
        }
        top = bottom;
        if (hitArea != 0) {
            if (area != nullptr) {
                *area = hitArea;
            }
            if (rect != nullptr) {
                *rect = full;
            }
            return row;
        }
        if ((row->m_flags & CTreeItem::kExpanded) != 0) {
            if (CTreeItem* child =
                    HitRows(row->GetChildren(), xOffset + kBoxSize + row->m_indent + 8, point, top, area, rect)) {
                return child;
            }
        }
    }
    return nullptr;
}

// The point is in content coordinates: a caller with a window position must add m_scrollPosition
// to y first. Both outputs are optional, and rect spans the full width of the row found.
CTreeItem* CBaseTreeCtrl::HitTest(gfx::Point point, int* area, gfx::Rect* rect) {
    int top = 0;
    return HitRows(m_root.GetChildren(), 0, point, top, area, rect);
}

// With 300 pixels of rows in a pane 200 high this gives 300 + 20 - 200 = 120. Content that fits
// gives 0, which keeps the bounds of the clamps below in order.
int CBaseTreeCtrl::GetScrollMax() const { return std::max(GetTotalHeight() - Height(), 0); }

void CBaseTreeCtrl::UpdateScrollBar() {
    // The tree's own bar stays hidden: the waveform's vertical bar drives it. Only
    // the position is kept within the range.
    m_scrollPosition = std::clamp(m_scrollPosition, 0, GetScrollMax());
}

// Returns the position after clamping, which may differ from the one asked for. It does not call
// OnScrolled; ScrollBy does that.
int CBaseTreeCtrl::SetScrollPosition(int position) {
    m_scrollPosition = std::clamp(position, 0, GetScrollMax());
    Invalidate();
    return m_scrollPosition;
}

// OnScrolled gets the distance really moved, not the one asked for: at 100 with a maximum of 120,
// a request for 40 reports 20. At the end of the range nothing is reported and the result is
// false.
bool CBaseTreeCtrl::ScrollBy(int dy) {
    const int old = m_scrollPosition;
    SetScrollPosition(old + dy);
    if (m_scrollPosition == old) {
        return false;
    }
    OnScrolled(0, m_scrollPosition - old);
    return true;
}

// Looks at top-level rows only, like SetAllHeights, so the answer tells whether another step would
// change anything.
bool CBaseTreeCtrl::CanIncreaseHeight() const {
    return std::any_of(TopLevel().begin(), TopLevel().end(),
                       [](const auto& row) { return row->m_height < kRowMaxHeight; });
}

bool CBaseTreeCtrl::CanDecreaseHeight() const {
    return std::any_of(TopLevel().begin(), TopLevel().end(),
                       [](const auto& row) { return row->m_height > kRowMinHeight; });
}

// First in index order, which may be a row that is hidden or under a collapsed parent, since those
// keep their selected flag.
CTreeItem* CBaseTreeCtrl::GetFirstSelected() const {
    for (CTreeItem* row : m_rows) {
        if ((row->m_flags & CTreeItem::kSelected) != 0) {
            return row;
        }
    }
    return nullptr;
}

void CBaseTreeCtrl::ClearSelection() {
    for (CTreeItem* row : m_rows) {
        row->m_flags &= ~CTreeItem::kSelected;
    }
}

// CanExpand and CanCollapse may refuse, and then neither the flag changes nor a notice goes out.
// The notice follows the change of the flag, so a handler already sees the new state.
void CBaseTreeCtrl::Expand(CTreeItem* row, bool expand) {
    if (row == nullptr) {
        return;
    }
    if (expand && CanExpand(row)) {
        row->m_flags |= CTreeItem::kExpanded;
        OnExpanded(row);
    } else if (!expand && CanCollapse(row)) {
        row->m_flags &= ~CTreeItem::kExpanded;
        OnCollapsed(row);
    }
    // Collapsing shortens the content, and a position past the new end has to be pulled back.
    UpdateScrollBar();
}

// Returns 0 only for a null row; a refused removal gives 1 just like a successful one. A caller
// that needs to know whether the row came out must look at unlinked, as Drop does.
int CBaseTreeCtrl::RemoveItem(CTreeItem* row, bool destroy, std::unique_ptr<CTreeItem>* unlinked) {
    if (row == nullptr) {
        return 0;
    }
    if (!CanDelete(row) || !Contains(row)) {
        return 1;
    }
    if (m_focusRow != nullptr && (m_focusRow == row || !Contains(m_focusRow))) {
        m_focusRow = nullptr;
    }
    // From here taken owns the row with everything below it. If the caller neither asks for
    // destruction nor passes unlinked, the row lives until this method returns, so OnDeleted can
    // still use it.
    std::unique_ptr<CTreeItem> taken = row->GetParent()->RemoveChild(row);
    // This walk must come before taken is reset: the parent pointers from the focus row up to the
    // removed row are valid only while that subtree is alive.
    if (m_focusRow != nullptr) {
        // The focus row may hang below the row taken out.
        for (const CTreeItem* up = m_focusRow; up != nullptr; up = up->GetParent()) {
            if (up == row) {
                m_focusRow = nullptr;
                break;
            }
        }
    }
    RebuildRowIndex();
    // A destroyed row is reported as null because its pointer no longer refers to anything; an
    // unlinked one is reported by its pointer.
    if (destroy) {
        taken.reset();
        OnDeleted(nullptr);
    } else {
        OnDeleted(row);
        if (unlinked != nullptr) {
            *unlinked = std::move(taken);
        }
    }
    UpdateScrollBar();
    return 1;
}

// With rows A, B, C and a new N before B, the append gives A, B, C, N; taking out B and C leaves
// A, N; adding them back gives A, N, B, C. Without a target the row stays at the end of the top
// level.
void CBaseTreeCtrl::InsertBefore(CTreeItem* target, std::unique_ptr<CTreeItem> row) {
    if (!row) {
        return;
    }
    CTreeItem* parent = target != nullptr && Contains(target) ? target->GetParent() : &m_root;
    CTreeItem* added = parent->AddChild(std::move(row));
    // Appended; moved in front of the target by taking the target and the rows
    // after it out and back in behind the new one.
    if (target != nullptr && target->GetParent() == parent) {
        std::vector<std::unique_ptr<CTreeItem>> tail;
        bool seen = false;
        // The rows to move are listed first because removing them while looping over the parent's
        // children would upset the loop.
        std::vector<CTreeItem*> order;
        for (const auto& child : parent->GetChildren()) {
            if (child.get() == target) {
                seen = true;
            }
            if (seen && child.get() != added) {
                order.push_back(child.get());
            }
        }
        for (CTreeItem* moved : order) {
            tail.push_back(parent->RemoveChild(moved));
        }
        for (auto& moved : tail) {
            parent->AddChild(std::move(moved));
        }
    }
    RebuildRowIndex();
}

// Inserting after a row is inserting before its next sibling. A last child has none, so the row is
// appended to the same parent, and a target that is not in the tree sends it to the end of the top
// level.
void CBaseTreeCtrl::InsertAfter(CTreeItem* target, std::unique_ptr<CTreeItem> row) {
    CTreeItem* next = target != nullptr && Contains(target) ? GetNextSibling(target) : nullptr;
    if (next != nullptr) {
        InsertBefore(next, std::move(row));
        return;
    }
    if (!row) {
        return;
    }
    (target != nullptr && Contains(target) ? target->GetParent() : &m_root)->AddChild(std::move(row));
    RebuildRowIndex();
}

// Hidden siblings count here; DrawRow skips them itself. The bound i + 1 < size makes the last row
// yield null and also holds for an empty list.
CTreeItem* CBaseTreeCtrl::GetNextSibling(const CTreeItem* row) const {
    if (row == nullptr || row->GetParent() == nullptr) {
        return nullptr;
    }
    const auto& siblings = Siblings(row);
    for (std::size_t i = 0; i + 1 < siblings.size(); ++i) {
        if (siblings[i].get() == row) {
            return siblings[i + 1].get();
        }
    }
    return nullptr;
}

CTreeItem* CBaseTreeCtrl::GetPrevSibling(const CTreeItem* row) const {
    if (row == nullptr || row->GetParent() == nullptr) {
        return nullptr;
    }
    const auto& siblings = Siblings(row);
    for (std::size_t i = 1; i < siblings.size(); ++i) {
        if (siblings[i].get() == row) {
            return siblings[i - 1].get();
        }
    }
    return nullptr;
}

bool CBaseTreeCtrl::IsTopLevel(const CTreeItem* row) const { return row != nullptr && row->GetParent() == &m_root; }

// Child rows keep their heights. Because of the clamp, a step up and a step down need not cancel:
// a row 30 below the maximum grows by 30 and then shrinks by the full step.
void CBaseTreeCtrl::SetAllHeights(int delta) {
    for (const auto& row : TopLevel()) {
        row->m_height = ClampHeight(row->m_height + delta);
    }
}

void CBaseTreeCtrl::IncreaseRowHeights() { SetAllHeights(kHeightStep); }

void CBaseTreeCtrl::DecreaseRowHeights() { SetAllHeights(-kHeightStep); }

// Shares the pane's height equally among the rows that show, children included. A pane 652 high
// with 6 rows gives (652 - 52) / 6 = 100 each before clamping. With many rows the minimum height
// wins and the tree still has to scroll.
void CBaseTreeCtrl::FitRowsToWindow() {
    std::vector<CTreeItem*> shown;
    ForEachShownRow([&](CTreeItem& row, int) { shown.push_back(&row); });
    if (shown.empty()) {
        return;
    }
    const int height = ClampHeight((Height() - kFitReserve) / static_cast<int>(shown.size()));
    for (CTreeItem* row : shown) {
        row->m_height = height;
    }
}

bool CBaseTreeCtrl::BeginDrag(CTreeItem*, int, int) { return true; }

void CBaseTreeCtrl::Drop(CTreeItem* row, int x, int y) {
    gfx::Rect rect;
    // The target and its rectangle are taken before the row is removed. The removal may shift the
    // rows, but y and rect both belong to the old layout and can still be compared.
    CTreeItem* target = HitTest({static_cast<double>(x), static_cast<double>(y)}, nullptr, &rect);
    if (target == nullptr || target == row || row == nullptr) {
        return;
    }
    // A row never goes below itself.
    for (const CTreeItem* up = target; up != nullptr; up = up->GetParent()) {
        if (up == row) {
            return;
        }
    }
    std::unique_ptr<CTreeItem> moved;
    // The removal may be refused, which leaves moved empty and the tree unchanged.
    RemoveItem(row, false, &moved);
    if (!moved) {
        return;
    }
    if (y < (rect.top + rect.bottom) / 2) {
        InsertBefore(target, std::move(moved));
    } else {
        InsertAfter(target, std::move(moved));
    }
    Invalidate();
    UpdateScrollBar();
}

// Paints the row and then, if it is expanded, its children. y enters as the row's top and leaves
// below its last painted descendant; a hidden row leaves it alone. lineTop is where the vertical
// tree line coming from above begins.
void CBaseTreeCtrl::DrawRow(gfx::Context& dc, CTreeItem& row, int& y, int lineTop, int x, int width) {
    if ((row.m_flags & CTreeItem::kHidden) != 0) {
        return;
    }
    const int height = row.m_height;
    const int lineX = x + kBoxSize + row.m_indent;
    const int mid = y + height / 2;
    const int textStart = lineX;
    const bool topLevel = IsTopLevel(&row);
    if (!topLevel) {
        dc.FillRect(gfx::Rect::FromSize(0, y, width, height), kChildBackground);
        dc.SetPen(kTreeLinePen);
        dc.DrawLine({static_cast<double>(lineX), static_cast<double>(mid)},
                    {static_cast<double>(lineX + 10), static_cast<double>(mid)});
    }
    // The vertical line runs to the row's foot only if a visible sibling follows; otherwise it
    // ends at the middle, so trailing hidden siblings must not count.
    CTreeItem* next = GetNextSibling(&row);
    while (next != nullptr && (next->m_flags & CTreeItem::kHidden) != 0) {
        next = GetNextSibling(next);
    }
    dc.SetPen(kTreeLinePen);
    dc.DrawLine({static_cast<double>(lineX), static_cast<double>(lineTop)},
                {static_cast<double>(lineX), static_cast<double>(next != nullptr ? y + height : mid)});
    const bool expanded = (row.m_flags & CTreeItem::kExpanded) != 0 && !row.GetChildren().empty();
    const int childX = textStart + 10;
    if (expanded) {
        const int childLine = childX + kBoxSize + row.m_indent;
        dc.SetPen(kTreeLinePen);
        dc.DrawLine({static_cast<double>(lineX), static_cast<double>(mid)},
                    {static_cast<double>(childLine), static_cast<double>(mid)});
        dc.DrawLine({static_cast<double>(childLine), static_cast<double>(mid)},
                    {static_cast<double>(childLine), static_cast<double>(y + height)});
        const gfx::Rect box = gfx::Rect::FromSize(lineX - kBoxSize / 2, mid - kBoxSize / 2, kBoxSize, kBoxSize);
        dc.SetBrush(gfx::Brush::Linear({box.left, box.top}, {box.left, box.bottom},
                                       gfx::Color::FromArgb(0xFFC8C8C8), gfx::Color::FromArgb(0xFFFAFAFA)));
        dc.SetPen(kBlackPen);
        dc.Rectangle(box);
        dc.DrawLine({static_cast<double>(lineX - 3), static_cast<double>(mid)},
                    {static_cast<double>(lineX + 4), static_cast<double>(mid)});
    }
    dc.SetTextColor(gfx::Color{0, 0, 0});
    // The name stands in the middle of the part of the row that shows, so that a row
    // cut by the pane's top or foot still reads its name.
    const int shownTop = std::max(y, m_scrollPosition);
    // Both limits are content coordinates. A row from 0 to 100 with the scroll at 40 shows 40 to
    // 100, so its name is centred at 70 rather than 50. If the visible part is lower than the
    // text, the whole row is used and the name is cut off with it.
    const int shownBottom = std::min(y + height, m_scrollPosition + Height());
    const bool nameShows = shownBottom - shownTop >= dc.TextExtent(row.m_text).height;
    gfx::Rect text{static_cast<double>(textStart + 10), static_cast<double>(nameShows ? shownTop : y),
                   static_cast<double>(width - row.m_margin), static_cast<double>(nameShows ? shownBottom : y + height)};
    if (!text.IsEmpty()) {
        dc.DrawText(row.m_text, text, gfx::TextFormat::VCenter | gfx::TextFormat::SingleLine |
                                          gfx::TextFormat::EndEllipsis);
    }
    // Comes after the background and the text, since the translucent colour has to tint both.
    if ((row.m_flags & CTreeItem::kSelected) != 0) {
        dc.FillRect(gfx::Rect::FromSize(0, y, width, height), m_focused ? kSelectedFocused : kSelected);
    }
    const auto across = [&](int at, gfx::Color color) {
        dc.SetPen({color, 1.0});
        dc.DrawLine({0, static_cast<double>(at)}, {static_cast<double>(width), static_cast<double>(at)});
    };
    across(y, kLineLight);
    across(y + 1, kLineDark);
    across(y + height - 1, kLineLight);
    y += height;
    if ((row.m_flags & CTreeItem::kExpanded) != 0) {
        int childTop = y;
        for (const auto& child : row.GetChildren()) {
            const int before = y;
            DrawRow(dc, *child, y, childTop, childX, width);
            if (y != before) {
                childTop = y;
            }
        }
    }
}

void CBaseTreeCtrl::OnPaint(gfx::Context& target) {
    CXTMemDC memory(target, gfx::Rect::FromSize(0, 0, Width(), Height()));
    gfx::Context& dc = memory.Dc();
    dc.FillRect(gfx::Rect::FromSize(0, 0, Width(), Height()), kBackground);
    dc.Save();
    // From here on drawing uses content coordinates, the same ones that m_dropLine and m_last are
    // kept in.
    dc.Translate(0, -m_scrollPosition);
    dc.SetFont(TreeFont());
    int y = 0;
    int lineTop = 0;
    bool first = true;
    for (const auto& row : TopLevel()) {
        if ((row->m_flags & CTreeItem::kHidden) != 0) {
            continue;
        }
        // Nothing stands above the first visible row, so its line starts at its own middle.
        if (first) {
            lineTop = row->m_height / 2;
            first = false;
        }
        const int top = y;
        DrawRow(dc, *row, y, lineTop, 0, Width());
        // The next line starts at this row's own foot, not below its children, so it passes beside
        // an open subtree to the next top-level row. That row is painted later, which puts the
        // line over the children's backgrounds.
        lineTop = top + row->m_height;
    }
    if (m_state == kDragging) {
        if (m_dropLine >= 0) {
            dc.SetPen({kDropLine, 3.0});
            dc.DrawLine({0, static_cast<double>(m_dropLine)}, {static_cast<double>(Width()), static_cast<double>(m_dropLine)});
        }
        if (m_focusRow != nullptr) {
            // The dragged row's name follows the pointer.
            const gfx::Size extent = dc.TextExtent(m_focusRow->m_text);
            const gfx::Rect image = gfx::Rect::FromSize(m_last.x, m_last.y - 20, extent.width, extent.height);
            dc.FillRect(image, kBackground);
            dc.TextOut(image.left, image.top, m_focusRow->m_text);
        }
    }
    dc.Restore();
}

void CBaseTreeCtrl::OnSize(int, int) { UpdateScrollBar(); }

// Splits the target at its middle just as Drop does, so the line marks the side on which the row
// would be inserted. -1 means no line, either because dropping is refused or because no row is
// under the pointer.
void CBaseTreeCtrl::PlaceDropLine(int x, int y) {
    int line = -1;
    if (CanDrop(m_focusRow, x, y)) {
        gfx::Rect rect;
        if (HitTest({static_cast<double>(x), static_cast<double>(y)}, nullptr, &rect) != nullptr) {
            line = static_cast<int>(y < (rect.top + rect.bottom) / 2 ? rect.top : rect.bottom);
        }
        SetCursor(kCursorRowDrag);
    } else {
        SetCursor(kCursorNo);
    }
    // The immediate repaint is kept for a line that really moved, as pointer moves arrive far more
    // often than the line changes.
    if (line != m_dropLine) {
        m_dropLine = line;
        UpdateNow();
    }
}

void CBaseTreeCtrl::OnMouse(const MouseEvent& event) {
    // The scroll position is added once here; the code below and the methods it calls expect
    // content coordinates.
    const gfx::Point point{static_cast<double>(event.x), static_cast<double>(event.y + m_scrollPosition)};
    const int x = event.x;
    const int y = event.y + m_scrollPosition;
    switch (event.kind) {
        case MouseEvent::LeftDown: {
            if (Surface() != nullptr) {
                Surface()->SetFocus();
            }
            m_focused = true;
            m_press = point;
            m_last = point;
            int area = 0;
            CTreeItem* row = HitTest(point, &area);
            if (row == nullptr) {
                ClearSelection();
            } else if (m_state == kIdle) {
                if (area == kAreaRow) {
                    // Without Control the selection is cleared first, so the toggle below always
                    // selects the row. With Control the other rows keep their state and this one
                    // flips.
                    if (!event.Control()) {
                        ClearSelection();
                    }
                    row->m_flags ^= CTreeItem::kSelected;
                    if (row != m_focusRow) {
                        OnSelectionChanged(m_focusRow, row);
                    }
                    // Only pressed so far: a drag begins when a later move passes the threshold.
                    m_state = kPressed;
                } else if (area == kAreaBottomEdge && CanResize(row)) {
                    m_state = kResizing;
                    SetCapture(true);
                    SetCursor(kCursorRowResize);
                    m_resizeHeight = row->m_height;
                }
            }
            // Set after OnSelectionChanged, which needs the previous focus row. The pressed row is
            // kept here for the resize or drag until the button is released.
            m_focusRow = row;
            Invalidate();
            break;
        }
        case MouseEvent::RightDown: {
            if (Surface() != nullptr) {
                Surface()->SetFocus();
            }
            m_focused = true;
            ClearSelection();
            CTreeItem* row = HitTest(point);
            if (row != nullptr) {
                row->m_flags |= CTreeItem::kSelected;
                if (row != m_focusRow) {
                    OnSelectionChanged(m_focusRow, row);
                }
            }
            m_focusRow = row;
            Invalidate();
            break;
        }
        case MouseEvent::Move: {
            if (m_state == kResizing && m_focusRow != nullptr) {
                // Measured from the height and point at the press, not from the last move, so
                // clamped or refused steps do not add up to an offset. A row 100 high pulled 30
                // down becomes 130.
                const int height = m_resizeHeight + static_cast<int>(point.y - m_press.y);
                if (CanSetHeight(m_focusRow, height)) {
                    m_focusRow->m_height = ClampHeight(height);
                    Invalidate();
                }
            } else if (m_state == kPressed) {
                if (std::abs(x - static_cast<int>(m_press.x)) + std::abs(y - static_cast<int>(m_press.y)) >
                    kDragThreshold) {
                    m_state = kDragging;
                    if (BeginDrag(m_focusRow, x, y)) {
                        if (Surface() != nullptr) {
                            Surface()->SetTimer(kAutoScrollTimer, 100);
                        }
                        SetCapture(true);
                        SetCursor(kCursorRowDrag);
                    }
                }
            } else if (m_state == kDragging) {
                m_last = point;
                PlaceDropLine(x, y);
                Invalidate();
            } else {
                int area = 0;
                const bool edge = HitTest(point, &area) != nullptr && area == kAreaBottomEdge;
                SetCursor(edge ? kCursorRowResize : kCursorArrow);
            }
            m_last = point;
            break;
        }
        case MouseEvent::LeftUp: {
            if (Surface() != nullptr) {
                Surface()->KillTimer(kAutoScrollTimer);
            }
            SetCapture(false);
            if (m_state == kResizing && m_focusRow != nullptr) {
                OnResized(m_focusRow);
                Invalidate();
            } else if (m_state == kDragging && m_focusRow != nullptr) {
                m_dropLine = -1;
                Drop(m_focusRow, x, y);
                Invalidate();
            }
            // The state and the focus row are cleared only now because the resize notice and the
            // drop above depend on them.
            m_state = kIdle;
            m_focusRow = nullptr;
            SetCursor(kCursorArrow);
            break;
        }
        case MouseEvent::Wheel: {
            // A zero or negative wheel value scrolls down, a positive one up, by one line step per
            // event whatever its size.
            ScrollBy(event.wheel <= 0 ? kLineStep : -kLineStep);
            break;
        }
        default:
            break;
    }
}

void CBaseTreeCtrl::OnTimer(unsigned id) {
    if (id != kAutoScrollTimer || m_state != kDragging) {
        return;
    }
    // Back from content to pane coordinates, since the scrolling zones lie along the pane's top
    // and foot. In a pane 200 high, y up to 19 scrolls up and y above 180 scrolls down.
    const double y = m_last.y - m_scrollPosition;
    if (y <= 19 && m_scrollPosition > 0) {
        ScrollBy(-kLineStep);
    } else if (y + 20 > Height() && m_scrollPosition < GetScrollMax()) {
        ScrollBy(kLineStep);
    }
}

void CBaseTreeCtrl::OnScroll(bool vertical, int code, int position) {
    if (!vertical) {
        return;
    }
    int target = m_scrollPosition;
    switch (code) {
        case kScrollLineUp: target -= kLineStep; break;
        case kScrollLineDown: target += kLineStep; break;
        case kScrollPageUp: target -= Height(); break;
        case kScrollPageDown: target += Height(); break;
        case kScrollTop: target = 0; break;
        case kScrollBottom: target = GetScrollMax(); break;
        case kScrollThumbPosition:
        case kScrollThumbTrack: target = position; break;
        default: return;
    }
    // Going through ScrollBy limits targets beyond either end, such as a page up near the top, and
    // sends OnScrolled only when the position changes.
    ScrollBy(target - m_scrollPosition);
}

void CBaseTreeCtrl::OnKillFocus() {
    // The repaint is needed because the selected rows change to the colour used without focus.
    m_focused = false;
    Invalidate();
}

}  // namespace tracelume
