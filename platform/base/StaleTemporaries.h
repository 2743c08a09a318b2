#pragma once
// Temporaries that killed runs left behind. Whatever the program writes in place of
// a file or folder (a report, a table, a converted folder, the settings, the
// spreadsheet report) it first writes under a temporary name that carries the
// writing process's number, then moves into place. A run killed before the move
// leaves the temporary; the next write into the same folder removes those of ours
// whose process has ended, and leaves every other name, and the temporaries of
// runs still going, alone. The program also removes them where it meets a folder
// otherwise: the data folder it opens, and its own folders at its start.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace platform {

// The process that wrote an entry, by its name: nothing for a name that is not one
// of the caller's temporaries; 0 for one of an older version, whose name carries no
// process number (its writer is long gone).
using TemporaryWriter = std::function<std::optional<std::int64_t>(std::string_view name)>;

// Removes the entries of `folder` that `writerOf` names temporaries of an ended
// process: files, or folders with what they hold when `folders`.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const TemporaryWriter& writerOf,
                            bool folders = false);

// The temporaries of each kind the program writes, by their names:
//   ".~ZVRtf<process>-<8 hex digits>.tmp"          a report document (a file)
//   ".~Tabulist<process>-<number>.tmp"             an exported table (a file)
//   ".<folder>.tmp-<process>-<number>"             a spreadsheet report's stage (a folder)
//   ".<folder>.converting-<process>-<6 letters>"   a conversion's work folder (a folder)
//   "<file>.tmp-<process>-<number>"                a file replaced whole (a file)
// Older versions named the first and the fourth without the process; the fourth is
// taken for ours then only where its folder is named.
std::optional<std::int64_t> ReportDocumentWriter(std::string_view name);
std::optional<std::int64_t> TableWriter(std::string_view name);
// Of the folder `folder` ("" for any folder).
std::optional<std::int64_t> ReportStageWriter(std::string_view name, std::string_view folder = "");
std::optional<std::int64_t> ConversionWriter(std::string_view name, std::string_view folder = "");
// Of the file `file` ("" for any file).
std::optional<std::int64_t> ReplacementWriter(std::string_view name, std::string_view file = "");

// Whose folder holds the temporaries: another's (a user's) folder, where a file
// replaced whole is only one whose file is beside it and a folder only one that holds
// nothing but files, as ours do; or one of the program's own.
enum class FolderOwner { User, Program };
// Removes the temporaries of every kind in `folder` whose process has ended.
void RemoveStaleTemporariesOfEveryKind(const std::filesystem::path& folder, FolderOwner owner = FolderOwner::User);

// The process number of a name "<prefix><process>-<tail><suffix>" whose tail `tail`
// accepts; nothing for any other name.
std::optional<std::int64_t> WriterInName(std::string_view name, std::string_view prefix, std::string_view suffix,
                                         bool (*tail)(std::string_view));

// Tails of temporary names: decimal digits; letters and digits; hexadecimal digits;
// each at least one character.
bool IsDecimalTail(std::string_view text);
bool IsAlphanumericTail(std::string_view text);
bool IsHexadecimalTail(std::string_view text);

}  // namespace platform
