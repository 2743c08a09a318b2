#pragma once
// One record downloaded as the device dialog downloads it: the record's files and
// the screenshots the terminal took while it was recorded (its "Snapshot" folder)
// are fetched into a stage beside the record's folder (StagedFolder.h), so that
// before anything of the user's is touched the dialog can tell which files the
// download would replace and ask; Commit then puts the files in place, and a
// download dropped instead leaves the folder as it was. The record is done only when
// everything it listed came: a failed listing, file time or screenshot fails it.

#include <filesystem>
#include <string>
#include <vector>

#include "core/ZVFolderInfo.h"
#include "device/StagedFolder.h"

class ICommunicationBase;

class CRecordDownload {
public:
    CRecordDownload(ICommunicationBase& transport, const ZVFolderInfo& record, const std::wstring& localFolder);

    // On a worker: fetches the record and its screenshots into the stage; 0,
    // kDownloadCancelled, or an error code (the transport's GetFailedName names the
    // remote file or folder it concerns).
    int Fetch();

    // The record's folder, and the files of it that Commit would replace (relative
    // to it, sorted).
    const std::filesystem::path& Folder() const { return m_stage.Target(); }
    std::vector<std::filesystem::path> Replaced() const { return m_stage.Replaced(); }

    // 0 or an error code; FailedPath then names what could not be written.
    int Commit() { return m_stage.Commit(); }
    const std::filesystem::path& FailedPath() const { return m_stage.FailedPath(); }

private:
    ICommunicationBase& m_transport;
    ZVFolderInfo m_record;
    CStagedFolder m_stage;
};
