/*
 * Answers requests for trend series and for histogram figures from a folder's block files, in
 * which a record is a row of equal blocks, one per block type, and a block is the listed items
 * packed end to end. A load takes the range kept by SetQueryParams, reads the folder's
 * description, lays out the items and hands the files to the loader. Each request is then resolved
 * to byte offsets whose sum is the place of one float in a record, and that place is read record
 * by record, here or by work set off behind. What was read is kept only while the loader's count
 * of lost files stands still; ForgetReads drops it before the loader is reset or replaced.
 */
#include "terminal/K7700ZVViewAnalysis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <span>

#include "core/NumberHelpers.h"
#include "lib/convert/ItemText.h"
#include "platform/base/CaughtException.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "terminal/CalcDatMgr.h"
#include "terminal/FolderDescription.h"
#include "terminal/HarmHistDataManager.h"
#include "terminal/ItemViewTable.h"
#include "terminal/NonZeroProbe.h"
#include "terminal/Percentile95.h"
#include "terminal/StatisticItems.h"
#include "terminal/TerminalTexts.h"
#include "terminal/Wiring.h"
#include "terminal/ZVDataManager.h"

namespace {

// The high word is widened before the shift, as shifting a 32-bit value by 32 is undefined. Low 5
// and high 1 give 4294967301.
std::uint64_t Word64(std::uint32_t low, std::uint32_t high)
{
    return static_cast<std::uint64_t>(low) | (static_cast<std::uint64_t>(high) << 32);
}

// The orders whose histogram figures are worked out together: as many as the
// histogram's table of orders shows at once.
constexpr std::uint32_t kOrdersTogether = 25;
// Records whose values are read together: their reads go to the system in few calls.
constexpr std::int64_t kRecordsTogether = 256;
// The first records of a series read until a value that tells, which is often among them.
constexpr std::int64_t kFirstRecordsTogether = 16;
// The records of a piece of the histograms' figures: a few milliseconds' work over
// every bar of a chart.
constexpr std::int64_t kFigureRecordsAPiece = 1024;

}  // namespace

CK7700ZVViewAnalysis::CK7700ZVViewAnalysis(std::uint32_t useDataFiles)
    : m_UseDataFiles(useDataFiles),
      m_Loader(std::make_unique<CDataFileLoader>()),
      m_FigureRecordsAPiece(kFigureRecordsAPiece)
{
}

CK7700ZVViewAnalysis::~CK7700ZVViewAnalysis() = default;

// The loaded flag and the item layout are left as they are, so requests go on resolving against
// the last load until LoadFile or ReleaseFile runs.
void CK7700ZVViewAnalysis::SetLoader(std::unique_ptr<CDataFileLoader> loader)
{
    ForgetReads();  // the work behind reads the files of the loader that goes
    m_Loader = std::move(loader);
}

// Words 0 and 1 are the first record, 4 and 5 the record count, 8 and 9 the end time, low word
// first; words 2 and 3 go to the loader as one number, and 6 and 7 are not kept. Nothing is read
// here: the range takes effect with the next load.
int CK7700ZVViewAnalysis::SetQueryParams(const std::array<std::uint32_t, 10>& words)
{
    std::copy(words.begin(), words.begin() + 6, m_Query.begin());
    m_EndTime = static_cast<std::int64_t>(Word64(words[8], words[9]));
    return 1;
}

// The value is handed to the loader by the next load that comes to its files.
int CK7700ZVViewAnalysis::SetOption(std::uint32_t value)
{
    m_ProgressBudget = value;
    return 1;
}

int CK7700ZVViewAnalysis::GetBasicInfo(BasicInfo* info)
{
    // A failed load may have filled part of m_Info, so nothing is given out until a load has gone
    // through.
    if (m_Loaded == 0 || info == nullptr) {
        return 0;
    }
    *info = m_Info;
    return 1;
}

// Clears up after a failed load. Without a layout Resolve refuses every request, and the works
// behind end before the loader is reset.
void CK7700ZVViewAnalysis::ResetLoaded()
{
    ForgetReads();
    m_Loader->Reset();
    m_ItemLayout.clear();
    m_Info.viewIds.clear();
}

// Goes further than ResetLoaded: the item list and the record count go too, so nothing of the
// folder is left to answer from.
int CK7700ZVViewAnalysis::ReleaseFile()
{
    ForgetReads();
    m_Loader->Reset();
    m_ItemLayout.clear();
    m_Info.viewIds.clear();
    m_Loaded = 0;
    m_Items.clear();
    m_RecordCount = 0;
    return 1;
}

int CK7700ZVViewAnalysis::LoadFile(std::wstring folder, std::uint32_t requireCache)
{
    // Cleared first, so that a load that fails at any point leaves the reader answering as not
    // loaded.
    m_Loaded = 0;
    ForgetReads();
    const std::optional<std::wstring> failure = Load(folder, requireCache);
    if (!failure) {
        m_Loaded = 1;
        return 1;
    }
    ResetLoaded();
    // An empty text means that the loader itself refused the files; such a failure is not logged
    // here.
    if (!failure->empty()) {
        TerminalLog(L"CK7700ZVViewAnalysis::LoadFile " + *failure);
    }
    return 0;
}

// Gives nothing on success, otherwise the reason. The steps build on each other: the description
// gives the block size and interval, the interval the start time, the item list the views and the
// layout, and the layout must fit the block size before the files are loaded.
std::optional<std::wstring> CK7700ZVViewAnalysis::Load(const std::wstring& folder, std::uint32_t requireCache)
{
    if (folder.empty()) {
        return L"no folder given";
    }
    const std::filesystem::path root = platform::ToPath(folder);
    const std::wstring statisticFolder = platform::FromPath(platform::ResolveNoCase(root, L"Statistic"));
    const std::wstring recordSet = TerminalFile(root, L"recordset.ini");
    if (ReadSysInfor(recordSet, m_Info) == 0) {
        return L"recordset.ini lacks system information texts in " + folder;
    }
    ReadWiring(recordSet, m_Info);

    const StatisticDescription description = ReadStatisticDescription(TerminalFile(root, L"Statistic/statistic.cfg"));
    // A size of 0 passes here. BuildItemLayout refuses it later, unless no records are asked for
    // and the load ends before that.
    if (description.blockSize < 0) {
        return L"statistic.cfg gives no usable BlockSize in " + folder;
    }
    if (description.timePlot == -1) {
        return L"statistic.cfg gives no TimePlot in " + folder;
    }
    if (description.blockTypeCount < 1) {
        return L"statistic.cfg gives no usable BlockTypeCount in " + folder;
    }
    m_BlockSize = static_cast<std::uint32_t>(description.blockSize);
    m_BlockTypeCount = static_cast<std::uint32_t>(description.blockTypeCount);
    m_TimePlot = static_cast<std::uint32_t>(description.timePlot);
    // Without data files the records lie ten times as far apart: a TimePlot of 60 becomes an
    // interval of 600 seconds.
    if (m_UseDataFiles == 0) {
        m_TimePlot *= 10;
    }
    m_RecordCount = m_Query[4];
    if (description.itemText.empty() || description.itemText == L"***" ||
        convertix::SplitItemText(description.itemText).empty()) {
        return L"statistic.cfg gives no Item list in " + folder;
    }
    m_Info.interval = static_cast<double>(m_TimePlot);
    m_Info.recordCount = m_RecordCount;

    const std::uint64_t firstRecord = Word64(m_Query[0], m_Query[1]);
    // A damaged interval with a far first record can exceed 64 bits; the start text
    // then shows a time that cannot be produced.
    std::int64_t offsetSeconds = std::numeric_limits<std::int64_t>::max();
    // With an interval of 600 seconds, first record 144 starts 86400 seconds after the start of
    // the recording. A first record beyond the signed range skips the multiplication and keeps the
    // maximum set above.
    if (firstRecord <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) &&
        __builtin_mul_overflow(static_cast<std::int64_t>(m_TimePlot), static_cast<std::int64_t>(firstRecord),
                               &offsetSeconds)) {
        // On overflow the built-in has stored the wrapped product, so the maximum has to be put
        // back.
        offsetSeconds = std::numeric_limits<std::int64_t>::max();
    }
    if (ReadRecordInfo(TerminalFile(root, L"recordinfo.cfg"), m_Info, offsetSeconds, m_EndTime) == 0) {
        return L"recordinfo.cfg lacks a start-time key in " + folder;
    }
    m_Info.viewIds.clear();
    m_Items = ParseItemList(description.itemText);
    // Needs the item list parsed just above; one item without a view fails the whole load.
    if (!BuildViewIds()) {
        return L"statistic.cfg lists an item without a trend view in " + folder;
    }
    // A range without records still loads, so that the folder's description and views can be asked
    // for. The empty layout makes Resolve refuse every series.
    if (m_RecordCount == 0) {
        m_Loader->Reset();
        m_ItemLayout.clear();
        return std::nullopt;
    }
    if (!BuildItemLayout()) {
        return L"the items of statistic.cfg do not add up to BlockSize " + std::to_wstring(m_BlockSize) +
               L" in " + folder;
    }
    // A record holds one block per block type: 4 blocks of 1000 bytes make 4000 bytes from one
    // record to the next. Widening the first factor keeps the product from wrapping at 32 bits.
    const std::uint64_t recordBytes = static_cast<std::uint64_t>(m_BlockSize) * m_BlockTypeCount;
    const std::uint64_t recordCount = Word64(m_Query[4], m_Query[5]);
    if (m_Loader->LoadFiles(statisticFolder, firstRecord, Word64(m_Query[2], m_Query[3]), recordCount, recordBytes,
                            m_UseDataFiles, m_ProgressBudget, requireCache) == 0) {
        return std::wstring();
    }
    // A loader that reports success with less than the asked whole records would leave the last
    // ones without bytes to read.
    if (m_Loader->GetLoadedLength() < recordCount * recordBytes) {
        return L"the block loader holds fewer bytes than requested in " + folder;
    }
    return std::nullopt;
}

// Works with a loader of its own, so the folder loaded in this reader and its reads are left
// alone. A description that cannot be used counts as 0 records; a block size of 0 is refused as
// well, since the record length would be 0.
std::uint64_t CK7700ZVViewAnalysis::CountRecords(const std::wstring& folder)
{
    if (folder.empty()) {
        return 0;
    }
    const std::filesystem::path root = platform::ToPath(folder);
    const StatisticDescription description = ReadStatisticDescription(TerminalFile(root, L"Statistic/statistic.cfg"));
    if (description.blockSize <= 0 || description.blockTypeCount < 1) {
        return 0;
    }
    const std::uint64_t recordBytes =
        static_cast<std::uint64_t>(description.blockSize) * static_cast<std::uint64_t>(description.blockTypeCount);
    CDataFileLoader loader;
    return loader.CountRecords(platform::FromPath(platform::ResolveNoCase(root, L"Statistic")), recordBytes);
}

// Collects the views in a set, so a view reached from several items is listed once and in rising
// order. Items 25 and 212 each add a second view, 7 and 14, which Resolve leads back to sub-value
// 3 of views 2000 and 7000.
bool CK7700ZVViewAnalysis::BuildViewIds()
{
    std::set<std::uint32_t> views;
    for (std::uint32_t item : m_Items) {
        if (item == 25) {
            views.insert(7);
        }
        if (item == 212) {
            views.insert(14);
        }
        std::uint32_t view = 0;
        if (ItemToView(item, &view) == 0) {
            return false;
        }
        views.insert(view);
    }
    m_Info.viewIds.clear();
    for (std::uint32_t view : views) {
        // View 13012 is not listed itself: four views stand in its place, which Resolve turns back
        // into four of its sub-values.
        if (view == 13012) {
            m_Info.viewIds.insert(m_Info.viewIds.end(), {13013, 13014, 13015, 13016});
        } else {
            m_Info.viewIds.push_back(view);
        }
    }
    return true;
}

// Gives each item its byte offset in a block, in the order of the list. Items of 3 and 12 floats
// lie at bytes 0 and 12 and need a BlockSize of exactly 60. An item listed twice takes its bytes
// twice, and Resolve finds the first of them.
bool CK7700ZVViewAnalysis::BuildItemLayout()
{
    m_ItemLayout.clear();
    if (m_Items.empty() || m_BlockSize == 0 || m_RecordCount == 0) {
        return false;
    }
    std::uint64_t offset = 0;
    for (std::uint32_t item : m_Items) {
        const std::uint32_t bytes = 4 * StatisticItemSize(item);
        m_ItemLayout.push_back({item, static_cast<std::uint32_t>(offset), bytes});
        offset += bytes;
    }
    // A sum that misses the block size means that an item is larger or smaller than assumed, which
    // would shift the items after it; no layout is kept then.
    if (offset != m_BlockSize) {
        m_ItemLayout.clear();
        return false;
    }
    return true;
}

// Turns a request into the offsets of its float, or nothing when the folder has no such value. The
// callers add them up: with blocks of 1000 bytes, block type 2 gives 2000, an item at 60, a
// sub-value at 16 and phase 1 at 4 make byte 2080 of the record. The other methods use it as the
// test for whether a series exists, so what it refuses is never read.
std::optional<CK7700ZVViewAnalysis::Resolved> CK7700ZVViewAnalysis::Resolve(std::uint32_t phase,
                                                                              std::uint32_t blockType,
                                                                              std::int32_t order,
                                                                              std::uint32_t subValue,
                                                                              std::uint32_t viewId) const
{
    if (phase > 4) {
        return std::nullopt;
    }
    // Views 15 to 22 may ask for phase 3 even when the phase mask lacks it.
    if (!IsPhaseInMask(m_Info.phaseMask, phase) && !(phase == 3 && viewId >= 15 && viewId <= 22)) {
        return std::nullopt;
    }
    std::uint32_t k = order < 0 ? 0 : static_cast<std::uint32_t>(order);
    // Views that BuildViewIds derived from an item are led back to the view that holds the data.
    // Views 7 and 14 drop the asked order and sub-value.
    if (viewId == 7) {
        viewId = 2000;
        k = 0;
        subValue = 3;
    } else if (viewId == 14) {
        viewId = 7000;
        k = 0;
        subValue = 3;
    } else if (viewId >= 13013 && viewId <= 13016) {
        // Indexed by the distance from 13013, so view 13014 reads sub-value 6 and 13015 reads 5:
        // the order is not a rising one.
        static constexpr std::uint32_t unbalance[] = {4, 6, 5, 7};
        subValue = unbalance[viewId - 13013];
        viewId = 13012;
    }
    if (m_Loaded == 0 || m_ItemLayout.empty()) {
        return std::nullopt;
    }
    std::uint32_t firstItem = 0;
    if (ViewToItem(viewId, &firstItem) == 0) {
        return std::nullopt;
    }
    // Orders are consecutive items from the view's first one. The sum is taken in 64 bits, so that
    // a huge order cannot wrap round to the number of another item.
    const std::uint64_t item = static_cast<std::uint64_t>(firstItem) + k;
    const auto entry = std::find_if(m_ItemLayout.begin(), m_ItemLayout.end(),
                                    [item](const ItemLayoutEntry& e) { return e.itemId == item; });
    if (entry == m_ItemLayout.end()) {
        return std::nullopt;
    }
    const ItemValueLayout* values = StatisticItemLayout(entry->itemId);
    if (values == nullptr || values->lackingPhases.count(phase) != 0) {
        return std::nullopt;
    }
    Resolved resolved;
    resolved.layout = *entry;
    // An item without a table of sub-values ignores the asked one and reads from its start.
    if (!values->subValues.empty()) {
        const auto sub = values->subValues.find(subValue);
        if (sub == values->subValues.end()) {
            return std::nullopt;
        }
        resolved.subValueOffset = sub->second;
    }
    // Phase 2 lies at byte 8; phase 4 has no place of its own and reads that of phase 0. With a
    // phase span of 12 bytes, phase 3 would end at byte 16 and is refused below.
    resolved.phaseOffset = phase < 4 ? 4 * phase : 0;
    // A phase the item has no value for, or a value past the item, is refused rather
    // than read from the neighbouring kind or item.
    if (resolved.phaseOffset + 4 > values->phaseSpan ||
        resolved.subValueOffset + resolved.phaseOffset + 4 > entry->size) {
        return std::nullopt;
    }
    // Block type 4 is answered from the first block, whatever the number of block types.
    if (blockType == 4) {
        resolved.blockTypeOffset = 0;
    } else if (blockType < m_BlockTypeCount) {
        resolved.blockTypeOffset = static_cast<std::uint64_t>(blockType) * m_BlockSize;
    } else {
        return std::nullopt;
    }
    return resolved;
}

// Prepares the requests one by one, then has the loader read them together. A request that does
// not resolve is marked by enabled 0 and an empty value list, and does not fail the others.
int CK7700ZVViewAnalysis::GetItemData(std::vector<ItemRequest*>& requests)
{
    for (ItemRequest* request : requests) {
        if (request == nullptr) {
            continue;
        }
        request->enabled = 0;
        const auto resolved =
            Resolve(request->phase, request->blockType, request->order, request->subValue, request->viewId);
        if (!resolved) {
            request->values.clear();
            continue;
        }
        request->enabled = 1;
        request->subValueOffset = resolved->subValueOffset;
        request->phaseOffset = resolved->phaseOffset;
        request->blockTypeOffset = resolved->blockTypeOffset;
        request->layout = resolved->layout;
        // One value per record of the load, zero until the loader puts a value in.
        request->values.assign(m_RecordCount, 0.0f);
    }
    return m_Loader->ReadSeries(requests, m_RecordCount, m_BlockSize);
}

// The words are narrowed to 32 bits, the order by way of the unsigned type, so that 0xFFFFFFFF
// arrives as -1. The last word carries a pointer.
int CK7700ZVViewAnalysis::GetData(QueryWord phase, QueryWord blockType, QueryWord order, QueryWord subValue,
                                  QueryWord viewId, QueryWord manager)
{
    return GetSeries(static_cast<std::uint32_t>(phase), static_cast<std::uint32_t>(blockType),
                     static_cast<std::int32_t>(static_cast<std::uint32_t>(order)),
                     static_cast<std::uint32_t>(subValue), static_cast<std::uint32_t>(viewId),
                     reinterpret_cast<IZVDataManager*>(manager));
}

// Passes the float at inRecord of each record from begin up to, not including, end to take, until
// take answers false. When a file proves lost, restart is called and the reading begins again, so
// restart must undo everything take has done. Records 0 to 599 are read as 0-15, 16-271, 272-527
// and 528-599.
template <class Take, class Restart>
void CK7700ZVViewAnalysis::ForEachRecord(std::uint64_t inRecord, std::int64_t begin, std::int64_t end, Take&& take,
                                         Restart&& restart)
{
    const std::uint64_t recordBytes = static_cast<std::uint64_t>(m_BlockSize) * m_BlockTypeCount;
    // The reads refer to this array and to values, so both have to outlive the call to the loader.
    const std::uint64_t offsets[] = {inRecord};
    std::vector<float> values;
    std::vector<CDataFileLoader::RecordValues> reads;
    for (;;) {
        // A few records first, for a reader that may want no more; then more at a time.
        std::int64_t together = kFirstRecordsTogether;
        bool taking = true;
        for (std::int64_t from = begin; taking && from < end; from += together, together = kRecordsTogether) {
            const std::int64_t to = std::min(end, from + together);
            // Sized before the reads are built: growing the vector afterwards could move the
            // floats they point at.
            values.resize(static_cast<std::size_t>(to - from));
            reads.clear();
            for (std::int64_t i = from; i < to; ++i) {
                reads.push_back(
                    {recordBytes * static_cast<std::uint64_t>(i), offsets, &values[static_cast<std::size_t>(i - from)]});
            }
            m_Loader->GetDataAt(reads);
            for (std::size_t at = 0; taking && at < values.size(); ++at) {
                taking = take(values[at]);
            }
        }
        // Asked after the values were taken, since a loss during the reading would otherwise go
        // unseen.
        if (m_Loader->ReadsStillHeld()) {
            return;
        }
        restart();
    }
}

// Answers 1 for a series that exists, even if the range holds no record, and 0 for one that does
// not or when reading throws. Figures for histograms and 95 % values branch off first, because
// they are worked out from a series instead of being handed over as one.
int CK7700ZVViewAnalysis::GetSeries(std::uint32_t phase, std::uint32_t blockType, std::int32_t order,
                                    std::uint32_t subValue, std::uint32_t viewId, IZVDataManager* manager)
{
    try {
        // The histogram charts want one figure per series, not the series: it is worked
        // out in one pass over the records instead of handing every value to the manager.
        auto* histogram = dynamic_cast<CHarmHistDataManager*>(manager);
        if (histogram != nullptr && histogram->WantsFigureOnly() && blockType <= 3) {
            return HistogramStatistic(phase, blockType, order, subValue, viewId, *histogram);
        }
        if (blockType == 3) {
            // A histogram's 95 % value is that of the averages, as the item reader
            // and the harmonic collector give it; any other manager's that of the maxima.
            const std::uint32_t over = histogram != nullptr ? CHarmHistDataManager::Percentile95BlockType(viewId) : 0;
            // The method calls itself with a stored block type to collect the series in a local
            // manager. This happens without a manager of the caller's too, so here the question
            // whether the series exists costs a full read.
            CalcDatMgr series;
            if (GetSeries(phase, over, order, subValue, viewId, &series) == 0) {
                return 0;
            }
            return manager != nullptr ? WritePercentile95(series, *manager) : 1;
        }
        const auto resolved = Resolve(phase, blockType, order, subValue, viewId);
        if (!resolved) {
            return 0;
        }
        // Without a manager the question is whether the series exists, which Resolve has settled
        // without reading.
        if (manager == nullptr) {
            return 1;
        }
        std::int64_t first = 0;
        std::int64_t count = -1;
        manager->GetRange(&first, &count);
        const std::int64_t begin = std::max<std::int64_t>(first, 0);
        std::int64_t end = static_cast<std::int64_t>(m_RecordCount);
        // A negative count means up to the last record. Of 1000 records, first 900 with count 300
        // ends at 1000, with count 50 at 950. Comparing with the distance avoids a sum that could
        // overflow.
        if (count >= 0 && count < end - begin) {
            end = begin + count;
        }
        const std::uint64_t inRecord =
            resolved->blockTypeOffset + resolved->subValueOffset + resolved->layout.offset + resolved->phaseOffset;
        if (auto* probe = dynamic_cast<CNonZeroProbe*>(manager)) {
            // Read until the first value that tells.
            ForEachRecord(
                inRecord, begin, end,
                [probe](float value) {
                    probe->AddValue(value);
                    return !probe->Found();
                },
                [probe] { probe->Restart(); });
            return 1;
        }
        // The manager is given the series once it is known to hold nothing a lost
        // block file read as (a manager cannot be told to forget what it was given).
        m_Series.clear();
        // On success the series read behind is already in m_Series; otherwise it is read here.
        if (!TakeSeriesBehind(inRecord, begin, end)) {
            ForEachRecord(
                inRecord, begin, end,
                [this](float value) {
                    m_Series.push_back(value);
                    return true;
                },
                [this] { m_Series.clear(); });
        }
        for (const float value : m_Series) {
            manager->AddValue(value);
        }
        return 1;
    } catch (...) {
        // No exception leaves the method: the caller gets 0, as for a series that is not there.
        platform::LogCaughtException(L"CK7700ZVViewAnalysis::GetData");
        return 0;
    }
}

// Gives the histogram one figure from m_Figures. A missing one is taken from the work behind that
// covers it, set off behind, or worked out here in pieces until the histogram's time is up. An
// answer of 1 may therefore mean not ready yet, which the histogram is marked with; the caller has
// to ask again.
int CK7700ZVViewAnalysis::HistogramStatistic(std::uint32_t phase, std::uint32_t blockType, std::int32_t order,
                                             std::uint32_t subValue, std::uint32_t viewId,
                                             CHarmHistDataManager& histogram)
{
    // Checked with the block type the figure is read over, as kind 3 is worked out from the block
    // of another kind.
    if (!Resolve(phase, FigureBlockType(blockType, viewId), order, subValue, viewId)) {
        return 0;
    }
    std::int64_t first = 0;
    std::int64_t count = -1;
    histogram.GetRange(&first, &count);
    const std::int64_t begin = std::max<std::int64_t>(first, 0);
    std::int64_t end = static_cast<std::int64_t>(m_RecordCount);
    if (count >= 0) {
        end = std::min(end, begin + count);
    }
    // Figures worked out before a block file was found lost hold values it no longer
    // gives: worked out again, its stretch is a gap.
    m_Loader->ReadsStillHeld();
    if (m_Loader->LostFileCount() != m_FiguresLostFiles) {
        ForgetFigures();
    }
    // The range is part of the key, so figures of one stretch of records are never given for
    // another.
    const HistogramFigureKey key{phase, blockType, order, subValue, viewId, begin, end};
    auto figure = m_Figures.find(key);
    if (figure == m_Figures.end() && m_FiguresBehind && m_FiguresBehind->Covers(key)) {
        if (!m_FiguresBehind->WaitUntil(histogram.WorkUntil())) {
            histogram.MarkNotReadyYet();
            return 1;
        }
        // When the work ended without figures, the lookup finds nothing and the request goes on
        // below as if no work had been set off.
        TakeFiguresBehind();
        figure = m_Figures.find(key);
    }
    // A pass already begun here is continued rather than begun anew on a thread.
    const bool underWay = m_FiguresUnderWay && m_FiguresUnderWay->Covers(key);
    // A histogram without a time limit waits for its figure, so its work is done here. When the
    // loader holds no files to hand over, the start fails and the loop below does the work.
    if (figure == m_Figures.end() && !underWay && histogram.WorksBehind() &&
        histogram.WorkUntil() != std::chrono::steady_clock::time_point::max() &&
        StartFiguresBehind(key, histogram.WillAskFor())) {
        histogram.MarkNotReadyYet();
        return 1;
    }
    while (figure == m_Figures.end()) {
        // A pass for other series is given up; one that covers this key goes on from where the
        // last request left it.
        if (!m_FiguresUnderWay || !m_FiguresUnderWay->Covers(key)) {
            m_FiguresBehind.reset();  // other series are asked for now
            m_FiguresUnderWay.emplace(FiguresPass(key, histogram.WillAskFor()));
        }
        const CHistogramFiguresPass::Step step =
            m_FiguresUnderWay->Advance(*m_Loader, m_Figures, m_FigureRecordsAPiece, histogram.WorkUntil());
        if (!m_Loader->ReadsStillHeld()) {
            // Worked out again from the first record, the lost file's stretch a gap.
            ForgetFigures();
            figure = m_Figures.end();
            continue;
        }
        figure = m_Figures.find(key);
        // The end of the pass ends the loop even when it brought no figure for the key, which
        // would otherwise be looked for without end.
        if (step == CHistogramFiguresPass::Step::Done) {
            m_FiguresUnderWay.reset();
            break;
        }
        // The time is up before the figure is in. The pass stays in m_FiguresUnderWay for the next
        // request to continue.
        if (figure == m_Figures.end()) {
            histogram.MarkNotReadyYet();
            return 1;
        }
    }
    // A known figure without a value means that the series had nothing to sum up. For kind 3 that
    // counts as no series; the other kinds answer 1 with an emptied histogram.
    if (figure == m_Figures.end() || (!figure->second && blockType == 3)) {
        return 0;
    }
    if (!figure->second) {
        // Nothing to sum up: the manager stays empty, as after no value at all.
        histogram.Release();
        return 1;
    }
    histogram.TakeStatistic(blockType, *figure->second);
    return 1;
}

// Kind 3, the 95 % value, has no block read under its own number; the view decides which block
// type it is taken over.
std::uint32_t CK7700ZVViewAnalysis::FigureBlockType(std::uint32_t kind, std::uint32_t viewId)
{
    return kind == 3 ? CHarmHistDataManager::Percentile95BlockType(viewId) : kind;
}

// Lists the series worth working out in the same pass over the records: the asked one first, then
// the others the histogram will ask for, each with the orders of its group of 25. Reading them
// together saves a pass per bar of the chart.
std::vector<HistogramFigureKey> CK7700ZVViewAnalysis::SeriesTogether(
    const HistogramFigureKey& key, std::span<const CHarmHistDataManager::Series> alsoWanted) const
{
    std::vector<HistogramFigureKey> asked{key};
    for (const CHarmHistDataManager::Series& series : alsoWanted) {
        asked.push_back({series.phase, 0, series.order, series.subValue, series.viewId, key.begin, key.end});
    }
    std::vector<HistogramFigureKey> together;
    const auto add = [&together](HistogramFigureKey series) {
        // One entry stands for all four kinds of a series. Without a common block type, the same
        // series asked for with two kinds would be listed twice.
        series.blockType = 0;
        if (std::find(together.begin(), together.end(), series) == together.end()) {
            together.push_back(series);
        }
    };
    for (const HistogramFigureKey& series : asked) {
        add(series);
        if (series.order < 0) {
            continue;
        }
        const auto orders = static_cast<std::int32_t>(ItemsOfView(series.viewId));
        // Order 30 belongs to the group that starts at 25, so orders 25 to 49 are added, cut off
        // at the number of items of the view.
        const std::int32_t firstOrder = series.order - series.order % static_cast<std::int32_t>(kOrdersTogether);
        for (std::int32_t order = firstOrder;
             order < std::min(firstOrder + static_cast<std::int32_t>(kOrdersTogether), orders); ++order) {
            HistogramFigureKey beside = series;
            beside.order = order;
            add(beside);
        }
    }
    return together;
}

// Builds the pass from two lists: the covered series, whether or not there is anything left to
// read for them, and those with at least one figure still unknown.
CHistogramFiguresPass CK7700ZVViewAnalysis::FiguresPass(
    const HistogramFigureKey& key, std::span<const CHarmHistDataManager::Series> alsoWanted) const
{
    std::vector<HistogramFigureKey> covered = SeriesTogether(key, alsoWanted);
    std::vector<CHistogramFiguresPass::Series> wanted;
    // A series whose figures are all known already is left out.
    for (const HistogramFigureKey& series : covered) {
        CHistogramFiguresPass::Series one{series, {}};
        bool unknown = false;
        // Each kind may be read from a block of its own. A kind that does not resolve gets no
        // place in the record and does not make the series wanted.
        for (std::uint32_t kind = 0; kind < 4; ++kind) {
            const auto resolved = Resolve(series.phase, FigureBlockType(kind, series.viewId), series.order,
                                          series.subValue, series.viewId);
            HistogramFigureKey figure = series;
            figure.blockType = kind;
            if (resolved) {
                one.inRecord[kind] = resolved->blockTypeOffset + resolved->subValueOffset + resolved->layout.offset +
                                     resolved->phaseOffset;
                unknown = unknown || m_Figures.count(figure) == 0;
            }
        }
        if (unknown) {
            wanted.push_back(one);
        }
    }
    const CHistogramFiguresPass::Records records{key.begin, key.end, m_BlockSize,
                                                 static_cast<std::uint64_t>(m_BlockSize) * m_BlockTypeCount};
    return CHistogramFiguresPass(records, std::move(covered), std::move(wanted));
}

// Answers false when the loader holds no files, which tells the caller to do the work itself. The
// thread gets the held files and a pass of its own and does not touch m_Figures; its figures come
// in through TakeFiguresBehind.
bool CK7700ZVViewAnalysis::StartFiguresBehind(const HistogramFigureKey& key,
                                              std::span<const CHarmHistDataManager::Series> alsoWanted)
{
    CDataFileLoader::HeldFiles files = m_Loader->Held();
    if (files.parts.empty()) {
        return false;
    }
    m_FiguresBehind.reset();  // the work for other series ends first
    m_FiguresBehind = std::make_unique<CHistogramFiguresBehind>(
        std::move(files), FiguresPass(key, alsoWanted), m_Loader->PauseWarmup(), m_FigureRecordsAPiece);
    return true;
}

// Call it with a work present, once the wait for it has succeeded. The work goes whether or not it
// gave figures, so that no later request waits for it again; figures already known stay as they
// are.
void CK7700ZVViewAnalysis::TakeFiguresBehind()
{
    std::optional<HistogramFigures> figures = m_FiguresBehind->TakeFigures();
    m_FiguresBehind.reset();
    if (figures) {
        m_Figures.merge(*figures);
    }
}

// The byte offset in the record serves as the name of a series in the works behind. It is the same
// sum GetSeries builds, which is how a series read ahead is found again. Block type 3 has none,
// being calculated from another block.
std::optional<std::uint64_t> CK7700ZVViewAnalysis::SeriesInRecord(const SeriesWords& series) const
{
    if (series.blockType == 3) {
        return std::nullopt;
    }
    const auto resolved = Resolve(series.phase, series.blockType, series.order, series.subValue, series.viewId);
    if (!resolved) {
        return std::nullopt;
    }
    return resolved->blockTypeOffset + resolved->subValueOffset + resolved->layout.offset + resolved->phaseOffset;
}

// Series that cannot be read ahead are left out, so the result may be shorter than the request.
std::vector<std::uint64_t> CK7700ZVViewAnalysis::SeriesInRecord(std::span<const SeriesWords> series) const
{
    std::vector<std::uint64_t> inRecord;
    for (const SeriesWords& words : series) {
        if (const std::optional<std::uint64_t> at = SeriesInRecord(words)) {
            inRecord.push_back(*at);
        }
    }
    return inRecord;
}

void CK7700ZVViewAnalysis::ReadBehind(std::span<const SeriesWords> series)
{
    const std::vector<std::uint64_t> inRecord = SeriesInRecord(series);
    if (inRecord.empty()) {
        return;
    }
    // The last work takes the series as long as it accepts more; the check before it also makes
    // sure that there is a last one.
    if (SeriesBehindStillGood() && m_SeriesBehind.back()->Add(inRecord)) {
        return;
    }
    CDataFileLoader::HeldFiles files = m_Loader->Held();
    if (files.parts.empty()) {
        return;
    }
    // The count is noted with the first work and holds for those set off later: one loss drops
    // them together.
    if (m_SeriesBehind.empty()) {
        m_SeriesBehindLostFiles = m_Loader->LostFileCount();
    }
    const BlockRecords records{static_cast<std::int64_t>(m_RecordCount),
                               static_cast<std::uint64_t>(m_BlockSize) * m_BlockTypeCount};
    m_SeriesBehind.push_back(std::make_unique<CSeriesBehind>(std::move(files), ReadBlockSeries(records), inRecord,
                                                             m_Loader->PauseWarmup()));
}

// Turns to the last work alone; the earlier ones were followed by another because they accepted no
// more series.
void CK7700ZVViewAnalysis::ReadBehindFirst(std::span<const SeriesWords> series)
{
    if (!SeriesBehindStillGood()) {
        return;
    }
    m_SeriesBehind.back()->PutFirst(SeriesInRecord(series));
}

IDevFileAnalysis::Behind CK7700ZVViewAnalysis::AwaitBehind(const SeriesWords& series,
                                                           std::chrono::steady_clock::time_point until)
{
    const std::optional<std::uint64_t> inRecord = SeriesInRecord(series);
    if (!inRecord || !SeriesBehindStillGood()) {
        return Behind::NotHere;
    }
    // The works are asked in the order they were set off, and the first that has read the series
    // or is reading it decides. The break leaves the switch alone, so the search goes on with the
    // next work.
    for (const std::unique_ptr<CSeriesBehind>& behind : m_SeriesBehind) {
        switch (behind->Await(*inRecord, until, CSeriesBehind::Queued::TakeOff)) {
        case CSeriesBehind::State::Read:
            return Behind::Read;
        case CSeriesBehind::State::Reading:
            return Behind::Reading;
        case CSeriesBehind::State::NotHere:
            break;
        }
    }
    return Behind::NotHere;
}

// Has to be asked before m_SeriesBehind is used: it removes spent works and answers false when
// none is left. After a loss every work is dropped, since any of them may have read from the lost
// file.
bool CK7700ZVViewAnalysis::SeriesBehindStillGood()
{
    std::erase_if(m_SeriesBehind, [](const std::unique_ptr<CSeriesBehind>& behind) { return behind->Spent(); });
    if (m_SeriesBehind.empty()) {
        return false;
    }
    m_Loader->ReadsStillHeld();
    if (m_Loader->LostFileCount() != m_SeriesBehindLostFiles) {
        m_SeriesBehind.clear();
        return false;
    }
    return true;
}

// The first work that can give the stretch ends the search, and its values land in m_Series, which
// the caller has emptied beforehand.
bool CK7700ZVViewAnalysis::TakeSeriesBehind(std::uint64_t inRecord, std::int64_t begin, std::int64_t end)
{
    if (!SeriesBehindStillGood()) {
        return false;
    }
    return std::any_of(m_SeriesBehind.begin(), m_SeriesBehind.end(),
                       [&](const std::unique_ptr<CSeriesBehind>& behind) {
                           return behind->Take(inRecord, begin, end, m_Series);
                       });
}

// For a change of the loader or of its files. When the figures alone are out of date,
// ForgetFigures is enough and the series read behind stay.
void CK7700ZVViewAnalysis::ForgetReads()
{
    ForgetFigures();
    m_SeriesBehind.clear();
}

// The thread ends before the figures go, and the count of lost files is noted last. It is the mark
// HistogramStatistic compares with, so a loss already dealt with does not empty the figures again.
void CK7700ZVViewAnalysis::ForgetFigures()
{
    m_FiguresBehind.reset();
    m_Figures.clear();
    m_FiguresUnderWay.reset();
    m_FiguresLostFiles = m_Loader ? m_Loader->LostFileCount() : 0;
}
