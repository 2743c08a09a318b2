#pragma once
// Each way a data file the program has shown goes from under it: cut to nothing,
// removed, or rewritten where it lies with as many bytes (same size, other contents).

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

}  // namespace testsupport
