#pragma once
// Temporaries that killed runs left behind. Whatever the program writes in place of
// a file or folder (a report, a table, a converted folder, the settings, the
// spreadsheet report) it first writes under a stage's name (StageName.h) that
// carries its writer, then moves into place. A run killed before the move leaves the
// stage; the next write into the same folder removes those whose writer is provably
// gone, and leaves every other name alone. The program also removes them where it
// meets a folder otherwise: the data folder it opens, and its own folders at its
// start.
//
// A writer is provably gone only on this host: its stage lies on a local file system
// (LocalFileSystem.h), and its name gives this host and either another boot of it
// (every process of that boot has ended) or this boot and this process-number
// namespace with a process number that no process has. A process of another user
// still running answers that it may not be signalled, and stays a writer. A name
// that lacks any part of a stage's whole form is not a stage: it stays.

#include <filesystem>
#include <functional>

#include "platform/base/StageName.h"

namespace platform {

// Whether a stage's writer is provably gone, for a stage on a local file system or
// not.
bool StageWriterGone(const StageWriter& writer, bool onLocalFileSystem);

// Removes the stages of `folder` that `wanted` takes for its own (by their name and
// where they are) and whose writer is provably gone.
using StageFilter = std::function<bool(const StageNameParts& stage, const std::filesystem::path& entry)>;
void RemoveStaleStages(const std::filesystem::path& folder, const StageFilter& wanted);

// Whose folder holds the stages: another's (a user's), where a stage is taken for
// ours only as its kind's check says (StageCheck); or one of the program's own.
enum class FolderOwner { User, Program };
// Removes the stages of every kind in `folder` whose writer is provably gone.
void RemoveStaleTemporariesOfEveryKind(const std::filesystem::path& folder, FolderOwner owner = FolderOwner::User);

}  // namespace platform
