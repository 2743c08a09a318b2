/*
 * Builds the note text by joining a heading with one line per file, after shortening each path to
 * its part below the data folder.
 */
#include "report/UnreadableEventNote.h"

namespace {

// The folder stands on every page; below it the name is short and whole.
std::filesystem::path NamedBelowFolder(const std::filesystem::path& file, const std::filesystem::path& dataFolder)
{
    // Works on the path text alone, without touching the disk. A file elsewhere gives an empty
    // path or one that starts with "..", and is then named in full.
    const std::filesystem::path below = file.lexically_relative(dataFolder);
    const bool inside = !below.empty() && *below.begin() != "..";
    return inside ? below : file;
}

}  // namespace

std::wstring UnreadableEventNote(const std::wstring& heading, const std::vector<UnreadableFile>& files,
                                 const std::filesystem::path& dataFolder)
{
    if (files.empty()) {
        return {};
    }
    std::wstring note = heading;
    for (const UnreadableFile& file : files) {
        note += L"\n" + UnreadableFileText({NamedBelowFolder(file.file, dataFolder), file.error});
    }
    return note;
}

std::wstring DamagedSOENote(const std::wstring& heading, const std::filesystem::path& file, const SOEDamage& damage,
                            const std::filesystem::path& dataFolder)
{
    return heading + L"\n" + SOEDamageText(NamedBelowFolder(file, dataFolder), damage);
}
