#include "platform/base/AtomicWriteBatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Flushes the folder's entries (the names renamed into it) to the disk.
void FlushBatchFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    ::fsync(fd);
    ::close(fd);
}

fs::path BatchFolderOf(const fs::path& file)
{
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

}  // namespace

std::optional<std::size_t> AtomicWriteBatch::Stage(const fs::path& file, std::string_view bytes)
{
    StagedWrite stage(file, bytes, true);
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
    // Each stage's bytes reached the disk when it was staged.
    std::vector<fs::path> folders;
    std::size_t placed = 0;
    for (StagedWrite& stage : m_Stages) {
        if (!stage.Place()) {
            m_NotPlaced = stage.File();
            break;
        }
        ++placed;
        fs::path folder = BatchFolderOf(stage.File());
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(std::move(folder));
        }
    }
    const int saved = errno;
    // The names in place reach the disk too.
    for (const fs::path& folder : folders) {
        FlushBatchFolder(folder);
    }
    m_Stages.clear();
    errno = saved;
    return placed;
}

}  // namespace platform
