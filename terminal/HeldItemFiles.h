#pragma once
// CHeldItemFiles: the item files the item reader holds mapped, taken over by a thread
// of its own (the work behind the window, CWorkBehindOver): each file mapped anew as
// the reader mapped it, and watched as it was then. A file the reader found lost holds
// no value here, and one cut, rewritten, replaced or gone since the reader mapped it
// is found lost at the first look (ReadsStillHeld), which also asks the size of each
// file read since the last look: a cut the kernel zeroed without a fault is found so.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/base/FileIdentity.h"
#include "platform/base/MappedRegion.h"
#include "terminal/WatchedMappings.h"

class CHeldItemFiles {
public:
    // The files as the reader holds them: where each mapping lies in its file, the file
    // as it was mapped, and whether the reader found it lost since.
    struct HeldFiles {
        struct File {
            std::filesystem::path path;
            std::uint64_t offset = 0;
            std::uint64_t mapped = 0;  // the bytes the reader's mapping holds
            platform::FileIdentity identity;
            bool lost = false;
        };
        std::vector<File> files;
    };

    // Maps every file of `files` anew, in their order; false when one holds less than
    // the reader's mapping did (cut, gone or replaced since) or cannot be mapped.
    bool LoadHeld(const HeldFiles& files);
    // Whether every file is still the one mapped: false when one was found cut, changed
    // or gone since the last look (it is lost then, and noted).
    bool ReadsStillHeld();
    // The bytes of file `file` (by its place in the HeldFiles), to be read now: empty
    // for one the reader had found lost or that holds nothing. The next look asks its
    // size.
    const platform::MappedRegion& Read(std::size_t file);
    // Whether the file was found lost here.
    bool IsLost(std::size_t file) const { return m_Mapped.IsLost(file); }

private:
    CWatchedMappings m_Mapped;
    // The files read since the last look: [m_ReadFirst, m_ReadEnd).
    std::size_t m_ReadFirst = 0;
    std::size_t m_ReadEnd = 0;
};
