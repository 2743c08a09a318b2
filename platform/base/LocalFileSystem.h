#pragma once
// Whether a folder lies on a file system that only this host writes. On a network
// share (NFS, SMB/CIFS, a FUSE mount such as sshfs, 9p, AFS, Ceph, a cluster file
// system) another machine may be writing an entry while this one looks at it, and
// its process numbers mean nothing here. Only the file systems of disks and of
// memory that this kernel alone mounts are local; any other type, or one that
// cannot be learnt, is not.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

bool OnLocalFileSystem(const std::filesystem::path& path);

// How the type (statfs's f_type) of the file system holding a path is learnt;
// nothing when it cannot be. Tests put another in place (this machine has no network
// mount to test on); null puts statfs back. Returns the one in place before.
using FileSystemTypeProbe = std::optional<std::int64_t> (*)(const std::filesystem::path& path);
FileSystemTypeProbe SetFileSystemTypeProbe(FileSystemTypeProbe probe);

// Types of file systems as statfs gives them, for the tests' probes.
inline constexpr std::int64_t kExt4FileSystem = 0xEF53;
inline constexpr std::int64_t kNfsFileSystem = 0x6969;
inline constexpr std::int64_t kSmb2FileSystem = 0xFE534D42;
inline constexpr std::int64_t kFuseFileSystem = 0x65735546;

}  // namespace platform
