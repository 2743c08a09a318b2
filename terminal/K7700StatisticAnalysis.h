#pragma once
// CK7700StatisticAnalysis: the reader of the converted statistic data, one value
// file per statistic item and kind in the folder's item folder. It answers the same
// requests as the trend reader (phase, block type, order, sub-value, view) by
// locating the item's file through "itemInfo.ini" and serves the summary values of
// the harmonic histograms. The item files of the listed items are mapped read-only
// when the folder loads, as the trend reader maps the block files, instead of being
// copied: their bytes stay the system's file cache, which takes pages back under
// pressure, so no file needs to be dropped to make room. An item file cut, changed
// or gone after the load is lost whole: its values read as no value from then on,
// never as the zeros or the other data found in its place, and the loss is noted
// (CDataLoss). A histogram that asks to be worked out behind (WorksBehind) has the
// figures of its chart's series read from the item files on a thread of their own
// (CItemFiguresBehind), and is told they are not ready yet until they are in. Series
// set off to be read behind (those of the views behind the one in front) are read
// whole on a thread of their own over the item files the reader holds
// (CItemSeriesBehind), and given as the reader gives them while their file is still
// the one mapped; one asked for before the work came to it is read next, and waited
// for, so that the views' pieces read no page of the files themselves.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/PrivateProfile.h"
#include "terminal/DevFileAnalysis.h"
#include "terminal/ItemFiguresBehind.h"
#include "terminal/SeriesBehind.h"
#include "terminal/UnreadableFile.h"
#include "terminal/WatchedMappings.h"

class IZVDataManager;
class CStatCube;
class CHarmHistDataManager;

class CK7700StatisticAnalysis : public IDevFileAnalysis {
public:
    CK7700StatisticAnalysis() = default;
    ~CK7700StatisticAnalysis() override = default;

    // Loads the description of `folder` and maps the item files of the query's
    // records; fails unless the item folder holds the item files of every listed item.
    int LoadFile(std::wstring folder, std::uint32_t requireCache) override;
    int ReleaseFile() override;
    int GetBasicInfo(BasicInfo* info) override;
    // Words: phase, block type, order, sub-value, view id, IZVDataManager pointer.
    int GetData(QueryWord phase, QueryWord blockType, QueryWord order, QueryWord subValue, QueryWord viewId,
                QueryWord manager) override;
    int GetItemData(std::vector<ItemRequest*>& requests) override;
    int SetQueryParams(const std::array<std::uint32_t, 10>& words) override;
    // Keeps the busy indicator's share of the next load (percent).
    int SetOption(std::uint32_t value) override;
    void ReadBehind(std::span<const SeriesWords> series) override;
    void ReadBehindFirst(std::span<const SeriesWords> series) override;
    Behind AwaitBehind(const SeriesWords& series, std::chrono::steady_clock::time_point until) override;
    // The series' values to the manager; without a manager, whether there is such a
    // series to read (its item file mapped), without reading it, as the trend reader
    // answers: a view asks so of every order of every harmonic family.
    virtual int GetItemValues(std::uint32_t phase, std::uint32_t blockType, std::int32_t order,
                              std::uint32_t subValue, std::uint32_t viewId, IZVDataManager* manager);

    // The whole records that the item files of `folder` hold from their start (the
    // shortest file decides); nothing when the folder is not completely converted.
    // An item file that cannot be read holds none; the first such file, and why,
    // goes to `unreadable` when given. `progressBudget`: the share of the busy
    // indicator's bar the count moves it by, a step per file (0: it tells nothing).
    static std::optional<std::uint64_t> CountRecords(const std::wstring& folder,
                                                     std::optional<UnreadableFile>* unreadable = nullptr,
                                                     double progressBudget = 0.0);

    // The harmonic collector's summary cells, when the program has them: a fixed
    // cube (not owned), or a source asked for the current cube at every lookup.
    using SummarySource = std::function<std::shared_ptr<const CStatCube>()>;
    void SetSummaryCube(const CStatCube* cube) { m_SummaryCube = cube; }
    void SetSummarySource(SummarySource source) { m_SummarySource = std::move(source); }

    // Where a request's values lie: the item file name (without ".data"), the value
    // index inside a record and the item's channels.
    struct Location {
        std::wstring fileName;
        std::uint32_t valueIndex = 0;
        std::uint32_t channel = 0;
    };
    std::optional<Location> Resolve(std::uint32_t phase, std::uint32_t blockType, std::int32_t order,
                                    std::uint32_t subValue, std::uint32_t viewId) const;
    const std::wstring& GetItemFolder() const { return m_ItemFolder; }

protected:
    // Waits until the figures read behind are in, without taking them (tests look at
    // the moment between).
    void WaitForFiguresBehind()
    {
        if (m_FiguresBehind) {
            m_FiguresBehind->WaitUntil(std::chrono::steady_clock::time_point::max());
        }
    }
    // Waits until the series set off behind are read, without taking them.
    void WaitForSeriesBehind()
    {
        for (const std::unique_ptr<CItemSeriesBehind>& behind : m_SeriesBehind) {
            behind->WaitUntilEnded();
        }
    }

private:
    struct ItemInfo {
        int channel = -1;
        int view = -1;
        int staticsType = -1;
    };

    // Channel, View and StaticsType of an item's section of "itemInfo.ini", read once per load.
    std::optional<ItemInfo> DescribeItem(const std::wstring& section) const;

    // The item file of that name, found without regard to case in the item folder,
    // which is listed once per load.
    std::optional<std::filesystem::path> ItemFile(const std::wstring& fileName) const;

    bool Load(const std::wstring& folder);
    // Maps the item file of every kind of every listed item, moving the busy indicator
    // over the load's budget file by file.
    void MapItemFiles();
    // A histogram request: the collector's summary when it holds the cell, else the
    // asked statistic computed from the item file.
    int SummaryValue(std::uint32_t phase, std::uint32_t kind, std::int32_t order, std::uint32_t valueType,
                     std::uint32_t viewId, CHarmHistDataManager& histogram);
    // The block type a statistic's figure is read over.
    static std::uint32_t FigureBlockType(std::uint32_t kind, std::uint32_t viewId);
    // Hands a figure to the histogram: 0 for a series without a measured value.
    static int AnswerFigure(std::uint32_t kind, std::optional<double> value, CHarmHistDataManager& histogram);
    // A histogram request worked out behind: the figure when it is in (and its file
    // still held), not ready yet while the work reads it (the work set off first when
    // no work covers it); nothing when it is to be read here.
    std::optional<int> FigureBehind(const ItemFigureKey& key, CHarmHistDataManager& histogram);
    // Sets the figures of the wanted series (and of each statistic of them) off on a
    // thread of their own; the work for others ends.
    void StartFiguresBehind(const std::vector<ItemFigureKey>& wanted);
    // The figures worked out behind go, and the work under way ends.
    void ForgetFigures();
    // Visits the item file of every kind of every listed item; false as soon as one
    // is missing or the visitor answers false.
    bool VisitItemFiles(const std::function<bool(const Location&)>& visit);
    // The mapping of the query's records of the location's item file (mapped when it
    // was not yet): its number in m_Mapped, or nothing when the file cannot be opened
    // or mapped or its stretch is 4 GB or longer.
    std::optional<std::size_t> MappedItemFile(const Location& location);
    std::optional<std::vector<float>> Series(std::uint32_t phase, std::uint32_t blockType, std::int32_t order,
                                             std::uint32_t subValue, std::uint32_t viewId);
    // A series read value by value into `take` (a float, true to go on), from its first
    // record until `take` answers false: nothing when there is no such series to read,
    // else how many records it holds and whether its file was found lost (before or
    // while it was read), which gives no value instead of what was taken.
    struct Visit {
        std::size_t records = 0;
        bool lost = false;
    };
    template <class Take>
    std::optional<Visit> VisitSeries(std::uint32_t phase, std::uint32_t blockType, std::int32_t order,
                                     std::uint32_t subValue, std::uint32_t viewId, Take&& take);
    // Where a series read behind lies: its item file's mapping, the floats from one
    // record to the next and its value's place in a record, in one number; nothing for
    // one read otherwise (a 95 % value, a phase the folder lacks) or not mapped.
    std::optional<std::uint64_t> SeriesInFiles(const SeriesWords& series);
    std::vector<std::uint64_t> SeriesInFiles(std::span<const SeriesWords> series);
    // The values of a series read behind, while its item file is still the one mapped.
    std::optional<std::vector<float>> TakeSeriesBehind(std::size_t mapping, std::size_t step,
                                                       std::uint32_t valueIndex);
    // Whether series are read behind and no item file was found lost since the first
    // work was set off (which ends the works and drops what they read).
    bool SeriesBehindStillGood();
    // Whether Series would give the series (not nothing), without reading it.
    bool HasSeries(std::uint32_t phase, std::uint32_t blockType, std::int32_t order, std::uint32_t subValue,
                   std::uint32_t viewId);

    std::uint32_t m_First = 0;
    std::uint32_t m_End = 0;
    std::uint64_t m_RecordCount = 0;
    std::uint64_t m_EndTime = 0;
    std::wstring m_ItemFolder;
    BasicInfo m_Info;
    std::uint32_t m_Interval = 0;
    std::vector<std::uint32_t> m_Items;
    std::uint32_t m_Loaded = 0;
    std::uint32_t m_ProgressBudget = 0;  // the busy indicator's share of a load, in percent
    CWatchedMappings m_Mapped;
    // The mapping of each item file mapped, by its name without ".data"; nothing for a
    // file that could not be mapped.
    std::map<std::wstring, std::optional<std::size_t>> m_MappedFiles;
    const CStatCube* m_SummaryCube = nullptr;
    SummarySource m_SummarySource;
    mutable std::map<std::wstring, std::optional<ItemInfo>> m_ItemInfo;
    // "itemInfo.ini", read once per load: a view describes dozens of items from it.
    mutable std::optional<platform::ProfileSnapshot> m_ItemInfoFile;
    // The item folder's files, sorted by name without regard to case.
    struct ListedFile {
        std::wstring name;
        std::filesystem::path path;
    };
    mutable std::optional<std::vector<ListedFile>> m_ItemFiles;
    // The figures the last work behind gave; the work under way (after the mappings:
    // it ends before they go, though it maps the files anew); the files found lost
    // when it was set off; and whether one was spoilt without a loss to tell why
    // (no thread): the figures are then read where they are asked for.
    ItemFigures m_Figures;
    std::unique_ptr<CItemFiguresBehind> m_FiguresBehind;
    std::size_t m_FiguresLostFiles = 0;
    bool m_FiguresBehindFailed = false;
    // The works that read series behind, in the order set off (a work that has ended
    // takes no more: the next series go to a new one); the item files found lost when
    // the first was set off, and the mappings the last holds.
    std::vector<std::unique_ptr<CItemSeriesBehind>> m_SeriesBehind;
    std::size_t m_SeriesBehindLostFiles = 0;
    std::size_t m_SeriesBehindFiles = 0;
};
