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
#include "terminal/SeriesFigure.h"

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
    // The same for several offsets at once, record by record, each span of offsets
    // (values lying close together) in one read: `take` is handed each record's values,
    // one for each offset over all spans, in the order of the spans.
    template <class Take, class Restart>
    void ForEachRecord(const std::vector<std::vector<std::uint64_t>>& spans, std::int64_t begin, std::int64_t end,
                       Take&& take, Restart&& restart);

    // One statistic of a series (block type 0 maximum, 1 minimum, 2 average, 3 the
    // 95 % value of the series FigureBlockType names) for the harmonic histograms. The
    // series of a harmonic family's orders lie side by side in every record: the
    // figures of every statistic of the order asked, of the orders beside it (those the
    // histogram's table shows together) and of the series the histogram says it will
    // ask for next (with theirs) are worked out in one pass over the records, where a
    // pass per order and statistic read one value a record apart, and kept until the
    // next load or until a block file is found lost. The pass goes a piece at a time
    // until the manager's WorkUntil and goes on at the next request for one of its
    // series; until its figure is in, the manager is marked NotReadyYet.
    int HistogramStatistic(std::uint32_t phase, std::uint32_t blockType, std::int32_t order, std::uint32_t subValue,
                           std::uint32_t viewId, CHarmHistDataManager& histogram);
    struct FigureKey {
        std::uint32_t phase;
        std::uint32_t blockType;
        std::int32_t order;
        std::uint32_t subValue;
        std::uint32_t viewId;
        std::int64_t begin;
        std::int64_t end;
        auto operator<=>(const FigureKey&) const = default;
    };
    // The block type a statistic's figure is worked out over.
    static std::uint32_t FigureBlockType(std::uint32_t kind, std::uint32_t viewId);
    // The series whose figures are worked out with the key's (block type 0 in each):
    // the key's, those `alsoWanted` names, and the orders beside each.
    std::vector<FigureKey> SeriesTogether(const FigureKey& key,
                                          std::span<const CHarmHistDataManager::Series> alsoWanted) const;
    // A series whose figures are worked out, with where in a record the values of
    // each statistic lie (nothing for a statistic it lacks).
    struct FigureSeries {
        FigureKey series;
        std::array<std::optional<std::uint64_t>, 4> inRecord;
    };
    // The figures of every statistic of the series SeriesTogether names, worked out a
    // piece of records at a time: the series go in groups whose values fit in memory
    // at once (a 95 % value needs every value of its series), and a group's figures
    // are kept once its last record is in.
    struct FigureGroup {
        std::vector<FigureKey> keys;  // of each figure
        std::vector<CSeriesFigure> figures;
        // Where in a record the values lie, close ones in one read.
        std::vector<std::vector<std::uint64_t>> spans;
        // The figures that take the value of each place (by its index over all spans):
        // takers[firstTaker[p]] up to takers[firstTaker[p + 1]].
        std::vector<std::size_t> takers;
        std::vector<std::size_t> firstTaker;
        std::int64_t next = 0;  // the next record to add
    };
    struct FiguresPass {
        std::int64_t begin = 0;
        std::int64_t end = 0;
        std::vector<FigureKey> series;     // every series the pass is for (block type 0)
        std::vector<FigureSeries> wanted;  // those whose figures were not all known
        std::size_t perGroup = 1;
        std::size_t from = 0;  // the first wanted series of the group under way
        FigureGroup group;
        bool Covers(const FigureKey& key) const;
    };
    enum class FiguresStep { Done, Later, Lost };
    void StartFigures(const FigureKey& key, std::span<const CHarmHistDataManager::Series> alsoWanted);
    void StartFigureGroup(FiguresPass& pass) const;
    // Works the pass on, a piece of records at least, until it is done or `until` has
    // passed; Lost when a block file was found lost meanwhile (what the pass worked
    // out holds values the file no longer gives).
    FiguresStep AdvanceFigures(std::chrono::steady_clock::time_point until);
    void ForgetFigures();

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
    // The histogram figures worked out: nothing for a series without a measured value.
    std::map<FigureKey, std::optional<double>> m_Figures;
    std::size_t m_FiguresLostFiles = 0;  // the loader's lost files when they were
    std::optional<FiguresPass> m_FiguresUnderWay;
    std::int64_t m_FigureRecordsAPiece;
};
