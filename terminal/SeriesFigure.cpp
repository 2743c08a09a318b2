/*
 * Turns what Add gathered into one figure, and lets a series be read again in the room already
 * reserved.
 */
#include "terminal/SeriesFigure.h"

#include "core/NumberHelpers.h"
#include "terminal/Percentile95.h"

void CSeriesFigure::Reserve(std::size_t count)
{
    if (m_BlockType == 3) {
        m_Values.reserve(count);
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
    // Without a value the mean would divide by zero and the extremes would show their starting
    // values.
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
