#pragma once
// CDataFileWatch: whether the data files a reader opened are still the files it
// read, the one check every reader of them asks (block, item, SOE and COMTRADE
// files). A file cut, written, given another modification time, moved, replaced or
// removed since it was opened has changed; a link made to it, its permissions or its
// access time changed leave it the file that was read. The system's notices
// (platform::FileWatch) tell of it at the
// cost of one system call for all the files, through the one notice instance of the
// process that carries every reader's watches: a folder's thousands of records are
// opened and let go of without an instance each. A file the system will not watch (a
// file on a network share among them, whose changes made from another computer it
// never tells), and every file when it gives no notices or dropped some, is asked
// whether it is still the file as it was opened (which file, its size and time).
// That the system gives no notices of a file is logged once.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/base/FileIdentity.h"
#include "platform/base/FileWatch.h"

class CDataFileWatch {
public:
    explicit CDataFileWatch(const platform::FileWatch::Notices& notices = platform::FileWatch::SystemNotices());
    ~CDataFileWatch();
    CDataFileWatch(const CDataFileWatch&) = delete;
    CDataFileWatch& operator=(const CDataFileWatch&) = delete;

    // Watches the file opened from `path`, as it was when opened: its number, counted
    // from 0 in the order added. A change since the opening is found as well.
    std::size_t Add(const std::filesystem::path& path, const platform::FileIdentity& opened);
    std::size_t Count() const { return m_Files.size(); }
    const std::filesystem::path& Path(std::size_t file) const { return m_Files[file].path; }
    // Looks for the changes made since the last look.
    void Look();
    // Whether a look found the file changed (it stays so).
    bool Changed(std::size_t file) const { return m_Files[file].changed; }
    // Watches nothing any more.
    void Clear();

private:
    struct File {
        std::filesystem::path path;
        platform::FileIdentity opened;
        int watch = -1;  // its number in m_Watch; -1: its size and time are asked
        bool changed = false;
    };
    platform::FileWatch::Notices m_Notices;
    std::vector<File> m_Files;
    // Made with the first file: a reader that opens nothing holds no watch.
    std::unique_ptr<platform::FileWatch> m_Watch;
};
