/*
 * Gives a test a uniquely named folder that lasts as long as its object, with helpers to build
 * paths and fill files in it. Failing to make the folder or write a file throws, while cleaning up
 * ignores errors because a destructor must not throw.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

#include "platform/base/Encoding.h"

namespace testsupport {

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path()) {}

TempDir::TempDir(const std::filesystem::path& under) {
    // mkdtemp replaces the six X characters in place, so the name needs a writable buffer, which
    // afterwards holds the real path.
    std::string pattern = (under / "ondrava-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Tests may leave read-only files and folders behind on purpose.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // Each folder is opened up before the iterator's next increment tries to enter it;
        // otherwise the files inside an unreadable folder would not be reached.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path TempDir::operator/(std::string_view relativeUtf8) const {
    return m_path / platform::ToPath(relativeUtf8);
}

std::filesystem::path TempDir::Write(std::string_view relativeUtf8, std::string_view bytes) const {
    std::filesystem::path file = *this / relativeUtf8;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    return file;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testsupport
