#include "terminal/ComtradeModel.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "core/Ini.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "terminal/DataLoss.h"
#include "terminal/FaultLog.h"
#include "terminal/FolderDescription.h"
#include "terminal/K7700ComtradeAnalysis.h"
#include "terminal/Wiring.h"
#include "terminal/ZVDataManager.h"

namespace {

// A record's path below the terminal folder, as the listing names it
// ("/COMTRADE/001/<name>.CFG"), of its configuration's path.
std::wstring RecordBelowRoot(const std::filesystem::path& configuration)
{
    const std::filesystem::path folder = configuration.parent_path();
    return L"/" + platform::FromPath(folder.parent_path().filename()) + L"/" + platform::FromPath(folder.filename()) +
           L"/" + platform::FromPath(configuration.filename());
}

// The folder part of a record's path below the terminal folder ("/COMTRADE/001/").
std::string FolderOfRecord(const std::string& record)
{
    return record.substr(0, record.rfind('/') + 1);
}

std::int64_t QueryTime(const std::array<std::uint32_t, 14>& query, std::size_t word)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(query[word]) |
                                     (static_cast<std::uint64_t>(query[word + 1]) << 32));
}

}  // namespace

CComtradeModel::~CComtradeModel()
{
    EndFollowLook();
    if (analysis != nullptr) {
        analysis->ReleaseFile();
        delete analysis;
        analysis = nullptr;
    }
}

int CComtradeModel::CreateAnalysis(std::uint32_t)
{
    if (analysis == nullptr) {
        analysis = new CK7700ComtradeAnalysis();
    }
    return 1;
}

int CComtradeModel::GetSource(std::uint32_t*)
{
    return 0;
}

int CComtradeModel::OpenData(void* item)
{
    if (item == nullptr) {
        return 0;
    }
    CCtrlItem& request = *static_cast<CCtrlItem*>(item);
    switch (request.code) {
    case ctrl::kOpenComtrade:
        OpenFolder(request);
        break;
    case ctrl::kComtradeRecord:
        path = m_Root + request.text;
        m_RecordLost = false;
        m_RecordGone = false;
        // Looked at again: its files may have gone or changed since the open.
        m_RecordStatus = {};
        if (const std::optional<ComtradeRecordFiles> files = m_EventStore.FilesOf(platform::ToPath(path))) {
            // Found where it is now: its folder may have moved before the list followed it.
            if (files->configuration.parent_path().lexically_normal() != platform::ToPath(path).parent_path().lexically_normal()) {
                path = m_Root + RecordBelowRoot(files->configuration);
            }
            SetRecordStatus(CK7700ComtradeAnalysis::CheckRecord(*files));
        } else {
            SetRecordStatus(CK7700ComtradeAnalysis::CheckRecord(platform::ToPath(path)));
        }
        if (m_RecordStatus.HasWords()) {
            LogComtradeRecordStatus(m_RecordStatus);
        }
        Release();
        Notify(ctrl::kComtradeRecord, request.param1, request.param2);
        break;
    case ctrl::kCloseAll:
        EndFollowLook();
        m_Root.clear();
        m_Listing.reset();
        m_ReadStatuses.clear();
        m_Unlisted.clear();
        m_RecordStatus = {};
        m_EventStore.Forget();
        ForgetShownRecords();
        m_RecordLost = false;
        m_RecordGone = false;
        path.clear();
        Release();
        Notify(ctrl::kCloseAll, request.param1, request.param2);
        break;
    default:
        break;
    }
    return 1;
}

void CComtradeModel::OpenFolder(CCtrlItem& request)
{
    EndFollowLook();
    ForgetLoggedFaults();
    m_Root = request.text;
    m_Listing.reset();
    m_ReadStatuses.clear();
    m_Unlisted.clear();
    m_RecordStatus = {};
    // Without waiting for it: what it read stays kept when the same folder opens again.
    m_EventStore.StopReading();
    ForgetShownRecords();
    m_RecordLost = false;
    m_RecordGone = false;
    path = request.text;
    Release();
    if (request.param1 != 0) {
        std::memcpy(query.data(), reinterpret_cast<const void*>(request.param1), sizeof(std::uint32_t) * query.size());
    }
    const std::filesystem::path folder = platform::ToPath(m_Root);
    const std::wstring recordSet = TerminalFile(folder, L"recordset.ini");
    ReadSysInfor(recordSet, m_RecordSet);
    ReadWiring(recordSet, m_RecordSet);
    {
        CIni ini(recordSet);
        EWL = static_cast<int>(ini.GetUInt(L"SysInfor", L"EWL", 10));
        BWL = static_cast<int>(ini.GetUInt(L"SysInfor", L"BWL", 4));
    }
    m_FilesPerFolder = CIni(TerminalFile(folder, L"recordinfo.cfg")).GetUInt(L"cfg", L"CFFC", 300);
    // Here, on the thread that opens the folder, and not when the list asks for the
    // records: the list asks on the user's thread, which would wait for thousands of files.
    // The folder's listing and its watch serve the reports from now on.
    CComtradeFolderListing listing(folder);
    ComtradeScan scan = ScanComtradeRecords(listing, QueryTime(query, 8), QueryTime(query, 10), m_FilesPerFolder);
    m_Listing = std::make_shared<const std::vector<CComtradeListItem>>(std::move(scan.records));
    m_Unlisted = std::move(scan.unlisted);
    m_ScanScale = scan.scanScale;
    m_EventStore.Keep(std::move(listing));
    m_FollowedLook = 0;
    // Their figures are read from now on, behind the views, for the first report: those
    // not kept of an earlier open of the folder.
    m_EventStore.ReadAhead(QueryTime(query, 8), QueryTime(query, 10));
    Notify(ctrl::kOpenComtrade, request.param1, request.param2);
    request.param2 = m_ScanScale;
    Notify(ctrl::kComtradeListReady, 0, 0);
}

int CComtradeModel::GetData(QueryWord w0, QueryWord w1, QueryWord w2, QueryWord w3, QueryWord w4, QueryWord w5)
{
    if (w4 == 0) {
        if (auto* sink = dynamic_cast<IComtradeRecordSink*>(reinterpret_cast<IZVDataManager*>(w5))) {
            ListRecords(*sink);
        }
        return 0;
    }
    if (analysis == nullptr || !IsPhaseInMask(m_RecordSet.phaseMask, static_cast<std::uint32_t>(w0)) ||
        !LoadRecord()) {
        return 0;
    }
    return analysis->GetData(w0, w1, w2, w3, w4, w5) != 0 ? 1 : 0;
}

bool CComtradeModel::LoadRecord()
{
    if (loaded != 0) {
        return true;
    }
    // A record whose data file was lost stays unshown until another is chosen: a load
    // again would show what the file holds now as that record. So does one gone.
    if (m_RecordLost || m_RecordGone) {
        return false;
    }
    const std::optional<ShownState> shown = LookAtShownRecord();
    if (shown && shown->changed) {
        return LoseRecord(shown->dataFile);
    }
    auto* record = dynamic_cast<CK7700ComtradeAnalysis*>(analysis);
    // Its files as the folder's listing finds them; one outside it is found by its path.
    const std::optional<ComtradeRecordFiles> files =
        record != nullptr ? m_EventStore.FilesOf(platform::ToPath(path)) : std::nullopt;
    const int read = files ? record->LoadRecord(*files) : analysis->LoadFile(path, 0);
    if (record != nullptr) {
        SetRecordStatus(record->GetStatus());
    }
    if (read == 0) {
        m_RecordLost = record != nullptr && record->GetStatus().damage == ComtradeDamage::DataChanged;
        analysis->ReleaseFile();
        // Shown before, it was whole: what keeps it from loading now befell its data
        // file, or else its configuration.
        if (!m_RecordLost && shown) {
            const std::optional<ShownState> now = LookAtShownRecord();
            return LoseRecord(now && now->changed ? now->dataFile : platform::ToPath(path));
        }
        return false;
    }
    if (record != nullptr && !shown) {
        RememberShownRecord(record->GetDataPath(), record->GetDataIdentity());
    }
    loaded = 1;
    return true;
}

std::optional<CComtradeModel::ShownState> CComtradeModel::LookAtShownRecord()
{
    const std::lock_guard hold(m_ShownLock);
    const auto shown = m_ShownRecords.find(path);
    if (shown == m_ShownRecords.end()) {
        return std::nullopt;
    }
    m_Watch.Look();
    return ShownState{shown->second.dataFile, m_Watch.Changed(shown->second.watched)};
}

void CComtradeModel::RememberShownRecord(const std::filesystem::path& dataFile, const platform::FileIdentity& read)
{
    const std::lock_guard hold(m_ShownLock);
    m_ShownRecords.emplace(path, ShownRecord{dataFile, m_Watch.Add(dataFile, read)});
}

void CComtradeModel::NoteChangedRecords()
{
    const std::lock_guard hold(m_ShownLock);
    if (m_ShownRecords.empty()) {
        return;
    }
    m_Watch.Look();
    for (const auto& [record, shown] : m_ShownRecords) {
        // A record whose configuration went too is gone from the folder, not lost: the
        // reports count the records there now.
        std::error_code absent;
        if (m_Watch.Changed(shown.watched) && std::filesystem::exists(platform::ToPath(record), absent)) {
            CDataLoss::Instance().Note(shown.dataFile);
        }
    }
}

bool CComtradeModel::LoseRecord(const std::filesystem::path& dataFile)
{
    CDataLoss::Instance().Note(dataFile);
    SetRecordStatus(ComtradeRecordStatus::Damaged(dataFile, ComtradeDamage::DataChanged));
    m_RecordLost = true;
    analysis->ReleaseFile();
    return false;
}

void CComtradeModel::ForgetShownRecords()
{
    const std::lock_guard hold(m_ShownLock);
    m_ShownRecords.clear();
    m_Watch.Clear();
}

int CComtradeModel::RecordFileFilter(std::uint32_t startLow, std::uint32_t startHigh, std::uint32_t endLow,
                                     std::uint32_t endHigh, const std::wstring& relativeName)
{
    const std::array<std::uint32_t, 4> words = {startLow, startHigh, endLow, endHigh};
    const std::size_t slash = relativeName.find_last_of(L"/\\");
    const std::wstring stem = slash == std::wstring::npos ? relativeName : relativeName.substr(slash + 1);
    CZVTimeStamp time;
    if (!ParseComtradeRecordName(stem, time)) {
        return 0;
    }
    const std::int64_t from = static_cast<std::int64_t>(static_cast<std::uint64_t>(words[0]) |
                                                        (static_cast<std::uint64_t>(words[1]) << 32));
    const std::int64_t to = static_cast<std::int64_t>(static_cast<std::uint64_t>(words[2]) |
                                                      (static_cast<std::uint64_t>(words[3]) << 32));
    return time.m_seconds >= from && time.m_seconds <= to ? 1 : 0;
}

void CComtradeModel::ListRecords(IComtradeRecordSink& sink)
{
    sink.TakeRecords(m_Listing ? m_Listing : std::make_shared<const std::vector<CComtradeListItem>>());
}

bool CComtradeModel::FollowFolder()
{
    bool followed = false;
    if (m_FollowLook) {
        if (!m_FollowLook->done.load()) {
            return false;
        }
        const std::unique_ptr<FollowLook> look = std::move(m_FollowLook);
        look->thread.join();
        if (look->followed) {
            TakeFollowed(*look);
            followed = true;
        }
    }
    if (m_Root.empty()) {
        return followed;
    }
    // The look lists the changed folders again and looks at their records: work for a
    // thread of its own, however large the change.
    auto look = std::make_unique<FollowLook>();
    FollowLook* running = look.get();
    try {
        look->thread = std::thread([running, store = &m_EventStore, root = platform::ToPath(m_Root),
                                    since = m_FollowedLook, from = QueryTime(query, 8), to = QueryTime(query, 10),
                                    told = m_FollowListener] {
            running->followed = store->Follow(root, since);
            if (running->followed) {
                running->scanned = ScanFollowedComtradeFolders(*running->followed, from, to);
            }
            running->done = true;
            if (running->followed && told) {
                told();
            }
        });
    } catch (const std::system_error&) {
        // No thread to spare now: looked at the next time.
        return followed;
    }
    m_FollowLook = std::move(look);
    return followed;
}

void CComtradeModel::EndFollowLook()
{
    if (m_FollowLook) {
        m_FollowLook->thread.join();
        m_FollowLook.reset();
    }
}

void CComtradeModel::TakeFollowed(FollowLook& look)
{
    const CComtradeEventStore::Followed& followed = *look.followed;
    m_FollowedLook = followed.look;
    const std::string chosen =
        platform::WideToUtf8(path.size() > m_Root.size() ? path.substr(m_Root.size()) : std::wstring());
    const std::vector<CComtradeListItem> none;
    const std::vector<CComtradeListItem>& before = m_Listing ? *m_Listing : none;
    // The records listed, by folder ("/COMTRADE/001/"): the range of each in the listing.
    std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> ranges;
    for (std::size_t i = 0; i < before.size();) {
        const std::string folder = FolderOfRecord(before[i].path);
        std::size_t end = i + 1;
        while (end < before.size() && FolderOfRecord(before[end].path) == folder) {
            ++end;
        }
        ranges.emplace(folder, std::make_pair(i, end));
        i = end;
    }
    // A record of a folder not listed again keeps the status its reading found; the
    // others are as the look found them.
    std::vector<CComtradeListItem> listing;
    listing.reserve(before.size() + look.scanned.size());
    std::size_t scanned = 0;
    const std::string comtrade = "/" + ComtradeFolderName(followed.folders) + "/";
    for (std::size_t f = 1; f < followed.folders.size(); ++f) {
        const std::string folder = comtrade + platform::PathToUtf8(followed.folders[f].path.filename()) + "/";
        if (followed.listedAgain[f]) {
            for (; scanned < look.scanned.size() && FolderOfRecord(look.scanned[scanned].path) == folder; ++scanned) {
                listing.push_back(std::move(look.scanned[scanned]));
            }
        } else if (const auto range = ranges.find(folder); range != ranges.end()) {
            for (std::size_t i = range->second.first; i < range->second.second; ++i) {
                CComtradeListItem& kept = listing.emplace_back(before[i]);
                if (const auto read = m_ReadStatuses.find(kept.path); read != m_ReadStatuses.end()) {
                    kept.SetStatus(read->second);
                }
            }
        }
    }
    m_ReadStatuses.clear();
    m_Unlisted.clear();
    for (const CComtradeFolderListing::Folder& folder : followed.folders) {
        if (folder.error != 0) {
            m_Unlisted.push_back({folder.path, folder.error});
        }
    }
    bool comeBack = false;
    if (!chosen.empty()) {
        const auto at = std::find_if(listing.begin(), listing.end(),
                                     [&chosen](const CComtradeListItem& item) { return item.path == chosen; });
        if (at != listing.end() && m_RecordGone) {
            // Back where it was: shown again, read afresh.
            m_RecordGone = false;
            comeBack = true;
        } else if (at != listing.end()) {
            // What its reading found stands over the look's.
            if (m_RecordStatus.HasWords()) {
                at->SetStatus(m_RecordStatus);
            }
        } else {
            // Gone from its place: the same record (its name is its time) where it is now.
            const std::string name = chosen.substr(FolderOfRecord(chosen).size());
            const auto moved = std::find_if(listing.begin(), listing.end(), [&name](const CComtradeListItem& item) {
                return item.path.size() > name.size() && item.path.substr(FolderOfRecord(item.path).size()) == name;
            });
            if (moved != listing.end()) {
                MoveChosenRecord(*moved);
            } else if (!m_RecordGone) {
                LetGoOfChosenRecord();
            }
        }
    }
    m_Listing = std::make_shared<const std::vector<CComtradeListItem>>(std::move(listing));
    Notify(ctrl::kComtradeListFollowed, 0, 0);
    if (comeBack) {
        Notify(ctrl::kComtradeRecord, 0, 0);
    }
}

void CComtradeModel::MoveChosenRecord(const CComtradeListItem& to)
{
    const std::wstring from = path;
    path = m_Root + platform::Utf8ToWide(to.path);
    m_RecordStatus = to.Status();
    const std::filesystem::path folder = platform::ToPath(path).parent_path();
    const std::lock_guard hold(m_ShownLock);
    auto shown = m_ShownRecords.extract(from);
    if (!shown.empty()) {
        shown.key() = path;
        shown.mapped().dataFile = folder / shown.mapped().dataFile.filename();
        m_ShownRecords.insert(std::move(shown));
    }
}

void CComtradeModel::LetGoOfChosenRecord()
{
    m_RecordGone = true;
    m_RecordStatus = {};
    {
        // Chosen again once it is back, it is read as a record not shown before.
        const std::lock_guard hold(m_ShownLock);
        m_ShownRecords.erase(path);
    }
    Release();
    Notify(ctrl::kComtradeRecordGone, 0, 0);
}

void CComtradeModel::SetRecordStatus(const ComtradeRecordStatus& status)
{
    m_RecordStatus = status;
    if (!m_Listing) {
        return;
    }
    const std::string below =
        platform::WideToUtf8(path.size() > m_Root.size() ? path.substr(m_Root.size()) : std::wstring());
    const auto listed = std::find_if(m_Listing->begin(), m_Listing->end(),
                                     [&](const CComtradeListItem& item) { return item.path == below; });
    if (listed == m_Listing->end()) {
        return;
    }
    if (listed->Status() == status) {
        m_ReadStatuses.erase(below);
    } else {
        m_ReadStatuses.insert_or_assign(below, status);
    }
}

std::vector<ComtradeRecordStatus> CComtradeModel::GetRecordFaults() const
{
    std::vector<ComtradeRecordStatus> faults;
    for (const UnreadableFile& folder : m_Unlisted) {
        faults.push_back(ComtradeRecordStatus::Unreadable(folder));
    }
    if (!m_Listing) {
        return faults;
    }
    for (const CComtradeListItem& item : *m_Listing) {
        const auto read = m_ReadStatuses.empty() ? m_ReadStatuses.end() : m_ReadStatuses.find(item.path);
        const ComtradeRecordStatus& status = read != m_ReadStatuses.end() ? read->second : item.Status();
        if (status.HasWords()) {
            faults.push_back(status);
        }
    }
    return faults;
}

int CComtradeModel::QueryBasicInfo(BasicInfo* info)
{
    if (info == nullptr) {
        return 0;
    }
    if (analysis != nullptr && LoadRecord()) {
        analysis->GetBasicInfo(info);
    }
    info->wiringName = m_RecordSet.wiringName;
    info->phaseMask = m_RecordSet.phaseMask;
    return 1;
}
