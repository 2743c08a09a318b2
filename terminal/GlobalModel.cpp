/*
 * Answers open requests by choosing a reader for the folder, handing it the query and loading it,
 * then lets observers know. OpenData dispatches on the request code; the statistic path falls back
 * from one reader to the next until a load succeeds, and its last choice is only prepared, not
 * loaded. QueryBasicInfo makes up for a load still outstanding. The current reader, its kind, the
 * path, the query and the loaded flag are shared by these steps, so the reader and its kind have
 * to change together.
 */
#include "terminal/GlobalModel.h"

#include <algorithm>
#include <cstring>

#include "core/Ini.h"
#include "platform/base/Encoding.h"
#include "terminal/FolderDescription.h"
#include "terminal/GlobalDataConfig.h"
#include "terminal/K7700StatisticAnalysis.h"
#include "terminal/K7700ZVViewAnalysis.h"
#include "terminal/ProfileInt.h"

CGlobalModel::~CGlobalModel()
{
    DropReader();
}

// The model owns the reader through a plain pointer, so this is where it is deleted, after its
// file has been released. Clearing the pointer and the kind together keeps later calls from using
// a deleted reader.
void CGlobalModel::DropReader()
{
    if (analysis != nullptr) {
        analysis->ReleaseFile();
        delete analysis;
        analysis = nullptr;
    }
    m_ReaderKind = ReaderKind::None;
}

void CGlobalModel::ReplaceReader(std::unique_ptr<IDevFileAnalysis> reader, ReaderKind kind)
{
    DropReader();
    analysis = reader.release();
    // A maker that yields nothing leaves the kind None, so the next request tries to make the
    // reader again.
    m_ReaderKind = analysis != nullptr ? kind : ReaderKind::None;
}

std::unique_ptr<IDevFileAnalysis> CGlobalModel::MakeItemReader()
{
    return std::make_unique<CK7700StatisticAnalysis>();
}

std::unique_ptr<CK7700ZVViewAnalysis> CGlobalModel::MakeTrendReader(std::uint32_t useDataFiles)
{
    return std::make_unique<CK7700ZVViewAnalysis>(useDataFiles);
}

std::uint64_t CGlobalModel::CountRecords(const std::wstring& folder, bool* blockFiles,
                                         std::optional<UnreadableFile>* unreadable, double progressBudget)
{
    const std::optional<std::uint64_t> items =
        CK7700StatisticAnalysis::CountRecords(folder, unreadable, progressBudget);
    // A count of 0 is still a count: only an absent one sends the question to the block files.
    if (blockFiles != nullptr) {
        *blockFiles = !items.has_value();
    }
    if (items) {
        return *items;
    }
    return CK7700ZVViewAnalysis::CountRecords(folder);
}

bool CGlobalModel::ItemFilesFallShort(const std::wstring& folder)
{
    const std::optional<std::uint64_t> items = CK7700StatisticAnalysis::CountRecords(folder);
    if (!items) {
        return false;
    }
    // A conversion takes the records the block files hold, up to the count the
    // description gives.
    const int described = ReadProfileInt(CIni(TerminalFile(platform::ToPath(folder), L"Statistic/statistic.cfg")),
                                         L"cfg", L"BlockCount", 0);
    // With 1200 records in the block files and a BlockCount of 1000, 1000 are expected, so 900
    // item records fall short and 1000 do not. Raising a negative count to 0 before the cast keeps
    // it from turning into a huge unsigned number; with 0 expected nothing falls short.
    const std::uint64_t converted = std::min<std::uint64_t>(CK7700ZVViewAnalysis::CountRecords(folder),
                                                            static_cast<std::uint64_t>(std::max(described, 0)));
    return *items < converted;
}

bool CGlobalModel::RecordsFromBlockFiles(bool readsBlockFiles)
{
    return readsBlockFiles || GlobalDataConfig::get_const_instance().GetKind() != CGlobalDataConfig::K7900;
}

int CGlobalModel::CreateAnalysis(std::uint32_t flag)
{
    // A reader already in place stays, whatever its kind; the flag then changes only what
    // GetSource reports.
    if (analysis == nullptr) {
        ReplaceReader(MakeTrendReader(flag), ReaderKind::Trend);
    }
    fullResolution = flag;
    return 1;
}

int CGlobalModel::GetSource(std::uint32_t* source)
{
    if (source != nullptr) {
        *source = fullResolution;
    }
    return 1;
}

int CGlobalModel::QueryBasicInfo(BasicInfo* info)
{
    if (analysis == nullptr) {
        return 0;
    }
    // Loads on demand when the last request left the folder unloaded. A failed load leaves the
    // flag at 0, so the next query tries again.
    if (loaded == 0) {
        loaded = analysis->LoadFile(path, 0) != 0 ? 1 : 0;
        if (loaded == 0) {
            return 0;
        }
    }
    return analysis->GetBasicInfo(info);
}

std::array<std::uint32_t, 10> CGlobalModel::QueryWords() const
{
    // Packs words 0 to 5 and 8 to 11 of the query record into ten; words 6, 7, 12 and 13 are left
    // out.
    std::array<std::uint32_t, 10> words{};
    std::copy(query.begin(), query.begin() + 6, words.begin());
    std::copy(query.begin() + 8, query.begin() + 12, words.begin() + 6);
    return words;
}

std::uint32_t CGlobalModel::Option(const CCtrlItem& request) const
{
    // Three quarters of param2, rounded down: 800 gives 600, and 10 gives 30 >> 2 = 7.
    return static_cast<std::uint32_t>(static_cast<std::uint32_t>(request.param2) * 3u) >> 2;
}

int CGlobalModel::OpenData(void* item)
{
    if (item == nullptr) {
        return 0;
    }
    CCtrlItem& request = *static_cast<CCtrlItem*>(item);
    switch (request.code) {
    case ctrl::kStatisticRefresh:
        Notify(ctrl::kStatisticRefresh, request.param1, request.param2);
        break;
    case ctrl::kOpenStatistic:
        OpenStatistic(request);
        break;
    case ctrl::kSecondStatistic:
        OpenSecond(request);
        break;
    case ctrl::kCloseAll:
        OpenWave(request);
        break;
    default:
        break;
    }
    // The result is 0 for handled and unhandled requests alike, so it does not tell whether a load
    // succeeded.
    return 0;
}

void CGlobalModel::OpenStatistic(CCtrlItem& request)
{
    Release();
    path = request.text;
    if (request.param1 != 0) {
        // param1 carries the address of the caller's query record, which must stay valid during
        // the call; 0 means that only the path is taken over and nothing is loaded.
        std::memcpy(query.data(), reinterpret_cast<const void*>(request.param1), sizeof(std::uint32_t) * query.size());
        const std::array<std::uint32_t, 10> words = QueryWords();
        if (m_ReaderKind != ReaderKind::Items) {
            ReplaceReader(MakeItemReader(), ReaderKind::Items);
        }
        // MakeItemReader can be overridden and returns the base type, so the reader need not be of
        // this class. The source is handed over on each open, also to a reader kept from the
        // previous one.
        if (auto* items = dynamic_cast<CK7700StatisticAnalysis*>(analysis)) {
            items->SetSummarySource(m_SummarySource);
        }
        analysis->SetQueryParams(words);
        analysis->SetOption(Option(request));
        loaded = analysis->LoadFile(path, 1) != 0 ? 1 : 0;
        if (loaded != 0) {
            fullResolution = 1;
        } else {
            if (m_ReaderKind != ReaderKind::Trend) {
                ReplaceReader(MakeTrendReader(1), ReaderKind::Trend);
            }
            // The kind Trend is only ever set together with a reader from MakeTrendReader, which
            // makes this cast valid.
            auto* trend = static_cast<CK7700ZVViewAnalysis*>(analysis);
            trend->SetUseDataFiles(1);
            trend->SetQueryParams(words);
            trend->SetOption(Option(request));
            loaded = trend->LoadFile(path, 1) != 0 ? 1 : 0;
            if (loaded != 0) {
                fullResolution = 1;
            } else {
                // The full resolution does not fit: the index files hold every tenth record.
                Release();
                fullResolution = 0;
                trend->SetUseDataFiles(0);
                std::array<std::uint32_t, 10> tenth = words;
                for (std::size_t word = 0; word < 6; word += 2) {
                    // Each pair of words is one 64-bit value, low word first, and must be joined
                    // before dividing so that the high word's remainder carries down: low 0 and
                    // high 1 make 4294967296, a tenth of which is 429496729. Words 6 to 9 stay as
                    // they are.
                    const std::uint64_t value =
                        (static_cast<std::uint64_t>(words[word]) | (static_cast<std::uint64_t>(words[word + 1]) << 32)) / 10;
                    tenth[word] = static_cast<std::uint32_t>(value);
                    tenth[word + 1] = static_cast<std::uint32_t>(value >> 32);
                }
                trend->SetQueryParams(tenth);
                trend->SetOption(Option(request));
            }
        }
    }
    const std::size_t observers = ObserverCount();
    if (observers != 0) {
        // Shares the quarter that Option leaves over among the observers: 800 with two observers
        // gives 800 / 8 = 100 each. This overwrites the caller's request, so it has to come after
        // the last use of Option.
        request.param2 = static_cast<std::uint32_t>(request.param2) / static_cast<std::uint32_t>(observers * 4);
    }
    Notify(ctrl::kOpenStatistic, request.param1, request.param2);
}

void CGlobalModel::OpenSecond(CCtrlItem& request)
{
    Release();
    path = request.text;
    if (request.param1 == 0) {
        return;
    }
    std::memcpy(query.data(), reinterpret_cast<const void*>(request.param1), sizeof(std::uint32_t) * query.size());
    // Only a trend reader is given the new query here; nothing is loaded and no observer is told.
    if (m_ReaderKind == ReaderKind::Trend) {
        auto* trend = static_cast<CK7700ZVViewAnalysis*>(analysis);
        trend->SetUseDataFiles(1);
        trend->SetQueryParams(QueryWords());
    }
}

void CGlobalModel::OpenWave(CCtrlItem& request)
{
    Release();
    path = request.text;
    // Observers are told before the old reader is replaced and before the new load, unlike in
    // OpenStatistic, where they hear of it afterwards.
    Notify(ctrl::kCloseAll, request.param1, request.param2);
    if (m_ReaderKind != ReaderKind::Wave) {
        // Without a factory the old reader is still dropped, and the request ends with no reader
        // at all.
        ReplaceReader(m_WaveReaderFactory ? m_WaveReaderFactory() : nullptr, ReaderKind::Wave);
    }
    if (analysis == nullptr) {
        return;
    }
    loaded = analysis->LoadFile(path, 1) != 0 ? 1 : 0;
    if (loaded != 0) {
        fullResolution = 1;
    }
}
