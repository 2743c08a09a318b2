// The waveform control's painting: rows and grids, marks, measuring lines, the
// region overlay, gesture feedback, the magnifier, tooltips and exported pictures.
#include <algorithm>
#include <cmath>
#include <map>

#include "lib/viewer/data/MarkCommands.h"
#include "lib/viewer/data/RowItem.h"
#include "lib/viewer/data/TextFormats.h"
#include "lib/viewer/data/TracelumeTexts.h"
#include "lib/viewer/panes/BaseMarkCtrl.h"
#include "lib/viewer/panes/MeasureLabels.h"
#include "lib/viewer/panes/TipText.h"
#include "lib/viewer/panes/TracelumeCtrl.h"
#include "lib/viewer/panes/TracelumeRulerCtrl.h"
#include "lib/viewer/panes/TracelumeTreeCtrl.h"
#include "lib/viewer/panes/TracelumeView.h"
#include "lib/viewer/panes/WaveMarkCtrl.h"

namespace tracelume {

namespace {

constexpr gfx::Color kGrid{220, 221, 197};
// Half transparent, so the curves stay visible under a region. The cross uses the same colour at
// full strength.
constexpr gfx::Color kRegionTint = gfx::Color{119, 73, 99, 128};
constexpr gfx::Color kRegionCross = gfx::Color{119, 73, 99, 255};
constexpr gfx::Color kMeasure = gfx::Color::FromArgb(0xDC000000);
constexpr gfx::Color kMeasureLabel = gfx::Color::FromArgb(0xC8000000);
constexpr gfx::Color kScreenshot = gfx::Color::FromArgb(0xC87DA2CE);
// The colour of kLensLine with an alpha of 0x50, or 80 of 255, which tints the magnified picture
// lightly.
constexpr gfx::Color kLensTint = gfx::Color::FromArgb(0x507DA2CE);
constexpr gfx::Color kLensLine{125, 162, 206};
constexpr gfx::Color kSplitter{192, 201, 206};

// The grid divisions of a row of that height.
int Divisions(int height) {
    // Taller rows get more divisions: a height of 150 gives 4, and below 41 there are none, so
    // DrawClient draws no horizontal grid in that row.
    return height >= 301 ? 12 : height >= 201 ? 8 : height >= 101 ? 4 : height >= 41 ? 2 : 0;
}

// (2^bits - 1) x level as a raw sample, held within the 64-bit range.
std::int64_t RawAtLevel(int bits, double level) {
    // Limiting the bits to 0 to 64 keeps the power finite. Eight bits at level 0.5 give 255 x 0.5
    // = 127.5, which rounds to 128.
    const double top = std::ldexp(1.0, std::clamp(bits, 0, 64)) - 1;
    return ToPixels(std::round(top * level));
}

// Copies a part of a picture to the point of the target.
void Slice(gfx::Context& dc, const gfx::Bitmap& picture, const gfx::Rect& source, double x, double y) {
    // Source and target have the same size, so the pixels are copied without scaling. An empty
    // part is skipped.
    if (!source.IsEmpty()) {
        dc.DrawBitmap(picture, source, gfx::Rect::FromSize(x, y, source.Width(), source.Height()));
    }
}

}  // namespace

// Times in tips, the screenshot frame and the lens go through the ruler's own formatting, so they
// read like its labels.
std::wstring CTracelumeCtrl::TimeText(double seconds) const { return m_view.Ruler().FormatTimeLabel(seconds); }

// A row covers its top pixel but not the one after its last, so a border belongs to one row. The
// result is null below the last row and also for a tree item that is not a CRowItem. The top, if
// asked for, is in pane coordinates.
CRowItem* CTracelumeCtrl::RowAt(int y, int* top) {
    CTracelumeTreeCtrl& tree = m_view.Tree();
    const int logical = y + tree.GetScrollPosition();
    CRowItem* found = nullptr;
    tree.ForEachShownRow([&](CTreeItem& row, int rowTop) {
        if (found == nullptr && logical >= rowTop && logical < rowTop + row.m_height) {
            found = dynamic_cast<CRowItem*>(&row);
            if (top != nullptr) {
                *top = rowTop - tree.GetScrollPosition();
            }
        }
    });
    return found;
}

// The order here is the stacking order: background, vertical grid, rows, mark lines, mark labels.
// It draws whatever context it is given, so OnPaint and ExportPicture share it. Lens, measuring
// lines and region are not part of it.
void CTracelumeCtrl::DrawClient(gfx::Context& dc, double first, double last) {
    const double width = Width();
    const double height = Height();
    dc.FillRect({0, 0, width, height}, gfx::Color::FromColorRef(m_background));
    dc.SetFont(m_font);
    if (m_verticalGrid) {
        dc.SetPen({kGrid, 1.0});
        // The remainder is taken twice because % keeps the sign of a negative position. If the
        // step were 10 and the position -3, the offset would be 7 and the first line candidate x =
        // 3, which is content position 0.
        const std::int64_t offset = ((m_position % kScrollStep) + kScrollStep) % kScrollStep;
        for (std::int64_t x = (kScrollStep - offset) % kScrollStep; x <= width; x += kScrollStep) {
            const std::int64_t content = x + m_position;
            // Lines belong to content positions that are multiples of 50, not to fixed pixels, so
            // the grid scrolls along with the curves.
            if (x > 0 && content % 50 == 0) {
                dc.DrawLine({static_cast<double>(x), 0}, {static_cast<double>(x), height});
            }
        }
    }
    CTracelumeTreeCtrl& tree = m_view.Tree();
    const int scroll = tree.GetScrollPosition();
    bool below = false;
    tree.ForEachShownRow([&](CTreeItem& node, int logicalTop) {
        const int top = logicalTop - scroll;
        // The walk over the rows is not broken off from here. Once a row starts under the pane,
        // the flag makes the remaining calls return at once.
        if (below || top > height) {
            below = true;
            return;
        }
        const int bottom = top + node.m_height;
        auto* row = dynamic_cast<CRowItem*>(&node);
        if (row == nullptr || bottom < 0) {
            return;
        }
        if (m_horizontalGrid) {
            int count = Divisions(node.m_height);
            const int bits = row->GetBitWidth();
            // A signal with few bits gets no more divisions than it has values: one bit in a row
            // 150 high gets min(4, 2) = 2. The limit of 31 keeps the shift within an int.
            if (bits >= 0 && bits < 31) {
                count = std::min(count, 1 << bits);
            }
            if (count > 0) {
                row->SetScaleDivisions(&count);
                const double inner = top + node.m_height - 4;
                dc.SetPen({kGrid, 1.0});
                // Runs one past count to take in the scale's last label, and stops early at the
                // first index for which the row has none.
                for (int k = 0; k <= count + 1; ++k) {
                    double level = 0;
                    if (row->GetScaleLabel(k, &level, nullptr) == 0) {
                        break;
                    }
                    // Level 0 is 4 pixels above the row's bottom and level 1 is 4 below its top,
                    // the same margins as for measuring lines. For top 100 and height 48, level
                    // 0.25 lies at 144 - 40 x 0.25 = 134.
                    const double y = std::round(inner - (inner - (top + 4)) * level);
                    if (y >= top && y < bottom) {
                        dc.DrawLine({0, y}, {width, y});
                    }
                }
            }
        }
        row->Draw(dc, {0, static_cast<double>(top), width, static_cast<double>(bottom)}, first, last);
    });
    // The marks stand over the rows: a line at each, its label at the top.
    CMarkManager& marks = m_view.Marks();
    // Mark lines end with the last row if the rows don't fill the pane: 500 pixels of rows
    // scrolled by 100 stop at 400.
    const double rowsBottom = std::min<double>(height, tree.GetTotalHeight() - scroll);
    for (int i = 0; i < marks.GetCount(); ++i) {
        std::wstring text;
        if (marks.GetMarkAttribute(i, L"position", &text) == 0) {
            continue;
        }
        const double x = std::round(PixelOfSample(static_cast<double>(MarkPosition(marks, i))));
        if (x < 0 || x > width) {
            continue;
        }
        // The line in the label's colour, unless that is the background's own.
        std::wstring color;
        // Without a background attribute the line is red, since a COLORREF keeps red in its lowest
        // byte.
        std::uint32_t line = marks.GetMarkAttribute(i, L"background", &color) != 0 ? ParseColor(color) : 0xFF;
        if (line == m_background && marks.GetMarkAttribute(i, L"foreground", &color) != 0) {
            line = ParseColor(color);
        }
        dc.SetPen({gfx::Color::FromColorRef(line), 1.0});
        dc.DrawLine({x, 0}, {x, rowsBottom});
    }
    // Labels come after all the lines, so no mark's line runs across another mark's label.
    m_view.MarkBar().DrawMarkLabels(dc, {0, 0, width, height}, CBaseMarkCtrl::kTop);
}

CRowItem* CTracelumeCtrl::MeasureLineRow(int line) {
    CRowItem* found = nullptr;
    m_view.Tree().ForEachShownRow([&](CTreeItem& node, int) {
        if (found == nullptr && node.m_rowNumber == m_lineRow[line]) {
            found = dynamic_cast<CRowItem*>(&node);
        }
    });
    return found;
}

// Turns the line's level into a raw value of the row's bit width and lets the row format it: 8
// bits at 0.75 give 191. The text is empty when the line's row is not shown.
std::wstring CTracelumeCtrl::MeasureLineValue(int line) {
    CRowItem* row = MeasureLineRow(line);
    return row != nullptr ? row->FormatValue(RawAtLevel(row->GetBitWidth(), m_lineLevel[line])) : std::wstring();
}

// Works out both line positions, has the label boxes placed, then draws. The positions stay in
// m_linePixel, where LineHit finds them at the next mouse event, so they must be reset for a line
// whose row has been hidden.
void CTracelumeCtrl::DrawMeasureLines(gfx::Context& dc) {
    // Where the lines are: a level of their rows' inner height.
    m_linePixel[0] = m_linePixel[1] = -1;
    CRowItem* rows[2] = {nullptr, nullptr};
    CTracelumeTreeCtrl& tree = m_view.Tree();
    const int scroll = tree.GetScrollPosition();
    tree.ForEachShownRow([&](CTreeItem& node, int logicalTop) {
        for (int n = 0; n < 2; ++n) {
            if (node.m_rowNumber == m_lineRow[n]) {
                const int top = logicalTop - scroll;
                // A row scrolled far enough up gives a negative position, which the tests below
                // and LineHit treat like a hidden line.
                m_linePixel[n] = static_cast<int>(std::lround((node.m_height - 8) * (1 - m_lineLevel[n]) + top + 4));
                rows[n] = dynamic_cast<CRowItem*>(&node);
            }
        }
    });
    dc.Save();
    dc.SetFont(gfx::Font::FromPoints(L"Arial", 9));
    const double width = Width();
    // Passes -1 for a line that won't be drawn. The boxes are placed together, given the arrow's
    // x, the pane's height and the lower edge of the mark labels.
    const double drawn[2] = {rows[0] != nullptr ? m_linePixel[0] : -1.0, rows[1] != nullptr ? m_linePixel[1] : -1.0};
    const double marksBottom = m_view.MarkBar().TopLabelsBottom(dc, {0, 0, width, static_cast<double>(Height())});
    const MeasureLabels labels = MeasureLabels::Place(drawn, m_arrowX, Height(), marksBottom);
    std::int64_t raws[2] = {0, 0};
    for (int n = 0; n < 2; ++n) {
        if (m_linePixel[n] < 0 || rows[n] == nullptr) {
            continue;
        }
        const double y = m_linePixel[n];
        dc.SetPen({kMeasure, 1.0, gfx::PenStyle::Dash});
        dc.DrawLine({0, y}, {width, y});
        raws[n] = RawAtLevel(rows[n]->GetBitWidth(), m_lineLevel[n]);
        gfx::Rect label = labels.line[n];
        dc.FillRect(label, kMeasureLabel);
        dc.SetTextColor(gfx::Color{255, 255, 255});
        dc.DrawText(MeasureLineValue(n), label,
                    gfx::TextFormat::Center | gfx::TextFormat::VCenter | gfx::TextFormat::SingleLine);
    }
    if (m_linePixel[0] >= 0 && m_linePixel[1] >= 0 && rows[0] != nullptr && rows[0] == rows[1]) {
        const double x = m_arrowX;
        const double y1 = m_linePixel[0];
        const double y2 = m_linePixel[1];
        // Subtracts the smaller raw value from the larger, so the text does not depend on which
        // line is higher. Using the rounded values makes it match the two line labels.
        const std::wstring text = rows[0]->FormatDifference(raws[0] > raws[1] ? raws[0] - raws[1] : raws[1] - raws[0]);
        gfx::Rect label = labels.difference;
        dc.FillRect(label, kMeasureLabel);
        gfx::Rect textBox = label;
        dc.DrawText(text, textBox, gfx::TextFormat::Center | gfx::TextFormat::VCenter | gfx::TextFormat::SingleLine);
        dc.Save();
        // Keeps the shaft out of the label, where it would cross the text. The clip is lifted
        // again before the arrow heads are drawn.
        dc.ExcludeClip(label);
        dc.SetPen({kMeasure, 1.0});
        dc.DrawLine({x, y1}, {x, y2});
        dc.Restore();
        dc.SetPen({kMeasure, 1.0});
        dc.SetBrush(kMeasure);
        // Points both tips at their lines whichever is higher. With y1 50 and y2 90 the heads'
        // bases lie at 53 and 87. With the two swapped, the direction is -1 and the bases stay
        // between the lines.
        const double direction = y2 >= y1 ? 1 : -1;
        const gfx::Point top[] = {{x, y1}, {x - 3, y1 + 3 * direction}, {x + 3, y1 + 3 * direction}};
        const gfx::Point bottom[] = {{x, y2}, {x - 3, y2 - 3 * direction}, {x + 3, y2 - 3 * direction}};
        dc.Polygon(top);
        dc.Polygon(bottom);
    }
    dc.Restore();
}

void CTracelumeCtrl::DrawRegion(gfx::Context& dc) {
    const bool dragging = m_gesture == kRectangle || m_gesture == kRegionStart || m_gesture == kRegionEnd ||
                          m_gesture == kRegionMove;
    // kRectangle also serves the screenshot mode, so the mouse mode has to be checked before the
    // working region is shown.
    const bool regionGesture = dragging && m_mouseMode == kCmdRegionMouse;
    if (regionGesture || m_regionShown) {
        // During a drag the working copy is shown in place of the stored region. Ordered is needed
        // because a drag to the left leaves the end before the start.
        const Region region = (regionGesture ? m_workRegion : m_region).Ordered();
        const double left = std::max(0.0, std::round(PixelOfSample(static_cast<double>(region.start))));
        const double right = std::min<double>(Width(), std::round(PixelOfSample(static_cast<double>(region.end) + 1)));
        const double bottom = std::min<double>(Height(), m_view.Tree().GetTotalHeight() - m_view.Tree().GetScrollPosition());
        // Both edges are held to the pane, so a region scrolled out of sight has right at or
        // before left and is not drawn.
        if (right > left && bottom > 0) {
            dc.FillRect({left, 0, right, bottom}, kRegionTint);
        }
    }
    if (m_regionMode && m_mouseInside) {
        dc.FillRect({0, m_last.y, static_cast<double>(Width()), m_last.y + 1}, kRegionCross);
        dc.FillRect({m_last.x, 0, m_last.x + 1, static_cast<double>(Height())}, kRegionCross);
    }
}

void CTracelumeCtrl::DrawGesture(gfx::Context& dc) {
    if (m_gesture != kRectangle || m_mouseMode != kCmdScreenshotMouse) {
        return;
    }
    // The drag may go in any direction, so the corners are sorted first.
    const gfx::Rect rect{std::min(m_down.x, m_last.x), std::min(m_down.y, m_last.y), std::max(m_down.x, m_last.x),
                         std::max(m_down.y, m_last.y)};
    dc.FillRect(rect, kScreenshot);
    CTinyResourceManager& texts = Texts();
    const double scale = GetTimePerDivision();
    std::wstring span;
    FormatTimeWithPrecision(rect.Width() / scale, static_cast<float>(m_rate), span);
    // Adding m_position turns a pane pixel into a content pixel, and the scale turns that into
    // seconds: x 200 at position 1000 and scale 100 is 12 seconds.
    const std::wstring text = texts.GetString(kTextStartTime) + L"=" +
                              TimeText((rect.left + static_cast<double>(m_position)) / scale) + L"\r\n" +
                              texts.GetString(kTextEndTime) + L"=" +
                              TimeText((rect.right + static_cast<double>(m_position)) / scale) + L"\r\n" +
                              texts.GetString(kTextDataWidth) + L"=" + span + L"\r\n";
    dc.Save();
    dc.SetFont(gfx::Font::FromPoints(L"Arial", 9));
    dc.SetTextColor(gfx::Color{0, 0, 0});
    // Clipping keeps the text inside a small rectangle, and one of 8 pixels or less in either
    // direction gets no text.
    dc.IntersectClip(rect);
    gfx::Rect box{rect.left + 4, rect.top + 4, rect.right - 4, rect.bottom - 4};
    if (!box.IsEmpty()) {
        dc.DrawText(text, box, gfx::TextFormat::Left | gfx::TextFormat::Top);
    }
    dc.Restore();
}

void CTracelumeCtrl::DrawMagnifier(gfx::Context& dc, const gfx::Bitmap& picture) {
    // The ratio of the lens's scale to the pane's: 400 against 100 gives 4. Limiting the level to
    // kHighestZoomLevel keeps the lookup in range.
    const double magnification =
        ZoomScale(std::min(m_zoom + m_magnifierZoom, kHighestZoomLevel)) / GetTimePerDivision();
    const gfx::Rect lens = gfx::Rect::FromSize(m_last.x - kMagnifierWidth / 2.0, m_last.y - kMagnifierHeight / 2.0,
                                               kMagnifierWidth, kMagnifierHeight);
    const double sourceWidth = kMagnifierWidth / magnification;
    // The source is narrower than the lens but equally high, so the picture is stretched along
    // time only. Both are centred on the pointer, so the point under it stays in place.
    const gfx::Rect source = gfx::Rect::FromSize(m_last.x - sourceWidth / 2, lens.top, sourceWidth, kMagnifierHeight);
    dc.Save();
    dc.SetBrush(gfx::Brush::Linear({lens.left, lens.top}, {lens.left, lens.bottom}, gfx::Color{230, 238, 248},
                                   kLensLine));
    dc.SetPen({kLensLine, 2.0});
    dc.RoundRectangle({lens.left - 3, lens.top - 3, lens.right + 3, lens.bottom + 3}, 16, 16);
    dc.DrawBitmap(picture, source, lens);
    dc.FillRect(lens, kLensTint);
    // Its time scale along the bottom.
    dc.SetPen({kLensLine, 1.0});
    dc.SetTextColor(kLensLine);
    dc.SetFont(gfx::Font::FromPoints(L"Arial", 8));
    for (double x = lens.left; x <= lens.right; x += 50) {
        dc.DrawLine({x, lens.bottom - 8}, {x, lens.bottom});
        // Finds the pane pixel that a place in the lens shows. With the pointer at 300 and a
        // magnification of 4, the lens's x 200 shows pixel 275, and its time is what gets printed.
        const double content = m_last.x + (x - m_last.x) / magnification;
        dc.TextOut(x + 2, lens.bottom - 22, TimeText((content + static_cast<double>(m_position)) / GetTimePerDivision()));
    }
    dc.Restore();
}

// Lens, measuring lines, region and drag rectangle go straight to the screen and not into the kept
// picture. They can therefore move without the curves being drawn again.
void CTracelumeCtrl::OnPaint(gfx::Context& dc) {
    // Frames are drawn into a picture kept from paint to paint (see CFramePicture).
    // DrawClient covers all of it. The curves are drawn again only when the pane
    // asked for it (its content changed), its size did or another control drew into
    // the picture; a paint the window system asks for by itself (the frame laid out
    // around the pane, another window moved over it) shows the picture as it is.
    const bool invalidated = TakeInvalidation();
    bool holdsLastFrame = false;
    gfx::Bitmap& picture = m_picture.Take(Width(), Height(), holdsLastFrame);
    // m_reuseLastPicture outweighs an invalidation but not a lost frame: if the picture no longer
    // holds the last one, the curves are drawn regardless.
    if ((!holdsLastFrame || (invalidated && !m_reuseLastPicture)) && !picture.IsEmpty()) {
        const double first = FirstVisibleSample();
        gfx::Context memory(picture);
        DrawClient(memory, first, first + VisibleSamples());
    }
    dc.DrawBitmap(picture, 0, 0);
    if (m_mouseMode == kCmdMagnifier && m_mouseInside) {
        DrawMagnifier(dc, picture);
    }
    if (m_measureLines) {
        DrawMeasureLines(dc);
    }
    DrawRegion(dc);
    DrawGesture(dc);
    // A request to reuse the picture counts for one paint only. Left set, it would hide later
    // changes to the content.
    m_reuseLastPicture = false;
}

// Gives no text during a gesture or under the lens. A mark under the pointer takes precedence over
// the row behind it.
std::wstring CTracelumeCtrl::TipTextAt(int x, int y) {
    if (m_gesture != kNoGesture || m_mouseMode == kCmdMagnifier) {
        return {};
    }
    CTinyResourceManager& texts = Texts();
    CMarkManager& marks = m_view.Marks();
    const int mark = MarkAt(x, y);
    if (mark >= 0) {
        std::wstring name;
        std::wstring comment;
        marks.GetMarkAttribute(mark, L"name", &name);
        marks.GetMarkAttribute(mark, L"comment", &comment);
        const double seconds = static_cast<double>(MarkPosition(marks, mark)) / m_rate;
        return MarkTipHtml(name, TimeText(seconds), texts.GetString(kTextComment), comment);
    }
    CRowItem* row = RowAt(y);
    if (row == nullptr) {
        return {};
    }
    const std::int64_t sample = SampleAt(x);
    // Sorts the lines by label and keeps several values with the same label, which a plain map
    // would drop.
    std::multimap<std::wstring, std::wstring> lines;
    for (int i = 0; i < row->GetImpCount(); ++i) {
        IRowItemImp* kind = row->GetImp(i);
        std::wstring value;
        std::int64_t a = 0;
        std::int64_t b = 0;
        // A kind without a value at this sample adds no line. The time at the end is shown even if
        // none of them has one.
        if (kind->GetValueAt(row, sample, &a, &b, &value) != 0 && !value.empty()) {
            CLineStyleInfo style;
            row->GetImpStyle(kind, &style);
            lines.emplace(style.m_name, value);
        }
    }
    std::wstring html;
    if (!row->GetName().empty()) {
        // Names, labels and values are escaped because the tip is HTML, where a < in a name would
        // be read as markup.
        html = EscapeHtml(row->GetName()) + L":<br>";
    }
    for (const auto& [label, value] : lines) {
        html += EscapeHtml(label) + L" = " + EscapeHtml(value) + L"<br>";
    }
    html += L"<hr color=blue><font color=blue><br>" + EscapeHtml(texts.GetString(kTextTime)) + L"=" +
            EscapeHtml(TimeText(static_cast<double>(sample) / m_rate)) + L"</font>";
    return html;
}

gfx::Bitmap CTracelumeCtrl::ExportPicture(const gfx::Rect& rect) {
    const gfx::Rect area{std::max(0.0, std::floor(rect.left)), std::max(0.0, std::floor(rect.top)),
                         std::min<double>(Width(), std::ceil(rect.right)), std::min<double>(Height(), std::ceil(rect.bottom))};
    if (area.IsEmpty()) {
        return {};
    }
    const int treeColumn = m_view.GetTreeWidth() + CTracelumeView::kSplitterWidth;
    const int rulerRow = CTracelumeView::kRulerHeight;
    gfx::Bitmap picture(treeColumn + static_cast<int>(area.Width()), rulerRow + static_cast<int>(area.Height()));
    if (picture.IsEmpty()) {
        return picture;
    }
    gfx::Context dc(picture);
    // Fills everything first, since the splitter column and the corner above the tree are covered
    // by none of the slices.
    dc.FillRect({0, 0, static_cast<double>(picture.Width()), static_cast<double>(picture.Height())}, kSplitter);
    const gfx::Bitmap ruler = m_view.Ruler().Render();
    Slice(dc, ruler, {area.left, 0, area.right, static_cast<double>(std::min(rulerRow, ruler.Height()))}, treeColumn, 0);
    const gfx::Bitmap tree = m_view.Tree().Render();
    // The tree is cut by rows only and the ruler by columns only, so each still lines up with the
    // cut curves.
    Slice(dc, tree, {0, area.top, static_cast<double>(std::min(m_view.GetTreeWidth(), tree.Width())), area.bottom}, 0,
          rulerRow);
    // The whole pane is drawn first and cut afterwards, so the drawing code can use its normal
    // coordinates. It is a fresh drawing without lens, region or drag rectangle.
    gfx::Bitmap wave(Width(), Height());
    {
        // The inner block ends this context before wave is read as the source of the slice below.
        gfx::Context waveDc(wave);
        DrawClient(waveDc, FirstVisibleSample(), FirstVisibleSample() + VisibleSamples());
        if (m_measureLines) {
            DrawMeasureLines(waveDc);
        }
    }
    Slice(dc, wave, area, treeColumn, rulerRow);
    return picture;
}

}  // namespace tracelume
