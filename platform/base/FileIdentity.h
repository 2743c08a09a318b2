#pragma once
// FileIdentity: a file as it was seen at one moment: which file (device and inode),
// its size and its modification time. A file cut, rewritten, replaced or removed
// since no longer has the identity it had, so a reader that comes back to a file it
// opened a while ago can tell that what it reads now is not what it opened. Its
// links are known besides, but are no part of what it is: a link made to it or
// removed leaves it the file it was.

#include <cstdint>
#include <filesystem>
#include <optional>

struct stat;

namespace platform {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    // The names it had (hard links).
    std::uint64_t links = 1;

    bool operator==(const FileIdentity& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds;
    }

    // What the path names now (links followed); nothing when it names no file.
    static std::optional<FileIdentity> Of(const std::filesystem::path& path);
    // The open file's.
    static std::optional<FileIdentity> Of(int descriptor);
    // The file's whose status the system gave.
    static FileIdentity From(const struct stat& status);
    // Whether the path still names this file, unchanged.
    bool StillAt(const std::filesystem::path& path) const;
};

}  // namespace platform
