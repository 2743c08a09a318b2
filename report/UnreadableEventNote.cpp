#include "report/UnreadableEventNote.h"

std::wstring UnreadableEventNote(const std::wstring& heading, const std::vector<UnreadableFile>& files,
                                 const std::filesystem::path& dataFolder)
{
    if (files.empty()) {
        return {};
    }
    std::wstring note = heading;
    for (const UnreadableFile& file : files) {
        // The folder stands on every page; below it the name is short and whole.
        const std::filesystem::path below = file.file.lexically_relative(dataFolder);
        const bool inside = !below.empty() && *below.begin() != "..";
        note += L"\n" + UnreadableFileText({inside ? below : file.file, file.error});
    }
    return note;
}
