#pragma once
// The words a report says of what its folder holds where its files go, before
// anything is written: the one question it asks before it replaces files already
// there (the RTF file of its name, the pictures of the spreadsheet report's names),
// and what it tells of folders of the user's standing there, which it never
// replaces. Both name the folder, and where the folder's name leads when it is a
// link to another folder, and the names, every name when there are a few, else how
// many and the first. Nothing is replaced unless the user says Yes.

#include <filesystem>
#include <string>
#include <vector>

// The question for the files of `names` (by name, in the order told) in `folder`.
std::wstring ReplaceQuestion(const std::filesystem::path& folder, const std::vector<std::wstring>& names);

// The folders of `names` in `folder` that stand where files of the report go: they
// stay, and the user is asked for another folder.
std::wstring FoldersInTheWayText(const std::filesystem::path& folder, const std::vector<std::wstring>& names);
