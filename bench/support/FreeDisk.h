#pragma once
// The free-disk check every benchmark makes before it writes its data.

#include <cstdint>
#include <filesystem>

// Whether the file system of `folder` has `bytes` free. When it has not (or cannot be
// asked), standard error hears how much is needed where, and the answer is false.
bool EnoughFreeDisk(const std::filesystem::path& folder, std::uint64_t bytes);
