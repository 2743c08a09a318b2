#pragma once
// Moving a finished file to a name no other file has: the name wanted, or that name
// with "(2)", "(3)"... before its extension. An existing file is never replaced, so
// a report written twice within its name's second keeps both copies.

#include <filesystem>
#include <optional>

namespace platform {

// Renames `from` to the first free name of `target`; the name it took, or nothing
// with errno telling why (EEXIST when every name up to "(1000)" is taken).
std::optional<std::filesystem::path> MoveToUniqueName(const std::filesystem::path& from,
                                                      const std::filesystem::path& target);

}  // namespace platform
