#include "report/TrendScale.h"

#include <cmath>
#include <limits>
#include <optional>

#include "report/SeriesStatistics.h"

namespace report {

namespace {

// A non-negative value in whole thousandths. The tiny allowance keeps a value such as
// 9.2, computed as 10 - 0.8 and held as 9.1999..., at 9200 rather than 9199.
double Thousandths(double value)
{
    return std::trunc(value * 1000.0 * (1.0 + 1e-12));
}

struct AxisUnit {
    double unit;  // 0: none
    int decimals;
};

// The rounding unit for a step, in thousandths.
AxisUnit UnitFor(double step)
{
    const double s = Thousandths(step);
    static constexpr double kUnits[] = {10000000.0, 1000000.0, 100000.0, 10000.0, 1000.0};
    for (const double unit : kUnits) {
        if (s > unit) {
            return {unit, 0};
        }
    }
    if (s > 100.0) {
        return {100.0, 1};
    }
    return {0.0, 2};
}

TrendAxis FlatAxis(double value)
{
    TrendAxis axis;
    axis.flat = true;
    axis.flatValue = value;
    axis.maximum = value + 1.0;
    axis.minimum = value - 1.0;
    return axis;
}

// The axis of data that span less than 0.2: six steps of a whole number of units
// (a power of ten, no finer than the thousandth the chart plots) from a multiple of
// the step at or below `low` to at or above `high`. The general rounding would lose
// the thousandths of so small a step and end the axis below the data.
TrendAxis NarrowAxis(double low, double high)
{
    // In whole thousandths, the lower end rounded down and the upper one up.
    const double bottom = std::floor(low * 1000.0 + 1e-6);
    const double top = std::max(bottom + 1.0, std::ceil(high * 1000.0 - 1e-6));
    double unit = 1.0;
    while (unit * 60.0 <= top - bottom) {
        unit *= 10.0;
    }
    double step = std::max(1.0, std::ceil((top - bottom) / 6.0 / unit)) * unit;
    double first = std::floor(bottom / step) * step;
    while (first + 6.0 * step < top) {
        step += unit;
        first = std::floor(bottom / step) * step;
    }
    TrendAxis axis;
    axis.minimum = first / 1000.0;
    axis.maximum = (first + 6.0 * step) / 1000.0;
    axis.labelDecimals = unit >= 1000.0 ? 0 : unit >= 100.0 ? 1 : unit >= 10.0 ? 2 : 3;
    return axis;
}

// The lowest and the highest value of the samples [first, end), in the order they
// occur, so that a curve of values reduced to buckets still reaches every extreme
// the picture states; one point when they are the same sample, a gap without value.
void AddBucketExtremes(const std::vector<float>& values, std::uint64_t first, std::uint64_t end,
                       std::vector<PlotPoint>& points)
{
    std::optional<std::uint64_t> low;
    std::optional<std::uint64_t> high;
    for (std::uint64_t i = first; i < end; ++i) {
        if (!HasValue(values[i])) {
            continue;
        }
        if (!low || values[i] < values[*low]) {
            low = i;
        }
        if (!high || values[i] > values[*high]) {
            high = i;
        }
    }
    if (!low) {
        points.push_back({static_cast<double>(first + (end - first - 1) / 2), 0.0, false});
        return;
    }
    for (const std::uint64_t index : {std::min(*low, *high), std::max(*low, *high)}) {
        if (points.empty() || !points.back().valid || points.back().position != static_cast<double>(index)) {
            points.push_back({static_cast<double>(index), Round3(values[index]), true});
        }
    }
}

}  // namespace

double Round3(double value)
{
    return std::round(value * 1000.0) / 1000.0;
}

std::int64_t ToInt64Clamped(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kLimit = 9.2e18;  // just inside the 64-bit range
    if (value >= kLimit) {
        return static_cast<std::int64_t>(kLimit);
    }
    if (value <= -kLimit) {
        return -static_cast<std::int64_t>(kLimit);
    }
    return static_cast<std::int64_t>(value);
}

std::int64_t AddClamped(std::int64_t start, std::int64_t offset)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(start, offset, &sum)) {
        return offset > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

TrendAxis ComputeTrendAxis(const CZVTrendPic& picture, int style, double plotHeight)
{
    double maximum = -1e9;
    double minimum = 1e9;
    bool any = false;
    for (const CZVTrendCurve* curve : picture.curves) {
        if (curve == nullptr || !curve->HasValues() || !std::isfinite(curve->maximum) ||
            !std::isfinite(curve->minimum)) {
            continue;
        }
        maximum = std::max(maximum, Round3(curve->maximum));
        minimum = std::min(minimum, Round3(curve->minimum));
        any = true;
    }
    if (!any) {
        return FlatAxis(0.0);
    }

    // The span in hundred-thousandths, whole numbers kept in double: exact as far as
    // 2^53 and without overflow beyond.
    const double high = std::trunc(maximum * 100000.0);
    const double low = std::trunc(minimum * 100000.0);
    if (high == low) {
        return FlatAxis(high / 100000.0);
    }
    // A margin in proportion to the span and the plot's height, wider for a chart
    // with its summary line; data that are never negative keep the axis at 0 at the lowest.
    double margin = plotHeight > 0 ? (maximum - minimum) / plotHeight * (style != 0 ? 30.0 : 10.0) : 0.0;
    margin = std::isfinite(margin) ? margin : 0.0;
    const bool neverNegative = std::trunc(low / 100.0) >= 0.0;
    maximum += margin;
    minimum -= margin;
    if (neverNegative && minimum < 0.0) {
        minimum = 0.0;
    }
    if (std::trunc(high / 100.0) - std::trunc(low / 100.0) < 200.0) {
        // A span under 0.2 is drawn across the plot: a fixed margin of whole units
        // would flatten it against the bottom (a power factor of 0.95 on an axis to 3).
        return NarrowAxis(minimum, maximum);
    }

    TrendAxis axis;
    if (minimum != 0.0) {
        const AxisUnit unit = UnitFor((maximum - minimum) / 6.0);
        const double m = Thousandths(std::fabs(minimum));
        if (unit.unit > 0.0) {
            const double rest = std::fmod(m, unit.unit);
            minimum = minimum > 0.0 ? (m - rest) / 1000.0 : -(m + unit.unit - rest) / 1000.0;
        } else {
            minimum = (minimum > 0.0 ? m : -m) / 1000.0;
        }
    }
    const double step = std::fabs(maximum - minimum) / 6.0;
    const AxisUnit unit = UnitFor(step);
    double s = Thousandths(step);
    if (unit.unit > 0.0) {
        s += unit.unit - std::fmod(s, unit.unit);
    }
    axis.minimum = minimum;
    axis.maximum = minimum + 6.0 * s / 1000.0;
    axis.labelDecimals = unit.decimals;
    if (!std::isfinite(axis.minimum) || !std::isfinite(axis.maximum) || !(axis.maximum > axis.minimum)) {
        // Values so large that the rounding lost the span: draw them flat.
        return FlatAxis(std::isfinite(maximum) ? maximum : 0.0);
    }
    return axis;
}

std::vector<PlotPoint> ReduceCurve(const std::vector<float>& values, std::uint32_t kind, std::uint64_t buckets)
{
    std::vector<PlotPoint> points;
    const std::uint64_t count = values.size();
    auto pointAt = [&](std::uint64_t index) {
        const float v = values[index];
        return HasValue(v) ? PlotPoint{static_cast<double>(index), Round3(v), true}
                           : PlotPoint{static_cast<double>(index), 0.0, false};
    };
    if (buckets == 0 || count <= buckets) {
        points.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i) {
            points.push_back(pointAt(i));
        }
        return points;
    }
    points.reserve(buckets);
    for (std::uint64_t b = 0; b < buckets; ++b) {
        // Bucket b holds the samples [b·n/B, (b+1)·n/B): every sample in exactly one.
        const auto first = static_cast<std::uint64_t>(static_cast<unsigned __int128>(b) * count / buckets);
        const auto end = static_cast<std::uint64_t>(static_cast<unsigned __int128>(b + 1) * count / buckets);
        const std::uint64_t middle = first + (end - first - 1) / 2;
        if (kind == CZVTrendCurve::kValues) {
            AddBucketExtremes(values, first, end, points);
            continue;
        }
        const bool byMaximum = kind == CZVTrendCurve::kMaximum;
        if (byMaximum || kind == CZVTrendCurve::kMinimum || kind == CZVTrendCurve::kAverage) {
            double best = 0.0;
            double sum = 0.0;
            std::uint64_t taken = 0;
            for (std::uint64_t i = first; i < end; ++i) {
                const float v = values[i];
                if (!HasValue(v)) {
                    continue;
                }
                if (taken == 0 || (byMaximum && v > best) ||
                    (kind == CZVTrendCurve::kMinimum && v < best)) {
                    best = v;
                }
                sum += v;
                ++taken;
            }
            const double value = kind == CZVTrendCurve::kAverage && taken > 0 ? sum / static_cast<double>(taken) : best;
            points.push_back({static_cast<double>(middle), Round3(value), taken > 0});
        } else {
            points.push_back(pointAt(middle));
        }
    }
    return points;
}

}  // namespace report
