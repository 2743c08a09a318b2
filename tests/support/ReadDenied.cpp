/*
 * Prepares both sides of a refused read: the file loses its permission bits, and a root process
 * gives up the identity that would ignore them.
 */
#include "tests/support/ReadDenied.h"

#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace testsupport {

namespace fs = std::filesystem;

void DenyReading(const fs::path& root, const fs::path& file)
{
    constexpr fs::perms kEveryoneLists = fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec;
    // Climbs from the file's folder and includes root itself: for root /t and file /t/a/f, /t/a
    // and then /t are opened.
    for (fs::path folder = file.parent_path();; folder = folder.parent_path()) {
        fs::permissions(folder, kEveryoneLists, fs::perm_options::add);
        if (folder == root || !folder.has_relative_path() || folder == folder.parent_path()) {
            break;
        }
    }
    fs::permissions(file, fs::perms::none, fs::perm_options::replace);
}

bool BecomeUserWithoutRights()
{
    if (::geteuid() != 0) {
        return true;
    }
    constexpr uid_t kNobody = 65534;
    // The user goes last, since changing groups needs the rights that setuid gives up.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
        return false;
    }
    // Still readable to itself through /proc, as the sanitizers need it.
    ::prctl(PR_SET_DUMPABLE, 1);
    return ::geteuid() == kNobody;
}

}  // namespace testsupport
