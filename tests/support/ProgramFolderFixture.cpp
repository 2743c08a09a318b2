#include "tests/support/ProgramFolderFixture.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/base/ProgramFolder.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// The resource files the build puts beside the program, as the source tree holds them.
const fs::path kShippedResources = fs::path(ONDRAVA_SOURCE_DIR) / "resources";

}  // namespace

fs::path BuildProgramFolder() { return ONDRAVA_BUILD_PROGRAM_DIR; }

fs::path CopyProgramFolder(const fs::path& folder, Programs programs) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(BuildProgramFolder(), ignored)) {
        const fs::path name = entry.path().filename();
        const bool isProgram = entry.is_regular_file() && (fs::status(entry.path()).permissions() &
                                                           fs::perms::owner_exec) != fs::perms::none;
        if (name.string().find(".so") != std::string::npos) {
            // The shared libraries are the build's own, linked rather than copied: a
            // library the program loads at run time from its folder (the viewer) is
            // found there, with the libraries beside it that it needs.
            fs::create_symlink(entry.path(), folder / name, ignored);
            continue;
        }
        if (isProgram) {
            // A program takes the folder its file lies in, links followed, as its own:
            // a hard link lies in the copy.
            if (programs == Programs::Included) {
                std::error_code linked;
                fs::create_hard_link(entry.path(), folder / name, linked);
                if (linked) {
                    fs::copy_file(entry.path(), folder / name, fs::copy_options::overwrite_existing);
                }
            }
            continue;
        }
        // Of the rest, what the build put there: the files of the program's own runs
        // (its settings, its log, crash dumps) stay behind.
        if (fs::exists(kShippedResources / name)) {
            fs::copy(entry.path(), folder / name,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing, ignored);
        }
    }
    // The language list as it ships: the program run from build/bin by hand stores
    // the language chosen there.
    const fs::path languages = fs::path("Language") / "Language.xml";
    fs::copy_file(kShippedResources / languages, folder / languages,
                  fs::copy_options::overwrite_existing, ignored);
    return folder;
}

fs::path PrepareProgramFolder() {
    // Without the override the program folder is the test executable's own folder,
    // which must never be emptied.
    const char* overridden = std::getenv(platform::kProgramFolderVariable);
    if (overridden == nullptr || *overridden == '\0') {
        throw std::runtime_error(std::string("run the tests through ctest, or set ") +
                                 platform::kProgramFolderVariable + " to a scratch folder");
    }
    return CopyProgramFolder(platform::ProgramFolder(), Programs::LeftOut);
}

}  // namespace testsupport
