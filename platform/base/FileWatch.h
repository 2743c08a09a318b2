#pragma once
// FileWatch: whether files were written, cut, moved or removed since they were
// watched, or had their attributes changed (links, permissions, times: the system's
// inotify). A reader asks it after each batch of reads at
// the cost of one system call for all its files, instead of asking every file for
// its size and time. The system tells of what is done to a file on this machine
// only: a file it cannot watch (no watch left, a file on a file system that another
// computer may write, a network share or one whose type cannot be learnt, whose
// changes made from there it never tells: LocalFileSystem.h) is left to its reader to check
// by other means, and so are all files when the system gives no notices at all or
// dropped some. The system calls it rests on are one seam (Notices), so that tests
// can take each of those ways.
//
// Every FileWatch of the process takes its notices from one instance of the system's
// (one per set of Notices), opened with the first watch and kept while the process
// runs: opening and closing an instance costs milliseconds each, a user may hold only
// 128, and a folder's readers open and let go of thousands of files. The instance
// hands each FileWatch the notices of its own files, whichever of them reads the
// system's queue; a file that several readers watch is watched once, until the last
// of them lets it go.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform {

class FileWatch {
public:
    // The system's notices: what inotify_init1, inotify_add_watch, inotify_rm_watch
    // and read do for the watch (without waiting, the descriptor closed on exec).
    struct Notices {
        int (*open)();  // a descriptor, or -1 (errno set) when the system gives no notices
        // A watch number, or -1 (errno set): refused, EREMOTE for a file not on a local file system.
        // A file watched already keeps its number.
        int (*watch)(int notices, const char* path, std::uint32_t events);
        void (*unwatch)(int notices, int watch);
        long (*read)(int notices, void* buffer, std::size_t size);
    };
    static const Notices& SystemNotices();

    explicit FileWatch(const Notices& notices = SystemNotices());
    // Lets go of its files.
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Starts watching the file: its number, counted from 0 in the order watched, or
    // -1 (errno set) when it cannot be watched.
    int Watch(const std::filesystem::path& file);
    // Starts watching the folder: a notice comes when a file in it is made, removed,
    // renamed, written, cut or touched, as for the folder itself. Its number as Watch
    // gives one.
    int WatchFolder(const std::filesystem::path& folder);

    struct Changes {
        std::vector<int> files;    // the numbers of the files written, cut, moved or gone
        // The numbers of the other files whose attributes changed (a link added, the
        // permissions, a time): whoever reads them asks what changed.
        std::vector<int> touched;
        bool dropped = false;      // the system dropped notices: any file may have changed
    };
    // What changed since the last call (since the watch, for a file not asked yet),
    // without waiting.
    Changes Take();

private:
    class Instance;
    int Add(const std::filesystem::path& file, std::uint32_t events);
    struct Watched {
        std::uint64_t key = 0;   // the file's in the instance; 0: not watched
        std::uint64_t seen = 0;  // the notices of it taken so far
        std::uint64_t seenAttributes = 0;  // the notices of its attributes alone taken so far
    };
    Instance& m_Instance;
    std::vector<Watched> m_Files;
    std::uint64_t m_DropsSeen = 0;
};

}  // namespace platform
