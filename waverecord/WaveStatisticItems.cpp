/*
 * Finds how a trend quantity is shown and turns a selected sample range into positions of its
 * series. FindWaveStatisticItem searches the constant table of the view kind, and the family in
 * the item it returns then decides which of the analysis manager's conversions and rates
 * ConvertWaveRange, WaveFamilyRate and WaveFamilyLayout use. The functions keep no state of their
 * own: results follow from the arguments and from what the manager answers.
 */
#include "waverecord/WaveStatisticItems.h"

#include <algorithm>
#include <span>

#include "terminal/ItemViewTable.h"
#include "waverecord/WaveAnalysisManager.h"

namespace {

using F = WaveSeriesFamily;

// Rows follow the field order of WaveStatisticItem: id, host code, unit, family, title text. The
// family belongs to the quantity, not to the view, so two items of this one table can place the
// same selection at different positions.
constexpr WaveStatisticItem kVoltageCurrent[] = {
    {6014, 1, L"V", F::Rms, 0},          {6015, 9, L"A", F::Rms, 0},
    {6016, 3, L"V", F::Rms, 0},          {6017, 4, L"V", F::Rms, 0},
    {6018, 11, L"A", F::Rms, 0},         {6019, 12, L"A", F::Rms, 0},
    {6020, 8, L"V", F::Fundamental, 0},  {6021, 16, L"A", F::Fundamental, 0},
    {6022, 6, L"", F::Rms, 0},           {6023, 14, L"", F::Rms, 0},
    {6024, 2, L"V", F::Rms, 0},          {6025, 10, L"A", F::Rms, 0},
    {6026, 5, L"V", F::HalfCycle, 10115}, {6027, 13, L"A", F::HalfCycle, 10116},
    {6028, 7, L"°", F::Fundamental, 0},  {6029, 15, L"°", F::Fundamental, 0},
    {5999, 17, L"", F::Fundamental, 0},
};

// The analysis writes W, var, VA and Wh, varh, VAh: the units of the titles, not
// the kilo units some quantity names carry.
constexpr WaveStatisticItem kPowerEnergy[] = {
    {6030, 18, L"W", F::Rms, 10084},          {6031, 19, L"VA", F::Rms, 10085},
    {6032, 20, L"VAR", F::Rms, 10086},        {6033, 21, L"", F::Rms, 10087},
    {6034, 22, L"", F::Fundamental, 10088},   {6035, 23, L"Wh", F::HalfCycle, 10090},
    {6036, 24, L"VAh", F::HalfCycle, 10091},  {6037, 25, L"VARh", F::HalfCycle, 10089},
};

// The percent sign here and in the flicker table is the full-width character, so code that
// compares units must use the same one.
constexpr WaveStatisticItem kUnbalance[] = {
    {6046, 13006, L"V", F::Fundamental, 0},  {6047, 13007, L"V", F::Fundamental, 0},
    {6048, 13008, L"V", F::Fundamental, 0},  {6049, 13009, L"A", F::Fundamental, 0},
    {6050, 13010, L"A", F::Fundamental, 0},  {6051, 13011, L"A", F::Fundamental, 0},
    {6068, 13013, L"％", F::Fundamental, 0}, {6069, 13015, L"％", F::Fundamental, 0},
    {6070, 13014, L"％", F::Fundamental, 0}, {6071, 13016, L"％", F::Fundamental, 0},
};

constexpr WaveStatisticItem kFrequency[] = {
    {9999, kFrequencyItem, L"HZ", F::Frequency, 0},
};

// Only 6043 is of the Minute family, so it alone gets the held layout of WaveFamilyLayout.
constexpr WaveStatisticItem kFlicker[] = {
    {6040, 13003, L"％", F::Fundamental, 0}, {6041, 13004, L"％", F::Fundamental, 0},
    {6042, 13005, L"s", F::Fundamental, 0},  {6043, 13000, L"", F::Minute, 0},
    {6044, 13001, L"", F::Fundamental, 0},   {6045, 13002, L"", F::Fundamental, 0},
};

struct KindTable {
    std::span<const WaveStatisticItem> items;
    WaveSeriesFamily fallback;
    unsigned fallbackTitle;
};

// A value outside the enumeration reaches the last return and gets an empty table, so every id is
// then unknown.
KindTable TableOf(WaveTrendKind kind)
{
    switch (kind) {
    case WaveTrendKind::VoltageCurrent: return {kVoltageCurrent, F::Other, 0};
    case WaveTrendKind::PowerEnergy: return {kPowerEnergy, F::Rms, 10092};
    case WaveTrendKind::Unbalance: return {kUnbalance, F::Fundamental, 0};
    case WaveTrendKind::Frequency: return {kFrequency, F::Frequency, 0};
    case WaveTrendKind::Flicker: return {kFlicker, F::Fundamental, 0};
    }
    return {{}, F::Other, 0};
}

}  // namespace

WaveStatisticItem FindWaveStatisticItem(WaveTrendKind kind, std::uint32_t id)
{
    const KindTable table = TableOf(kind);
    const auto found =
        std::find_if(table.items.begin(), table.items.end(), [id](const WaveStatisticItem& item) { return item.id == id; });
    if (found != table.items.end()) {
        return *found;
    }
    // For example, id 7000 in the power view yields host code 0, no unit, the Rms family and title
    // 10092.
    return {id, 0, L"", table.fallback, table.fallbackTitle};
}

namespace {

// Fundamental and Other share the block conversion; the remainder is an output that
// ConvertWaveRange needs for the range's end.
std::int64_t Convert(const CWaveAnalysisManager& manager, WaveSeriesFamily family, std::int64_t t,
                     std::int64_t& remainder)
{
    switch (family) {
    case F::Rms: return manager.PointToHalfCycleRem(t, remainder);
    case F::HalfCycle: return manager.PointToHalfCycleByBlockRem(t, remainder);
    case F::Frequency: return manager.PointToFrameRem(t, remainder);
    case F::Minute: return manager.PointToMinuteRem(t, remainder);
    case F::Fundamental:
    case F::Other: break;
    }
    return manager.PointToBlockRem(t, remainder);
}

}  // namespace

WaveSeriesRange ConvertWaveRange(const CWaveAnalysisManager& manager, WaveSeriesFamily family, std::int64_t first,
                                 std::int64_t end)
{
    std::int64_t remainder = 0;
    WaveSeriesRange range;
    range.first = Convert(manager, family, first, remainder);
    std::int64_t unused = 0;
    // The start must be converted first, because its remainder shifts the end. If a position took
    // 100 samples, 250 to 510 would give first 2 with remainder 50, then 460 and last 4;
    // converting 510 itself would give 5, though 260 samples hold only two whole positions.
    range.last = Convert(manager, family, end - remainder, unused);
    return range;
}

double WaveFamilyRate(CWaveAnalysisManager& manager, WaveSeriesFamily family)
{
    switch (family) {
    case F::Rms: return manager.GetRmsWindowsPerSecond();
    case F::Fundamental: return manager.GetHarmWindowsPerSecond();
    case F::HalfCycle: return manager.GetHalfCyclesPerSecond();
    case F::Frequency: return manager.GetFramesPerSecond();
    case F::Minute: return manager.GetPstWindowsPerSecond();
    case F::Other: break;
    }
    return manager.GetBlocksPerSecond();
}

WaveSeriesLayout WaveFamilyLayout(CWaveAnalysisManager& manager, WaveSeriesFamily family, std::int64_t first,
                                  std::int64_t end, std::int64_t firstValue)
{
    if (family != F::Minute) {
        return {WaveFamilyRate(manager, family), {}};
    }
    int rms = 0, harm = 0, pst = 0;
    manager.ReadAnalysisSettings(rms, harm, pst);
    // A minute is 300 blocks; a Pst value covers `pst` minutes from `firstValue` on.
    constexpr std::int64_t kBlocksPerMinute = 300;
    // Passing Other instead of Minute counts the selection in 200 ms blocks, the unit of the rate
    // and of all three hold fields.
    const WaveSeriesRange blocks = ConvertWaveRange(manager, F::Other, first, end);
    WaveSeriesLayout layout;
    layout.rate = manager.GetBlocksPerSecond();
    // At least one minute is assumed, so a value is never held for zero blocks; a window of 2
    // minutes gives 600.
    layout.hold.perValue = kBlocksPerMinute * std::max(pst, 1);
    // Blocks of the first value that lie before the selection: with one-minute windows, a start at
    // block 750 and firstValue 2 give 750 - 600 = 150.
    layout.hold.offset = std::max<std::int64_t>(blocks.first - kBlocksPerMinute * firstValue, 0);
    layout.hold.length = std::max<std::int64_t>(blocks.last - blocks.first, 0);
    return layout;
}
