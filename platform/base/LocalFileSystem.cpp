#include "platform/base/LocalFileSystem.h"

#include <sys/vfs.h>

#include <algorithm>
#include <array>
#include <atomic>

#include "platform/base/Encoding.h"

namespace platform {
namespace {

// Disks and memory; FUSE is not among them, whatever it stands for (sshfs as much
// as ntfs-3g): its type does not say.
constexpr std::array<std::int64_t, 19> kLocalTypes = {
    0xEF53,      // ext2, ext3, ext4
    0x58465342,  // xfs
    0x9123683E,  // btrfs
    0x01021994,  // tmpfs
    0x858458F6,  // ramfs
    0x4D44,      // vfat, msdos
    0x2011BAB0,  // exfat
    0x5346544E,  // ntfs
    0x7366746E,  // ntfs3
    0xF2F52010,  // f2fs
    0x52654973,  // reiserfs
    0x3153464A,  // jfs
    0x4244,      // hfs
    0x482B,      // hfsplus
    0x15013346,  // udf
    0x794C7630,  // overlay (a container's own root)
    0x2FC12FC1,  // zfs
    0xCA451A4E,  // bcachefs
    0x3434,      // nilfs2
};

std::optional<std::int64_t> StatfsType(const std::filesystem::path& path)
{
    struct statfs status {};
    if (::statfs(PathToUtf8(path).c_str(), &status) != 0) {
        return std::nullopt;
    }
    // f_type is a signed word: the large magic numbers come negative.
    return static_cast<std::int64_t>(static_cast<std::uint32_t>(status.f_type));
}

std::atomic<FileSystemTypeProbe> g_probe{nullptr};

}  // namespace

FileSystemTypeProbe SetFileSystemTypeProbe(FileSystemTypeProbe probe)
{
    return g_probe.exchange(probe);
}

bool OnLocalFileSystem(const std::filesystem::path& path)
{
    const FileSystemTypeProbe probe = g_probe.load();
    const std::optional<std::int64_t> type = probe != nullptr ? probe(path) : StatfsType(path);
    return type && std::find(kLocalTypes.begin(), kLocalTypes.end(), *type) != kLocalTypes.end();
}

}  // namespace platform
