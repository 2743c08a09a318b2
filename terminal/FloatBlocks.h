#pragma once
// Looks for a value of a kind among many floats (samples decoded from a record) a
// block at a time: the values of a block are tested without a branch each, so that
// the compiler tests a block in a few vector steps, and the search ends at the first
// block holding one.

#include <cstddef>
#include <span>

// Whether any of `values` passes `test`.
template <class Test>
bool AnyFloatIn(std::span<const float> values, Test test)
{
    constexpr std::size_t kBlock = 64;
    const std::size_t whole = values.size() / kBlock * kBlock;
    for (std::size_t first = 0; first < whole; first += kBlock) {
        unsigned found = 0;
        for (std::size_t i = first; i < first + kBlock; ++i) {
            found |= test(values[i]) ? 1u : 0u;
        }
        if (found != 0) {
            return true;
        }
    }
    for (std::size_t i = whole; i < values.size(); ++i) {
        if (test(values[i])) {
            return true;
        }
    }
    return false;
}
