#pragma once
// The question the device dialog asks before a download replaces files in a
// record's folder: it names the folder and what would be replaced (every name when
// there are a few, else how many and the first), and says that the folder's other
// files stay. Nothing is replaced unless the user says Yes.

#include <filesystem>
#include <string>
#include <vector>

namespace device {

// names: the files to be replaced, relative to the folder, in the order told.
std::wstring DownloadReplaceQuestion(const std::filesystem::path& folder,
                                     const std::vector<std::filesystem::path>& names);

}  // namespace device
