/*
 * Finds files by name without regard to case, lists folders in a repeatable order, and reads and
 * writes whole files. One case-folding function underlies the comparison that both orders the
 * listing and decides a match. Path resolution runs the lookup on one component after another
 * until one is missing. Reading and writing are handed to DataFile and StagedWrite.
 */
#include "platform/base/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cwctype>

#include "platform/base/DataFile.h"
#include "platform/base/Encoding.h"
#include "platform/base/StagedWrite.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

wchar_t FoldCase(wchar_t c) {
    if (c >= L'A' && c <= L'Z') {
        return static_cast<wchar_t>(c - L'A' + L'a');
    }
    // Only letters beyond ASCII depend on the locale, through towlower.
    return c < 0x80 ? c : static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

std::vector<std::wstring> SplitRelative(std::wstring_view relative) {
    std::vector<std::wstring> parts;
    std::wstring current;
    for (wchar_t c : relative) {
        // Empty parts are dropped, so "/a//b\c" gives a, b, c, and a leading separator does not
        // make the path absolute.
        if (c == L'/' || c == L'\\') {
            if (!current.empty()) {
                parts.push_back(std::move(current));
                // A moved-from string has no guaranteed content, so it is emptied before the next
                // part.
                current.clear();
            }
        } else {
            current += c;
        }
    }
    if (!current.empty()) {
        parts.push_back(std::move(current));
    }
    return parts;
}

}  // namespace

int CompareNoCase(std::wstring_view a, std::wstring_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const wchar_t x = FoldCase(a[i]);
        const wchar_t y = FoldCase(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool NamesEqualNoCase(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

std::vector<fs::directory_entry> ListSorted(const fs::path& folder) {
    std::error_code error;
    return ListSorted(folder, error);
}

std::vector<fs::directory_entry> ListSorted(const fs::path& folder, std::error_code& error) {
    std::vector<std::pair<std::wstring, fs::directory_entry>> named;
    error.clear();
    // An error midway ends the loop; the entries read until then are still sorted and returned.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        named.emplace_back(FromPath(it->path().filename()), *it);
    }
    std::sort(named.begin(), named.end(), [](const auto& x, const auto& y) {
        const int order = CompareNoCase(x.first, y.first);
        // Names equal but for case fall back to exact order ("README" before "readme"), so the
        // first match does not depend on the order the disk lists them.
        return order != 0 ? order < 0 : x.first < y.first;
    });
    std::vector<fs::directory_entry> entries;
    entries.reserve(named.size());
    for (auto& item : named) {
        entries.push_back(std::move(item.second));
    }
    return entries;
}

std::optional<fs::path> FindNoCase(const fs::path& folder, std::wstring_view name) {
    std::error_code error;
    const fs::path exact = folder / ToPath(name);
    if (fs::exists(exact, error)) {
        return exact;
    }
    for (const auto& entry : ListSorted(folder)) {
        if (NamesEqualNoCase(FromPath(entry.path().filename()), name)) {
            return entry.path();
        }
    }
    return std::nullopt;
}

fs::path ResolveNoCase(const fs::path& base, std::wstring_view relative) {
    fs::path current = base;
    bool exists = true;
    for (const std::wstring& part : SplitRelative(relative)) {
        if (exists) {
            if (auto found = FindNoCase(current, part)) {
                current = *found;
                continue;
            }
            // Nothing can exist below a missing component, so the rest is appended unsearched:
            // with only "Data" in base, "data/new/x.ini" gives base/Data/new/x.ini.
            exists = false;
        }
        current /= ToPath(part);
    }
    return current;
}

std::optional<std::string> ReadFileBytes(const fs::path& file) { return DataFile::ReadAll(file); }

bool AtomicWriteFile(const fs::path& file, std::string_view bytes) {
    StagedWrite stage(file, bytes, true);
    return stage.Place();
}

}  // namespace platform
