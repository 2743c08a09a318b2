/*
 * Checks the harmonic bar chart and the alarm count chart of the report's chart painter, mostly
 * through the layouts it computes and at a few points through drawn pixels. A test builds a
 * picture of harmonic groups or count curves, asks the painter for the layout, and compares axis
 * ends, labels, bars and legend boxes with values worked out by hand. Drawing tests then sample
 * the bitmap at places taken from that same layout. The painter needs Set with a context and a
 * rectangle before it can draw; the axis, totals and extremes helpers are static and work without
 * one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/base/Encoding.h"
#include "platform/gfx/Font.h"
#include "report/ReportChartPainter.h"
#include "report/ReportDrawing.h"
#include "tests/gfx/PixelAssert.h"

namespace {

// Each reference holds blue, green and red from the high byte to the low one: 0x577AB9 is blue 87,
// green 122 and red 185, the {185, 122, 87} expected of the fourth bar.
constexpr std::uint32_t kRedRef = 0x0000FF;
constexpr std::uint32_t kGreenRef = 0x00B400;
constexpr std::uint32_t kBlueRef = 0xFF0000;
constexpr std::uint32_t kBrownRef = 0x577AB9;

// A 1000 x 432 picture surface with the painter set as the picture builders set it.
struct Surface {
    gfx::Bitmap bitmap{1000, 432};
    gfx::Context context{bitmap};
    // Starts without a surface, so the constructor has to call Set before a test draws.
    CReportChartPainter painter;

    Surface()
    {
        context.FillRect(gfx::Rect{0, 0, 1000, 432}, gfx::Color{255, 255, 255});
        // The arguments run left, width, top, height, so the rectangle spans -10 to 982 across.
        // Swapping the middle two would still compile, as they are plain numbers.
        painter.Set(&context, -10, 992, 1, 332);
    }
};

// A harmonic picture of `orders` groups; order o has the bars value(o, 0..3).
template <typename Value>
CZVHarmPic HarmPicture(std::size_t orders, Value value)
{
    // The position in this list is the index that AddValue takes, and it gives a bar its colour:
    // index 2 is the blue average.
    CZVHarmPic picture(L"-电压谐波含有率", L"[%]",
                       {{kRedRef, L"最大值"}, {kGreenRef, L"最小值"}, {kBlueRef, L"平均值"}, {kBrownRef, L"95%概率值"}});
    // Orders count from 1, as their labels do, while the groups in a layout count from 0; order 6
    // is therefore group 5.
    for (std::size_t o = 1; o <= orders; ++o) {
        CZVHarmSeries series(std::to_wstring(o));
        for (std::uint32_t i = 0; i < 4; ++i) {
            series.AddValue(value(o, i), i);
        }
        picture.AddValues(series);
    }
    return picture;
}

TEST(ReportChartPainter, PercentAxisAndTheClampAtOneHundredNineteenPointNine)
{
    Surface s;
    const CZVHarmPic picture = HarmPicture(24, [](std::size_t o, std::uint32_t i) {
        return o == 1 ? (i == 0 ? 150.0f : 100.0f) : 2.0f;
    });
    // With 1 as the second argument the axis is fixed at 0 to 120 whatever the values are; the
    // tests that pass 0 get an axis fitted to the data.
    const CReportChartPainter::HarmLayout layout = s.painter.ComputeHarmLayout(picture, 1);
    EXPECT_EQ(layout.minimum, 0.0);
    EXPECT_EQ(layout.maximum, 120.0);
    EXPECT_EQ(CReportChartPainter::HarmAxisLabels(layout, 1),
              (std::vector<std::wstring>{L"120", L"100", L"80", L"60", L"40", L"20", L"0.0"}));
    // 24 groups of 4 bars, stored group after group, so bar j of group g is at 4 * g + j.
    ASSERT_EQ(layout.bars.size(), 96u);
    const double plotHeight = layout.plot.Height();
    // On a plot 332 units high, 119.9 / 120 gives about 331.7, so the bar cut short stays just
    // below the top edge of the frame.
    EXPECT_NEAR(layout.bars[0].rect.Height(), 119.9 / 120.0 * plotHeight, 1e-3) << "150 % drawn as 119.9 %";
    EXPECT_NEAR(layout.bars[1].rect.Height(), 100.0 / 120.0 * plotHeight, 1e-3);
    for (const CReportChartPainter::HarmBar& bar : layout.bars) {
        EXPECT_EQ(bar.rect.bottom, layout.plot.bottom) << "bars stand on the plot's bottom";
        EXPECT_GE(bar.rect.top, layout.plot.top);
    }
}

TEST(ReportChartPainter, GroupsShareThePlotAndBarsStandSideBySide)
{
    Surface s;
    // The values run from 1 for order 1, bar 0, to 24 + 3 = 27 for the last bar, which gives the
    // axis check its span of 26.
    const CZVHarmPic picture = HarmPicture(24, [](std::size_t o, std::uint32_t i) { return static_cast<float>(o + i); });
    const CReportChartPainter::HarmLayout layout = s.painter.ComputeHarmLayout(picture, 0);
    EXPECT_EQ(layout.plot.left, 80.0);
    EXPECT_EQ(layout.plot.right, 982.0);
    ASSERT_EQ(layout.groups.size(), 24u);
    // The plot is 982 - 80 = 902 wide, about 37.6 for each group, which leaves room for four bars
    // of 8 units.
    const double groupWidth = 902.0 / 24.0;
    for (std::size_t g = 0; g < 24; ++g) {
        EXPECT_NEAR(layout.groups[g].left, 80.0 + groupWidth * static_cast<double>(g), 1e-9);
    }
    ASSERT_EQ(layout.bars.size(), 96u);
    const std::vector<gfx::Color> colors = {{255, 0, 0}, {0, 180, 0}, {0, 0, 255}, {185, 122, 87}};
    for (std::size_t j = 0; j < 4; ++j) {
        const CReportChartPainter::HarmBar& bar = layout.bars[4 * 5 + j];  // order 6
        EXPECT_EQ(bar.group, 5u);
        EXPECT_EQ(bar.rect.Width(), 8.0);
        EXPECT_NEAR(bar.rect.left, layout.bars[20].rect.left + 8.0 * static_cast<double>(j), 1e-9);
        EXPECT_EQ(bar.color, colors[j]) << "the colour of the legend item the bar names";
    }
    // The axis: the largest value plus a margin of span / plot height x 40.
    const double span = 27.0 - 1.0;
    // With a plot height of 332 the margin is 26 / 332 * 40, about 3.13, so the axis ends near
    // 30.13 and the highest bar keeps 40 units of space above it.
    EXPECT_NEAR(layout.maximum, 27.0 + span / layout.plot.Height() * 40.0, 1e-4);
    EXPECT_EQ(layout.minimum, 1.0);
    EXPECT_EQ(layout.upperDecimals, 2);
    EXPECT_NEAR(layout.bars[0].rect.Height(), 0.0, 1e-9) << "the smallest value stands at the bottom";

    // Fifty orders do not fit eight-unit bars: they narrow to share their group.
    const CZVHarmPic many = HarmPicture(50, [](std::size_t, std::uint32_t) { return 1.0f; });
    const CReportChartPainter::HarmLayout narrow = s.painter.ComputeHarmLayout(many, 1);
    // 902 / 50 leaves 18.04 for a group, less than the 32 that four full bars need, so each bar
    // shrinks to 4.51.
    EXPECT_NEAR(narrow.bars[0].rect.Width(), 902.0 / 50.0 / 4.0, 1e-9);
    EXPECT_LE(narrow.bars[3].rect.right, narrow.groups[0].right + 1e-9);
}

TEST(ReportChartPainter, RangesOfEqualSmallAndMissingValues)
{
    Surface s;
    struct Case {
        const char* name;
        CZVHarmPic picture;
        double minimum, maximum;
        int decimals;
        std::size_t bars;
    };
    // Stands for a missing value in harmonic pictures: it makes no bar and has no say in the
    // range.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Equal values have no span to take a margin from, so the axis is given 6 units, from 3 to 9.
    // The small values span 0.023, and 0.023 / 332 * 40 adds about 0.0028 above 0.024. With
    // nothing to measure, the axis falls back to 0 to 6.
    Case cases[] = {
        {"equal values: minimum to minimum + 6", HarmPicture(24, [](std::size_t, std::uint32_t) { return 3.0f; }), 3, 9,
         2, 96},
        {"small values get four decimals", HarmPicture(24, [](std::size_t o, std::uint32_t) { return 0.001f * o; }),
         0.001, 0.024 + 0.023 / 332 * 40, 4, 96},
        {"no value at all", HarmPicture(24, [nan](std::size_t, std::uint32_t) { return nan; }), 0, 6, 2, 0},
        {"no groups", HarmPicture(0, [](std::size_t, std::uint32_t) { return 1.0f; }), 0, 6, 2, 0},
    };
    for (Case& c : cases) {
        const CReportChartPainter::HarmLayout layout = s.painter.ComputeHarmLayout(c.picture, 0);
        EXPECT_NEAR(layout.minimum, c.minimum, 1e-6) << c.name;
        EXPECT_NEAR(layout.maximum, c.maximum, 1e-4) << c.name;
        EXPECT_EQ(layout.upperDecimals, c.decimals) << c.name;
        EXPECT_EQ(layout.bars.size(), c.bars) << c.name;
        // The cases draw over one another on the same surface, which does no harm because no pixel
        // is read here.
        s.painter.DrawHarmBarChart(c.picture, 0);  // draws without fault
    }
}

TEST(ReportChartPainter, DrawnBarsShowTheirColours)
{
    Surface s;
    // The four bars of a group are 20, 40, 60 and 80, all well under the axis end of 120, so there
    // is empty ground above each one.
    const CZVHarmPic picture = HarmPicture(24, [](std::size_t, std::uint32_t i) { return 20.0f + 20.0f * i; });
    const CReportChartPainter::HarmLayout layout = s.painter.ComputeHarmLayout(picture, 1);
    s.painter.DrawHarmBarChart(picture, 1);
    // These are bars 0, 1, 2 and 3 of groups 0, 10, 23 and 23, so each legend colour is sampled
    // once, and both ends of the plot are covered.
    for (const std::size_t index : {0u, 41u, 94u, 95u}) {
        const CReportChartPainter::HarmBar& bar = layout.bars[index];
        const int x = static_cast<int>((bar.rect.left + bar.rect.right) / 2);
        const int y = static_cast<int>(bar.rect.bottom - bar.rect.Height() / 2);
        // The middle of a bar is solid fill and has to match exactly; the check above the bar
        // allows some difference from white.
        EXPECT_TRUE(gfxtest::PixelNear(s.bitmap, x, y, bar.color, 0)) << "bar " << index;
        EXPECT_TRUE(gfxtest::PixelNear(s.bitmap, x, static_cast<int>(bar.rect.top) - 3, gfx::Color{255, 255, 255}, 60))
            << "nothing above bar " << index;
    }
}

TEST(ReportChartPainter, CountAxisIsWholeAndJustHoldsTheHighestCount)
{
    struct Case {
        double maximum;
        double top;
        int divisions;
    };
    const double nan = std::nan("");
    // At most six whole steps, and a top strictly above the count: 5 fits steps of 1 up to 6, 6
    // needs steps of 2 up to 8, and 1000 needs steps of 167 up to 1002. Zero, negative and NaN
    // counts give a single step up to 1.
    for (const Case c : {Case{0, 1, 1}, Case{1, 2, 2}, Case{5, 6, 6}, Case{6, 8, 4}, Case{11, 12, 6}, Case{17, 18, 6},
                         Case{0.5, 1, 1}, Case{nan, 1, 1}, Case{-3, 1, 1}, Case{1000, 1002, 6}}) {
        const CReportChartPainter::BarAxis axis = CReportChartPainter::BarCountAxis(c.maximum);
        EXPECT_EQ(axis.top, c.top) << "highest count " << c.maximum;
        EXPECT_EQ(axis.divisions, c.divisions) << "highest count " << c.maximum;
        const double step = axis.top / axis.divisions;
        EXPECT_EQ(step, std::trunc(step)) << "whole steps for " << c.maximum;
        EXPECT_LE(axis.divisions, 6) << c.maximum;
        // Also false for NaN, for which the comparisons below could not hold.
        if (c.maximum > 0) {
            EXPECT_GT(axis.top, c.maximum) << "the highest bar stays under the frame";
            EXPECT_LE(axis.top - step, c.maximum) << "no step more than the count needs";
        }
    }
}

// An alarm chart in the top slot of a report page: the legend's entries apart, each
// name clear of the next swatch; the totals on their own line under the time labels,
// inside the chart's width; the axis in whole counts; one alarm one bar in its interval.
TEST(ReportChartPainter, AlarmChartKeepsEachPartInItsRoom)
{
    struct Case {
        const wchar_t* title;
        const wchar_t* first;
        const wchar_t* second;
    };
    // Names of growing width, from two characters to long phrases, because the legend boxes have
    // to follow the measured text and not a fixed spacing.
    for (const Case c : {Case{L"THD越限", L"电压", L"电流"}, Case{L"THD over limit", L"Voltage", L"Current"},
                         Case{L"Flicker over limit", L"Long-term flicker", L"Short-term flicker"}}) {
        const std::string name = platform::WideToUtf8(c.title);
        gfx::Bitmap page(1240, 700);
        gfx::Context context(page);
        context.FillRect(gfx::Rect{0, 0, 1240, 700}, gfx::Color{255, 255, 255});
        CReportChartPainter painter;
        painter.Set(&context, 23, 1194, 128, 350);

        CZVTrendCurve voltage(c.first, kRedRef, 1.0f, 0);
        // Eight samples give eight intervals. This curve has only zeros, so it appears in the
        // legend and the totals but makes no bar.
        voltage.SetValues({0, 0, 0, 0, 0, 0, 0, 0}, 0);
        CZVTrendCurve current(c.second, kBlueRef, 1.0f, 0);
        current.SetValues({0, 0, 0, 1, 0, 0, 0, 0}, 0);
        CZVTrendPic picture(c.title, L"次", 0, 0, 8 * 3600);
        // The order of these calls fixes the curve indices, so the curve with the alarm is number
        // 1 when its bar is checked below.
        picture.UpdateSummary(voltage);
        picture.UpdateSummary(current);
        const CReportChartPainter::BarLayout layout = painter.ComputeBarLayout(picture);

        // The legend: two entries on a row under the title, the first name ending a gap
        // before the second swatch.
        ASSERT_EQ(layout.legend.size(), 2u) << name;
        const gfx::Font nameFont = report::PointFont(report::kChartFace, 14);
        const gfx::Size firstName = report::MeasureString(context, c.first, nameFont);
        EXPECT_GE(layout.legend[0].top, layout.title.bottom) << name;
        EXPECT_LE(layout.legend[0].right, layout.legend[1].left) << name;
        // Adds up what the first entry really takes, swatch, gap and measured name, and asks for
        // at least 6 more units before the next swatch.
        EXPECT_LE(layout.legend[0].left + report::kSwatchWidth + report::kSwatchGap + firstName.width + 6.0,
                  layout.legend[1].left)
            << name << ": the first name stands apart from the second swatch";
        for (const gfx::Rect& box : layout.legend) {
            EXPECT_LE(box.bottom, layout.plot.top) << name << ": the legend above the plot";
            EXPECT_GE(box.left, layout.plot.left) << name;
            EXPECT_LE(box.right, layout.plot.right + 1e-9) << name;
        }

        // The totals under the time labels, inside the chart's width, their text whole.
        const std::wstring totals = CReportChartPainter::BarTotalsText(picture);
        // Each total is followed by a space, the last one too, and a curve without alarms is still
        // listed, with 0.
        EXPECT_EQ(totals, std::wstring(c.first) + L":0 " + c.second + L":1 ") << name;
        EXPECT_GE(layout.timeLabels.top, layout.plot.bottom) << name;
        EXPECT_GE(layout.totals.top, layout.timeLabels.bottom) << name << ": not on the plot's border";
        EXPECT_GE(layout.totals.left, 23.0) << name;
        EXPECT_LE(layout.totals.right, 23.0 + 1194.0) << name;
        EXPECT_LE(report::MeasureString(context, totals, report::PointFont(report::kChartFace, 12)).width,
                  layout.totals.Width())
            << name;

        // The axis: 0, 1, 2 for a single alarm; its labels stand at its division lines.
        EXPECT_EQ(layout.axis.top, 2.0) << name;
        EXPECT_EQ(layout.axis.divisions, 2) << name;
        ASSERT_EQ(layout.valueLabels.size(), 3u) << name;
        // Labels run from the bottom upwards, so the third is the 2 at the top, centred on the
        // plot's upper edge.
        EXPECT_NEAR((layout.valueLabels[2].top + layout.valueLabels[2].bottom) / 2.0, layout.plot.top, 1e-9) << name;
        EXPECT_LE(layout.valueLabels[0].right, layout.plot.left) << name;

        // One bar: the alarm's, in the fourth interval, half the plot high.
        ASSERT_EQ(layout.bars.size(), 1u) << name;
        const CReportChartPainter::CountBar& bar = layout.bars.front();
        // The plot is shared evenly by the eight intervals, so the bar at index 3 has to lie
        // between 3 and 4 interval widths from the left edge.
        const double interval = layout.plot.Width() / 8.0;
        EXPECT_EQ(bar.curve, 1u) << name;
        EXPECT_EQ(bar.interval, 3u) << name;
        EXPECT_GT(bar.rect.left, layout.plot.left + 3 * interval) << name;
        EXPECT_LT(bar.rect.right, layout.plot.left + 4 * interval) << name;
        // A count of 1 on an axis that ends at 2.
        EXPECT_NEAR(bar.rect.Height(), layout.plot.Height() / 2.0, 1e-9) << name;
        EXPECT_EQ(bar.rect.bottom, layout.plot.bottom) << name;

        EXPECT_EQ(painter.DrawBarChart(picture), 1) << name;
        EXPECT_TRUE(gfxtest::PixelNear(page, static_cast<int>((bar.rect.left + bar.rect.right) / 2),
                                       static_cast<int>(bar.rect.bottom - bar.rect.Height() / 2), bar.color, 0))
            << name << ": the bar is drawn in its curve's colour";
        EXPECT_EQ(gfx::MissingGlyphCount(totals + c.title, report::PointFont(report::kChartFace, 12)), 0) << name;
    }
}

TEST(ReportChartPainter, StatisticBarChartTotals)
{
    CZVTrendCurve a(L"A", kRedRef, 1.0f, 0);
    a.SetValues({1, 0, 2, 0, 0, 0, 0, 0}, 0);
    CZVTrendCurve b(L"B", kGreenRef, 1.0f, 0);
    // The fraction of 0.9 does not show in the total: 3 and 0.9 are reported as 3, so counts are
    // cut to whole numbers and not rounded up to 4.
    b.SetValues({0, 3, 0, 0, 0, 0, 0, 0.9f}, 0);
    CZVTrendPic picture(L"频率越限", L"次", 0, 8 * 3600, 8 * 3600);
    picture.UpdateSummary(a);
    picture.UpdateSummary(b);
    EXPECT_EQ(CReportChartPainter::BarTotalsText(picture), L"A:3 B:3 ");
    double maximum = 0;
    double minimum = 0;
    std::size_t longest = 0;
    // Fills its three results through references: the highest and the lowest sample over all
    // curves, then the number of samples in the longest one.
    CReportChartPainter::GetChartExtremes(picture, maximum, minimum, longest);
    EXPECT_EQ(maximum, 3.0);
    EXPECT_EQ(minimum, 0.0);
    EXPECT_EQ(longest, 8u);

    CZVTrendPic empty(L"空", L"", 0, 0, 0);
    EXPECT_EQ(CReportChartPainter::BarTotalsText(empty), L"");
    Surface s;
    EXPECT_EQ(s.painter.DrawBarChart(picture), 1);
    // A picture without curves still counts as drawn and returns 1; the 0 checked below comes from
    // a painter on which Set was not called.
    EXPECT_EQ(s.painter.DrawBarChart(empty), 1);
    EXPECT_TRUE(s.painter.ComputeBarLayout(empty).bars.empty());
    CReportChartPainter unset;
    EXPECT_EQ(unset.DrawBarChart(picture), 0) << "no surface to draw on";
}

}  // namespace
