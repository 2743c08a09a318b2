#include "core/TypedFolder.h"

#include <filesystem>
#include <system_error>

#include "core/SystemErrorText.h"
#include "platform/base/Encoding.h"

namespace fs = std::filesystem;

namespace {

// The file of the path that stands where a folder is to be: the nearest of the folder
// and its parents that exists, when it is no folder; else the folder itself.
fs::path InTheWay(const fs::path& folder)
{
    for (fs::path at = folder; !at.empty(); at = at.parent_path()) {
        std::error_code error;
        const fs::file_status status = fs::status(at, error);
        if (fs::exists(status)) {
            return fs::is_directory(status) ? folder : at;
        }
        if (at == at.parent_path()) {
            break;
        }
    }
    return folder;
}

}  // namespace

std::optional<std::wstring> MakeTypedFolder(const std::wstring& folder, unsigned leadTextId)
{
    const fs::path path = platform::ToPath(folder);
    std::error_code error;
    fs::create_directories(path, error);
    if (!error) {
        return std::nullopt;
    }
    return JoinFailureText(leadTextId, error.value(), platform::FromPath(InTheWay(path)));
}
