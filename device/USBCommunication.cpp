/*
 * Serves a terminal's records and screenshots from a mounted drive, with the device's address as
 * root for every path it builds. SetDevice comes first: it stores the address, the mode and the
 * progress runner that the other methods use. ListFolders yields entries whose display name is a
 * full path, and CopyRecord and IsRecordLocked take that path back as their source. Screenshots
 * are listed on first need and kept until the next SetDevice, so later snapshot copies work from
 * the same list.
 */
#include "device/USBCommunication.h"

#include <atomic>
#include <cerrno>
#include <optional>
#include <system_error>

#include "core/FileManager.h"
#include "device/LocalTree.h"
#include "device/MarkerFile.h"
#include "device/ProgressRunner.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/base/LocalTime.h"
#include "platform/net/NetErrors.h"

namespace fs = std::filesystem;

namespace {

// Carries everything through the runner's single void pointer, and the outcome back. It lives on
// CopyRecord's stack, so it is valid only until that call returns.
struct CopyJob {
    fs::path source;
    fs::path target;
    std::atomic<std::int32_t>* cancel = nullptr;
    IProgressRunner* progress = nullptr;
    int result = 0;
};

std::uint32_t RunCopy(void* argument) {
    auto* job = static_cast<CopyJob*>(argument);
    job->result = CopyLocalTree(job->source, job->target, job->cancel, [job](const std::wstring& name) {
        job->progress->SetMessage(name);
        job->progress->Step();
    });
    // The copy's outcome travels in the job's result, not in this value.
    return 0;
}

std::optional<std::time_t> TimeValue(const SystemTime& time) {
    // A time read from missing keys has year 0 and so counts as not given.
    if (time.year < 1900) {
        return std::nullopt;
    }
    return platform::FromLocalTime(time.year, time.month, time.day, time.hour, time.minute, time.second);
}

void AppendSubfolders(const fs::path& base, std::vector<ZVFolderInfo>& folders) {
    for (const fs::directory_entry& entry : platform::ListSorted(base)) {
        std::error_code error;
        // Links are passed over, so a link to a folder is neither measured nor offered as a
        // record.
        if (entry.is_symlink(error) || !entry.is_directory(error)) {
            continue;
        }
        const TreeSize size = SizeLocalTree(entry.path());
        ZVFolderInfo folder(platform::FromPath(entry.path()), size.bytes);
        folder.SetCounts(size.bytes, size.files);
        folders.push_back(folder);
    }
}

}  // namespace

int CUSBCommunication::SetDevice(const CZVDeviceInfo& device, int mode, IProgressRunner* progress) {
    m_device = device;
    m_mode = mode;
    m_progress = progress;
    // Another drive has other screenshots.
    m_screenFiles.clear();
    m_screenFilesListed = false;
    return 1;
}

int CUSBCommunication::Connect() { return 1; }

// Connect does no work, so this is where the drive is really touched: the marker is read again and
// its content dropped.
int CUSBCommunication::Verify() {
    CZVDeviceInfo::Block block{};
    return ReadMarkerRecord(m_device.m_address + kMarkerFileName, block);
}

int CUSBCommunication::Disconnect() { return 1; }

int CUSBCommunication::ListFolders(std::vector<ZVFolderInfo>& folders) {
    const fs::path root = platform::ToPath(m_device.m_address);
    std::error_code error;
    // A drive that is gone looks like an empty one: 1, with nothing appended.
    if (!fs::is_directory(root, error)) {
        return 1;
    }
    // Waveform mode offers only the wave records. Any other mode puts the screenshot folder first,
    // as a single entry, and then one entry for each export record.
    if (m_mode == kModeWaveform) {
        AppendSubfolders(platform::ResolveNoCase(root, kWaveFolder), folders);
        return 1;
    }
    const fs::path screen = platform::ResolveNoCase(root, kScreenFolder);
    const TreeSize size = SizeLocalTree(screen);
    ZVFolderInfo screenFolder(platform::FromPath(screen), size.bytes);
    screenFolder.SetCounts(size.bytes, size.files);
    folders.push_back(screenFolder);
    AppendSubfolders(platform::ResolveNoCase(root, kExportFolder), folders);
    return 1;
}

int CUSBCommunication::ListScreenFiles(const std::wstring&, int) {
    ListScreenFilesOnce();
    return 1;
}

int CUSBCommunication::CopyFiles(const std::wstring& source, const std::wstring& destination, int) {
    CFileManager files;
    if (files.SetRootPath(m_device.m_address) == 0) {
        return 0;
    }
    return files.CopyFolderTree(source, destination, SizeLocalTree(platform::ToPath(source)).bytes);
}

void CUSBCommunication::ListScreenFilesOnce() {
    if (m_screenFilesListed) {
        return;
    }
    CFileManager files;
    if (files.SetRootPath(m_device.m_address) != 0) {
        files.CollectFileTimes(kScreenFolder, m_screenFiles);
    }
    // Set even when the root was refused; the list then stays empty, and is not tried again until
    // SetDevice.
    m_screenFilesListed = true;
}

// Copies the listed screenshots whose write time lies between start and end, both included.
// Without a start there is no lower bound; without an end the upper bound is 0, so files dated
// after the epoch are passed over. An error or a cancel stops the loop, and shots already copied
// stay in the folder.
int CUSBCommunication::CopySnapshots(const fs::path& into, const SystemTime& start, const SystemTime& end) {
    ListScreenFilesOnce();
    const std::optional<std::time_t> lower = TimeValue(start);
    const std::time_t upper = TimeValue(end).value_or(0);
    for (const CZVBoardInfo& file : m_screenFiles) {
        if (CancelFlag().load() != 0) {
            return net::kErrorCancelled;
        }
        const std::time_t time = file.m_lastWriteTime;
        if ((lower && time < *lower) || time > upper) {
            continue;
        }
        // The date goes in front, as in "20240305_shot.png", so equal names from different days do
        // not overwrite each other.
        const std::wstring name = platform::FormatLocalTime(time, L"%Y%m%d") + L"_" + file.m_fileName;
        std::error_code error;
        fs::copy_file(platform::ToPath(file.m_fullPath), into / platform::ToPath(name),
                      fs::copy_options::overwrite_existing, error);
        // A shot that went from the drive since it was listed has nothing to bring.
        if (error && error.value() != ENOENT) {
            return net::ErrorFromErrno(error.value());
        }
    }
    return 0;
}

int CUSBCommunication::ReadRecordTimes(const ZVFolderInfo& folder, const std::wstring& localFolder,
                                       SystemTime& start, SystemTime& end) {
    return ReadDownloadedRecordTimes(folder, localFolder, start, end);
}

int CUSBCommunication::CopyRecord(const ZVFolderInfo& folder, const fs::path& into) {
    IProgressRunner& progress = m_progress != nullptr ? *m_progress : InlineProgress();
    CopyJob job;
    job.source = platform::ToPath(folder.GetDisplayName());
    job.target = into;
    job.cancel = &CancelFlag();
    job.progress = &progress;
    const int run = progress.Run(RunCopy, &job, job.cancel, folder.GetFileCount());
    // Cancel is tested before the other outcomes, and the flag as well as the runner's 2, so a
    // cancelled copy is never reported as a success or as another error.
    if (run == 2 || job.cancel->load() != 0) {
        return net::kErrorCancelled;
    }
    // A negative value means that the run itself failed, so the job's result says nothing; the
    // runner's own error is used, or "not ready" when it has none.
    if (run < 0) {
        return progress.GetError() != 0 ? net::ErrorFromErrno(progress.GetError()) : net::kErrorNotReady;
    }
    return job.result;
}

bool CUSBCommunication::IsRecordLocked(const ZVFolderInfo& folder) {
    std::error_code error;
    return fs::is_regular_file(platform::ResolveNoCase(platform::ToPath(folder.GetDisplayName()), kRecordLockFile),
                               error);
}
