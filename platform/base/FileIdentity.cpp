/*
 * Takes an identity from one stat call on a path or one fstat on an open descriptor, both turned
 * into fields by the same conversion, so the two kinds compare equal for the same unchanged file.
 */
#include "platform/base/FileIdentity.h"

#include <sys/stat.h>

namespace platform {

FileIdentity FileIdentity::From(const struct stat& status)
{
    // Filled by position: the values must keep the order in which the header declares the fields.
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::uint64_t>(status.st_size), static_cast<std::int64_t>(status.st_mtim.tv_sec),
            static_cast<std::int64_t>(status.st_mtim.tv_nsec), static_cast<std::uint64_t>(status.st_nlink)};
}

std::optional<FileIdentity> FileIdentity::Of(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return From(status);
}

std::optional<FileIdentity> FileIdentity::Of(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        return std::nullopt;
    }
    return From(status);
}

bool FileIdentity::StillAt(const std::filesystem::path& path) const
{
    // A failed stat gives no identity, so it counts as changed.
    const std::optional<FileIdentity> now = Of(path);
    return now && *now == *this;
}

}  // namespace platform
