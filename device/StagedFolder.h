#pragma once
// A download's folder while it is being filled: a fresh folder beside the target,
// on the same disk, that takes everything the download brings. Commit then moves
// each file into the target over the target's file of the same name, one rename
// each, so that every earlier file stays whole until its new copy is in place, and
// keeps every other entry the target holds (the user's own files in the record's
// folder stay). A download that fails or is cancelled, or a process that a signal
// ends meanwhile, removes only the stage (and the parent folders it had to make,
// when they stay empty). Folders are made with the user's umask.

#include <filesystem>
#include <vector>

#include "platform/base/StagedPath.h"

class CStagedFolder {
public:
    explicit CStagedFolder(std::filesystem::path target);
    ~CStagedFolder();
    CStagedFolder(const CStagedFolder&) = delete;
    CStagedFolder& operator=(const CStagedFolder&) = delete;

    // 0 when the stage is ready, else the error code of the failure.
    int Error() const { return m_error; }
    const std::filesystem::path& Path() const { return m_staging; }
    const std::filesystem::path& Target() const { return m_target; }

    // What Commit would replace: the stage's files whose names the target holds
    // already, relative to the target, sorted.
    std::vector<std::filesystem::path> Replaced() const;

    // Moves the stage's files into the target (see above); 0 or an error code, and
    // then FailedPath names the entry of the target that could not be written. Files
    // moved before a failure stay, each of them whole.
    int Commit();
    const std::filesystem::path& FailedPath() const { return m_failedPath; }

private:
    int MergeInto(const std::filesystem::path& from, const std::filesystem::path& into);
    void Discard();

    std::filesystem::path m_target;
    std::filesystem::path m_staging;
    std::filesystem::path m_failedPath;
    std::vector<std::filesystem::path> m_madeParents;  // innermost first
    std::vector<platform::StagedPath> m_staged;
    int m_error = 0;
    bool m_committed = false;
};
