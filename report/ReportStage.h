#pragma once
// CReportStage: where a spreadsheet report's files are made before they appear. The
// workbook and the pictures of one run are written into a hidden folder beside the
// report's folder (".<report folder>.tmp-" and its writer), and only when every
// writer has finished are they moved into the report's folder, together: a run that
// fails or is killed leaves the folder as it was, never with some of its pictures
// over those of the run before. A report folder that does not exist yet appears
// whole, by one rename of the stage; into one that exists, each picture replaces
// the picture of its name and the workbook takes a name no file has, all at once:
// the stage takes second names of the folder's other files and the two folders
// change places (file by file only where the file system cannot do that). A folder
// of the user's is never replaced nor removed: one that stands where a picture goes
// is named before the run (FoldersInTheWay), and the folders never change places
// while one stands there.
//
// The stage lives on the disk of the real folder: beside the folder that the report
// folder's name leads to (through links, onto another disk or a network mount), or
// inside it where it is a disk of its own or its parent cannot be written, so that
// every move is a rename there.
//
// Whatever happens, the stage does not outlive the object, nor a process that a
// signal ends; the stage of a run that was killed is removed by the next report into
// the same output folder.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/StagedPath.h"

class CReportStage {
public:
    explicit CReportStage(const std::filesystem::path& reportFolder);
    ~CReportStage();
    CReportStage(const CReportStage&) = delete;
    CReportStage& operator=(const CReportStage&) = delete;

    // Makes the stage on the report folder's disk: 0, or the errno of why it could not
    // be made (the output folder is missing, full or not writable).
    int Open();
    // The stage the writers write into (empty before Open).
    const std::filesystem::path& Path() const { return m_Stage; }
    // The names of the run's files that would replace files of the report's folder
    // (wherever the folder's name leads), by name: its pictures whose names the
    // folder holds already. The workbook replaces nothing (it takes a name no file has).
    std::vector<std::wstring> Replaced() const;
    // The folders of the report's folder that stand where a picture would go (of a
    // picture's name), by name; asked before the run as after it.
    std::vector<std::wstring> FoldersInTheWay() const;
    // Moves what the stage holds into the report's folder: 0, or the errno of the
    // first move that failed.
    int Commit();

private:
    // Makes the stage in `parent`: 0, or the errno of why it could not be made.
    int MakeStageIn(const std::filesystem::path& parent);
    // The stage made whole and put in the folder's place: 0, an errno, or nothing
    // where the file system cannot do that (nothing changed then).
    std::optional<int> SwapWithFolder();
    // The stage's files moved into the folder one by one: 0, or an errno.
    int MoveIntoFolder();
    void Remove();

    // The report's folder where it really is (links followed).
    std::filesystem::path m_Folder;
    // What holds the stage: the folder's parent, or the folder on a disk of its own.
    std::filesystem::path m_StageParent;
    std::filesystem::path m_Stage;
    platform::StagedPath m_Staged;
};
