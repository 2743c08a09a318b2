#pragma once
// ICommunicationBase: the transport between the device dialog and one terminal's
// data, over the network or on a removable drive. The dialog calls SetDevice,
// Connect, Verify and ListFolders, then per chosen folder CopyRecord and
// CopySnapshots (through CRecordDownload), and finally Disconnect. Every operation has a
// default body (result 0) that an implementation replaces or keeps.
//
// Remote folder and file names are never trusted as paths (RemoteName.h), and a
// record is downloaded into a stage beside its folder whose files go into the
// folder only when all have come (StagedFolder.h): a failed or cancelled download
// leaves an earlier copy as it was, and a complete one replaces only the files it
// brings.
//
// The operations that wait on a terminal run on a worker, never on the window's
// thread: the user ends them with the transport's cancel flag, which every step
// looks at. Whoever starts an attempt clears the flag first (ResetCancel); a cancel
// then ends the running step and every later one until the flag is cleared again.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/SystemTime.h"
#include "core/ZVFolderInfo.h"
#include "device/ZVDeviceInfo.h"

class IProgressRunner;

// Modes of the dialog and its transports.
inline constexpr int kModeStatistic = 0;
inline constexpr int kModeWaveform = 1;

// DownloadRecord's result when the copy was cancelled or the transport is not
// connected: not a success and not an error to report.
inline constexpr int kDownloadCancelled = -1;

// Folders of a terminal's medium.
inline constexpr const wchar_t* kScreenFolder = L"SCREEN";
inline constexpr const wchar_t* kExportFolder = L"EXPORT";
inline constexpr const wchar_t* kWaveFolder = L"WAVE";
inline constexpr const wchar_t* kRecordLockFile = L"record.lock";
inline constexpr const wchar_t* kRecordInfoFile = L"recordinfo.cfg";
inline constexpr const wchar_t* kSnapshotFolder = L"Snapshot";

class ICommunicationBase {
public:
    virtual ~ICommunicationBase() = default;

    // The progress runner shows the copies (null: the inline runner). 1.
    virtual int SetDevice(const CZVDeviceInfo& device, int mode, IProgressRunner* progress);
    // 1 when connected; else 0 and GetConnectError says why.
    virtual int Connect();
    virtual int Verify();
    virtual int Disconnect();
    // 1 when the medium could be listed whole. 0 when a listing broke off: the
    // folders listed whole until then are appended, and GetListingError says why.
    virtual int ListFolders(std::vector<ZVFolderInfo>& folders);
    virtual int ListScreenFiles(const std::wstring& recordName, int second);
    virtual int CopyFiles(const std::wstring& first, const std::wstring& second, int third);
    // Copies the screenshots the terminal took from start to end into the folder
    // (which is there); 0, or an error code; a cancel ends it as one of CopyRecord.
    virtual int CopySnapshots(const std::filesystem::path& into, const SystemTime& start, const SystemTime& end);
    virtual int ReadRecordTimes(const ZVFolderInfo& folder, const std::wstring& localFolder, SystemTime& start,
                                SystemTime& end);
    // Copies the record's files into the folder `into` (which is there, empty); 0,
    // kDownloadCancelled, or an error code.
    virtual int CopyRecord(const ZVFolderInfo& folder, const std::filesystem::path& into);
    // The record into its folder below localFolder (LocalRecordFolder) through a
    // stage, replacing the files it brings; 0, kDownloadCancelled or an error code.
    int DownloadRecord(const ZVFolderInfo& folder, const std::wstring& localFolder);
    // Whether the record is still being written ("record.lock" in its folder on
    // the medium); such records are not offered.
    virtual bool IsRecordLocked(const ZVFolderInfo& folder);
    // Why the last ListFolders broke off (an error code of NetErrors.h); 0 when it
    // did not.
    virtual int GetListingError();
    // Why the last Connect failed (an error code of NetErrors.h); 0 when it did not.
    virtual int GetConnectError();
    // The remote name the last failed download concerns (a name refused as unsafe, a
    // file that could not be stored, or came other than listed); empty when none.
    virtual std::wstring GetFailedName();
    // How long the last step that timed out waited for the terminal, in seconds.
    virtual int GetWaitedSeconds();

    // Any thread: ends the running step and every later one as cancelled.
    void Cancel() { m_cancel.store(1); }
    // Before an attempt starts, on the thread that starts it.
    void ResetCancel() { m_cancel.store(0); }
    // The flag itself, for a progress display whose Cancel sets it.
    std::atomic<std::int32_t>& CancelFlag() { return m_cancel; }

private:
    std::atomic<std::int32_t> m_cancel{0};
};

// Where a record lands: the local folder and the record's name with its board
// ("<local>/<record>" or "<local>/<record>/Board<n>").
std::wstring LocalRecordFolder(const ZVFolderInfo& folder, const std::wstring& localFolder);

// The downloaded copy's "recordinfo.cfg" read into the times (1), or 0 when the
// download holds none.
int ReadDownloadedRecordTimes(const ZVFolderInfo& folder, const std::wstring& localFolder, SystemTime& start,
                              SystemTime& end);
