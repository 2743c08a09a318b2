#include "platform/base/FileWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/base/Encoding.h"
#include "platform/base/LocalFileSystem.h"

namespace platform {

namespace {

// Writes and cuts, a new time or link count, a move or removal of the file itself;
// the end of the watch (its file system unmounted) comes without asking.
constexpr std::uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;
// What a notice of a file's attributes alone tells of: a link, its permissions, its times.
constexpr std::uint32_t kAttributesOnly = IN_ATTRIB;
// Of a folder besides: its files made, removed or renamed. Added to what another
// watcher of it asked for, never in place of it.
constexpr std::uint32_t kFolderChanges =
    kChanges | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR | IN_MASK_ADD;

// Whether the file lies on a file system whose notices may miss what other
// computers do to it: any but those only this host writes (LocalFileSystem.h).
bool NoticesMissOtherComputers(const char* path)
{
    return !OnLocalFileSystem(ToPath(std::string_view(path)));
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
    [](int notices, int watch) { ::inotify_rm_watch(notices, watch); },
    [](int notices, void* buffer, std::size_t size) { return static_cast<long>(::read(notices, buffer, size)); },
};

bool SameNotices(const FileWatch::Notices& a, const FileWatch::Notices& b)
{
    return a.open == b.open && a.watch == b.watch && a.unwatch == b.unwatch && a.read == b.read;
}

}  // namespace

// The process's one instance of a kind of notices (the system's, or a test's): the
// files watched through it, and how many notices of each it has read from the queue
// so far. Each FileWatch compares those counts with the counts it saw last, so that
// whoever reads the queue, every watcher of a file learns of its notices.
class FileWatch::Instance {
public:
    explicit Instance(const Notices& notices) : m_Notices(notices) {}

    // Made with the first watcher of the notices, kept while the process runs.
    static Instance& Of(const Notices& notices)
    {
        static std::mutex lock;
        static auto* instances = new std::vector<std::unique_ptr<Instance>>;
        const std::lock_guard hold(lock);
        for (const std::unique_ptr<Instance>& instance : *instances) {
            if (SameNotices(instance->m_Notices, notices)) {
                return *instance;
            }
        }
        return *instances->emplace_back(std::make_unique<Instance>(notices));
    }

    std::uint64_t Drops()
    {
        const std::lock_guard hold(m_Lock);
        return m_Drops;
    }

    // The key of the file from now on, with the notices read of it so far; 0 with the
    // system's error when it cannot be watched.
    std::uint64_t Watch(const std::filesystem::path& file, std::uint32_t events, Watched& watched, int& error)
    {
        const std::lock_guard hold(m_Lock);
        if (m_Fd < 0) {
            // Asked again at each watch: an instance refused for want of descriptors
            // may be given later.
            m_Fd = m_Notices.open();
            if (m_Fd < 0) {
                error = errno;
                return 0;
            }
        }
        // The end notices of numbers let go are read before the system can hand one of
        // them out again.
        ReadQueue();
        const int number = m_Notices.watch(m_Fd, PathToUtf8(file).c_str(), events);
        if (number < 0) {
            error = errno;
            return 0;
        }
        // What the queue holds of a file watched already came before this watch.
        ReadQueue();
        const auto [at, added] = m_Keys.try_emplace(number, m_NextKey);
        if (added) {
            m_Files.emplace(m_NextKey++, File{number});
        }
        File& held = m_Files.at(at->second);
        ++held.holders;
        watched.seen = held.notices;
        watched.seenAttributes = held.attributeNotices;
        return at->second;
    }

    // The watchers of these files let go of them; a file none watches any more is
    // no longer watched.
    void Unwatch(const std::vector<Watched>& files)
    {
        const std::lock_guard hold(m_Lock);
        for (const Watched& file : files) {
            const auto at = m_Files.find(file.key);
            if (at == m_Files.end() || --at->second.holders > 0) {
                continue;
            }
            if (!at->second.ended) {
                m_Notices.unwatch(m_Fd, at->second.number);
                m_Keys.erase(at->second.number);
            }
            m_Files.erase(at);
        }
    }

    // Reads the queue: the files whose notices the watcher has not seen yet, and
    // whether notices were dropped since it looked last.
    void Take(std::vector<Watched>& files, std::uint64_t& dropsSeen, Changes& changes)
    {
        const std::lock_guard hold(m_Lock);
        ReadQueue();
        for (std::size_t i = 0; i < files.size(); ++i) {
            const File& file = m_Files.at(files[i].key);
            if (file.notices != files[i].seen) {
                changes.files.push_back(static_cast<int>(i));
            } else if (file.attributeNotices != files[i].seenAttributes) {
                changes.touched.push_back(static_cast<int>(i));
            }
            files[i].seen = file.notices;
            files[i].seenAttributes = file.attributeNotices;
        }
        changes.dropped = m_Drops != dropsSeen;
        dropsSeen = m_Drops;
    }

private:
    struct File {
        int number = -1;         // the system's watch number
        std::uint64_t notices = 0;           // of writes, cuts, moves, removal, the watch's end
        std::uint64_t attributeNotices = 0;  // of its attributes alone
        int holders = 0;         // the watchers of it
        bool ended = false;      // the system ended the watch (the file went, its disk was unmounted)
    };

    // Counts every notice waiting in the queue to its file; lock held.
    void ReadQueue()
    {
        if (m_Fd < 0) {
            return;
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
                at += static_cast<long>(sizeof(inotify_event) + event.len);
                if ((event.mask & IN_Q_OVERFLOW) != 0) {
                    ++m_Drops;
                    continue;
                }
                const auto key = m_Keys.find(event.wd);
                if (key == m_Keys.end()) {
                    continue;  // a file let go of
                }
                File& file = m_Files.at(key->second);
                ++((event.mask & ~kAttributesOnly) == 0 ? file.attributeNotices : file.notices);
                if ((event.mask & IN_IGNORED) != 0) {
                    file.ended = true;
                    m_Keys.erase(key);
                }
            }
        }
    }

    std::mutex m_Lock;
    const Notices m_Notices;
    int m_Fd = -1;
    std::uint64_t m_Drops = 0;
    std::uint64_t m_NextKey = 1;
    std::unordered_map<int, std::uint64_t> m_Keys;  // watch number -> key of the file watched under it
    std::unordered_map<std::uint64_t, File> m_Files;
};

const FileWatch::Notices& FileWatch::SystemNotices()
{
    return kSystemNotices;
}

FileWatch::FileWatch(const Notices& notices) : m_Instance(Instance::Of(notices)), m_DropsSeen(m_Instance.Drops()) {}

FileWatch::~FileWatch()
{
    m_Instance.Unwatch(m_Files);
}

int FileWatch::Watch(const std::filesystem::path& file)
{
    return Add(file, kChanges);
}

int FileWatch::WatchFolder(const std::filesystem::path& folder)
{
    return Add(folder, kFolderChanges);
}

int FileWatch::Add(const std::filesystem::path& file, std::uint32_t events)
{
    Watched watched;
    int error = 0;
    watched.key = m_Instance.Watch(file, events, watched, error);
    if (watched.key == 0) {
        errno = error;
        return -1;
    }
    m_Files.push_back(watched);
    return static_cast<int>(m_Files.size() - 1);
}

FileWatch::Changes FileWatch::Take()
{
    Changes changes;
    m_Instance.Take(m_Files, m_DropsSeen, changes);
    return changes;
}

}  // namespace platform
