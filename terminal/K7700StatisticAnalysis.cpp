#include "terminal/K7700StatisticAnalysis.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>

#include "core/NumberHelpers.h"
#include "lib/convert/ItemNameTable.h"
#include "lib/convert/ItemText.h"
#include "platform/base/CaughtException.h"
#include "platform/base/DataFile.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/base/Hourglaze.h"
#include "platform/base/ProgramFolder.h"
#include "terminal/CalcDatMgr.h"
#include "terminal/FolderDescription.h"
#include "terminal/GlobalDataConfig.h"
#include "terminal/HarmHistDataManager.h"
#include "terminal/ItemFiguresBehind.h"
#include "terminal/ItemViewTable.h"
#include "terminal/LoadingFileText.h"
#include "terminal/NonZeroProbe.h"
#include "terminal/StatCube.h"
#include "terminal/Wiring.h"
#include "terminal/ZVDataManager.h"

namespace {

namespace fs = std::filesystem;

// Item files hold little-endian 32-bit floats, which this build reads as they are.
static_assert(std::endian::native == std::endian::little);

// The first view of the family a view lies in; other views are their own head.
std::uint32_t HeadView(std::uint32_t view)
{
    static constexpr std::pair<std::uint32_t, std::uint32_t> families[] = {
        {2000, 2049}, {3000, 3049}, {4000, 4034},  {5000, 5049},  {7000, 7049},
        {8000, 8049}, {9000, 9034}, {10000, 10049}, {12000, 12049}};
    for (const auto& [first, last] : families) {
        if (view >= first && view <= last) {
            return first;
        }
    }
    return view;
}

struct Rule {
    std::uint32_t phases;     // bits 0-3 for phases 0-3; phase 4 tests bit 0
    std::uint32_t subValues;  // bit s - 1 for sub-value s; none: any
};

std::optional<Rule> RuleOf(std::uint32_t head)
{
    const auto in = [head](std::uint32_t first, std::uint32_t last) { return head >= first && head <= last; };
    if (in(1, 6) || in(8, 13) || in(15, 24) || head == 6000) {
        return Rule{0xF, 0};
    }
    if (head == 2000 || head == 7000) {
        return Rule{0xF, 0x7};
    }
    if (head == 25 || head == 3000 || head == 4000 || head == 5000 || head == 6001 || head == 8000 ||
        head == 9000 || head == 10000) {
        return Rule{0xF, 0x3};
    }
    if (head == 11000 || in(13000, 13005)) {
        return Rule{0x7, 0};
    }
    if (head == 11001) {
        return Rule{0x7, 0x3};
    }
    if (head == 12000) {
        return Rule{0x7, 0x7};
    }
    if (in(13006, 13012) || head == kFrequencyItem) {
        return Rule{0x1, 0};
    }
    return std::nullopt;
}

// Views whose item keeps its name whatever the order: the DC items.
bool KeepsName(std::uint32_t view)
{
    return view == 25 || view == 6001 || view == 11001;
}

std::wstring WithOrder(const std::wstring& name, std::int32_t order)
{
    return name.substr(0, name.rfind(L'_') + 1) + std::to_wstring(static_cast<std::int64_t>(order) + 1);
}

const wchar_t* KindSuffix(std::uint32_t subValue)
{
    switch (subValue) {
    case 1:
        return L"_EFF";
    case 2:
        return L"_RAT";
    case 3:
        return L"_PHA";
    default:
        return L"";
    }
}

bool PhaseInMaskOrNeutral(std::uint32_t mask, std::uint32_t phase, std::uint32_t view)
{
    return IsPhaseInMask(mask, phase) || (phase == 3 && view >= 15 && view <= 22);
}

// The energies (views 20-22) keep one value per interval, in the maxima's place; they
// have no minima or averages.
bool HoldsOneValueSet(std::uint32_t view)
{
    return view >= 20 && view <= 22;
}

const float kNoValueFloat = static_cast<float>(kNoValue);

// A stored value that no quantity can have is handed on as no value.
float FloatAt(const unsigned char* bytes)
{
    float value = 0.0f;
    std::memcpy(&value, bytes, 4);
    return StatisticValue(value);
}

// Where a series read behind lies, in one number: its item file's mapping, the floats
// from one record to the next and its value's place in a record.
constexpr std::size_t kLargestStep = 0xFFFF;

std::uint64_t SeriesPlace(std::size_t mapping, std::size_t step, std::uint32_t valueIndex)
{
    return (static_cast<std::uint64_t>(mapping) << 32) | (static_cast<std::uint64_t>(step) << 16) | valueIndex;
}

// A series read behind: a value a record from its item file, as the reader gives it.
void ReadItemSeries(CHeldItemFiles& files, std::uint64_t place, std::vector<float>& values,
                    const std::stop_token& stop)
{
    const auto mapping = static_cast<std::size_t>(place >> 32);
    const auto step = static_cast<std::size_t>((place >> 16) & kLargestStep);
    const auto valueIndex = static_cast<std::size_t>(place & kLargestStep);
    const platform::MappedRegion& region = files.Read(mapping);
    const std::size_t floats = files.IsLost(mapping) ? 0 : region.Size() / 4;
    values.clear();
    constexpr std::size_t kRecordsBetweenLooks = 4096;
    std::size_t looked = 0;
    for (std::size_t at = valueIndex; at < floats; at += step) {
        values.push_back(FloatAt(region.Data() + 4 * at));
        if (++looked == kRecordsBetweenLooks) {
            looked = 0;
            if (stop.stop_requested()) {
                return;
            }
        }
    }
}

}  // namespace

int CK7700StatisticAnalysis::SetQueryParams(const std::array<std::uint32_t, 10>& words)
{
    m_First = words[0];
    m_End = words[2];
    m_RecordCount = static_cast<std::uint64_t>(words[4]) | (static_cast<std::uint64_t>(words[5]) << 32);
    m_EndTime = static_cast<std::uint64_t>(words[8]) | (static_cast<std::uint64_t>(words[9]) << 32);
    return 1;
}

int CK7700StatisticAnalysis::SetOption(std::uint32_t value)
{
    m_ProgressBudget = value;
    return 1;
}

int CK7700StatisticAnalysis::ReleaseFile()
{
    ForgetFigures();
    m_SeriesBehind.clear();
    m_SeriesBehindFiles = 0;
    m_Items.clear();
    m_Mapped.Clear();
    m_MappedFiles.clear();
    m_First = 0;
    m_End = 0;
    m_RecordCount = 0;
    m_EndTime = 0;
    m_ItemFolder.clear();
    m_ItemInfo.clear();
    m_ItemInfoFile.reset();
    m_ItemFiles.reset();
    m_Loaded = 0;
    return 1;
}

void CK7700StatisticAnalysis::ForgetFigures()
{
    m_FiguresBehind.reset();
    m_Figures.clear();
    m_FiguresLostFiles = 0;
    m_FiguresBehindFailed = false;
}

int CK7700StatisticAnalysis::GetBasicInfo(BasicInfo* info)
{
    if (m_Loaded == 0 || info == nullptr) {
        return 0;
    }
    *info = m_Info;
    return 1;
}

int CK7700StatisticAnalysis::LoadFile(std::wstring folder, std::uint32_t)
{
    m_Loaded = 0;
    if (folder.empty()) {
        return 0;
    }
    // The query belongs to the next load; only what was loaded goes.
    const auto first = m_First;
    const auto end = m_End;
    const auto count = m_RecordCount;
    const auto endTime = m_EndTime;
    ReleaseFile();
    m_First = first;
    m_End = end;
    m_RecordCount = count;
    m_EndTime = endTime;
    m_Info = BasicInfo();
    if (!Load(folder)) {
        m_Items.clear();
        m_ItemFolder.clear();
        return 0;
    }
    m_Loaded = 1;
    // Mapped now, the item files are held as the load found them: one cut or changed
    // before a view first reads it is lost then, not read as it has become.
    if (m_RecordCount != 0 && m_First != m_End) {
        MapItemFiles();
    }
    return 1;
}

bool CK7700StatisticAnalysis::Load(const std::wstring& folder)
{
    std::wstring text = folder;
    std::replace(text.begin(), text.end(), L'\\', L'/');
    const fs::path root = platform::ToPath(text);
    m_ItemFolder = platform::FromPath(GlobalDataConfig::get_const_instance().StatisticFolderOf(root)) + L"/";

    const StatisticDescription description = ReadStatisticDescription(TerminalFile(root, L"Statistic/statistic.cfg"));
    if (description.timePlot == -1) {
        return false;
    }
    m_Interval = static_cast<std::uint32_t>(description.timePlot);
    m_Info.interval = static_cast<double>(description.timePlot);
    m_Info.recordCount = static_cast<std::uint32_t>(m_RecordCount);
    if (description.itemText.empty() || description.itemText == L"***" ||
        convertix::SplitItemText(description.itemText).empty()) {
        return false;
    }
    m_Items = ParseItemList(description.itemText);
    std::set<std::uint32_t> views;
    for (const std::uint32_t item : m_Items) {
        std::uint32_t view = 0;
        if (ItemToView(item, &view) == 0) {
            return false;
        }
        views.insert(view);
        if (item == 25) {
            views.insert(7);
        } else if (item == 212) {
            views.insert(14);
        }
    }
    for (const std::uint32_t view : views) {
        if (view == 13012) {
            m_Info.viewIds.insert(m_Info.viewIds.end(), {13013, 13014, 13015, 13016});
        } else {
            m_Info.viewIds.push_back(view);
        }
    }
    const std::wstring recordSet = TerminalFile(root, L"recordset.ini");
    if (ReadSysInfor(recordSet, m_Info) == 0) {
        return false;
    }
    ReadWiring(recordSet, m_Info);
    const std::int64_t offset = static_cast<std::int64_t>(static_cast<std::int32_t>(m_Interval * m_First));
    if (ReadRecordInfo(TerminalFile(root, L"recordinfo.cfg"), m_Info, offset, static_cast<std::int64_t>(m_EndTime)) ==
        0) {
        return false;
    }
    // Without the item files of every listed item this folder is not converted (or
    // not completely): the model then reads the block files instead.
    return VisitItemFiles([](const Location&) { return true; });
}

void CK7700StatisticAnalysis::MapItemFiles()
{
    std::vector<Location> locations;
    VisitItemFiles([&locations](const Location& location) {
        locations.push_back(location);
        return true;
    });
    // Each file opened, mapped and watched is a step of the busy indicator: on a drive
    // the system has not read, each costs the drive's time, and a folder holds hundreds.
    const double step = locations.empty() ? 0.0 : static_cast<double>(m_ProgressBudget) / locations.size();
    for (const Location& location : locations) {
        NotifyHourglaze(LoadingFileText(platform::ToPath(location.fileName + L".data")).c_str());
        MappedItemFile(location);
        IncreaseHourglaze(step);
    }
}

bool CK7700StatisticAnalysis::VisitItemFiles(const std::function<bool(const Location&)>& visit)
{
    const std::uint32_t loaded = m_Loaded;
    m_Loaded = 1;  // Resolve answers only for a loaded folder
    const auto visitItem = [&](std::uint32_t item) {
        std::uint32_t view = 0;
        ItemToView(item, &view);
        const std::uint32_t head = HeadView(view);
        const std::int32_t order = static_cast<std::int32_t>(view - head);
        const std::uint32_t kinds = RuleOf(head) ? RuleOf(head)->subValues : 0;
        for (std::uint32_t subValue = kinds != 0 ? 1 : 0; subValue == 0 || (kinds >> (subValue - 1)) != 0; ++subValue) {
            const std::optional<Location> location = Resolve(4, 0, order, subValue, head == 13012 ? 13013 : head);
            if (!location || !visit(*location)) {
                return false;
            }
            if (subValue == 0) {
                break;
            }
        }
        return true;
    };
    const bool all = std::all_of(m_Items.begin(), m_Items.end(), visitItem);
    m_Loaded = loaded;
    return all;
}

std::optional<std::uint64_t> CK7700StatisticAnalysis::CountRecords(const std::wstring& folder,
                                                                   std::optional<UnreadableFile>* unreadable,
                                                                   double progressBudget)
{
    CK7700StatisticAnalysis reader;
    if (reader.LoadFile(folder, 0) == 0) {
        return std::nullopt;
    }
    std::vector<Location> locations;
    reader.VisitItemFiles([&locations](const Location& location) {
        locations.push_back(location);
        return true;
    });
    // Each file asked for its size is a step of the busy indicator: on a drive the
    // system has not read, each costs the drive's time, and a folder holds hundreds.
    const double step = locations.empty() ? 0.0 : progressBudget / static_cast<double>(locations.size());
    std::uint64_t fewest = std::numeric_limits<std::uint64_t>::max();
    for (const Location& location : locations) {
        const std::optional<fs::path> file =
            platform::FindNoCase(platform::ToPath(reader.m_ItemFolder), location.fileName + L".data");
        std::uint64_t size = 0;
        if (file) {
            // Opened as the load will open it: a file it cannot read holds no record,
            // and is named.
            const platform::DataFile opened(*file);
            size = opened.Size();
            if (!opened.IsOpen() && unreadable != nullptr && !unreadable->has_value()) {
                *unreadable = UnreadableFile{*file, opened.Error()};
            }
        }
        // A record holds the three block types of every channel.
        const std::uint64_t recordBytes = static_cast<std::uint64_t>(location.channel) * 12;
        fewest = std::min<std::uint64_t>(fewest, size / recordBytes);
        if (step > 0.0) {
            IncreaseHourglaze(step);
        }
    }
    return fewest == std::numeric_limits<std::uint64_t>::max() ? 0 : fewest;
}

std::optional<CK7700StatisticAnalysis::Location> CK7700StatisticAnalysis::Resolve(std::uint32_t phase,
                                                                                  std::uint32_t blockType,
                                                                                  std::int32_t order,
                                                                                  std::uint32_t subValue,
                                                                                  std::uint32_t viewId) const
{
    if (m_Loaded == 0 || phase > 4) {
        return std::nullopt;
    }
    std::uint32_t item = 0;
    std::uint32_t ruleView = HeadView(viewId);
    if (viewId >= 13013 && viewId <= 13016) {
        static constexpr std::uint32_t unbalance[] = {4, 6, 5, 7};
        subValue = unbalance[viewId - 13013];
        viewId = 13012;
        ruleView = 13012;
    }
    if (viewId == 7 || viewId == 14) {
        subValue = 3;
        item = viewId == 7 ? 25 : 212;
        ruleView = viewId == 7 ? 2000 : 7000;
    } else if (ViewToItem(ruleView, &item) == 0) {
        return std::nullopt;
    }
    const auto named = convertix::ItemNames().find(static_cast<int>(item));
    if (named == convertix::ItemNames().end()) {
        return std::nullopt;
    }
    const std::wstring& name = named->second;
    const std::optional<ItemInfo> info = DescribeItem(name);
    if (!info || info->channel == 0) {
        return std::nullopt;
    }
    Location location;
    location.fileName = name;
    if (!KeepsName(viewId) && order >= 0 && info->staticsType >= 1) {
        location.fileName = WithOrder(name, order);
    }
    if (info->staticsType > 0) {
        location.fileName += KindSuffix(subValue);
    }
    if (HoldsOneValueSet(viewId) && (blockType == 1 || blockType == 2)) {
        return std::nullopt;
    }
    const std::optional<Rule> rule = RuleOf(ruleView);
    if (!rule || ((rule->phases >> (phase == 4 ? 0 : phase)) & 1u) == 0) {
        return std::nullopt;
    }
    if (rule->subValues != 0 && subValue != 0 && (subValue > 32 || ((rule->subValues >> (subValue - 1)) & 1u) == 0)) {
        return std::nullopt;
    }
    // Block type 3 has no values of its own in a record (it is computed from the
    // series of block type 0); reading it as a fourth block would give the next
    // record's maxima.
    std::uint32_t index = 0;
    if (blockType <= 2) {
        index = static_cast<std::uint32_t>(info->channel) * blockType;
    } else if (blockType != 4) {
        return std::nullopt;
    }
    index += phase == 4 ? 0 : phase;
    // Sub-values 5 to 7 are the further values of the unbalance item; for any other
    // item they would step into the next channel or block type.
    if (viewId == 13012 && subValue >= 5 && subValue <= 7) {
        index += subValue - 4;
    }
    location.channel = static_cast<std::uint32_t>(info->channel);
    if (index >= 3 * location.channel) {
        return std::nullopt;
    }
    if (!ItemFile(location.fileName + L".data")) {
        return std::nullopt;
    }
    location.valueIndex = index;
    return location;
}

std::optional<CK7700StatisticAnalysis::ItemInfo> CK7700StatisticAnalysis::DescribeItem(
    const std::wstring& section) const
{
    if (const auto known = m_ItemInfo.find(section); known != m_ItemInfo.end()) {
        return known->second;
    }
    if (!m_ItemInfoFile) {
        const fs::path folder = platform::ProgramFolder();
        const fs::path file = platform::FindNoCase(folder, L"itemInfo.ini").value_or(folder / "itemInfo.ini");
        const std::optional<std::string> bytes = platform::ReadFileBytes(file);
        m_ItemInfoFile = bytes ? platform::ProfileSnapshot(*bytes) : platform::ProfileSnapshot();
    }
    // As the description files' integers are read: absent or empty gives the default.
    const auto read = [&](const wchar_t* key) {
        const std::optional<std::wstring> text = m_ItemInfoFile->Get(section, key);
        return text && !text->empty() ? platform::ParseProfileInt(*text) : -1;
    };
    ItemInfo info;
    info.channel = read(L"Channel");
    info.view = read(L"View");
    info.staticsType = read(L"StaticsType");
    std::optional<ItemInfo> result;
    if (info.channel >= 0 && info.view >= 0 && info.staticsType >= 0) {
        result = info;
    }
    m_ItemInfo.emplace(section, result);
    return result;
}

std::optional<fs::path> CK7700StatisticAnalysis::ItemFile(const std::wstring& fileName) const
{
    // A view asks for hundreds of series, most of them of files the terminal did not
    // write: listing the folder for each would cost more than reading the values.
    if (!m_ItemFiles) {
        m_ItemFiles.emplace();
        for (const fs::directory_entry& entry : platform::ListSorted(platform::ToPath(m_ItemFolder))) {
            m_ItemFiles->push_back({platform::FromPath(entry.path().filename()), entry.path()});
        }
    }
    // The listing is sorted without regard to case: the names that differ only in
    // case lie together. The exact name first, else the first of them.
    const auto first = std::lower_bound(m_ItemFiles->begin(), m_ItemFiles->end(), fileName,
                                        [](const ListedFile& file, const std::wstring& name) {
                                            return platform::CompareNoCase(file.name, name) < 0;
                                        });
    auto end = first;
    while (end != m_ItemFiles->end() && platform::NamesEqualNoCase(end->name, fileName)) {
        ++end;
    }
    if (first == end) {
        return std::nullopt;
    }
    const auto exact = std::find_if(first, end, [&fileName](const ListedFile& file) { return file.name == fileName; });
    return exact != end ? exact->path : first->path;
}

std::optional<std::size_t> CK7700StatisticAnalysis::MappedItemFile(const Location& location)
{
    if (const auto mapped = m_MappedFiles.find(location.fileName); mapped != m_MappedFiles.end()) {
        return mapped->second;
    }
    std::optional<std::size_t> result;
    const std::optional<fs::path> file = ItemFile(location.fileName + L".data");
    const std::uint64_t recordBytes = static_cast<std::uint64_t>(location.channel) * 12;
    const std::uint64_t start = static_cast<std::uint64_t>(m_First) * recordBytes;
    const std::uint64_t length = m_RecordCount * recordBytes;
    if (file) {
        const std::size_t mapping =
            m_Mapped.Add(*file, [&] { return platform::MappedRegion::Map(*file, start, length); });
        const platform::MappedRegion& region = m_Mapped.Region(mapping);
        // The stretch read is the query's records, cut to what the file holds; one of
        // 4 GB or more is not read.
        if (!region.OpenFailed() && !region.MapFailed() && region.Size() <= std::numeric_limits<std::uint32_t>::max()) {
            result = mapping;
        }
    }
    m_MappedFiles.emplace(location.fileName, result);
    return result;
}

template <class Take>
std::optional<CK7700StatisticAnalysis::Visit> CK7700StatisticAnalysis::VisitSeries(
    std::uint32_t phase, std::uint32_t blockType, std::int32_t order, std::uint32_t subValue, std::uint32_t viewId,
    Take&& take)
{
    const std::optional<Location> location = Resolve(phase, blockType, order, subValue, viewId);
    if (!location) {
        return std::nullopt;
    }
    if (m_RecordCount == 0 || m_First == m_End) {
        return Visit{0, false};
    }
    const std::optional<std::size_t> mapping = MappedItemFile(*location);
    if (!mapping) {
        return std::nullopt;
    }
    const platform::MappedRegion& region = m_Mapped.Region(*mapping);
    const std::size_t floats = region.Size() / 4;
    const std::size_t step = 3 * static_cast<std::size_t>(location->channel);
    Visit visit{(floats + step - 1 - std::min<std::size_t>(location->valueIndex, floats)) / step, false};
    if (m_Mapped.IsLost(*mapping)) {
        visit.lost = true;
        return visit;
    }
    for (std::size_t at = location->valueIndex; at < floats && take(FloatAt(region.Data() + 4 * at)); at += step) {
    }
    // A file lost while the series was read gives no value now, as a file lost before.
    visit.lost = !m_Mapped.StillHeld() && m_Mapped.IsLost(*mapping);
    return visit;
}

std::optional<std::vector<float>> CK7700StatisticAnalysis::Series(std::uint32_t phase, std::uint32_t blockType,
                                                                  std::int32_t order, std::uint32_t subValue,
                                                                  std::uint32_t viewId)
{
    if (!m_SeriesBehind.empty() && m_RecordCount != 0 && m_First != m_End) {
        const std::optional<Location> location = Resolve(phase, blockType, order, subValue, viewId);
        const std::optional<std::size_t> mapping = location ? MappedItemFile(*location) : std::nullopt;
        if (mapping) {
            if (std::optional<std::vector<float>> behind =
                    TakeSeriesBehind(*mapping, 3 * static_cast<std::size_t>(location->channel), location->valueIndex)) {
                return behind;
            }
        }
    }
    std::vector<float> series;
    const std::optional<Visit> visit = VisitSeries(phase, blockType, order, subValue, viewId, [&series](float value) {
        series.push_back(value);
        return true;
    });
    if (!visit) {
        return std::nullopt;
    }
    if (visit->lost) {
        series.assign(visit->records, kNoValueFloat);
    }
    return series;
}

int CK7700StatisticAnalysis::GetItemData(std::vector<ItemRequest*>& requests)
{
    for (ItemRequest* request : requests) {
        if (request == nullptr) {
            continue;
        }
        request->enabled = 0;
        request->values.clear();
        if (!PhaseInMaskOrNeutral(m_Info.phaseMask, request->phase, request->viewId)) {
            continue;
        }
        std::optional<std::vector<float>> series =
            Series(request->phase, request->blockType, request->order, request->subValue, request->viewId);
        if (series) {
            request->values = std::move(*series);
            request->enabled = 1;
        }
    }
    return 1;
}

bool CK7700StatisticAnalysis::HasSeries(std::uint32_t phase, std::uint32_t blockType, std::int32_t order,
                                        std::uint32_t subValue, std::uint32_t viewId)
{
    const std::optional<Location> location = Resolve(phase, blockType, order, subValue, viewId);
    return location && (m_RecordCount == 0 || m_First == m_End || MappedItemFile(*location));
}

int CK7700StatisticAnalysis::GetItemValues(std::uint32_t phase, std::uint32_t blockType, std::int32_t order,
                                           std::uint32_t subValue, std::uint32_t viewId, IZVDataManager* manager)
{
    if (manager == nullptr) {
        return HasSeries(phase, blockType, order, subValue, viewId) ? 1 : 0;
    }
    if (auto* probe = dynamic_cast<CNonZeroProbe*>(manager)) {
        // Read until the first value that tells; a file lost meanwhile tells nothing.
        const std::optional<Visit> visit = VisitSeries(phase, blockType, order, subValue, viewId, [probe](float value) {
            probe->AddValue(value);
            return !probe->Found();
        });
        if (visit && visit->lost) {
            probe->Restart();
        }
        return visit ? 1 : 0;
    }
    const std::optional<std::vector<float>> series = Series(phase, blockType, order, subValue, viewId);
    if (!series) {
        return 0;
    }
    int result = 1;
    for (const float value : *series) {
        if (!manager->AddValue(value)) {
            result = 0;
        }
    }
    return result;
}

int CK7700StatisticAnalysis::SummaryValue(std::uint32_t phase, std::uint32_t kind, std::int32_t order,
                                          std::uint32_t valueType, std::uint32_t viewId,
                                          CHarmHistDataManager& histogram)
{
    // The collector's cube is held for the whole lookup, so that a clear or a new
    // collection on another thread cannot take it away halfway.
    const std::shared_ptr<const CStatCube> held = m_SummarySource ? m_SummarySource() : nullptr;
    const CStatCube* cube = held ? held.get() : m_SummaryCube;
    CStatValue cell;
    if (FindItemValue(cube, phase, valueType, order, viewId, cell) != 0) {
        const double average = RoundToDecimals(cell.sum / cell.count, 3);
        const double values[] = {cell.maximum, cell.minimum, average, cell.percentile95};
        const double value = kind <= 3 ? values[kind] : values[0];
        histogram.Release();
        histogram.SetSummary({true, cell.maximum, cell.minimum, static_cast<float>(average), cell.percentile95});
        histogram.AddValue(value);
        return 1;
    }
    if (kind <= 3 && histogram.WorksBehind() &&
        histogram.WorkUntil() != std::chrono::steady_clock::time_point::max()) {
        if (const std::optional<int> answered = FigureBehind({phase, kind, order, valueType, viewId}, histogram)) {
            return *answered;
        }
    }
    std::optional<std::vector<float>> series = Series(phase, FigureBlockType(kind, viewId), order, valueType, viewId);
    if (!series) {
        return 0;
    }
    return AnswerFigure(kind, ItemFigure(kind, *series), histogram);
}

std::uint32_t CK7700StatisticAnalysis::FigureBlockType(std::uint32_t kind, std::uint32_t viewId)
{
    return kind == 3 ? CHarmHistDataManager::Percentile95BlockType(viewId) : kind;
}

int CK7700StatisticAnalysis::AnswerFigure(std::uint32_t kind, std::optional<double> value,
                                          CHarmHistDataManager& histogram)
{
    if (!value) {
        return 0;
    }
    histogram.Release();
    histogram.AddValue(*value);
    histogram.SetStatistic(kind, static_cast<float>(*value));
    return 1;
}

std::optional<int> CK7700StatisticAnalysis::FigureBehind(const ItemFigureKey& key, CHarmHistDataManager& histogram)
{
    if (m_FiguresBehind && m_FiguresBehind->Covers(key)) {
        if (!m_FiguresBehind->WaitUntil(histogram.WorkUntil())) {
            histogram.MarkNotReadyYet();
            return 1;
        }
        std::optional<ItemFigures> figures = m_FiguresBehind->TakeFigures();
        m_FiguresBehind.reset();
        m_Figures.clear();
        if (figures) {
            m_Figures = std::move(*figures);
        } else {
            // A file was lost under the work (or it had no thread): the files are looked
            // at, and the work is set off again over those still held, unless no new
            // loss explains it; the figures are then read here.
            m_Mapped.StillHeld();
            m_FiguresBehindFailed = m_Mapped.LostCount() == m_FiguresLostFiles;
        }
    }
    if (const auto known = m_Figures.find(key); known != m_Figures.end()) {
        // A figure is given while its file is still the one mapped; that of a file lost
        // since is read as a lost file reads.
        const std::optional<Location> location =
            Resolve(key.phase, FigureBlockType(key.kind, key.viewId), key.order, key.valueType, key.viewId);
        const std::optional<std::size_t> mapping = location ? MappedItemFile(*location) : std::nullopt;
        if (mapping) {
            m_Mapped.StillHeld(*mapping, *mapping + 1);
        }
        if (mapping && m_Mapped.IsLost(*mapping)) {
            return std::nullopt;
        }
        return AnswerFigure(key.kind, known->second, histogram);
    }
    if (m_FiguresBehindFailed || m_RecordCount == 0 || m_First == m_End) {
        return std::nullopt;
    }
    std::vector<ItemFigureKey> wanted{key};
    for (const CHarmHistDataManager::Series& series : histogram.WillAskFor()) {
        wanted.push_back({series.phase, 0, series.order, series.subValue, series.viewId});
    }
    StartFiguresBehind(wanted);
    histogram.MarkNotReadyYet();
    return 1;
}

void CK7700StatisticAnalysis::StartFiguresBehind(const std::vector<ItemFigureKey>& wanted)
{
    m_FiguresBehind.reset();  // the work for other series ends first
    m_FiguresLostFiles = m_Mapped.LostCount();
    CHeldItemFiles::HeldFiles files;
    std::map<std::size_t, std::size_t> held;  // by the reader's mapping, its place in `files`
    std::vector<CItemFiguresBehind::Series> series;
    for (ItemFigureKey key : wanted) {
        key.kind = 0;
        if (std::any_of(series.begin(), series.end(), [&key](const auto& one) { return one.key == key; })) {
            continue;
        }
        CItemFiguresBehind::Series one;
        one.key = key;
        bool any = false;
        for (std::uint32_t kind = 0; kind < 4; ++kind) {
            const std::optional<Location> location =
                Resolve(key.phase, FigureBlockType(kind, key.viewId), key.order, key.valueType, key.viewId);
            const std::optional<std::size_t> mapping = location ? MappedItemFile(*location) : std::nullopt;
            if (!mapping) {
                continue;
            }
            // Every statistic of a series lies in one item file.
            const auto [place, added] = held.emplace(*mapping, files.files.size());
            if (added) {
                const platform::MappedRegion& region = m_Mapped.Region(*mapping);
                files.files.push_back({region.Path(), region.Offset(), region.Size(), region.Identity(),
                                       m_Mapped.IsLost(*mapping)});
            }
            if (any && place->second != one.file) {
                continue;
            }
            one.file = place->second;
            one.step = 3 * static_cast<std::size_t>(location->channel);
            one.firstValue[kind] = location->valueIndex;
            any = true;
        }
        series.push_back(one);
    }
    m_FiguresBehind = std::make_unique<CItemFiguresBehind>(std::move(files), std::move(series));
}

int CK7700StatisticAnalysis::GetData(QueryWord phaseWord, QueryWord blockTypeWord, QueryWord orderWord,
                                     QueryWord subValueWord, QueryWord viewWord, QueryWord managerWord)
{
    try {
        const auto phase = static_cast<std::uint32_t>(phaseWord);
        const auto blockType = static_cast<std::uint32_t>(blockTypeWord);
        const auto order = static_cast<std::int32_t>(static_cast<std::uint32_t>(orderWord));
        const auto subValue = static_cast<std::uint32_t>(subValueWord);
        const auto viewId = static_cast<std::uint32_t>(viewWord);
        auto* manager = reinterpret_cast<IZVDataManager*>(managerWord);
        if (!PhaseInMaskOrNeutral(m_Info.phaseMask, phase, viewId)) {
            return 0;
        }
        if (auto* histogram = dynamic_cast<CHarmHistDataManager*>(manager)) {
            return SummaryValue(phase, blockType, order, subValue, viewId, *histogram);
        }
        if (blockType == 3 && manager == nullptr) {
            return HasSeries(phase, 0, order, subValue, viewId) ? 1 : 0;
        }
        if (blockType == 3) {
            CalcDatMgr series;
            if (GetItemValues(phase, 0, order, subValue, viewId, &series) == 0) {
                return 0;
            }
            return manager != nullptr ? WritePercentile95(series, *manager) : 1;
        }
        return GetItemValues(phase, blockType, order, subValue, viewId, manager);
    } catch (...) {
        platform::LogCaughtException(L"CK7700StatisticAnalysis::GetData");
        return 0;
    }
}

std::optional<std::uint64_t> CK7700StatisticAnalysis::SeriesInFiles(const SeriesWords& series)
{
    if (series.blockType == 3 || m_RecordCount == 0 || m_First == m_End ||
        !PhaseInMaskOrNeutral(m_Info.phaseMask, series.phase, series.viewId)) {
        return std::nullopt;
    }
    const std::optional<Location> location =
        Resolve(series.phase, series.blockType, series.order, series.subValue, series.viewId);
    const std::optional<std::size_t> mapping = location ? MappedItemFile(*location) : std::nullopt;
    const std::size_t step = location ? 3 * static_cast<std::size_t>(location->channel) : 0;
    if (!mapping || step > kLargestStep) {
        return std::nullopt;
    }
    return SeriesPlace(*mapping, step, location->valueIndex);
}

std::vector<std::uint64_t> CK7700StatisticAnalysis::SeriesInFiles(std::span<const SeriesWords> series)
{
    std::vector<std::uint64_t> places;
    for (const SeriesWords& words : series) {
        if (const std::optional<std::uint64_t> place = SeriesInFiles(words)) {
            places.push_back(*place);
        }
    }
    return places;
}

void CK7700StatisticAnalysis::ReadBehind(std::span<const SeriesWords> series)
{
    const std::vector<std::uint64_t> places = SeriesInFiles(series);
    if (places.empty()) {
        return;
    }
    // The last work holds every file mapped: it takes them, unless it has ended.
    if (SeriesBehindStillGood() && m_SeriesBehindFiles == m_Mapped.Count() && m_SeriesBehind.back()->Add(places)) {
        return;
    }
    if (m_SeriesBehind.empty()) {
        m_SeriesBehindLostFiles = m_Mapped.LostCount();
    }
    CHeldItemFiles::HeldFiles files;
    for (std::size_t mapping = 0; mapping < m_Mapped.Count(); ++mapping) {
        const platform::MappedRegion& region = m_Mapped.Region(mapping);
        files.files.push_back(
            {region.Path(), region.Offset(), region.Size(), region.Identity(), m_Mapped.IsLost(mapping)});
    }
    m_SeriesBehindFiles = m_Mapped.Count();
    m_SeriesBehind.push_back(
        std::make_unique<CItemSeriesBehind>(std::move(files), ReadItemSeries, places, platform::PageWarmup::Pause()));
}

void CK7700StatisticAnalysis::ReadBehindFirst(std::span<const SeriesWords> series)
{
    if (!SeriesBehindStillGood()) {
        return;
    }
    m_SeriesBehind.back()->PutFirst(SeriesInFiles(series));
}

IDevFileAnalysis::Behind CK7700StatisticAnalysis::AwaitBehind(const SeriesWords& series,
                                                              std::chrono::steady_clock::time_point until)
{
    const std::optional<std::uint64_t> place = SeriesInFiles(series);
    if (!place || !SeriesBehindStillGood()) {
        return Behind::NotHere;
    }
    // The window reads no page of an item file: a series the work has not come to yet
    // is read next, and waited for.
    for (const std::unique_ptr<CItemSeriesBehind>& behind : m_SeriesBehind) {
        switch (behind->Await(*place, until, CItemSeriesBehind::Queued::PutFirst)) {
        case CItemSeriesBehind::State::Read:
            return Behind::Read;
        case CItemSeriesBehind::State::Reading:
            return Behind::Reading;
        case CItemSeriesBehind::State::NotHere:
            break;
        }
    }
    return Behind::NotHere;
}

bool CK7700StatisticAnalysis::SeriesBehindStillGood()
{
    std::erase_if(m_SeriesBehind,
                  [](const std::unique_ptr<CItemSeriesBehind>& behind) { return behind->Spent(); });
    if (m_SeriesBehind.empty()) {
        return false;
    }
    // The watch's notices alone: the size of a file is asked when its series is taken.
    m_Mapped.StillHeld(0, 0);
    if (m_Mapped.LostCount() != m_SeriesBehindLostFiles) {
        m_SeriesBehind.clear();
        return false;
    }
    return true;
}

std::optional<std::vector<float>> CK7700StatisticAnalysis::TakeSeriesBehind(std::size_t mapping, std::size_t step,
                                                                           std::uint32_t valueIndex)
{
    if (step > kLargestStep || !SeriesBehindStillGood()) {
        return std::nullopt;
    }
    // Read behind from the file as it was mapped, if it still is: its size now covers
    // what was read, and no notice told of a change since.
    m_Mapped.StillHeld(mapping, mapping + 1);
    if (m_Mapped.IsLost(mapping)) {
        return std::nullopt;
    }
    const std::uint64_t place = SeriesPlace(mapping, step, valueIndex);
    for (const std::unique_ptr<CItemSeriesBehind>& behind : m_SeriesBehind) {
        if (std::optional<std::vector<float>> values = behind->TakeWhole(place)) {
            return values;
        }
    }
    return std::nullopt;
}
