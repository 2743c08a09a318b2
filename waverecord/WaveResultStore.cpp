/*
 * Finds a series through two nested maps, phase key first and statistic second, and works on it
 * through the item's data manager. A released series has no manager, so value reads, range changes
 * and new row attachments then do nothing. Computed values sit in a cache that a record shares
 * with its clones: a value worked out through one record serves the others until SetParameter
 * marks it stale. Row pointers are kept per record instead; AttachRow sets one and DetachRow
 * clears it once the row has let go.
 */
#include "waverecord/WaveResultStore.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "terminal/CalcDatMgr.h"

namespace {

// Tells AttachRow which style layout a series gets: for these codes the key word carries the
// harmonic order, for the others the phase.
bool IsHarmonicItemCode(std::int32_t code)
{
    switch (code) {
    case 2001: case 2002: case 2003: case 3001: case 3002: case 4001: case 4002: case 5001: case 5002:
    case 7001: case 7002: case 7003: case 8001: case 8002: case 9001: case 9002: case 10001: case 10002:
    case 12001: case 12002: case 12003:
        return true;
    default:
        return false;
    }
}

// Packs two numbers into one word, `high` in the upper 16 bits and `kind` in the lower 16. Order 3
// with kind 1 gives 0x00030001. The mask keeps a negative or large kind from spilling into the
// upper half.
std::uint32_t KeyWord(std::int32_t high, std::int32_t kind)
{
    return (static_cast<std::uint32_t>(high) << 16) | (static_cast<std::uint32_t>(kind) & 0xFFFFu);
}

}  // namespace

// Null covers three cases alike: no such phase key, a phase key without a map, and no such
// statistic. The item stays owned by the map, so the pointer is good until Clear or the end of the
// record.
CWaveSeriesItem* CWaveResultStore::Find(int phase, int statistic) const
{
    const auto byPhase = m_phases.find(phase);
    if (byPhase == m_phases.end() || !byPhase->second) {
        return nullptr;
    }
    const auto item = byPhase->second->find(statistic);
    return item != byPhase->second->end() ? item->second.get() : nullptr;
}

// The map of a phase is made on first use. An existing series is kept as it is and the new
// descriptor ignored; running out of memory also answers 0, so 0 alone does not prove that the
// series exists.
int CWaveResultStore::Add(int phase, int statistic, const CWaveSeriesDescriptor& descriptor)
{
    try {
        std::unique_ptr<PhaseMap>& map = m_phases[phase];
        if (!map) {
            map = std::make_unique<PhaseMap>();
        }
        std::unique_ptr<CWaveSeriesItem>& item = (*map)[statistic];
        if (item) {
            return 0;
        }
        item = std::make_unique<CWaveSeriesItem>(std::make_shared<WaveSeriesShare>(descriptor));
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

CWaveSeriesDescriptor CWaveResultStore::GetDescriptor(int phase, int statistic)
{
    CWaveSeriesItem* item = Find(phase, statistic);
    CWaveDataManager* manager = item ? item->Manager() : nullptr;
    return manager ? manager->Descriptor() : CWaveSeriesDescriptor();
}

// Without a manager or host the earlier summary cache stays in place. Otherwise it is released
// before the host is asked for a new one, and a null answer leaves the cache marked stale, so
// AttachRow falls back to a source of its own.
bool CWaveResultStore::LoadIntoHost(int phase, int statistic, IWaveViewHost* host)
{
    CWaveSeriesItem* item = Find(phase, statistic);
    CWaveDataManager* manager = item ? item->Manager() : nullptr;
    if (!manager || !host) {
        return false;
    }
    WaveValueCache& cache = item->Cache();
    cache.ReleaseHostSource();
    cache.hostSource = host->CreateDataManager(manager);
    cache.hostStale = cache.hostSource == nullptr;
    return cache.hostSource != nullptr;
}

int CWaveResultStore::AttachRow(int phase, int statistic, IWaveViewer* viewer, IWaveRow* row,
                                const WaveRowAttributes& attributes)
{
    CWaveSeriesItem* item = Find(phase, statistic);
    CWaveDataManager* manager = item ? item->Manager() : nullptr;
    if (!manager || !viewer || !row) {
        return 0;
    }
    // A series has at most one row curve per record, so an earlier one is taken out first. If the
    // viewer then makes no new curve, the series is left without a row.
    if (item->m_pRow) {
        row->RemoveImp(item->m_pRow, 1);
        item->m_pRow = nullptr;
    }
    IWaveRowImp* imp = viewer->CreateRowImp(IWaveViewer::kAnalogRow);
    if (!imp) {
        return 0;
    }
    item->m_pRow = imp;
    const WaveValueCache& cache = item->Cache();
    // A source made by LoadIntoHost is used when there is one, and the view's low and high are
    // then not applied. Otherwise they go to the manager, which the clones share, before a source
    // is created from it for this item alone.
    if (!cache.hostStale && cache.hostSource) {
        imp->SetData(cache.hostSource);
    } else {
        item->m_fMin = attributes.low;
        item->m_fMax = attributes.high;
        manager->SetValueRange(attributes.low, attributes.high);
        // The pointer is overwritten next, so the source of an earlier attachment has to be
        // released here or it would be lost.
        item->ReleaseSource();
        item->m_pSource = viewer->CreateDataManager(manager);
        imp->SetData(item->m_pSource);
    }
    viewer->SetCursorPosition(static_cast<std::int64_t>(manager->GetCount()));
    row->AddImp(imp);

    WaveLineStyle style;
    // The item's tag doubles as the colour of both the curve and its text; SetTag therefore shows
    // on a row when it is called before the attachment.
    style.textColour = style.lineColour = static_cast<std::uint32_t>(item->m_nTag);
    style.name = item->m_strName;
    // The two layouts differ in the upper half of the key word and in the words after the item
    // code. A plain series of phase 2 and kind 1 gets key word 0x00020001; a harmonic one of order
    // 5 and kind 1 gets 0x00050001, with word4 in place of the phase.
    if (IsHarmonicItemCode(attributes.itemCode)) {
        style.keyWord = KeyWord(attributes.order, attributes.kind);
        style.words[0] = attributes.itemCode;
        style.words[1] = attributes.word4;
    } else {
        style.keyWord = KeyWord(attributes.phase, attributes.kind);
        style.words[0] = attributes.itemCode;
        style.words[1] = attributes.phase;
        style.words[2] = attributes.kind;
    }
    // A sampled waveform is drawn as a line through its samples, a statistic series
    // as steps held over each window.
    style.drawMode = attributes.kind == kPlainValue ? 1 : 0;
    // The row's value axis: numbers with the quantity's unit beside the curves.
    style.showScale = 1;
    row->SetValueText(imp, style);
    return 1;
}

// The pointer is forgotten only after the row reports the removal. When the row answers 0 it is
// kept, so a later call can try again with the right row.
int CWaveResultStore::DetachRow(int phase, int statistic, IWaveRow* row)
{
    CWaveSeriesItem* item = Find(phase, statistic);
    if (!item || !item->m_pRow || !row || row->RemoveImp(item->m_pRow, 1) == 0) {
        return 0;
    }
    item->m_pRow = nullptr;
    return 1;
}

std::wstring CWaveResultStore::SwapName(int phase, int statistic, const std::wstring& name)
{
    CWaveSeriesItem* item = Find(phase, statistic);
    if (!item) {
        return std::wstring();
    }
    std::wstring previous = std::move(item->m_strName);
    item->m_strName = name;
    return previous;
}

int CWaveResultStore::SetTag(int phase, int statistic, int value)
{
    CWaveSeriesItem* item = Find(phase, statistic);
    if (!item) {
        return 0;
    }
    return std::exchange(item->m_nTag, value);
}

// Shared path of the value getters: `stale` picks the flag that guards one value, and `compute`
// fills that value in the cache. The flag is cleared only on success, so a failed computation is
// tried again at the next call.
template <class Compute>
WaveValueCache* CWaveResultStore::Cached(int phase, int statistic, bool WaveValueCache::*stale, Compute compute)
{
    CWaveSeriesItem* item = Find(phase, statistic);
    CWaveDataManager* manager = item ? item->Manager() : nullptr;
    if (!manager) {
        return nullptr;
    }
    WaveValueCache& cache = item->Cache();
    if (cache.*stale) {
        if (!compute(*manager, cache)) {
            return nullptr;
        }
        cache.*stale = false;
    }
    return &cache;
}

// The outputs are left untouched when 0 is returned, as in the two getters below.
int CWaveResultStore::GetRange(int phase, int statistic, float& minimum, float& maximum)
{
    const WaveValueCache* cache =
        Cached(phase, statistic, &WaveValueCache::rangeStale, [](CWaveDataManager& manager, WaveValueCache& values) {
            return manager.GetMinMax(&values.minimum, &values.maximum);
        });
    if (!cache) {
        return 0;
    }
    minimum = cache->minimum;
    maximum = cache->maximum;
    return 1;
}

int CWaveResultStore::GetFirstValue(int phase, int statistic, float& value)
{
    const WaveValueCache* cache =
        Cached(phase, statistic, &WaveValueCache::meanStale,
               [](CWaveDataManager& manager, WaveValueCache& values) { return manager.GetMean(&values.mean); });
    if (!cache) {
        return 0;
    }
    value = cache->mean;
    return 1;
}

int CWaveResultStore::GetSecondValue(int phase, int statistic, float& value)
{
    const WaveValueCache* cache =
        Cached(phase, statistic, &WaveValueCache::percentileStale, [](CWaveDataManager& manager, WaveValueCache& values) {
            const CWaveSeriesDescriptor& descriptor = manager.Descriptor();
            std::vector<CalcDatMgr::Pair> read;
            float one = 0.0f;
            // The series has no length check here: reading runs from position 0 until ReadAt
            // fails. A descriptor that is usable without a data set fails at once and gives an
            // empty list. Skipped values still advance the position, so the kept ones carry their
            // true index.
            for (std::int64_t i = 0; descriptor.IsUsable() && descriptor.ReadAt(i, &one); ++i) {
                if (std::isfinite(one)) {  // a value without value takes no part
                    read.emplace_back(one, static_cast<std::uint32_t>(i));
                }
            }
            CalcDatMgr::Pair percentile;
            if (!Percentile95(std::move(read), percentile)) {
                return false;
            }
            values.percentile95 = percentile.first;
            return true;
        });
    if (!cache) {
        return 0;
    }
    value = cache->percentile95;
    return 1;
}

int CWaveResultStore::CountStatistics(int phase) const
{
    const auto byPhase = m_phases.find(phase);
    return byPhase != m_phases.end() && byPhase->second ? static_cast<int>(byPhase->second->size()) : 0;
}

// Looks at the top byte of the key alone, whatever the order position: 0x02000500, order position
// 5 of phase 2, counts for phase 2.
int CWaveResultStore::CountOrders(int phase) const
{
    return static_cast<int>(std::count_if(m_phases.begin(), m_phases.end(), [phase](const auto& entry) {
        return ((static_cast<std::uint32_t>(entry.first) >> 24) & 0xFFu) == static_cast<std::uint32_t>(phase) &&
               entry.second;
    }));
}

int CWaveResultStore::GetJointRange(float& minimum, float& maximum)
{
    // Starting from the empty bounds lets the first range found replace both. Callers get these
    // bounds back when no series has a range.
    minimum = kWaveNoMinimum;
    maximum = kWaveNoMaximum;
    if (m_phases.empty()) {
        return 0;
    }
    // The first notice gives the number of phase keys, the later ones the phases finished so far.
    // The two use different arguments of the same code.
    if (m_progress) {
        m_progress->Notify(kProgressCode, m_phases.size(), 0);
    }
    bool any = false;
    std::intptr_t counted = 0;
    for (const auto& [phase, map] : m_phases) {
        if (!map) {
            continue;
        }
        ++counted;
        for (const auto& [statistic, item] : *map) {
            float low = 0.0f, high = 0.0f;
            if (GetRange(phase, statistic, low, high) != 0) {
                minimum = std::min(minimum, low);
                maximum = std::max(maximum, high);
                any = true;
            }
        }
        if (m_progress) {
            m_progress->Notify(kProgressCode, 0, counted);
        }
    }
    if (!any) {
        return 0;
    }
    // A narrow range is widened by a fixed 0.1 on both sides so that a constant series still gets
    // an axis: 5.0 to 5.0 becomes 4.9 to 5.1. Wider ranges get a seventh of their width on both
    // sides: 0 to 7 becomes -1 to 8.
    if (maximum - minimum < 0.2f) {
        minimum -= 0.1f;
        maximum += 0.1f;
    } else {
        const float margin = (maximum - minimum) / 7.0f;
        maximum += margin;
        minimum -= margin;
    }
    return 1;
}

// The managers are shared, so the range reaches the clones too. The item's own m_fMin and m_fMax
// are not changed.
int CWaveResultStore::ApplyRange(float minimum, float maximum)
{
    if (m_phases.empty()) {
        return 0;
    }
    ForEachItem([&](int, int, CWaveSeriesItem& item) {
        if (CWaveDataManager* manager = item.Manager()) {
            manager->SetValueRange(minimum, maximum);
        }
    });
    return 1;
}

void CWaveResultStore::SetHold(const CWaveDataManager::Hold& hold)
{
    ForEachItem([&hold](int, int, CWaveSeriesItem& item) {
        if (CWaveDataManager* manager = item.Manager()) {
            manager->SetHold(hold);
        }
    });
}

// The same two variables are handed from series to series, so positions written back by one are
// what the next is asked for. Cached values are dropped only where the range was accepted.
void CWaveResultStore::SetParameter(std::int64_t* first, std::int64_t* last)
{
    ForEachItem([&](int, int, CWaveSeriesItem& item) {
        CWaveDataManager* manager = item.Manager();
        if (manager && manager->ClampRange(first, last)) {
            item.Cache().Invalidate();
        }
    });
}

// The present style is read first and handed to the host to change, then written back whole, so
// the name and words set at attachment are not rebuilt here. Series without a row are passed over.
int CWaveResultStore::RefreshRows(IWaveRow* row, IWaveViewHost* host)
{
    if (!row || !host) {
        return 0;
    }
    ForEachItem([&](int phase, int statistic, CWaveSeriesItem& item) {
        if (item.m_pRow) {
            WaveLineStyle style;
            row->GetValueText(item.m_pRow, style);
            host->ColourForRecord(phase, statistic, style);
            row->SetValueText(item.m_pRow, style);
        }
    });
    return 1;
}

int CWaveResultStore::DetachAllRows(IWaveRow* row)
{
    ForEachItem([&](int phase, int statistic, CWaveSeriesItem&) {
        DetachRow(phase, statistic, row);
    });
    return 1;
}

// The items stay in the maps with their names and tags, and CountStatistics still counts them, but
// their managers are gone for the clones as well.
void CWaveResultStore::ReleaseAll()
{
    ForEachItem([](int, int, CWaveSeriesItem& item) {
        item.ReleaseAll();
    });
}

// Unlike ReleaseAll, this drops just this record's hold on the series: what a clone still shares
// lives on and can be read.
int CWaveResultStore::Clear()
{
    if (m_phases.empty()) {
        return 0;
    }
    m_phases.clear();
    return 1;
}

// Items are copied without their rows and sources, and the progress callback is not carried over.
// If memory runs out, the part already built is freed on the way out.
std::unique_ptr<CWaveResultStore> CWaveResultStore::Clone() const
{
    try {
        auto copy = std::make_unique<CWaveResultStore>();
        for (const auto& [phase, map] : m_phases) {
            auto& target = copy->m_phases[phase];
            target = std::make_unique<PhaseMap>();
            if (map) {
                for (const auto& [statistic, item] : *map) {
                    (*target)[statistic] = item->Copy();
                }
            }
        }
        return copy;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
