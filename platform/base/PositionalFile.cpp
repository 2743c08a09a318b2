/*
 * Opens a file read-only and reads it with pread, which leaves the descriptor's own position
 * untouched, so concurrent reads do not disturb each other. A failed open leaves the descriptor at
 * -1, and reads and size then give 0.
 */
#include "platform/base/PositionalFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

PositionalFile::PositionalFile(const std::filesystem::path& path, Accept accept) {
    if (accept == Accept::AnyFile) {
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        return;
    }
    // Without waiting: a pipe opened for reading would wait for a writer.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // Checks the open descriptor rather than the path, so the file checked is the file read even
    // if the path is replaced meanwhile.
    struct stat status {};
    if (m_fd >= 0 && (::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_fd >= 0) {
        m_openedSize = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
        m_sizeKnown = true;
    }
}

PositionalFile::~PositionalFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

std::size_t PositionalFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const {
    if (m_fd < 0) {
        return 0;
    }
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        // A short read is continued: with 4 of 10 bytes read, the next call asks for 6 at offset +
        // 4.
        const ssize_t got = ::pread(m_fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::uint64_t PositionalFile::Size() const {
    if (m_sizeKnown) {
        return m_openedSize;
    }
    // Asked anew on each call, so a file that grows shows its new size.
    struct stat status {};
    return m_fd >= 0 && ::fstat(m_fd, &status) == 0 && status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size)
                                                                          : 0;
}

}  // namespace platform
