#pragma once
// The 95 % value, one rule for every view, report and export: among n values in
// ascending order the one at index k − 1, where k is n × 0.95 + 0.5 taken in single
// precision and truncated (1 value: index 0; 10 values: index 9; 20 values: index 18).

#include <cstddef>
#include <span>

// The index of the 95 % value among count > 0 values in ascending order.
std::size_t Percentile95Index(std::size_t count);

// The 95 % value of the values, which it reorders; 0 for none.
float Percentile95Value(std::span<float> values);
