/*
 * Supplies the do-nothing defaults of a transport and the one operation implementations do not
 * override, DownloadRecord. That method creates a stage for the record's local folder, lets the
 * implementation's CopyRecord fill it, and then commits it. ReadDownloadedRecordTimes finds the
 * folder through the same LocalRecordFolder, so both must be given the same local folder to meet
 * at the same record.
 */
#include "device/CommunicationBase.h"

#include "device/RecordTimes.h"
#include "device/StagedFolder.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"

int ICommunicationBase::SetDevice(const CZVDeviceInfo&, int, IProgressRunner*) { return 0; }
int ICommunicationBase::Connect() { return 0; }
int ICommunicationBase::Verify() { return 0; }
int ICommunicationBase::Disconnect() { return 0; }
int ICommunicationBase::ListFolders(std::vector<ZVFolderInfo>&) { return 0; }
int ICommunicationBase::ListScreenFiles(const std::wstring&, int) { return 0; }
int ICommunicationBase::CopyFiles(const std::wstring&, const std::wstring&, int) { return 0; }
int ICommunicationBase::CopySnapshots(const std::filesystem::path&, const SystemTime&, const SystemTime&) { return 0; }
int ICommunicationBase::ReadRecordTimes(const ZVFolderInfo&, const std::wstring&, SystemTime&, SystemTime&) {
    return 0;
}
int ICommunicationBase::CopyRecord(const ZVFolderInfo&, const std::filesystem::path&) { return 0; }

int ICommunicationBase::DownloadRecord(const ZVFolderInfo& folder, const std::wstring& localFolder) {
    CStagedFolder stage(platform::ToPath(LocalRecordFolder(folder, localFolder)));
    // Without a stage there is nowhere to copy to, so its error code goes back before CopyRecord
    // is called.
    if (stage.Error() != 0) {
        return stage.Error();
    }
    const int result = CopyRecord(folder, stage.Path());
    // Commit runs only after a 0 from CopyRecord; kDownloadCancelled (-1) counts as non-zero and
    // is returned with nothing committed. After a 0, the caller gets Commit's own result.
    return result != 0 ? result : stage.Commit();
}
bool ICommunicationBase::IsRecordLocked(const ZVFolderInfo&) { return false; }
int ICommunicationBase::GetListingError() { return 0; }
int ICommunicationBase::GetConnectError() { return 0; }
std::wstring ICommunicationBase::GetFailedName() { return {}; }
int ICommunicationBase::GetWaitedSeconds() { return 0; }

std::wstring LocalRecordFolder(const ZVFolderInfo& folder, const std::wstring& localFolder) {
    return platform::FromPath(platform::ToPath(localFolder) / platform::ToPath(folder.GetFolderName(1)));
}

int ReadDownloadedRecordTimes(const ZVFolderInfo& folder, const std::wstring& localFolder, SystemTime& start,
                              SystemTime& end) {
    const auto file = platform::ResolveNoCase(platform::ToPath(LocalRecordFolder(folder, localFolder)), kRecordInfoFile);
    return ReadRecordTimeFile(platform::FromPath(file), start, end);
}
