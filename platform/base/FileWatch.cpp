#include "platform/base/FileWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/Encoding.h"

namespace platform {

namespace {

// Writes and cuts, a new time or link count, a move or removal of the file itself;
// the end of the watch (its file system unmounted) comes without asking.
constexpr std::uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;

}  // namespace

FileWatch::FileWatch() : m_Fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FileWatch::~FileWatch()
{
    if (m_Fd >= 0) {
        ::close(m_Fd);
    }
}

int FileWatch::Watch(const std::filesystem::path& file)
{
    return m_Fd >= 0 ? ::inotify_add_watch(m_Fd, PathToUtf8(file).c_str(), kChanges) : -1;
}

FileWatch::Changes FileWatch::Take()
{
    Changes changes;
    if (m_Fd < 0) {
        return changes;
    }
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(m_Fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            if ((event.mask & IN_Q_OVERFLOW) != 0) {
                changes.dropped = true;
            } else if (event.wd >= 0) {
                changes.files.push_back(event.wd);
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
    return changes;
}

}  // namespace platform
