/*
 * Numbers values as they arrive, then leaves out those without value, sorts the rest and hands
 * over the one at the 95 % rank with its original number.
 */
#include "terminal/CalcDatMgr.h"

#include <algorithm>

#include "terminal/Percentile95.h"

bool CalcDatMgr::AddValue(double value)
{
    m_Pairs.emplace_back(static_cast<float>(value), m_Index);
    ++m_Index;
    return true;
}

bool Percentile95(std::vector<CalcDatMgr::Pair> pairs, CalcDatMgr::Pair& result)
{
    if (pairs.empty()) {
        return false;
    }
    // Equal values keep their record order, so a tie yields the same index on every run.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const CalcDatMgr::Pair& a, const CalcDatMgr::Pair& b) { return a.first < b.first; });
    result = pairs[Percentile95Index(pairs.size())];
    return true;
}

int WritePercentile95(const CalcDatMgr& series, IZVDataManager& manager)
{
    std::vector<CalcDatMgr::Pair> pairs;
    for (const CalcDatMgr::Pair& pair : series.GetPairs()) {
        if (!IsNoValue(pair.first)) {
            pairs.push_back(pair);
        }
    }
    CalcDatMgr::Pair value;
    if (!Percentile95(std::move(pairs), value)) {
        return 0;
    }
    // Emptied only once a result exists: without one the manager keeps what it held.
    manager.Release();
    manager.AddValue(static_cast<double>(value.second));
    manager.AddValue(static_cast<double>(value.first));
    return 1;
}
