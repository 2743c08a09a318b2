#pragma once
// DataFile: a file of the terminal data (block, item, SOE, COMTRADE or raw waveform
// files) opened for reading, the one way every reader of them opens one. Only a
// regular file is taken (a link to one is followed), and the open never waits: a pipe
// in the file's place would hold the open up for a writer that never comes, and a
// device would never end its reads. What the file was when it was opened (which file,
// its size and time) is kept, so that whoever comes back to it can tell whether it is
// still the file that was read. Reads are made at explicit offsets, so that several
// readers of one file never share a position. Closed when the object goes.
// A process may hold a thousand files or so open by default, and whoever holds its
// data files open while it reads them (a mapping keeps one) may hold more: an open
// refused for want of descriptors raises the process's limit to what the system
// allows it and is tried once more.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/base/FileIdentity.h"

namespace platform {

class FolderLock;

class DataFile {
public:
    DataFile() = default;
    // `folder`: the folder the file lies in, held open; the file is found there by its
    // name alone (a look-up of one name, not of every folder of the path), also when
    // the folder was renamed since it was held. Path() is `path` all the same.
    explicit DataFile(const std::filesystem::path& path, const FolderLock* folder = nullptr);
    ~DataFile();
    DataFile(DataFile&& other) noexcept;
    DataFile& operator=(DataFile&& other) noexcept;
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // The whole of the file at `path`, read as a DataFile; nothing when it cannot be
    // opened or read.
    static std::optional<std::string> ReadAll(const std::filesystem::path& path);

    bool IsOpen() const { return m_Fd >= 0; }
    // The system error of a failed open: EISDIR for a folder and EINVAL for anything
    // else that is no regular file (a pipe, a device, a socket), also where the open
    // itself was refused; 0 once open.
    int Error() const { return m_Error; }
    // Whether the path named something that is no regular file.
    bool NotRegular() const { return IsNotRegularError(m_Error); }
    // Whether an error of Error() says that the path named no regular file.
    static bool IsNotRegularError(int error) { return error == EISDIR || error == EINVAL; }
    int Descriptor() const { return m_Fd; }
    const std::filesystem::path& Path() const { return m_Path; }
    // The file as it was opened.
    const FileIdentity& Identity() const { return m_Identity; }
    // The size when it was opened.
    std::uint64_t Size() const { return m_Identity.size; }

    // Another handle of the same open file, with its own life; not open (Error()
    // tells why) when the system gives none.
    DataFile Duplicate() const;

    // Reads up to `size` bytes at `offset`; the number read, fewer only at the end of
    // the file (errno is 0 then; the end as it is after the read: bytes of a file cut
    // meanwhile are not counted) or on an error (errno tells it). `after`: the file as
    // the size was asked after the read (left as it is when nothing was read, or the
    // system told nothing).
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t size, FileIdentity* after = nullptr) const;
    void Close();

private:
    int m_Fd = -1;
    int m_Error = 0;
    std::filesystem::path m_Path;
    FileIdentity m_Identity;
};

// Tells `listener` of each data file opened from now on, before it is opened, on the
// thread that opens it: the tests that hold the window thread to opening none hear
// every open. Null: none is told. The program sets none. Any thread.
void SetDataFileOpenListener(std::function<void(const std::filesystem::path&)> listener);

}  // namespace platform
