#include "terminal/Percentile95.h"

#include <algorithm>
#include <cstdint>
#include <vector>

std::size_t Percentile95Index(std::size_t count)
{
    // Kept in single precision step by step: a fused or wider product moves the rank
    // for counts whose product lies next to a half.
    volatile float product = static_cast<float>(count) * 0.95f;
    volatile float sum = product + 0.5f;
    const auto rank = static_cast<std::int64_t>(sum) - 1;
    return static_cast<std::size_t>(std::clamp<std::int64_t>(rank, 0, static_cast<std::int64_t>(count) - 1));
}

float Percentile95Value(std::span<float> values)
{
    if (values.empty()) {
        return 0.0f;
    }
    const std::size_t index = Percentile95Index(values.size());
    // Only the element at the rank is needed, not the whole order. For many values a
    // threshold a little below the rank, taken from a sample of them, leaves a few
    // hundred values at or above it among which the element is chosen; all the
    // others are only counted.
    constexpr std::size_t kSampled = 128;
    constexpr std::size_t kMargin = 8;  // sample ranks: about three standard deviations
    const std::size_t n = values.size();
    if (n > 4 * kSampled) {
        thread_local std::vector<float> t_kept;
        std::vector<float>& kept = t_kept;
        kept.clear();
        const std::size_t step = n / kSampled;
        for (std::size_t i = 0; i < n; i += step) {
            kept.push_back(values[i]);
        }
        const std::size_t estimate = index * kept.size() / n;
        const std::size_t pick = estimate > kMargin ? estimate - kMargin : 0;
        std::nth_element(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(pick), kept.end());
        const float threshold = kept[pick];
        // Without branches: every value is written, those at or above the threshold
        // stay. Values equal over long stretches (a ratio of the fundamental to itself)
        // may put most of them there: then the plain selection is as quick.
        kept.resize(n);
        std::size_t count = 0;
        for (const float value : values) {
            kept[count] = value;
            count += value < threshold ? 0 : 1;
        }
        const std::size_t below = n - count;
        if (count <= n / 4 && below <= index && index - below < count) {
            const auto at = kept.begin() + static_cast<std::ptrdiff_t>(index - below);
            std::nth_element(kept.begin(), at, kept.begin() + static_cast<std::ptrdiff_t>(count));
            return *at;
        }
    }
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}
