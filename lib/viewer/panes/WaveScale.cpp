/*
 * Works out zoom levels, scroll ranges and scroll bar thumbs as pure functions without shared
 * state. A level becomes a scale, the scale and sample rate turn a view range into a pixel range,
 * and that range bounds the scroll position and its thumb. Pixel positions are computed in doubles
 * and return to 64 bits through ToPixels, which keeps extreme values from overflowing.
 */
#include "lib/viewer/panes/WaveScale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tracelume {

namespace {

constexpr double kSteps[] = {1, 2, 5};
constexpr int kSearchStart = 20;
constexpr double kMostPixelsPerSample = 30;

bool RateIsUsable(double rate) { return std::isfinite(rate) && rate > 0; }

}  // namespace

double ZoomScale(int level) {
    const int decade = level / 3;  // truncated toward zero
    if (level > 0) {
        return 1000.0 * std::pow(10.0, decade) * kSteps[level % 3];
    }
    // Level 0 comes here too and gives 1000. Negative levels divide: level -4 has decade -1 and
    // step 2, so 1000 / 10 / 2 = 50.
    return 1000.0 / std::pow(10.0, -decade) / kSteps[(-level) % 3];
}

int MinZoomLevel(std::int64_t rangeSamples, int width, double rate) {
    if (!RateIsUsable(rate)) {
        return kLowestZoomLevel;
    }
    const double range = static_cast<double>(std::max<std::int64_t>(rangeSamples, 0));
    for (int level = kSearchStart; level > kLowestZoomLevel; --level) {
        const double scale = ZoomScale(level);
        // One second of samples at a rate of 100,000,000 in a width of 800 gives level -1: 1000
        // pixels are too many, 500 fit. For an empty range only the limit of twice the rate
        // counts.
        if (scale * range / rate <= width && scale <= 2 * rate) {
            return level;
        }
    }
    return kLowestZoomLevel;
}

int MaxZoomLevel(int minLevel, double rate) {
    if (!RateIsUsable(rate)) {
        return minLevel;
    }
    int level = minLevel;
    // At a rate of 100,000,000, level 19 shows 20 pixels per sample and level 20 shows 50, so the
    // loop stops at 20.
    while (level < kHighestZoomLevel && ZoomScale(level) / rate <= kMostPixelsPerSample) {
        ++level;
    }
    return level;
}

std::int64_t ToPixels(double value) {
    // The largest double below 2^63, so that the conversion is defined.
    constexpr double kLimit = 9.2233720368547748e18;
    // NaN must be caught first, as clamp would let it through to an undefined conversion.
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<std::int64_t>(std::clamp(value, -kLimit, kLimit));
}

ScrollRange HorizontalScrollRange(double scale, double rate, std::int64_t min, std::int64_t max, int width) {
    if (!RateIsUsable(rate)) {
        return {};
    }
    ScrollRange range;
    range.start = ToPixels(scale * static_cast<double>(min) / rate);
    range.end = ToPixels(scale * static_cast<double>(max) / rate + std::max(width, 0) / 10);
    range.end = std::max(range.end, range.start);
    return range;
}

std::int64_t ClampScrollPosition(std::int64_t position, const ScrollRange& range, int page) {
    // The comparison keeps end - page from overflowing near the lowest 64-bit value.
    const std::int64_t last = range.end > std::numeric_limits<std::int64_t>::min() + page ? range.end - page
                                                                                           : range.end;
    position = std::min(position, last);
    // Applied after the upper limit, so start wins when the page is longer than the range.
    position = std::max(position, range.start);
    // Down to the multiple of 10 at or below, for negative positions too.
    std::int64_t remainder = position % kScrollStep;
    // The remainder of a negative number is negative in C++: -13 leaves -3, which becomes 7, and
    // the result is -20.
    if (remainder < 0) {
        remainder += kScrollStep;
    }
    return position - remainder;
}

int ScrollBarSpan(const ScrollRange& range) {
    const double span = static_cast<double>(range.end) - static_cast<double>(range.start);
    return static_cast<int>(std::clamp(span, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
}

int ThumbOf(std::int64_t position, const ScrollRange& range) {
    const double span = static_cast<double>(range.end) - static_cast<double>(range.start);
    if (span <= 0) {
        return 0;
    }
    // While the span fits in 32 bits the factor is 1 and the thumb is simply position - start;
    // beyond that, one thumb step stands for several pixels.
    const double thumb = (static_cast<double>(position) - static_cast<double>(range.start)) * ScrollBarSpan(range) / span;
    return static_cast<int>(std::clamp(thumb, 0.0, static_cast<double>(ScrollBarSpan(range))));
}

std::int64_t PositionOfThumb(int thumb, const ScrollRange& range) {
    const int span = ScrollBarSpan(range);
    if (span <= 0) {
        return range.start;
    }
    const double whole = static_cast<double>(range.end) - static_cast<double>(range.start);
    return ToPixels(static_cast<double>(range.start) + static_cast<double>(thumb) * whole / span);
}

}  // namespace tracelume
