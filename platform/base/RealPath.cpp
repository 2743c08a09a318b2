/*
 * Resolves a path with weakly_canonical and returns it as given when that reports an error.
 */
#include "platform/base/RealPath.h"

#include <system_error>

namespace platform {

std::filesystem::path RealPath(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    return error ? path : real;
}

}  // namespace platform
