#pragma once
// CMappedFile: a data file opened for reading (platform::DataFile: a regular file
// only, never a wait on a pipe or a device) and mapped into memory, whole or a window
// at a time. Windows start at a multiple of the granularity and grow in whole
// granularity steps; a window that already covers a request is reused. The file is
// never copied; callers copy out what they keep before asking for another window.
// A window is a guarded mapping (platform::MappedRegion): when the file is cut or
// goes away under it, what it no longer holds reads as zeros and the file is marked
// lost. A reader checks Holds() after copying bytes out, and Changed() before
// reading again a file it opened a while ago (the data files' one check,
// CDataFileWatch, watches it from its opening on, unless its folder is watched). A file of no more than
// kReadLimit bytes is read whole into memory instead: setting up and tearing down a
// mapping (the processors the process runs on told to forget it) costs far more than
// reading tens of kilobytes, and a folder holds thousands of such files (transient
// records). What was read is what the file held then; a file cut before it was read
// whole is lost, one changed since is found by Changed().

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/base/BulkAllocator.h"
#include "platform/base/DataFile.h"
#include "platform/base/FileIdentity.h"
#include "platform/base/MappedRegion.h"
#include "terminal/DataFileWatch.h"

class CMappedFile {
public:
    // A multiple of the page size, as the windows of the terminal readers use it.
    static constexpr std::uint64_t kGranularity = 65536;
    // Files up to this size are read, not mapped.
    static constexpr std::uint64_t kReadLimit = std::uint64_t{1} << 20;

    CMappedFile() = default;
    ~CMappedFile();
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    // Opens the file for reading; false with LastError() set when it cannot be opened.
    // `watchFile`: false where whoever opens it watches its folder already; Changed()
    // then asks the file held open alone. `folder`: its folder held open, where it is
    // found by name (platform::DataFile).
    bool Open(const std::filesystem::path& file, bool watchFile = true, const platform::FolderLock* folder = nullptr);
    void Close();
    bool IsOpen() const { return m_File.IsOpen(); }
    // The size when the file was opened.
    std::uint64_t Size() const { return m_File.IsOpen() ? m_File.Size() : 0; }
    // The path last opened (kept after Close, until the next Open).
    const std::filesystem::path& Path() const { return m_Path; }
    // The file as it was opened.
    const platform::FileIdentity& Identity() const { return m_File.Identity(); }
    // The file opened, for reads that bypass the mapping.
    const platform::DataFile& File() const { return m_File; }
    // The system error of the last failed open, read or mapping.
    int LastError() const { return m_Error; }

    // The bytes [offset, offset + length) inside a mapped window; null when they do not
    // lie inside the file as opened, the file no longer holds them (Lost() then) or the
    // window cannot be mapped.
    const std::uint8_t* Map(std::uint64_t offset, std::uint64_t length);
    // Drops the current window.
    void Unmap();
    // Whether the bytes [offset, offset + length) read from the current window were
    // the file's; false (and Lost()) when the file was cut or went away under them.
    bool Holds(std::uint64_t offset, std::uint64_t length);
    // Whether a mapping or a read found the file cut or gone since it was opened (kept
    // after Close, until the next Open).
    bool Lost() const { return m_Lost; }
    // Whether the file is no longer as it was opened: written, cut, given another
    // modification time (the file held open asked now), or, when it is watched,
    // replaced, moved or gone (its notices taken).
    bool Changed();
    // Whether the bytes handed out may not be the file's as it was opened: for a file
    // read whole and not watched here (its folder is), whether it was no longer so
    // right after the read (the bytes are the copy made then; nothing is asked
    // again), else Changed().
    bool ChangedSinceRead();
    // Copies bytes through the file handle; false unless all of them were read.
    bool ReadAt(std::uint64_t offset, void* destination, std::size_t length);

private:
    platform::DataFile m_File;
    std::filesystem::path m_Path;
    int m_Error = 0;
    bool m_Lost = false;
    CDataFileWatch m_Watch;
    // The bytes of a small file, read whole (kReadLimit).
    const std::uint8_t* ReadWhole(std::uint64_t offset);

    platform::MappedRegion m_Window;
    std::uint64_t m_WindowOffset = 0;
    platform::BulkVector<std::uint8_t> m_Copy;  // made without a zero-fill: read over at once
    bool m_CopyChanged = false;  // the file no longer as opened right after it was read whole
};
