/*
 * Fetches one record into a stage in two steps. The record's own files must come first, because
 * the time span read from one of them decides which screenshots are requested next. Fetch stops at
 * the first error it gets back, and moving the result into the record's folder is left to Commit.
 */
#include "device/RecordDownload.h"

#include <system_error>

#include "device/CommunicationBase.h"
#include "device/RecordTimes.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/net/NetErrors.h"

namespace fs = std::filesystem;

CRecordDownload::CRecordDownload(ICommunicationBase& transport, const ZVFolderInfo& record,
                                 const std::wstring& localFolder)
    : m_transport(transport), m_record(record), m_stage(platform::ToPath(LocalRecordFolder(record, localFolder))) {}

int CRecordDownload::Fetch() {
    if (m_stage.Error() != 0) {
        return m_stage.Error();
    }
    if (const int result = m_transport.CopyRecord(m_record, m_stage.Path()); result != 0) {
        return result;
    }
    SystemTime start{};
    SystemTime end{};
    const fs::path times = platform::ResolveNoCase(m_stage.Path(), kRecordInfoFile);
    if (ReadRecordTimeFile(platform::FromPath(times), start, end) == 0) {
        return 0;  // not a record (the screenshots themselves): nothing to place in time
    }
    const fs::path snapshots = m_stage.Path() / platform::ToPath(std::wstring(kSnapshotFolder));
    std::error_code error;
    // A folder of this name that already came with the record is no error: create_directory then
    // just returns false.
    fs::create_directory(snapshots, error);
    if (error) {
        return net::ErrorFromErrno(error.value());
    }
    return m_transport.CopySnapshots(snapshots, start, end);
}
