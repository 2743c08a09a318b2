/*
 * Turns series of argument and value pairs into a grouped bar chart. Layout does the geometry: it
 * picks the value range, cuts strips for titles, legend and labels off the client area, and places
 * one rectangle per finite point in what remains. Draw and HitTest both call Layout afresh, so
 * with the same context and client size the bars hit are the bars drawn. Nothing is cached, and a
 * change to the series or the public settings takes effect at the next call.
 */
#include "controls/BarChart.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace controls {

namespace {

constexpr gfx::Color kAxis{96, 96, 96};
constexpr gfx::Color kGrid{224, 224, 224};
constexpr gfx::Color kText{0, 0, 0};
constexpr gfx::Color kBackground{255, 255, 255};

// Writes a fixed-point number with std::to_chars, which ignores the locale and so uses a point as
// the decimal mark. Values that would round to zero are set to zero first: -0.0004 with 3 digits
// gives "0.000".
std::wstring Fixed(double value, int digits)
{
    if (std::fabs(value) < 0.5 * std::pow(10.0, -digits)) {
        value = 0.0;  // no "-0.000"
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
    std::wstring text;
    for (const char* c = buffer; c != result.ptr; ++c) {
        text += static_cast<wchar_t>(*c);
    }
    return text;
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

}  // namespace

gfx::Font BarChart::DefaultFont()
{
    gfx::Font font;
    font.face = L"Tahoma";
    font.height = -12;
    return font;
}

// The reference points into the vector, so it holds only until series are next added or removed.
ChartSeries& BarChart::AddSeries(std::wstring name, gfx::Color color)
{
    ChartSeries& series = m_Series.emplace_back();
    series.name = std::move(name);
    series.color = color;
    return series;
}

// An argument's index in this list is its group number, which Layout uses to place bars and Draw
// to place the labels below them.
std::vector<std::wstring> BarChart::Arguments() const
{
    std::vector<std::wstring> arguments;
    for (const ChartSeries& series : m_Series) {
        for (const ChartPoint& point : series.points) {
            if (std::find(arguments.begin(), arguments.end(), point.argument) == arguments.end()) {
                arguments.push_back(point.argument);
            }
        }
    }
    return arguments;
}

double BarChart::NiceStep(double span, int ticks)
{
    // Written as a negation so that NaN is caught as well as zero and negative spans.
    if (!(span > 0.0) || ticks < 1) {
        return 1.0;
    }
    const double raw = span / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // Takes the first factor that reaches the raw step: span 37 in 5 parts gives raw 7.4, power 1
    // and step 10; span 12 gives raw 2.4 and step 5. The small tolerance keeps a rounding error
    // from pushing an exact step up to the next factor.
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= raw * (1.0 - 1e-9)) {
            return factor * power;
        }
    }
    return 10.0 * power;
}

// Reads only the digit count from the format and never passes it to a printf function. "%.2f"
// gives 2; anything that does not match, such as "%.f" or a count of three digits, falls back to
// 3.
std::wstring BarChart::FormatLabel(const std::wstring& format, double value)
{
    int digits = 3;
    if (format.size() >= 4 && format.starts_with(L"%.") && format.back() == L'f') {
        const std::wstring count = format.substr(2, format.size() - 3);
        if (!count.empty() && count.size() <= 2 && std::all_of(count.begin(), count.end(), IsDigit)) {
            digits = std::stoi(count);
        }
    }
    return Fixed(value, digits);
}

std::wstring BarChart::FormatTick(double value, double step)
{
    // A step of 0.05 gives -log10 of about 1.3, hence 2 digits. The subtracted 1e-9 keeps steps
    // such as 0.1 from gaining a digit through rounding.
    const int digits = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    return Fixed(value, std::clamp(digits, 0, 9));
}

// The cuts depend on their order: each strip is taken from what the earlier ones left, and the
// remainder becomes the plot. Text sizes come from the context, so the chart's font is selected
// first and stays selected on return.
ChartLayout BarChart::Layout(gfx::Context& context, const gfx::Rect& client) const
{
    ChartLayout layout;
    context.SetFont(font);
    const double lineHeight = context.Metrics().height;
    const std::vector<std::wstring> arguments = Arguments();

    // Value range: 0 and every value, split into nicely stepped ticks.
    double low = 0.0, high = 0.0;
    for (const ChartSeries& series : m_Series) {
        for (const ChartPoint& point : series.points) {
            if (std::isfinite(point.value)) {
                low = std::min(low, point.value);
                high = std::max(high, point.value);
            }
        }
    }
    // Holds when there are no finite points or all are zero; the range becomes 0 to 1, so later
    // divisions by the span are sound.
    if (high == low) {
        high = low + 1.0;
    }
    layout.step = NiceStep(high - low, 5);
    // Widens the range outward to whole steps: values from -12 to 37 give step 10 and an axis from
    // -20 to 40. The 1e-9 keeps a value that lies on a tick from adding an extra step.
    layout.minimum = std::floor(low / layout.step + 1e-9) * layout.step;
    layout.maximum = std::ceil(high / layout.step - 1e-9) * layout.step;

    gfx::Rect area{client.left + kMargin, client.top + kMargin, client.right - kMargin, client.bottom - kMargin};
    const bool hasValueTitle = valueTitle.visible && !valueTitle.text.empty();
    if (hasValueTitle) {
        const gfx::Size title = context.TextExtent(valueTitle.text);
        // Turned, the title's width runs along the height, so it must fit between the top and
        // bottom margins.
        layout.valueTitleTurned = title.width <= area.Height();
        if (!layout.valueTitleTurned) {
            layout.valueTitle = gfx::Rect::FromSize(area.left, area.top, title.width, lineHeight);
            area.top += lineHeight + 4.0;
        }
    }
    if (legendVisible && !m_Series.empty()) {
        double width = 0.0;
        for (const ChartSeries& series : m_Series) {
            width = std::max(width, context.TextExtent(series.name).width);
        }
        width += kSwatch + 12.0;
        const double height = static_cast<double>(m_Series.size()) * (lineHeight + 4.0) + 6.0;
        layout.legend = gfx::Rect::FromSize(area.right - width, area.top, width, height);
        area.right -= width + kMargin;
    }
    if (hasValueTitle && layout.valueTitleTurned) {
        area.left += lineHeight + 4.0;  // the title stands turned along the axis
    }
    if (argumentTitle.visible && !argumentTitle.text.empty()) {
        area.bottom -= lineHeight + 4.0;
    }
    double tickWidth = 0.0;
    // The half step of slack keeps the last tick when repeated addition drifts slightly above the
    // maximum. Draw walks the same ticks, so the width reserved here fits the labels it writes.
    for (double v = layout.minimum; v <= layout.maximum + layout.step / 2; v += layout.step) {
        tickWidth = std::max(tickWidth, context.TextExtent(FormatTick(v, layout.step)).width);
    }
    area.left += tickWidth + 6.0;
    area.bottom -= lineHeight + 4.0;     // argument labels
    area.top += lineHeight / 2.0 + 2.0;  // room for the top tick label and point labels
    layout.plot = area;
    // Leaves the bars empty and avoids dividing by zero arguments; Draw can still show the grid
    // and axes if the plot has room.
    if (area.IsEmpty() || arguments.empty()) {
        return layout;
    }

    layout.groupWidth = area.Width() / static_cast<double>(arguments.size());
    double widest = 0.0;
    for (const std::wstring& argument : arguments) {
        widest = std::max(widest, context.TextExtent(argument).width + 4.0);
    }
    // Labels 90 wide in groups 40 wide give 3, so every third argument is labelled. The minimum of
    // 1 also keeps Draw's loop advancing.
    layout.argumentLabelEvery = std::max(1, static_cast<int>(std::ceil(widest / layout.groupWidth)));

    // In a group 100 wide with two series, each bar is 35 wide; after a 15 gap they start at 15
    // and 50.
    const double barWidth = layout.groupWidth * kGroupFill / static_cast<double>(m_Series.size());
    const double span = layout.maximum - layout.minimum;
    // Screen y grows downward, so the minimum lies at the bottom edge. On an axis from 0 to 40 and
    // 200 pixels high, 10 lies 50 pixels above it.
    const auto yOf = [&](double value) { return area.bottom - (value - layout.minimum) / span * area.Height(); };
    for (std::size_t s = 0; s < m_Series.size(); ++s) {
        for (std::size_t p = 0; p < m_Series[s].points.size(); ++p) {
            const ChartPoint& point = m_Series[s].points[p];
            // A NaN or infinite value leaves its slot empty, just as it was left out of the range
            // above.
            if (!std::isfinite(point.value)) {
                continue;
            }
            const auto group = static_cast<double>(
                std::find(arguments.begin(), arguments.end(), point.argument) - arguments.begin());
            const double left = area.left + group * layout.groupWidth +
                                layout.groupWidth * (1.0 - kGroupFill) / 2.0 + static_cast<double>(s) * barWidth;
            // One end is at the zero line whatever the sign, so top never lies below bottom; a
            // value of 0 gives a bar of no height.
            const double top = yOf(std::max(point.value, 0.0));
            const double bottom = yOf(std::min(point.value, 0.0));
            layout.bars.push_back({s, p, {left, top, left + barWidth, bottom}});
        }
    }
    return layout;
}

// Paints back to front: grid, bars, axis lines, then text and legend, so the bars cover the grid
// but not the zero line. A plot without room leaves only the background.
void BarChart::Draw(gfx::Context& context, const gfx::Rect& client) const
{
    context.FillRect(client, kBackground);
    const ChartLayout layout = Layout(context, client);
    const gfx::Rect& plot = layout.plot;
    if (plot.IsEmpty()) {
        return;
    }
    context.SetFont(font);
    context.SetTextColor(kText);
    const double lineHeight = context.Metrics().height;
    const double span = layout.maximum - layout.minimum;
    const auto yOf = [&](double value) { return plot.bottom - (value - layout.minimum) / span * plot.Height(); };

    // Grid lines and tick labels of the value axis.
    for (double v = layout.minimum; v <= layout.maximum + layout.step / 2; v += layout.step) {
        // Cairo centres a line on its coordinate, so the half pixel makes a one-pixel line fill
        // one row instead of blurring over two.
        const double y = std::round(yOf(v)) + 0.5;
        context.SetPen({kGrid, 1.0});
        context.DrawLine({plot.left, y}, {plot.right, y});
        const std::wstring text = FormatTick(v, layout.step);
        const gfx::Size size = context.TextExtent(text);
        context.TextOut(plot.left - 4.0 - size.width, y - size.height / 2.0, text);
    }
    for (const ChartLayout::Bar& bar : layout.bars) {
        context.FillRect(bar.rect, m_Series[bar.series].color);
    }
    context.SetPen({kAxis, 1.0});
    const double zero = std::round(yOf(0.0)) + 0.5;
    context.DrawLine({plot.left, zero}, {plot.right, zero});
    context.DrawLine({plot.left + 0.5, plot.top}, {plot.left + 0.5, plot.bottom});

    const std::vector<std::wstring> arguments = Arguments();
    for (std::size_t g = 0; g < arguments.size(); g += static_cast<std::size_t>(layout.argumentLabelEvery)) {
        const double center = plot.left + (static_cast<double>(g) + 0.5) * layout.groupWidth;
        const gfx::Size size = context.TextExtent(arguments[g]);
        context.TextOut(center - size.width / 2.0, plot.bottom + 3.0, arguments[g]);
    }
    for (const ChartLayout::Bar& bar : layout.bars) {
        const ChartSeries& series = m_Series[bar.series];
        if (!series.labelsVisible) {
            continue;
        }
        const std::wstring text = FormatLabel(series.labelFormat, series.points[bar.point].value);
        const gfx::Size size = context.TextExtent(text);
        const double center = (bar.rect.left + bar.rect.right) / 2.0;
        // The label sits on the bar's top edge, which for a negative bar is the zero line. It may
        // rise at most half a line above the plot, into the room Layout kept there.
        context.TextOut(center - size.width / 2.0, std::max(plot.top - lineHeight / 2.0, bar.rect.top - size.height),
                        text);
    }

    if (argumentTitle.visible && !argumentTitle.text.empty()) {
        const gfx::Size size = context.TextExtent(argumentTitle.text);
        context.TextOut((plot.left + plot.right - size.width) / 2.0, plot.bottom + lineHeight + 6.0,
                        argumentTitle.text);
    }
    if (valueTitle.visible && !valueTitle.text.empty() && !layout.valueTitleTurned) {
        context.TextOut(layout.valueTitle.left, layout.valueTitle.top, valueTitle.text);
    } else if (valueTitle.visible && !valueTitle.text.empty()) {
        const gfx::Size size = context.TextExtent(valueTitle.text);
        cairo_t* cr = context.Cairo();
        cairo_save(cr);
        // The turned text runs upward from this origin, so it starts half its width below the
        // plot's middle: for a plot from 20 to 220 and a title 100 wide, it runs from y 170 up to
        // 70.
        cairo_translate(cr, client.left + kMargin, (plot.top + plot.bottom + size.width) / 2.0);
        cairo_rotate(cr, -M_PI / 2.0);
        context.TextOut(0.0, 0.0, valueTitle.text);
        // Undoes the shift and turn, without which the legend below would be drawn rotated.
        cairo_restore(cr);
    }
    if (!layout.legend.IsEmpty()) {
        context.SetPen({kAxis, 1.0});
        context.SetBrush(gfx::Brush(kBackground));
        context.Rectangle(layout.legend);
        double y = layout.legend.top + 5.0;
        for (const ChartSeries& series : m_Series) {
            const double swatchTop = y + (lineHeight - kSwatch) / 2.0 + 2.0;
            context.FillRect(gfx::Rect::FromSize(layout.legend.left + 5.0, swatchTop, kSwatch, kSwatch), series.color);
            context.TextOut(layout.legend.left + kSwatch + 9.0, y + 2.0, series.name);
            // The row height must match the one Layout used for the legend's box.
            y += lineHeight + 4.0;
        }
    }
}

std::optional<ChartLayout::Bar> BarChart::HitTest(gfx::Context& context, const gfx::Rect& client, gfx::Point at) const
{
    const ChartLayout layout = Layout(context, client);
    for (const ChartLayout::Bar& bar : layout.bars) {
        // Left and top edges count as inside, right and bottom do not, so neighbouring bars never
        // both claim a point and a bar of no height cannot be hit.
        if (at.x >= bar.rect.left && at.x < bar.rect.right && at.y >= bar.rect.top && at.y < bar.rect.bottom) {
            return bar;
        }
    }
    return std::nullopt;
}

// An index past the last series matches none and so hides all the labels.
void BarChart::ShowLabelsOf(std::size_t series)
{
    for (std::size_t s = 0; s < m_Series.size(); ++s) {
        m_Series[s].labelsVisible = s == series;
    }
}

}  // namespace controls
