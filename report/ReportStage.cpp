#include "report/ReportStage.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Encoding.h"
#include "platform/base/RealPath.h"
#include "platform/base/StaleTemporaries.h"
#include "platform/base/UniqueName.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStageAttempts = 100;
// Files of these names are the run's pictures: a new run's replaces the old one's.
constexpr const char* kPictureExtension = ".png";

bool IsPicture(const fs::path& file)
{
    return file.extension() == kPictureExtension;
}

int ErrorOf(const std::error_code& error)
{
    return error.value() != 0 ? error.value() : EIO;
}

bool IsFolder(const fs::directory_entry& entry)
{
    std::error_code error;
    return entry.symlink_status(error).type() == fs::file_type::directory;
}

// Where the stage of `folder` (links followed) goes: beside it, or inside it when it
// is a disk of its own (a mount), so that it is on the folder's disk either way.
fs::path StageParentOf(const fs::path& folder)
{
    struct stat own {};
    struct stat parent {};
    const bool ownDisk = ::stat(platform::PathToUtf8(folder).c_str(), &own) == 0 && S_ISDIR(own.st_mode) &&
                         ::stat(platform::PathToUtf8(folder.parent_path()).c_str(), &parent) == 0 &&
                         own.st_dev != parent.st_dev;
    return ownDisk ? folder : folder.parent_path();
}

}  // namespace

CReportStage::CReportStage(const fs::path& reportFolder) : m_Folder(platform::RealPath(reportFolder)) {}

CReportStage::~CReportStage()
{
    Remove();
}

int CReportStage::Open()
{
    Remove();
    int error = MakeStageIn(StageParentOf(m_Folder));
    // A folder whose parent the user may not write into (a link to a shared folder)
    // holds the stage itself.
    std::error_code missing;
    if ((error == EACCES || error == EPERM || error == EROFS) && m_StageParent != m_Folder &&
        fs::is_directory(m_Folder, missing)) {
        error = MakeStageIn(m_Folder);
    }
    return error;
}

int CReportStage::MakeStageIn(const fs::path& parent)
{
    m_StageParent = parent;
    // The stages of killed runs, and what other killed writers left there.
    platform::RemoveStaleTemporariesOfEveryKind(m_StageParent);
    static std::atomic<unsigned> counter{0};
    const std::string folderName = platform::PathToUtf8(m_Folder.filename());
    for (int attempt = 0; attempt < kStageAttempts; ++attempt) {
        const std::string name = platform::PathToUtf8(
            m_StageParent / platform::MakeStageName(platform::StageKind::ReportStage, folderName,
                                                    std::to_string(counter.fetch_add(1))));
        const platform::StagingHold hold;
        if (::mkdir(name.c_str(), 0777) == 0) {
            m_Stage = platform::ToPath(std::string_view(name));
            m_Staged = platform::StagedPath(m_Stage);
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

std::vector<std::wstring> CReportStage::Replaced() const
{
    std::set<std::wstring> replaced;
    std::error_code error;
    for (fs::directory_iterator it(m_Stage, error), end; !m_Stage.empty() && !error && it != end; it.increment(error)) {
        const fs::path name = it->path().filename();
        std::error_code missing;
        const fs::file_type type = fs::symlink_status(m_Folder / name, missing).type();
        if (IsPicture(name) && fs::exists(fs::file_status(type)) && type != fs::file_type::directory) {
            replaced.insert(platform::FromPath(name));
        }
    }
    return {replaced.begin(), replaced.end()};
}

std::vector<std::wstring> CReportStage::FoldersInTheWay() const
{
    std::set<std::wstring> folders;
    std::error_code error;
    for (fs::directory_iterator it(m_Folder, error), end; !error && it != end; it.increment(error)) {
        if (IsPicture(it->path().filename()) && IsFolder(*it)) {
            folders.insert(platform::FromPath(it->path().filename()));
        }
    }
    return {folders.begin(), folders.end()};
}

int CReportStage::Commit()
{
    if (m_Stage.empty()) {
        return ENOENT;
    }
    const std::string stage = platform::PathToUtf8(m_Stage);
    const std::string folder = platform::PathToUtf8(m_Folder);
    // A process that ends meanwhile waits until the run's files are in.
    const platform::StagingHold hold;
    // A report folder not there yet comes whole, at once.
    int moved = ::renameat2(AT_FDCWD, stage.c_str(), AT_FDCWD, folder.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS) && !fs::exists(m_Folder)) {
        moved = std::rename(stage.c_str(), folder.c_str());  // a file system without RENAME_NOREPLACE
    }
    if (moved == 0) {
        m_Stage.clear();
        m_Staged.Forget();
        return 0;
    }
    std::error_code error;
    if (!fs::is_directory(m_Folder, error)) {
        return error ? ErrorOf(error) : ENOTDIR;
    }
    // A folder of the user's where a file of the run would go stays, and the run does
    // not come.
    for (fs::directory_iterator it(m_Stage, error), end; !error && it != end; it.increment(error)) {
        std::error_code missing;
        if (fs::is_directory(fs::symlink_status(m_Folder / it->path().filename(), missing))) {
            return EISDIR;
        }
    }
    // Into the folder of the runs before: at once where the file system can, else
    // file by file.
    if (const std::optional<int> swapped = SwapWithFolder()) {
        return *swapped;
    }
    return MoveIntoFolder();
}

std::optional<int> CReportStage::SwapWithFolder()
{
    const std::string folder = platform::PathToUtf8(m_Folder);
    struct stat status {};
    if (m_StageParent == m_Folder || ::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return std::nullopt;  // a stage inside the folder cannot change places with it
    }
    // The stage takes the folder's files but the pictures the run replaces, as second
    // names of the same files; the run's workbook takes a name none of them has. A
    // folder inside takes no second name: the folders do not change places then.
    std::set<fs::path> before;
    std::vector<fs::path> linked;
    const auto unlinkAll = [&linked] {
        for (const fs::path& link : linked) {
            ::unlink(platform::PathToUtf8(link).c_str());
        }
    };
    std::error_code error;
    for (fs::directory_iterator it(m_Folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path name = it->path().filename();
        const fs::path staged = m_Stage / name;
        before.insert(name);
        if (fs::exists(fs::symlink_status(staged))) {
            if (IsPicture(name)) {
                continue;
            }
            if (!platform::MoveToUniqueName(staged, staged)) {
                unlinkAll();
                return errno;
            }
        }
        if (::link(platform::PathToUtf8(it->path()).c_str(), platform::PathToUtf8(staged).c_str()) != 0) {
            unlinkAll();  // a folder inside, or a file system without second names
            return std::nullopt;
        }
        linked.push_back(staged);
    }
    const std::string stage = platform::PathToUtf8(m_Stage);
    ::chmod(stage.c_str(), status.st_mode & 07777);
    if (error || ::renameat2(AT_FDCWD, stage.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) != 0) {
        unlinkAll();
        return std::nullopt;
    }
    // The stage holds the runs before now; a file that came into the folder since it
    // was read goes back.
    for (fs::directory_iterator it(m_Stage, error), end; !error && it != end; it.increment(error)) {
        if (!before.contains(it->path().filename())) {
            platform::MoveToUniqueName(it->path(), m_Folder / it->path().filename());
        }
    }
    return 0;
}

int CReportStage::MoveIntoFolder()
{
    // The pictures, then the workbook.
    std::vector<fs::path> pictures;
    std::vector<fs::path> others;
    std::error_code error;
    for (fs::directory_iterator it(m_Stage, error), end; !error && it != end; it.increment(error)) {
        (IsPicture(it->path()) ? pictures : others).push_back(it->path());
    }
    if (error) {
        return ErrorOf(error);
    }
    for (const fs::path& picture : pictures) {
        const fs::path target = m_Folder / picture.filename();
        if (std::rename(platform::PathToUtf8(picture).c_str(), platform::PathToUtf8(target).c_str()) != 0) {
            return errno;
        }
    }
    for (const fs::path& other : others) {
        if (!platform::MoveToUniqueName(other, m_Folder / other.filename())) {
            return errno;
        }
    }
    return 0;
}

void CReportStage::Remove()
{
    if (!m_Stage.empty()) {
        std::error_code ignored;
        fs::remove_all(m_Stage, ignored);
        m_Stage.clear();
    }
    m_Staged.Forget();
}
