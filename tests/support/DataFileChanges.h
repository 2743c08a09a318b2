#pragma once
// Each way a data file the program has shown goes from under it: cut to nothing,
// removed, or rewritten where it lies with as many bytes (same size, other contents).
// And what may be done to its links, permissions and times while it is in use, of
// which only a new modification time makes it another file than the one read.

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <ios>
#include <string>

namespace testsupport {

struct DataFileChange {
    const char* name;
    void (*apply)(const std::filesystem::path& file);
};

inline constexpr DataFileChange kDataFileChanges[] = {
    {"cut to nothing", [](const std::filesystem::path& file) { std::filesystem::resize_file(file, 0); }},
    {"removed", [](const std::filesystem::path& file) { std::filesystem::remove(file); }},
    {"rewritten where it lies", [](const std::filesystem::path& file) {
         const std::string bytes(static_cast<std::size_t>(std::filesystem::file_size(file)), 'x');
         std::fstream(file, std::ios::binary | std::ios::in | std::ios::out)
             .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
     }},
};

// Sets the file's access or modification time five seconds on from now.
inline void SetTimeOnward(const std::filesystem::path& file, bool access)
{
    timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
    timespec& changed = times[access ? 0 : 1];
    ::clock_gettime(CLOCK_REALTIME, &changed);
    changed.tv_sec += 5;
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
}

struct DataFileMetadataChange {
    const char* name;
    void (*apply)(const std::filesystem::path& file);
    bool lost;  // whether the file is no longer the one read
};

inline constexpr DataFileMetadataChange kDataFileMetadataChanges[] = {
    {"hard-linked as a backup (cp -al)",
     [](const std::filesystem::path& file) {
         std::filesystem::create_hard_link(file, std::filesystem::path(file).concat(".backup"));
     },
     false},
    {"its permissions changed (chmod)",
     [](const std::filesystem::path& file) {
         std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read,
                                      std::filesystem::perm_options::replace);
     },
     false},
    {"its access time changed (touch -a)", [](const std::filesystem::path& file) { SetTimeOnward(file, true); },
     false},
    {"its modification time changed, the size kept (touch -m)",
     [](const std::filesystem::path& file) { SetTimeOnward(file, false); }, true},
};

}  // namespace testsupport
