#pragma once
// Where a path really leads: every symbolic link on it followed (the last name's
// too), the names not there yet kept as given. A writer stages beside this, on the
// disk of the real target (a link to another disk or to a network mount followed),
// so that its rename is one step there.

#include <filesystem>

namespace platform {

std::filesystem::path RealPath(const std::filesystem::path& path);

}  // namespace platform
