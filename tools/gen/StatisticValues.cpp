/*
 * Computes the floats of statistic block files, either from the known test pattern or as
 * measurements that agree with each other over a day. The constructors map the floats of a block
 * to item, kind and channel in the order of the item list; At then takes an override, the pattern
 * value or the result of Plausible. Plausible works out one item from the shared load curve and,
 * for powers, energies and fundamentals, calls back into itself for simpler items such as voltage,
 * current and power factor, where the recursion ends. Energy keeps running sums in a mutable
 * cache, so concurrent const calls on one object need a lock.
 */
#include "tools/gen/StatisticValues.h"

#include <cmath>
#include <numbers>

#include "tools/gen/ItemFiles.h"
#include "tools/gen/StatisticFolder.h"

namespace gen {

namespace {

// Both ends are included.
bool In(std::uint32_t id, std::uint32_t first, std::uint32_t last)
{
    return id >= first && id <= last;
}

// A small deterministic wobble in [-1, 1].
double Wobble(std::uint64_t record, std::uint32_t salt)
{
    // The record is 64 bits wide, so the product is not cut at 32 bits. The remainder lies in 0 to
    // 2000, which becomes -1 to 1 in steps of 0.001: record 0 with salt 8 gives 324024 % 2001 =
    // 1863, a wobble of 0.863.
    const std::uint64_t mixed = (record * 2654435761u + salt * 40503u) % 2001u;
    return static_cast<double>(mixed) / 1000.0 - 1.0;
}

}  // namespace

// The count is kinds times channels, and the constructor divides it by ItemKinds to get the
// channels back. Changing a count moves the slots of the items listed after it.
std::uint32_t ItemFloats(std::uint32_t id)
{
    if (In(id, 1, 6) || In(id, 8, 23) || id == 210 || id == 461) {
        return 4;
    }
    if (id == 397 || In(id, 449, 454)) {
        return 3;
    }
    if (id == 7 || In(id, 455, 460)) {
        return 1;
    }
    if (id == 24 || id == 211) {
        return 8;
    }
    if (id == 398) {
        return 6;
    }
    if (In(id, 25, 74) || In(id, 212, 261)) {
        return 12;
    }
    if (In(id, 75, 209) || In(id, 262, 396)) {
        return 8;
    }
    if (In(id, 399, 448)) {
        return 9;
    }
    return 0;
}

// A time plot of zero or less becomes 60 seconds, because Load divides by it. Without realistic
// values the slots stay empty and At uses the pattern.
ValueSource::ValueSource(const std::vector<std::uint32_t>& items, int timePlot, bool realistic)
    : m_timePlot(timePlot > 0 ? timePlot : 60), m_realistic(realistic)
{
    if (!realistic) {
        return;
    }
    for (std::uint32_t item : items) {
        const std::uint32_t floats = ItemFloats(item);
        const std::uint32_t kinds = ItemKinds(item);
        const std::uint32_t channels = floats / kinds;
        // Values of one kind lie together, channel after channel. With 12 floats in 3 kinds there
        // are 4 channels, so f = 6 is kind 1, channel 2.
        for (std::uint32_t f = 0; f < floats; ++f) {
            m_slots.push_back({item, f / channels, f % channels});
        }
    }
}

ValueSource::ValueSource(const StatisticFolderOptions& options)
    : ValueSource(options.items, options.timePlot, options.realisticValues)
{
    m_voltage = options.plausibleVoltage;
    for (const StatisticOverride& o : options.overrides) {
        // The channel counts from the item's first float, so a channel below the item's channel
        // count addresses kind 0. If two overrides name the same float, the later one wins.
        m_overrides[{o.record, o.blockType, FloatIndexOf(options.items, o.item) + o.channel}] = o.value;
    }
}

// Overrides are looked up first and apply to the known pattern too. Power, Energy and the
// fundamentals read Plausible directly, so an override changes its own float and nothing derived
// from it.
float ValueSource::At(std::uint64_t record, std::uint32_t blockType, std::uint32_t floatIndex) const
{
    if (!m_overrides.empty()) {
        const auto found = m_overrides.find({record, blockType, floatIndex});
        if (found != m_overrides.end()) {
            return found->second;
        }
    }
    if (!m_realistic || floatIndex >= m_slots.size()) {
        return StatisticValue(record, blockType, floatIndex);
    }
    return Plausible(m_slots[floatIndex], record, blockType);
}

namespace {

constexpr double kDay = 86400.0;
constexpr double kOmega = 2.0 * std::numbers::pi / kDay;
// The load over the day: 0.55 + 0.35 sin(omega t - 1.8), highest a little before one
// in the afternoon, lowest at night.
constexpr double kLoadMean = 0.55, kLoadSwing = 0.35, kLoadPhase = 1.8;

// The load summed from time 0 to t (load x seconds).
double LoadIntegral(double t)
{
    // The antiderivative of the load curve, shifted by cos(-kLoadPhase) so that it is 0 at t = 0.
    return kLoadMean * t - kLoadSwing / kOmega * (std::cos(kOmega * t - kLoadPhase) - std::cos(-kLoadPhase));
}

// Full-load current per phase (A) and the power factor the powers follow.
constexpr double kFullCurrent = 40.0;
constexpr double kPowerFactor = 0.95;
// The items the powers are made of, and the average block.
constexpr std::uint32_t kVoltageItem = 1, kCurrentItem = 8, kPowerFactorItem = 17, kAverage = 2;
// The distortion the fundamentals follow from.
constexpr std::uint32_t kVoltageThdItem = 23, kCurrentThdItem = 210;
// The neutral's effective voltage and its current at full load.
constexpr double kNeutralVoltage = 0.8, kNeutralFullCurrent = 2.0;

}  // namespace

// Uses the average block's voltage, current and power factor whichever block is being filled;
// Plausible adds the spread afterwards. A load of 0.55 at 230 V without wobble gives 227.8 V times
// 22 A, so 5.012 kVA and 4.761 kW.
double ValueSource::Power(std::uint32_t item, std::uint32_t channel, std::uint64_t record) const
{
    // The inner calls use channels 0 to 2, so this recursion is one level deep.
    if (channel >= 3) {
        return Power(item, 0, record) + Power(item, 1, record) + Power(item, 2, record);
    }
    const double voltage = Plausible({kVoltageItem, 0, channel}, record, kAverage);
    const double current = Plausible({kCurrentItem, 0, channel}, record, kAverage);
    const double factor = Plausible({kPowerFactorItem, 0, channel}, record, kAverage);
    const double apparent = voltage * current / 1000.0;
    switch (item) {
    case 14: return factor * apparent;
    case 15: return apparent;
    default: return std::sqrt(1.0 - factor * factor) * apparent;
    }
}

// Extends the cached sums up to the requested record, so records may be asked for in any order and
// each power is added once. The total, channel 3, has its own counter built from its own rounded
// power, so it can differ slightly from the sum of the phase counters.
double ValueSource::Energy(std::uint32_t powerItem, std::uint32_t channel, std::uint64_t record) const
{
    std::vector<double>& counted = m_energy[{powerItem, channel}];
    const double hours = m_timePlot / 3600.0;
    while (counted.size() <= record) {
        const double before = counted.empty() ? 0.0 : counted.back();
        const auto k = static_cast<std::uint64_t>(counted.size());
        // The average power as the block files hold it, three decimals.
        counted.push_back(before + std::round(Power(powerItem, channel, k) * 1000.0) / 1000.0 * hours);
    }
    return counted[record];
}

// Takes the exact mean over the interval instead of one sample of the curve, so long intervals
// stay right: a time plot of 86400 seconds gives 0.55 for every record.
double ValueSource::Load(std::uint64_t record) const
{
    const double start = static_cast<double>(record) * m_timePlot;
    return (LoadIntegral(start + m_timePlot) - LoadIntegral(start)) / m_timePlot;
}

float ValueSource::Plausible(const Slot& slot, std::uint64_t record, std::uint32_t blockType) const
{
    const double seconds = static_cast<double>(record) * m_timePlot;
    const double day = 2.0 * std::numbers::pi * std::fmod(seconds, kDay) / kDay;
    const double load = Load(record);  // current follows the day
    // The salt leaves out block type and kind, so maximum, minimum and average of a channel share
    // one wobble and differ by the spread alone.
    const double wobble = Wobble(record, slot.item * 8 + slot.channel);
    // Maximum above, minimum below, average in between.
    const double spread = blockType == 0 ? 1.0 : (blockType == 1 ? -1.0 : 0.0);
    const std::uint32_t id = slot.item;
    const bool neutral = slot.channel == 3;
    const double u = m_voltage;
    // Apparent power of one phase at full load (kVA); the total is three phases.
    const double phaseKva = u * kFullCurrent / 1000.0;
    // Channel 3 of the harmonic powers is the total of three phases, not a neutral.
    const double phases = neutral ? 3.0 : 1.0;
    double value = 0.0;

    // A channel's fundamental is what its effective value holds beside the
    // distortion, so it never exceeds the effective value.
    auto fundamentalOf = [&](std::uint32_t rmsItem, std::uint32_t thdItem) {
        // With an effective voltage of 227.8 V and a distortion of 2.62 %, the fundamental is
        // 227.72 V.
        const double rms = Plausible({rmsItem, 0, slot.channel}, record, blockType);
        const double thd = Plausible({thdItem, 0, slot.channel}, record, blockType) / 100.0;
        return rms / std::sqrt(1.0 + thd * thd);
    };
    auto harmonic = [&](double fundamental, std::uint32_t order, bool inter, double angle) {
        // The share is in percent of the fundamental: order 5 gets 4 / 5 = 0.8, order 2 gets 0.6 /
        // 2 = 0.3.
        const double share = order == 1 ? 100.0 : (order % 2 == 1 ? 4.0 / order : 0.6 / order) * (inter ? 0.2 : 1.0);
        if (slot.kind == 0) {
            return fundamental * share / 100.0 * (1.0 + 0.02 * wobble);
        }
        if (slot.kind == 1) {
            return order == 1 ? 100.0 : share * (1.0 + 0.02 * wobble);  // ratio to the fundamental
        }
        if (order == 1) {
            // The fundamental's angle: the phases 120 degrees apart, N with L1.
            static constexpr double kPhase[] = {0.0, -120.0, 120.0, 0.0};
            return kPhase[slot.channel % 4] + angle + 0.5 * wobble;
        }
        // Spreads the orders over -180 to 180 degrees. Order 5 without wobble: 185 + 360 = 545,
        // modulo 360 is 185, minus 180 is 5.
        return std::fmod(order * 37.0 + 10.0 * wobble + 360.0, 360.0) - 180.0;
    };

    if (id == 1 || id == 2 || id == 5) {
        value = neutral ? kNeutralVoltage + 0.2 * wobble : u - 4.0 * load + 0.6 * wobble + 1.5 * spread;
    } else if (id == 3 || id == 4) {
        value = (id == 3 ? 1.0 : -1.0) * (neutral ? 1.2 : std::numbers::sqrt2 * (u - 4.0 * load) + 2.0 * spread);
    } else if (id == 6) {
        value = 1.41 + 0.01 * wobble;
    } else if (id == 7) {
        value = 50.0 + 0.02 * std::sin(day * 7.0) + 0.01 * wobble + 0.02 * spread;
    } else if (id == 8 || id == 9 || id == 12) {
        value = (neutral ? kNeutralFullCurrent : kFullCurrent) * load * (1.0 + 0.05 * wobble) * (1.0 + 0.1 * spread);
    } else if (id == 10 || id == 11) {
        value = (id == 10 ? 1.0 : -1.0) * (neutral ? 3.0 : 1.45 * kFullCurrent) * load * (1.0 + 0.1 * spread);
    } else if (id == 13) {
        value = 1.5 + 0.05 * wobble;
    } else if (id >= 14 && id <= 16) {
        value = Power(id, slot.channel, record) * (1.0 + 0.1 * spread);
    } else if (id == 17 || id == 18) {
        value = kPowerFactor + (id == 18 ? 0.01 : 0.0) + 0.005 * wobble;
    } else if (id >= 19 && id <= 21) {
        // Items 19 to 21 count the powers 14 to 16. The block type plays no part, so all three
        // blocks hold the same counter.
        value = Energy(id - 5, slot.channel, record);
    } else if (id == 22) {
        value = 1.3 + 0.1 * wobble;
    } else if (id == 23) {
        value = 2.4 + 0.4 * load + 0.1 * wobble + 0.3 * spread;
    } else if (id == 24 || id == 211 || id == 398) {
        value = slot.kind == 0 ? 0.05 + 0.02 * wobble : 0.02 + 0.01 * wobble;
    } else if (id == 25 && slot.kind == 0) {
        // Must stay ahead of the range test below, which also matches item 25; the same holds for
        // item 212 further down.
        value = fundamentalOf(kVoltageItem, kVoltageThdItem);
    } else if (In(id, 25, 74)) {
        // Items 25 to 74 are orders 1 to 50.
        value = harmonic(neutral ? kNeutralVoltage : u - 4.0 * load, id - 24, false, 0.0);
    } else if (In(id, 75, 209)) {
        value = slot.kind == 0 ? 0.3 * (1.0 + 0.2 * wobble) : 0.13 * (1.0 + 0.2 * wobble);
    } else if (id == 210) {
        value = 8.0 + 3.0 * load + 0.5 * wobble;
    } else if (id == 212 && slot.kind == 0) {
        value = fundamentalOf(kCurrentItem, kCurrentThdItem);
    } else if (In(id, 212, 261)) {
        // Items 212 to 261 are orders 1 to 50. The angle passed in, about -18.2 degrees, makes the
        // fundamental current lag the voltage as the power factor of 0.95 demands.
        value = harmonic((neutral ? kNeutralFullCurrent : kFullCurrent) * load, id - 211, false,
                         -std::acos(kPowerFactor) * 180.0 / std::numbers::pi);
    } else if (In(id, 262, 396)) {
        value = slot.kind == 0 ? 0.1 * load * (1.0 + 0.2 * wobble) : 0.25 * (1.0 + 0.2 * wobble);
    } else if (id == 397) {
        value = 1.0 + 0.3 * wobble;
    } else if (In(id, 399, 448)) {
        // Harmonic active power (kW), the fundamental's being the active power.
        value = harmonic(kPowerFactor * phaseKva * load * phases, id - 398, false, 0.0);
    } else if (id == 449 || id == 451) {
        value = 0.3 + 0.1 * load + 0.05 * wobble;
    } else if (id == 450) {
        value = 0.25 + 0.08 * load;
    } else if (id == 452 || id == 453) {
        value = (id == 452 ? 0.2 : 0.5) + 0.05 * wobble;
    } else if (id == 454) {
        value = 0.1 + 0.02 * wobble;
    } else if (id == 455 || id == 458) {
        value = id == 455 ? u - 4.0 * load : kFullCurrent * load;
    } else if (id == 456 || id == 459) {
        value = id == 456 ? 1.0 + 0.2 * wobble : 0.4 * load;
    } else if (id == 457 || id == 460) {
        value = 0.3 + 0.1 * wobble;
    } else if (id == 461) {
        static constexpr double unbalance[] = {0.4, 0.2, 2.0, 1.0};
        value = unbalance[slot.channel % 4] * (1.0 + 0.2 * wobble);
    }
    // Rounding happens in double before the cast, so the stored float is the one nearest to a
    // three-decimal value.
    return static_cast<float>(std::round(value * 1000.0) / 1000.0);
}

}  // namespace gen
