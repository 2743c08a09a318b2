/*
 * Judges an office installation by the files beside its executable, and builds lock file names by
 * string alone.
 */
#include "app/WindowlessOffice.h"

#include <system_error>

bool IsWindowlessOffice(const std::filesystem::path& executable) {
    const std::filesystem::path folder = executable.parent_path();
    std::error_code error;
    if (executable.empty() || !std::filesystem::is_regular_file(folder / "soffice.bin", error)) {
        return false;
    }
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().filename().string().starts_with("libvclplug_")) {
            return false;
        }
    }
    // A folder that could not be listed to its end gives false, since a window plugin may be among
    // the unread entries.
    return !error;
}

// For "/tmp/a.odt" this gives "/tmp/.~lock.a.odt#".
std::filesystem::path OfficeLockFile(const std::filesystem::path& document) {
    return document.parent_path() / (".~lock." + document.filename().string() + "#");
}
