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
// one at a time. A record listed before and gone since is named, as is a folder that
// cannot be listed.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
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

    // A folder it lists itself is watched through the notices.
    explicit CComtradeEventStore(const platform::FileWatch::Notices& notices = platform::FileWatch::SystemNotices())
        : m_Notices(notices)
    {
    }

    // What a report takes of the folder's records of its period.
    struct Records {
        std::vector<CComtradeRecordFigures> figures;  // in the order listed
        std::vector<std::filesystem::path> vanished;  // listed before, their configuration gone since
        std::vector<UnreadableFile> unlisted;         // folders that cannot be listed
    };

    // The listing of the folder the open made (and the watch it started).
    void Keep(CComtradeFolderListing listing);
    // The figures of the records of the terminal folder `root` of a time from `from` to
    // `to` (calendar seconds, both included).
    Records Figures(const std::filesystem::path& root, std::int64_t from, std::int64_t to,
                    const Progress& progress = {});
    // The files of the record whose configuration is `configuration`, as the listing
    // kept finds them now (looked at again first); nothing when none is kept, or it is of
    // another folder, or does not hold the record.
    std::optional<ComtradeRecordFiles> FilesOf(const std::filesystem::path& configuration);
    // How many records are kept.
    std::size_t KeptCount() const;
    // Keeps nothing any more (another folder is open).
    void Forget();

private:
    // A record's figures, status and files as read.
    struct Kept {
        CComtradeEventFigures figures;
        ComtradeRecordStatus status;
        // What its configuration, data and side file were when it was read.
        std::array<std::optional<platform::FileIdentity>, 3> identities;
        std::uint64_t checkedAt = 0;  // the listing's look that found its files as they were
    };
    // The same as the store holds it between reports, its configuration's path being the
    // key: compact, for the tens of thousands of records a folder holds. The statuses
    // of a record that reads whole with every sample measured, most records, are kept
    // as nothing.
    struct Stored {
        std::int32_t kind = -1;
        std::int32_t phase = -1;
        std::int32_t duration = 0;
        std::array<float, CComtradeEventFigures::kPhases> lowest{};
        std::array<float, CComtradeEventFigures::kPhases> highest{};
        std::shared_ptr<const ComtradeRecordStatus> unmeasured;
        std::shared_ptr<const ComtradeRecordStatus> status;
        std::array<std::optional<platform::FileIdentity>, 3> identities;
        std::uint64_t checkedAt = 0;

        static Stored Of(Kept kept);
        Kept Expanded() const;
    };
    // A folder records of which are read: its path, as the listing had it, and the
    // folder held open while they are read, their files found there by name (none
    // where it cannot be opened: each file opened by its path tells why).
    struct ReadFolder {
        std::filesystem::path path;
        std::shared_ptr<const platform::FolderLock> held;
    };
    // A record to read: its place among the figures given, its files and what their
    // reading found.
    struct Reading {
        std::size_t index = 0;
        const ReadFolder* folder = nullptr;
        bool watched = false;
        CComtradeFolderListing::Record record;
        Kept kept;
    };
    // Whether the record's files are still those its kept figures were read from, looked
    // at again (at this look) where its folder was listed again since or a file of it
    // has other names besides.
    static bool StillAsKept(const CComtradeFolderListing::Folder& folder, const CComtradeFolderListing::Record& record,
                            Stored& kept, std::uint64_t look);
    // Lists `root` when it is not the folder listed, else looks at it again.
    void LookAtFolder(const std::filesystem::path& root);
    // Reads the records; `given` records given without a reading come before them in
    // the progress told.
    void ReadAll(std::vector<Reading>& records, std::uint64_t look, std::size_t given,
                 const Progress& progress) const;

    const platform::FileWatch::Notices m_Notices;
    mutable std::mutex m_Lock;
    CComtradeFolderListing m_Listing;
    bool m_Listed = false;
    std::unordered_map<std::string, Stored> m_Kept;  // by the configuration file's path
    std::vector<std::filesystem::path> m_Vanished;  // listed once, gone since
};
