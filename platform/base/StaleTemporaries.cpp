#include "platform/base/StaleTemporaries.h"

#include <signal.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>
#include <vector>

#include "platform/base/Encoding.h"

namespace platform {

namespace {

bool AllOf(std::string_view text, int (*test)(int))
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

// Whether no process has the number any more (one that cannot be asked may still run).
bool ProcessEnded(std::int64_t process)
{
    return process == 0 || (process > 0 && ::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH);
}

}  // namespace

bool IsDecimalTail(std::string_view text) { return AllOf(text, ::isdigit); }
bool IsAlphanumericTail(std::string_view text) { return AllOf(text, ::isalnum); }
bool IsHexadecimalTail(std::string_view text) { return AllOf(text, ::isxdigit); }

std::optional<std::int64_t> WriterInName(std::string_view name, std::string_view prefix, std::string_view suffix,
                                         bool (*tail)(std::string_view))
{
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) {
        return std::nullopt;
    }
    const std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const std::size_t dash = middle.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 9 || !IsDecimalTail(middle.substr(0, dash)) ||
        !tail(middle.substr(dash + 1))) {
        return std::nullopt;
    }
    std::int64_t process = 0;
    std::from_chars(middle.data(), middle.data() + dash, process);
    return process > 0 ? std::optional<std::int64_t>(process) : std::nullopt;
}

void RemoveStaleTemporaries(const std::filesystem::path& folder, const TemporaryWriter& writerOf, bool folders)
{
    std::vector<std::filesystem::path> stale;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::optional<std::int64_t> writer = writerOf(PathToUtf8(it->path().filename()));
        std::error_code ignored;
        const bool kind = folders ? it->is_directory(ignored) && !it->is_symlink(ignored)
                                  : it->is_regular_file(ignored) && !it->is_symlink(ignored);
        if (writer && kind && ProcessEnded(*writer)) {
            stale.push_back(it->path());
        }
    }
    for (const std::filesystem::path& entry : stale) {
        std::error_code ignored;
        std::filesystem::remove_all(entry, ignored);
    }
}

}  // namespace platform
