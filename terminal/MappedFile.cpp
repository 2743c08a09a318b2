/*
 * Serves byte ranges of one open file through Map, from a whole in-memory copy for small files or
 * a movable mapped window for larger ones. Map checks a request against the size taken at opening,
 * so a file that has shrunk since shows up as a short read or a short mapping, which sets m_Lost.
 * A pointer handed out is good only until the window moves, Unmap, Close or the next Open.
 */
#include "terminal/MappedFile.h"

#include <cerrno>

CMappedFile::~CMappedFile()
{
    Close();
}

bool CMappedFile::Open(const std::filesystem::path& file, bool watchFile, const platform::FolderLock* folder)
{
    Close();
    m_Path = file;
    m_File = platform::DataFile(file, folder);
    m_Error = m_File.Error();
    m_Lost = false;
    if (!m_File.IsOpen()) {
        return false;
    }
    if (watchFile) {
        m_Watch.Add(file, m_File.Identity());
    }
    return true;
}

void CMappedFile::Close()
{
    Unmap();
    m_File.Close();
    m_Watch.Clear();
}

void CMappedFile::Unmap()
{
    m_Window = platform::MappedRegion();
    m_WindowOffset = 0;
    m_Copy = {};
    m_CopyChanged = false;
}

const std::uint8_t* CMappedFile::ReadWhole(std::uint64_t offset)
{
    if (m_Copy.empty()) {
        const std::size_t size = static_cast<std::size_t>(Size());
        platform::BulkVector<std::uint8_t> bytes;
        bytes.resize(size);
        platform::FileIdentity after = m_File.Identity();
        const std::size_t got = m_File.ReadAt(0, bytes.data(), size, &after);
        if (got != size) {
            // The end of the file before the bytes it had when it was opened: it was cut.
            const int error = errno;
            m_Error = error != 0 ? error : EIO;
            m_Lost = m_Lost || error == 0;
            return nullptr;
        }
        m_Copy = std::move(bytes);
        m_CopyChanged = after != m_File.Identity();
    }
    return m_Copy.data() + offset;
}

const std::uint8_t* CMappedFile::Map(std::uint64_t offset, std::uint64_t length)
{
    const std::uint64_t size = Size();
    // Comparing length with size - offset avoids the overflow that offset + length could have. An
    // empty file ends here too, so in ReadWhole an empty m_Copy can only mean not read yet.
    if (!m_File.IsOpen() || length == 0 || offset > size || length > size - offset) {
        return nullptr;
    }
    if (size <= kReadLimit) {
        return ReadWhole(offset);
    }
    const std::uint64_t end = offset + length;
    if (m_Window.Data() == nullptr || offset < m_WindowOffset || end > m_WindowOffset + m_Window.Size()) {
        Unmap();
        // For offset 70000 and length 100000 the window starts at 65536; the 104464 bytes from
        // there to the end round up to 131072.
        const std::uint64_t start = offset / kGranularity * kGranularity;
        std::uint64_t windowLength = (end - start + kGranularity - 1) / kGranularity * kGranularity;
        if (windowLength > size - start) {
            windowLength = size - start;
        }
        platform::MappedRegion window = platform::MappedRegion::Map(m_File, start, windowLength);
        // Measured against the request, not windowLength: a window cut short still serves if it
        // reaches the last byte asked for.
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
    if (!m_Copy.empty()) {
        return true;  // the bytes as the file held them when it was read
    }
    // The first test must come first, as an offset below the window would wrap in the subtraction.
    // Ask before another Map moves the window: a range outside the current one marks the file
    // lost.
    const bool holds = offset >= m_WindowOffset &&
                       m_Window.Holds(static_cast<std::size_t>(offset - m_WindowOffset), static_cast<std::size_t>(length));
    m_Lost = m_Lost || !holds;
    return holds;
}

bool CMappedFile::Changed()
{
    if (!m_File.IsOpen()) {
        return false;
    }
    if (m_Watch.Count() != 0) {
        m_Watch.Look();
        // Open clears the watch before adding, so its one file has index 0.
        if (m_Watch.Changed(0)) {
            return true;
        }
    }
    // The file held open is asked too: a notice may come after the bytes a cut zeroed
    // were read, its lowered size never does.
    return platform::FileIdentity::Of(m_File.Descriptor()) != m_File.Identity();
}

bool CMappedFile::ChangedSinceRead()
{
    if (!m_Copy.empty() && m_Watch.Count() == 0) {
        return m_CopyChanged;
    }
    return Changed();
}

bool CMappedFile::ReadAt(std::uint64_t offset, void* destination, std::size_t length)
{
    if (m_File.ReadAt(offset, destination, length) == length) {
        return true;
    }
    m_Error = errno;
    return false;
}
