#include "terminal/ComtradeRecordScan.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/base/CaughtException.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/base/Hourglaze.h"
#include "terminal/ComtradeFile.h"
#include "terminal/K7700ComtradeAnalysis.h"

namespace {

// Digits only, as the record name's fields are.
bool ComtradeNameNumber(std::wstring_view text, int& value)
{
    value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            return false;
        }
        value = value * 10 + (c - L'0');
    }
    return true;
}

// The files of one folder's listing by name without regard to case: a record's data
// and side file beside its configuration, found as platform::FindNoCase finds them
// (the exact name, else the first in sorted order), without a look at the disk each.
class ComtradeRecordFiles {
public:
    explicit ComtradeRecordFiles(const std::vector<std::filesystem::directory_entry>& entries)
    {
        for (const auto& entry : entries) {
            const std::wstring name = platform::FromPath(entry.path().filename());
            m_Exact.emplace(name, entry.path());
            m_NoCase.emplace(name, entry.path());
        }
    }
    std::optional<std::filesystem::path> Find(const std::wstring& stem, const wchar_t* extension) const
    {
        const std::wstring name = stem + extension;
        if (const auto exact = m_Exact.find(name); exact != m_Exact.end()) {
            return exact->second;
        }
        if (const auto found = m_NoCase.find(name); found != m_NoCase.end()) {
            return found->second;
        }
        return std::nullopt;
    }

private:
    struct NoCaseLess {
        bool operator()(const std::wstring& a, const std::wstring& b) const { return platform::CompareNoCase(a, b) < 0; }
    };
    std::map<std::wstring, std::filesystem::path> m_Exact;
    std::map<std::wstring, std::filesystem::path, NoCaseLess> m_NoCase;
};

// A record listed, and where its files are.
struct ComtradeCandidate {
    std::filesystem::path cfg;
    std::optional<std::filesystem::path> dat;
    std::optional<std::filesystem::path> inf;
    CComtradeListItem item;
};

void LookAtComtradeRecord(ComtradeCandidate& record)
{
    try {
        const CComtradeSideValues side =
            CComtradeFile::ReadSideValues(record.inf, std::filesystem::path(record.cfg).replace_extension(".INF"));
        record.item.kind = side.first;
        record.item.phase = side.second;
        record.item.status = CK7700ComtradeAnalysis::CheckRecord(record.cfg, record.dat);
        side.NoteIn(record.item.status);
    } catch (...) {
        // Memory for a configuration of absurd size: the record cannot be read.
        const int error = platform::CaughtExceptionError();
        record.item.status = ComtradeRecordStatus::Unreadable({record.cfg, error != 0 ? error : EIO});
    }
}

// The busy indicator moves by `step` for every ten files the scan passed, those of a
// folder shared out over its records as they are looked at.
class ComtradeScanProgress {
public:
    static constexpr std::uint64_t kFilesPerStep = 10;

    explicit ComtradeScanProgress(double step) : m_Step(step) {}
    // The next folder: its files and the records among them.
    void Folder(std::uint64_t files, std::size_t records)
    {
        m_FilesBefore += m_Files;
        m_Files = files;
        m_Records = records;
        RecordsDone(0);
    }
    void RecordsDone(std::size_t done)
    {
        const std::uint64_t files = m_FilesBefore + (m_Records != 0 ? m_Files * done / m_Records : m_Files);
        for (; m_Told + kFilesPerStep <= files; m_Told += kFilesPerStep) {
            IncreaseHourglaze(m_Step);
        }
    }

private:
    double m_Step;
    std::uint64_t m_FilesBefore = 0;
    std::uint64_t m_Files = 0;
    std::size_t m_Records = 0;
    std::uint64_t m_Told = 0;
};

// Looks at every record, on this thread and, for many, one more: a record's files are
// small and many, and the system opens them no faster one after another.
void LookAtComtradeRecords(std::vector<ComtradeCandidate>& records, ComtradeScanProgress& progress)
{
    constexpr std::size_t kChunk = 16;
    constexpr std::size_t kEnoughForTwo = 64;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    const auto lookAtNextChunk = [&] {
        const std::size_t first = next.fetch_add(kChunk);
        if (first >= records.size()) {
            return false;
        }
        const std::size_t end = std::min(first + kChunk, records.size());
        for (std::size_t i = first; i < end; ++i) {
            LookAtComtradeRecord(records[i]);
        }
        done += end - first;
        return true;
    };
    std::thread other;
    if (records.size() >= kEnoughForTwo && std::thread::hardware_concurrency() > 1) {
        try {
            other = std::thread([&] {
                while (lookAtNextChunk()) {
                }
            });
        } catch (const std::system_error&) {
            // Without a second thread this one looks at them all.
        }
    }
    // This thread tells the progress (the busy indicator is the opening thread's).
    while (lookAtNextChunk()) {
        progress.RecordsDone(done);
    }
    if (other.joinable()) {
        other.join();
    }
    progress.RecordsDone(records.size());
}

}  // namespace

bool ParseComtradeRecordName(const std::wstring& stem, CZVTimeStamp& time)
{
    std::vector<std::wstring_view> parts;
    std::wstring_view rest = stem;
    for (;;) {
        const std::size_t at = rest.find(L'_');
        parts.push_back(rest.substr(0, at));
        if (at == std::wstring_view::npos) {
            break;
        }
        rest.remove_prefix(at + 1);
    }
    if (parts.size() < 4) {
        return false;
    }
    const std::wstring_view prefix = parts[parts.size() - 4];
    const std::wstring_view date = parts[parts.size() - 3];
    const std::wstring_view clock = parts[parts.size() - 2];
    const std::wstring_view millis = parts[parts.size() - 1];
    if (prefix.size() != 2 || date.size() != 8 || clock.size() != 6 || millis.size() != 3) {
        return false;
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    if (!ComtradeNameNumber(date.substr(0, 4), year) || !ComtradeNameNumber(date.substr(4, 2), month) ||
        !ComtradeNameNumber(date.substr(6, 2), day) || !ComtradeNameNumber(clock.substr(0, 2), hour) ||
        !ComtradeNameNumber(clock.substr(2, 2), minute) || !ComtradeNameNumber(clock.substr(4, 2), second) ||
        !ComtradeNameNumber(millis, millisecond)) {
        return false;
    }
    time = CZVTimeStamp(year, month, day, hour, minute, second, millisecond);
    return time.m_seconds != 0;
}

ComtradeScan ScanComtradeRecords(const std::filesystem::path& root, std::int64_t from, std::int64_t to,
                                 std::uint32_t filesPerFolder)
{
    ComtradeScan scan;
    const auto comtrade = platform::FindNoCase(root, L"COMTRADE");
    std::vector<std::filesystem::path> folders;
    if (comtrade) {
        for (const auto& entry : platform::ListSorted(*comtrade)) {
            std::error_code error;
            if (entry.is_directory(error)) {
                folders.push_back(entry.path());
            }
        }
    }
    // Entries name the folder as it is on disk, so that the record can be opened again
    // from the path alone.
    const std::wstring comtradeName = comtrade ? platform::FromPath(comtrade->filename()) : L"COMTRADE";
    const std::size_t n = folders.size();
    scan.scanScale = n > 2 ? 30 : (n == 2 ? 20 : 10);

    // The busy indicator moves by scanScale over the files the folders may hold.
    const double expected = std::max<double>(1.0, static_cast<double>(filesPerFolder) * static_cast<double>(n));
    ComtradeScanProgress progress(static_cast<double>(scan.scanScale) * ComtradeScanProgress::kFilesPerStep / expected);
    // A folder at a time: what its records' files are found by goes with it.
    for (const std::filesystem::path& sub : folders) {
        const std::wstring subName = platform::FromPath(sub.filename());
        const std::vector<std::filesystem::directory_entry> entries = platform::ListSorted(sub);
        const ComtradeRecordFiles found(entries);
        std::vector<ComtradeCandidate> records;
        std::uint64_t files = 0;
        for (const auto& entry : entries) {
            const std::wstring name = platform::FromPath(entry.path().filename());
            const bool configuration =
                name.size() >= 4 && platform::NamesEqualNoCase(std::wstring_view(name).substr(name.size() - 4), L".CFG");
            std::error_code error;
            if (!entry.is_regular_file(error) && !configuration) {
                continue;
            }
            ++files;
            CZVTimeStamp time;
            const std::wstring stem = configuration ? name.substr(0, name.size() - 4) : std::wstring();
            if (!configuration || !ParseComtradeRecordName(stem, time) || time.m_seconds < from || time.m_seconds > to) {
                continue;
            }
            ComtradeCandidate record{entry.path(), found.Find(stem, L".DAT"), found.Find(stem, L".INF"), {}};
            record.item.time = time;
            record.item.path = L"/" + comtradeName + L"/" + subName + L"/" + name;
            records.push_back(std::move(record));
        }
        progress.Folder(files, records.size());
        LookAtComtradeRecords(records, progress);
        for (ComtradeCandidate& record : records) {
            if (record.item.status.HasWords()) {
                LogComtradeRecordStatus(record.item.status);
            }
            scan.records.push_back(std::move(record.item));
        }
    }
    return scan;
}
