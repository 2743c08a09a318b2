/*
 * Finds the user's home and documents folders by trying sources in order, each used only if it
 * gives a usable path. DocumentsFolder starts from HomeFolder, since both the configuration file
 * and the fallbacks are looked up from there.
 */
#include "platform/base/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// An unset and an empty variable both give an empty path. The bytes pass through u8string so that
// the path takes them as UTF-8.
fs::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? fs::path(std::u8string(value, value + std::char_traits<char>::length(value)))
                                              : fs::path();
}

fs::path ConfigFolder(const fs::path& home) {
    // An empty path is not absolute, so this one test covers an unset variable and a relative
    // value.
    const fs::path config = FromEnvironment("XDG_CONFIG_HOME");
    return config.is_absolute() ? config : home / ".config";
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs: a quoted absolute path, or one
// below "$HOME/"; the home folder itself means the desktop has no such folder.
fs::path ConfiguredDocuments(const fs::path& home) {
    std::ifstream file(ConfigFolder(home) / "user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    while (std::getline(file, line)) {
        // The key ends with the opening quote. The length test keeps a line that stops there from
        // passing that quote off as the closing one, which would make the length below wrap round.
        if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"') {
            continue;
        }
        const std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        fs::path folder;
        if (value.starts_with("$HOME/")) {
            // Skips the six characters of "$HOME/".
            folder = home / fs::path(std::u8string(value.begin() + 6, value.end()));
        } else if (value.starts_with("/")) {
            folder = fs::path(std::u8string(value.begin(), value.end()));
        }
        std::error_code error;
        // equivalent gives false with an error for a missing folder, which is_directory then turns
        // down; the loop goes on to later lines.
        if (!folder.empty() && !fs::equivalent(folder, home, error) && fs::is_directory(folder, error)) {
            return folder;
        }
    }
    return {};
}

}  // namespace

fs::path HomeFolder() {
    if (fs::path home = FromEnvironment("HOME"); home.is_absolute()) {
        return home;
    }
    // Without HOME (a program started with a bare environment) the user's entry.
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return fs::path(std::u8string(found->pw_dir, found->pw_dir + std::char_traits<char>::length(found->pw_dir)));
    }
    return {};
}

fs::path DocumentsFolder() {
    const fs::path home = HomeFolder();
    if (home.empty()) {
        return {};
    }
    if (fs::path configured = ConfiguredDocuments(home); !configured.empty()) {
        return configured;
    }
    std::error_code error;
    return fs::is_directory(home / "Documents", error) ? home / "Documents" : home;
}

}  // namespace platform
