/*
 * Removes from one folder the stages whose writers have ended. RemoveStaleStages walks the folder
 * and puts each entry through tests in turn: its type, its name, the caller's filter, and last
 * StageWriterGone. What passes them all is collected and deleted once the walk is over.
 * RemoveStaleTemporariesOfEveryKind runs the same walk with a filter built on the check of the
 * stage's kind.
 */
#include "platform/base/StaleTemporaries.h"

#include <signal.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "platform/base/Encoding.h"
#include "platform/base/LocalFileSystem.h"

namespace platform {

namespace {

// Whether no process of this namespace has the number any more. One that may not be
// signalled (EPERM) belongs to another user and still runs.
bool ProcessNumberFree(std::int64_t process)
{
    // Signal 0 delivers nothing and only asks whether the number exists. The test for a positive
    // number comes first because kill takes 0 and negative numbers for groups of processes.
    return process > 0 && ::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

// An empty folder passes; one that cannot be listed to its end does not. Links are tested for
// separately because is_regular_file follows them.
bool HoldsFilesOnly(const std::filesystem::path& folder)
{
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (!it->is_regular_file(ignored) || it->is_symlink(ignored)) {
            return false;
        }
    }
    return !error;
}

bool PassesCheck(const StageNameParts& stage, const std::filesystem::path& entry, FolderOwner owner)
{
    const StageKindRow& row = StageKindOf(stage.kind);
    if (owner == FolderOwner::Program) {
        return true;
    }
    std::error_code error;
    switch (row.check) {
    case StageCheck::None:
        return true;
    case StageCheck::FileBeside:
        return std::filesystem::is_regular_file(entry.parent_path() / ToPath(stage.target), error);
    case StageCheck::HoldsFilesOnly:
        return HoldsFilesOnly(entry);
    }
    return false;
}

}  // namespace

bool StageWriterGone(const StageWriter& writer, bool onLocalFileSystem)
{
    if (!onLocalFileSystem) {
        return false;
    }
    // A zero part stands for one that could not be learned, so two zeros must not count as a
    // match.
    const StageOrigin here = ThisStageWriter().origin;
    const StageOrigin& there = writer.origin;
    // A part that either side could not learn tells nothing: the stage stays.
    if (here.host == 0 || there.host != here.host || here.boot == 0 || there.boot == 0) {
        return false;
    }
    if (there.boot != here.boot) {
        return true;
    }
    // A process number means something only within its own namespace: 4711 may be free here and
    // running in another container.
    return here.pidNamespace != 0 && there.pidNamespace == here.pidNamespace && ProcessNumberFree(writer.process);
}

void RemoveStaleStages(const std::filesystem::path& folder, const StageFilter& wanted)
{
    // Deleting during the walk would leave it unspecified what the iterator still sees, so the
    // paths are gathered first.
    std::vector<std::filesystem::path> stale;
    // Asked once at most, and only when an entry has passed the filter.
    std::optional<bool> local;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (it->is_symlink(ignored)) {
            continue;
        }
        const bool isFolder = it->is_directory(ignored);
        if (!isFolder && !it->is_regular_file(ignored)) {
            continue;
        }
        const std::optional<StageNameParts> stage = ParseStageName(PathToUtf8(it->path().filename()), isFolder);
        if (!stage || !wanted(*stage, it->path())) {
            continue;
        }
        if (!local) {
            local = OnLocalFileSystem(folder);
        }
        if (StageWriterGone(stage->writer, *local)) {
            stale.push_back(it->path());
        }
    }
    for (const std::filesystem::path& entry : stale) {
        std::error_code ignored;
        std::filesystem::remove_all(entry, ignored);
    }
}

void RemoveStaleTemporariesOfEveryKind(const std::filesystem::path& folder, FolderOwner owner)
{
    RemoveStaleStages(folder, [owner](const StageNameParts& stage, const std::filesystem::path& entry) {
        return PassesCheck(stage, entry, owner);
    });
}

}  // namespace platform
