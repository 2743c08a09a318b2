#pragma once
// MappedRegion: a stretch of a file mapped read-only into memory. The pages belong to
// the system's file cache, so the memory they take is the cache's and is given back
// under pressure instead of being a private copy of the file. The stretch is cut to
// the file's size when it is mapped: bytes the file does not hold are never mapped.
// The file may still shrink or go away while it is mapped: the region is registered
// with the mapping guard (MappingGuard.h), which turns a read of a page the file no
// longer holds into zeros and marks the region lost from there, so that no read ends
// the process. No mark is no proof: the system may zero the cut part of a page that
// stays mapped without any fault (the rest of the page a file was cut inside, or a
// whole page of a large cached block). It lowers the file's size before it zeroes
// anything, so the region keeps the file open and asks its size after each read:
// Holds() says yes only while the file still covers what was read. A reader checks
// Holds() after reading and takes nothing from what it does not hold, and asks
// whether the file is still the one mapped (Identity()) or its notices once it has
// read a batch of values (a file rewritten in place keeps its size).
// Unmapped, and the file closed, when the object goes.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "platform/base/DataFile.h"
#include "platform/base/FileIdentity.h"
#include "platform/base/MappingGuard.h"

namespace platform {

class MappedRegion {
public:
    MappedRegion() = default;
    ~MappedRegion();
    MappedRegion(MappedRegion&& other) noexcept;
    MappedRegion& operator=(MappedRegion&& other) noexcept;
    MappedRegion(const MappedRegion&) = delete;
    MappedRegion& operator=(const MappedRegion&) = delete;

    // Maps up to `length` bytes of `path` from `offset`, cut to what the file holds
    // (opened as a DataFile: regular files only). A file that cannot be opened, or
    // holds nothing from `offset` on, gives an empty region; OpenFailed() or
    // MapFailed() then tells why.
    static MappedRegion Map(const std::filesystem::path& path, std::uint64_t offset, std::uint64_t length);
    // The same from a file the caller holds open (the file as it was opened, whatever
    // its path names now); the file stays the caller's, the region keeps a handle of
    // its own.
    static MappedRegion Map(const DataFile& file, std::uint64_t offset, std::uint64_t length);

    const unsigned char* Data() const { return m_Data; }
    std::size_t Size() const { return m_Size; }
    // Where Data()[0] lies in the file.
    std::uint64_t Offset() const { return m_Offset; }
    bool OpenFailed() const { return m_OpenFailed; }
    // The file holds the bytes but the system gave no mapping (address space,
    // mapping count or open files exhausted).
    bool MapFailed() const { return m_MapFailed; }

    // Whether the bytes [offset, offset + length) of Data() read so far are the file's:
    // false once a read found them cut or gone, while the file is shorter than their
    // end (they may read as zeros then), and outside the region. Ask after reading
    // them: the guard's mark answers a quick no, the file's size the rest.
    bool Holds(std::size_t offset, std::size_t length) const
    {
        return offset <= m_Size && length <= m_Size - offset && m_Guard.Holds(m_Data + offset, length) &&
               FileCovers(m_Offset + offset + length);
    }
    // Whether part of the region is no longer the file's: a read found it cut or gone,
    // or the file is shorter now than the region.
    bool Lost() const { return m_Guard.Lost() || (m_Size != 0 && !FileCovers(m_Offset + m_Size)); }
    const std::filesystem::path& Path() const { return m_Path; }
    // The file as it was mapped: whoever asks whether the path still names it tells a
    // file cut inside a page, rewritten, replaced or gone.
    const FileIdentity& Identity() const { return m_Identity; }

private:
    // Maps from the file, which the region keeps.
    static MappedRegion MapKept(DataFile file, std::uint64_t offset, std::uint64_t length);
    void Release() noexcept;
    // Whether the file's size now reaches `end` (an offset into the file).
    bool FileCovers(std::uint64_t end) const;

    void* m_Base = nullptr;  // page-aligned start of the mapping
    std::size_t m_Length = 0;  // mapped bytes from m_Base
    const unsigned char* m_Data = nullptr;
    std::size_t m_Size = 0;
    std::uint64_t m_Offset = 0;
    bool m_OpenFailed = false;
    bool m_MapFailed = false;
    std::filesystem::path m_Path;
    FileIdentity m_Identity;  // when it was mapped
    DataFile m_File;          // held open to be asked its size
    GuardedRange m_Guard;
};

}  // namespace platform
