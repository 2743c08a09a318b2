#pragma once
// Looks for a value of a kind among many floats (samples decoded from a record) a
// block at a time: four values are tested at once, without a branch each, and the
// search ends at the first block holding one.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

// Four floats, and what a test of each gives: all bits set where it passes.
using FloatLanes = float __attribute__((vector_size(16)));
using FloatLaneMask = std::int32_t __attribute__((vector_size(16)));

// Not a number: no value.
inline FloatLaneMask NotANumberLanes(FloatLanes lanes)
{
    return lanes != lanes;
}

// Whether any of `values` passes `test` (NotANumberLanes); 0.0 does not.
inline bool AnyFloatIn(std::span<const float> values, FloatLaneMask (*test)(FloatLanes))
{
    constexpr std::size_t kLanes = sizeof(FloatLanes) / sizeof(float);
    constexpr std::size_t kBlock = 64;
    const auto any = [](FloatLaneMask found) {
        std::uint64_t halves[2];
        std::memcpy(halves, &found, sizeof halves);
        return (halves[0] | halves[1]) != 0;
    };
    const std::size_t whole = values.size() / kBlock * kBlock;
    for (std::size_t first = 0; first < whole; first += kBlock) {
        FloatLaneMask found{};
        for (std::size_t i = first; i < first + kBlock; i += kLanes) {
            FloatLanes lanes;
            std::memcpy(&lanes, values.data() + i, sizeof lanes);
            found |= test(lanes);
        }
        if (any(found)) {
            return true;
        }
    }
    for (std::size_t i = whole; i < values.size(); i += kLanes) {
        FloatLanes lanes{};
        std::memcpy(&lanes, values.data() + i, std::min(kLanes, values.size() - i) * sizeof(float));
        if (any(test(lanes))) {
            return true;
        }
    }
    return false;
}
