#pragma once
// A file opened for reading at explicit offsets, so that several readers of one
// file never share a position. Closed when the object goes.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace platform {

class PositionalFile {
public:
    // What may be opened: any file, or only a regular file, opened without waiting
    // (a pipe or a device in its place is not opened and would otherwise block the
    // open or never end the reads).
    enum class Accept { AnyFile, RegularFileOnly };

    explicit PositionalFile(const std::filesystem::path& path, Accept accept = Accept::AnyFile);
    ~PositionalFile();
    PositionalFile(const PositionalFile&) = delete;
    PositionalFile& operator=(const PositionalFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Reads up to `size` bytes at `offset`; the number read, fewer only at the end of
    // the file or on an error.
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const;
    // Size in bytes; 0 when it cannot be told. A regular file opened with
    // RegularFileOnly tells the size it had when it was opened.
    std::uint64_t Size() const;

private:
    int m_fd = -1;
    std::uint64_t m_openedSize = 0;
    bool m_sizeKnown = false;
};

}  // namespace platform
