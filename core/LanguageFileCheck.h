#pragma once
// The program's language files that are there but damaged: the language list and
// the chosen language's packs (the program's texts, the viewer's, the table
// library's, the report texts and the spreadsheet report's template). A reader that
// meets such a file falls back on the built-in texts without a word, so the user is
// told once, at the start, which of the program's own files are damaged. A file that
// is missing is no damage: the built-in texts stand in for it by design.

#include <filesystem>
#include <string>
#include <vector>

struct DamagedLanguageFile {
    std::filesystem::path file;
    // The line of the first fault of a file that is no well-formed XML; 0 for one
    // whose root is not `root`; -1 for one that cannot be read at all.
    int line = 0;
    std::string root;

    bool operator==(const DamagedLanguageFile&) const = default;
};

std::vector<DamagedLanguageFile> FindDamagedLanguageFiles();

// One line for each, in the language the program runs in.
std::wstring DamagedLanguageFilesText(const std::vector<DamagedLanguageFile>& files);
