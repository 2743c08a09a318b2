#pragma once
// The one question a report asks before it replaces files already in its folder
// (the RTF file of its name, the pictures of the spreadsheet report's names), whatever
// else the folder holds: it names the folder, and where the folder's name leads when
// it is a link to another folder, and what would be replaced, every name when there
// are a few, else how many and the first. Nothing is replaced unless the user says Yes.

#include <filesystem>
#include <string>
#include <vector>

// The question for the files of `names` (by name, in the order told) in `folder`.
std::wstring ReplaceQuestion(const std::filesystem::path& folder, const std::vector<std::wstring>& names);
