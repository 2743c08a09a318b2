#include "terminal/ComtradeModel.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/Ini.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "terminal/DataLoss.h"
#include "terminal/FolderDescription.h"
#include "terminal/K7700ComtradeAnalysis.h"
#include "terminal/Wiring.h"
#include "terminal/ZVDataManager.h"

namespace {

std::int64_t QueryTime(const std::array<std::uint32_t, 14>& query, std::size_t word)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(query[word]) |
                                     (static_cast<std::uint64_t>(query[word + 1]) << 32));
}

}  // namespace

CComtradeModel::~CComtradeModel()
{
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
        // Looked at again: its files may have gone or changed since the open.
        m_RecordStatus = {};
        if (const std::optional<ComtradeRecordFiles> files = m_EventStore.FilesOf(platform::ToPath(path))) {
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
        m_Root.clear();
        m_Listing.clear();
        m_Unlisted.clear();
        m_RecordStatus = {};
        m_EventStore.Forget();
        ForgetShownRecords();
        m_RecordLost = false;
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
    m_Root = request.text;
    m_Listing.clear();
    m_Unlisted.clear();
    m_RecordStatus = {};
    // Without waiting for it: what it read stays kept when the same folder opens again.
    m_EventStore.StopReading();
    ForgetShownRecords();
    m_RecordLost = false;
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
    m_Listing = std::move(scan.records);
    m_Unlisted = std::move(scan.unlisted);
    m_ScanScale = scan.scanScale;
    m_EventStore.Keep(std::move(listing));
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
    // again would show what the file holds now as that record.
    if (m_RecordLost) {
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
        if (m_Watch.Changed(shown.watched)) {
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
    for (const CComtradeListItem& item : m_Listing) {
        sink.AddRecord(item);
    }
}

void CComtradeModel::SetRecordStatus(const ComtradeRecordStatus& status)
{
    m_RecordStatus = status;
    const std::wstring below = path.size() > m_Root.size() ? path.substr(m_Root.size()) : std::wstring();
    const auto listed = std::find_if(m_Listing.begin(), m_Listing.end(),
                                     [&](const CComtradeListItem& item) { return item.path == below; });
    if (listed != m_Listing.end()) {
        listed->status = status;
    }
}

std::vector<ComtradeRecordStatus> CComtradeModel::GetRecordFaults() const
{
    std::vector<ComtradeRecordStatus> faults;
    for (const UnreadableFile& folder : m_Unlisted) {
        faults.push_back(ComtradeRecordStatus::Unreadable(folder));
    }
    for (const CComtradeListItem& item : m_Listing) {
        if (item.status.HasWords()) {
            faults.push_back(item.status);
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
