#pragma once
// StagedWrite: a file's new contents on their way to it, the one way a file the user
// keeps is replaced (AtomicWriteFile, AtomicWriteBatch). The bytes go to a stage
// beside the file (a name of the shared stage table, kept for removal should the
// process end meanwhile), with the permissions of the file they replace; Place
// renames the stage over the file. A symbolic link is followed, so the linked file
// is the one replaced; a file the user made read-only is refused, as an in-place
// write would be. A stage never placed is removed when the object goes. Stages left
// by a write of the same file that a killed process never finished go first, or,
// for files written together, once for them all (RemoveLeftovers).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/StagedPath.h"

namespace platform {

class StagedWrite {
public:
    // Who removes the stages that killed writes of the same file left: the write
    // itself first, or its caller with those of the other files it writes
    // (RemoveLeftovers), so that a folder is listed once for many files.
    enum class Leftovers { RemovedFirst, RemovedByCaller };
    // Writes the bytes to a stage of `file`, flushed to the disk when `flush`; Staged()
    // false (errno set) when it cannot.
    StagedWrite(const std::filesystem::path& file, std::string_view bytes, bool flush,
                Leftovers leftovers = Leftovers::RemovedFirst);
    ~StagedWrite();
    StagedWrite(StagedWrite&& other) noexcept;
    StagedWrite& operator=(StagedWrite&&) = delete;
    StagedWrite(const StagedWrite&) = delete;
    StagedWrite& operator=(const StagedWrite&) = delete;

    bool Staged() const { return !m_Stage.empty(); }
    // The file it replaces (a link resolved).
    const std::filesystem::path& File() const { return m_File; }
    // Renames the stage over the file; false (errno set, the stage removed) when it
    // cannot.
    bool Place();

    // Removes from `folder` the stages that killed writes of the files named (their
    // names in it, UTF-8, sorted) left, whose writers are provably gone.
    static void RemoveLeftovers(const std::filesystem::path& folder, const std::vector<std::string>& sortedNames);

private:
    void Discard();

    std::filesystem::path m_File;
    std::filesystem::path m_Stage;  // empty once placed or discarded
    StagedPath m_Kept;
};

}  // namespace platform
