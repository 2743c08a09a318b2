/*
 * Answers the reporters' queries from the results of the analysis manager. GetData turns a report
 * item into a window item and a report statistic into a result statistic, then Fetch limits the
 * result record to the selected stretch and copies its values out. When the item itself yields
 * nothing, GetData tries once more with the sub-item of the harmonic kind and a key that includes
 * the order. GetItemData runs the same path for a batch of requests, and GetBasicInfo gathers the
 * header data and the list of items to report.
 */
#include "waverecord/WaveK7700StatisticAnalysis.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

#include "platform/base/LocalTime.h"
#include "terminal/GlobalModel.h"
#include "terminal/ItemViewTable.h"
#include "terminal/RecordDataManager.h"
#include "terminal/Wiring.h"
#include "waverecord/WaveAnalysisManager.h"
#include "waverecord/WaveSelection.h"

namespace {

constexpr int kStatisticSystemPhase = 4;
constexpr int kPstItem = 6043;
constexpr int kVoltageRmsItem = 6014;

bool ItemWithin(int item, int first, int last)
{
    return item >= first && item <= last;
}

// Assembles the word from little-endian bytes, so the result does not depend on the host's byte
// order or on alignment: 00 00 C8 42 becomes 0x42C80000, which is 100.0. The caller must keep at +
// 3 inside the block, as nothing is checked here.
float FloatAt(const std::array<unsigned char, CWaveAnalysisManager::kConfigBlockSize>& block, std::size_t at)
{
    const std::uint32_t word = std::uint32_t(block[at]) | std::uint32_t(block[at + 1]) << 8 |
                               std::uint32_t(block[at + 2]) << 16 | std::uint32_t(block[at + 3]) << 24;
    return std::bit_cast<float>(word);
}

std::wstring Format(const wchar_t* pattern, double value)
{
    wchar_t buffer[128];
    const int length = std::swprintf(buffer, std::size(buffer), pattern, value);
    // swprintf returns a negative number when the text does not fit or cannot be converted; the
    // result is then empty instead of a partly filled buffer.
    return length >= 0 ? std::wstring(buffer, static_cast<std::size_t>(length)) : std::wstring();
}

// Milliseconds since 1970 as local time, "2014-05-06 07:08:09.010".
std::wstring FormatMilliseconds(std::int64_t milliseconds)
{
    // Floor division, so that a time before 1970 keeps its milliseconds positive.
    std::int64_t seconds = milliseconds / 1000;
    std::int64_t rest = milliseconds % 1000;
    // Integer division truncates towards zero, so -1 ms first gives 0 seconds and a rest of -1;
    // the correction makes it second -1 and 999 ms.
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    const std::optional<std::tm> local = platform::ToLocalTime(static_cast<std::time_t>(seconds));
    if (!local) {
        return std::wstring();
    }
    wchar_t buffer[64];
    const int length = std::swprintf(buffer, std::size(buffer), L"%04d-%02d-%02d %02d:%02d:%02d.%03d",
                                     local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour,
                                     local->tm_min, local->tm_sec, static_cast<int>(rest));
    return length >= 0 ? std::wstring(buffer, static_cast<std::size_t>(length)) : std::wstring();
}

// The report items, in the order reporters list them.
std::vector<std::uint32_t> ItemList(CWaveAnalysisManager& manager)
{
    std::vector<std::uint32_t> items;
    for (std::uint32_t item = 1; item <= 25; ++item) {
        items.push_back(item);
    }
    for (std::uint32_t item : {2000u, 3000u, 4000u, 5000u, 6000u, 6001u, 7000u, 8000u, 9000u, 10000u, 11000u, 11001u}) {
        items.push_back(item);
    }
    // Pst only when the flicker meter measured a minute of the record: the first
    // minute, in which it settles, has none.
    const std::unique_ptr<CWaveResultStore> pst = manager.GetResult(kPstItem);
    // The two bounds are needed only for the call; what decides is whether GetRange reports a
    // range at all.
    float minimum = 0.0f, maximum = 0.0f;
    if (pst && pst->GetRange(0, CWaveResultStore::kMaximum, minimum, maximum) != 0) {
        items.push_back(13000);
    }
    for (std::uint32_t item = 13003; item <= 13011; ++item) {
        items.push_back(item);
    }
    // The sequence and unbalance views, then the frequency.
    for (std::uint32_t item = 13013; item <= kFrequencyItem; ++item) {
        items.push_back(item);
    }
    return items;
}

}  // namespace

int CWaveK7700StatisticAnalysis::LoadFile(std::wstring, std::uint32_t)
{
    return 1;
}

int CWaveK7700StatisticAnalysis::ReleaseFile()
{
    return 1;
}

int CWaveK7700StatisticAnalysis::SetQueryParams(const std::array<std::uint32_t, 10>&)
{
    return 1;
}

int CWaveK7700StatisticAnalysis::SetOption(std::uint32_t)
{
    return 1;
}

// Searches the pairs in order and returns the first match. The result 0 for an unknown report item
// is not rejected by GetData but passed on like any item; it belongs to no harmonic family, so
// there is no second attempt for it.
int CWaveK7700StatisticAnalysis::MapItem(std::uint32_t reportItem)
{
    struct Pair {
        std::uint32_t report;
        int item;
    };
    // The table knows more than ItemList offers: 12000 and 13002 can be queried although they are
    // not listed. An item added to ItemList needs a pair here, or its queries are made for item 0.
    static constexpr Pair kPairs[] = {
        {1, 6014},     {2, 6024},      {3, 6016},      {4, 6017},      {5, 6026},      {6, 6022},
        {7, 6028},     {8, 6015},      {9, 6025},      {10, 6018},     {11, 6019},     {12, 6027},
        {13, 6023},    {14, 6029},     {15, 6030},     {16, 6031},     {17, 6032},     {18, 6033},
        {19, 6034},    {20, 6035},     {21, 6036},     {22, 6037},     {23, 5999},     {24, 6075},
        {25, 6055},    {2000, 6056},   {3000, 6057},   {4000, 6058},   {5000, 6059},   {6000, 6076},
        {6001, 6060},  {7000, 6061},   {8000, 6062},   {9000, 6063},   {10000, 6064},  {11000, 6077},
        {11001, 6065}, {12000, 6066},  {13000, 6043},  {13002, 13002}, {13003, 6040},  {13004, 6041},
        {13005, 6042}, {13006, 6046},  {13007, 6047},  {13008, 6048},  {13009, 6049},  {13010, 6050},
        {13011, 6051}, {13013, 6068},  {13014, 6070},  {13015, 6069},  {13016, 6071},  {kFrequencyItem, 9999},
    };
    for (const Pair& pair : kPairs) {
        if (pair.report == reportItem) {
            return pair.item;
        }
    }
    return 0;
}

// Turns the reporters' statistic number into the one the result store uses. The Pst test comes
// first, so for Pst even a number outside 0 to 4 is accepted, while for other items it gives -1
// and GetData stops.
int CWaveK7700StatisticAnalysis::MapStatistic(int item, std::uint32_t statistic)
{
    // Pst has one value per flicker period: its series is read as the average.
    if (item == kPstItem) {
        return CWaveResultStore::kAverage;
    }
    switch (statistic) {
    case 0: return CWaveResultStore::kMaximum;
    case 1: return CWaveResultStore::kMinimum;
    case 2: return CWaveResultStore::kAverage;
    // Not a stored series: Fetch recognises this number and has the value worked out from the
    // average series.
    case kPercentile95: return 3;
    case 4: return CWaveResultStore::kRms;
    default: return -1;
    }
}

int CWaveK7700StatisticAnalysis::RefineHarmonic(int item, std::uint32_t harmonicKind)
{
    struct Family {
        int item;
        int byKind[3];  // kinds 1, 2, 3; 0 for none
    };
    // The columns follow the harmonic kind, not the order of the ids. For 6056, kind 2 gives 5985
    // and kind 3 gives 5983, whereas for 6066 the same kinds give 6001 and 6002.
    static constexpr Family kFamilies[] = {
        {6056, {5981, 5985, 5983}}, {6057, {5991, 5993, 0}}, {6058, {5987, 5989, 0}},
        {6059, {5995, 5997, 0}},    {6061, {5982, 5986, 5984}}, {6062, {5992, 5994, 0}},
        {6063, {5988, 5990, 0}},    {6064, {5996, 5998, 0}},    {6066, {6000, 6001, 6002}},
    };
    if (harmonicKind < 1 || harmonicKind > 3) {
        return item;
    }
    for (const Family& family : kFamilies) {
        if (family.item == item) {
            // The range test above keeps the index within 0 to 2. A family without the kind
            // returns its own id, as 6057 does for kind 3, and GetData takes an unchanged id as
            // the sign that there is nothing further to try.
            const int refined = family.byKind[harmonicKind - 1];
            return refined != 0 ? refined : item;
        }
    }
    return item;
}

// Series advance at different steps, so a sample position has to be converted with the step of the
// item's own series before it can limit that series. The id ranges repeat those of
// ClassifyWaveItem and must be kept in line with them; the fixed items are split further here,
// into frames for 9999 and half cycles counted by block for the others. An id outside the ranges
// keeps its sample position.
std::int64_t CWaveK7700StatisticAnalysis::ToSeriesPosition(const CWaveAnalysisManager& manager, int item,
                                                           std::int64_t position)
{
    if (item == 9999) {
        return manager.PointToFrame(position);
    }
    if (ItemWithin(item, 6014, 6019) || ItemWithin(item, 6022, 6025) || ItemWithin(item, 6030, 6033)) {
        return manager.PointToHalfCycle(position);
    }
    if (item == 6026 || item == 6027 || ItemWithin(item, 6035, 6037)) {
        return manager.PointToHalfCycleByBlock(position);
    }
    if (item == kPstItem) {
        return manager.PointToMinute(position);
    }
    if (ItemWithin(item, 5981, 6002) || ItemWithin(item, 6004, 6009) || item == 6020 || item == 6021 || item == 6028 ||
        item == 6029 || item == 6034 || ItemWithin(item, 6040, 6042) || ItemWithin(item, 6046, 6051) ||
        ItemWithin(item, 6055, 6066) || ItemWithin(item, 6068, 6071) || ItemWithin(item, 6075, 6077)) {
        return manager.PointToBlock(position);
    }
    return position;
}

// Reads one series or one 95 % value of an item into out. The return value tells whether the
// series exists, not whether it held values: a usable series that ends at once still gives 1.
int CWaveK7700StatisticAnalysis::Fetch(CWaveAnalysisManager& manager, int item, int phaseKey, int statistic,
                                       IZVDataManager* out)
{
    const std::unique_ptr<CWaveResultStore> record = manager.GetResult(item);
    if (!record) {
        return 0;
    }
    std::int64_t first = 0, end = 0;
    CWaveSelection::Instance().GetSelectedSampleRange(first, end);
    // Both ends 0 stands for no selection. The open end is set directly, without ToSeriesPosition,
    // because it is a limit and not a sample position.
    if (first == 0 && end == 0) {
        // Nothing selected: the whole record.
        end = std::numeric_limits<std::int64_t>::max();
    } else {
        first = ToSeriesPosition(manager, item, first);
        end = ToSeriesPosition(manager, item, end);
    }
    // Every series of the record follows the selection, so that the values worked
    // out over a series (the 95 % value) are those of the selected stretch too.
    record->SetParameter(&first, &end);
    if (statistic == static_cast<int>(kPercentile95)) {
        float value = 0.0f;
        if (record->GetSecondValue(phaseKey, CWaveResultStore::kAverage, value) == 0) {
            return 0;
        }
        if (out) {
            // A single result is delivered as a pair, a leading 0 and then the value, so the 95 %
            // value is found at index 1.
            out->AddValue(0.0);
            out->AddValue(value);
        }
        return 1;
    }
    const CWaveSeriesDescriptor descriptor = record->GetDescriptor(phaseKey, statistic);
    if (!descriptor.IsUsable()) {
        return 0;
    }
    if (out) {
        float value = 0.0f;
        // ReadAt ends the loop at the first position it refuses, so the length need not be known
        // beforehand.
        for (std::int64_t i = 0; descriptor.ReadAt(i, &value); ++i) {
            out->AddValue(value);
        }
    }
    return 1;
}

int CWaveK7700StatisticAnalysis::GetData(QueryWord phaseWord, QueryWord statisticWord, QueryWord orderWord,
                                         QueryWord kindWord, QueryWord itemWord, QueryWord managerWord)
{
    CWaveAnalysisManager* manager = CWaveAnalysisManager::GetInstance();
    if (!manager) {
        return 0;
    }
    const int item = MapItem(static_cast<std::uint32_t>(itemWord));
    const auto phase = static_cast<std::uint32_t>(phaseWord);
    // Phases 0 to 3 are kept and any other word means the whole system. The word is unsigned, so
    // -1 arrives as a large number and also becomes 4.
    const int phaseIndex = phase <= 3 ? static_cast<int>(phase) : kStatisticSystemPhase;
    const int statistic = MapStatistic(item, static_cast<std::uint32_t>(statisticWord));
    if (statistic < 0) {
        return 0;
    }
    auto* out = reinterpret_cast<IZVDataManager*>(managerWord);
    // The item is tried as a plain series per phase first. Order and kind matter only when this
    // fails, so for an item with a series of its own they have no effect.
    if (Fetch(*manager, item, phaseIndex, statistic, out) != 0) {
        return 1;
    }
    const int refined = RefineHarmonic(item, static_cast<std::uint32_t>(kindWord));
    if (refined == item) {
        return 0;
    }
    // The order position fills the low 16 bits under the phase.
    const auto order = static_cast<std::uint32_t>(orderWord) & 0xFFFFu;
    // The key packs the phase from bit 24, the order from bit 8, and leaves the low byte 0. Phase
    // 2 with order 5 gives 0x20005, shifted to 0x2000500. Without the mask above, a large order
    // would spill into the phase.
    const int key = static_cast<int>(((static_cast<std::uint32_t>(phaseIndex) << 16) | order) << 8);
    return Fetch(*manager, refined, key, statistic, out);
}

// Handles each request on its own: a null entry or a failed query is passed over and the rest
// still run. Values are appended without clearing, so a request used twice keeps its earlier ones.
int CWaveK7700StatisticAnalysis::GetItemData(std::vector<ItemRequest*>& requests)
{
    int delivered = 0;
    for (ItemRequest* request : requests) {
        if (!request) {
            continue;
        }
        CRecordDataManager values;
        // Cleared before the query, so a request that fails does not stay enabled from an earlier
        // call.
        request->enabled = 0;
        // GetData casts the word back to IZVDataManager*, so the address must be converted to that
        // base before it becomes an integer; the address of the derived object could differ.
        if (GetData(request->phase, request->blockType, static_cast<std::uint32_t>(request->order),
                    request->subValue, request->viewId,
                    reinterpret_cast<QueryWord>(static_cast<IZVDataManager*>(&values))) == 0) {
            continue;
        }
        const auto count = static_cast<std::int64_t>(values.GetCount());
        for (std::int64_t i = 0; i < count; ++i) {
            double value = 0.0;
            if (values.GetValue(i, &value)) {
                request->values.push_back(static_cast<float>(value));
            }
        }
        // GetData can succeed with an empty series, so the count decides whether the request is
        // enabled.
        if (count > 0) {
            request->enabled = 1;
            delivered = 1;
        }
    }
    return delivered;
}

int CWaveK7700StatisticAnalysis::GetBasicInfo(BasicInfo* info)
{
    CWaveAnalysisManager* manager = CWaveAnalysisManager::GetInstance();
    if (!info || !manager || !manager->HasRecord()) {
        return 0;
    }
    // Filled locally and moved out at the end, so a return of 0 leaves the caller's structure
    // untouched.
    BasicInfo record;
    std::int64_t startMs = 0, endMs = 0;
    CWaveSelection::Instance().GetSelectedTimeRange(startMs, endMs);
    record.startText = FormatMilliseconds(startMs);
    record.endText = FormatMilliseconds(endMs);
    record.deviceType = L"K7700";
    record.value3 = 1;

    // In seconds: at 50 Hz a half cycle is 0.01. The settings count different units, so an RMS
    // window of 20 half cycles gives 0.2 s, a harmonic window of 5 gives 1 s and a Pst window of
    // 10 minutes gives 600 s.
    const double halfCycle = 1.0 / (2.0 * manager->GetNominalFrequency());
    int rms = 0, harm = 0, pst = 0;
    manager->ReadAnalysisSettings(rms, harm, pst);
    record.interval = halfCycle;
    record.doubles[0] = rms * halfCycle;
    record.doubles[1] = rms * halfCycle;
    record.doubles[2] = harm * 0.2;
    record.doubles[3] = pst * 60.0;
    record.doubles[4] = 1.0 / manager->GetFramesPerSecond();

    record.viewIds = ItemList(*manager);
    const std::unique_ptr<CWaveResultStore> rmsRecord = manager->GetResult(kVoltageRmsItem);
    // The number of points is that of the first phase's maximum series; without an RMS result the
    // number of listed items takes its place.
    const std::int64_t points = rmsRecord ? rmsRecord->GetDescriptor(0, CWaveResultStore::kMaximum).GetCount()
                                          : static_cast<std::int64_t>(record.viewIds.size());
    // Clamped before narrowing, since a count above 32 bits would otherwise wrap round to a small
    // one.
    record.recordCount = static_cast<std::uint32_t>(std::clamp<std::int64_t>(points, 0, 0xFFFFFFFFLL));

    std::array<unsigned char, CWaveAnalysisManager::kConfigBlockSize> block{};
    // If the block cannot be had, these texts keep their defaults and the call still succeeds.
    if (manager->GetConfigBlock(block.data())) {
        record.voltageText = Format(L"%.2f", FloatAt(block, 16));
        record.ptRatioText = Format(L"%.2f", FloatAt(block, 20));
        record.ptText = Format(L"%.2f", FloatAt(block, 612));
        record.ctText = Format(L"%.2f", FloatAt(block, 616));
        record.ctRatioText = Format(L"%f", FloatAt(block, 24));
    }
    GetWiringChannels(static_cast<std::uint32_t>(manager->GetWiringCode()), record.wiringName, record.phaseMask);
    record.mvaText = L"10";
    *info = std::move(record);
    return 1;
}

void InstallWaveReader(CGlobalModel& model)
{
    // The factory captures nothing and creates a new reader on each call, owned by whoever asked
    // for it.
    model.SetWaveReaderFactory([] { return std::make_unique<CWaveK7700StatisticAnalysis>(); });
}
