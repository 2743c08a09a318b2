/*
 * Collects finished stages under one lock and later renames them in the order they were added.
 * Stage does the slow writing before it takes the lock; Commit holds the lock throughout, so a
 * stage finishing meanwhile waits and joins the next batch. Grouping by folder lets the cleanup
 * and the final flush each run once per folder.
 */
#include "platform/base/AtomicWriteBatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "platform/base/Encoding.h"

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
    // A bare name such as "a.txt" has an empty parent path, which open() would refuse, so the
    // current folder stands in.
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Each folder of the stages with the names of their files in it.
std::vector<std::pair<fs::path, std::vector<std::string>>> BatchNamesByFolder(const std::vector<StagedWrite>& stages)
{
    std::vector<std::pair<fs::path, std::vector<std::string>>> folders;
    for (const StagedWrite& stage : stages) {
        fs::path folder = BatchFolderOf(stage.File());
        auto found = std::find_if(folders.begin(), folders.end(), [&folder](const auto& f) { return f.first == folder; });
        if (found == folders.end()) {
            found = folders.insert(folders.end(), {std::move(folder), {}});
        }
        found->second.push_back(PathToUtf8(stage.File().filename()));
    }
    for (auto& [folder, names] : folders) {
        std::sort(names.begin(), names.end());
    }
    return folders;
}

}  // namespace

std::optional<std::size_t> AtomicWriteBatch::Stage(const fs::path& file, std::string_view bytes)
{
    StagedWrite stage(file, bytes, true, StagedWrite::Leftovers::RemovedByCaller);
    if (!stage.Staged()) {
        return std::nullopt;
    }
    // The number is read under the same lock as the push, so another thread's push cannot shift
    // it.
    const std::lock_guard hold(m_Lock);
    m_Stages.push_back(std::move(stage));
    return m_Stages.size() - 1;
}

std::size_t AtomicWriteBatch::Commit()
{
    const std::lock_guard hold(m_Lock);
    m_NotPlaced.clear();
    for (const auto& [folder, names] : BatchNamesByFolder(m_Stages)) {
        StagedWrite::RemoveLeftovers(folder, names);
    }
    // Each stage's bytes reached the disk when it was staged.
    std::vector<fs::path> folders;
    std::size_t placed = 0;
    for (StagedWrite& stage : m_Stages) {
        // If the second of three stages fails, the count is 1 and the first file's folder is still
        // flushed below.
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
    // The flushes and the clearing of the stages may change errno, so the rename's value is kept
    // across them.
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
