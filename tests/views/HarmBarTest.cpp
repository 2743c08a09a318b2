// The bars of a harmonic selection fetched from a generated folder through the
// statistic model, answered from the harmonic data collector.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "ViewsTestSupport.h"
#include "controls/BarChart.h"
#include "platform/base/Encoding.h"
#include "views/HarmBar.h"

namespace {

using viewstest::HarmFolder;
// Twelve records, which the checks on the 95 % value rely on: their fixed index 10 must change
// with this count.
constexpr std::uint64_t kRecords = HarmFolder::kRecords;

// Builds a selection of 28 bars: 3 to 27 for the orders first, then 0, 1 and 2 for THD, DC and K
// factor, so the extras end up at the right of the chart. The ticked numbers are bar numbers, not
// orders: for item 2000, bar 6 is order 4.
CHarmSelection Selection(std::uint32_t itemId, std::vector<std::uint32_t> ticked, std::uint32_t mode)
{
    CHarmSelection selection;
    selection.itemId = itemId;
    for (std::uint32_t b = 3; b < 28; ++b) {
        selection.bars.push_back(b);
    }
    selection.bars.insert(selection.bars.end(), {0, 1, 2});
    for (const std::uint32_t b : ticked) {
        selection.ticked[b] = 1;
    }
    selection.mode = mode;
    // Phases count from 0, so 1 is L2.
    selection.phase = 1;
    selection.valueType = 1;  // ratio
    selection.thdItemId = itemId == 2000 ? 24 : 6000;
    selection.dcItemId = itemId == 2000 ? 25 : 6001;
    selection.kfItemId = 23;
    return selection;
}

// Both ends are included: 25 to 49 gives 25 labels.
std::vector<std::wstring> Range(int first, int last)
{
    std::vector<std::wstring> labels;
    for (int n = first; n <= last; ++n) {
        labels.push_back(std::to_wstring(n));
    }
    return labels;
}

std::vector<std::wstring> Join(std::vector<std::wstring> a, const std::vector<std::wstring>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Checks which bars come back, by label alone. Mode 0 yields just the ticked bars; mode 1 adds the
// orders beyond the ticked range without any tick. A ticked item the folder has no data for is
// left out instead of shown as zero, as with the K factor and the current harmonics.
TEST(HarmBar, LabelsOfTickedOrdersOtherOrdersAndExtras)
{
    HarmFolder folder;
    struct Case {
        const char* row;
        CHarmSelection selection;
        std::vector<std::wstring> labels;
    };
    const Case cases[] = {
        {"nothing ticked, mode 0", Selection(2000, {}, 0), {}},
        {"orders 2 and 4 with THD and DC", Selection(2000, {4, 6, 0, 1}, 0), {L"2", L"4", L"THD", L"DC"}},
        {"K factor without data gives no bar", Selection(2000, {3, 2}, 0), {L"1"}},
        {"interharmonics number from 0, other orders 25 to 49", Selection(3000, {3}, 1),
         Join({L"0"}, Range(25, 49))},
        {"high orders in mode 1: 26 to 35", Selection(4000, {}, 1), Range(26, 35)},
        {"current harmonics are not in the data", Selection(7000, {4, 0}, 0), {}},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> labels;
        for (const CHarmBar& bar : FetchHarmBars(c.selection, folder.model)) {
            labels.push_back(bar.label);
        }
        EXPECT_EQ(labels, c.labels) << c.row;
    }
}

// Recomputes each statistic from the generator's own values, so an error in reading the item file
// or in picking the kind or channel shows up as a different number.
TEST(HarmBar, ValuesAreTheStatisticsOfTheItemFile)
{
    HarmFolder folder;
    const std::vector<CHarmBar> bars = FetchHarmBars(Selection(2000, {6}, 0), folder.model);  // order 4
    ASSERT_EQ(bars.size(), 1u);
    // ESIN_V_HARM_4 is item 28; its ratio is the second kind, L2 the second channel.
    const std::uint32_t index = gen::FloatIndexOf(folder.options.items, 28) + 4 + 1;
    std::vector<double> maxima, minima, averages;
    for (std::uint64_t r = 0; r < kRecords; ++r) {
        // The second argument picks the statistic: 0 for maxima, 1 for minima, 2 for averages. The
        // bar takes the largest maximum, the smallest minimum and the mean of the averages.
        maxima.push_back(gen::StatisticValue(r, 0, index));
        minima.push_back(gen::StatisticValue(r, 1, index));
        averages.push_back(gen::StatisticValue(r, 2, index));
    }
    // The 95 % value is picked by rank, so the averages must be in ascending order. 11.4 + 0.5 =
    // 11.9 is cut to rank 11, which is index 10.
    std::sort(averages.begin(), averages.end());
    EXPECT_NEAR(bars[0].maximum, *std::max_element(maxima.begin(), maxima.end()), 0.001);
    EXPECT_NEAR(bars[0].minimum, *std::min_element(minima.begin(), minima.end()), 0.001);
    EXPECT_NEAR(bars[0].average, std::accumulate(averages.begin(), averages.end(), 0.0) / kRecords, 0.001);
    EXPECT_NEAR(bars[0].cp95, averages[10], 0.001) << "rank 12 × 0.95 + 0.5 = 11";
}

// A folder read through its block files (no item files) gives the bars its item files
// give: the 95 % value is that of the interval averages in both, never that of the
// interval maxima.
TEST(HarmBar, ABlockOnlyFolderGivesTheBarsOfItsItemFiles)
{
    HarmFolder converted;
    // Built from the same options as the converted folder, so both hold the same generated values
    // and differ only in how they are read.
    viewstest::LoadedFolder blocks(converted.options);
    for (const std::uint32_t valueType : {0u, 1u}) {
        SCOPED_TRACE(valueType == 0 ? "RMS" : "ratio");
        CHarmSelection selection = Selection(2000, {3, 4, 6, 0, 1}, 0);  // orders 1, 2, 4, THD, DC
        // The bars come back as orders 1, 2 and 4, then THD and DC, which puts order 4 at position
        // 2 for the check by hand below.
        selection.valueType = valueType;
        const std::vector<CHarmBar> expected = FetchHarmBars(selection, converted.model);
        const std::vector<CHarmBar> shown = FetchHarmBars(selection, blocks.model);
        ASSERT_EQ(shown.size(), expected.size());
        ASSERT_EQ(shown.size(), 5u);
        for (std::size_t b = 0; b < shown.size(); ++b) {
            const std::string bar = platform::WideToUtf8(shown[b].label);
            EXPECT_EQ(shown[b].label, expected[b].label);
            EXPECT_NEAR(shown[b].maximum, expected[b].maximum, 0.001) << bar;
            EXPECT_NEAR(shown[b].minimum, expected[b].minimum, 0.001) << bar;
            EXPECT_NEAR(shown[b].average, expected[b].average, 0.001) << bar;
            EXPECT_NEAR(shown[b].cp95, expected[b].cp95, 0.001) << bar;
        }
        // Order 4 (item 28) of L2 by hand: the 95 % value of its averages.
        const std::uint32_t index = gen::FloatIndexOf(converted.options.items, 28) + 4 * valueType + 1;
        // An item holds four channels per kind of value, so the index moves by 0 for RMS and by 4
        // for the ratio, then by 1 for L2. The maxima are collected just to prove that their 95 %
        // value differs; if the two were equal, the last check could not tell which was used.
        std::vector<float> averages, maxima;
        for (std::uint64_t r = 0; r < kRecords; ++r) {
            averages.push_back(gen::StatisticValue(r, 2, index));
            maxima.push_back(gen::StatisticValue(r, 0, index));
        }
        std::sort(averages.begin(), averages.end());
        std::sort(maxima.begin(), maxima.end());
        ASSERT_NE(averages[10], maxima[10]) << "the fixture tells the two apart";
        EXPECT_NEAR(shown[2].cp95, averages[10], 0.001) << "rank 12 × 0.95 + 0.5 = 11";
    }
}

TEST(HarmBar, ChartSeriesFollowTheShownStatistics)
{
    // Returns the text number in brackets, so the expected names hold in whatever language is
    // loaded.
    const auto text = [](unsigned id) { return L"<" + std::to_wstring(id) + L">"; };
    // The numbers stand for maximum, minimum, average and 95 % value, in the order of the shown
    // flags below.
    const std::vector<CHarmBar> bars = {{3.0f, 1.0f, 2.0f, 2.5f, L"2"}, {1.5f, 0.5f, 1.0f, 1.25f, L"THD"}};
    struct Case {
        const char* row;
        std::array<std::uint32_t, 4> shown;  // maximum, minimum, average, 95 %
        std::size_t barCount;
        std::vector<std::wstring> names;
        std::vector<gfx::Color> colors;
    };
    const Case cases[] = {
        {"all four", {1, 1, 1, 1}, 2, {L"<6126>", L"<6127>", L"<6128>", L"<6129>"},
         {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 0, 255}}},
        {"only the 95 % value: one magenta series", {0, 0, 0, 1}, 2, {L"<6129>"}, {{255, 0, 255}}},
        {"no bars: no series, the title stays", {1, 1, 1, 1}, 0, {}, {}},
    };
    for (const Case& c : cases) {
        CHarmSelection selection = Selection(2000, {}, 0);
        selection.showMaximum = c.shown[0];
        selection.showMinimum = c.shown[1];
        selection.showAverage = c.shown[2];
        selection.showCp95 = c.shown[3];
        controls::BarChart chart;
        chart.valueTitle = {true, L"before"};
        // An old series and title are put in first to show what the fill replaces: the series goes
        // even when there are no bars, while the title changes only when there are some.
        chart.AddSeries(L"old", {1, 2, 3});
        FillHarmChart(chart, std::vector<CHarmBar>(bars.begin(), bars.begin() + c.barCount), selection, {}, text);
        std::vector<std::wstring> names;
        std::vector<gfx::Color> colors;
        for (const controls::ChartSeries& series : chart.Series()) {
            names.push_back(series.name);
            colors.push_back(series.color);
            // Fatal, because the next line reads the second point. With no bars there is no series
            // either, so the loop body does not run.
            ASSERT_EQ(series.points.size(), c.barCount) << c.row;
            EXPECT_EQ(series.points[1].argument, L"THD") << c.row;
            EXPECT_FALSE(series.labelsVisible) << c.row;
        }
        EXPECT_EQ(names, c.names) << c.row;
        EXPECT_EQ(colors, c.colors) << c.row;
        EXPECT_TRUE(chart.legendVisible) << c.row;
        EXPECT_EQ(chart.valueTitle.text, c.barCount != 0 ? L"<6131>[%](L2)" : L"before") << c.row;
    }
    controls::BarChart chart;
    CHarmSelection selection = Selection(2000, {}, 0);
    selection.showAverage = 1;
    FillHarmChart(chart, bars, selection, {}, text);
    EXPECT_EQ(chart.Series()[0].points[0].value, 2.0) << "the average of the bar";
}

// The value type here is one higher than the selection's: a selection with 1 (ratio) is titled
// [%], which is value type 2 in this table. Item 24 gets no unit at all, just the phase.
TEST(HarmBar, ValueTitles)
{
    const auto text = [](unsigned id) { return L"<" + std::to_wstring(id) + L">"; };
    struct Case {
        std::uint32_t itemId, valueType, phase;
        const wchar_t* title;
    };
    const Case cases[] = {
        {2000, 1, 0, L"<6131>[V](L1)"}, {8000, 2, 3, L"<6135>[%](LN)"}, {12000, 1, 2, L"<6133>[kW](L3)"},
        {7000, 3, 1, L"<6132>[°](L2)"}, {4000, 1, 0, L"<6136>[V](L1)"}, {24, 1, 0, L"<6123>(L1)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HarmValueTitle(c.itemId, c.valueType, c.phase, text), c.title) << c.itemId << "/" << c.valueType;
    }
    // As each language reads: the English words stand apart from the unit and the
    // phase ("Voltage harmonics[V](L1)" ran together), the Chinese ones at one.
    const auto english = [](unsigned id) { return id == 6123 ? L"Harmonics" : L"Voltage harmonics"; };
    const auto chinese = [](unsigned id) { return id == 6123 ? L"谐波" : L"电压谐波"; };
    // The function is given no language, so the spacing has to follow from the words themselves:
    // English words get a space before the unit and the phase, Chinese ones and the bracketed
    // numbers above do not.
    EXPECT_EQ(HarmValueTitle(2000, 1, 0, english), L"Voltage harmonics [V] (L1)");
    EXPECT_EQ(HarmValueTitle(2000, 2, 3, english), L"Voltage harmonics [%] (LN)");
    EXPECT_EQ(HarmValueTitle(24, 1, 0, english), L"Harmonics (L1)");
    EXPECT_EQ(HarmValueTitle(2000, 1, 0, chinese), L"电压谐波[V](L1)");
    EXPECT_EQ(HarmValueTitle(24, 1, 0, chinese), L"谐波(L1)");
}

}  // namespace
