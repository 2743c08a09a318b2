#pragma once
// CWatchedMappings: data files held mapped read-only while their data are open (the
// block files of the trend reader, the item files of the item reader), watched for
// changes. The bytes stay the system's file cache, so the program holds no copy of
// them. A file cut, rewritten, moved or removed while it is mapped is lost whole
// from then on: its reader takes nothing more from it, never the zeros or the other
// data found in its place, and the loss is noted (CDataLoss). Whoever reads from the
// mappings asks StillHeld() after each batch of reads and throws away what it read
// from a file found lost. Whether a file is still the one mapped is the data files'
// one check (CDataFileWatch). A report or an export that starts looks at every file
// held (CDataLoss::CheckNow) from whatever thread it starts on, so that data that
// lost a file are refused before the user is asked for anything: the watch is
// shared with that look under a lock.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/base/MappedRegion.h"
#include "terminal/DataFileWatch.h"
#include "terminal/DataLoss.h"

class CWatchedMappings {
public:
    CWatchedMappings();
    ~CWatchedMappings();
    CWatchedMappings(const CWatchedMappings&) = delete;
    CWatchedMappings& operator=(const CWatchedMappings&) = delete;

    // Keeps the region `map` gives of `file` and watches the file as it was mapped
    // (a change since is told too), or as it was when another mapping of it was made
    // (`asMappedBefore`): a change since then is told. Its number, counted from 0 in
    // the order added. What `map` throws leaves nothing added.
    std::size_t Add(const std::filesystem::path& file, const std::function<platform::MappedRegion()>& map,
                    const platform::FileIdentity* asMappedBefore = nullptr);
    std::size_t Count() const { return m_Mappings.size(); }
    const platform::MappedRegion& Region(std::size_t mapping) const { return m_Mappings[mapping].region; }
    // Whether the file of the mapping was found cut, changed or gone.
    bool IsLost(std::size_t mapping) const { return m_Mappings[mapping].lost; }
    // How many of the files were found lost so far; it only grows until Clear.
    std::size_t LostCount() const;

    // Whether every file is as it was mapped: false when one was found cut, changed or
    // gone since the last call (it is lost then, and noted). What a cut took reads as
    // zeros, with or without the guard's mark: each region asks its file's size now
    // (MappedRegion::Lost), whatever notice has come or not yet; a file rewritten in
    // place reads as its new bytes: the watch tells of that.
    bool StillHeld();
    // As StillHeld, asking the sizes of the files of mappings [first, end) alone: those
    // read from since the last look. A change to any other is found from the watch's
    // notices, or from its size once something is read from it.
    bool StillHeld(std::size_t first, std::size_t end);
    // Unmaps every file.
    void Clear();

private:
    // The loss check: notes each file the watch finds changed since it was mapped.
    void NoteChanged();

    struct Mapping {
        platform::MappedRegion region;
        std::size_t watched = 0;  // its number in m_Watch (a region that holds bytes)
        bool lost = false;        // the file was cut, changed or went away
    };
    std::vector<Mapping> m_Mappings;
    std::mutex m_WatchLock;  // the watch, looked at by the reader and by the loss check
    CDataFileWatch m_Watch;
    // Last: it goes first, before what its look reads.
    CDataLoss::Check m_Check{[this] { NoteChanged(); }};
};
