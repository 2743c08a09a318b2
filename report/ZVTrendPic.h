#pragma once
// CZVTrendPic: one trend chart: title, unit, the time span of its series, the time
// between two values, its curves and the summary the chart prints (minimum,
// average, maximum and the time of the maximum). The picture refers to its curves;
// whoever made them keeps them alive until the picture is drawn.
//
// The summary is taken over all the picture's curves, each by what its kind gives:
// the maximum from curves of maxima, the minimum from curves of minima, the average
// from curves of averages (over all their values together), and all three from
// curves of the quantity's own values. A value that no curve gives stays empty and
// is left out of the printed line; the time of the maximum is that of the first
// value printed as the maximum. For signed peaks (negative peaks) the extremes are
// taken by magnitude and stated with their sign.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "report/ZVTrendCurve.h"

class CZVTrendPic {
public:
    CZVTrendPic(std::wstring picTitle, std::wstring picUnit, std::int64_t start, std::int64_t end, double picStep);

    // Appends the curve and takes its values into the summary.
    void UpdateSummary(const CZVTrendCurve& curve);
    // Whether the extremes are taken by magnitude; the summary follows at once.
    void SetSignedPeaks(bool signedPeaks);

    // The longest number of values of any curve.
    std::size_t LongestCount() const;

    double step = 0.0;
    std::int64_t startTime = 0;
    std::int64_t endTime = 0;
    std::vector<const CZVTrendCurve*> curves;
    std::wstring title;
    std::wstring unit;
    std::optional<float> summaryMax;
    std::optional<float> summaryMin;
    std::optional<float> summaryAvg;
    std::int64_t maxTime = 0;  // 0 without a maximum

private:
    // The summary taken afresh over every curve.
    void Summarise();
    // Takes one more curve's values into the summary.
    void Fold(const CZVTrendCurve& curve);
    // The time of the curve's value at `index`: start + index × step, truncated.
    std::int64_t TimeAt(std::uint64_t index) const;

    bool m_SignedPeaks = false;
    // The values the average is taken over so far: their sum and their count.
    double m_Sum = 0.0;
    std::uint64_t m_Count = 0;
};
