/*
 * Replaces a file whole: the constructor writes the bytes into a new file in the same folder, and
 * Place renames it over the target, so a reader finds the old content or the new, not a mixture. A
 * stage that is not placed is unlinked by Discard, on failure or from the destructor. Meanwhile
 * m_Kept has it registered for removal should the process end.
 */
#include "platform/base/StagedWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/base/Encoding.h"
#include "platform/base/StageName.h"
#include "platform/base/StaleTemporaries.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The file a write of `link` replaces: the linked one for a symbolic link.
fs::path ReplacedFile(const fs::path& link)
{
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(link, error))) {
        // A rename onto the link would replace the link itself and leave the file behind it
        // unchanged.
        const fs::path resolved = fs::weakly_canonical(link, error);
        if (!error) {
            return resolved;
        }
    }
    return link;
}

bool WriteAllBytes(int fd, std::string_view bytes)
{
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write that takes nothing counts as failed, or the loop might never end. A short write
        // goes on with the rest.
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

StagedWrite::StagedWrite(const fs::path& file, std::string_view bytes, bool flush, Leftovers leftovers)
    : m_File(ReplacedFile(file))
{
    const std::string target = PathToUtf8(m_File);
    // Renaming needs write permission on the folder only, so a read-only file would be replaced
    // without this test. A missing file passes.
    if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
        return;
    }
    // The stage is made with the usual mode, so the process umask applies; the umask
    // itself is never changed, since other threads create files meanwhile.
    static std::atomic<unsigned> counter{0};
    const fs::path folder = m_File.has_parent_path() ? m_File.parent_path() : fs::path(".");
    const std::string name = PathToUtf8(m_File.filename());
    if (leftovers == Leftovers::RemovedFirst) {
        RemoveLeftovers(folder, {name});
    }
    int fd = -1;
    fs::path stage;
    // Only a name already taken leads to another attempt, with the next number; any other error
    // gives up at once.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        stage = folder / MakeStageName(StageKind::Replacement, name, std::to_string(counter.fetch_add(1)));
        // Covers the open and the registration but not the writing, so an ending process need not
        // wait for a long write. StagedPath locks again inside, which the recursive mutex allows.
        const StagingHold hold;
        fd = ::open(stage.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return;
        }
        if (fd >= 0) {
            m_Kept = StagedPath(stage);
        }
    }
    if (fd < 0) {
        return;
    }
    m_Stage = stage;
    bool ok = WriteAllBytes(fd, bytes);
    // The permissions of the file it replaces are kept.
    struct stat old {};
    if (ok && ::stat(target.c_str(), &old) == 0) {
        // fchmod ignores the umask, and it follows the writing because a write may clear the
        // set-user-ID and set-group-ID bits. 0100640 & 07777 leaves 0640.
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    // `ok` stands last here and below so that the descriptor is closed even after a failure. An
    // error from close counts, as some file systems report failed writes only then.
    ok = (!flush || ::fsync(fd) == 0) && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        Discard();
    }
}

// The names must be in ascending order for the binary search.
void StagedWrite::RemoveLeftovers(const fs::path& folder, const std::vector<std::string>& sortedNames)
{
    RemoveStaleStages(folder, [&sortedNames](const StageNameParts& stage, const fs::path&) {
        return stage.kind == StageKind::Replacement &&
               std::binary_search(sortedNames.begin(), sortedNames.end(), stage.target);
    });
}

StagedWrite::~StagedWrite()
{
    Discard();
}

// The exchange leaves the other object without a stage, so its destructor does not unlink the file
// taken over.
StagedWrite::StagedWrite(StagedWrite&& other) noexcept
    : m_File(std::move(other.m_File)), m_Stage(std::exchange(other.m_Stage, {})), m_Kept(std::move(other.m_Kept))
{
}

bool StagedWrite::Place()
{
    if (!Staged()) {
        return false;
    }
    {
        const StagingHold hold;
        if (std::rename(m_Stage.c_str(), m_File.c_str()) == 0) {
            m_Kept.Forget();
            m_Stage.clear();
            return true;
        }
    }
    Discard();
    return false;
}

void StagedWrite::Discard()
{
    if (!m_Stage.empty()) {
        // Keeps the errno of the failed step for the caller, since unlink may overwrite it.
        const int saved = errno;
        ::unlink(m_Stage.c_str());
        m_Kept.Forget();
        m_Stage.clear();
        errno = saved;
    }
}

}  // namespace platform
