#include "terminal/ComtradeRecordScan.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>

#include "platform/base/CaughtException.h"
#include "platform/base/Encoding.h"
#include "platform/base/Hourglaze.h"
#include "platform/base/UsableCores.h"
#include "terminal/ComtradeFile.h"
#include "terminal/K7700ComtradeAnalysis.h"

namespace {

// A record listed, where its files are and what a look at them found.
struct ComtradeCandidate {
    ComtradeRecordFiles files;
    std::int32_t kind = -1;
    std::int32_t phase = -1;
    ComtradeRecordStatus status{};
};

void LookAtComtradeRecord(ComtradeCandidate& record)
{
    try {
        const CComtradeSideValues side = CComtradeFile::ReadSideValues(
            record.files.side, std::filesystem::path(record.files.configuration).replace_extension(".INF"));
        record.kind = side.first;
        record.phase = side.second;
        record.status = CK7700ComtradeAnalysis::CheckRecord(record.files.configuration, record.files.data);
        side.NoteIn(record.status);
    } catch (...) {
        // Memory for a configuration of absurd size: the record cannot be read.
        const int error = platform::CaughtExceptionError();
        record.status = ComtradeRecordStatus::Unreadable({record.files.configuration, error != 0 ? error : EIO});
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
// small and many, and the system opens them no faster one after another. The busy
// indicator moves as they are when `progress` is given.
void LookAtComtradeRecords(std::vector<ComtradeCandidate>& records, ComtradeScanProgress* progress)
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
    if (records.size() >= kEnoughForTwo && platform::UsableCores() > 1) {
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
        if (progress != nullptr) {
            progress->RecordsDone(done);
        }
    }
    if (other.joinable()) {
        other.join();
    }
    if (progress != nullptr) {
        progress->RecordsDone(records.size());
    }
}

// The records of `folders` (sub-folders of the "COMTRADE" folder named `comtradeName`),
// those of a time from `from` to `to`, in their order; the busy indicator moves as they
// are looked at when `progress` is given.
std::vector<CComtradeListItem> ScanComtradeFolders(const std::vector<const CComtradeFolderListing::Folder*>& folders,
                                                   const std::string& comtradeName, std::int64_t from, std::int64_t to,
                                                   ComtradeScanProgress* progress)
{
    const auto inPeriod = [from, to](const CComtradeFolderListing::Record& record) {
        return record.time.m_seconds >= from && record.time.m_seconds <= to;
    };
    // The records' entries are made first, in one go: what the scan reads and lets go
    // of then leaves no holes among them, which would stay taken for as long as the
    // folder is open.
    std::size_t count = 0;
    for (const CComtradeFolderListing::Folder* folder : folders) {
        count += static_cast<std::size_t>(std::count_if(folder->records.begin(), folder->records.end(), inPeriod));
    }
    std::vector<CComtradeListItem> scanned;
    scanned.reserve(count);
    for (const CComtradeFolderListing::Folder* folder : folders) {
        const std::string folderName = "/" + comtradeName + "/" + platform::PathToUtf8(folder->path.filename()) + "/";
        for (const CComtradeFolderListing::Record& listed : folder->records) {
            if (inPeriod(listed)) {
                CComtradeListItem& item = scanned.emplace_back();
                item.time = listed.time;
                item.path = folderName + platform::PathToUtf8(std::filesystem::path(listed.configuration));
            }
        }
    }
    auto item = scanned.begin();
    for (const CComtradeFolderListing::Folder* folder : folders) {
        std::vector<ComtradeCandidate> records;
        for (const CComtradeFolderListing::Record& listed : folder->records) {
            if (inPeriod(listed)) {
                records.push_back({CComtradeFolderListing::FilesOf(*folder, listed)});
            }
        }
        if (progress != nullptr) {
            progress->Folder(folder->files, records.size());
        }
        LookAtComtradeRecords(records, progress);
        for (ComtradeCandidate& record : records) {
            if (record.status.HasWords()) {
                LogComtradeRecordStatus(record.status);
            }
            item->kind = record.kind;
            item->phase = record.phase;
            item->SetStatus(std::move(record.status));
            ++item;
        }
    }
    return scanned;
}

}  // namespace

const ComtradeRecordStatus& CComtradeListItem::Status() const
{
    static const ComtradeRecordStatus kReadWhole;
    return m_Status ? *m_Status : kReadWhole;
}

void CComtradeListItem::SetStatus(ComtradeRecordStatus status)
{
    m_Status = status == ComtradeRecordStatus() ? nullptr
                                                : std::make_shared<const ComtradeRecordStatus>(std::move(status));
}

ComtradeScan ScanComtradeRecords(const CComtradeFolderListing& listing, std::int64_t from, std::int64_t to,
                                 std::uint32_t filesPerFolder)
{
    ComtradeScan scan;
    scan.unlisted = listing.Unlisted();
    for (const UnreadableFile& folder : scan.unlisted) {
        LogUnreadableFile(folder);
    }
    const std::vector<CComtradeFolderListing::Folder>& folders = listing.Folders();
    if (folders.empty()) {
        return scan;
    }
    const std::size_t n = folders.size() - 1;
    scan.scanScale = n > 2 ? 30 : (n == 2 ? 20 : 10);

    // The busy indicator moves by scanScale over the files the folders may hold.
    const double expected = std::max<double>(1.0, static_cast<double>(filesPerFolder) * static_cast<double>(n));
    ComtradeScanProgress progress(static_cast<double>(scan.scanScale) * ComtradeScanProgress::kFilesPerStep / expected);
    std::vector<const CComtradeFolderListing::Folder*> subFolders;
    for (std::size_t f = 1; f < folders.size(); ++f) {
        subFolders.push_back(&folders[f]);
    }
    scan.records = ScanComtradeFolders(subFolders, ComtradeFolderName(folders), from, to, &progress);
    return scan;
}

std::vector<CComtradeListItem> ScanFollowedComtradeFolders(const CComtradeEventStore::Followed& followed,
                                                           std::int64_t from, std::int64_t to)
{
    std::vector<const CComtradeFolderListing::Folder*> again;
    for (std::size_t f = 1; f < followed.folders.size(); ++f) {
        if (followed.listedAgain[f]) {
            again.push_back(&followed.folders[f]);
        }
    }
    return followed.folders.empty() ? std::vector<CComtradeListItem>()
                                    : ScanComtradeFolders(again, ComtradeFolderName(followed.folders), from, to, nullptr);
}

std::string ComtradeFolderName(const std::vector<CComtradeFolderListing::Folder>& folders)
{
    // Entries name the folder as it is on disk, so that the record can be opened again
    // from the path alone.
    return folders.empty() ? std::string() : platform::PathToUtf8(folders.front().path.filename());
}
