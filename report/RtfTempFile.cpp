#include "report/RtfTempFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <string_view>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/base/Encoding.h"
#include "platform/base/RealPath.h"
#include "platform/base/StaleTemporaries.h"

namespace {

// How often a fresh name is tried when the one drawn exists already.
constexpr int kNameAttempts = 64;

// A report document's stage name: hidden, never the name of a report, and telling
// whose it is.
std::string TempName(std::mt19937& random)
{
    char tail[9];
    std::snprintf(tail, sizeof tail, "%08x", static_cast<unsigned>(random()));
    return platform::MakeStageName(platform::StageKind::ReportDocument, "", tail);
}

}  // namespace

CRtfTempFile::FileAccess CRtfTempFile::DefaultFileAccess()
{
    FileAccess access;
    // Readable like any document the user saves (the umask applies).
    access.createExclusive = [](const std::string& path) {
        return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    };
    access.write = [](int fd, const char* data, std::size_t size) { return static_cast<long>(::write(fd, data, size)); };
    access.sync = [](int fd) { return ::fsync(fd); };
    access.close = [](int fd) { return ::close(fd); };
    access.rename = [](const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()); };
    access.remove = [](const std::string& path) { return ::unlink(path.c_str()); };
    return access;
}

CRtfTempFile::CRtfTempFile() : CRtfTempFile(DefaultFileAccess()) {}

CRtfTempFile::CRtfTempFile(FileAccess access) : m_Access(std::move(access)) {}

CRtfTempFile::~CRtfTempFile()
{
    Discard();
}

void CRtfTempFile::NoteError(int error)
{
    if (m_Error == 0) {
        m_Error = error != 0 ? error : EIO;
    }
}

int CRtfTempFile::Open(const std::wstring& targetPath)
{
    if (IsOpen()) {
        return 0;
    }
    m_Error = 0;
    // Beside the file the target's name leads to, on its disk.
    std::filesystem::path folder = platform::RealPath(platform::ToPath(targetPath)).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    // What killed runs left there, of this report's kind and of every other.
    platform::RemoveStaleTemporariesOfEveryKind(folder);
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < kNameAttempts && m_Fd < 0; ++attempt) {
        const std::string path = platform::PathToUtf8(folder / TempName(random));
        const platform::StagingHold hold;
        errno = 0;
        m_Fd = m_Access.createExclusive(path);
        if (m_Fd >= 0) {
            m_Path = path;
            m_Staged = platform::StagedPath(platform::ToPath(std::string_view(path)));
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (m_Fd < 0) {
        NoteError(errno);
        return -1;
    }
    if (CRtfWriter::GetInstance()->Open(&m_Output, kFonts, kColors) != CRtfWriter::kOk) {
        Discard();
        return -2;
    }
    return 1;
}

bool CRtfTempFile::Output::Write(std::string_view bytes)
{
    CRtfTempFile& file = m_Owner;
    if (file.m_Fd < 0 || file.m_Error != 0) {
        return false;
    }
    while (!bytes.empty()) {
        errno = 0;
        const long written = file.m_Access.write(file.m_Fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A write that takes nothing has run out of room.
            file.NoteError(written == 0 ? ENOSPC : errno);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool CRtfTempFile::Output::Close()
{
    CRtfTempFile& file = m_Owner;
    if (file.m_Fd >= 0 && file.m_Error == 0) {
        errno = 0;
        // The file system may only now find that the data do not fit.
        if (file.m_Access.sync(file.m_Fd) != 0) {
            file.NoteError(errno);
        }
    }
    file.CloseDescriptor();
    return file.m_Error == 0;
}

void CRtfTempFile::CloseDescriptor()
{
    if (m_Fd < 0) {
        return;
    }
    errno = 0;
    if (m_Access.close(m_Fd) != 0) {
        NoteError(errno);
    }
    m_Fd = -1;
}

void CRtfTempFile::RemoveFile()
{
    if (!m_Path.empty()) {
        m_Access.remove(m_Path);
        m_Path.clear();
    }
    m_Staged.Forget();
}

int CRtfTempFile::CloseAndCopy(const std::wstring& targetPath)
{
    CRtfWriter* writer = CRtfWriter::GetInstance();
    if (writer->IsOpen()) {
        writer->Close();
    }
    CRtfWriter::DestroyInstance();
    if (!IsOpen()) {
        return -1;
    }
    CloseDescriptor();
    if (m_Error == 0) {
        const platform::StagingHold hold;
        errno = 0;
        if (m_Access.rename(m_Path, platform::PathToUtf8(platform::RealPath(platform::ToPath(targetPath)))) == 0) {
            m_Path.clear();
            m_Staged.Forget();
            return 0;
        }
        NoteError(errno);
    }
    RemoveFile();
    return m_Error;
}

void CRtfTempFile::Discard()
{
    // Closed first, so that nothing is flushed for a file that goes anyway.
    CloseDescriptor();
    CRtfWriter::DestroyInstanceFor(&m_Output);
    RemoveFile();
}
