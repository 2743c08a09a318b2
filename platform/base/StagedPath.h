#pragma once
// What the program makes on its way to a file or folder the user sees: a temporary
// file or folder written before it is renamed into place, or a folder made for it.
// Its writer removes it when the work fails and renames it into place when the work
// is done; a process that ends by a signal or by exit() in the middle of the work
// never gets that far, so each one is kept here while it exists, and the ending
// process removes what is still kept (RemoveStagedAtEnd) before it goes. The writer
// holds a StagingHold from making the entry until it is kept, and while it renames
// the entry into place: an end meanwhile waits for the hold, so that it neither
// misses an entry nor removes one that is half in place.

#include <cstdint>
#include <filesystem>
#include <mutex>

namespace platform {

class StagingHold {
public:
    StagingHold();
    ~StagingHold();
    StagingHold(const StagingHold&) = delete;
    StagingHold& operator=(const StagingHold&) = delete;

private:
    std::unique_lock<std::recursive_mutex> m_lock;
};

class StagedPath {
public:
    enum class Kind {
        Entry,       // a file, or a folder with all it holds
        MadeFolder,  // a folder made on the way: removed only while empty
    };

    StagedPath() = default;
    // Keeps `path` until Forget or the end of this object.
    explicit StagedPath(const std::filesystem::path& path, Kind kind = Kind::Entry);
    ~StagedPath();
    StagedPath(StagedPath&& other) noexcept;
    StagedPath& operator=(StagedPath&& other) noexcept;
    StagedPath(const StagedPath&) = delete;
    StagedPath& operator=(const StagedPath&) = delete;

    // The entry is in place or removed: an end no longer removes it.
    void Forget();
    bool Kept() const { return m_id != 0; }

private:
    std::uint64_t m_id = 0;
};

// Removes every entry still kept, the newest first, and from then on holds every
// StagingHold back: for a process that ends now. Returns the entries it removed.
std::size_t RemoveStagedAtEnd();

// Makes the folder that work writes into, and the folders above it that are missing,
// under a StagingHold: the folder may be a stage or lie inside one, and one that the
// end of the process removed is not made again (an end under way holds the call back
// until the process is gone).
// A folder that cannot be made shows at the first write into it.
void MakeWorkFolder(const std::filesystem::path& folder);

}  // namespace platform
