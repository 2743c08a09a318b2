/*
 * Shows a grid owned by the page and turns mouse input into changes of it. Drawing and hit testing
 * both go through a painter built afresh from the control's size, the top row and the name width,
 * so a click lands on the cell that was drawn there. The control itself keeps only the scroll
 * position and the three state pictures; the ticks live in the grid, which has to outlive it.
 */
#include "report/ui/TrendGridCtrl.h"

#include <cstdint>
#include <utility>

#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"

namespace {

constexpr int kPictureSize = 13;

gfx::Font TableFont() { return gfx::Font::FromPoints(L"Tahoma", 9.0); }

}  // namespace

// The pictures are stored at the index of the state they show, and Draw passes them on in that
// order.
CTrendGridCtrl::CTrendGridCtrl(CTrendGrid& grid, std::wstring allTitle)
    : m_grid(grid),
      m_allTitle(std::move(allTitle)),
      m_pictures{MakeStatePicture(0), MakeStatePicture(1), MakeStatePicture(2)}
{
}

CTrendGridCtrl::~CTrendGridCtrl() = default;

gfx::Bitmap CTrendGridCtrl::MakeStatePicture(int state)
{
    gfx::Bitmap picture(kPictureSize, kPictureSize);
    gfx::Context context(picture);
    const gfx::Rect box = gfx::Rect::FromSize(0, 0, kPictureSize, kPictureSize);
    const gfx::Color frame = state == CTrendGrid::kUnavailable ? gfx::Color{160, 160, 160} : gfx::Color{28, 81, 128};
    context.FillRect(box, state == CTrendGrid::kUnavailable ? gfx::Color{212, 208, 200} : gfx::Color{255, 255, 255});
    context.SetPen(gfx::Pen{frame, 1.0});
    context.SetBrush(gfx::Brush{});
    // The half-pixel offset puts the one-unit pen on pixel centres: with a size of 13 the edges
    // run at 0.5 and 12.5 and fill exactly the outermost pixels.
    context.Rectangle(gfx::Rect::FromSize(0.5, 0.5, kPictureSize - 1, kPictureSize - 1));
    if (state == CTrendGrid::kSelected) {
        context.SetAntialias(true);
        context.SetPen(gfx::Pen{gfx::Color{33, 161, 33}, 2.0});
        const gfx::Point tick[] = {{3, 6.5}, {5.5, 9.5}, {10, 3.5}};
        context.Polyline(tick);
    }
    return picture;
}

void CTrendGridCtrl::ResetTop()
{
    m_topRow = 1;
    Invalidate();
}

CTrendGridPainter CTrendGridCtrl::Painter() const
{
    const wxSize size = GetClientSize();
    return Painter(size.GetWidth(), size.GetHeight());
}

CTrendGridPainter CTrendGridCtrl::Painter(int width, int height) const
{
    return CTrendGridPainter(width, height, m_topRow, CTrendGridPainter::NameWidthFor(m_grid, TableFont(), width));
}

void CTrendGridCtrl::OnDraw(cairo_t* target, int width, int height)
{
    gfx::Context context(target);
    Draw(context, width, height);
}

void CTrendGridCtrl::Draw(gfx::Context& context, int width, int height) const
{
    Painter(width, height).Draw(context, m_grid, {&m_pictures[0], &m_pictures[1], &m_pictures[2]}, TableFont(),
                                m_allTitle);
}

ui::LResult CTrendGridCtrl::WindowProc(unsigned message, ui::WParam wParam, ui::LParam lParam)
{
    switch (message) {
    case ui::kMsgLButtonDown:
    // A fast second click arrives as a double click, so it has to toggle as well or it would be
    // lost.
    case ui::kMsgLButtonDblClk:
        OnClick(ui::PointXFromLParam(lParam), ui::PointYFromLParam(lParam));
        return 0;
    case ui::kMsgMouseWheel:
        // The turn is the signed high word of wParam: 0xFF88 becomes -120, a turn towards the
        // user, which moves the table one row down.
        if (OnWheel(static_cast<std::int16_t>((wParam >> 16) & 0xFFFF))) {
            return 0;
        }
        break;
    default:
        break;
    }
    return ui::CustomControl::WindowProc(message, wParam, lParam);
}

void CTrendGridCtrl::OnClick(int x, int y)
{
    const CTrendGridPainter painter = Painter();
    if (const auto cell = painter.CellAt(x, y, m_grid.GetRowCount())) {
        m_grid.Click(cell->row, cell->column);
        Invalidate();
    }
    // The handler runs even when the click hit no cell, so it must not assume that the grid
    // changed.
    if (m_onChange) {
        m_onChange();
    }
}

bool CTrendGridCtrl::OnWheel(int turn)
{
    if (turn == 0) {
        return false;
    }
    const CTrendGridPainter painter = Painter();
    const int top = m_topRow + (turn < 0 ? 1 : -1);
    // At either end the top row stays put, but the message still counts as handled; only a zero
    // turn goes on to the base class.
    if (top >= 1 && top <= painter.GetLastTopRow(m_grid.GetRowCount())) {
        m_topRow = top;
        Invalidate();
    }
    return true;
}
