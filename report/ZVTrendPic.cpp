/*
 * Keeps a chart's minimum, average and maximum in step with the curves added to it. UpdateSummary
 * folds just the new curve into the running figures, while SetSignedPeaks changes how extremes
 * compare and so has Summarise clear them and fold the curves again. The sum and count live on
 * between calls, so a further curve of averages extends the average instead of replacing it.
 */
#include "report/ZVTrendPic.h"

#include <algorithm>
#include <cmath>

#include "report/SeriesStatistics.h"

CZVTrendPic::CZVTrendPic(std::wstring picTitle, std::wstring picUnit, std::int64_t start, std::int64_t end,
                         double picStep)
    : step(picStep), startTime(start), endTime(end), title(std::move(picTitle)), unit(std::move(picUnit))
{
}

void CZVTrendPic::UpdateSummary(const CZVTrendCurve& curve)
{
    curves.push_back(&curve);
    Fold(curve);
}

void CZVTrendPic::SetSignedPeaks(bool signedPeaks)
{
    m_SignedPeaks = signedPeaks;
    Summarise();
}

std::int64_t CZVTrendPic::TimeAt(std::uint64_t index) const
{
    // A time that does not fit the 64-bit time (a step that is not a number or an
    // absurd one) leaves the start time.
    const double offset = std::trunc(static_cast<double>(index) * step);
    // The bound lies below 2^63, so the cast is defined. Index 3 with a step of 0.5 gives 1.5,
    // truncated to start + 1.
    return std::isfinite(offset) && std::fabs(offset) < 9.0e18 ? startTime + static_cast<std::int64_t>(offset)
                                                               : startTime;
}

void CZVTrendPic::Summarise()
{
    summaryMax.reset();
    summaryMin.reset();
    summaryAvg.reset();
    maxTime = 0;
    m_Sum = 0.0;
    m_Count = 0;
    for (const CZVTrendCurve* curve : curves) {
        if (curve != nullptr) {
            Fold(*curve);
        }
    }
}

void CZVTrendPic::Fold(const CZVTrendCurve& curve)
{
    // The extremes compare by value, or by magnitude for signed peaks.
    auto key = [this](float v) { return m_SignedPeaks ? std::fabs(v) : v; };
    const bool values = curve.kind == CZVTrendCurve::kValues;
    const bool givesMax = values || curve.kind == CZVTrendCurve::kMaximum;
    const bool givesMin = values || curve.kind == CZVTrendCurve::kMinimum;
    const bool givesAvg = values || curve.kind == CZVTrendCurve::kAverage;
    for (std::size_t i = 0; i < curve.values.size(); ++i) {
        const float v = curve.values[i];
        if (!HasValue(v)) {
            continue;
        }
        if (givesAvg) {
            m_Sum += v;
            ++m_Count;
        }
        // Of equal values the earliest gives the time (asked only of a value that may).
        if (givesMax && (!summaryMax || key(v) >= key(*summaryMax))) {
            const std::int64_t time = TimeAt(i);
            // A tie gets this far and replaces the maximum only with an earlier time, whichever
            // curve was added first. With signed peaks, -5 at time 100 yields to +5 at time 90.
            if (!summaryMax || key(v) > key(*summaryMax) || time < maxTime) {
                summaryMax = v;
                maxTime = time;
            }
        }
        // With signed peaks the minimum is the value nearest zero: of -3 and 2 it is 2.
        if (givesMin && (!summaryMin || key(v) < key(*summaryMin))) {
            summaryMin = v;
        }
    }
    if (m_Count > 0) {
        summaryAvg = static_cast<float>(m_Sum / static_cast<double>(m_Count));
    }
}

std::size_t CZVTrendPic::LongestCount() const
{
    std::size_t longest = 0;
    for (const CZVTrendCurve* curve : curves) {
        longest = std::max(longest, curve != nullptr ? curve->values.size() : 0);
    }
    return longest;
}
