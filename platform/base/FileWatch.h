#pragma once
// FileWatch: whether files were written, cut, touched, moved or removed since they
// were watched (the system's inotify). A reader that keeps files mapped asks it after
// each batch of reads at the cost of one system call, instead of asking every file
// for its size and time. The system tells of what is done to a file on this machine
// only: a file it cannot watch (no watch left, a file system without notices) is
// left to its reader to check by other means, and so are all files when the system
// dropped notices.

#include <filesystem>
#include <vector>

namespace platform {

class FileWatch {
public:
    FileWatch();
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Starts watching the file: a number for it, or -1 when it cannot be watched.
    int Watch(const std::filesystem::path& file);

    struct Changes {
        std::vector<int> files;  // the numbers of the files changed
        bool dropped = false;    // the system dropped notices: any file may have changed
    };
    // What changed since the last call, without waiting.
    Changes Take();

private:
    int m_Fd = -1;
};

}  // namespace platform
