/*
 * Keeps one scratch folder per process, with an input part that is emptied between inputs and a
 * program part that lasts until the end. The first call of Get builds both and points the process
 * at the program part through an environment variable, so it has to come before the code under
 * test runs. After that a target calls Fresh and then one of the Write overloads for each input.
 */
#include "tests/fuzz/FuzzFolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "platform/base/Encoding.h"
#include "platform/base/Hourglaze.h"
#include "platform/base/ProgramFolder.h"

namespace fuzz {
namespace fs = std::filesystem;

namespace {

// An empty variable counts as unset.
fs::path MemoryRoot() {
    if (const char* chosen = std::getenv("ONDRAVA_FUZZ_TMP"); chosen != nullptr && *chosen != '\0') {
        return chosen;
    }
    std::error_code error;
    if (fs::is_directory("/dev/shm", error)) {
        return "/dev/shm";
    }
    return fs::temp_directory_path();
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

}  // namespace

FuzzFolder& FuzzFolder::Get() {
    static FuzzFolder folder;
    return folder;
}

// m_input and m_program are built from m_root, so m_root must stay declared first in the class.
FuzzFolder::FuzzFolder()
    : m_root(MemoryRoot() / ("ondrava-fuzz-" + std::to_string(::getpid()))),
      m_input(m_root / "input"),
      m_program(m_root / "program") {
    // A process that aborted leaves its folder behind, and a later one can get the same id.
    // create_symlink below would throw if the old link were still there.
    fs::remove_all(m_root);
    fs::create_directories(m_input);
    fs::create_directories(m_program);
    fs::create_symlink("/dev/null", m_program / "OndravaLog.log");
    ::setenv(platform::kProgramFolderVariable, m_program.c_str(), 1);
    // The busy indicator of a process without windows keeps every note it is given;
    // over a million inputs that is memory growing without end, and every input would
    // look like a leak to the fuzzer.
    static platform::SilentHourglaze quiet;
    platform::SetHourglaze(&quiet);
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
FuzzFolder::~FuzzFolder() {
    std::error_code error;
    fs::remove_all(m_root, error);
}

const fs::path& FuzzFolder::Fresh() {
    std::error_code error;
    fs::remove_all(m_input, error);
    fs::create_directories(m_input);
    return m_input;
}

// The path is not checked here, unlike in the overload for named files: the drive target uses
// "../mountinfo" to write beside the input folder. A failed write throws.
void FuzzFolder::Write(std::string_view relativeUtf8, const std::optional<std::string>& bytes) const {
    if (!bytes) {
        return;
    }
    const fs::path file = m_input / platform::ToPath(relativeUtf8);
    fs::create_directories(file.parent_path());
    WriteBytes(file, *bytes);
}

std::size_t FuzzFolder::Write(const std::vector<NamedFile>& files) const {
    std::size_t written = 0;
    for (const NamedFile& file : files) {
        const fs::path relative = platform::ToPath(std::string_view(file.path));
        std::size_t levels = 0;
        bool inside = !file.path.empty() && relative.is_relative() && file.path.find('\0') == std::string::npos;
        for (const fs::path& part : relative) {
            // Counts levels only while the path is still acceptable: "a/b/c/d" passes, "a/b/c/d/e"
            // does not. A trailing slash yields an empty last part, so "a/" is refused too.
            inside = inside && part != ".." && part != "." && !part.empty() && ++levels <= 4;
        }
        if (!inside) {
            continue;
        }
        const fs::path path = m_input / relative;
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        // Paths come from the fuzzer, so a clash, such as "a" written as a file and then "a/b",
        // skips that file and does not end the run.
        if (error || fs::is_directory(path, error)) {
            continue;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
        written += out ? 1 : 0;
    }
    return written;
}

// Only the file name is kept, so resources from different source folders share one level and a
// later one replaces its namesake.
void FuzzFolder::ProvideResource(std::string_view sourceRelativeUtf8) const {
    const fs::path source = platform::ToPath(std::string_view(ONDRAVA_SOURCE_DIR)) / platform::ToPath(sourceRelativeUtf8);
    fs::copy_file(source, m_program / source.filename(), fs::copy_options::overwrite_existing);
}

}  // namespace fuzz
