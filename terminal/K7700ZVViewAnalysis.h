#pragma once
// CK7700ZVViewAnalysis: the reader of a terminal's raw statistic trend data. It
// works out where every listed item lies inside a record, loads the requested
// records through its CDataFileLoader and answers the views' series requests: one
// series into a data manager (GetData) or many at once into item requests
// (GetItemData, one pass over the records), and the 95 % value of a series. The
// harmonic histograms' figures of every statistic of a chart's series are worked out
// together, a piece of records at a time when the asker's time is short, and kept
// (HistogramStatistic).

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "terminal/DataFileLoader.h"
#include "terminal/DevFileAnalysis.h"
#include "terminal/HarmHistDataManager.h"
#include "terminal/HistogramFiguresBehind.h"
#include "terminal/HistogramFiguresPass.h"
#include "terminal/SeriesBehind.h"

class IZVDataManager;

class CK7700ZVViewAnalysis : public IDevFileAnalysis {
public:
    explicit CK7700ZVViewAnalysis(std::uint32_t useDataFiles = 1);
    ~CK7700ZVViewAnalysis() override;

    int LoadFile(std::wstring folder, std::uint32_t requireCache) override;
    int ReleaseFile() override;
    int GetBasicInfo(BasicInfo* info) override;
    // Words: phase, block type, order, sub-value index, view id, IZVDataManager pointer.
    int GetData(QueryWord phase, QueryWord blockType, QueryWord order, QueryWord subValue, QueryWord viewId,
                QueryWord manager) override;
    int GetItemData(std::vector<ItemRequest*>& requests) override;
    int SetQueryParams(const std::array<std::uint32_t, 10>& words) override;
    int SetOption(std::uint32_t value) override;
    // Series set off behind are read whole, through a loader that takes over the
    // reader's files (CSeriesBehind); a block file the reader finds lost since ends the
    // work and drops what it read.
    void ReadBehind(std::span<const SeriesWords> series) override;
    void ReadBehindFirst(std::span<const SeriesWords> series) override;
    Behind AwaitBehind(const SeriesWords& series, std::chrono::steady_clock::time_point until) override;

    // The whole records that the block files of `folder` hold from the start of the
    // stream; 0 when statistic.cfg does not describe a record.
    static std::uint64_t CountRecords(const std::wstring& folder);

    // Typed form of GetData.
    int GetSeries(std::uint32_t phase, std::uint32_t blockType, std::int32_t order, std::uint32_t subValue,
                  std::uint32_t viewId, IZVDataManager* manager);

    void SetUseDataFiles(std::uint32_t useDataFiles) { m_UseDataFiles = useDataFiles; }
    const std::vector<ItemLayoutEntry>& GetItemLayout() const { return m_ItemLayout; }
    const std::vector<std::uint32_t>& GetItems() const { return m_Items; }
    const CDataFileLoader& GetLoader() const { return *m_Loader; }

protected:
    // The loader in use (tests hand in one with other memory figures).
    void SetLoader(std::unique_ptr<CDataFileLoader> loader);
    // The records the histograms' figures are worked out over between two looks at
    // the clock (tests cut a small folder in several pieces).
    void SetFigureRecordsAPiece(std::int64_t records) { m_FigureRecordsAPiece = std::max<std::int64_t>(records, 1); }
    // Waits until the figures worked out on a thread of their own are in, without
    // taking them (tests look at the moment between).
    void WaitForFiguresBehind()
    {
        if (m_FiguresBehind) {
            m_FiguresBehind->WaitUntil(std::chrono::steady_clock::time_point::max());
        }
    }
    // Waits until the series set off behind are read, without taking them.
    void WaitForSeriesBehind()
    {
        for (const std::unique_ptr<CSeriesBehind>& behind : m_SeriesBehind) {
            behind->WaitUntilEnded();
        }
    }

private:
    struct Resolved {
        ItemLayoutEntry layout;
        std::uint32_t subValueOffset = 0;
        std::uint32_t phaseOffset = 0;
        std::uint64_t blockTypeOffset = 0;
    };

    // The reason a load failed; empty on success, or when the loader logged it itself.
    std::optional<std::wstring> Load(const std::wstring& folder, std::uint32_t requireCache);
    bool BuildViewIds();
    bool BuildItemLayout();
    std::optional<Resolved> Resolve(std::uint32_t phase, std::uint32_t blockType, std::int32_t order,
                                    std::uint32_t subValue, std::uint32_t viewId) const;
    void ResetLoaded();
    // Hands the values of records [begin, end) at a byte offset inside the record to
    // `take`, in order, until it answers false; when a block file was found lost
    // meanwhile, calls `restart` and hands them again (those of the lost file as no
    // value now), so that what was taken holds nothing a lost file read as.
    template <class Take, class Restart>
    void ForEachRecord(std::uint64_t inRecord, std::int64_t begin, std::int64_t end, Take&& take, Restart&& restart);

    // One statistic of a series (block type 0 maximum, 1 minimum, 2 average, 3 the
    // 95 % value of the series FigureBlockType names) for the harmonic histograms. The
    // series of a harmonic family's orders lie side by side in every record: the
    // figures of every statistic of the order asked, of the orders beside it (those the
    // histogram's table shows together) and of the series the histogram says it will
    // ask for next (with theirs) are worked out in one pass over the records, where a
    // pass per order and statistic read one value a record apart, and kept until the
    // next load or until a block file is found lost. The pass goes a piece at a time
    // until the manager's WorkUntil and goes on at the next request for one of its
    // series; until its figure is in, the manager is marked NotReadyYet. A manager that
    // asks for it (WorksBehind) has the pass worked out on a thread of its own instead.
    int HistogramStatistic(std::uint32_t phase, std::uint32_t blockType, std::int32_t order, std::uint32_t subValue,
                           std::uint32_t viewId, CHarmHistDataManager& histogram);
    // The block type a statistic's figure is worked out over.
    static std::uint32_t FigureBlockType(std::uint32_t kind, std::uint32_t viewId);
    // The series whose figures are worked out with the key's (block type 0 in each):
    // the key's, those `alsoWanted` names, and the orders beside each.
    std::vector<HistogramFigureKey> SeriesTogether(const HistogramFigureKey& key,
                                                   std::span<const CHarmHistDataManager::Series> alsoWanted) const;
    // The pass of the figures of the series SeriesTogether names that are not known yet.
    CHistogramFiguresPass FiguresPass(const HistogramFigureKey& key,
                                      std::span<const CHarmHistDataManager::Series> alsoWanted) const;
    // Sets the figures of those series off on a thread of their own; false where the
    // reader holds no mapped block files to hand over.
    bool StartFiguresBehind(const HistogramFigureKey& key, std::span<const CHarmHistDataManager::Series> alsoWanted);
    // Keeps the figures worked out behind, once that work has ended, unless it found a
    // block file lost: they are then set off again over the files as the reader knows
    // them (its look at every request finds the loss). A loss the reader finds first
    // ends the work (ForgetFigures).
    void TakeFiguresBehind();
    void ForgetFigures();
    // Where in a record the series lies that GetSeries reads value by value; nothing
    // for one it works out otherwise (a 95 % value) or does not hold.
    std::optional<std::uint64_t> SeriesInRecord(const SeriesWords& series) const;
    // Those of the series that GetSeries reads value by value, in their order.
    std::vector<std::uint64_t> SeriesInRecord(std::span<const SeriesWords> series) const;
    // Whether series are read behind and no block file was found lost since the work
    // started (which ends the work and drops what it read).
    bool SeriesBehindStillGood();
    // Appends the values of records [begin, end) of the series at `inRecord` to
    // m_Series when they were read behind.
    bool TakeSeriesBehind(std::uint64_t inRecord, std::int64_t begin, std::int64_t end);
    // What was worked out or read of the loaded files goes.
    void ForgetReads();

    std::array<std::uint32_t, 6> m_Query{};
    std::int64_t m_EndTime = 0;
    std::uint32_t m_UseDataFiles = 1;
    std::uint32_t m_ProgressBudget = 0;
    std::unique_ptr<CDataFileLoader> m_Loader;
    std::vector<std::uint32_t> m_Items;
    std::uint32_t m_BlockSize = 0;
    std::uint32_t m_BlockTypeCount = 3;
    std::uint32_t m_TimePlot = 0;
    std::uint32_t m_RecordCount = 0;
    std::uint32_t m_Loaded = 0;
    BasicInfo m_Info;
    std::vector<ItemLayoutEntry> m_ItemLayout;
    std::vector<float> m_Series;  // a series on its way to a data manager
    HistogramFigures m_Figures;
    std::size_t m_FiguresLostFiles = 0;  // the loader's lost files when they were
    std::optional<CHistogramFiguresPass> m_FiguresUnderWay;
    std::int64_t m_FigureRecordsAPiece;
    // After the loader: stopped before the files it took over go.
    std::unique_ptr<CHistogramFiguresBehind> m_FiguresBehind;
    // The works that read series behind, in the order set off (a work that has ended
    // takes no more: the next series go to a new one); also after the loader.
    std::vector<std::unique_ptr<CSeriesBehind>> m_SeriesBehind;
    std::size_t m_SeriesBehindLostFiles = 0;  // the loader's lost files when the first was set off
};
