#include "report/ReportStage.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Encoding.h"
#include "platform/base/StaleTemporaries.h"
#include "platform/base/UniqueName.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStageAttempts = 100;
// Files of these names are the run's pictures: a new run's replaces the old one's.
constexpr const char* kPictureExtension = ".png";

// ".<report folder>.tmp-": the stages of the report folder's runs begin so.
std::string StagePrefix(const fs::path& folder)
{
    return "." + platform::PathToUtf8(folder.filename()) + ".tmp-";
}

void RemoveStaleStages(const fs::path& folder)
{
    const std::string prefix = StagePrefix(folder);
    platform::RemoveStaleTemporaries(
        folder.parent_path(),
        [&prefix](std::string_view name) { return platform::WriterInName(name, prefix, "", platform::IsDecimalTail); },
        true);
}

int ErrorOf(const std::error_code& error)
{
    return error.value() != 0 ? error.value() : EIO;
}

}  // namespace

CReportStage::CReportStage(fs::path reportFolder) : m_Folder(std::move(reportFolder)) {}

CReportStage::~CReportStage()
{
    Remove();
}

int CReportStage::Open()
{
    Remove();
    RemoveStaleStages(m_Folder);
    static std::atomic<unsigned> counter{0};
    const std::string prefix = platform::PathToUtf8(m_Folder.parent_path() / StagePrefix(m_Folder));
    for (int attempt = 0; attempt < kStageAttempts; ++attempt) {
        const std::string name =
            prefix + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
        if (::mkdir(name.c_str(), 0777) == 0) {
            m_Stage = platform::ToPath(std::string_view(name));
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

int CReportStage::Commit()
{
    if (m_Stage.empty()) {
        return ENOENT;
    }
    const std::string stage = platform::PathToUtf8(m_Stage);
    const std::string folder = platform::PathToUtf8(m_Folder);
    // A report folder not there yet comes whole, at once.
    int moved = ::renameat2(AT_FDCWD, stage.c_str(), AT_FDCWD, folder.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS) && !fs::exists(m_Folder)) {
        moved = std::rename(stage.c_str(), folder.c_str());  // a file system without RENAME_NOREPLACE
    }
    if (moved == 0) {
        m_Stage.clear();
        return 0;
    }
    std::error_code error;
    if (!fs::is_directory(m_Folder, error)) {
        return error ? ErrorOf(error) : ENOTDIR;
    }
    // Into the folder of the runs before: the pictures, then the workbook.
    std::vector<fs::path> pictures;
    std::vector<fs::path> others;
    for (fs::directory_iterator it(m_Stage, error), end; !error && it != end; it.increment(error)) {
        (it->path().extension() == kPictureExtension ? pictures : others).push_back(it->path());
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
}
