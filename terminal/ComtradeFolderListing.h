#pragma once
// CComtradeFolderListing: the transient records below a terminal folder's "COMTRADE"
// sub-folders as one listing of each folder found them, and the one way a record's
// files are found: its data (".DAT") and side file (".INF") beside its configuration
// (".CFG", of a record name "<xx>_<yyyymmdd>_<hhmmss>_<mmm>") in the same listing, by
// name without regard to case (the exact name, else the first in sorted order, as
// platform::FindNoCase finds one name). The open lists the folder once; the reports
// take that listing, and a folder is listed again only once the system told of a
// change in it (a file in it made, removed, renamed, written, cut or touched) or
// cannot tell of one (a folder it does not watch, such as one on a network share,
// or notices dropped). Each folder is watched from before it is listed, so that no
// change between the two is missed. A folder that cannot be listed is kept with the
// system's error, to be named as a file that cannot be read is.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ZVTimeStamp.h"
#include "platform/base/FileWatch.h"
#include "platform/base/FolderLock.h"
#include "terminal/UnreadableFile.h"

// The files of one record; data and side file when there are such. `watched`: the
// listing watches their folder, so a change to them (made through this folder) is told
// at its next look, and their reader needs no watch of its own. `folder`: their folder
// held open by whoever reads many records of it, the files found there by name; none,
// each opened by its path. The same files whether or not their folder is held.
struct ComtradeRecordFiles {
    std::filesystem::path configuration;
    std::optional<std::filesystem::path> data;
    std::optional<std::filesystem::path> side;
    bool watched = false;
    std::shared_ptr<const platform::FolderLock> folder = nullptr;

    bool operator==(const ComtradeRecordFiles& other) const
    {
        return configuration == other.configuration && data == other.data && side == other.side &&
               watched == other.watched;
    }
};

class CComtradeFolderListing {
public:
    // A record listed: its time (from its name) and its files' names in its folder
    // (the data and the side file's empty when there is none).
    struct Record {
        CZVTimeStamp time;
        std::string configuration;
        std::string data;
        std::string side;
    };
    struct Folder {
        std::filesystem::path path;
        int error = 0;            // why it could not be listed; 0 when it was
        std::uint64_t files = 0;  // the files it holds
        std::vector<Record> records{};  // in the order of their names
        int watch = -1;           // its number in the watch; -1 when it is not watched
        std::uint64_t listedAt = 0;  // the look that listed it last
    };

    // Lists nothing.
    CComtradeFolderListing() = default;
    // Lists the records below `root` (a terminal folder), each folder watched from before
    // it is listed through the notices.
    explicit CComtradeFolderListing(const std::filesystem::path& root,
                                    const platform::FileWatch::Notices& notices = platform::FileWatch::SystemNotices());
    CComtradeFolderListing(CComtradeFolderListing&&) noexcept;
    CComtradeFolderListing& operator=(CComtradeFolderListing&&) noexcept;
    ~CComtradeFolderListing();

    const std::filesystem::path& Root() const { return m_Root; }
    // The "COMTRADE" folder as spelled on the disk, then its sub-folders in sorted
    // order: of the first, only whether it could be listed counts.
    const std::vector<Folder>& Folders() const { return m_Folders; }
    static ComtradeRecordFiles FilesOf(const Folder& folder, const Record& record);
    // The same of a record of the folder at `folder`, watched or not.
    static ComtradeRecordFiles FilesOf(const std::filesystem::path& folder, bool watched, const Record& record);
    // The files of the record at `record` (its ".CFG" or its path without extension,
    // of any name), found as a listing finds them, its folder listed once and not
    // watched: for a record outside any listing. Nothing when there is no such
    // configuration; `error` then tells why (the folder's listing error, else ENOENT).
    static std::optional<ComtradeRecordFiles> FindRecord(const std::filesystem::path& record, int& error);
    // The files of the record whose configuration is `configuration`, as this listing
    // found them; nothing when its folder is not listed here or holds no such record.
    std::optional<ComtradeRecordFiles> FilesOf(const std::filesystem::path& configuration) const;
    // The files of the first record, in the listing's order, whose configuration is
    // named `name` (a record's name is its time); nothing when no folder lists one.
    std::optional<ComtradeRecordFiles> FindByName(const std::string& name) const;
    // The folders that could not be listed, and why.
    std::vector<UnreadableFile> Unlisted() const;

    // Lists again each folder the system told of a change in since the last look (or
    // that it does not watch): the configuration files of the records gone from them.
    // A folder listed by this look has listedAt == Looks().
    std::vector<std::filesystem::path> LookAgain();
    std::uint64_t Looks() const { return m_Looks; }

private:
    // Lists the folders of the "COMTRADE" folder again, keeping those listed that the
    // system told of no change in; the records of the folders gone are added to `gone`.
    void ListFolders(const std::vector<bool>& changed, std::vector<std::filesystem::path>& gone);
    Folder ListFolder(const std::filesystem::path& path);

    std::filesystem::path m_Root;
    std::vector<Folder> m_Folders;
    std::unique_ptr<platform::FileWatch> m_Watch;
    int m_RootWatch = -1;  // the terminal folder's, where "COMTRADE" may come or go
    std::uint64_t m_Looks = 0;
};

// The time of a record name (without extension): at least four parts split at "_",
// of which the last four are 2, 8, 6 and 3 characters long, the date one the calendar
// has and the time one of a day; false for another name.
bool ParseComtradeRecordName(const std::wstring& stem, CZVTimeStamp& time);
