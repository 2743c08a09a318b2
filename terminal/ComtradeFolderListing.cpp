/*
 * Lists the records in the sub-folders of a terminal folder's COMTRADE folder and pairs each
 * configuration with its data and side file. Construction watches the root and lists everything;
 * LookAgain later takes the watch's notices and has ListFolders keep or relist each folder,
 * handing back the configurations that went. Both paths meet in ListFolder, which reads record
 * times through ParseComtradeRecordName and finds companion files through FolderNames. The queries
 * read only m_Folders, whose first entry is the COMTRADE folder itself and carries no records.
 * FindRecord works without a listing object, on one folder read for that call.
 */
#include "terminal/ComtradeFolderListing.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <unordered_set>

#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/base/LocalTime.h"

namespace {

namespace fs = std::filesystem;

// Digits only, as the record name's fields are.
bool ComtradeNameNumber(std::wstring_view text, int& value)
{
    value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            return false;
        }
        // Cannot overflow: the longest piece the caller cuts is the four-digit year.
        value = value * 10 + (c - L'0');
    }
    return true;
}

// The entries of one folder's listing, in its sorted order, found by name as
// platform::FindNoCase finds one: the exact name, else the first equal to it without
// regard to case.
class FolderNames {
public:
    // Keeps a reference to the entries, so the vector must outlive this object and stay unchanged;
    // index i means the same file in both lists.
    explicit FolderNames(const std::vector<fs::directory_entry>& entries) : m_Entries(entries)
    {
        m_Names.reserve(entries.size());
        for (const fs::directory_entry& entry : entries) {
            m_Names.push_back(platform::FromPath(entry.path().filename()));
        }
    }

    const std::wstring& Name(std::size_t at) const { return m_Names[at]; }

    // The index of the name found; nothing when none is.
    std::optional<std::size_t> Find(const std::wstring& name) const
    {
        // The binary search needs the names ordered by CompareNoCase, the order it searches by. It
        // lands on the first name equal without regard to case.
        auto at = std::lower_bound(m_Names.begin(), m_Names.end(), name, [](const std::wstring& a, const std::wstring& b) {
            return platform::CompareNoCase(a, b) < 0;
        });
        const auto first = at;
        // Walks the run of names differing only in case, looking for the exact one. With REC.cfg
        // listed before rec.CFG, asking for rec.CFG gives the second, while asking for Rec.Cfg
        // falls through to the first.
        for (; at != m_Names.end() && platform::NamesEqualNoCase(*at, name); ++at) {
            if (*at == name) {
                return static_cast<std::size_t>(at - m_Names.begin());
            }
        }
        if (first != m_Names.end() && platform::NamesEqualNoCase(*first, name)) {
            return static_cast<std::size_t>(first - m_Names.begin());
        }
        return std::nullopt;
    }

    // The name on the disk of the entry found of `name`; empty when none is.
    std::string Found(const std::wstring& name) const
    {
        // Gives the entry's own spelling rather than the one asked for, so a path built from it
        // also opens where file names are case-sensitive.
        const std::optional<std::size_t> at = Find(name);
        return at ? m_Entries[*at].path().filename().native() : std::string();
    }

private:
    const std::vector<fs::directory_entry>& m_Entries;
    std::vector<std::wstring> m_Names;
};

// The length test comes first because size() - 4 would wrap round on a shorter name. Callers rely
// on a true result to cut exactly four characters off the end.
bool IsConfigurationName(std::wstring_view name)
{
    return name.size() >= 4 && platform::NamesEqualNoCase(name.substr(name.size() - 4), L".CFG");
}

}  // namespace

// Splits the stem at each underscore and reads the last four parts, so extra parts in front do no
// harm: A_XY_20240131_235959_007 gives XY, 20240131, 235959 and 007, read as 31 January 2024,
// 23:59:59 and 7 ms. The prefix is checked for its length alone.
bool ParseComtradeRecordName(const std::wstring& stem, CZVTimeStamp& time)
{
    std::vector<std::wstring_view> parts;
    std::wstring_view rest = stem;
    for (;;) {
        // Without a further underscore this is npos, and substr then takes all that is left as the
        // last part.
        const std::size_t at = rest.find(L'_');
        parts.push_back(rest.substr(0, at));
        if (at == std::wstring_view::npos) {
            break;
        }
        rest.remove_prefix(at + 1);
    }
    if (parts.size() < 4) {
        return false;
    }
    const std::wstring_view prefix = parts[parts.size() - 4];
    const std::wstring_view date = parts[parts.size() - 3];
    const std::wstring_view clock = parts[parts.size() - 2];
    const std::wstring_view millis = parts[parts.size() - 1];
    // The exact lengths are settled before the cuts below, since substr throws when its start lies
    // past the end.
    if (prefix.size() != 2 || date.size() != 8 || clock.size() != 6 || millis.size() != 3) {
        return false;
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    if (!ComtradeNameNumber(date.substr(0, 4), year) || !ComtradeNameNumber(date.substr(4, 2), month) ||
        !ComtradeNameNumber(date.substr(6, 2), day) || !ComtradeNameNumber(clock.substr(0, 2), hour) ||
        !ComtradeNameNumber(clock.substr(2, 2), minute) || !ComtradeNameNumber(clock.substr(4, 2), second) ||
        !ComtradeNameNumber(millis, millisecond)) {
        return false;
    }
    // A date or a time of day that does not exist names no record time: it is never
    // carried into the next day or month.
    if (!platform::IsCalendarDate(year, month, day) || !platform::IsClockTime(hour, minute, second)) {
        return false;
    }
    // From here on the caller's time is overwritten, even when a seconds count of zero makes the
    // result false; the earlier refusals leave it as it was.
    time = CZVTimeStamp(year, month, day, hour, minute, second, millisecond);
    return time.m_seconds != 0;
}

CComtradeFolderListing::CComtradeFolderListing(const fs::path& root, const platform::FileWatch::Notices& notices)
    : m_Root(root), m_Watch(std::make_unique<platform::FileWatch>(notices))
{
    // The root is watched before COMTRADE is looked for, so that its appearing in between is still
    // told of.
    m_RootWatch = m_Watch->WatchFolder(m_Root);
    std::vector<fs::path> gone;
    // An empty change list marks no folder as unchanged, so everything is listed; with nothing
    // listed before, nothing can be gone.
    ListFolders({}, gone);
}

// A move hands over the watch along with the folders, so their watch numbers keep their meaning.
// The object moved from has no watch, and its LookAgain returns an empty list.
CComtradeFolderListing::CComtradeFolderListing(CComtradeFolderListing&&) noexcept = default;
CComtradeFolderListing& CComtradeFolderListing::operator=(CComtradeFolderListing&&) noexcept = default;
CComtradeFolderListing::~CComtradeFolderListing() = default;

ComtradeRecordFiles CComtradeFolderListing::FilesOf(const Folder& folder, const Record& record)
{
    return FilesOf(folder.path, folder.watch >= 0, record);
}

ComtradeRecordFiles CComtradeFolderListing::FilesOf(const fs::path& folder, bool watched, const Record& record)
{
    // The data and side file start out absent and are set only for a name that is not empty:
    // joining an empty name would yield the folder's own path.
    ComtradeRecordFiles files{folder / record.configuration, std::nullopt, std::nullopt, watched};
    if (!record.data.empty()) {
        files.data = folder / record.data;
    }
    if (!record.side.empty()) {
        files.side = folder / record.side;
    }
    return files;
}

std::optional<ComtradeRecordFiles> CComtradeFolderListing::FindRecord(const fs::path& record, int& error)
{
    std::wstring stem = platform::FromPath(record.filename());
    if (IsConfigurationName(stem)) {
        stem.resize(stem.size() - 4);
    }
    // The files are named as the record was: "rec" stays "rec", never "./rec".
    const fs::path folder = record.parent_path();
    std::error_code listError;
    // A bare record name has an empty parent, which is listed as the current directory while the
    // paths returned stay without it.
    const std::vector<fs::directory_entry> entries = platform::ListSorted(folder.empty() ? fs::path(".") : folder, listError);
    const FolderNames names(entries);
    const std::string configuration = names.Found(stem + L".CFG");
    if (configuration.empty()) {
        // Set on failure only; a successful call leaves the caller's value alone.
        error = listError ? listError.value() : ENOENT;
        return std::nullopt;
    }
    // The time stays at its default because a record found this way may have any name. The Folder
    // made below keeps its watch of -1, so the files are marked as not watched.
    const Record found{{}, configuration, names.Found(stem + L".DAT"), names.Found(stem + L".INF")};
    return FilesOf(Folder{folder}, found);
}

std::optional<ComtradeRecordFiles> CComtradeFolderListing::FilesOf(const fs::path& configuration) const
{
    // Both sides are normalised as text, without touching the disk, so a/./b matches a/b; symbolic
    // links are not resolved. The file name itself must match exactly, case included.
    const fs::path folderPath = configuration.parent_path().lexically_normal();
    const std::string name = configuration.filename().native();
    for (const Folder& folder : m_Folders) {
        if (folder.path.lexically_normal() != folderPath) {
            continue;
        }
        for (const Record& record : folder.records) {
            if (record.configuration == name) {
                return FilesOf(folder, record);
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<ComtradeRecordFiles> CComtradeFolderListing::FindByName(const std::string& name) const
{
    for (const Folder& folder : m_Folders) {
        const auto at = std::find_if(folder.records.begin(), folder.records.end(),
                                     [&name](const Record& record) { return record.configuration == name; });
        if (at != folder.records.end() && at->configuration == name) {
            return FilesOf(folder, *at);
        }
    }
    return std::nullopt;
}

// A root without a COMTRADE folder gives an empty result, since no folder entry exists to hold an
// error.
std::vector<UnreadableFile> CComtradeFolderListing::Unlisted() const
{
    std::vector<UnreadableFile> unlisted;
    for (const Folder& folder : m_Folders) {
        if (folder.error != 0) {
            unlisted.push_back({folder.path, folder.error});
        }
    }
    return unlisted;
}

std::vector<fs::path> CComtradeFolderListing::LookAgain()
{
    std::vector<fs::path> gone;
    if (!m_Watch) {
        return gone;
    }
    // Counted before any listing, so that folders listed by this look carry the new number in
    // listedAt.
    ++m_Looks;
    const platform::FileWatch::Changes changes = m_Watch->Take();
    // A negative number means no notice can ever come for that folder, so it counts as changed at
    // each look; dropped notices make every folder count so.
    const auto told = [&changes](int watch) {
        // A notice of a file's attributes alone (a new time among them) is a reason to
        // look again too.
        return watch < 0 || changes.dropped ||
               std::find(changes.files.begin(), changes.files.end(), watch) != changes.files.end() ||
               std::find(changes.touched.begin(), changes.touched.end(), watch) != changes.touched.end();
    };
    // A change in the terminal folder itself: "COMTRADE" is looked for again.
    bool any = told(m_RootWatch);
    std::vector<bool> changed(m_Folders.size());
    for (std::size_t i = 0; i < m_Folders.size(); ++i) {
        changed[i] = told(m_Folders[i].watch);
        any = any || changed[i];
    }
    // A change in the root alone gets here with each watched folder marked unchanged: ListFolders
    // then looks up COMTRADE anew and keeps the folders if it is still at the same path.
    if (any) {
        ListFolders(changed, gone);
    }
    return gone;
}

void CComtradeFolderListing::ListFolders(const std::vector<bool>& changed, std::vector<fs::path>& gone)
{
    // The old folders are set aside while m_Folders is rebuilt in order; the indexes in `changed`
    // refer to this old list.
    std::vector<Folder> before = std::move(m_Folders);
    m_Folders.clear();
    const auto unchanged = [&](std::size_t i) { return i < changed.size() && !changed[i]; };
    // The folder listed before at the path: its index, or nothing.
    const auto listedBefore = [&before](const fs::path& path) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (before[i].path == path) {
                return i;
            }
        }
        return std::nullopt;
    };
    // Marks the old folders dealt with, whether moved over or compared with a new listing. Those
    // left unmarked at the end have disappeared.
    std::vector<bool> kept(before.size(), false);
    if (const std::optional<fs::path> comtrade = platform::FindNoCase(m_Root, L"COMTRADE")) {
        std::vector<fs::path> subs;
        // With no change told in COMTRADE itself its sub-folders are the same as before, so their
        // paths are taken from the old list instead of the disk.
        if (!before.empty() && before.front().path == *comtrade && unchanged(0)) {
            for (std::size_t i = 1; i < before.size(); ++i) {
                subs.push_back(before[i].path);
            }
            kept[0] = true;
            m_Folders.push_back(std::move(before.front()));
        } else {
            Folder top{*comtrade};
            // Watched before it is listed, as ListFolder does for the sub-folders.
            top.watch = m_Watch->WatchFolder(*comtrade);
            top.listedAt = m_Looks;
            std::error_code error;
            for (const fs::directory_entry& entry : platform::ListSorted(*comtrade, error)) {
                std::error_code kind;
                if (entry.is_directory(kind)) {
                    subs.push_back(entry.path());
                }
            }
            top.error = error.value();
            if (const auto at = listedBefore(*comtrade)) {
                kept[*at] = true;
            }
            m_Folders.push_back(std::move(top));
        }
        for (const fs::path& sub : subs) {
            const std::optional<std::size_t> at = listedBefore(sub);
            // An unchanged folder is moved over whole, keeping its records, watch number and
            // listedAt.
            if (at && *at != 0 && unchanged(*at)) {
                kept[*at] = true;
                m_Folders.push_back(std::move(before[*at]));
                continue;
            }
            Folder folder = ListFolder(sub);
            if (at) {
                kept[*at] = true;
                // What the folder listed before and lists no more.
                std::unordered_set<std::string> now;
                for (const Record& record : folder.records) {
                    now.insert(record.configuration);
                }
                // Compared by configuration name: with a and b listed before and b and c now, only
                // a is reported gone. A changed data file alone reports nothing.
                for (const Record& record : before[*at].records) {
                    if (now.count(record.configuration) == 0) {
                        gone.push_back(sub / record.configuration);
                    }
                }
            }
            m_Folders.push_back(std::move(folder));
        }
    }
    // Covers removed sub-folders, and all of them when COMTRADE is missing or is now spelled
    // differently: each of their records is reported under its old path.
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!kept[i]) {
            for (const Record& record : before[i].records) {
                gone.push_back(before[i].path / record.configuration);
            }
        }
    }
}

CComtradeFolderListing::Folder CComtradeFolderListing::ListFolder(const fs::path& path)
{
    Folder folder{path};
    folder.watch = m_Watch->WatchFolder(path);
    folder.listedAt = m_Looks;
    std::error_code error;
    const std::vector<fs::directory_entry> entries = platform::ListSorted(path, error);
    folder.error = error.value();
    const FolderNames names(entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::wstring& name = names.Name(i);
        const bool configuration = IsConfigurationName(name);
        std::error_code kind;
        // A name ending in .CFG stays in even when the entry is not, or cannot be told to be, a
        // regular file.
        if (!entries[i].is_regular_file(kind) && !configuration) {
            continue;
        }
        // Counts data, side and unrelated files too, so it is usually larger than the number of
        // records.
        ++folder.files;
        CZVTimeStamp time;
        // The stem is cut only from a configuration name, where four characters are known to be
        // there.
        const std::wstring stem = configuration ? name.substr(0, name.size() - 4) : std::wstring();
        if (!configuration || !ParseComtradeRecordName(stem, time)) {
            continue;
        }
        // Companions are looked up in the same listing, so a data file arriving later shows up
        // only once the folder is listed again.
        folder.records.push_back({time, entries[i].path().filename().native(), names.Found(stem + L".DAT"),
                                  names.Found(stem + L".INF")});
    }
    return folder;
}
