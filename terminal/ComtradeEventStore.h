#pragma once
// CComtradeEventStore: the figures of a folder's transient records (kind, phase,
// duration, the voltage's extremes per phase), read once and kept for every report
// that follows, with the folder's listing (CComtradeFolderListing: the open's, else
// the first report's). The listing's watch checks the folder as a whole: a report
// looks again only at the folders the system told of a change in (or cannot tell
// of), lists each such folder again and asks of each record kept in it whether its
// files (configuration, data, side file) are still the files they were (which file,
// size, time); a record whose files changed, went or came is read again. A record a
// file of which has other names besides (hard links) is asked so at every report: a
// change made through a name in another folder is told of in that folder alone. The
// files are those the reader opened (their identities its descriptors gave), so a
// file changed while it was read is read again next time. Records not
// kept are read on several threads at once; the one who asks hears how far the
// reading came at most every 100 ms, never once per record. A store serves one
// folder (the COMTRADE model keeps the open folder's, and forgets it with the
// folder; asked of another, it lists that one); it may be asked from any thread,
// one at a time. A folder that cannot be listed is named. A record gone since it was
// listed is no longer listed, nor counted, as the list that follows the folder no
// longer shows it; one of a folder renamed or moved is counted where it is now.
//
// The open has the figures read ahead (ReadAhead): its records are read on threads of
// their own, behind the program's other threads, while the user looks at the views. A
// report asked meanwhile reads the rest beside them at normal priority and then finds
// every record kept. What is read ahead is kept as a report's reading is: checked
// against the folder's watch and the files' identities when a report asks. Keep,
// Forget, StopReading and the store's end stop the reading ahead without waiting for
// it: its threads end on their own once the records in hand are done (the store's end
// alone waits for those), and nothing they finish after the stop is kept. The same
// folder kept again (opened again) keeps what was read of it, each record as long as
// its files stand as they were read (the old listing's watch, and the files'
// identities where it cannot tell); only the others are read again. What a reading
// read is made ready outside the store's lock and taken in under it a few hundred
// records at a time, so that FilesOf and a report never wait long on it.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/base/FileIdentity.h"
#include "terminal/ComtradeEventFigures.h"
#include "terminal/ComtradeFolderListing.h"
#include "terminal/UnreadableFile.h"

class CComtradeEventStore {
public:
    // How far a reading came: records done of all asked for.
    using Progress = std::function<void(std::size_t done, std::size_t total)>;
    static constexpr std::chrono::milliseconds kProgressInterval{100};

    // What a reader does with a record read, before it counts it as done: nothing in
    // the program; tests hold a reader there.
    using RecordRead = std::function<void(const std::filesystem::path& configuration)>;

    // A folder it lists itself is watched through the notices.
    explicit CComtradeEventStore(const platform::FileWatch::Notices& notices = platform::FileWatch::SystemNotices(),
                                 RecordRead recordRead = {})
        : m_Notices(notices), m_RecordRead(std::move(recordRead))
    {
    }
    ~CComtradeEventStore();
    CComtradeEventStore(const CComtradeEventStore&) = delete;
    CComtradeEventStore& operator=(const CComtradeEventStore&) = delete;

    // A record's figures as a report takes them, one at a time.
    using EachRecord = std::function<void(CComtradeRecordFigures&& record)>;
    // What a report takes of the folder's records of its period.
    struct Records {
        std::vector<CComtradeRecordFigures> figures;  // in the order listed
        std::vector<UnreadableFile> unlisted;         // folders that cannot be listed
    };
    // The kept folder as listed now, for a list that follows it: its folders in the
    // listing's order ("COMTRADE" first), the records only of those listed again since
    // the list last followed (the others' it holds), and the listing's look it is of.
    struct Followed {
        std::uint64_t look = 0;
        std::vector<CComtradeFolderListing::Folder> folders;
        std::vector<bool> listedAgain;  // of each folder
    };

    // The listing of the folder the open made (and the watch it started). Of the folder
    // kept before, what was read stays kept of each record whose files stand as read.
    void Keep(CComtradeFolderListing listing);
    // Starts reading the figures of the kept listing's records of a time from `from` to
    // `to` that are not kept, behind the program's other threads; returns at once.
    void ReadAhead(std::int64_t from, std::int64_t to);
    // The figures of the records of the terminal folder `root` of a time from `from` to
    // `to` (calendar seconds, both included).
    Records Figures(const std::filesystem::path& root, std::int64_t from, std::int64_t to,
                    const Progress& progress = {});
    // The same, each record handed to `each` in the order listed once every record is
    // read, made as it is handed: the tens of thousands of a folder are never all
    // expanded at once. Returns the folders that cannot be listed.
    std::vector<UnreadableFile> EachFigures(const std::filesystem::path& root, std::int64_t from, std::int64_t to,
                                            const EachRecord& each, const Progress& progress = {});
    // The kept folder `root` looked at again (what a report's look finds, told of
    // through the watch: only the folders that changed are listed again): nothing when
    // no folder of it was listed again after the listing's look `since` (0: the open's
    // listing), or another folder is kept.
    std::optional<Followed> Follow(const std::filesystem::path& root, std::uint64_t since);
    // The files of the record whose configuration is `configuration`, as the listing
    // kept finds them now (looked at again first); a record gone from its folder, of the
    // same name listed in another (its folder renamed or moved), is found there. Nothing
    // when none is kept, or it is of another folder, or no folder holds the record.
    std::optional<ComtradeRecordFiles> FilesOf(const std::filesystem::path& configuration);
    // How many records are kept.
    std::size_t KeptCount() const;
    // Keeps nothing any more (the folder closed).
    void Forget();
    // Stops the reading ahead without waiting for it; what it finished is kept.
    void StopReading();
    // Waits until the threads of the readings stopped have ended (the records they had
    // in hand done).
    void WaitForStoppedReadings();

private:
    // A record's figures and status as the store holds them: compact, for the tens of
    // thousands of records a folder holds. The statuses of a record that reads whole
    // with every sample measured, most records, are held as nothing.
    struct Compact {
        std::int32_t kind = -1;
        std::int32_t phase = -1;
        std::int32_t duration = 0;
        std::array<float, CComtradeEventFigures::kPhases> lowest{};
        std::array<float, CComtradeEventFigures::kPhases> highest{};
        std::shared_ptr<const ComtradeRecordStatus> partial;
        std::shared_ptr<const ComtradeRecordStatus> status;

        static Compact Of(CComtradeEventFigures figures, ComtradeRecordStatus status);
        // As a report takes them, of the record whose configuration is `record`.
        CComtradeRecordFigures Expanded(const std::string& record) const;
    };
    // A record's figures, status and files as read, its configuration's path being the
    // key it is kept by between reports.
    struct Stored {
        Compact figures;
        // What its configuration, data and side file were when it was read.
        std::array<std::optional<platform::FileIdentity>, 3> identities;
        std::uint64_t checkedAt = 0;  // the listing's look that found its files as they were
    };
    // A record of a report's period: its configuration's path and, when kept, its
    // figures; the others are the job's records to read, in the same order.
    struct Planned {
        std::string record;
        std::optional<Compact> kept;
    };
    // A folder records of which are read: its path, as the listing had it, and the
    // folder held open while they are read, their files found there by name (none
    // where it cannot be opened: each file opened by its path tells why).
    struct ReadFolder {
        std::filesystem::path path;
        std::shared_ptr<const platform::FolderLock> held;
    };
    // A record to read: its files and what their reading found.
    struct Reading {
        const ReadFolder* folder = nullptr;
        bool watched = false;
        CComtradeFolderListing::Record record;
        Stored kept;
    };
    // A record read, ready to be kept: its key, its folder (to tell whether that was
    // listed again since) and its figures as stored.
    struct Taken {
        std::string key;
        const ReadFolder* folder = nullptr;
        Stored stored;
    };
    // Records being read, shared by the threads that read them: those of a report, or
    // those reading ahead and the report's that came to help.
    struct Job {
        Job(std::vector<Reading> records, std::deque<ReadFolder> folders, std::uint64_t look, std::uint64_t reading,
            const RecordRead& recordRead);
        // Reads records until none is left or the job is stopped.
        void ReadRecords();
        // Waits until every record is read (or the job is stopped), telling `progress`
        // every kProgressInterval; `given` records given without a reading come first.
        void WaitForAll(std::size_t given, const Progress& progress);
        void Stop();
        // Whether every record was read.
        bool Complete() const { return done.load() == total; }
        // Of the `count` records from `first` on, those read and not taken before, made
        // ready to be kept; each is taken once, and a record finished after this call is
        // not among them.
        std::vector<Taken> TakeFinished(std::size_t first, std::size_t count);

        std::vector<Reading> records;
        std::deque<ReadFolder> folders;  // those `records` point into
        const std::uint64_t look;
        const std::uint64_t reading;  // the store's reading it belongs to (m_Reading)
        const RecordRead recordRead;
        const std::size_t total;
        const std::uint64_t memoryPerReader;
        // Each record's state: being read, finished (its figures ready) or taken to be kept.
        enum class State : std::uint8_t { BeingRead, Finished, Taken };
        std::vector<std::atomic<State>> states;
        std::atomic<std::size_t> next{0};
        // Records done; the one who waits is woken by the last of them alone (or a
        // stop), and looks at the count between.
        std::atomic<std::size_t> done{0};
        std::atomic<bool> stopped{false};
        std::atomic<bool> ended{false};  // the reading ahead's thread has nothing left to do
        std::mutex keeping;  // held by whoever keeps its records
        std::mutex doneLock;
        std::condition_variable allDone;
    };
    // The records of the listing of a time from `from` to `to` that are not kept, to be
    // read; every record of that time, in the order listed, in `planned` when it is given.
    std::shared_ptr<Job> Plan(std::int64_t from, std::int64_t to, std::vector<Planned>* planned);
    // Starts threads that read the job's records, as many as they are worth, behind the
    // program's other threads or not: none when none can be started.
    static std::vector<std::thread> StartReaders(Job& job, bool behindOthers);
    // Keeps what the job read and no one took yet, of the records whose folder was not
    // listed again since they were read, as long as the job's reading was not stopped
    // or its folder let go: made ready and taken in under m_Lock a few hundred at a time.
    void KeepRead(Job& job);
    // The reading ahead, when one was started: helps read its rest, keeps what it read
    // and ends it.
    void FinishReadingAhead(const Progress& progress);
    // Stops the reading ahead without waiting for it; what it finished is kept when
    // `keepFinished`.
    void StopReadingAhead(bool keepFinished);
    // Of what is kept of the folder listed, what stands as read (looked at again), for
    // the same folder's new listing `listing`. Under m_Lock.
    void KeepWhatStands(const CComtradeFolderListing& listing);
    // Joins the threads of the readings stopped that have ended; all of them when `all`.
    void JoinStoppedReadings(bool all);

    // Whether the record's files are still those its kept figures were read from, looked
    // at again (at this look) where its folder was listed again since or a file of it
    // has other names besides.
    static bool StillAsKept(const CComtradeFolderListing::Folder& folder, const CComtradeFolderListing::Record& record,
                            Stored& kept, std::uint64_t look);
    // Lists `root` when it is not the folder listed, else looks at it again.
    void LookAtFolder(const std::filesystem::path& root);
    // Whether `root` is the folder listed. Under m_Lock.
    bool IsListed(const std::filesystem::path& root) const;

    const platform::FileWatch::Notices m_Notices;
    const RecordRead m_RecordRead;
    mutable std::mutex m_Lock;
    CComtradeFolderListing m_Listing;
    bool m_Listed = false;
    std::unordered_map<std::string, Stored> m_Kept;  // by the configuration file's path
    // Counts the readings let go (stopped, or their folder): a job of an earlier one
    // keeps nothing.
    std::uint64_t m_Reading = 0;
    // The reading ahead and its thread; both when one was started and not stopped.
    std::mutex m_AheadLock;
    std::shared_ptr<Job> m_Ahead;
    std::thread m_AheadThread;
    // The threads of the readings ahead stopped: they end on their own. A job goes with
    // its thread (which holds it), not with the store: a job read whole holds a copy of
    // every record it read, which the store keeps in a form of its own.
    struct Stopped {
        std::weak_ptr<Job> job;
        std::thread thread;
    };
    std::vector<Stopped> m_Stopped;
};
