/*
 * Draws text, lines, frames and filled boxes of a report on a gfx::Context. DrawLabel prepares a
 * cell's text and style and passes them to DrawString, which may have FitFont look for a smaller
 * font, then sets font and colour and draws. Text is measured in the font selected in the context,
 * so SetFont has to precede each measurement, and these calls leave their last font selected.
 * Shapes go through LineOf, which turns a Stroke into the context's line style.
 */
#include "report/ReportDrawing.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/VectorDrawing.h"

namespace report {

namespace {

gfx::LineStyle LineOf(const Stroke& stroke)
{
    // Dash lengths grow with the line: a width of 2 gives dashes of 6 and gaps of 2, or dots of 2
    // and gaps of 2. Dotted wins when both flags are set, and with neither the list stays empty.
    gfx::LineStyle line{stroke.color, stroke.width, {}};
    if (stroke.dashed || stroke.dotted) {
        line.dashes = {stroke.dotted ? stroke.width : 3 * stroke.width, stroke.width};
    }
    return line;
}

bool Finite(double a, double b, double c, double d)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// The width of the text's widest word in the context's font: wrapping breaks a line
// only between words, so a word wider than its box would be cut.
double WidestWord(gfx::Context& context, const std::wstring& text)
{
    double widest = 0.0;
    std::size_t start = 0;
    while (start < text.size()) {
        // After the last word the search returns npos; cutting it to the text's length keeps end +
        // 1 from wrapping round to 0, which would restart the loop. Neighbouring separators give
        // an empty word, which is skipped.
        const std::size_t end = std::min(text.find_first_of(L" \n", start), text.size());
        if (end > start) {
            widest = std::max(widest, context.TextExtent(text.substr(start, end - start)).width);
        }
        start = end + 1;
    }
    return widest;
}

}  // namespace

gfx::Font PointFont(std::wstring face, double points, int weight)
{
    return UnitFont(std::move(face), points * kUnitsPerPoint, weight);
}

gfx::Font UnitFont(std::wstring face, double units, int weight)
{
    gfx::Font font;
    font.face = std::move(face);
    // Callers pass a positive size, but the font stores it negated, which is why the code below
    // takes fabs of a height.
    font.height = -units;
    font.weight = weight;
    return font;
}

gfx::Color FromColorRef(std::uint32_t colorRef)
{
    return gfx::Color::FromColorRef(colorRef);
}

void DrawString(gfx::Context& context, const std::wstring& text, const gfx::Rect& box, const TextStyle& style)
{
    if (text.empty() || box.IsEmpty() || !Finite(box.left, box.top, box.right, box.bottom)) {
        return;
    }
    unsigned format = 0;
    format |= style.align == Align::Center ? gfx::TextFormat::Center
                                           : (style.align == Align::Far ? gfx::TextFormat::Right : gfx::TextFormat::Left);
    format |= style.lineAlign == Align::Center ? gfx::TextFormat::VCenter
                                               : (style.lineAlign == Align::Far ? gfx::TextFormat::Bottom : 0);
    if (style.wrap) {
        format |= gfx::TextFormat::WordBreak;
    }
    if (style.ellipsis) {
        format |= gfx::TextFormat::EndEllipsis;
    }
    // FitFont leaves a trial font selected that may differ from its result, so the result has to
    // be set here before the line is measured and drawn.
    context.SetFont(style.shrinkToFit ? FitFont(context, text, box, style) : style.font);
    context.SetTextColor(style.color);
    context.SetOpaqueBackground(false);
    // Text aligned to a side keeps a sixth of the font's size off that side, as the
    // report layouts expect of their boxes.
    gfx::Rect rect = box;
    const double padding = std::fabs(style.font.height) / 6.0;
    if (style.align == Align::Near) {
        rect.left += padding;
    } else if (style.align == Align::Far) {
        rect.right -= padding;
    }
    // A box never cuts a line of its own text: the layouts were made for fonts whose
    // lines are lower than those of the installed families.
    const double line = context.TextExtent(L"0").height;
    // The height is that of the font just chosen. The edge the text is aligned to stays in place:
    // a box of 10 for a line of 14 grows by 4 at the bottom for Near, by 4 at the top for Far, and
    // by 2 at both for Center.
    if (rect.Height() < line) {
        const double grow = line - rect.Height();
        if (style.lineAlign == Align::Near) {
            rect.bottom += grow;
        } else if (style.lineAlign == Align::Far) {
            rect.top -= grow;
        } else {
            rect.top -= grow / 2;
            rect.bottom += grow / 2;
        }
    }
    context.DrawText(text, rect, format);
}

gfx::Font FitFont(gfx::Context& context, const std::wstring& text, const gfx::Rect& box, const TextStyle& style)
{
    const double smallest = std::fabs(style.font.height) / 2.0;
    if (style.keepLines) {
        // First tries to keep the text's own line breaks, shrinking by a tenth each time down to
        // half the size. A height of 20 is tried seven times, from 20 to about 10.6; if none fits,
        // the wrapping search below starts again from the full size.
        for (gfx::Font font = style.font; std::fabs(font.height) >= smallest; font.height *= 0.9) {
            context.SetFont(font);
            gfx::Rect measured{box.left, box.top, box.right, box.top};
            context.DrawText(text, measured, gfx::TextFormat::CalcRect);
            if (measured.Width() <= box.Width() && measured.Height() <= box.Height()) {
                return font;
            }
        }
    }
    gfx::Font font = style.font;
    // Measures a size only while a smaller one is still allowed. From 20 the last size measured is
    // about 11.8, and if that fails, 10.6 is returned without a test, so the result is the
    // smallest size and not a promise that the text fits.
    while (std::fabs(font.height) * 0.9 >= smallest) {
        context.SetFont(font);
        // The rectangle starts without height because CalcRect writes the text's extent into it
        // instead of drawing.
        gfx::Rect measured{box.left, box.top, box.right, box.top};
        context.DrawText(text, measured, gfx::TextFormat::WordBreak | gfx::TextFormat::CalcRect);
        if (measured.Height() <= box.Height() && WidestWord(context, text) <= box.Width()) {
            break;
        }
        font.height *= 0.9;
    }
    return font;
}

// The style is taken by value, so the flags set here do not reach the caller.
void DrawLabel(gfx::Context& context, const std::wstring& text, const gfx::Rect& cell, TextStyle style)
{
    style.shrinkToFit = true;
    // The label keeps off its cell's lines by the room a text aligned to a side keeps
    // (DrawString gives that side its room itself).
    const double padding = std::fabs(style.font.height) / 6.0;
    const gfx::Rect box{cell.left + (style.align == Align::Near ? 0.0 : padding), cell.top,
                        cell.right - (style.align == Align::Far ? 0.0 : padding), cell.bottom};
    // A text with a space or line break can be wrapped between words, so it goes out as it is.
    // Only a single word continues below.
    if (text.find_first_of(L" \n") != std::wstring::npos) {
        DrawString(context, text, box, style);
        return;
    }
    style.keepLines = true;
    std::wstring lines = text;
    const std::size_t unit = text.find(L'(');
    // A word too wide at full size gets its bracketed unit on a second line, "Voltage(kV)"
    // becoming "Voltage" above "(kV)". A bracket at the very start is left alone, as the break
    // would only add an empty first line.
    if (unit != std::wstring::npos && unit > 0 && MeasureString(context, text, style.font).width > box.Width()) {
        lines.insert(unit, 1, L'\n');
    }
    DrawString(context, lines, box, style);
}

// Leaves the given font selected in the context.
gfx::Size MeasureString(gfx::Context& context, const std::wstring& text, const gfx::Font& font)
{
    context.SetFont(font);
    return context.TextExtent(text);
}

void DrawLine(gfx::Context& context, double x1, double y1, double x2, double y2, const Stroke& stroke)
{
    // A coordinate that came out as NaN or infinite drops the line instead of reaching the
    // context.
    if (!Finite(x1, y1, x2, y2)) {
        return;
    }
    const gfx::Point line[] = {{x1, y1}, {x2, y2}};
    context.StrokeLine(line, LineOf(stroke));
}

void DrawFrame(gfx::Context& context, const gfx::Rect& rect, const Stroke& stroke)
{
    if (!Finite(rect.left, rect.top, rect.right, rect.bottom)) {
        return;
    }
    const gfx::Point corners[] = {
        {rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
    // The last argument closes the outline, so four corners are enough for four sides.
    context.StrokeLine(corners, LineOf(stroke), true);
}

void DrawPath(gfx::Context& context, std::span<const gfx::Point> points, const Stroke& stroke)
{
    // Fewer than two points make no segment, so a curve with a single value draws nothing.
    if (points.size() < 2) {
        return;
    }
    context.StrokeLine(points, LineOf(stroke));
}

void FillBox(gfx::Context& context, const gfx::Rect& rect, gfx::Color color)
{
    if (!Finite(rect.left, rect.top, rect.right, rect.bottom)) {
        return;
    }
    context.FillRect(rect, color);
}

}  // namespace report
