#pragma once
// CComtradeModel: the model behind the transient-event panes. It lists the COMTRADE
// records below a terminal folder's "COMTRADE" sub-folders (names
// "<xx>_<yyyymmdd>_<hhmmss>_<mmm>", filtered by the selection's time range) and,
// once a record is chosen, lets the waveform panes pull its series through the
// COMTRADE reader. The data file of each record shown is watched from then on
// (CDataFileWatch): a record chosen again whose data file changed since, or that
// cannot be loaded any more (its data file removed or cut to nothing), is not shown
// as that record, and the loss is noted (CDataLoss), so that exports and reports of
// the data refuse too. A report or an export looks at the watch as it starts and
// before it writes (CDataLoss::CheckNow), so that a record shown and changed since
// is refused without being chosen again.
//
// The folder's records are listed and looked at as it opens, on the thread that opens
// it, each as cheaply as thousands of them allow (ScanComtradeRecords: its
// configuration parsed, its data file's size, its samples scanned for the code of a
// value not measured; no data file is kept mapped or watched), with
// the event kind and the phase of its side file. A record that is damaged or
// cannot be read is listed all the same with why (CComtradeListItem::status): left
// out, it would pass for one the terminal never recorded. The chosen record is looked
// at again (its data file may have gone since the open) and once read, its status is
// what the reading found (GetRecordStatus); GetRecordFaults names every record listed
// that does not read, and every sub-folder that cannot be listed, for the box after the
// load. The figures the reports take of the folder's records are kept with the
// folder's listing (GetEventStore), read ahead from the open on (behind the views'
// threads, stopped when the folder closes or opens again, without waiting for it) and
// again only for a record whose files changed since: the same folder opened again
// keeps what was read of it.
//
// The list follows the folder while it is open (FollowFolder, asked by the window now
// and then): the listing's watch tells which sub-folders changed (a folder renamed,
// moved, copied or removed, a record come or gone), only those are listed and their
// records looked at again, on a thread of their own, and the views hear
// kComtradeListFollowed once the listing holds the records where they are now. A
// record gone is no longer listed, as the reports no longer count it; one whose folder
// was renamed or moved is listed at its new place, and stays chosen there. A record
// chosen before the list followed its move is found where it is now. The chosen record
// gone from the folder (removed, or moved out of it) is let go of: it is shown no more,
// and the views hear kComtradeRecordGone. A record shown before and gone since is no
// data lost: the open data no longer hold it, and the reports count those present now,
// as they do when a record never shown goes. A record whose configuration is still
// there and whose data file changed is lost data.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/ZVTimeStamp.h"
#include "terminal/BasicInfo.h"
#include "terminal/ComtradeEventStore.h"
#include "terminal/ComtradeRecordScan.h"
#include "terminal/ComtradeRecordStatus.h"
#include "terminal/CtrlItem.h"
#include "terminal/DataFileWatch.h"
#include "terminal/DataLoss.h"
#include "terminal/DataModel.h"
#include "terminal/Subject.h"
#include "terminal/UnreadableFile.h"

// What receives the listing (the transient-event list's manager): the records as the
// open or the last look at the folder listed them, shared and never changed, so that it
// may keep them as long as it shows them without a copy of its own.
class IComtradeRecordSink {
public:
    virtual ~IComtradeRecordSink() = default;
    virtual void TakeRecords(std::shared_ptr<const std::vector<CComtradeListItem>> records) = 0;
};

class CComtradeModel : public ISubject, public IDataModel {
public:
    CComtradeModel() = default;
    ~CComtradeModel() override;

    int CreateAnalysis(std::uint32_t flag) override;
    int GetSource(std::uint32_t* source) override;
    // The request handler; `request` is a CCtrlItem (0x002, 0x010, 0x200).
    int OpenData(void* request) override;
    // w0: phase; w4: 0 lists the records into w5 (an IComtradeRecordSink, reached
    // from the IZVDataManager word), 1-16 a series of the chosen record into w5.
    int GetData(QueryWord w0, QueryWord w1, QueryWord w2, QueryWord w3, QueryWord w4, QueryWord w5) override;
    // Loads the chosen record and fills its times, side-file values and wiring.
    int QueryBasicInfo(BasicInfo* info) override;

    // The file filter for listing records of a time span (CFileManager::SetFileFilter):
    // the context words are the start and the end time (64-bit, low word first); a
    // file whose name is a record name of a time from start to end, both included,
    // is taken. Either separator may come before the name.
    static int RecordFileFilter(std::uint32_t startLow, std::uint32_t startHigh, std::uint32_t endLow,
                                std::uint32_t endHigh, const std::wstring& relativeName);

    std::uint32_t GetScanScale() const { return m_ScanScale; }
    std::uint32_t GetFilesPerFolder() const { return m_FilesPerFolder; }
    const std::wstring& GetRoot() const { return m_Root; }
    const std::wstring& GetCurrentPath() const { return path; }
    // The folders that cannot be listed, then the records of the folder that are damaged,
    // cannot be read or read with a note (no event kind from their side file), with why,
    // in the order listed; the chosen record as its reading found it.
    std::vector<ComtradeRecordStatus> GetRecordFaults() const;
    // The chosen record: read, or why not (or why only in part); a record that reads
    // when none is chosen.
    const ComtradeRecordStatus& GetRecordStatus() const { return m_RecordStatus; }
    // Whether the record chosen went from the folder while it was shown (the list
    // followed the folder without it): nothing of it is served until another is chosen.
    bool IsChosenRecordGone() const { return m_RecordGone; }
    // The figures of the open folder's records kept for the reports.
    CComtradeEventStore& GetEventStore() { return m_EventStore; }
    // Asked on the user's thread now and then while no load runs: takes what the last
    // look at the open folder found, if it is done and found a change (the listing
    // follows the folder, and the views hear kComtradeListFollowed: true then), and
    // starts the next look, on a thread of its own (the sub-folders that changed since
    // the listing last followed the folder listed again and their records looked at).
    bool FollowFolder();
    // Told, on the thread that looked, when a look found a change (for the window to
    // take it without waiting for its next look). Set before any open.
    void SetFollowListener(std::function<void()> listener) { m_FollowListener = std::move(listener); }

private:
    void OpenFolder(CCtrlItem& request);
    void ListRecords(IComtradeRecordSink& sink);
    // The chosen record's status, also in its line of the listing.
    void SetRecordStatus(const ComtradeRecordStatus& status);
    // Loads the chosen record when it is not loaded; false when it cannot be, or its
    // data file is no longer the one it was when the record was first shown.
    bool LoadRecord();
    // The chosen record is not shown: its data file is noted lost. False.
    bool LoseRecord(const std::filesystem::path& dataFile);
    void ForgetShownRecords();
    struct ShownState {
        std::filesystem::path dataFile;
        bool changed = false;
    };
    // The data file of the chosen record when it was shown before, and whether it
    // changed since; nothing for a record not shown yet.
    std::optional<ShownState> LookAtShownRecord();
    void RememberShownRecord(const std::filesystem::path& dataFile, const platform::FileIdentity& read);
    // Notes the data files of the records shown that changed since (the loss check).
    void NoteChangedRecords();
    // A look at the folder behind the user's work: the folder as listed again, and the
    // records of its sub-folders listed again, looked at; nothing when nothing changed.
    struct FollowLook {
        std::optional<CComtradeEventStore::Followed> followed;
        std::vector<CComtradeListItem> scanned;
        std::atomic<bool> done{false};
        std::thread thread;
    };
    // Waits for the look running, whose finding is let go (the folder closed or opened again).
    void EndFollowLook();
    // The listing as the look found the folder: the records of the sub-folders listed
    // again as looked at now, the others' as they were; the chosen record where it is now.
    void TakeFollowed(FollowLook& look);
    // The chosen record, gone from its place, is chosen where it is now, as listed there.
    void MoveChosenRecord(const CComtradeListItem& to);
    // The chosen record, gone from the folder, is shown no more.
    void LetGoOfChosenRecord();

    std::wstring m_Root;
    BasicInfo m_RecordSet;
    std::uint32_t m_ScanScale = 10;
    std::uint32_t m_FilesPerFolder = 300;
    // The records of the folder shown before: their data file and its number in the
    // watch.
    struct ShownRecord {
        std::filesystem::path dataFile;
        std::size_t watched = 0;
    };
    // The records shown and their watch, which the loss check reads on the thread of
    // a report or an export.
    std::mutex m_ShownLock;
    std::map<std::wstring, ShownRecord> m_ShownRecords;
    CDataFileWatch m_Watch;
    bool m_RecordLost = false;  // the chosen record's data file was lost: it is not shown
    bool m_RecordGone = false;  // the chosen record went from the folder: it is not shown
    // The records as the open or the last look at the folder listed them, and the
    // statuses the readings of those chosen since found otherwise (by their path below
    // the root; a look takes them into the listing it makes).
    std::shared_ptr<const std::vector<CComtradeListItem>> m_Listing;
    std::map<std::string, ComtradeRecordStatus> m_ReadStatuses;
    std::vector<UnreadableFile> m_Unlisted;  // folders that cannot be listed
    ComtradeRecordStatus m_RecordStatus;
    CComtradeEventStore m_EventStore;
    std::uint64_t m_FollowedLook = 0;  // the store's listing's look the listing follows
    std::unique_ptr<FollowLook> m_FollowLook;
    std::function<void()> m_FollowListener;
    // Last: it goes first, before what its look reads.
    CDataLoss::Check m_LossCheck{[this] { NoteChangedRecords(); }};
};
