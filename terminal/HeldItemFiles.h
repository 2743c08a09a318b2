#pragma once
// CHeldItemFiles: the item files the item reader holds mapped, taken over by a thread
// of its own (the work behind the window, CWorkBehindOver): each file mapped anew as
// the reader mapped it, when it is first read (a folder holds hundreds of item files,
// and a work reads a few of them: on a cold drive each open waits on the disk), and
// watched as it was when the reader mapped it. A file the reader found lost holds no
// value here, and one cut, rewritten, replaced or gone since the reader mapped it is
// found lost at the first look (ReadsStillHeld), which also asks the size of each
// file read since the last look: a cut the kernel zeroed without a fault is found so.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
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

    // Takes the files over, to be mapped as they are read; false when there is no
    // room for them.
    bool LoadHeld(const HeldFiles& files);
    // Whether every file read is still the one mapped: false when one was found cut,
    // changed or gone since the last look (it is lost then, and noted), or held less
    // than the reader's mapping did when it was mapped here.
    bool ReadsStillHeld();
    // The bytes of file `file` (by its place in the HeldFiles), to be read now, mapped
    // now if it was not yet: empty for one the reader had found lost, that holds
    // nothing, or that holds less than the reader mapped (cut, gone or replaced since;
    // the next look then fails). The next look asks its size. Valid until the next Read.
    const platform::MappedRegion& Read(std::size_t file);
    // Whether the file was found lost here.
    bool IsLost(std::size_t file) const;

private:
    HeldFiles m_Held;
    CWatchedMappings m_Mapped;
    // The mapping of each file of m_Held, once it is read.
    std::vector<std::optional<std::size_t>> m_MappingOf;
    // A file held less than the reader had mapped: what was read with it is no value.
    bool m_FoundShort = false;
    const platform::MappedRegion m_Nothing;
    // The mappings read since the last look: [m_ReadFirst, m_ReadEnd).
    std::size_t m_ReadFirst = 0;
    std::size_t m_ReadEnd = 0;
};
