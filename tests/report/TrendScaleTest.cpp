/*
 * Checks how trend values become a picture's vertical axis, its plotted points and its printed
 * numbers. Curves go into a picture summary, from which ComputeTrendAxis derives the range, the
 * flat flag and the label decimals. ReduceCurve works on the raw samples instead and brings long
 * curves down to 500 buckets, by a rule that depends on the curve's kind. Rounding to thousandths
 * links the parts, so the expected values are compared with decimals and not with the nearest
 * floats. The remaining tests cover limits: samples without value, numbers too large for an
 * integer, and texts that would read as a negative zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "report/ReportFormat.h"
#include "report/TrendScale.h"

namespace {

// Marks a sample without value. It must stay out of ranges and averages, where a number this large
// would swamp the real data.
constexpr float kNoTrendValue = -5368709.0f;

// A picture of curves with the given values.
struct Picture {
    // Adding to the end of a deque does not move its earlier elements, so the curves already
    // summed up keep their addresses.
    std::deque<CZVTrendCurve> curves;
    CZVTrendPic picture{L"t", L"[V]", 0, 600, 60.0};

    // Builds one curve for each list of values. The values are set before UpdateSummary, because
    // the axis is computed from the picture, which learns of the curve there. An empty series
    // leaves the picture without any curve.
    explicit Picture(const std::vector<std::vector<float>>& series)
    {
        for (const std::vector<float>& values : series) {
            CZVTrendCurve& curve = curves.emplace_back(L"c", 0, 1.0f, CZVTrendCurve::kMaximum);
            curve.SetValues(values, 0);
            picture.UpdateSummary(curve);
        }
    }
};

TEST(TrendScale, AxisRangesMarginsAndSteps)
{
    struct Case {
        const char* name;
        std::vector<std::vector<float>> series;
        int style;
        double height;
        double minimum, maximum;
        bool flat;
        int decimals;
    };
    // The axis is divided into six equal steps. For 0 to 37 at height 350 the margin is 37 / 350 x
    // 10, about 1.06, and 38.06 / 6 rounds up to a step of 7, so the top is 42. Style 1 takes
    // about 3.17, and 40.17 / 6 still rounds up to 7, which is why both rows expect the same axis.
    const Case cases[] = {
        {"constant curves are flat about their value", {{5, 5, 5}, {5}}, 1, 350, 4.0, 6.0, true, 2},
        {"a span under 0.2 keeps the axis about the data", {{10.0f, 10.1f}}, 0, 350, 9.99, 10.17, false, 2},
        {"0 to 37: a small margin on top, six steps of 7", {{0, 37}}, 0, 350, 0.0, 42.0, false, 0},
        {"style 1 triples the margin", {{0, 37}}, 1, 350, 0.0, 42.0, false, 0},
        {"the minimum is not taken below 0 for data from 0 up", {{0.5f, 300}}, 1, 350, 0.0, 360.0, false, 0},
        {"negative minima are lowered one unit further", {{-37, 0}}, 0, 350, -39.0, 3.0, false, 0},
        {"a small span keeps its thousandths", {{0.0f, 0.25f}}, 0, 350, 0.0, 0.252, false, 2},
        {"no curve with values is flat at 0", {}, 0, 350, -1.0, 1.0, true, 2},
        {"samples without value take no part", {{kNoTrendValue, 220, 230, kNoTrendValue}}, 0, 350, 219.0, 231.0, false, 0},
    };
    for (const Case& c : cases) {
        const Picture p(c.series);
        const report::TrendAxis axis = report::ComputeTrendAxis(p.picture, c.style, c.height);
        // The tolerance covers the binary rounding of bounds such as 10.17, which a double cannot
        // hold exactly.
        EXPECT_NEAR(axis.minimum, c.minimum, 1e-9) << c.name;
        EXPECT_NEAR(axis.maximum, c.maximum, 1e-9) << c.name;
        EXPECT_EQ(axis.flat, c.flat) << c.name;
        EXPECT_EQ(axis.labelDecimals, c.decimals) << c.name;
    }
}

// Checks properties instead of exact bounds: the data lie inside the axis, the axis is not much
// wider than the data, and neighbouring labels differ in print.
TEST(TrendScale, NarrowSpansFillThePlotAndStayAtOrAboveZero)
{
    struct Case {
        const char* name;
        float low, high;
    };
    const Case cases[] = {
        {"short-term flicker", 0.27f, 0.44f},
        {"long-term flicker", 0.266f, 0.322f},
        {"power factor", 0.945f, 0.965f},
        {"frequency", 49.95f, 50.05f},
        {"K factor", 1.02f, 1.11f},
        {"unbalance from 0", 0.0f, 0.15f},
        {"unbalance near 0", 0.004f, 0.12f},
        {"thousandths", 230.001f, 230.004f},
        {"about zero", -0.05f, 0.05f},
        {"negative", -0.9f, -0.75f},
    };
    for (const Case& c : cases) {
        for (const int style : {0, 1}) {
            // The third sample lies halfway between the two, so it does not affect the range.
            const Picture p({{c.low, c.high, (c.low + c.high) / 2}});
            const report::TrendAxis axis = report::ComputeTrendAxis(p.picture, style, 332);
            // The bounds are compared at thousandths, since a float such as 0.27f is not exactly
            // 0.27 and the raw value could miss the limit by more than the tolerance.
            const double low = report::Round3(c.low);
            const double high = report::Round3(c.high);
            const double span = high - low;
            const std::string what = std::string(c.name) + " style " + std::to_string(style);
            EXPECT_FALSE(axis.flat) << what;
            EXPECT_LE(axis.minimum, low + 1e-9) << what << ": the data stand on the axis";
            EXPECT_GE(axis.maximum, high - 1e-9) << what;
            if (c.low >= 0.0f) {
                EXPECT_GE(axis.minimum, 0.0) << what << ": a quantity that is never negative";
            }
            EXPECT_LE(axis.maximum - axis.minimum, 4.0 * span + 1e-9) << what << ": within a few spans";
            // Seven different labels.
            std::vector<std::wstring> labels;
            // Six steps have seven ends. In the thousandths case the span is 0.003, so the axis is
            // at most 0.012 wide and a step at most 0.002; labels with two decimals would repeat.
            for (int i = 0; i <= 6; ++i) {
                labels.push_back(report::FormatFixed(axis.minimum + (axis.maximum - axis.minimum) * i / 6.0,
                                                     axis.labelDecimals));
                // Comparing neighbours is enough, because the values grow from label to label.
                EXPECT_TRUE(i == 0 || labels[i] != labels[i - 1]) << what << ": label " << i;
            }
        }
    }
}

TEST(TrendScale, MarginsBeforeTheRoundingFollowTheStyle)
{
    // 100 to 1000 over 300 units: the margin is 900 / 300 x 10 = 30 (style 0) or 90
    // (style 1); the axis then rounds to steps of 200 below and above.
    const Picture p({{100, 1000}});
    // With style 0 the data and margin span 70 to 1030, with style 1 they span 10 to 1090. Both
    // fit into 0 to 1200.
    const report::TrendAxis plain = report::ComputeTrendAxis(p.picture, 0, 300);
    const report::TrendAxis wide = report::ComputeTrendAxis(p.picture, 1, 300);
    EXPECT_EQ(plain.minimum, 0.0) << "70 rounded down to whole hundreds";
    EXPECT_EQ(plain.maximum, 1200.0);
    EXPECT_EQ(wide.minimum, 0.0) << "10 rounded down";
    EXPECT_EQ(wide.maximum, 1200.0);
}

TEST(TrendScale, HugeAndNonNumericValuesNeverOverflow)
{
    const float huge = std::numeric_limits<float>::max();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each input upsets a different calculation. The span of the first exceeds the float range.
    // For the second, adding 1 to 1e30 does not change a double, so a flat axis of value plus and
    // minus 1 would have no extent. The last two bring in values that are not finite.
    const std::vector<std::vector<std::vector<float>>> inputs = {
        {{-huge, huge}},
        {{1e30f, 1e30f}},
        {{1e30f, 2e30f}},
        {{nan, 1, nan}},
        {{std::numeric_limits<float>::infinity(), 3}},
    };
    for (const auto& series : inputs) {
        const Picture p(series);
        // The margin divides the span by the plot height, so height 0 must not let an infinity or
        // NaN into the bounds.
        const report::TrendAxis axis = report::ComputeTrendAxis(p.picture, 1, 0);  // a plot without height too
        EXPECT_TRUE(std::isfinite(axis.minimum));
        EXPECT_TRUE(std::isfinite(axis.maximum));
        EXPECT_GT(axis.maximum, axis.minimum);
    }
    // Both numbers lie above the largest 64-bit integer, about 9.22e18, and must end at the same
    // limit; converting them directly would be undefined. NaN gives 0, and fractions are cut
    // toward zero.
    EXPECT_EQ(report::ToInt64Clamped(1e300), report::ToInt64Clamped(9.3e18));
    EXPECT_EQ(report::ToInt64Clamped(std::nan("")), 0);
    EXPECT_EQ(report::ToInt64Clamped(-2.9), -2);
    // Two below the sum's limit is not enough room for 5, so the result stops at the maximum
    // instead of overflowing.
    EXPECT_EQ(report::AddClamped(std::numeric_limits<std::int64_t>::max() - 1, 5),
              std::numeric_limits<std::int64_t>::max());
}

TEST(TrendScale, CurvesReduceToFiveHundredBucketsByKind)
{
    // 2000 samples: sample i holds i, so each of the 500 buckets holds four
    // consecutive values 4b .. 4b + 3.
    std::vector<float> values(2000);
    std::iota(values.begin(), values.end(), 0.0f);
    struct Case {
        std::uint32_t kind;
        double first;  // value of bucket 0
        double last;   // value of bucket 499
    };
    // Bucket 0 holds 0, 1, 2, 3: the maximum is 3, the minimum 0, the average 6 / 4 = 1.5, and the
    // middle is the second sample, 1. Bucket 499 holds 1996 to 1999 and follows the same pattern.
    for (const Case c : {Case{CZVTrendCurve::kMaximum, 3, 1999}, Case{CZVTrendCurve::kMinimum, 0, 1996},
                         Case{CZVTrendCurve::kAverage, 1.5, 1997.5}, Case{CZVTrendCurve::kMiddle, 1, 1997}}) {
        const std::vector<report::PlotPoint> points = report::ReduceCurve(values, c.kind);
        ASSERT_EQ(points.size(), 500u) << c.kind;
        EXPECT_EQ(points.front().value, c.first) << c.kind;
        EXPECT_EQ(points.back().value, c.last) << c.kind;
        // The position does not depend on the kind: the maximum 1999 is also plotted at 1997, the
        // second sample of its bucket.
        EXPECT_EQ(points.back().position, 1997) << "the bucket's middle sample places it";
    }
}

TEST(TrendScale, ACurveOfValuesKeepsBothExtremesOfEachBucket)
{
    // A flicker series: the lowest and the highest value fall in one bucket, and
    // both are plotted there at their own samples, in their order.
    std::vector<float> values(2000, 0.35f);
    // With four samples a bucket, 801 and 802 both fall in bucket 200, samples 800 to 803. The
    // highest comes first, so a fixed order of minimum before maximum would fail the position
    // check below.
    values[801] = 0.44f;
    values[802] = 0.27f;
    const std::vector<report::PlotPoint> points = report::ReduceCurve(values, CZVTrendCurve::kValues);
    // The starting values lie outside the data, which run from 0.27 to 0.44, so the first point
    // replaces both.
    double lowest = 1;
    double highest = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        lowest = std::min(lowest, points[i].value);
        highest = std::max(highest, points[i].value);
        EXPECT_TRUE(i == 0 || points[i].position > points[i - 1].position) << "in the order of the samples";
    }
    // Exact equality holds only because the points carry values rounded to thousandths as doubles;
    // 0.27f widened to a double differs from 0.27.
    EXPECT_EQ(lowest, 0.27);
    EXPECT_EQ(highest, 0.44);
    EXPECT_LE(points.size(), 1000u) << "two points a bucket at most";
    // Looks a point up by the sample's own position, which here replaces the middle of the bucket.
    const auto at = [&points](double position) {
        return std::find_if(points.begin(), points.end(), [position](const report::PlotPoint& p) { return p.position == position; });
    };
    ASSERT_NE(at(801), points.end());
    EXPECT_EQ(at(801)->value, 0.44);
    ASSERT_NE(at(802), points.end());
    EXPECT_EQ(at(802)->value, 0.27);
}

TEST(TrendScale, BucketsCoverEverySampleOnce)
{
    // Uneven counts: the buckets still reach the last sample, which alone is 1.
    for (const std::size_t count : {501u, 1001u, 1999u, 12345u}) {
        std::vector<float> values(count, 0.0f);
        values.back() = 1.0f;
        // With the maximum, a bucket is 1 exactly if it contains the last sample. For 501 samples
        // the 500 buckets cannot all be the same size, and the one left over must not be lost.
        const std::vector<report::PlotPoint> points = report::ReduceCurve(values, CZVTrendCurve::kMaximum);
        ASSERT_EQ(points.size(), 500u) << count;
        EXPECT_EQ(points.back().value, 1.0) << count;
        // The other buckets add 0, so the sum counts those that reach the last sample; 2 would
        // mean that it was used twice.
        double ones = 0;
        for (const report::PlotPoint& p : points) {
            ones += p.value;
        }
        EXPECT_EQ(ones, 1.0) << count << ": only one bucket holds the last sample";
    }
}

TEST(TrendScale, ShortCurvesKeepEverySampleAndBreakAtSamplesWithoutValue)
{
    const std::vector<report::PlotPoint> points =
        report::ReduceCurve({1.23456f, kNoTrendValue, -0.0004f}, CZVTrendCurve::kMaximum);
    // A short curve gives one point a sample, and the one without value keeps its place as an
    // invalid point, so the line can break there.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(points[0].valid);
    EXPECT_NEAR(points[0].value, 1.235, 1e-12) << "at the thousandth \"%.3f\" prints";
    EXPECT_FALSE(points[1].valid);
    // -0.0004 rounds to zero at thousandths.
    EXPECT_EQ(points[2].value, 0.0);
    EXPECT_TRUE(report::ReduceCurve({}, CZVTrendCurve::kMaximum).empty());

    // Buckets hold two samples here, and only the last, 998 and 999, has a value. Its average must
    // be 2, taken over the valid sample alone.
    std::vector<float> gap(1000, kNoTrendValue);
    gap[999] = 2;
    const std::vector<report::PlotPoint> reduced = report::ReduceCurve(gap, CZVTrendCurve::kAverage);
    EXPECT_FALSE(reduced[0].valid) << "a bucket without any value is a gap";
    EXPECT_TRUE(reduced[499].valid);
    EXPECT_EQ(reduced[499].value, 2.0);
}

TEST(TrendScale, ValueTexts)
{
    struct Case {
        double value;
        int decimals;
        const wchar_t* text;
    };
    // The sign goes only when the printed digits are all zero: -0.04 at one decimal reads 0.0,
    // while -0.05 prints as -0.1 and keeps it. NaN has a text of its own, two dashes.
    for (const Case c : {Case{-0.0001, 3, L"0.000"}, Case{-0.0, 0, L"0"}, Case{-0.04, 1, L"0.0"},
                         Case{-0.004, 2, L"0.00"}, Case{-0.05, 1, L"-0.1"}, Case{1234.5678, 3, L"1234.568"},
                         Case{std::nan(""), 2, L"--"}}) {
        EXPECT_EQ(report::FixNegativeZero(report::FormatFixed(c.value, c.decimals)), c.text) << c.value;
    }
    EXPECT_EQ(report::ValueText(-0.0002f), L"0.000");
    // Numbers replace the %d marks from left to right.
    EXPECT_EQ(report::FormatCounts(L"统计暂态告警信息:%d / %d", {32, 40}), L"统计暂态告警信息:32 / 40");
    // Other marks, %s and %n among them, stay as plain text, and so does a %d for which no number
    // is left.
    EXPECT_EQ(report::FormatCounts(L"%s %d %n %d", {1}), L"%s 1 %n %d") << "only as many numbers as given";
}

}  // namespace
