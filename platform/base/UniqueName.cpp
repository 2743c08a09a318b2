/*
 * Renames a file to the first free name in a numbered series, leaving it to the kernel to refuse a
 * taken name, so that no other process can slip in between a test and the move.
 */
#include "platform/base/UniqueName.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform/base/Encoding.h"

namespace platform {

namespace {

constexpr int kMaxCopies = 1000;

}  // namespace

std::optional<std::filesystem::path> MoveToUniqueName(const std::filesystem::path& from,
                                                      const std::filesystem::path& target)
{
    const std::string source = PathToUtf8(from);
    const std::string folder = target.has_parent_path() ? PathToUtf8(target.parent_path()) + "/" : "";
    const std::string stem = PathToUtf8(target.stem());
    const std::string extension = PathToUtf8(target.extension());
    for (int copy = 1; copy <= kMaxCopies; ++copy) {
        // For "out/day.csv" the names tried are "out/day.csv", "out/day(2).csv", "out/day(3).csv"
        // and so on.
        const std::string name = folder + stem + (copy > 1 ? "(" + std::to_string(copy) + ")" : "") + extension;
        if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
            return ToPath(std::string_view(name));
        }
        if (errno == EEXIST) {
            continue;
        }
        // Only these two errors mean that the flag is unsupported; any other would meet the next
        // name as well, so the search ends.
        if (errno != EINVAL && errno != ENOSYS) {
            return std::nullopt;
        }
        // A file system that cannot refuse to replace in a rename: claim the name
        // first, then move the file onto the claim.
        const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return std::nullopt;
        }
        ::close(descriptor);
        // This plain rename replaces the empty file just created.
        if (std::rename(source.c_str(), name.c_str()) == 0) {
            return ToPath(std::string_view(name));
        }
        const int error = errno;
        ::unlink(name.c_str());
        // unlink may change errno, and the caller reads the rename's error from it.
        errno = error;
        return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

}  // namespace platform
