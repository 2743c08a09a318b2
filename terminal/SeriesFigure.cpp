#include "terminal/SeriesFigure.h"

#include <cmath>

#include "core/NumberHelpers.h"
#include "terminal/Percentile95.h"
#include "terminal/ZVDataManager.h"

void CSeriesFigure::Reserve(std::size_t count)
{
    if (m_BlockType == 3) {
        m_Values.reserve(count);
    }
}

void CSeriesFigure::Add(float sample)
{
    if (IsNoValue(sample) || !IsMeasurable(sample)) {
        return;
    }
    ++m_Taken;
    const double value = sample;
    switch (m_BlockType) {
        case 2:
            m_Total += RoundToDecimals(value, 3);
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

void CSeriesFigure::Restart()
{
    std::vector<float> values = std::move(m_Values);
    values.clear();
    *this = CSeriesFigure(m_BlockType);
    m_Values = std::move(values);  // keeps its room
}

std::optional<double> CSeriesFigure::Figure()
{
    if (m_Taken == 0) {
        return std::nullopt;
    }
    switch (m_BlockType) {
        case 0: return RoundToDecimals(m_Maximum, 3);
        case 1: return RoundToDecimals(m_Minimum, 3);
        case 2: return m_Total / static_cast<double>(m_Taken);
        default: return Percentile95Value(m_Values);
    }
}
