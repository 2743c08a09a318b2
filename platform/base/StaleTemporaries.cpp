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

namespace {

constexpr std::string_view kDocumentPrefix = ".~ZVRtf";
constexpr std::string_view kTablePrefix = ".~Tabulist";
constexpr std::string_view kTemporarySuffix = ".tmp";

bool EightHexDigits(std::string_view tail) { return tail.size() == 8 && IsHexadecimalTail(tail); }
bool SixLetters(std::string_view tail) { return tail.size() == 6 && IsAlphanumericTail(tail); }

// A name "<head><marker><process>-<tail>" whose head `head` accepts (the named one, or
// any that is not empty): the process; nothing otherwise.
std::optional<std::int64_t> WriterAfter(std::string_view name, std::string_view head, std::string_view marker,
                                        bool (*tail)(std::string_view))
{
    const std::size_t at = head.empty() ? name.rfind(marker) : head.size();
    if (at == std::string_view::npos || at == 0 || (!head.empty() && !name.starts_with(head))) {
        return std::nullopt;
    }
    return WriterInName(name.substr(at), marker, "", tail);
}

bool HoldsFilesOnly(const std::filesystem::path& folder)
{
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (!it->is_regular_file(ignored) || it->is_symlink(ignored)) {
            return false;
        }
    }
    return !error;
}

// The folder name's hidden form: ".<folder>" (any hidden name for "").
bool HiddenHead(std::string_view name, std::string_view folder, std::string& head)
{
    if (!name.starts_with('.')) {
        return false;
    }
    head = folder.empty() ? std::string() : "." + std::string(folder);
    return true;
}

}  // namespace

std::optional<std::int64_t> ReportDocumentWriter(std::string_view name)
{
    if (name.size() == kDocumentPrefix.size() + 8 + kTemporarySuffix.size() && name.starts_with(kDocumentPrefix) &&
        name.ends_with(kTemporarySuffix) && EightHexDigits(name.substr(kDocumentPrefix.size(), 8))) {
        return 0;
    }
    return WriterInName(name, kDocumentPrefix, kTemporarySuffix, EightHexDigits);
}

std::optional<std::int64_t> TableWriter(std::string_view name)
{
    return WriterInName(name, kTablePrefix, kTemporarySuffix, IsDecimalTail);
}

std::optional<std::int64_t> ReportStageWriter(std::string_view name, std::string_view folder)
{
    std::string head;
    return HiddenHead(name, folder, head) ? WriterAfter(name, head, ".tmp-", IsDecimalTail) : std::nullopt;
}

std::optional<std::int64_t> ConversionWriter(std::string_view name, std::string_view folder)
{
    std::string head;
    if (!HiddenHead(name, folder, head)) {
        return std::nullopt;
    }
    constexpr std::string_view kMarker = ".converting-";
    // An older version's name holds no process: it is ours only by the folder's name.
    if (!head.empty() && name.starts_with(head) && name.substr(head.size()).starts_with(kMarker) &&
        SixLetters(name.substr(head.size() + kMarker.size()))) {
        return 0;
    }
    return WriterAfter(name, head, kMarker, SixLetters);
}

std::optional<std::int64_t> ReplacementWriter(std::string_view name, std::string_view file)
{
    return WriterAfter(name, file, ".tmp-", IsDecimalTail);
}

void RemoveStaleTemporariesOfEveryKind(const std::filesystem::path& folder, FolderOwner owner)
{
    RemoveStaleTemporaries(folder, [&](std::string_view name) -> std::optional<std::int64_t> {
        if (auto writer = ReportDocumentWriter(name)) {
            return writer;
        }
        if (auto writer = TableWriter(name)) {
            return writer;
        }
        const std::optional<std::int64_t> writer = ReplacementWriter(name);
        if (!writer || owner == FolderOwner::Program) {
            return writer;
        }
        // In a user's folder only beside its file: the name tells nothing else of it.
        std::error_code error;
        const std::string_view file = name.substr(0, name.rfind(".tmp-"));
        return std::filesystem::is_regular_file(folder / ToPath(file), error) ? writer : std::nullopt;
    });
    RemoveStaleTemporaries(
        folder,
        [&](std::string_view name) -> std::optional<std::int64_t> {
            std::optional<std::int64_t> writer = ConversionWriter(name);
            if (!writer) {
                writer = ReportStageWriter(name);
            }
            // In a user's folder only one that holds files alone, as ours do.
            return writer && (owner == FolderOwner::Program || HoldsFilesOnly(folder / ToPath(name))) ? writer
                                                                                                     : std::nullopt;
        },
        true);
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
