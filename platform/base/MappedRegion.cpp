/*
 * Maps a byte range of a file read-only and keeps, along with the mapping, the open file and a
 * guard registered over its pages. Both Map overloads end in MapKept, one with a file opened from
 * the path, the other with a duplicate of the caller's. Failures are told by m_OpenFailed or
 * m_MapFailed on a region without data, while a range that holds no bytes of the file sets
 * neither. Moving empties the source, so one region at a time answers for unmapping the pages.
 */
#include "platform/base/MappedRegion.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>
#include <utility>

namespace platform {

MappedRegion::~MappedRegion() { Release(); }

// The source is left with a null base, so its destructor unmaps nothing.
MappedRegion::MappedRegion(MappedRegion&& other) noexcept
    : m_Base(std::exchange(other.m_Base, nullptr)),
      m_Length(std::exchange(other.m_Length, 0)),
      m_Data(std::exchange(other.m_Data, nullptr)),
      m_Size(std::exchange(other.m_Size, 0)),
      m_Offset(std::exchange(other.m_Offset, 0)),
      m_OpenFailed(std::exchange(other.m_OpenFailed, false)),
      m_MapFailed(std::exchange(other.m_MapFailed, false)),
      m_Path(std::move(other.m_Path)),
      m_Identity(other.m_Identity),
      m_File(std::move(other.m_File)),
      m_Guard(std::move(other.m_Guard)) {}

MappedRegion& MappedRegion::operator=(MappedRegion&& other) noexcept {
    if (this != &other) {
        // The mapping held so far must go before its base and length are overwritten, or its pages
        // could no longer be unmapped.
        Release();
        m_Base = std::exchange(other.m_Base, nullptr);
        m_Length = std::exchange(other.m_Length, 0);
        m_Data = std::exchange(other.m_Data, nullptr);
        m_Size = std::exchange(other.m_Size, 0);
        m_Offset = std::exchange(other.m_Offset, 0);
        m_OpenFailed = std::exchange(other.m_OpenFailed, false);
        m_MapFailed = std::exchange(other.m_MapFailed, false);
        m_Path = std::move(other.m_Path);
        m_Identity = other.m_Identity;
        m_File = std::move(other.m_File);
        m_Guard = std::move(other.m_Guard);
    }
    return *this;
}

void MappedRegion::Release() noexcept {
    // Out of the guard before the pages go: a mapping made at the same place later
    // is not this one.
    m_Guard = GuardedRange();
    if (m_Base != nullptr) {
        ::munmap(m_Base, m_Length);
    }
    // Cleared so that a second Release, such as the destructor's, unmaps nothing. The failure
    // flags, path and identity stay as they were.
    m_Base = nullptr;
    m_Length = 0;
    m_Data = nullptr;
    m_Size = 0;
    m_Offset = 0;
    m_File.Close();
}

bool MappedRegion::FileCovers(std::uint64_t end) const
{
    // The reads before are not moved after the question: the system lowers the size
    // before it zeroes any byte it cut, so zeros read before it cannot pass for bytes
    // the size still covers.
    std::atomic_thread_fence(std::memory_order_acquire);
    struct stat status {};
    // The end is an exclusive file offset: with a size of 4096, an end of 4096 is covered and 4097
    // is not. A failed fstat counts as not covered.
    return ::fstat(m_File.Descriptor(), &status) == 0 && static_cast<std::uint64_t>(status.st_size) >= end;
}

MappedRegion MappedRegion::Map(const std::filesystem::path& path, std::uint64_t offset, std::uint64_t length) {
    DataFile file(path);
    if (!file.IsOpen()) {
        MappedRegion region;
        region.m_OpenFailed = true;
        return region;
    }
    return MapKept(std::move(file), offset, length);
}

MappedRegion MappedRegion::Map(const DataFile& file, std::uint64_t offset, std::uint64_t length) {
    if (!file.IsOpen()) {
        MappedRegion region;
        region.m_OpenFailed = true;
        return region;
    }
    DataFile kept = file.Duplicate();
    if (!kept.IsOpen()) {
        MappedRegion region;
        // The caller's file is open and only its duplicate failed, so this counts as a map
        // failure.
        region.m_MapFailed = true;
        return region;
    }
    return MapKept(std::move(kept), offset, length);
}

MappedRegion MappedRegion::MapKept(DataFile file, std::uint64_t offset, std::uint64_t length) {
    MappedRegion region;
    // What the file holds now: it may have been cut since it was opened.
    const std::optional<FileIdentity> identity =
        file.IsOpen() ? FileIdentity::Of(file.Descriptor()) : std::optional<FileIdentity>();
    if (!identity) {
        region.m_OpenFailed = true;
        return region;
    }
    region.m_Path = file.Path();
    region.m_Identity = *identity;
    const std::uint64_t fileSize = identity->size;
    // Cut to the file's end by subtraction, since offset + length could overflow: offset 5000 and
    // length 10000 in a file of 8192 bytes give 3192.
    const std::uint64_t size = offset < fileSize ? std::min(length, fileSize - offset) : 0;
    if (size == 0) {
        return region;
    }
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    // mmap takes only page-aligned offsets. With pages of 4096 bytes, offset 5000 starts the
    // mapping at 4096, and a size of 3192 maps 904 + 3192 = 4096 bytes; m_Data then skips the
    // first 904.
    const std::uint64_t start = offset / page * page;
    const std::uint64_t mapped = offset - start + size;
    if (mapped > std::numeric_limits<std::size_t>::max() ||
        start > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        region.m_MapFailed = true;
        return region;
    }
    void* base = ::mmap(nullptr, static_cast<std::size_t>(mapped), PROT_READ, MAP_SHARED, file.Descriptor(),
                        static_cast<off_t>(start));
    if (base == MAP_FAILED) {
        region.m_MapFailed = true;
        return region;
    }
    GuardedRange guard(base, static_cast<std::size_t>(mapped));
    // The region does not hold the base yet, so its destructor would not unmap these pages; it has
    // to be done here.
    if (!guard.Registered()) {
        ::munmap(base, static_cast<std::size_t>(mapped));
        region.m_MapFailed = true;
        return region;
    }
    region.m_Base = base;
    region.m_Length = static_cast<std::size_t>(mapped);
    region.m_Data = static_cast<const unsigned char*>(base) + (offset - start);
    region.m_Size = static_cast<std::size_t>(size);
    region.m_Offset = offset;
    region.m_File = std::move(file);
    region.m_Guard = std::move(guard);
    return region;
}

}  // namespace platform
