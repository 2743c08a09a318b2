#pragma once
// Temporaries that killed runs left behind. Whatever the program writes in place of
// a file or folder (a report, a table, a converted folder, the settings, the
// spreadsheet report) it first writes under a temporary name that carries the
// writing process's number, then moves into place. A run killed before the move
// leaves the temporary; the next write into the same folder removes those of ours
// whose process has ended, and leaves every other name, and the temporaries of
// runs still going, alone.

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
