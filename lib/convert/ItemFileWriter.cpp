/*
 * Collects the item files of one conversion in a work folder and moves them into place at the end.
 * The first Flush or FinalFlush calls Open, which makes the folder and one empty file per name;
 * Append then adds the buffers to them. The expected order is Flush as often as needed, one
 * FinalFlush, then Commit. Names and buffers are paired by index. A failed write sets m_Failed and
 * discards the work folder, after which further calls return false, while m_Error keeps the first
 * system error.
 */
#include "lib/convert/ItemFileWriter.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <system_error>

#include <unistd.h>

#include <optional>
#include <string_view>

#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/base/StaleTemporaries.h"

namespace convertix {

namespace fs = std::filesystem;

namespace {

bool IsItemFile(const fs::path& file)
{
    return platform::NamesEqualNoCase(platform::FromPath(file.extension()), L".data");
}

// Item files hold little-endian 32-bit floats, which this build writes as they are.
static_assert(std::endian::native == std::endian::little);

// A short count means a failed write. An empty vector gives 0 == 0 and so succeeds, which
// FinalFlush needs for items whose last values were already flushed.
bool WriteFloats(std::FILE* file, const std::vector<float>& values)
{
    return std::fwrite(values.data(), sizeof(float), values.size(), file) == values.size();
}

// Work folders of earlier conversions into this folder that a kill left behind, and
// what other killed writers left beside it.
void RemoveStaleWorkFolders(const fs::path& parent, const std::string& folderName)
{
    platform::RemoveStaleStages(parent, [&](const platform::StageNameParts& stage, const fs::path&) {
        return stage.kind == platform::StageKind::Conversion && stage.target == folderName;
    });
    platform::RemoveStaleTemporariesOfEveryKind(parent);
}

}  // namespace

CItemFileWriter::CItemFileWriter(fs::path outputFolder, std::vector<std::wstring> names, IConvertProgress& progress)
    : m_OutputFolder(std::move(outputFolder)), m_Names(std::move(names)), m_Progress(progress)
{
}

CItemFileWriter::~CItemFileWriter()
{
    Discard();
}

// Clearing the path makes a second call do nothing, so the destructor can follow a failure or a
// Commit. Removal errors are dropped, which leaves the error that led here in m_Error.
void CItemFileWriter::Discard()
{
    if (!m_WorkFolder.empty()) {
        std::error_code ignored;
        fs::remove_all(m_WorkFolder, ignored);
        m_WorkFolder.clear();
        m_Staged.Forget();
    }
}

void CItemFileWriter::NoteError()
{
    if (m_Error == 0) {
        m_Error = errno;
    }
}

void CItemFileWriter::Step()
{
    const std::int64_t now = ProgressClockMs();
    if (now - m_LastStep >= kProgressIntervalMs) {
        m_Progress.ReportStep(0.23);
        m_LastStep = now;
    }
}

bool CItemFileWriter::Open()
{
    // Set before the checks, so that a failed Open is not tried again by the next flush.
    m_Opened = true;
    std::error_code error;
    if (m_OutputFolder.empty() || !fs::is_directory(m_OutputFolder, error)) {
        // An empty path or a plain file yields no system error, so ENOENT stands in and LastError
        // does not stay 0.
        m_Error = error ? error.value() : ENOENT;
        return false;
    }
    // Beside the folder the output folder really is (it may be a link into another
    // file system), so that the final moves stay on one file system.
    const fs::path real = fs::canonical(m_OutputFolder, error);
    if (error) {
        m_Error = error.value();
        return false;
    }
    const std::string folderName = platform::PathToUtf8(real.filename());
    RemoveStaleWorkFolders(real.parent_path(), folderName);
    const fs::path pattern =
        real.parent_path() / platform::MakeStageName(platform::StageKind::Conversion, folderName, "XXXXXX");
    // mkdtemp overwrites the six X in place, so it needs a writable string, which afterwards holds
    // the real folder name.
    std::string name = platform::PathToUtf8(pattern);
    {
        // The hold spans both making the folder and registering it in m_Staged, so that a process
        // ending in between does not leave an unregistered folder behind.
        const platform::StagingHold hold;
        if (::mkdtemp(name.data()) == nullptr) {
            NoteError();
            return false;
        }
        m_WorkFolder = platform::ToPath(std::string_view(name));
        m_Staged = platform::StagedPath(m_WorkFolder);
    }
    for (const std::wstring& itemName : m_Names) {
        std::FILE* file = std::fopen(platform::PathToUtf8(m_WorkFolder / platform::ToPath(itemName + L".data")).c_str(), "wb");
        if (file == nullptr || std::fclose(file) != 0) {
            NoteError();
            Discard();
            return false;
        }
        Step();
    }
    return true;
}

bool CItemFileWriter::Append(std::size_t index, const ValueBuffer& buffer, bool sync)
{
    const fs::path path = m_WorkFolder / platform::ToPath(m_Names[index] + L".data");
    std::FILE* file = std::fopen(platform::PathToUtf8(path).c_str(), "ab");
    if (file == nullptr) {
        NoteError();
        return false;
    }
    bool ok = WriteFloats(file, buffer.values);
    if (sync) {
        // The last write goes to disk before Commit renames anything. fsync works on the whole
        // file, so it also covers what earlier Flush calls appended without sync.
        ok = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0 && ok;
    }
    // Noted before fclose, which may change errno.
    if (!ok) {
        NoteError();
    }
    const bool closed = std::fclose(file) == 0;
    if (!closed) {
        NoteError();
    }
    ok = closed && ok;
    if (ok) {
        m_BytesWritten += static_cast<std::uint64_t>(buffer.values.size()) * 4;
    }
    return ok;
}

bool CItemFileWriter::Flush(std::size_t index, ValueBuffer& buffer)
{
    Step();
    if (m_Failed || index >= m_Names.size()) {
        return false;
    }
    if (!m_Opened && !Open()) {
        m_Failed = true;
        return false;
    }
    if (m_WorkFolder.empty() || !Append(index, buffer, false)) {
        m_Failed = true;
        Discard();
        return false;
    }
    // Emptied only after a successful write; clear keeps the vector's memory for the next filling.
    buffer.values.clear();
    return true;
}

bool CItemFileWriter::FinalFlush(std::vector<ValueBuffer>& buffers)
{
    if (buffers.empty() || buffers.size() != m_Names.size() || m_Failed) {
        return false;
    }
    if (!m_Opened && !Open()) {
        m_Failed = true;
        return false;
    }
    if (m_WorkFolder.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        Step();
        if (!Append(i, buffers[i], true)) {
            m_Failed = true;
            Discard();
            return false;
        }
        buffers[i].values.clear();
    }
    return true;
}

bool CItemFileWriter::Commit(const std::vector<fs::path>& replacedFolders)
{
    if (m_Failed || m_WorkFolder.empty()) {
        return false;
    }
    std::set<std::wstring> newNames;
    for (const std::wstring& name : m_Names) {
        newNames.insert(name + L".data");
    }
    // The new files go in first, each replacing its namesake at once; the other item
    // files go only then, so that a file that cannot go in leaves them all. A process
    // that ends meanwhile waits until they are all in.
    const platform::StagingHold hold;
    std::error_code error;
    for (const std::wstring& name : m_Names) {
        const fs::path file = platform::ToPath(name + L".data");
        fs::rename(m_WorkFolder / file, m_OutputFolder / file, error);
        if (error) {
            m_Error = error.value();
            return false;
        }
    }
    for (const fs::path& folder : replacedFolders) {
        for (const fs::directory_entry& entry : platform::ListSorted(folder)) {
            // A new name protects a file only in the output folder itself. With ESIN_FREQ just
            // written, ESIN_FREQ.data stays there, but a file of that name in another replaced
            // folder is deleted.
            const bool replaced = fs::equivalent(folder, m_OutputFolder, error) &&
                                  newNames.count(platform::FromPath(entry.path().filename())) != 0;
            if (entry.is_regular_file(error) && IsItemFile(entry.path()) && !replaced &&
                !fs::remove(entry.path(), error)) {
                return false;
            }
        }
    }
    // Removes the emptied work folder and clears its path, so a second Commit returns false.
    Discard();
    return true;
}

}  // namespace convertix
