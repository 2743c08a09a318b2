#pragma once
// The transient records of a terminal folder as its open lists them: every ".CFG"
// below the sub-folders of "COMTRADE" whose name is a record name
// ("<xx>_<yyyymmdd>_<hhmmss>_<mmm>") of a time in the span, with the event kind and
// the phase of its ".INF" side file and whether it reads (a look at its configuration,
// its data file's size and its samples scanned for the missing-value code,
// CK7700ComtradeAnalysis::CheckRecord: no data file is kept mapped or watched). A
// folder's thousands of records are looked at by two hands,
// each record's files as the folder's listing found them (CComtradeFolderListing);
// the busy indicator moves as they are.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ZVTimeStamp.h"
#include "terminal/ComtradeEventStore.h"
#include "terminal/ComtradeFolderListing.h"
#include "terminal/ComtradeRecordStatus.h"

// One listed record: its time, its path below the folder root (UTF-8), the two values
// of its side file (event kind and phase; -1 without one) and whether it reads. Small,
// for the tens of thousands a folder lists: the status of a record that reads whole,
// most of them, takes no room.
struct CComtradeListItem {
    CZVTimeStamp time;
    std::string path;
    std::int32_t kind = -1;
    std::int32_t phase = -1;

    const ComtradeRecordStatus& Status() const;
    void SetStatus(ComtradeRecordStatus status);

private:
    std::shared_ptr<const ComtradeRecordStatus> m_Status;  // none: it reads whole
};

struct ComtradeScan {
    std::vector<CComtradeListItem> records;  // in the order of the sorted sub-folders and names
    // The folders that could not be listed, and why: their records are unknown.
    std::vector<UnreadableFile> unlisted;
    // 10, 20 or 30 for one, two or more sub-folders: the busy indicator's share of the scan.
    std::uint32_t scanScale = 10;
};

// The records of the listing (a terminal folder's) of a time from `from` to `to`
// (calendar seconds, both included). `filesPerFolder`: the files a sub-folder may hold
// ("CFFC"), over which the busy indicator moves by the scan scale. A record that does
// not read is logged.
ComtradeScan ScanComtradeRecords(const CComtradeFolderListing& listing, std::int64_t from, std::int64_t to,
                                 std::uint32_t filesPerFolder);
// The same of the sub-folders listed again of a folder followed, in their order, without
// the busy indicator (the list follows the folder behind the user's work).
std::vector<CComtradeListItem> ScanFollowedComtradeFolders(const CComtradeEventStore::Followed& followed,
                                                           std::int64_t from, std::int64_t to);
// The name on the disk of the "COMTRADE" folder of the listing's folders (the first);
// the records' paths below the terminal folder begin with it.
std::string ComtradeFolderName(const std::vector<CComtradeFolderListing::Folder>& folders);
