/*
 * Turns a table of trend charts into pixels and points back into cells. The constructor fixes the
 * column widths, and ColumnLeft, ColumnWidth, CellAt and Draw all work from them, so a click lands
 * on the cell that was drawn there. NameWidthFor is meant to be called first, as its result goes
 * into the constructor. Scrolling is just the top row given to the constructor: the object does
 * not change afterwards, and a new size or position needs a new painter.
 */
#include "report/TrendGridPainter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kPixelsPerInch = 96;
// The four phase columns fill the width but for a 5-pixel margin: each is a quarter
// of it less the share of the name column.
constexpr int kMarginPixels = 5;
// A quarter of the 2300 twips of the least name width, as each of the four phase columns gives up
// an equal part.
constexpr int kNameShareTwips = 575;
// Room beside a name: its text stands 2 pixels in from each side, and off the lines.
constexpr int kNamePadding = 8;

const wchar_t* const kPhaseTitles[] = {L"L1", L"L2", L"L3"};

const gfx::Color kFixedFill{236, 233, 216};
const gfx::Color kCellFill{255, 255, 255};
const gfx::Color kLine{172, 168, 153};
const gfx::Color kText{0, 0, 0};

}  // namespace

CTrendGridPainter::CTrendGridPainter(int width, int height, int topRow, int nameWidth)
    : m_Width(width), m_Height(height), m_TopRow(std::max(1, topRow)), m_NameWidth(std::max(kNameWidth, nameWidth))
{
    // A wider name column takes its extra width from the four phase columns evenly.
    const int nameShare = kNameShareTwips + (m_NameWidth - kNameWidth) * kTwipsPerInch / (kPixelsPerInch * 4);
    // The division by four is done in twips, 15 to a pixel, to lose less to rounding. A width of
    // 600 with names of 153 gives 2231 - 575 = 1656 twips, so cells of 110 pixels; names of 193
    // raise the share to 725 and leave cells of 100. Both tables end at 593.
    const int twips = (std::max(0, width - kMarginPixels) * kTwipsPerInch) / (kPixelsPerInch * 4) - nameShare;
    // At least one pixel, because CellAt divides by this width.
    m_CellWidth = std::max(1, twips * kPixelsPerInch / kTwipsPerInch);
}

int CTrendGridPainter::NameWidthFor(const CTrendGrid& grid, const gfx::Font& font, int width)
{
    // The bitmap is there only to have a context that can measure text; nothing is drawn on it.
    gfx::Bitmap scratch(1, 1);
    gfx::Context context(scratch);
    context.SetFont(font);
    int widest = 0;
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        widest = std::max(widest, static_cast<int>(std::ceil(context.TextExtent(grid.GetRowName(row)).width)));
    }
    // The upper bound is raised to kNameWidth for boxes narrower than twice that, since std::clamp
    // needs its low bound not to exceed the high one.
    return std::clamp(widest + kNamePadding, kNameWidth, std::max(kNameWidth, width / 2));
}

int CTrendGridPainter::GetVisibleRows() const
{
    // Whole rows only: a height of 200 leaves 182 below the header, which is 10 rows. Draw still
    // paints the cut row under them.
    return std::max(0, (m_Height - kRowHeight) / kRowHeight);
}

int CTrendGridPainter::GetLastTopRow(int rowCount) const
{
    // The row count includes the header. With 35 rows and 10 visible the answer is 25, which shows
    // rows 25 to 34.
    return std::max(1, rowCount - GetVisibleRows());
}

int CTrendGridPainter::ColumnLeft(int column) const
{
    return column == 0 ? 0 : m_NameWidth + (column - 1) * m_CellWidth;
}

int CTrendGridPainter::ColumnWidth(int column) const
{
    return column == 0 ? m_NameWidth : m_CellWidth;
}

std::optional<TrendGridCell> CTrendGridPainter::CellAt(int x, int y, int rowCount) const
{
    // Tested before dividing, because integer division rounds toward zero and a y of -5 would
    // otherwise count as the header.
    if (x < 0 || y < 0) {
        return std::nullopt;
    }
    TrendGridCell cell;
    if (x < m_NameWidth) {
        cell.column = 0;
    } else {
        cell.column = 1 + (x - m_NameWidth) / m_CellWidth;
        if (cell.column >= CTrendGrid::kColumnCount) {
            return std::nullopt;
        }
    }
    const int line = y / kRowHeight;
    cell.row = line == 0 ? 0 : m_TopRow + line - 1;
    if (cell.row >= rowCount) {
        return std::nullopt;
    }
    return cell;
}

void CTrendGridPainter::Draw(gfx::Context& context, const CTrendGrid& grid,
                             const std::array<const gfx::Bitmap*, 3>& pictures, const gfx::Font& font,
                             const std::wstring& allTitle) const
{
    const auto title = [&](int column) -> std::wstring {
        if (column == 0) {
            return {};
        }
        return column <= 3 ? kPhaseTitles[column - 1] : allTitle;
    };
    context.Save();
    context.IntersectClip(gfx::Rect::FromSize(0, 0, m_Width, m_Height));
    context.FillRect(gfx::Rect::FromSize(0, 0, m_Width, m_Height), kCellFill);
    context.SetFont(font);
    context.SetTextColor(kText);
    context.SetPen(gfx::Pen{kLine, 1.0});

    // One column past the last, so this is the right edge of the table, where the row lines end.
    const int right = ColumnLeft(CTrendGrid::kColumnCount);
    auto drawRow = [&](int row, int top) {
        for (int column = 0; column < CTrendGrid::kColumnCount; ++column) {
            const gfx::Rect box = gfx::Rect::FromSize(ColumnLeft(column), top, ColumnWidth(column), kRowHeight);
            const bool fixed = row == 0 || column == 0;
            context.FillRect(box, fixed ? kFixedFill : kCellFill);
            if (row == 0 || column == 0) {
                gfx::Rect text = box;
                text.left += 2;
                text.right -= 2;
                context.DrawText(row == 0 ? title(column) : grid.GetRowName(row), text,
                                 gfx::TextFormat::Center | gfx::TextFormat::VCenter | gfx::TextFormat::SingleLine |
                                     gfx::TextFormat::EndEllipsis);
            } else {
                const int state = grid.GetCell(row, column);
                const gfx::Bitmap* picture =
                    state >= 0 && state < 3 ? pictures[static_cast<std::size_t>(state)] : nullptr;
                if (picture != nullptr && !picture->IsEmpty()) {
                    context.DrawBitmap(*picture, box.left + (box.Width() - picture->Width()) / 2,
                                       box.top + (box.Height() - picture->Height()) / 2);
                }
            }
            // The lines lie on the last pixels inside the box. On box.right itself the fill of the
            // next cell would cover them.
            context.DrawLine({box.right - 1, box.top}, {box.right - 1, box.bottom});
        }
        context.DrawLine({0, static_cast<double>(top + kRowHeight - 1)},
                         {static_cast<double>(right), static_cast<double>(top + kRowHeight - 1)});
    };
    drawRow(0, 0);
    int top = kRowHeight;
    // Goes on while a row begins inside the box; the clip cuts off what hangs over the lower edge.
    for (int row = m_TopRow; row < grid.GetRowCount() && top < m_Height; ++row, top += kRowHeight) {
        drawRow(row, top);
    }
    context.Restore();
}
