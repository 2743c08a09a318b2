#pragma once
// CSeriesFigure: one figure of a statistic series as the harmonic histograms show it,
// worked out value by value in one pass: of a maximum series (block type 0) its
// largest value, of a minimum series (1) its smallest, of an average series (2) the
// mean of its values rounded to three decimals, as a data manager rounds what it is
// given, and of a maximum series its 95 % value (3). Records the terminal did not
// write (the no-value marker) and values that are not numbers take no part.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/NumberHelpers.h"
#include "terminal/ZVDataManager.h"

class CSeriesFigure {
public:
    explicit CSeriesFigure(std::uint32_t blockType) : m_BlockType(blockType) {}

    // Makes room for the values of a series of `count` records at once.
    void Reserve(std::size_t count);
    // Inline: a pass over a month's records adds millions of values.
    void Add(float sample)
    {
        if (IsNoValue(sample) || !IsMeasurable(sample)) {
            return;
        }
        ++m_Taken;
        const double value = sample;
        switch (m_BlockType) {
            case 2:
                m_Total += m_Rounding(value);
                break;
            case 3:
                m_Values.push_back(sample);
                break;
            default:
                // Rounding keeps the order: the extremes are rounded once, at the end.
                m_Maximum = value > m_Maximum ? value : m_Maximum;
                m_Minimum = value < m_Minimum ? value : m_Minimum;
                break;
        }
    }
    // Forgets every value given (the series is read again).
    void Restart();
    // The figure; nothing when no value took part.
    std::optional<double> Figure();

private:
    std::uint32_t m_BlockType;
    DecimalRounding m_Rounding{3};  // of the average's values, as a data manager rounds them
    // Where a data manager's running extremes start.
    double m_Maximum = -99999999999.0;
    double m_Minimum = 99999999999.0;
    double m_Total = 0.0;
    std::int64_t m_Taken = 0;
    std::vector<float> m_Values;  // of the 95 % value
};
