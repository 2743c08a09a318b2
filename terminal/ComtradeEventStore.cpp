#include "terminal/ComtradeEventStore.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <thread>

#include "platform/base/CaughtException.h"
#include "platform/base/FreedMemory.h"
#include "platform/base/MemoryStatus.h"
#include "platform/base/ThreadPriority.h"
#include "platform/base/UsableCores.h"
#include "terminal/K7700ComtradeAnalysis.h"

namespace {

// Records read side by side: the reading waits on the disk and the system as much
// as on the processor, but more threads than this only contend.
constexpr unsigned kMostReaders = 4;
// Fewer records than this a thread are read on fewer threads.
constexpr std::size_t kRecordsPerReader = 32;
// Records read taken into the store under one hold of its lock: the user's thread
// that asks for a record's files meanwhile waits for no more than these.
constexpr std::size_t kRecordsKeptAtOnce = 256;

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
// CComtradeFolderListing::FilesOf makes it of the record's folder at `folder`, spelled
// into `key` without the path's parts.
const std::string& EventStoreKeyOf(const std::filesystem::path& folder, const CComtradeFolderListing::Record& record,
                                   std::string& key)
{
    key.assign(folder.native());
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

CComtradeEventStore::Compact CComtradeEventStore::Compact::Of(CComtradeEventFigures figures,
                                                              ComtradeRecordStatus status)
{
    const auto shared = [](ComtradeRecordStatus status) {
        return status == ComtradeRecordStatus{} ? nullptr
                                                : std::make_shared<const ComtradeRecordStatus>(std::move(status));
    };
    return {figures.kind,
            figures.phase,
            figures.duration,
            figures.lowest,
            figures.highest,
            shared(std::move(figures.partial)),
            shared(std::move(status))};
}

CComtradeRecordFigures CComtradeEventStore::Compact::Expanded(const std::string& record) const
{
    CComtradeRecordFigures expanded;
    expanded.record = record;
    expanded.figures.kind = kind;
    expanded.figures.phase = phase;
    expanded.figures.duration = duration;
    expanded.figures.lowest = lowest;
    expanded.figures.highest = highest;
    if (partial) {
        expanded.figures.partial = *partial;
    }
    if (status) {
        expanded.status = *status;
    }
    return expanded;
}

CComtradeEventStore::~CComtradeEventStore()
{
    StopReadingAhead(false);
    WaitForStoppedReadings();
}

void CComtradeEventStore::Keep(CComtradeFolderListing listing)
{
    bool same = false;
    {
        const std::lock_guard hold(m_Lock);
        same = IsListed(listing.Root());
    }
    StopReadingAhead(same);
    const std::lock_guard hold(m_Lock);
    ++m_Reading;
    if (same) {
        KeepWhatStands(listing);
    } else {
        m_Kept.clear();
    }
    m_Listing = std::move(listing);
    m_Listed = true;
}

void CComtradeEventStore::KeepWhatStands(const CComtradeFolderListing& listing)
{
    // The old listing's watch ran from before the new one's: what changed up to now is
    // told by it, what changes from the new listing on by the new one's.
    for (const std::filesystem::path& record : m_Listing.LookAgain()) {
        m_Kept.erase(record.native());
    }
    const std::uint64_t look = m_Listing.Looks();
    std::unordered_map<std::string, Stored> standing;
    std::string key;
    for (const CComtradeFolderListing::Folder& folder : m_Listing.Folders()) {
        for (const CComtradeFolderListing::Record& record : folder.records) {
            const auto found = m_Kept.find(EventStoreKeyOf(folder.path, record, key));
            if (found != m_Kept.end() && StillAsKept(folder, record, found->second, look)) {
                // As found by the new listing's first look.
                found->second.checkedAt = listing.Looks();
                standing.insert(m_Kept.extract(found));
            }
        }
    }
    // Of those, the records the new listing lists, by the same paths.
    m_Kept.clear();
    for (const CComtradeFolderListing::Folder& folder : listing.Folders()) {
        for (const CComtradeFolderListing::Record& record : folder.records) {
            auto node = standing.extract(EventStoreKeyOf(folder.path, record, key));
            if (!node.empty()) {
                m_Kept.insert(std::move(node));
            }
        }
    }
}

bool CComtradeEventStore::IsListed(const std::filesystem::path& root) const
{
    return m_Listed && FolderKey(m_Listing.Root()) == FolderKey(root);
}

void CComtradeEventStore::LookAtFolder(const std::filesystem::path& root)
{
    if (!IsListed(root)) {
        m_Listing = CComtradeFolderListing(root, m_Notices);
        m_Listed = true;
        ++m_Reading;
        m_Kept.clear();
        return;
    }
    // A record gone is no longer listed, so no longer counted; one of a folder renamed
    // or moved is listed, and counted, where it is now.
    for (const std::filesystem::path& record : m_Listing.LookAgain()) {
        m_Kept.erase(record.native());
    }
}

std::optional<CComtradeEventStore::Followed> CComtradeEventStore::Follow(const std::filesystem::path& root,
                                                                        std::uint64_t since)
{
    const std::lock_guard hold(m_Lock);
    if (!IsListed(root)) {
        return std::nullopt;
    }
    LookAtFolder(root);
    const std::vector<CComtradeFolderListing::Folder>& folders = m_Listing.Folders();
    const auto listedSince = [since](const CComtradeFolderListing::Folder& folder) { return folder.listedAt > since; };
    if (std::none_of(folders.begin(), folders.end(), listedSince)) {
        return std::nullopt;
    }
    Followed followed;
    followed.look = m_Listing.Looks();
    followed.folders.reserve(folders.size());
    for (const CComtradeFolderListing::Folder& folder : folders) {
        const bool again = listedSince(folder);
        followed.listedAgain.push_back(again);
        // Of a folder as it was, the path alone: its records are known to the one who follows.
        CComtradeFolderListing::Folder copy{folder.path, folder.error, folder.files, {}, folder.watch, folder.listedAt};
        if (again) {
            copy.records = folder.records;
        }
        followed.folders.push_back(std::move(copy));
    }
    return followed;
}

CComtradeEventStore::Records CComtradeEventStore::Figures(const std::filesystem::path& root, std::int64_t from,
                                                          std::int64_t to, const Progress& progress)
{
    Records result;
    result.unlisted = EachFigures(
        root, from, to, [&result](CComtradeRecordFigures&& record) { result.figures.push_back(std::move(record)); },
        progress);
    return result;
}

std::vector<UnreadableFile> CComtradeEventStore::EachFigures(const std::filesystem::path& root, std::int64_t from,
                                                             std::int64_t to, const EachRecord& each,
                                                             const Progress& progress)
{
    FinishReadingAhead(progress);
    std::vector<Planned> planned;
    std::vector<UnreadableFile> unlisted;
    std::shared_ptr<Job> job;
    {
        const std::lock_guard hold(m_Lock);
        LookAtFolder(root);
        unlisted = m_Listing.Unlisted();
        job = Plan(from, to, &planned);
    }
    std::vector<std::thread> threads;
    if (job->total != 0) {
        threads = StartReaders(*job, false);
        if (threads.empty()) {
            job->ReadRecords();
        }
        job->WaitForAll(planned.size() - job->total, progress);
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    auto read = job->records.begin();
    for (Planned& record : planned) {
        each(record.kept ? record.kept->Expanded(record.record) : (read++)->kept.figures.Expanded(record.record));
        record = {};
    }
    planned = {};
    if (job->total != 0) {
        KeepRead(*job);
    }
    return unlisted;
}

std::shared_ptr<CComtradeEventStore::Job> CComtradeEventStore::Plan(std::int64_t from, std::int64_t to,
                                                                    std::vector<Planned>* planned)
{
    // The records to read, of the folders at these paths (the paths copied: the listing
    // may look again while they are read); made into their files as they are read. The
    // records planned and those to read are each made in one block, room for each made
    // once.
    const std::uint64_t look = m_Listing.Looks();
    const auto inPeriod = [from, to](const CComtradeFolderListing::Record& record) {
        return record.time.m_seconds >= from && record.time.m_seconds <= to;
    };
    if (planned != nullptr) {
        std::size_t count = 0;
        for (const CComtradeFolderListing::Folder& folder : m_Listing.Folders()) {
            count += static_cast<std::size_t>(std::count_if(folder.records.begin(), folder.records.end(), inPeriod));
        }
        planned->reserve(count);
    }
    std::vector<std::pair<const CComtradeFolderListing::Folder*, const CComtradeFolderListing::Record*>> toRead;
    std::string key;
    for (const CComtradeFolderListing::Folder& folder : m_Listing.Folders()) {
        for (const CComtradeFolderListing::Record& record : folder.records) {
            if (!inPeriod(record)) {
                continue;
            }
            const auto found = m_Kept.find(EventStoreKeyOf(folder.path, record, key));
            const bool kept = found != m_Kept.end() && StillAsKept(folder, record, found->second, look);
            if (!kept) {
                toRead.emplace_back(&folder, &record);
            }
            if (planned != nullptr) {
                planned->push_back({key, kept ? std::optional<Compact>(found->second.figures) : std::nullopt});
            }
        }
    }
    std::vector<Reading> readings;
    readings.reserve(toRead.size());
    std::deque<ReadFolder> folders;
    const CComtradeFolderListing::Folder* lastFolder = nullptr;
    for (const auto& [folder, record] : toRead) {
        if (folder != lastFolder) {
            auto held = std::make_shared<platform::FolderLock>();
            folders.push_back(ReadFolder{folder->path, held->Hold(folder->path) ? std::move(held) : nullptr});
            lastFolder = folder;
        }
        readings.push_back({&folders.back(), folder->watch >= 0, *record, {}});
    }
    return std::make_shared<Job>(std::move(readings), std::move(folders), look, m_Reading, m_RecordRead);
}

void CComtradeEventStore::KeepRead(Job& job)
{
    // One keeps a job's records at a time: whoever comes second finds them kept.
    const std::lock_guard keeping(job.keeping);
    // Every record finished before it is taken: the records can go with the taking.
    const bool complete = job.Complete();
    // What the folder's listing found since is not overwritten with what was read before:
    // the records of a folder listed again since they were read are read again.
    std::unordered_map<std::string, std::uint64_t> listedAt;
    std::uint64_t listedAtLook = job.look;
    for (std::size_t from = 0; from < job.states.size(); from += kRecordsKeptAtOnce) {
        std::vector<Taken> taken = job.TakeFinished(from, kRecordsKeptAtOnce);
        if (taken.empty()) {
            continue;
        }
        const std::lock_guard hold(m_Lock);
        if (job.reading != m_Reading) {
            break;
        }
        const std::uint64_t look = m_Listing.Looks();
        if (look != job.look && look != listedAtLook) {
            listedAt.clear();
            for (const CComtradeFolderListing::Folder& folder : m_Listing.Folders()) {
                listedAt.emplace(folder.path.native(), folder.listedAt);
            }
            listedAtLook = look;
        }
        for (Taken& record : taken) {
            if (look != job.look) {
                const auto folder = listedAt.find(record.folder->path.native());
                if (folder == listedAt.end() || folder->second > job.look) {
                    continue;
                }
            }
            m_Kept.insert_or_assign(std::move(record.key), std::move(record.stored));
        }
    }
    if (complete) {
        job.records = {};
        job.folders = {};
        // What the readers' threads took and gave back, thousands of records' samples.
        platform::ReturnFreedMemory();
    }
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

CComtradeEventStore::Job::Job(std::vector<Reading> records, std::deque<ReadFolder> folders, std::uint64_t look,
                              std::uint64_t reading, const RecordRead& recordRead)
    : records(std::move(records)),
      folders(std::move(folders)),
      look(look),
      reading(reading),
      recordRead(recordRead),
      total(this->records.size()),
      memoryPerReader(MemoryPerReader(ReaderCount(total))),
      states(total)
{
}

std::vector<CComtradeEventStore::Taken> CComtradeEventStore::Job::TakeFinished(std::size_t first, std::size_t count)
{
    std::vector<Taken> taken;
    std::string key;
    for (std::size_t i = first; i < states.size() && i < first + count; ++i) {
        State finished = State::Finished;
        if (!states[i].compare_exchange_strong(finished, State::Taken)) {
            continue;
        }
        Reading& reading = records[i];
        taken.push_back({EventStoreKeyOf(reading.folder->path, reading.record, key), reading.folder,
                         std::move(reading.kept)});
    }
    return taken;
}

void CComtradeEventStore::Job::ReadRecords()
{
    CK7700ComtradeAnalysis reader;
    reader.SetMemoryLimit(memoryPerReader);
    for (std::size_t i; !stopped.load() && (i = next.fetch_add(1)) < total;) {
        Reading& record = records[i];
        Stored& result = record.kept;
        ComtradeRecordFiles files;
        try {
            files = CComtradeFolderListing::FilesOf(record.folder->path, record.watched, record.record);
            files.folder = record.folder->held;
            CComtradeRecordFigures read = ReadComtradeEventFigures(reader, files);
            result.figures = Compact::Of(std::move(read.figures), std::move(read.status));
            // What the files were when they were opened, before they were read: a file
            // that changes while it is read is read again next time.
            result.identities = IdentitiesRead(reader, files);
            result.checkedAt = look;
        } catch (...) {
            platform::LogCaughtException(L"CComtradeEventStore::Job::ReadRecords");
            reader.ReleaseFile();
            result.identities = {};  // read again at the next look at its folder
            const int error = platform::CaughtExceptionError();
            result.figures =
                Compact::Of({}, ComtradeRecordStatus::Unreadable({files.configuration, error != 0 ? error : EIO}));
        }
        if (recordRead) {
            recordRead(record.folder->path / record.record.configuration);
        }
        states[i].store(State::Finished);
        if (done.fetch_add(1) + 1 == total) {
            const std::lock_guard hold(doneLock);
            allDone.notify_all();
        }
    }
}

void CComtradeEventStore::Job::WaitForAll(std::size_t given, const Progress& progress)
{
    auto told = std::chrono::steady_clock::now();
    std::unique_lock hold(doneLock);
    while (!Complete() && !stopped.load()) {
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

void CComtradeEventStore::Job::Stop()
{
    stopped = true;
    const std::lock_guard hold(doneLock);
    allDone.notify_all();
}

std::vector<std::thread> CComtradeEventStore::StartReaders(Job& job, bool behindOthers)
{
    std::vector<std::thread> threads;
    const std::size_t left = job.total - std::min(job.next.load(), job.total);
    if (left == 0) {
        return threads;
    }
    try {
        for (unsigned t = ReaderCount(left); t > 0; --t) {
            threads.emplace_back([&job, behindOthers] {
                if (behindOthers) {
                    platform::RunThisThreadBehindOthers();
                }
                job.ReadRecords();
            });
        }
    } catch (...) {
        // No thread more to be had: the started ones read them all.
        platform::LogCaughtException(L"CComtradeEventStore::StartReaders");
    }
    return threads;
}

void CComtradeEventStore::ReadAhead(std::int64_t from, std::int64_t to)
{
    StopReadingAhead(true);
    std::shared_ptr<Job> job;
    {
        const std::lock_guard hold(m_Lock);
        job = Plan(from, to, nullptr);
    }
    if (job->total == 0) {
        return;
    }
    const std::lock_guard ahead(m_AheadLock);
    try {
        // This thread only waits for its readers, which run behind the others, and keeps
        // what they read: at normal priority, so that no one waits on the store's lock for
        // a thread that others keep from the processor.
        m_AheadThread = std::thread([this, job] {
            std::vector<std::thread> threads = StartReaders(*job, true);
            for (std::thread& thread : threads) {
                thread.join();
            }
            // The records a report's readers took are done when it keeps them; a stopped
            // reading keeps nothing more.
            if (job->Complete() && !job->stopped.load()) {
                KeepRead(*job);
            }
            job->ended = true;
        });
        m_Ahead = std::move(job);
    } catch (...) {
        // No thread to be had: the first report reads them.
        platform::LogCaughtException(L"CComtradeEventStore::ReadAhead");
    }
}

void CComtradeEventStore::FinishReadingAhead(const Progress& progress)
{
    std::shared_ptr<Job> job;
    {
        const std::lock_guard ahead(m_AheadLock);
        job = m_Ahead;
    }
    if (!job) {
        return;
    }
    std::vector<std::thread> threads = StartReaders(*job, false);
    job->WaitForAll(0, progress);
    for (std::thread& thread : threads) {
        thread.join();
    }
    KeepRead(*job);
    // Its thread has nothing left to do but end.
    StopReadingAhead(false);
    // What the reading and the views took and gave back since the open goes back to the
    // system once, at the first report.
    platform::ReturnFreedMemory();
}

void CComtradeEventStore::StopReading()
{
    StopReadingAhead(true);
}

void CComtradeEventStore::StopReadingAhead(bool keepFinished)
{
    std::shared_ptr<Job> job;
    {
        const std::lock_guard ahead(m_AheadLock);
        job = std::move(m_Ahead);
        m_Ahead.reset();
        if (m_AheadThread.joinable()) {
            m_Stopped.push_back({job, std::move(m_AheadThread)});
        }
    }
    JoinStoppedReadings(false);
    if (!job) {
        return;
    }
    job->Stop();
    if (keepFinished) {
        KeepRead(*job);
    }
    // What its readers finish from now on is not kept.
    const std::lock_guard hold(m_Lock);
    ++m_Reading;
}

void CComtradeEventStore::JoinStoppedReadings(bool all)
{
    std::vector<Stopped> ending;
    {
        const std::lock_guard ahead(m_AheadLock);
        for (Stopped& stopped : m_Stopped) {
            // A job gone is one whose thread has ended.
            const std::shared_ptr<Job> job = stopped.job.lock();
            if (all || !job || job->ended.load()) {
                ending.push_back(std::move(stopped));
            }
        }
        std::erase_if(m_Stopped, [](const Stopped& stopped) { return !stopped.thread.joinable(); });
    }
    for (Stopped& stopped : ending) {
        stopped.thread.join();
    }
}

void CComtradeEventStore::WaitForStoppedReadings()
{
    JoinStoppedReadings(true);
}

std::optional<ComtradeRecordFiles> CComtradeEventStore::FilesOf(const std::filesystem::path& configuration)
{
    const std::lock_guard hold(m_Lock);
    if (!m_Listed) {
        return std::nullopt;
    }
    LookAtFolder(m_Listing.Root());
    if (std::optional<ComtradeRecordFiles> files = m_Listing.FilesOf(configuration)) {
        return files;
    }
    // Gone from its folder: the same record (its name is its time) listed in another,
    // its folder renamed or moved.
    return m_Listing.FindByName(configuration.filename().native());
}

std::size_t CComtradeEventStore::KeptCount() const
{
    const std::lock_guard hold(m_Lock);
    return m_Kept.size();
}

void CComtradeEventStore::Forget()
{
    StopReadingAhead(false);
    const std::lock_guard hold(m_Lock);
    ++m_Reading;
    m_Listing = {};
    m_Listed = false;
    m_Kept.clear();
}
