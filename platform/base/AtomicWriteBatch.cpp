#include "platform/base/AtomicWriteBatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>
#include <cerrno>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Flushes what was written to the file system of the folder (syncfs); false with
// errno set when it cannot.
bool FlushFileSystemOf(const fs::path& folder, bool wholeFileSystem)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool flushed = (wholeFileSystem ? ::syncfs(fd) : ::fsync(fd)) == 0;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return flushed;
}

fs::path StageFolderOf(const fs::path& file)
{
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

}  // namespace

std::optional<std::size_t> AtomicWriteBatch::Stage(const fs::path& file, std::string_view bytes)
{
    StagedWrite stage(file, bytes, false);
    if (!stage.Staged()) {
        return std::nullopt;
    }
    const std::lock_guard hold(m_Lock);
    m_Stages.push_back(std::move(stage));
    return m_Stages.size() - 1;
}

std::size_t AtomicWriteBatch::Commit()
{
    const std::lock_guard hold(m_Lock);
    m_NotPlaced.clear();
    // A stage's bytes reach the disk before it takes its file's place: the file system
    // of each folder is flushed once, before the first of its stages is placed.
    std::vector<std::pair<fs::path, bool>> flushed;
    const auto flushedFolder = [&flushed](const fs::path& folder) {
        for (const auto& [done, ok] : flushed) {
            if (done == folder) {
                return ok;
            }
        }
        const bool ok = FlushFileSystemOf(folder, true);
        flushed.emplace_back(folder, ok);
        return ok;
    };
    std::size_t placed = 0;
    for (StagedWrite& stage : m_Stages) {
        if (!flushedFolder(StageFolderOf(stage.File())) || !stage.Place()) {
            m_NotPlaced = stage.File();
            break;
        }
        ++placed;
    }
    const int saved = errno;
    // The names in place reach the disk too.
    for (const auto& [folder, ok] : flushed) {
        if (ok) {
            FlushFileSystemOf(folder, false);
        }
    }
    m_Stages.clear();
    errno = saved;
    return placed;
}

}  // namespace platform
