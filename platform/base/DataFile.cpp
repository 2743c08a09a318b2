#include "platform/base/DataFile.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>
#include <utility>

#include "platform/base/FolderLock.h"
#include "platform/base/SlowDrive.h"

namespace platform {

namespace {

int NotRegularError(mode_t mode)
{
    return S_ISDIR(mode) ? EISDIR : EINVAL;
}

// Whether the process may now hold more files open than it could: its soft limit
// raised to the hard one.
bool RaiseOpenFileLimit()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) {
        return false;
    }
    limit.rlim_cur = limit.rlim_max;
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// A descriptor from `open`, tried once more above a raised limit when the process
// held as many as it could; -1 with errno set.
template <typename Open>
int WithRoomForDescriptors(Open open)
{
    const int fd = open();
    if (fd < 0 && errno == EMFILE && RaiseOpenFileLimit()) {
        return open();
    }
    return fd;
}

// Looked at on every open: without a listener that costs one load.
std::atomic<bool> g_heard{false};
std::mutex g_listenerLock;
std::function<void(const std::filesystem::path&)> g_listener;

void TellListener(const std::filesystem::path& path)
{
    if (!g_heard.load(std::memory_order_relaxed)) {
        return;
    }
    std::function<void(const std::filesystem::path&)> listener;
    {
        const std::lock_guard lock(g_listenerLock);
        listener = g_listener;
    }
    if (listener) {
        listener(path);
    }
}

}  // namespace

void SetDataFileOpenListener(std::function<void(const std::filesystem::path&)> listener)
{
    const std::lock_guard lock(g_listenerLock);
    g_heard.store(static_cast<bool>(listener));
    g_listener = std::move(listener);
}

DataFile::DataFile(const std::filesystem::path& path, const FolderLock* folder) : m_Path(path)
{
    TellListener(path);
    WaitAsSlowDriveOpens();
    // The name looked up in the folder held, else the path from where the process stands.
    const bool inFolder = folder != nullptr && folder->IsHeld();
    const int base = inFolder ? folder->Descriptor() : AT_FDCWD;
    const std::string& spelled = path.native();
    const std::size_t slash = spelled.rfind('/');
    const char* const name = spelled.c_str() + (inFolder && slash != std::string::npos ? slash + 1 : 0);
    // Without waiting: a pipe opened for reading would wait for a writer. Nor does a
    // terminal device become the program's controlling terminal.
    m_Fd = WithRoomForDescriptors(
        [base, name] { return ::openat(base, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY); });
    struct stat status {};
    if (m_Fd < 0) {
        m_Error = errno;
        // What stands in the file's place may refuse the open itself (a socket, a
        // device without its medium, a folder that may not be read): it is no file
        // to read all the same, and told as that.
        if (::fstatat(base, name, &status, 0) == 0 && !S_ISREG(status.st_mode)) {
            m_Error = NotRegularError(status.st_mode);
        }
        return;
    }
    if (::fstat(m_Fd, &status) != 0) {
        m_Error = errno;
    } else if (!S_ISREG(status.st_mode)) {
        m_Error = NotRegularError(status.st_mode);
    } else {
        m_Identity = FileIdentity::From(status);
        return;
    }
    ::close(m_Fd);
    m_Fd = -1;
}

DataFile::~DataFile()
{
    Close();
}

DataFile::DataFile(DataFile&& other) noexcept
    : m_Fd(std::exchange(other.m_Fd, -1)),
      m_Error(std::exchange(other.m_Error, 0)),
      m_Path(std::move(other.m_Path)),
      m_Identity(std::exchange(other.m_Identity, FileIdentity{}))
{
}

DataFile& DataFile::operator=(DataFile&& other) noexcept
{
    if (this != &other) {
        Close();
        m_Fd = std::exchange(other.m_Fd, -1);
        m_Error = std::exchange(other.m_Error, 0);
        m_Path = std::move(other.m_Path);
        m_Identity = std::exchange(other.m_Identity, FileIdentity{});
    }
    return *this;
}

DataFile DataFile::Duplicate() const
{
    DataFile copy;
    copy.m_Path = m_Path;
    if (m_Fd < 0) {
        copy.m_Error = m_Error != 0 ? m_Error : EBADF;
        return copy;
    }
    copy.m_Fd = WithRoomForDescriptors([this] { return ::fcntl(m_Fd, F_DUPFD_CLOEXEC, 0); });
    if (copy.m_Fd < 0) {
        copy.m_Error = errno;
    } else {
        copy.m_Identity = m_Identity;
    }
    return copy;
}

void DataFile::Close()
{
    if (m_Fd >= 0) {
        ::close(m_Fd);
        m_Fd = -1;
    }
}

std::size_t DataFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t size, FileIdentity* after) const
{
    if (m_Fd < 0) {
        return 0;
    }
    WaitAsSlowDriveReads(size);
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(m_Fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got == 0) {
            errno = 0;
            break;
        }
        if (got < 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    // A file cut while it was read may have handed over zeros where the cut lay: the
    // system lowers the size before it zeroes what it cut, so what the size no longer
    // covers after the read is not counted as read.
    struct stat status {};
    if (done == 0 || ::fstat(m_Fd, &status) != 0) {
        return done;
    }
    if (after != nullptr) {
        *after = FileIdentity::From(status);
    }
    if (static_cast<std::uint64_t>(status.st_size) < offset + done) {
        const auto size = static_cast<std::uint64_t>(status.st_size);
        done = size > offset ? static_cast<std::size_t>(size - offset) : 0;
        errno = 0;
    }
    return done;
}

std::optional<std::string> DataFile::ReadAll(const std::filesystem::path& path)
{
    const DataFile file(path);
    if (!file.IsOpen()) {
        return std::nullopt;
    }
    // Room for the size as opened; a file that grew since (or tells no size, as the
    // system's own files) is read to its end all the same.
    std::string bytes(static_cast<std::size_t>(file.Size()) + 1, '\0');
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t got = ::pread(file.m_Fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    WaitAsSlowDriveReads(done);
    return bytes;
}

}  // namespace platform
