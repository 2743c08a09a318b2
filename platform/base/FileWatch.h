#pragma once
// FileWatch: whether files were written, cut, touched, moved or removed since they
// were watched (the system's inotify). A reader asks it after each batch of reads at
// the cost of one system call for all its files, instead of asking every file for
// its size and time. The system tells of what is done to a file on this machine
// only: a file it cannot watch (no watch left, a file on a network share, whose
// changes made from another computer it never tells) is left to its reader to check
// by other means, and so are all files when the system gives no notices at all or
// dropped some. The system calls it rests on are one seam (Notices), so that tests
// can take each of those ways.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform {

class FileWatch {
public:
    // The system's notices: what inotify_init1, inotify_add_watch and read do for
    // the watch (without waiting, the descriptor closed on exec).
    struct Notices {
        int (*open)();  // a descriptor, or -1 (errno set) when the system gives no notices
        // A watch number, or -1 (errno set): refused, EREMOTE for a file on a share.
        int (*watch)(int notices, const char* path, std::uint32_t events);
        long (*read)(int notices, void* buffer, std::size_t size);
    };
    static const Notices& SystemNotices();

    explicit FileWatch(const Notices& notices = SystemNotices());
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Whether the system gives notices (errno of its refusal in OpenError otherwise).
    bool HasNotices() const { return m_Fd >= 0; }
    int OpenError() const { return m_OpenError; }
    // Starts watching the file: a number for it, or -1 (errno set) when it cannot be
    // watched.
    int Watch(const std::filesystem::path& file);

    struct Changes {
        std::vector<int> files;  // the numbers of the files changed
        bool dropped = false;    // the system dropped notices: any file may have changed
    };
    // What changed since the last call, without waiting.
    Changes Take();

private:
    Notices m_Notices;
    int m_Fd = -1;
    int m_OpenError = 0;
};

}  // namespace platform
