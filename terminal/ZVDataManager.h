#pragma once
// IZVDataManager: a sample source with range, append and parameter operations.
// Every operation has a default body, so a concrete manager overrides only what it
// needs. Managers are owned by whoever created them; Release empties a manager but
// never deletes it, so a reader may call Release and then append to it again.

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "terminal/SimpleDataManager.h"

// A stored value within 0.01 of this stands for "no value". Inline: the charts ask
// it of every sample of series of millions.
inline constexpr double kNoValue = -5368709.0;
inline bool IsNoValue(double value)
{
    return std::fabs(value - kNoValue) < 0.01;
}

// No quantity a terminal measures comes near this magnitude (the float nearest
// 1e15). A stored value at or beyond it, infinite or not a number is damage, not a
// measurement: the readers of the statistic files hand it on as no value
// (StatisticValue), so that no view, table or report takes it for one.
inline constexpr float kBeyondAnyQuantity = 1.0e15f;
// Whether a value lies within that magnitude: for a scalar a truth value, for a
// vector of floats (the statistic readers' lanes) a mask of its lanes. A NaN fails
// both comparisons.
template <class Value>
constexpr auto WithinAnyQuantity(Value value)
{
    if constexpr (std::is_arithmetic_v<Value>) {
        return value < kBeyondAnyQuantity && value > -kBeyondAnyQuantity;
    } else {
        return (value < kBeyondAnyQuantity) & (value > -kBeyondAnyQuantity);
    }
}
inline bool IsMeasurable(double value)
{
    return WithinAnyQuantity(value);
}
// A stored interval value as the readers hand it on: itself, or the no-value marker.
inline float StatisticValue(float stored)
{
    return IsMeasurable(stored) ? stored : static_cast<float>(kNoValue);
}

// The signed 64-bit fixed-point position of a value within [low, high]: 0 at low,
// 2^32 at high, truncated toward zero after adding one half. A flat range (high equal
// to low) puts every value at 0; positions beyond the 64-bit range are clamped and a
// value that is not a number has no position (kNoValuePosition).
std::int64_t ToFixedPoint(double value, double low, double high);

class IZVDataManager : public ISimpleDataManager {
public:
    void Release() override {}
    std::int32_t ReservedSlot2(std::uint32_t, std::uint32_t, std::uint32_t) override { return 0; }
    bool GetNext(std::int64_t*, std::int64_t*) override { return false; }
    bool GetPrev(std::int64_t*, std::int64_t*) override { return false; }
    std::uint64_t GetCount() override { return 0; }
    bool GetValue(std::int64_t, double*) override { return false; }

    virtual void SetRange(std::int64_t first, std::int64_t last);
    // First index and count (or last index, as the manager defines it); -1 for "all".
    virtual void GetRange(std::int64_t* first, std::int64_t* second);
    virtual bool ReservedSlot9(std::uint32_t) { return true; }
    virtual bool ReservedSlot10(std::uint32_t) { return true; }
    // Appends a record (the SOE managers); the word carries a pointer to it.
    virtual bool AddData(std::uintptr_t) { return true; }
    virtual bool AddValue(double) { return true; }
    virtual void SetParam(std::uint32_t param) { m_Param = param; }
    virtual std::uint32_t GetParam() { return m_Param; }

protected:
    std::uint32_t m_Param = 0;
};
