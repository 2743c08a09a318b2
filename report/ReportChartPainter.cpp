/*
 * Lays out and paints two bar charts on a graphics context that is handed in: harmonic values as
 * groups of bars, and counts over the intervals of a time axis. Each chart first turns its picture
 * into a layout of boxes, from top to bottom, with font measurements deciding where the plot
 * begins, and then paints from that layout alone, so the geometry can be had without drawing. Set
 * has to give the context and the rectangle before a layout is computed, because the layout
 * methods measure text on that context. In both charts the bars go over the grid and the frame
 * over the bars.
 */
#include "report/ReportChartPainter.h"

#include <algorithm>
#include <cmath>

#include "report/ChartLegend.h"
#include "report/ReportDrawing.h"
#include "report/ReportFormat.h"
#include "report/SeriesStatistics.h"
#include "report/TrendScale.h"

namespace {

using report::Align;
using report::TextStyle;
using report::kValueLabelWidth;

// The widest a harmonic bar gets, in the units of the context; crowded groups get narrower ones.
constexpr double kBarWidth = 8.0;
// The top of the percent axis. Six divisions of 20 put a line and a label exactly at 100, with
// room above it.
constexpr double kPercentTop = 120.0;
// Percent values from here up are drawn at this height, so a bar of 300 ends just below the top of
// the plot: in a plot 240 units high it is 119.9 / 120 * 240 = 239.8 units high.
constexpr float kPercentClamp = 119.9f;
const wchar_t* const kChartPainterFace = report::kChartFace;

// The text style shared by both charts. Wrapping is off, so the boxes below may be tight around a
// measured text without breaking it into lines.
TextStyle Style(const gfx::Font& font, Align align = Align::Near, Align lineAlign = Align::Near)
{
    TextStyle style{font};
    style.align = align;
    style.lineAlign = lineAlign;
    style.wrap = false;
    return style;
}

}  // namespace

// The order is x, width, y, height, not the x, y, width, height of CReportCanvas. The height is
// that of the plot alone: title and legend are added above it and labels below it, so a chart
// takes more room than this. The context is only pointed to and must outlive the drawing; with a
// null context the two Draw methods do nothing.
void CReportChartPainter::Set(gfx::Context* graphics, double x, double width, double y, double height)
{
    m_Graphics = graphics;
    m_X = x;
    m_Width = width;
    m_Y = y;
    m_Height = height;
}

// --- Harmonic bar chart

CReportChartPainter::HarmLayout CReportChartPainter::ComputeHarmLayout(const CZVHarmPic& chart, int percent)
{
    // Goes from top to bottom, as each part starts where the one above it ends: title, legend,
    // plot. The value range is settled before the bars, whose heights depend on it. There is no
    // null check here, so the context must be set.
    gfx::Context& g = *m_Graphics;
    HarmLayout layout;
    const double right = m_X + m_Width;
    const gfx::Font titleFont = report::PointFont(kChartPainterFace, 20);
    // Measured on "0" and not on the title itself, so an empty title still keeps its line.
    const double titleHeight = report::MeasureString(g, L"0", titleFont).height;
    layout.title = gfx::Rect::FromSize(m_X, m_Y, m_Width, titleHeight);

    // Legend: swatch and name of every item, right to left under the title.
    const gfx::Font legendFont = report::PointFont(kChartPainterFace, 12);
    const double rowHeight = std::max(15.0, report::MeasureString(g, L"0", legendFont).height);
    // The name stands a sixth of the font in from its box; the gap to the next
    // entry holds a glyph that runs past its measured width.
    std::vector<double> widths;
    // One width per item, in item order, since the drawing pairs legend boxes and items by index.
    for (const CZVPicItem& item : chart.items) {
        widths.push_back(report::kSwatchWidth + report::kSwatchGap + std::fabs(legendFont.height) / 6.0 +
                         report::MeasureString(g, item.name, legendFont).width + report::kLegendEntryGap);
    }
    layout.legend = report::LayoutLegend(widths, m_X + kValueLabelWidth, right, layout.title.bottom, rowHeight);
    const std::vector<gfx::Rect>& boxes = layout.legend;
    // Starts one row below the title, so that a chart without items still keeps a row free there;
    // the unit's box reaches up 34 units from the plot's top.
    double legendBottom = layout.title.bottom + rowHeight;
    for (const gfx::Rect& box : boxes) {
        legendBottom = std::max(legendBottom, box.bottom);
    }
    const double plotTop = legendBottom + 6.0;
    layout.plot = gfx::Rect{m_X + kValueLabelWidth, plotTop, right, plotTop + std::max(0.0, m_Height)};
    layout.unit = gfx::Rect::FromSize(m_X, plotTop - 34.0, kValueLabelWidth - 15.0, 30.0);

    // Value range.
    double maximum = chart.maximum;
    double minimum = chart.minimum;
    // Without usable extremes the range becomes 0 to 0, which the check further down opens to 0 to
    // 6 when the chart is not in percent.
    if (!chart.HasValues() || !std::isfinite(maximum) || !std::isfinite(minimum)) {
        maximum = 0.0;
        minimum = 0.0;
    }
    const double plotHeight = layout.plot.Height();
    if (percent != 0) {
        minimum = 0.0;
        maximum = kPercentTop;
    } else {
        // Adds the value of 40 units of height, so that the highest bar stays clear of the frame.
        // With a range of 0 to 10 and a plot 400 units high the maximum becomes 11, and a bar of
        // 10 is about 364 units high. A plot without height adds nothing, which avoids a division
        // by zero.
        maximum += plotHeight > 0 ? (maximum - minimum) / plotHeight * 40.0 : 0.0;
    }
    // Equal extremes would make the height of a bar a division by zero. A range of 6 gives a step
    // of 1: values that are all 5 get an axis from 5 to 11.
    if (!(maximum > minimum)) {
        maximum = minimum + 6.0;
    }
    layout.maximum = maximum;
    layout.minimum = minimum;
    layout.step = (maximum - minimum) / 6.0;
    // Smaller steps need more decimals for neighbouring labels to differ: a range of 0 to 0.3 has
    // a step of 0.05 and gets three, so that 0.05 and 0.10 read 0.050 and 0.100.
    layout.upperDecimals = percent != 0 ? 0 : (layout.step < 0.01 ? 4 : (layout.step < 0.1 ? 3 : 2));

    // Groups share the plot's width; a group's bars stand side by side in its middle,
    // 8 units wide unless the group is too narrow to hold them so.
    const std::size_t groups = chart.series.size();
    const double groupWidth = groups > 0 ? layout.plot.Width() / static_cast<double>(groups) : 0.0;
    for (std::size_t i = 0; i < groups; ++i) {
        const gfx::Rect group{layout.plot.left + groupWidth * static_cast<double>(i), layout.plot.top,
                              layout.plot.left + groupWidth * static_cast<double>(i + 1), layout.plot.bottom};
        // Added before the check for values, so that an empty series keeps its place and its label
        // and the index of a group stays that of its series.
        layout.groups.push_back(group);
        const std::vector<CZVHarmValue>& values = chart.series[i].values;
        if (values.empty()) {
            continue;
        }
        // In a group 40 units wide, three values get bars of 8 units and start 8 units in; ten
        // values get 4 units each and fill the group.
        const double barWidth = std::min(kBarWidth, groupWidth / static_cast<double>(values.size()));
        const double start = group.left + (groupWidth - barWidth * static_cast<double>(values.size())) / 2.0;
        for (std::size_t j = 0; j < values.size(); ++j) {
            const std::optional<std::uint32_t> color = chart.GetBarColor(i, j);
            float value = values[j].value;
            // A value left out here still keeps its slot, as the left edge comes from j; the other
            // bars of the group do not move.
            if (!color || !HasValue(value)) {
                continue;
            }
            if (percent != 0 && value >= kPercentClamp) {
                value = kPercentClamp;
            }
            // The plot's bottom stands for the minimum, not for 0, so a value at or below the
            // minimum gets a bar without height. The upper bound is kept from going below 0
            // because std::clamp requires its bounds in order.
            const double height =
                std::clamp((value - minimum) / (maximum - minimum) * plotHeight, 0.0, std::max(0.0, plotHeight));
            const double left = start + barWidth * static_cast<double>(j);
            // The series and value indices go along with the bar, since skipped values make its
            // position in the list differ from both.
            layout.bars.push_back(
                {gfx::Rect{left, layout.plot.bottom - height, left + barWidth, layout.plot.bottom},
                 report::FromColorRef(*color), i, j});
        }
    }
    return layout;
}

// Gives seven labels from the top down, in the order the grid lines are drawn. The lowest is taken
// from the minimum itself, free of rounding from the repeated step, and has one decimal in either
// mode. In percent the others read 120, 100, 80, 60, 40 and 20.
std::vector<std::wstring> CReportChartPainter::HarmAxisLabels(const HarmLayout& layout, int percent)
{
    std::vector<std::wstring> labels;
    for (int i = 0; i < 6; ++i) {
        labels.push_back(report::FormatFixed(layout.maximum - i * layout.step, percent != 0 ? 0 : layout.upperDecimals));
    }
    labels.push_back(report::FormatFixed(layout.minimum, 1));
    return labels;
}

void CReportChartPainter::DrawHarmBarChart(const CZVHarmPic& chart, int percent)
{
    if (m_Graphics == nullptr) {
        return;
    }
    gfx::Context& g = *m_Graphics;
    const HarmLayout layout = ComputeHarmLayout(chart, percent);
    report::DrawString(g, chart.GetTitle(), layout.title, Style(report::PointFont(kChartPainterFace, 20), Align::Center));

    const gfx::Font legendFont = report::PointFont(kChartPainterFace, 12);
    for (std::size_t i = 0; i < chart.items.size() && i < layout.legend.size(); ++i) {
        const gfx::Rect& box = layout.legend[i];
        report::FillBox(g, gfx::Rect::FromSize(box.left, box.top + (box.Height() - 15.0) / 2.0, 30.0, 15.0),
                        report::FromColorRef(chart.items[i].color));
        report::DrawString(g, chart.items[i].name, gfx::Rect{box.left + 34.0, box.top, box.right, box.bottom},
                           Style(legendFont, Align::Near, Align::Center));
    }

    const gfx::Font axisFont = report::PointFont(kChartPainterFace, 12);
    report::DrawString(g, chart.GetUnit(), layout.unit, Style(axisFont, Align::Far));
    const gfx::Rect& plot = layout.plot;
    report::Stroke grid{report::Argb(255, 210, 210, 210), 1.0};
    grid.dashed = true;
    const std::vector<std::wstring> labels = HarmAxisLabels(layout, percent);
    // Runs from the top down in 30 parts, five to each labelled step, so i / 5 goes from 0 to 6
    // and meets the seven labels.
    for (int i = 0; i <= 30; ++i) {
        const double y = plot.top + plot.Height() * i / 30.0;
        report::DrawLine(g, plot.left, y, plot.right, y, grid);
        if (i % 5 == 0) {
            report::DrawString(g, labels[static_cast<std::size_t>(i / 5)], gfx::Rect{m_X, y - 15.0, plot.left - 8.0, y + 15.0},
                               Style(axisFont, Align::Far, Align::Center));
        }
    }
    // Group labels centred under their groups; one that would run into the label
    // before it is left out, so that narrow groups keep readable labels.
    const double labelHeight = report::MeasureString(g, L"0", axisFont).height;
    // Far left of any chart, so that the first label is not held back.
    double lastRight = -1e9;
    for (std::size_t i = 0; i < layout.groups.size(); ++i) {
        const gfx::Rect& group = layout.groups[i];
        const std::wstring label = chart.GetGroupLabel(i);
        const double width = report::MeasureString(g, label, axisFont).width;
        const double centre = (group.left + group.right) / 2.0;
        // Compares with the last label drawn, not with the last group. With groups 20 units wide
        // and labels 30 wide, the first label ends at 25; the second would begin at 15 and is left
        // out, and the third begins at 35 and is drawn.
        if (centre - width / 2.0 < lastRight + 2.0) {
            continue;
        }
        report::DrawString(g, label,
                           gfx::Rect{centre - width / 2.0 - 1.0, plot.bottom + 2.0, centre + width / 2.0 + 1.0,
                                     plot.bottom + 2.0 + labelHeight},
                           Style(axisFont, Align::Center));
        lastRight = centre + width / 2.0;
    }
    for (const HarmBar& bar : layout.bars) {
        report::FillBox(g, bar.rect, bar.color);
    }
    report::DrawFrame(g, plot, report::Stroke{report::kBlack, 2.0});
}

// --- Statistic bar chart

void CReportChartPainter::GetChartExtremes(const CZVTrendPic& picture, double& maximum, double& minimum,
                                           std::size_t& longest)
{
    // The start values are reversed so that the first curve replaces them. With no curve at all
    // they remain, the maximum far below the minimum; BarCountAxis reads such a negative maximum
    // as no count. The extremes are those stored with each curve, not searched for in its values.
    maximum = -1e9;
    minimum = 1e9;
    longest = 0;
    for (const CZVTrendCurve* curve : picture.curves) {
        if (curve == nullptr) {
            continue;
        }
        if (curve->maximum >= maximum) {
            maximum = curve->maximum;
        }
        if (curve->minimum <= minimum) {
            minimum = curve->minimum;
        }
        longest = std::max(longest, curve->values.size());
    }
}

CReportChartPainter::BarAxis CReportChartPainter::BarCountAxis(double maximum)
{
    // Counts are whole and never negative; anything else is read as no count.
    const double highest = std::isfinite(maximum) && maximum > 0.0 ? std::floor(maximum) : 0.0;
    constexpr int kMostDivisions = 6;
    // The smallest whole step at which six steps pass the highest count; then as many
    // steps as reach just above it, so that the highest bar never touches the frame.
    const double step = std::max(1.0, std::ceil((highest + 1.0) / kMostDivisions));
    const int divisions = std::min(kMostDivisions, static_cast<int>(std::floor(highest / step)) + 1);
    return BarAxis{step * divisions, divisions};
}

std::wstring CReportChartPainter::BarTotalsText(const CZVTrendPic& picture)
{
    // Sums all values of a curve, also those beyond the last interval, which get no bar. Additions
    // are clamped, so a huge total stops at the limit of the integer instead of overflowing. A
    // curve without values is listed with 0; two curves A and B may read "A:3 B:5 ".
    std::wstring text;
    for (const CZVTrendCurve* curve : picture.curves) {
        if (curve == nullptr) {
            continue;
        }
        std::int64_t sum = 0;
        for (const float value : curve->values) {
            if (HasValue(value)) {
                sum = report::AddClamped(sum, report::ToInt64Clamped(value));
            }
        }
        text += curve->name + L":" + std::to_wstring(sum) + L" ";
    }
    return text;
}

CReportChartPainter::BarLayout CReportChartPainter::ComputeBarLayout(const CZVTrendPic& picture)
{
    // The rows are stacked downwards from the title, and the plot moves down as the legend needs
    // more rows. Needs a context, like the harmonic layout.
    gfx::Context& g = *m_Graphics;
    BarLayout layout;
    // The plot leaves room for the value labels on its left and spans the eight
    // intervals of the time axis.
    const double left = m_X + kValueLabelWidth;
    // The last time label is centred on the plot's right edge and reaches beyond it; the 25 units
    // leave it room.
    const double right = m_X + m_Width - 25.0;
    const gfx::Font titleFont = report::PointFont(kChartPainterFace, 20);
    const double titleHeight =
        report::MeasureString(g, picture.title.empty() ? L"0" : picture.title, titleFont).height;
    layout.title = gfx::Rect::FromSize(m_X, m_Y, right - m_X, titleHeight);

    // The legend under the title, flush right: swatch, name and a gap before the
    // next entry's swatch, so that no name runs into the next colour.
    const gfx::Font nameFont = report::PointFont(kChartPainterFace, 14);
    const double rowHeight = std::max(15.0, report::MeasureString(g, L"0", nameFont).height);
    std::vector<double> widths;
    for (const CZVTrendCurve* curve : picture.curves) {
        // A missing curve gets an entry with an empty name, so that the legend boxes keep the
        // indices of the curves; the drawing then skips it.
        const std::wstring name = curve != nullptr ? curve->name : std::wstring();
        widths.push_back(report::kSwatchWidth + report::kSwatchGap + std::fabs(nameFont.height) / 6.0 +
                         report::MeasureString(g, name, nameFont).width + report::kLegendEntryGap);
    }
    layout.legend = report::LayoutLegend(widths, left, right, layout.title.bottom, rowHeight);
    double bandBottom = layout.title.bottom;
    for (const gfx::Rect& box : layout.legend) {
        bandBottom = std::max(bandBottom, box.bottom);
    }
    // The unit stands over the value labels, beside the legend's first row.
    const double plotTop = std::max(bandBottom, layout.title.bottom + rowHeight) + 6.0;
    layout.plot = gfx::Rect{left, plotTop, right, plotTop + std::max(0.0, m_Height)};
    layout.unit = gfx::Rect{m_X, layout.title.bottom, left - 15.0, plotTop - 4.0};

    double maximum = 0.0;
    double minimum = 0.0;
    std::size_t longest = 0;
    GetChartExtremes(picture, maximum, minimum, longest);
    layout.axis = BarCountAxis(maximum);
    const gfx::Font axisFont = report::PointFont(kChartPainterFace, 12);
    const double axisLine = report::MeasureString(g, L"0", axisFont).height;
    // One box more than there are divisions, from the bottom up, as both ends of the axis are
    // labelled. DrawBarChart reads them with the same index and must count the same way.
    for (int i = 0; i <= layout.axis.divisions; ++i) {
        const double y = layout.plot.bottom - layout.plot.Height() * i / layout.axis.divisions;
        layout.valueLabels.push_back(gfx::Rect{m_X, y - axisLine / 2.0, left - 8.0, y + axisLine / 2.0});
    }
    // Two lines high, for time labels that break into two; the totals follow below them.
    layout.timeLabels = gfx::Rect{left, layout.plot.bottom + 15.0, right, layout.plot.bottom + 15.0 + 2.0 * axisLine};
    layout.totals = gfx::Rect{left, layout.timeLabels.bottom + 4.0, right, layout.timeLabels.bottom + 4.0 + axisLine};

    // The bars of an interval stand side by side in its middle, a tenth of it free
    // on either side; a count of 0 has no bar.
    const double interval = layout.plot.Width() / static_cast<double>(kBarIntervals);
    const std::size_t curves = picture.curves.size();
    // With intervals 80 units wide and two curves a bar is 32 wide. In the second interval the
    // bars begin at 88 and 120 from the plot's left and end at 152, 8 units before the next
    // interval. A missing curve still counts, so its slot stays empty and the others keep their
    // places.
    const double barWidth = curves > 0 ? interval * 0.8 / static_cast<double>(curves) : 0.0;
    for (std::size_t c = 0; c < curves; ++c) {
        const CZVTrendCurve* curve = picture.curves[c];
        if (curve == nullptr) {
            continue;
        }
        for (std::size_t j = 0; j < curve->values.size() && j < kBarIntervals; ++j) {
            const float value = curve->values[j];
            if (!HasValue(value) || !(value > 0.0f)) {
                continue;
            }
            // The axis comes from the stored maximum of the curves, so a value above it is cut at
            // the top instead of leaving the plot.
            const double height =
                std::min(static_cast<double>(value), layout.axis.top) / layout.axis.top * layout.plot.Height();
            const double barLeft = layout.plot.left + interval * (static_cast<double>(j) + 0.1) +
                                   barWidth * static_cast<double>(c);
            layout.bars.push_back({gfx::Rect{barLeft, layout.plot.bottom - height, barLeft + barWidth,
                                             layout.plot.bottom},
                                   report::FromColorRef(curve->color), c, j});
        }
    }
    return layout;
}

// Returns 0 when there is no context and nothing was drawn, otherwise 1, also for a picture
// without curves.
int CReportChartPainter::DrawBarChart(const CZVTrendPic& picture)
{
    if (m_Graphics == nullptr) {
        return 0;
    }
    gfx::Context& g = *m_Graphics;
    const BarLayout layout = ComputeBarLayout(picture);
    const gfx::Rect& plot = layout.plot;
    report::DrawString(g, picture.title, layout.title, Style(report::PointFont(kChartPainterFace, 20), Align::Center));

    const gfx::Font nameFont = report::PointFont(kChartPainterFace, 14);
    for (std::size_t i = 0; i < picture.curves.size() && i < layout.legend.size(); ++i) {
        const CZVTrendCurve* curve = picture.curves[i];
        if (curve == nullptr) {
            continue;
        }
        const gfx::Rect& box = layout.legend[i];
        report::FillBox(g, gfx::Rect::FromSize(box.left, box.top + (box.Height() - 15.0) / 2.0, report::kSwatchWidth, 15.0),
                        report::FromColorRef(curve->color));
        report::DrawString(g, curve->name,
                           gfx::Rect{box.left + report::kSwatchWidth + report::kSwatchGap, box.top, box.right, box.bottom},
                           Style(nameFont, Align::Near, Align::Center));
    }

    const gfx::Font axisFont = report::PointFont(kChartPainterFace, 12);
    report::DrawString(g, picture.unit, layout.unit, Style(axisFont, Align::Far, Align::Far));
    report::Stroke minor{report::Argb(255, 210, 210, 210), 1.0};
    minor.dotted = true;
    const report::Stroke major{report::Argb(255, 200, 200, 200), 1.0};
    // A division line at every whole step, with its count beside it.
    for (int i = 0; i <= layout.axis.divisions; ++i) {
        const double y = plot.bottom - plot.Height() * i / layout.axis.divisions;
        report::DrawLine(g, plot.left, y, plot.right, y, major);
        // The top is a whole step times the divisions, so each label is a whole number and needs
        // no decimals.
        report::DrawString(g, report::FormatFixed(layout.axis.top * i / layout.axis.divisions, 0),
                           layout.valueLabels[static_cast<std::size_t>(i)], Style(axisFont, Align::Far, Align::Center));
    }
    // Eight intervals of the picture's whole step, in whole seconds, each line labelled
    // with its local time.
    const std::int64_t interval = report::ToInt64Clamped(std::trunc(picture.step)) / static_cast<std::int64_t>(kBarIntervals);
    const double half = plot.Width() / (2.0 * kBarIntervals);
    // Ten parts to an interval, both edges included. Every tenth line bounds an interval and
    // carries a label in a box one interval wide, so neighbouring boxes meet without overlapping.
    for (std::size_t i = 0; i <= kBarIntervals * 10; ++i) {
        const double x = plot.left + plot.Width() * static_cast<double>(i) / (kBarIntervals * 10.0);
        report::DrawLine(g, x, plot.top, x, plot.bottom, i % 10 == 0 ? major : minor);
        if (i % 10 == 0) {
            const std::int64_t time = report::AddClamped(picture.startTime, interval * static_cast<std::int64_t>(i / 10));
            report::DrawString(g, report::AxisTimeLabel(time),
                               gfx::Rect{x - half, layout.timeLabels.top, x + half, layout.timeLabels.bottom},
                               Style(axisFont, Align::Center));
        }
    }
    for (const CountBar& bar : layout.bars) {
        report::FillBox(g, bar.rect, bar.color);
    }
    report::DrawFrame(g, plot, report::Stroke{report::kBlack, 2.0});
    report::DrawString(g, BarTotalsText(picture), layout.totals, Style(axisFont, Align::Far));
    return 1;
}
