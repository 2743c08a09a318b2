/*
 * Paints a control's background and, when marks are enabled, a label for each named mark plus a
 * dashed arrow with a time readout from its reference mark. OnPaint draws through a memory context
 * into DrawMarks, which hands the client rectangle and placement to DrawMarkLabels. That method
 * places a label box per mark, sets the colours in the context and lets one of the DrawLabel
 * methods draw it, so those methods depend on the pen and text colour set beforehand.
 * TopLabelsBottom repeats the top placement's arithmetic without drawing, and the two must stay in
 * step.
 */
#include "lib/viewer/panes/BaseMarkCtrl.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "lib/viewer/data/MarkCommands.h"
#include "lib/viewer/data/MarkManager.h"
#include "lib/viewer/data/TextFormats.h"
#include "lib/viewer/panes/MemDC.h"

namespace tracelume {

namespace {

// Alpha comes first here: 0xC8 (200 of 255) over grey 0x64, so the arrow is slightly translucent.
// The two defaults below go through FromColorRef instead, where the low byte is red.
constexpr gfx::Color kArrow = gfx::Color::FromArgb(0xC8646464);
constexpr std::uint32_t kDefaultBack = 0x0000FF;   // red
constexpr std::uint32_t kDefaultFore = 0xFFFFFF;   // white
constexpr double kMarkLabelInset = 6;    // from the rectangle's edge to a label
// Must match the 3 pixels that ArrowHead spreads above and below the tip, because TopLabelsBottom
// reserves this much under a label.
constexpr double kReadoutArrowHalf = 3;  // half the height of a readout's arrow head

// The fallback covers only a missing attribute; text that is present goes to ParseColor whatever
// it holds.
std::uint32_t ColorAttribute(IMarkManager& marks, int index, const wchar_t* name, std::uint32_t fallback) {
    std::wstring text;
    return marks.GetMarkAttribute(index, name, &text) != 0 ? ParseColor(text) : fallback;
}

// A filled arrow head at the tip, pointing away from the tail.
void ArrowHead(gfx::Context& dc, gfx::Point tail, gfx::Point tip, gfx::Color color) {
    // Only the horizontal direction counts. A tail at x 108 and a tip at x 292 put the base at x
    // 289, 3 pixels above and below the tip.
    const double direction = tip.x >= tail.x ? 1 : -1;
    const gfx::Point head[] = {tip, {tip.x - 3 * direction, tip.y - 3}, {tip.x - 3 * direction, tip.y + 3}};
    dc.Save();
    dc.SetPen({color, 1.0});
    dc.SetBrush(color);
    dc.Polygon(head);
    dc.Restore();
}

}  // namespace

CBaseMarkCtrl::CBaseMarkCtrl() : m_background(gfx::Color{0xC0, 0xC9, 0xCE}) {
    m_font.face = L"Verdana";
    m_font.height = 12;
    m_font.weight = 100;
}

// Builds "mark - reference = difference(frequency HZ)". A mark that lies before its reference
// gives a negative difference and so a negative frequency.
std::wstring CBaseMarkCtrl::Readout(double markTime, double referenceTime) const {
    const double difference = markTime - referenceTime;
    const auto step = static_cast<float>(m_precisionStep);
    std::wstring mark;
    std::wstring reference;
    std::wstring span;
    FormatTimeWithPrecision(markTime, step, mark);
    FormatTimeWithPrecision(referenceTime, step, reference);
    FormatTimeWithPrecision(difference, step, span);
    std::wstring frequency = L"#";
    // Guards the division: marks at the same time keep "#" as their frequency, as does a failed
    // format. A difference of 0.002 gives 1 / 0.002 = 500.
    if (std::fabs(difference) > 1e-19) {
        std::wstring text;
        if (FormatEngineering(1.0 / difference, text) != 0) {
            frequency = text;
        }
    }
    return mark + L" - " + reference + L" = " + span + L"(" + frequency + L" HZ)";
}

void CBaseMarkCtrl::DrawMarkLabels(gfx::Context& dc, const gfx::Rect& client, int placement) {
    if (m_marks == nullptr) {
        return;
    }
    IMarkManager& marks = *m_marks;
    dc.Save();
    dc.SetFont(m_font);
    for (int i = 0; i < marks.GetCount(); ++i) {
        std::wstring name;
        if (marks.GetMarkAttribute(i, L"name", &name) == 0) {
            continue;
        }
        // Rounded for drawing only; the readout below converts the unrounded pixel position back
        // to time.
        const double x = std::round(PositionToPixel(MarkPosition(marks, i)));
        const gfx::Color back = gfx::Color::FromColorRef(ColorAttribute(marks, i, L"background", kDefaultBack));
        const gfx::Color fore = gfx::Color::FromColorRef(ColorAttribute(marks, i, L"foreground", kDefaultFore));
        dc.SetBackgroundColor(back);
        dc.SetTextColor(fore);
        // DrawLabelTop takes its fill from this pen and DrawLabelBottom draws its pointer with it,
        // so it must be set before either is called.
        dc.SetPen({back, 1.0});
        const gfx::Size extent = dc.TextExtent(name);
        const double cx = std::round(extent.width);
        const double cy = std::round(extent.height);
        // Taking the right edge as x + cx - half keeps the full width for odd sizes: cx 25 gives
        // half 12 and a box from x - 12 to x + 13.
        const double half = std::floor(cx / 2);
        gfx::Rect box;
        switch (placement) {
            case kRight:
                box = {client.right - 6 - cy, x - half, client.right - 6, x + cx - half};
                DrawLabelRight(dc, name, box);
                break;
            case kLeft:
                box = {client.right + 6, x - half, client.right + 6 + cy, x + cx - half};
                DrawLabelLeft(dc, name, box);
                break;
            case kTop:
                box = {x - half, client.top + kMarkLabelInset, x + cx - half, client.top + kMarkLabelInset + cy};
                DrawLabelTop(dc, name, box);
                break;
            default:
                box = {x - half, client.bottom - 6 - cy, x + cx - half, client.bottom - 6};
                DrawLabelBottom(dc, name, box);
                break;
        }
        std::wstring referenceName;
        if (marks.GetMarkAttribute(i, L"ref", &referenceName) == 0) {
            continue;
        }
        const int reference = marks.FindMark(referenceName);
        // A reference name that matches no mark costs only the readout; the label is already
        // drawn.
        if (reference < 0) {
            continue;
        }
        const std::int64_t position = MarkPosition(marks, i);
        const std::int64_t referencePosition = MarkPosition(marks, reference);
        const double refX = std::round(PositionToPixel(referencePosition));
        // Clamping keeps the arrow within the client area when either mark lies outside it, while
        // the label box itself follows the unclamped x. With the reference at 100 and the mark at
        // 300, the line runs from 108 to 292 and the text from 123 to 277.
        const double from = std::clamp(refX, client.left, client.right) + 8;
        const double to = std::clamp(x, client.left, client.right) - 8;
        // Both skips above come before this Save, so it stays paired with the Restore at the end
        // of the loop body.
        dc.Save();
        dc.SetPen({kArrow, 1.0, gfx::PenStyle::Dash});
        dc.DrawLine({from, box.bottom}, {to, box.bottom});
        ArrowHead(dc, {from, box.bottom}, {to, box.bottom}, kArrow);
        const double t = PixelToTime(PositionToPixel(position));
        const double r = PixelToTime(PositionToPixel(referencePosition));
        gfx::Rect text{std::min(from, to) + 15, box.top, std::max(from, to) - 15, box.bottom};
        if (!text.IsEmpty()) {
            dc.SetTextColor(gfx::Color{0, 0, 0});
            dc.DrawText(Readout(t, r), text,
                        gfx::TextFormat::Center | gfx::TextFormat::SingleLine | gfx::TextFormat::EndEllipsis);
        }
        dc.Restore();
    }
    dc.Restore();
}

// Gives the lowest y that top labels and their readout arrows reach, whatever the current
// placement. The arrow runs along the label's bottom edge, so half its head hangs below: a text
// height of 15 gives client.top + 6 + 15 + 3. Without marks, or without named ones, the result is
// client.top.
double CBaseMarkCtrl::TopLabelsBottom(gfx::Context& dc, const gfx::Rect& client) {
    double bottom = client.top;
    if (m_marks == nullptr) {
        return bottom;
    }
    dc.Save();
    // The same font and rounding as in DrawMarkLabels, otherwise the measured height would differ
    // from the drawn one.
    dc.SetFont(m_font);
    for (int i = 0; i < m_marks->GetCount(); ++i) {
        std::wstring name;
        if (m_marks->GetMarkAttribute(i, L"name", &name) != 0) {
            const double height = std::round(dc.TextExtent(name).height);
            bottom = std::max(bottom, client.top + kMarkLabelInset + height + kReadoutArrowHalf);
        }
    }
    dc.Restore();
    return bottom;
}

// Draws a raised grey box one pixel larger than the text box, with white left and top edges and
// grey right and bottom ones, then a pointer beneath it.
void CBaseMarkCtrl::DrawLabelBottom(gfx::Context& dc, const std::wstring& name, const gfx::Rect& box) {
    const gfx::Rect edge{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
    dc.FillRect(edge, gfx::Color{0xE0, 0xE0, 0xE0});
    dc.Save();
    dc.SetPen({gfx::Color{255, 255, 255}, 1.0});
    dc.DrawLine({edge.left, edge.bottom - 1}, {edge.left, edge.top});
    dc.DrawLine({edge.left, edge.top}, {edge.right - 1, edge.top});
    dc.SetPen({gfx::Color{0x80, 0x80, 0x80}, 1.0});
    dc.DrawLine({edge.right - 1, edge.top}, {edge.right - 1, edge.bottom - 1});
    dc.DrawLine({edge.left, edge.bottom - 1}, {edge.right - 1, edge.bottom - 1});
    // Brings back the caller's pen, so the pointer below takes the mark's background colour.
    dc.Restore();
    gfx::Rect text = box;
    dc.DrawText(name, text, gfx::TextFormat::Center | gfx::TextFormat::VCenter | gfx::TextFormat::SingleLine);
    const double mid = std::floor((box.left + box.right) / 2);
    // Stacks lines spanning 1, 3, 5, 7 and 9 pixels upwards from the tip at box.bottom + 6, which
    // is the client's bottom edge for the box DrawMarkLabels passes.
    for (int k = 0; k <= 4; ++k) {
        dc.DrawLine({mid - k, box.bottom + 6 - k}, {mid + k + 1, box.bottom + 6 - k});
    }
    dc.DrawLine({mid, box.bottom}, {mid, box.bottom + 6});
}

void CBaseMarkCtrl::DrawLabelTop(gfx::Context& dc, const std::wstring& name, const gfx::Rect& box) {
    dc.Save();
    // The caller's pen holds the mark's background colour, so outline and fill match.
    dc.SetBrush(dc.GetPen().color);
    dc.Rectangle(box);
    dc.Restore();
    gfx::Rect text = box;
    dc.DrawText(name, text, gfx::TextFormat::Center | gfx::TextFormat::VCenter | gfx::TextFormat::SingleLine);
}

void CBaseMarkCtrl::DrawMarks(gfx::Context& dc) {
    const gfx::Rect client = gfx::Rect::FromSize(0, 0, Width(), Height());
    // Filled even when marks are disabled, so that switching them off leaves a plain background.
    dc.FillRect(client, m_background);
    if (m_marksEnabled) {
        DrawMarkLabels(dc, client, m_placement);
    }
}

void CBaseMarkCtrl::OnPaint(gfx::Context& target) {
    CXTMemDC memory(target, gfx::Rect::FromSize(0, 0, Width(), Height()));
    DrawMarks(memory.Dc());
}

}  // namespace tracelume
