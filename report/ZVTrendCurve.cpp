/*
 * Holds one curve's samples and finds their extremes in the same pass that takes off the offset.
 */
#include "report/ZVTrendCurve.h"

#include "report/SeriesStatistics.h"

CZVTrendCurve::CZVTrendCurve(std::wstring curveName, std::uint32_t curveColor, float curveScale,
                             std::uint32_t curveKind)
    : name(std::move(curveName)), color(curveColor), scale(curveScale), kind(curveKind)
{
}

void CZVTrendCurve::SetValues(const std::vector<float>& source, float offset)
{
    if (source.empty()) {
        return;
    }
    values.assign(source.begin(), source.end());
    maximum = -1e8f;
    minimum = 1e8f;
    maxIndex = 0;
    bool first = true;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A sample without value stays one: the marker is not shifted by the offset.
        float value = values[i];
        if (offset != 0.0f && HasValue(value)) {
            value -= offset;
            values[i] = value;
        }
        if (!HasValue(value)) {
            continue;
        }
        // The flag lets the first real sample set both extremes, even one beyond the starting
        // marks of 1e8. The strict comparison keeps the earliest of equal maxima: 2, 5, 5 gives
        // maxIndex 1.
        if (first || value > maximum) {
            maximum = value;
            maxIndex = i;
        }
        if (first || value < minimum) {
            minimum = value;
        }
        first = false;
    }
}
