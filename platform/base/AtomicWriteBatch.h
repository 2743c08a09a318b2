#pragma once
// AtomicWriteBatch: files written together, each replaced as AtomicWriteFile replaces
// one (StagedWrite: a stage beside it, flushed to the disk, renamed over it), but with
// each folder flushed once for them all. Stage may be called from several threads at
// once: each stage waits for the disk on the thread that wrote it (a report's
// pictures on the threads that encode them, beside the drawing of the next), and for
// its own bytes alone, never for what other programs write to the same disk. Commit
// renames each stage into place and flushes each folder once. A file is its old self
// or whole, never half-written: a crash before the rename leaves a stage, which the
// next write of the file removes. Commit removes those of all its files at once,
// listing each folder once rather than once a file. Stages not committed are removed
// when the batch goes.

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/StagedWrite.h"

namespace platform {

class AtomicWriteBatch {
public:
    AtomicWriteBatch() = default;
    AtomicWriteBatch(const AtomicWriteBatch&) = delete;
    AtomicWriteBatch& operator=(const AtomicWriteBatch&) = delete;

    // Writes the bytes to a stage of `file` and flushes them to the disk: its number,
    // counted from 0 in the order staged; nothing (errno set) when it cannot.
    std::optional<std::size_t> Stage(const std::filesystem::path& file, std::string_view bytes);
    // Removes the stages killed writes of its files left, puts every stage in place,
    // in the order staged, and flushes their folders: how
    // many were placed (those numbered below). Fewer than staged (errno set for the
    // first not placed, whose stage and those after it are removed) when a rename fails.
    std::size_t Commit();
    // The file of the stage Commit could not place; empty when it placed all.
    const std::filesystem::path& NotPlaced() const { return m_NotPlaced; }

private:
    std::mutex m_Lock;
    std::vector<StagedWrite> m_Stages;
    std::filesystem::path m_NotPlaced;
};

}  // namespace platform
