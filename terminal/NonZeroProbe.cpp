/*
 * Marks a series as non-empty once a value rounds above zero; 0.0004 and -5 leave it unmarked.
 */
#include "terminal/NonZeroProbe.h"

#include <algorithm>
#include <cfloat>

#include "core/NumberHelpers.h"

bool CNonZeroProbe::AddValue(double value)
{
    if (!IsNoValue(value)) {
        const double shown = std::clamp(RoundToDecimals(value, 3), 0.0, DBL_MAX);
        m_Found = m_Found || !(shown == 0.0);  // a NaN is not zero either
    }
    return true;
}
