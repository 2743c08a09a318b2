#include "platform/base/FileWatch.h"

#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/Encoding.h"

namespace platform {

namespace {

// Writes and cuts, a new time or link count, a move or removal of the file itself;
// the end of the watch (its file system unmounted) comes without asking.
constexpr std::uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;

// Whether the file lies on a file system whose notices miss what other computers do
// to it: a network share, or one mounted through a user-space driver.
bool NoticesMissOtherComputers(const char* path)
{
    struct statfs system {};
    if (::statfs(path, &system) != 0) {
        return false;
    }
    switch (static_cast<unsigned long>(system.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case AFS_SUPER_MAGIC:
    case CEPH_SUPER_MAGIC:
    case CODA_SUPER_MAGIC:
    case V9FS_MAGIC:
    case FUSE_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

const FileWatch::Notices kSystemNotices = {
    [] { return ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC); },
    [](int notices, const char* path, std::uint32_t events) {
        if (NoticesMissOtherComputers(path)) {
            errno = EREMOTE;
            return -1;
        }
        return ::inotify_add_watch(notices, path, events);
    },
    [](int notices, void* buffer, std::size_t size) { return static_cast<long>(::read(notices, buffer, size)); },
};

}  // namespace

const FileWatch::Notices& FileWatch::SystemNotices()
{
    return kSystemNotices;
}

FileWatch::FileWatch(const Notices& notices) : m_Notices(notices), m_Fd(notices.open())
{
    m_OpenError = m_Fd < 0 ? errno : 0;
}

FileWatch::~FileWatch()
{
    if (m_Fd >= 0) {
        ::close(m_Fd);
    }
}

int FileWatch::Watch(const std::filesystem::path& file)
{
    if (m_Fd < 0) {
        errno = m_OpenError;
        return -1;
    }
    return m_Notices.watch(m_Fd, PathToUtf8(file).c_str(), kChanges);
}

FileWatch::Changes FileWatch::Take()
{
    Changes changes;
    if (m_Fd < 0) {
        return changes;
    }
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const long got = m_Notices.read(m_Fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        for (long at = 0; at + static_cast<long>(sizeof(inotify_event)) <= got;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            if ((event.mask & IN_Q_OVERFLOW) != 0) {
                changes.dropped = true;
            } else if (event.wd >= 0) {
                changes.files.push_back(event.wd);
            }
            at += static_cast<long>(sizeof(inotify_event) + event.len);
        }
    }
    return changes;
}

}  // namespace platform
