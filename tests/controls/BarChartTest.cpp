// The bar chart apart from its window: grouping, value axis, bar geometry, hit
// tests, label switching and the picture.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/BarChart.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "tests/gfx/PixelAssert.h"

namespace {

using controls::BarChart;
using controls::ChartLayout;

constexpr gfx::Color kRed{255, 0, 0};
constexpr gfx::Color kGreen{0, 255, 0};
constexpr gfx::Color kBlue{0, 0, 255};

// Builds a chart of one to three series; more would run past the colour and name arrays. Each
// series scales the values by seriesCount - s, so with three series a value of 4 becomes 12, 8 and
// 4, and bars of different series can be told apart by height.
BarChart Harmonics(std::size_t seriesCount, const std::vector<double>& values)
{
    BarChart chart;
    const gfx::Color colors[] = {kRed, kGreen, kBlue};
    const wchar_t* names[] = {L"最大值", L"最小值", L"平均值"};
    for (std::size_t s = 0; s < seriesCount; ++s) {
        controls::ChartSeries& series = chart.AddSeries(names[s], colors[s]);
        for (std::size_t p = 0; p < values.size(); ++p) {
            // The arguments count from 2, so the first value is labelled "2".
            series.points.push_back({std::to_wstring(p + 2), values[p] * static_cast<double>(seriesCount - s)});
        }
    }
    return chart;
}

TEST(BarChart, StepsAndLabels)
{
    struct Case {
        double span;
        double step;
    };
    // The raw step, span / 5, goes up to the next 1, 2 or 5 times a power of ten: 7 / 5 = 1.4
    // becomes 2 and 230 / 5 = 46 becomes 50. A span of zero still gives a usable step of 1.
    const Case steps[] = {{1.0, 0.2}, {7.0, 2.0}, {230.0, 50.0}, {0.004, 0.001}, {0.0, 1.0}};
    for (const Case& c : steps) {
        // The tolerance scales with the step, so 0.001 is checked as strictly as 50.
        EXPECT_NEAR(BarChart::NiceStep(c.span, 5), c.step, c.step * 1e-9) << "span " << c.span;
    }
    struct Label {
        const wchar_t* format;
        double value;
        const wchar_t* text;
    };
    // -0.04 at one decimal would print as "-0.0", and the label must drop that sign. "%d" does not
    // fit a double, so it cannot be applied as it stands; the value still has to come out
    // readable.
    const Label labels[] = {{L"%.3f", 2.5, L"2.500"},  {L"%.1f", -0.04, L"0.0"},  {L"%.0f", 229.6, L"230"},
                            {L"%d", 1.23456, L"1.235"}, {L"%.3f", -1.0, L"-1.000"}};
    for (const Label& l : labels) {
        EXPECT_EQ(BarChart::FormatLabel(l.format, l.value), l.text) << static_cast<const void*>(l.format);
    }
}

// Group and bar arithmetic: groups share the plot's width, a group's bars take 70 %
// of it side by side in series order, the value axis holds 0 and every value.
TEST(BarChart, LayoutOfGroupsAndBars)
{
    struct Case {
        const char* row;
        std::size_t series;
        std::vector<double> values;
        // The range of the scaled values, widened to include 0.
        double minimum, maximum;
    };
    // The scaling by series enters the limits: in the second row 4.0 * 3 = 12, in the third -1.5 *
    // 2 = -3 and 2.0 * 2 = 4. The first row has a minimum of 0 although its only value is 3.
    const Case cases[] = {
        {"one series, one order", 1, {3.0}, 0.0, 3.0},
        {"three series, five orders", 3, {1.0, 2.0, 0.5, 4.0, 0.25}, 0.0, 12.0},
        {"negative values", 2, {-1.5, 2.0}, -3.0, 4.0},
    };
    gfx::Bitmap bitmap(600, 300);
    // Nothing is drawn in this test; the layout takes a context to work with.
    gfx::Context context(bitmap);
    const gfx::Rect client = gfx::Rect::FromSize(0, 0, 600, 300);
    for (const Case& c : cases) {
        const BarChart chart = Harmonics(c.series, c.values);
        const ChartLayout layout = chart.Layout(context, client);
        // Together the four limits say that the axis covers the data and ends less than one step
        // beyond it on either side.
        EXPECT_LE(layout.minimum, c.minimum) << c.row;
        EXPECT_GE(layout.maximum, c.maximum) << c.row;
        EXPECT_GT(layout.minimum, c.minimum - layout.step) << c.row << ": no empty step below";
        EXPECT_LT(layout.maximum, c.maximum + layout.step) << c.row << ": no empty step above";
        ASSERT_EQ(layout.bars.size(), c.series * c.values.size()) << c.row;
        EXPECT_NEAR(layout.groupWidth, layout.plot.Width() / static_cast<double>(c.values.size()), 1e-9) << c.row;
        // A group 100 wide with three series has bars of 100 * 0.7 / 3, about 23.3.
        const double barWidth = layout.groupWidth * BarChart::kGroupFill / static_cast<double>(c.series);
        const double span = layout.maximum - layout.minimum;
        // y grows downwards, so the zero line is measured up from the bottom of the plot. An axis
        // from -4 to 4 would put it at half height.
        const double zero = layout.plot.bottom - (0.0 - layout.minimum) / span * layout.plot.Height();
        for (const ChartLayout::Bar& bar : layout.bars) {
            const double value = chart.Series()[bar.series].points[bar.point].value;
            // 0.15 is half of the 30 % left free by the bars, which centres them in the group. It
            // is written out here, so it has to follow any change of kGroupFill.
            const double left = layout.plot.left + static_cast<double>(bar.point) * layout.groupWidth +
                                layout.groupWidth * 0.15 + static_cast<double>(bar.series) * barWidth;
            EXPECT_NEAR(bar.rect.left, left, 1e-6) << c.row;
            EXPECT_NEAR(bar.rect.Width(), barWidth, 1e-6) << c.row;
            EXPECT_NEAR(bar.rect.Height(), std::fabs(value) / span * layout.plot.Height(), 1e-6) << c.row;
            // A positive bar stands on the zero line with its bottom edge; a negative one hangs
            // from it by its top edge.
            EXPECT_NEAR(value >= 0 ? bar.rect.bottom : bar.rect.top, zero, 1e-6) << c.row << ": from the zero line";
        }
    }
}

TEST(BarChart, ArgumentsGroupByFirstAppearanceAndCrowdedLabelsThin)
{
    BarChart chart;
    // "2" appears in both series but is listed once, at its first place. "DC" is new in the second
    // series and goes to the end, so the arguments are not sorted.
    chart.AddSeries(L"a", kRed).points = {{L"THD", 1.0}, {L"2", 2.0}};
    chart.AddSeries(L"b", kBlue).points = {{L"2", 1.0}, {L"DC", 3.0}};
    EXPECT_EQ(chart.Arguments(), (std::vector<std::wstring>{L"THD", L"2", L"DC"}));

    BarChart crowded;
    controls::ChartSeries& series = crowded.AddSeries(L"a", kRed);
    // Fifty groups in a chart 300 wide get at most 6 each, far too little for a label like "order
    // 49", so only every so many labels can be shown.
    for (int order = 0; order < 50; ++order) {
        series.points.push_back({L"order " + std::to_wstring(order), 1.0});
    }
    gfx::Bitmap bitmap(300, 200);
    gfx::Context context(bitmap);
    const ChartLayout layout = crowded.Layout(context, gfx::Rect::FromSize(0, 0, 300, 200));
    EXPECT_GT(layout.argumentLabelEvery, 1);
    // The width has to be measured in the chart's own font, or the comparison below would be about
    // different text.
    context.SetFont(crowded.font);
    // The distance between two shown labels is the number of groups from one to the next times the
    // group width.
    EXPECT_GE(layout.argumentLabelEvery * layout.groupWidth, context.TextExtent(L"order 49").width)
        << "shown labels do not overlap";
}

// The legend, bars in their colours and the titles, all glyphs found.
TEST(BarChart, DrawsBarsLegendAndTitles)
{
    BarChart chart = Harmonics(3, {2.0, 1.0});
    chart.legendVisible = true;
    chart.valueTitle = {true, L"电压谐波[V](L1)"};
    chart.argumentTitle = {false, L"hidden"};
    // Labels are switched on for the first series only, and its bars must still show their plain
    // colour at the centre.
    chart.Series()[0].labelsVisible = true;
    gfx::Bitmap bitmap(500, 300);
    gfx::Context context(bitmap);
    const gfx::Rect client = gfx::Rect::FromSize(0, 0, 500, 300);
    chart.Draw(context, client);
    // Uses the same chart, context and client area as the drawing, so its coordinates match the
    // pixels just drawn.
    const ChartLayout layout = chart.Layout(context, client);
    ASSERT_FALSE(layout.legend.IsEmpty());
    for (const ChartLayout::Bar& bar : layout.bars) {
        // The centre of a bar is away from edges that smoothing could tint, which allows a colour
        // tolerance of 0.
        const int x = static_cast<int>((bar.rect.left + bar.rect.right) / 2.0);
        const int y = static_cast<int>((bar.rect.top + bar.rect.bottom) / 2.0);
        EXPECT_TRUE(gfxtest::PixelNear(bitmap, x, y, chart.Series()[bar.series].color, 0)) << bar.series;
    }
    // The area is drawn in by one pixel on each side, so that a frame around the legend is not
    // counted as its content.
    EXPECT_GT(gfxtest::CountOtherThan(bitmap, static_cast<int>(layout.legend.left) + 1,
                                      static_cast<int>(layout.legend.top) + 1, static_cast<int>(layout.legend.right) - 1,
                                      static_cast<int>(layout.legend.bottom) - 1, gfx::Color{255, 255, 255}),
              50)
        << "legend entries drawn";
    EXPECT_GT(layout.plot.left, 20.0) << "room for the turned value title";
    // Counting pixels cannot tell a real character from the box drawn for a missing one, so the
    // glyphs are checked separately. The list includes text this chart does not draw.
    for (const std::wstring text : {L"最大值", L"最小值", L"平均值", L"电压谐波[V](L1)", L"2.000", L"CP95值"}) {
        EXPECT_EQ(gfx::MissingGlyphCount(text, chart.font), 0) << "glyphs of the chart font";
    }
}

// A chart too low for its value title turned along the axis (a statistic view of
// the waveform-record window on a laptop's screen cut it to "/oltage harmonic RM")
// sets it whole on a line of its own at the top, clear of the legend and the bars;
// a chart tall enough keeps it turned.
TEST(BarChart, AValueTitleTooLongForTheHeightStandsWholeAcrossTheTop)
{
    for (const std::wstring title : {std::wstring(L"Voltage harmonic RMS [V] (L1)"), std::wstring(L"电压谐波含有率[%](L1)")}) {
        BarChart chart = Harmonics(3, {2.0, 1.0, 0.5});
        chart.legendVisible = true;
        chart.valueTitle = {true, title};
        EXPECT_EQ(gfx::MissingGlyphCount(title, chart.font), 0) << "glyphs of the chart font";
        gfx::Bitmap bitmap(420, 110);
        gfx::Context context(bitmap);
        context.SetFont(chart.font);
        const double width = context.TextExtent(title).width;
        const gfx::Rect low = gfx::Rect::FromSize(0, 0, 420, 110);
        // A turned title has the height less both margins to itself. If the text fitted there, the
        // checks below would say nothing about the fallback, so the test stops here.
        ASSERT_GT(width, low.Height() - 2 * BarChart::kMargin) << "the chart must be too low for the title here";
        const ChartLayout layout = chart.Layout(context, low);
        EXPECT_FALSE(layout.valueTitleTurned);
        EXPECT_GE(layout.valueTitle.left, low.left);
        EXPECT_LE(layout.valueTitle.right, low.right) << "the title is cut";
        // The full measured width shows that the title is neither shortened nor squeezed.
        EXPECT_NEAR(layout.valueTitle.Width(), width, 1e-6);
        EXPECT_LE(layout.valueTitle.bottom, layout.legend.top) << "the title runs into the legend";
        EXPECT_LE(layout.valueTitle.bottom, layout.plot.top) << "the title runs into the bars";
        chart.Draw(context, low);
        EXPECT_GT(gfxtest::CountOtherThan(bitmap, static_cast<int>(layout.valueTitle.left),
                                          static_cast<int>(layout.valueTitle.top),
                                          static_cast<int>(layout.valueTitle.right),
                                          static_cast<int>(layout.valueTitle.bottom), gfx::Color{255, 255, 255}),
                  20)
            << "the title is drawn where it stands";

        // The same chart at a height of 400 turns the title again and leaves the valueTitle
        // rectangle empty: it is filled only for a title across the top.
        gfx::Bitmap tall(420, 400);
        gfx::Context tallContext(tall);
        const ChartLayout turned = chart.Layout(tallContext, gfx::Rect::FromSize(0, 0, 420, 400));
        EXPECT_TRUE(turned.valueTitleTurned);
        EXPECT_TRUE(turned.valueTitle.IsEmpty());
    }
}

// Moving over a bar shows that bar's series labels and hides the others'.
TEST(BarChart, HitTestFindsTheBarUnderThePoint)
{
    BarChart chart = Harmonics(3, {2.0, 1.0});
    gfx::Bitmap bitmap(500, 300);
    gfx::Context context(bitmap);
    const gfx::Rect client = gfx::Rect::FromSize(0, 0, 500, 300);
    const ChartLayout layout = chart.Layout(context, client);
    for (const ChartLayout::Bar& bar : layout.bars) {
        const gfx::Point center{(bar.rect.left + bar.rect.right) / 2.0, (bar.rect.top + bar.rect.bottom) / 2.0};
        // HitTest is given the context and client area instead of a finished layout, so both must
        // be the same as those used for the layout above.
        const std::optional<ChartLayout::Bar> hit = chart.HitTest(context, client, center);
        // Stops the test before an empty result is dereferenced.
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->series, bar.series);
        EXPECT_EQ(hit->point, bar.point);
    }
    // A point in the corner lies on no bar and gives an empty result.
    EXPECT_FALSE(chart.HitTest(context, client, {1.0, 1.0}));
    // Called directly, as there is no window to pass on a mouse move. The argument is the index of
    // the series whose labels stay visible.
    chart.ShowLabelsOf(1);
    EXPECT_FALSE(chart.Series()[0].labelsVisible);
    EXPECT_TRUE(chart.Series()[1].labelsVisible);
    EXPECT_FALSE(chart.Series()[2].labelsVisible);
}

}  // namespace
