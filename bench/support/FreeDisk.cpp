/*
 * Compares the space available to an unprivileged process with the bytes asked for; a failed query
 * counts as too little and prints the same message.
 */
#include "bench/support/FreeDisk.h"

#include <cstdio>
#include <system_error>

bool EnoughFreeDisk(const std::filesystem::path& folder, std::uint64_t bytes)
{
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(folder, error);
    if (!error && space.available >= bytes) {
        return true;
    }
    std::fprintf(stderr, "not enough free disk in %s: %.0f MB needed\n", folder.c_str(), static_cast<double>(bytes) / 1e6);
    return false;
}
