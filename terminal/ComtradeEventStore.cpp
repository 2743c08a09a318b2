#include "terminal/ComtradeEventStore.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <thread>
#include <unordered_set>

#include "core/ZVTimeStamp.h"

#include "platform/base/CaughtException.h"
#include "platform/base/Encoding.h"
#include "platform/base/FreedMemory.h"
#include "platform/base/MemoryStatus.h"
#include "platform/base/UsableCores.h"
#include "terminal/K7700ComtradeAnalysis.h"

namespace {

// Records read side by side: the reading waits on the disk and the system as much
// as on the processor, but more threads than this only contend.
constexpr unsigned kMostReaders = 4;
// Fewer records than this a thread are read on fewer threads.
constexpr std::size_t kRecordsPerReader = 32;

// One folder however its path was spelled ("a//b", "a/./b", "a/").
std::filesystem::path FolderKey(const std::filesystem::path& folder)
{
    return (folder / "").lexically_normal();
}

using FileIdentities = CK7700ComtradeAnalysis::FileIdentities;

// What the record's configuration, data and side file are now.
FileIdentities IdentitiesOf(const ComtradeRecordFiles& files)
{
    const auto of = [](const std::optional<std::filesystem::path>& file) {
        return file ? platform::FileIdentity::Of(*file) : std::nullopt;
    };
    return {platform::FileIdentity::Of(files.configuration), of(files.data), of(files.side)};
}

// The files as the reader opened them; those it did not open (a record refused before
// it came to them) as they are now, so that they count as changed only when they change.
FileIdentities IdentitiesRead(const CK7700ComtradeAnalysis& reader, const ComtradeRecordFiles& files)
{
    FileIdentities identities = reader.GetReadIdentities();
    const std::optional<std::filesystem::path> paths[] = {files.configuration, files.data, files.side};
    for (std::size_t i = 0; i < identities.size(); ++i) {
        if (!identities[i] && paths[i]) {
            identities[i] = platform::FileIdentity::Of(*paths[i]);
        }
    }
    return identities;
}

// Whether a file of the record has names besides its own: a change made through a
// name in another folder is never told of by the watch of this one.
bool NamedElsewhereToo(const FileIdentities& identities)
{
    return std::any_of(identities.begin(), identities.end(),
                       [](const std::optional<platform::FileIdentity>& file) { return file && file->links > 1; });
}

// The key the store keeps a record's figures by: the path of its configuration, as
// CComtradeFolderListing::FilesOf makes it, spelled into `key` without the path's parts.
const std::string& EventStoreKeyOf(const CComtradeFolderListing::Folder& folder, const CComtradeFolderListing::Record& record,
                              std::string& key)
{
    key.assign(folder.path.native());
    if (!key.empty() && key.back() != std::filesystem::path::preferred_separator) {
        key += std::filesystem::path::preferred_separator;
    }
    key += record.configuration;
    return key;
}

unsigned ReaderCount(std::size_t records)
{
    const unsigned cores = platform::UsableCores();
    const std::size_t useful = (records + kRecordsPerReader - 1) / kRecordsPerReader;
    return static_cast<unsigned>(std::clamp<std::size_t>(useful, 1, std::min(cores, kMostReaders)));
}

// What each reader's record may take: half the memory free, shared among the readers.
std::uint64_t MemoryPerReader(unsigned readers)
{
    const platform::MemoryStatus status = platform::GetMemoryStatus();
    return status.availablePhysical != 0 ? std::max<std::uint64_t>(1, status.Available() / 2 / readers) : UINT64_MAX;
}

}  // namespace

CComtradeEventStore::Stored CComtradeEventStore::Stored::Of(Kept kept)
{
    const auto shared = [](ComtradeRecordStatus status) {
        return status == ComtradeRecordStatus{} ? nullptr
                                                : std::make_shared<const ComtradeRecordStatus>(std::move(status));
    };
    const CComtradeEventFigures& figures = kept.figures;
    return {figures.kind,
            figures.phase,
            figures.duration,
            figures.lowest,
            figures.highest,
            shared(std::move(kept.figures.unmeasured)),
            shared(std::move(kept.status)),
            kept.identities,
            kept.checkedAt};
}

CComtradeEventStore::Kept CComtradeEventStore::Stored::Expanded() const
{
    Kept kept;
    kept.figures.kind = kind;
    kept.figures.phase = phase;
    kept.figures.duration = duration;
    kept.figures.lowest = lowest;
    kept.figures.highest = highest;
    if (unmeasured) {
        kept.figures.unmeasured = *unmeasured;
    }
    if (status) {
        kept.status = *status;
    }
    kept.identities = identities;
    kept.checkedAt = checkedAt;
    return kept;
}

void CComtradeEventStore::Keep(CComtradeFolderListing listing)
{
    const std::lock_guard hold(m_Lock);
    m_Listing = std::move(listing);
    m_Listed = true;
    m_Kept.clear();
    m_Vanished.clear();
}

void CComtradeEventStore::LookAtFolder(const std::filesystem::path& root)
{
    if (!m_Listed || FolderKey(m_Listing.Root()) != FolderKey(root)) {
        m_Listing = CComtradeFolderListing(root, m_Notices);
        m_Listed = true;
        m_Kept.clear();
        m_Vanished.clear();
        return;
    }
    const std::vector<std::filesystem::path> gone = m_Listing.LookAgain();
    for (const std::filesystem::path& record : gone) {
        m_Kept.erase(record.native());
    }
    m_Vanished.insert(m_Vanished.end(), gone.begin(), gone.end());
    if (m_Vanished.empty() || m_Listing.Looks() == 0) {
        return;
    }
    // A record gone and listed again since is no longer gone.
    std::unordered_set<std::string> listed;
    for (const CComtradeFolderListing::Folder& folder : m_Listing.Folders()) {
        if (folder.listedAt == m_Listing.Looks()) {
            for (const CComtradeFolderListing::Record& record : folder.records) {
                listed.insert((folder.path / record.configuration).native());
            }
        }
    }
    std::erase_if(m_Vanished, [&listed](const std::filesystem::path& record) { return listed.count(record.native()) != 0; });
    std::sort(m_Vanished.begin(), m_Vanished.end());
    m_Vanished.erase(std::unique(m_Vanished.begin(), m_Vanished.end()), m_Vanished.end());
}

CComtradeEventStore::Records CComtradeEventStore::Figures(const std::filesystem::path& root, std::int64_t from,
                                                          std::int64_t to, const Progress& progress)
{
    Records result;
    // The records to read, of the folders at these paths (the paths copied: the listing
    // may look again while they are read); made into their files as they are read. The
    // records to read are made in one block, room for every record of the period made once.
    std::vector<Reading> readings;
    std::deque<ReadFolder> folders;
    std::uint64_t look = 0;
    {
        const std::lock_guard hold(m_Lock);
        LookAtFolder(root);
        look = m_Listing.Looks();
        result.unlisted = m_Listing.Unlisted();
        std::size_t inPeriod = 0;
        for (const CComtradeFolderListing::Folder& folder : m_Listing.Folders()) {
            inPeriod += static_cast<std::size_t>(std::count_if(
                folder.records.begin(), folder.records.end(), [from, to](const CComtradeFolderListing::Record& record) {
                    return record.time.m_seconds >= from && record.time.m_seconds <= to;
                }));
        }
        result.figures.reserve(inPeriod);
        readings.reserve(inPeriod);
        std::string key;
        for (const CComtradeFolderListing::Folder& folder : m_Listing.Folders()) {
            const ReadFolder* readFolder = nullptr;
            for (const CComtradeFolderListing::Record& record : folder.records) {
                if (record.time.m_seconds < from || record.time.m_seconds > to) {
                    continue;
                }
                const auto found = m_Kept.find(EventStoreKeyOf(folder, record, key));
                if (found != m_Kept.end() && StillAsKept(folder, record, found->second, look)) {
                    Kept kept = found->second.Expanded();
                    result.figures.push_back({key, std::move(kept.figures), std::move(kept.status)});
                    continue;
                }
                if (readFolder == nullptr) {
                    auto held = std::make_shared<platform::FolderLock>();
                    readFolder = &folders.emplace_back(
                        ReadFolder{folder.path, held->Hold(folder.path) ? std::move(held) : nullptr});
                }
                readings.push_back({result.figures.size(), readFolder, folder.watch >= 0, record, {}});
                result.figures.push_back({key, {}, {}});
            }
        }
        for (const std::filesystem::path& record : m_Vanished) {
            CZVTimeStamp time;
            if (ParseComtradeRecordName(platform::FromPath(record.stem()), time) && time.m_seconds >= from &&
                time.m_seconds <= to) {
                result.vanished.push_back(record);
            }
        }
    }
    if (readings.empty()) {
        return result;
    }
    ReadAll(readings, look, result.figures.size() - readings.size(), progress);
    const std::lock_guard hold(m_Lock);
    for (Reading& reading : readings) {
        CComtradeRecordFigures& figures = result.figures[reading.index];
        figures.figures = reading.kept.figures;
        figures.status = reading.kept.status;
        // What the folder's listing found since is not overwritten with what was read before.
        if (m_Listing.Looks() == look) {
            m_Kept.insert_or_assign(figures.record.native(), Stored::Of(std::move(reading.kept)));
        }
    }
    readings = {};
    // What the readers' threads took and gave back, thousands of records' samples.
    platform::ReturnFreedMemory();
    return result;
}

bool CComtradeEventStore::StillAsKept(const CComtradeFolderListing::Folder& folder,
                                      const CComtradeFolderListing::Record& record, Stored& kept, std::uint64_t look)
{
    // Its folder listed again since its files were found as they were, or a file of it
    // named elsewhere too: are they still?
    if (kept.checkedAt >= folder.listedAt && !NamedElsewhereToo(kept.identities)) {
        return true;
    }
    const FileIdentities now = IdentitiesOf(CComtradeFolderListing::FilesOf(folder, record));
    if (now != kept.identities) {
        return false;
    }
    kept.identities = now;
    kept.checkedAt = look;
    return true;
}

void CComtradeEventStore::ReadAll(std::vector<Reading>& records, std::uint64_t look, std::size_t given,
                                  const Progress& progress) const
{
    const std::size_t total = records.size();
    if (total == 0) {
        return;
    }
    const unsigned readers = ReaderCount(total);
    const std::uint64_t memory = MemoryPerReader(readers);
    std::atomic<std::size_t> next{0};
    // Records done; the one who asks is woken by the last of them alone, and looks at
    // the count between (a wake-up for every record would cost the system a call or
    // two each).
    std::atomic<std::size_t> done{0};
    std::mutex doneLock;
    std::condition_variable allDone;
    const auto work = [&] {
        CK7700ComtradeAnalysis reader;
        reader.SetMemoryLimit(memory);
        for (std::size_t i; (i = next.fetch_add(1)) < total;) {
            Reading& record = records[i];
            Kept& result = record.kept;
            ComtradeRecordFiles files;
            try {
                files = CComtradeFolderListing::FilesOf(record.folder->path, record.watched, record.record);
                files.folder = record.folder->held;
                CComtradeRecordFigures read = ReadComtradeEventFigures(reader, files);
                result.figures = read.figures;
                result.status = std::move(read.status);
                // What the files were when they were opened, before they were read: a file
                // that changes while it is read is read again next time.
                result.identities = IdentitiesRead(reader, files);
                result.checkedAt = look;
            } catch (...) {
                platform::LogCaughtException(L"CComtradeEventStore::ReadAll");
                reader.ReleaseFile();
                result.figures = {};
                result.identities = {};  // read again at the next look at its folder
                const int error = platform::CaughtExceptionError();
                result.status = ComtradeRecordStatus::Unreadable({files.configuration, error != 0 ? error : EIO});
            }
            if (done.fetch_add(1) + 1 == total) {
                const std::lock_guard hold(doneLock);
                allDone.notify_one();
            }
        }
    };
    std::vector<std::thread> threads;
    try {
        for (unsigned t = 0; t < readers; ++t) {
            threads.emplace_back(work);
        }
    } catch (...) {
        // No thread to be had: what the started ones leave is read here.
        platform::LogCaughtException(L"CComtradeEventStore::ReadAll");
    }
    if (threads.empty()) {
        work();
    }
    auto told = std::chrono::steady_clock::now();
    {
        std::unique_lock hold(doneLock);
        while (done.load() < total) {
            allDone.wait_until(hold, told + kProgressInterval);
            const std::size_t now = done.load();
            if (std::chrono::steady_clock::now() < told + kProgressInterval) {
                continue;
            }
            // The next wait runs a whole interval, whether or not someone hears of it.
            if (progress && now < total) {
                hold.unlock();
                progress(given + now, given + total);
                hold.lock();
            }
            told = std::chrono::steady_clock::now();
        }
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

std::optional<ComtradeRecordFiles> CComtradeEventStore::FilesOf(const std::filesystem::path& configuration)
{
    const std::lock_guard hold(m_Lock);
    if (!m_Listed) {
        return std::nullopt;
    }
    LookAtFolder(m_Listing.Root());
    return m_Listing.FilesOf(configuration);
}

std::size_t CComtradeEventStore::KeptCount() const
{
    const std::lock_guard hold(m_Lock);
    return m_Kept.size();
}

void CComtradeEventStore::Forget()
{
    const std::lock_guard hold(m_Lock);
    m_Listing = {};
    m_Listed = false;
    m_Kept.clear();
    m_Vanished.clear();
}
