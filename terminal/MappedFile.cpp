#include "terminal/MappedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

CMappedFile::~CMappedFile()
{
    Close();
}

bool CMappedFile::Open(const std::filesystem::path& file)
{
    Close();
    m_Fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_Fd < 0) {
        m_Error = errno;
        return false;
    }
    struct stat status {};
    if (::fstat(m_Fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        m_Error = !S_ISREG(status.st_mode) ? (S_ISDIR(status.st_mode) ? EISDIR : EINVAL) : errno;
        Close();
        return false;
    }
    m_Path = file;
    m_Opened = platform::FileIdentity::Of(m_Fd).value_or(platform::FileIdentity{});
    m_Size = m_Opened.size;
    m_Error = 0;
    m_Lost = false;
    return true;
}

void CMappedFile::Close()
{
    Unmap();
    if (m_Fd >= 0) {
        ::close(m_Fd);
        m_Fd = -1;
    }
    m_Size = 0;
}

void CMappedFile::Unmap()
{
    m_Window = platform::MappedRegion();
    m_WindowOffset = 0;
}

const std::uint8_t* CMappedFile::Map(std::uint64_t offset, std::uint64_t length)
{
    if (m_Fd < 0 || length == 0 || offset > m_Size || length > m_Size - offset) {
        return nullptr;
    }
    const std::uint64_t end = offset + length;
    if (m_Window.Data() == nullptr || offset < m_WindowOffset || end > m_WindowOffset + m_Window.Size()) {
        Unmap();
        const std::uint64_t start = offset / kGranularity * kGranularity;
        std::uint64_t windowLength = (end - start + kGranularity - 1) / kGranularity * kGranularity;
        if (windowLength > m_Size - start) {
            windowLength = m_Size - start;
        }
        platform::MappedRegion window = platform::MappedRegion::Map(m_Fd, m_Path, start, windowLength);
        if (window.Size() < end - start) {
            // Mapped as far as the file holds it now: shorter means it was cut.
            m_Error = window.MapFailed() ? ENOMEM : EIO;
            m_Lost = m_Lost || !window.MapFailed();
            return nullptr;
        }
        m_Window = std::move(window);
        m_WindowOffset = start;
    }
    return m_Window.Data() + (offset - m_WindowOffset);
}

bool CMappedFile::Holds(std::uint64_t offset, std::uint64_t length)
{
    const bool holds = offset >= m_WindowOffset &&
                       m_Window.Holds(static_cast<std::size_t>(offset - m_WindowOffset), static_cast<std::size_t>(length));
    m_Lost = m_Lost || !holds;
    return holds;
}

bool CMappedFile::Changed() const
{
    return !m_Opened.StillAt(m_Path);
}

bool CMappedFile::ReadAt(std::uint64_t offset, void* destination, std::size_t length)
{
    if (m_Fd < 0) {
        return false;
    }
    auto* out = static_cast<std::uint8_t*>(destination);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(m_Fd, out + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            m_Error = got < 0 ? errno : 0;
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}
