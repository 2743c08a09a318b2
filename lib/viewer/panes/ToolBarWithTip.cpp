/*
 * Lays out a strip of tool buttons that wraps onto further rows when the width runs short, paints
 * it and turns clicks into commands. Arrange writes the rectangle of each entry in m_buttons;
 * HitTest, OnPaint and ButtonRect read them, so it has to run again when the width changes.
 * OnMouse keeps the hovered and pressed buttons as indexes into m_buttons, -1 for none, which
 * OnPaint uses for highlighting. A release over the button that was pressed calls m_command.
 * Separators and the time box take up places in the list but cannot be hit.
 */
#include "lib/viewer/panes/ToolBarWithTip.h"

#include <algorithm>
#include <limits>

#include "lib/viewer/data/TracelumeTexts.h"
#include "lib/viewer/panes/MemDC.h"
#include "lib/viewer/panes/TipText.h"
#include "lib/viewer/panes/TracelumeCtrl.h"
#include "lib/viewer/panes/TracelumeView.h"
#include "lib/viewer/panes/ViewerImages.h"

namespace tracelume {

namespace {

// The buttons in their order; 0 a separator, kCmdTimeBox the time box's place.
constexpr unsigned kLayout[] = {kCmdNormalMouse, kCmdScreenshotMouse, 0,           kCmdZoomOut, kCmdZoomIn,
                                kCmdLowerRows,   kCmdTallerRows,      kCmdZoomFit, 0,           kCmdViewStart,
                                kCmdViewEnd,     0,                   kCmdMeasureLines, kCmdGrid, kCmdRegion,
                                kCmdTimeBox};

constexpr double kLeft = 3;
// Between the time box and the host's strip on one row.
constexpr double kStripGap = 6;

}  // namespace

CToolBarWithTip::CToolBarWithTip() {
    for (unsigned id : kLayout) {
        m_buttons.push_back({id, {}});
    }
    // Without a width limit everything lands on one row, so the rectangles are usable before the
    // first real layout.
    Arrange(std::numeric_limits<double>::max(), CTracelumeView::kTimeBoxWidth, 0);
}

// Walks m_buttons run by run and returns the height of all rows used. The layout gives runs of
// two, five, two and three tools and then the time box, so a wrap falls between these groups and
// not inside one.
double CToolBarWithTip::Arrange(double width, double timeBoxWidth, double stripWidth) {
    const std::vector<Button> before = m_buttons;
    const auto widthOf = [&](unsigned id) {
        return id == 0 ? kSeparatorWidth : id == kCmdTimeBox ? timeBoxWidth : kButtonSize;
    };
    int row = 0;
    double x = kLeft;
    bool rowUsed = false;
    // Places a run of tools whole, on this row where it has room (a row's first run
    // always), else on the next; the gap before it is left out at a row's start.
    const auto place = [&](double gap, double runWidth) {
        if (rowUsed && x + gap + runWidth > width) {
            ++row;
            x = kLeft;
            gap = 0;
        }
        rowUsed = true;
        x += gap;
        return gap;
    };
    // Reads row when called, so it has to come after place, which may have moved on to the next
    // row. Buttons are centred in the row's height.
    const auto top = [&] { return row * static_cast<double>(kHeight) + (kHeight - kButtonSize) / 2.0; };
    std::size_t i = 0;
    while (i < m_buttons.size()) {
        // A run: an optional separator, then the tools up to the next separator; the
        // time box is a run of its own.
        const bool separated = m_buttons[i].id == 0;
        std::size_t end = separated ? i + 1 : i;
        double runWidth = 0;
        // The body runs before the test so that a time box at the start of a run is taken; the
        // last condition then ends the run right behind it.
        do {
            runWidth += widthOf(m_buttons[end].id);
            ++end;
        } while (end < m_buttons.size() && m_buttons[end].id != 0 && m_buttons[end].id != kCmdTimeBox &&
                 m_buttons[end - 1].id != kCmdTimeBox);
        // The separator is drawn inside the gap, which begins where x stood before place moves it.
        const double left = x;
        const double gap = place(separated ? kSeparatorWidth : 0, runWidth);
        if (separated) {
            // A separator left at a row's start is not drawn.
            m_buttons[i].rect = gap > 0 ? gfx::Rect::FromSize(left, top(), kSeparatorWidth, kButtonSize)
                                        : gfx::Rect::FromSize(x, top(), 0, kButtonSize);
            ++i;
        }
        for (; i < end; ++i) {
            const double w = widthOf(m_buttons[i].id);
            m_buttons[i].rect = gfx::Rect::FromSize(x, top(), w, kButtonSize);
            x += w;
        }
    }
    m_strip = {};
    if (stripWidth > 0) {
        place(kStripGap, stripWidth);
        // A strip wider than the rest of its row is cut: with 100 left, a strip of 140 gets 100.
        m_strip = gfx::Rect::FromSize(x, top(), std::max(0.0, std::min(stripWidth, width - x)), kButtonSize);
    }
    m_rows = row + 1;
    // The rectangles set above are all kButtonSize high, so left, top and right are enough to
    // notice a move.
    const bool moved = !std::equal(before.begin(), before.end(), m_buttons.begin(), m_buttons.end(),
                                   [](const Button& a, const Button& b) {
                                       return a.rect.left == b.rect.left && a.rect.top == b.rect.top &&
                                              a.rect.right == b.rect.right;
                                   });
    if (moved) {
        Invalidate();
    }
    return m_rows * static_cast<double>(kHeight);
}

void CToolBarWithTip::SetState(unsigned id, bool enabled, bool checked) {
    for (Button& button : m_buttons) {
        // Setting the state a button already has causes no repaint.
        if (button.id == id && (button.enabled != enabled || button.checked != checked)) {
            button.enabled = enabled;
            button.checked = checked;
            Invalidate();
        }
    }
}

gfx::Rect CToolBarWithTip::ButtonRect(unsigned id) const {
    for (const Button& button : m_buttons) {
        // Separators share id 0, so 0 names no single rectangle and gives the empty one, as an
        // unknown id does.
        if (button.id == id && id != 0) {
            return button.rect;
        }
    }
    return {};
}

int CToolBarWithTip::HitTest(int x, int y) const {
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& button = m_buttons[i];
        // Right and bottom edges are excluded, so a point on the border of two adjoining buttons
        // belongs to one of them. Disabled buttons are hit too, which lets them show a tip.
        if (button.id != 0 && button.id != kCmdTimeBox && x >= button.rect.left && x < button.rect.right &&
            y >= button.rect.top && y < button.rect.bottom) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Returns the text unescaped; OnMouse escapes it before handing it to the HTML tip.
std::wstring CToolBarWithTip::TipTextAt(int x, int y) const {
    const int index = HitTest(x, y);
    if (index < 0) {
        return {};
    }
    return CTinyResourceManager::SplitTip(Texts().GetString(m_buttons[static_cast<std::size_t>(index)].id), true);
}

void CToolBarWithTip::OnPaint(gfx::Context& target) {
    const gfx::Rect client = gfx::Rect::FromSize(0, 0, Width(), Height());
    CXTMemDC memory(target, client);
    gfx::Context& dc = memory.Dc();
    // Each row is shaded as a toolbar of its own.
    for (int row = 0; row * kHeight < client.bottom; ++row) {
        const gfx::Rect band{0, static_cast<double>(row * kHeight), client.right,
                             std::min(client.bottom, static_cast<double>((row + 1) * kHeight))};
        // The gradient spans the full kHeight even where the client area cuts the band short, so a
        // cut row shows just the upper part of the shading.
        dc.FillRect(band, gfx::Brush::Linear({0, band.top}, {0, band.top + kHeight}, gfx::Color{246, 248, 251},
                                             gfx::Color{214, 221, 229}));
    }
    dc.SetPen({gfx::Color{170, 180, 190}, 1.0});
    dc.DrawLine({0, client.bottom - 1}, {client.right, client.bottom - 1});
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& button = m_buttons[i];
        if (button.id == 0) {
            if (button.rect.Width() <= 0) {
                continue;
            }
            const double x = (button.rect.left + button.rect.right) / 2;
            dc.SetPen({gfx::Color{160, 170, 180}, 1.0});
            dc.DrawLine({x, button.rect.top + 2}, {x, button.rect.bottom - 2});
            continue;
        }
        if (button.id == kCmdTimeBox) {
            continue;
        }
        const bool hover = static_cast<int>(i) == m_hover && button.enabled;
        // A held button looks pressed only while the pointer is over it, in line with OnMouse,
        // where a release elsewhere runs no command. A checked button looks pressed even when
        // disabled.
        const bool down = button.checked || (static_cast<int>(i) == m_pressed && hover);
        if (hover || down) {
            dc.Save();
            dc.SetPen({gfx::Color{90, 130, 180}, 1.0});
            dc.SetBrush(down ? gfx::Color{190, 210, 235} : gfx::Color{225, 236, 250});
            dc.Rectangle(button.rect);
            dc.Restore();
        }
        const gfx::Bitmap image = ToolbarImage(button.id);
        dc.DrawBitmap(image, button.rect.left + (kButtonSize - 16) / 2.0, button.rect.top + (kButtonSize - 16) / 2.0,
                      button.enabled ? 1.0 : 0.35);
    }
}

void CToolBarWithTip::OnMouse(const MouseEvent& event) {
    const int index = event.kind == MouseEvent::Leave ? -1 : HitTest(event.x, event.y);
    if (index != m_hover) {
        m_hover = index;
        SetTipText(EscapeHtml(TipTextAt(event.x, event.y)));
        Invalidate();
    }
    // A click soon after another comes as a double click: it presses the button as
    // any click does.
    const bool press = event.kind == MouseEvent::LeftDown || event.kind == MouseEvent::LeftDouble;
    if (press && index >= 0) {
        m_pressed = index;
        // With the mouse captured, the release is reported here even if the pointer has left the
        // window, so m_pressed does not stay set.
        SetCapture(true);
        Invalidate();
    } else if (event.kind == MouseEvent::LeftUp) {
        SetCapture(false);
        const int pressed = m_pressed;
        // Cleared before the command is called, so whatever the command sets off finds no button
        // held.
        m_pressed = -1;
        Invalidate();
        if (pressed >= 0 && pressed == index) {
            const Button& button = m_buttons[static_cast<std::size_t>(index)];
            // The enabled flag is tested at the release, so a button that was disabled while held
            // runs nothing.
            if (button.enabled && m_command) {
                m_command(button.id);
            }
        }
    }
}

}  // namespace tracelume
