/*
 * Turns the messages of a row into a strip of clickable buttons, while legend and row hold
 * pointers to each other. Messages enter through SendLegendMessage and change the button list;
 * Layout then sets the rectangles that painting and the mouse both use. OnPaint also finds out
 * which texts are cut off, and OnMouse reads that for the tip, so a new text gets its tip only
 * after a paint. m_pressed points into the button vector and is dropped whenever the vector grows
 * or shrinks.
 */
#include "lib/viewer/panes/LegendWnd.h"

#include <algorithm>

#include "lib/viewer/data/TracelumeTexts.h"
#include "lib/viewer/panes/MemDC.h"
#include "lib/viewer/panes/TipText.h"

namespace tracelume {

namespace {

gfx::Font ButtonFont(bool bold) {
    gfx::Font font = gfx::Font::FromPoints(Texts().GetString(kTextLegendFont), 8);
    font.weight = bold ? 700 : 400;
    return font;
}

}  // namespace

// The row keeps a pointer back to this legend, which would dangle if it were not cleared here.
CLegendWnd::~CLegendWnd() {
    if (m_row != nullptr) {
        m_row->SetLegend(nullptr);
    }
}

void CLegendWnd::SetRow(CRowItem* row) {
    if (m_row != nullptr && m_row != row) {
        m_row->SetLegend(nullptr);
    }
    m_row = row;
    if (m_row != nullptr) {
        m_row->SetLegend(this);
    }
}

int CLegendWnd::AddOrRemove(IRowItemImp* kind, bool add) {
    const auto found =
        std::find_if(m_buttons.begin(), m_buttons.end(), [&](const CLegendButton& b) { return b.kind == kind; });
    if (add) {
        if (found != m_buttons.end()) {
            return 0;
        }
        CLegendButton button;
        button.kind = kind;
        m_buttons.push_back(button);
    } else {
        if (found == m_buttons.end()) {
            return 0;
        }
        m_buttons.erase(found);
    }
    // Adding may move the buttons in memory and erasing shifts the later ones, so the old pointer
    // could name another button or freed memory.
    m_pressed = nullptr;
    Layout();
    Invalidate();
    return 1;
}

int CLegendWnd::Update(IRowItemImp* kind, std::uint32_t colorRef, const std::wstring& text) {
    for (CLegendButton& button : m_buttons) {
        if (button.kind == kind) {
            button.text = text;
            button.color = gfx::Color::FromColorRef(colorRef);
            Invalidate();
            return 1;
        }
    }
    return 0;
}

void CLegendWnd::RemoveAllItems() {
    m_buttons.clear();
    m_pressed = nullptr;
    Layout();
    Invalidate();
}

void CLegendWnd::SetHighlighted(IRowItemImp* kind) {
    for (CLegendButton& button : m_buttons) {
        button.highlighted = button.kind == kind;
    }
    Invalidate();
}

// wParam carries the kind as a pointer. For kLegendKind a nonzero lParam adds and zero removes;
// for kLegendEntry lParam points to a pair of colour and text. Anything else gives 0.
std::intptr_t CLegendWnd::SendLegendMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    auto* kind = reinterpret_cast<IRowItemImp*>(wParam);
    if (message == kLegendKind) {
        return AddOrRemove(kind, lParam != 0);
    }
    if (message == kLegendEntry && lParam != 0) {
        const auto* entry = reinterpret_cast<const LegendEntry*>(lParam);
        return Update(kind, entry->first, entry->second);
    }
    return 0;
}

void CLegendWnd::Layout() {
    const int n = static_cast<int>(m_buttons.size());
    const int rows = n == 0 ? 0 : n < 3 ? 1 : 2;
    if (rows != m_rows) {
        // Stored before the request, so that a Layout entered again from the owner's resize finds
        // the count unchanged and does not ask twice.
        m_rows = rows;
        if (m_heightRequest) {
            m_heightRequest(rows * (kGap + kItemHeight));
        }
    }
    if (n == 0) {
        return;
    }
    // Three or more buttons are split over two rows, the first taking the odd one. Five buttons at
    // width 300 and height 38: three per row, each (300 - 4 - 6) / 3 = 96 wide, with the rows at y
    // 2 and 21.
    const int perRow = n < 3 ? n : n / 2 + n % 2;
    const int top = Height() - (n > 2 ? kGap : 0) - rows * kItemHeight;
    const int width = std::max((Width() - kGap * (perRow - 1) - 6) / perRow, kMinWidth);
    int x = 3;
    int y = top;
    for (int i = 0; i < n; ++i) {
        m_buttons[static_cast<std::size_t>(i)].rect = gfx::Rect::FromSize(x, y, width, kItemHeight);
        x += width + kGap;
        if ((i + 1) % perRow == 0) {
            y += kGap + kItemHeight;
            x = 3;
        }
    }
}

void CLegendWnd::OnSize(int, int) { Layout(); }

void CLegendWnd::OnPaint(gfx::Context& target) {
    CXTMemDC memory(target, gfx::Rect::FromSize(0, 0, Width(), Height()));
    gfx::Context& dc = memory.Dc();
    dc.FillRect(gfx::Rect::FromSize(0, 0, Width(), Height()), gfx::Color{0xF4, 0xF4, 0xF4});
    for (CLegendButton& button : m_buttons) {
        dc.FillRect(button.rect, gfx::Color::FromArgb(button.hover ? 0xFFCCD1D8 : 0xFFEAEAEA));
        if (button.highlighted) {
            dc.Save();
            dc.SetPen({button.color, 1.0});
            dc.SetBrush(gfx::Brush::Null());
            dc.Rectangle(button.rect);
            dc.Restore();
        }
        // The font is set before measuring because a hovered button is bold: a text may fit at
        // rest and be cut off under the mouse.
        dc.SetFont(ButtonFont(button.hover));
        button.clipped = dc.TextExtent(button.text).width > button.rect.Width();
        dc.SetTextColor(button.color);
        gfx::Rect text = button.rect;
        dc.DrawText(button.text, text,
                    gfx::TextFormat::Center | gfx::TextFormat::VCenter | gfx::TextFormat::SingleLine |
                        gfx::TextFormat::PathEllipsis);
    }
}

CLegendWnd::CLegendButton* CLegendWnd::ButtonAt(int x, int y) {
    for (CLegendButton& button : m_buttons) {
        if (x >= button.rect.left && x < button.rect.right && y >= button.rect.top && y < button.rect.bottom) {
            return &button;
        }
    }
    return nullptr;
}

void CLegendWnd::OnMouse(const MouseEvent& event) {
    CLegendButton* under = event.kind == MouseEvent::Leave ? nullptr : ButtonAt(event.x, event.y);
    bool changed = false;
    for (CLegendButton& button : m_buttons) {
        const bool hover = &button == under;
        changed = changed || hover != button.hover;
        button.hover = hover;
    }
    if (changed) {
        Invalidate();
    }
    SetTipText(under != nullptr && under->clipped ? EscapeHtml(under->text) : std::wstring());
    if (event.kind == MouseEvent::LeftDown) {
        m_pressed = under;
    } else if (event.kind == MouseEvent::LeftUp) {
        // A click needs press and release on the same button. The handler may change the button
        // list, so neither pointer is read after it.
        if (under != nullptr && under == m_pressed && m_click) {
            m_click(under->kind);
        }
        m_pressed = nullptr;
    }
}

}  // namespace tracelume
