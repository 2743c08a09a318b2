/*
 * Tests the records that carry data into report pictures, without drawing anything. For trends, a
 * CZVTrendCurve finds its extremes in SetValues, and CZVTrendPic::UpdateSummary then merges them
 * into the picture's minimum, average, maximum and time of maximum, so a curve must be filled
 * before it is added. For harmonics, CZVHarmSeries gathers bars one at a time and CZVHarmPic
 * merges whole series in the same way. CPicOutputDataMgr is tested apart, as a sink that stores
 * values. Samples without a value run through all of this: they keep their position but stay out
 * of the statistics.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "report/PicOutputDataMgr.h"
#include "report/ZVHarmPic.h"
#include "report/ZVTrendPic.h"

namespace {

// Marks a sample without value. It is a whole number below 2^24 in magnitude, so a float holds it
// exactly and comparing with == is reliable.
constexpr float kNoPictureValue = -5368709.0f;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(PictureRecords, CurveExtremesAndTheFirstLargestValue)
{
    struct Case {
        const char* name;
        std::vector<float> values;
        float offset;
        float maximum, minimum;
        std::uint64_t maxIndex;
    };
    // maxIndex counts positions in the full input, gaps included: in the last case 7 is the second
    // real value but has index 3. The offset is subtracted before the extremes are taken, so 10,
    // 12, 11 less 10 gives maximum 2 and minimum 0.
    const Case cases[] = {
        {"first largest wins", {-1, 5, 5, 2}, 0, 5, -1, 1},
        {"all equal", {3, 3, 3}, 0, 3, 3, 0},
        {"offset taken off", {10, 12, 11}, 10, 2, 0, 1},
        {"samples without value keep their place", {kNoPictureValue, 4, kNaN, 7, kNoPictureValue}, 0, 7, 4, 3},
    };
    for (const Case& c : cases) {
        CZVTrendCurve curve(L"c", 0, 1.0f, CZVTrendCurve::kMaximum);
        curve.SetValues(c.values, c.offset);
        EXPECT_EQ(curve.values.size(), c.values.size()) << c.name;
        EXPECT_EQ(curve.maximum, c.maximum) << c.name;
        EXPECT_EQ(curve.minimum, c.minimum) << c.name;
        EXPECT_EQ(curve.maxIndex, c.maxIndex) << c.name;
        EXPECT_TRUE(curve.HasValues()) << c.name;
    }
    CZVTrendCurve curve(L"c", 0, 1.0f, CZVTrendCurve::kMaximum);
    curve.SetValues({kNoPictureValue, kNoPictureValue}, 0);
    EXPECT_FALSE(curve.HasValues()) << "no sample with value gives no extremes";
    EXPECT_EQ(curve.values[0], kNoPictureValue) << "the marker is not shifted by an offset";
}

TEST(PictureRecords, AnEmptySourceKeepsTheCurveAsItWas)
{
    CZVTrendCurve curve(L"c", 0, 1.0f, CZVTrendCurve::kMaximum);
    curve.SetValues({1, 9, 4}, 0);
    // An empty vector is ignored rather than clearing the curve, so the earlier values, maximum
    // and index all survive.
    curve.SetValues({}, 0);
    EXPECT_EQ(curve.values, (std::vector<float>{1, 9, 4}));
    EXPECT_EQ(curve.maximum, 9);
    EXPECT_EQ(curve.maxIndex, 1u);
}

TEST(PictureRecords, SummaryTakesEachCurvesValueByItsKind)
{
    CZVTrendCurve maximum(L"max", 0, 1, CZVTrendCurve::kMaximum);
    maximum.SetValues({1, 8, 3}, 0);
    CZVTrendCurve minimum(L"min", 0, 1, CZVTrendCurve::kMinimum);
    minimum.SetValues({-2, 0, 1}, 0);
    CZVTrendCurve average(L"avg", 0, 1, CZVTrendCurve::kAverage);
    average.SetValues({1, kNoPictureValue, 2}, 0);
    // A middle curve is listed in the picture but feeds no statistic; if it did, its 100 would
    // replace 8 as the maximum.
    CZVTrendCurve middle(L"mid", 0, 1, CZVTrendCurve::kMiddle);
    middle.SetValues({100}, 0);

    CZVTrendPic picture(L"t", L"[V]", 1000, 1180, 60.0);
    for (const CZVTrendCurve* curve : {&minimum, &middle, &maximum, &average}) {
        picture.UpdateSummary(*curve);
    }
    EXPECT_EQ(picture.summaryMax, 8);
    // The 8 is at index 1, so the time is 1000 + 1 * 60 = 1060.
    EXPECT_EQ(picture.maxTime, 1060) << "start + index of the maximum x step";
    EXPECT_EQ(picture.summaryMin, -2);
    EXPECT_EQ(picture.summaryAvg, 1.5f) << "the sample without value is not averaged";
    // The picture keeps the addresses of the curves, in the order added, so the curves must
    // outlive it.
    EXPECT_EQ(picture.curves, (std::vector<const CZVTrendCurve*>{&minimum, &middle, &maximum, &average}));
    EXPECT_EQ(picture.LongestCount(), 3u);

    CZVTrendPic withoutMaximum(L"t", L"", 1000, 2000, 60.0);
    withoutMaximum.UpdateSummary(minimum);
    // Without a maximum the time stays 0, which differs from a maximum at the very start, whose
    // time is the start time.
    EXPECT_EQ(withoutMaximum.maxTime, 0);

    // A step that is not a number or beyond the time range leaves the maximum at the start.
    for (const double step : {std::nan(""), 1e300}) {
        CZVTrendPic odd(L"t", L"", 1000, 2000, step);
        // The maximum is at index 1, so the step does enter the time. Converting NaN or 1e300 to a
        // 64-bit integer is undefined in C++, hence the fallback to the start, 1000.
        odd.UpdateSummary(maximum);
        EXPECT_EQ(odd.maxTime, 1000) << step;
    }
}

TEST(PictureRecords, SummaryIsOverAllCurvesAndLeavesOutWhatNoCurveGives)
{
    using K = CZVTrendCurve;
    struct Curve {
        std::uint32_t kind;
        std::vector<float> values;
    };
    struct Case {
        const char* name;
        std::vector<Curve> curves;
        bool signedPeaks;
        // An empty optional means that no curve gave the statistic; maxTime is then 0 for a
        // missing maximum.
        std::optional<float> minimum, average, maximum;
        std::int64_t maxTime;
    };
    // The mean of single-precision values, summed in double.
    auto mean = [](std::initializer_list<float> values) {
        // The results are compared exactly, so the sum is kept in double and narrowed once at the
        // end; adding up in float could differ in the last digit.
        double sum = 0.0;
        for (const float v : values) {
            sum += v;
        }
        return static_cast<float>(sum / static_cast<double>(values.size()));
    };
    const float phaseMean = mean({0.31f, 0.44f, 0.30f, 0.27f, 0.35f, 0.29f, 0.33f, 0.40f, 0.28f});
    const float peakMean = mean({-316.5f, -316.52f});
    // Curves of kValues feed all three statistics, the other kinds only their own. The average
    // runs over samples, not over curves: 9, 5, 7, 8 gives 29 / 4 = 7.25. With signed peaks the
    // size decides and the sign is kept: -3, 2, 1 has maximum -3 and minimum 1, where plain
    // ordering would give 2 and -3.
    const Case cases[] = {
        {"phases of values: every statistic over all of them",
         {{K::kValues, {0.31f, 0.44f, 0.30f}}, {K::kValues, {0.27f, 0.35f, 0.29f}}, {K::kValues, {0.33f, 0.40f, 0.28f}}},
         false, 0.27f, phaseMean, 0.44f, 1060},
        {"an earlier curve's highest stands against a later one's",
         {{K::kValues, {9, 5}}, {K::kValues, {7, 8}}}, false, 5.0f, 7.25f, 9.0f, 1000},
        {"of equal highest values the earliest gives the time",
         {{K::kMaximum, {1, 4}}, {K::kMaximum, {4, 2}}}, false, std::nullopt, std::nullopt, 4.0f, 1000},
        {"maxima alone give no minimum and no average",
         {{K::kMaximum, {1, 8, 3}}}, false, std::nullopt, std::nullopt, 8.0f, 1060},
        {"minima and averages alone give no maximum",
         {{K::kMinimum, {2, 1}}, {K::kAverage, {3, kNoPictureValue, 5}}}, false, 1.0f, 4.0f, std::nullopt, 0},
        {"curves without any value give nothing",
         {{K::kValues, {kNoPictureValue, kNaN}}}, false, std::nullopt, std::nullopt, std::nullopt, 0},
        {"signed peaks: extremes by magnitude, each with its sign",
         {{K::kMaximum, {-316.521f, -320.481f, -318.0f}}, {K::kMinimum, {-316.481f, -312.521f}},
          {K::kAverage, {-316.5f, -316.52f}}},
         true, -312.521f, peakMean, -320.481f, 1060},
        {"signed values", {{K::kValues, {-3, 2, 1}}}, true, 1.0f, 0.0f, -3.0f, 1000},
    };
    for (const Case& c : cases) {
        std::vector<CZVTrendCurve> curves;
        curves.reserve(c.curves.size());
        CZVTrendPic picture(L"t", L"", 1000, 1180, 60.0);
        picture.SetSignedPeaks(c.signedPeaks);
        for (const Curve& curve : c.curves) {
            curves.emplace_back(L"c", 0, 1.0f, curve.kind).SetValues(curve.values, 0);
        }
        // Curves are added only once the vector has stopped growing, because the picture stores
        // their addresses and a reallocation would leave them dangling.
        for (const CZVTrendCurve& curve : curves) {
            picture.UpdateSummary(curve);
        }
        EXPECT_EQ(picture.summaryMin, c.minimum) << c.name;
        EXPECT_EQ(picture.summaryAvg, c.average) << c.name;
        EXPECT_EQ(picture.summaryMax, c.maximum) << c.name;
        EXPECT_EQ(picture.maxTime, c.maxTime) << c.name;
    }
}

TEST(PictureRecords, HarmonicExtremesSkipValuesWithoutNumber)
{
    CZVHarmPic empty(L"t", L"[%]", {});
    empty.AddValues(CZVHarmSeries(L"1"));
    // With no values the extremes keep their starting bounds, maximum below minimum, so HasValues
    // must be asked before they are used. The empty series still counts as a group.
    EXPECT_EQ(empty.maximum, -1e8f);
    EXPECT_EQ(empty.minimum, 1e8f);
    EXPECT_FALSE(empty.HasValues());
    EXPECT_EQ(empty.series.size(), 1u);

    CZVHarmPic picture(L"t", L"[%]", {{0x0000FF, L"max"}, {0x00FF00, L"min"}});
    CZVHarmSeries first(L"1");
    // The second argument is the index of the legend item that gives the bar its name and colour.
    first.AddValue(5, 0);
    first.AddValue(kNaN, 1);
    first.AddValue(std::numeric_limits<float>::infinity(), 0);
    first.AddValue(kNoPictureValue, 1);
    first.AddValue(2, 1);
    EXPECT_EQ(first.maximum, 5);
    EXPECT_EQ(first.minimum, 2);
    EXPECT_EQ(first.values.size(), 5u) << "every bar keeps its place";
    picture.AddValues(first);
    CZVHarmSeries second(L"2");
    second.AddValue(9, 0);
    // The value still counts towards the minimum although index 7 has no legend item; only its
    // colour is missing.
    second.AddValue(-1, 7);  // names no legend item
    picture.AddValues(second);
    EXPECT_EQ(picture.maximum, 9);
    EXPECT_EQ(picture.minimum, -1);
    EXPECT_EQ(picture.GetGroupLabel(1), L"2");
    EXPECT_EQ(picture.GetGroupLabel(5), L"");
    EXPECT_EQ(picture.GetItemName(1), L"min");
    EXPECT_EQ(picture.GetBarColor(0, 0), 0x0000FFu);
    // Bar 4 of the first group is the value 2, added with legend index 1. The skipped values
    // before it hold their places, so bar positions do not shift.
    EXPECT_EQ(picture.GetBarColor(0, 4), 0x00FF00u);
    EXPECT_FALSE(picture.GetBarColor(1, 1).has_value());
    // There is no third group, and asking for one gives an empty optional.
    EXPECT_FALSE(picture.GetBarColor(2, 0).has_value());
}

TEST(PictureRecords, TheSinkKeepsEveryValueAndOffersTheWholeRange)
{
    CPicOutputDataMgr sink;
    // 1e40 is beyond the float range of about 3.4e38 and becomes infinity when stored, yet
    // AddValue still accepts it.
    for (const double v : {1.5, -5368709.0, 1e40}) {
        EXPECT_TRUE(sink.AddValue(v));
    }
    ASSERT_EQ(sink.GetValues().size(), 3u);
    EXPECT_EQ(sink.GetValues()[1], kNoPictureValue);
    EXPECT_TRUE(std::isinf(sink.GetValues()[2])) << "narrowed to a float";
    // Both start at 7, a value GetRange does not give, so the checks show that it writes both
    // outputs.
    std::int64_t first = 7;
    std::int64_t second = 7;
    sink.GetRange(&first, &second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, -1);
    // The count stays 0 while three values are held, so GetValues is the way to learn how many
    // there are.
    EXPECT_EQ(sink.GetCount(), 0u) << "nothing to read back";
    sink.Clear();
    EXPECT_TRUE(sink.GetValues().empty());
}

}  // namespace
