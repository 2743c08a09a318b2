#pragma once
// CComtradeEventStore: the figures of a folder's transient records (kind, phase,
// duration, the voltage's extremes per phase), read once and kept for every report
// that follows. A record is read again only once one of its files changed since it
// was read (its configuration, data or side file is no longer the file it was, or
// is gone, or came): each report asks that of every file kept, a few thousand
// look-ups where reading the records again would cost a read of each. Records not
// kept are read on several threads at once; the one who asks hears how far the
// reading came at most every 100 ms, never once per record. A store serves one
// folder (the COMTRADE model keeps the open folder's, and forgets it with the
// folder); it may be asked from any thread, one at a time. It also keeps which
// records the folder's listing named, so that a record gone since is named too.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "terminal/ComtradeEventFigures.h"

class CComtradeEventStore {
public:
    // How far a reading came: records done of all asked for.
    using Progress = std::function<void(std::size_t done, std::size_t total)>;
    static constexpr std::chrono::milliseconds kProgressInterval{100};

    // The figures of the records (their configuration files), in the order given.
    std::vector<CComtradeRecordFigures> Figures(const std::vector<std::filesystem::path>& records,
                                                const Progress& progress = {});
    // The records a listing of the folder named (the open's): one of them gone from a
    // later listing is named as such, not left out without a word.
    void NoteListed(const std::vector<std::filesystem::path>& records);
    // The records listed or read before whose configuration file is gone now and that
    // `listedNow` therefore lacks, of those `wanted` takes (the report's period).
    std::vector<std::filesystem::path> Vanished(const std::vector<std::filesystem::path>& listedNow,
                                                const std::function<bool(const std::filesystem::path&)>& wanted) const;
    // How many records are kept.
    std::size_t KeptCount() const;
    // Keeps nothing any more (another folder is open).
    void Forget();

private:
    // A record's figures as kept, its path being the key.
    struct Kept {
        CComtradeEventFigures figures;
        ComtradeRecordStatus status;
        CComtradeRecordFiles files;
    };
    // Each record's kept figures while its files are unchanged, else those read now.
    void ReadAll(const std::vector<std::filesystem::path>& records, std::vector<Kept>& results,
                 const std::vector<bool>& needed, const Progress& progress) const;

    mutable std::mutex m_Lock;
    std::unordered_map<std::string, Kept> m_Kept;  // by the configuration file's path
    std::vector<std::string> m_Listed;  // by their keys
};
