/*
 * Recognises the folders that hold statistic data and compares terminal version texts. A data
 * folder is known by its two configuration files, a statistic folder by the suffixes of the files
 * in it. FindDataFolder climbs from a chosen path to the nearest data folder, while
 * FindBoardFolder and FindBoards look one level down for board folders and test them with the same
 * two checks, chosen by mode. Names are compared without regard to case throughout.
 */
#include "app/DataFolder.h"

#include <array>
#include <cwctype>
#include <limits>
#include <system_error>

#include "app/AppText.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"

namespace {

namespace fs = std::filesystem;

using apptext::WithSeparator;

// The error-code overload makes a failed file query count as no file instead of throwing.
bool HasFile(const fs::path& folder, const wchar_t* name) {
    std::error_code error;
    const auto found = platform::FindNoCase(folder, name);
    return found && fs::is_regular_file(*found, error);
}

// The size test comes first because the subtraction would wrap for a name shorter than the suffix.
bool EndsWithNoCase(const std::wstring& name, std::wstring_view suffix) {
    return name.size() >= suffix.size() &&
           platform::NamesEqualNoCase(std::wstring_view(name).substr(name.size() - suffix.size()), suffix);
}

using apptext::StartsWithNoCase;

// One "%d" of the version pattern: blanks, a sign, digits; nothing when no digit follows.
bool ReadNumber(const std::wstring& text, std::size_t& at, long long& value) {
    // Works on a copy of the position, so that a failed read leaves both at and value as they
    // were.
    std::size_t i = at;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    if (i >= text.size() || text[i] < L'0' || text[i] > L'9') {
        return false;
    }
    long long number = 0;
    constexpr long long kLimit = std::numeric_limits<int>::max();
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        // Capping after each digit keeps long runs from overflowing and lets callers cast to int:
        // "99999999999" gives 2147483647, and the remaining digits are still consumed.
        number = std::min(kLimit, number * 10 + (text[i] - L'0'));
    }
    value = negative ? -number : number;
    at = i;
    return true;
}

// Fields that are absent or unreadable stay 0: "V1.2.4" gives 1, 2, 4 and "1.2" gives 1, 2, 0.
// Reading stops at the first gap, so "V1.x.7" gives 1, 0, 0.
std::array<long long, 3> ReadVersion(const std::wstring& text) {
    std::array<long long, 3> fields{0, 0, 0};
    std::size_t at = 0;
    // Terminals write "V1.2.4"; some write the number alone.
    if (!text.empty() && (text[0] == L'V' || text[0] == L'v')) {
        ++at;
    }
    for (std::size_t field = 0; field < fields.size(); ++field) {
        if (field > 0) {
            if (at >= text.size() || text[at] != L'.') {
                break;
            }
            ++at;
        }
        if (!ReadNumber(text, at, fields[field])) {
            break;
        }
    }
    return fields;
}

}  // namespace

bool IsDataFolder(const std::wstring& folder) {
    if (folder.empty()) {
        return false;
    }
    const fs::path path = platform::ToPath(WithSeparator(folder));
    return HasFile(path, L"recordinfo.cfg") && HasFile(path, L"recordset.ini");
}

// One file of each suffix is enough, and their base names need not match.
bool HasStatisticFiles(const std::wstring& folder) {
    if (folder.empty()) {
        return false;
    }
    bool data = false;
    bool cfg = false;
    std::error_code error;
    for (const auto& entry : platform::ListSorted(platform::ToPath(WithSeparator(folder)))) {
        if (!entry.is_regular_file(error)) {
            continue;
        }
        const std::wstring name = platform::FromPath(entry.path().filename());
        data = data || EndsWithNoCase(name, L".data");
        cfg = cfg || EndsWithNoCase(name, L".cfg");
    }
    return data && cfg;
}

// On success folder may be rewritten to a folder above it; on failure it keeps the caller's text.
bool FindDataFolder(std::wstring& folder) {
    if (IsDataFolder(folder)) {
        return true;
    }
    // The nearest folder above that is a data folder: "data/Statistic/" is inside
    // "data", as "data/Statistic" and a block folder "data/Statistic/001" are. The
    // folder chooser completes a lone sub-folder as the user types, so a folder the
    // user meant often arrives with one or two levels below it.
    std::wstring above = folder;
    // Each round cuts the last name and the separator before it, so the text shrinks until a match
    // or no separator is left. "data/Statistic/" has its last letter at 13 and the separator
    // before that name at 4, so it becomes "data".
    for (;;) {
        const std::size_t end = above.find_last_not_of(L"/\\");
        if (end == std::wstring::npos) {
            return false;
        }
        const std::size_t last = above.find_last_of(L"/\\", end);
        if (last == std::wstring::npos) {
            return false;
        }
        above.resize(last);
        if (IsDataFolder(above)) {
            folder = std::move(above);
            return true;
        }
    }
}

// The first directory in sorted order whose name begins with "Board" decides the answer alone.
// Mode 0 asks for a data folder, any other mode for statistic files.
bool FindBoardFolder(const std::wstring& folder, int mode) {
    if (folder.empty()) {
        return false;
    }
    std::error_code error;
    for (const auto& entry : platform::ListSorted(platform::ToPath(WithSeparator(folder)))) {
        const std::wstring name = platform::FromPath(entry.path().filename());
        if (!StartsWithNoCase(name, L"Board") || !entry.is_directory(error)) {
            continue;
        }
        const std::wstring board = WithSeparator(folder) + name;
        return mode == 0 ? IsDataFolder(board) : HasStatisticFiles(board);
    }
    return false;
}

// Maps each board's number to its folder name, not its path. "Board1" and "Board01" share the
// number 1; the first one listed that passes the mode's test keeps it.
std::map<int, std::wstring> FindBoards(const std::wstring& folder, int mode) {
    std::map<int, std::wstring> boards;
    if (folder.empty()) {
        return boards;
    }
    std::error_code error;
    for (const auto& entry : platform::ListSorted(platform::ToPath(WithSeparator(folder)))) {
        const std::wstring name = platform::FromPath(entry.path().filename());
        // Reading starts after the five letters of "Board": "Board12" gives 12, and a plain
        // "Board" has no number and is skipped.
        std::size_t at = 5;
        long long number = 0;
        if (!StartsWithNoCase(name, L"Board") || !ReadNumber(name, at, number) || number < 0 ||
            !entry.is_directory(error) || boards.count(static_cast<int>(number)) != 0) {
            continue;
        }
        const std::wstring board = WithSeparator(folder) + name;
        if (mode == 0 ? IsDataFolder(board) : HasStatisticFiles(board)) {
            boards.emplace(static_cast<int>(number), name);
        }
    }
    return boards;
}

// The arrays compare field by field as numbers, so "V1.10.0" is at least "V1.9.5" although it
// sorts lower as text. An empty version counts as 0.0.0.
int IsVersionAtLeast(const std::wstring& version, const std::wstring& minimum) {
    return ReadVersion(version) >= ReadVersion(minimum) ? 1 : 0;
}
