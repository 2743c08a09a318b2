#include "waverecord/WaveDataManager.h"

#include <cmath>
#include <limits>

#include "core/NumberHelpers.h"
#include "terminal/ZVDataManager.h"

void CWaveDataManager::Release()
{
    m_descriptor = CWaveSeriesDescriptor();
}

std::uint64_t CWaveDataManager::GetCount()
{
    return static_cast<std::uint64_t>(Length());
}

std::int64_t CWaveDataManager::Length() const
{
    if (m_hold.length >= 0) {
        return m_hold.length;
    }
    const std::int64_t values = m_descriptor.GetCount();
    if (values <= 0) {
        return 0;
    }
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    if (m_hold.perValue == 1) {
        return values > kMost - m_hold.offset ? kMost : values - m_hold.offset;
    }
    return values > (kMost - m_hold.offset) / m_hold.perValue ? kMost : values * m_hold.perValue - m_hold.offset;
}

std::int64_t CWaveDataManager::HeldPosition(std::int64_t index) const
{
    if (index < 0 || index >= Length() || index > std::numeric_limits<std::int64_t>::max() - m_hold.offset) {
        return -1;
    }
    // One value a position (every raw waveform): no division per sample read.
    return m_hold.perValue == 1 ? index + m_hold.offset : (index + m_hold.offset) / m_hold.perValue;
}

bool CWaveDataManager::GetValue(std::int64_t index, double* value)
{
    float read = 0.0f;
    if (value == nullptr || !m_descriptor.IsUsable() || !m_descriptor.ReadAt(HeldPosition(index), &read)) {
        return false;
    }
    *value = read;
    return true;
}

void CWaveDataManager::SetValueRange(float minimum, float maximum)
{
    m_minValue = minimum;
    m_maxValue = maximum;
}

namespace {

// RoundToDecimals(value, 10) with the same arithmetic, for the viewer's every read:
// the floor of a product within 2^52 is taken by a conversion instead of a call.
double RoundToTenDecimals(double value)
{
    static const double half = 5.0 * PowInt(10.0, -11);
    static const double factor = PowInt(10.0, 10);
    const double scaled = (value + half) * factor;
    constexpr double kExact = 4503599627370496.0;  // 2^52: beyond it every double is whole
    if (!(scaled > -kExact && scaled < kExact)) {
        return std::floor(scaled) / factor;
    }
    double whole = static_cast<double>(static_cast<std::int64_t>(scaled));
    whole -= whole > scaled ? 1.0 : 0.0;
    return whole / factor;
}

}  // namespace

std::int64_t CWaveDataManager::ToPosition(float value) const
{
    if (!std::isfinite(value)) {
        return kNoValuePosition;
    }
    // The value is taken to ten decimals first, so that values printed alike map alike.
    return ToFixedPoint(RoundToTenDecimals(static_cast<double>(value)), m_minValue, m_maxValue);
}

bool CWaveDataManager::ReadSample(std::int64_t index, std::int64_t* position) const
{
    const std::int64_t held = HeldPosition(index);
    if (position == nullptr || !m_descriptor.IsUsable() || held < 0) {
        return false;
    }
    float value = 0.0f;
    *position = m_descriptor.ReadAt(held, &value) ? ToPosition(value) : kNoValuePosition;
    return true;
}

bool CWaveDataManager::GetNext(std::int64_t* index, std::int64_t* position)
{
    if (index == nullptr || !ReadSample(*index, position)) {
        return false;
    }
    ++*index;
    return true;
}

bool CWaveDataManager::GetPrev(std::int64_t* index, std::int64_t* position)
{
    if (index == nullptr || !ReadSample(*index, position)) {
        return false;
    }
    --*index;
    return true;
}

bool CWaveDataManager::GetRange(std::int64_t* start, std::int64_t* end) const
{
    return m_descriptor.dataSet != nullptr && start != nullptr && end != nullptr &&
           m_descriptor.dataSet->GetRange(start, end);
}

bool CWaveDataManager::ClampRange(std::int64_t* first, std::int64_t* last) const
{
    return m_descriptor.ClampRange(first, last);
}

bool CWaveDataManager::GetMinMax(float* minimum, float* maximum) const
{
    if (minimum == nullptr || maximum == nullptr || !m_descriptor.IsUsable()) {
        return false;
    }
    // A value that cannot be read counts as 0; one that is not finite is NaN here.
    const auto at = [this](std::int64_t i) {
        float value = 0.0f;
        if (!m_descriptor.ReadAt(i, &value)) {
            return 0.0f;
        }
        return std::isfinite(value) ? value : std::numeric_limits<float>::quiet_NaN();
    };
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
    // Pairs: the smaller of a pair only meets the minimum, the larger only the
    // maximum. A value without value leaves the other of its pair alone.
    const auto meet = [&low, &high](float a, float b) {
        a = std::isnan(a) ? b : a;
        b = std::isnan(b) ? a : b;
        if (std::isnan(a)) {
            return;
        }
        const float small = a < b ? a : b;
        const float large = a < b ? b : a;
        low = small < low ? small : low;
        high = large > high ? large : high;
    };
    const std::int64_t count = m_descriptor.GetCount();
    // An odd count starts from the first value alone, an even one from the first
    // pair (an empty series from the unread pair, which counts as zeros).
    std::int64_t next = count % 2 != 0 ? 1 : 2;
    meet(at(0), at(next - 1));
    for (; next < count; next += 2) {
        meet(at(next), at(next + 1));
    }
    if (low > high) {
        return false;
    }
    *minimum = low;
    *maximum = high;
    return true;
}

bool CWaveDataManager::GetMean(float* mean) const
{
    if (mean == nullptr || !m_descriptor.IsUsable()) {
        return false;
    }
    double sum = 0.0;
    std::int64_t count = 0;
    float value = 0.0f;
    for (std::int64_t i = 0; m_descriptor.ReadAt(i, &value); ++i) {
        if (std::isfinite(value)) {
            sum += value;
            ++count;
        }
    }
    if (count == 0) {
        return false;
    }
    *mean = static_cast<float>(sum / static_cast<double>(count));
    return true;
}
