/*
 * Runs a whole conversion: it finds the block files, reads their description, gives every item
 * kind an output name and a buffer, and lets the reader deal values into the buffers while the
 * writer takes the full ones. SetPath must come before Convert, which needs the output folder;
 * DeleteDataFiles just records folders whose old files the writer's Commit replaces. The object is
 * also the progress target of reader and writer, and both ways of reporting share m_LastPercent.
 */
#include "lib/convert/DataTransformManager.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <set>
#include <system_error>

#include <unistd.h>

#include "lib/convert/ErrorResult.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/base/MemoryStatus.h"
#include "platform/base/PrivateProfile.h"

namespace fs = std::filesystem;

namespace convertix {

std::int64_t ProgressClockMs()
{
    // A steady clock does not jump when the system time is set, so intervals measured with it stay
    // valid.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace convertix

namespace {

constexpr int kMaxBlockFolders = 256;
constexpr double kLastStepPercent = 99.5;
// Indexed by kind; ReadConvertDescription refuses more than three kinds, which keeps the index in
// range.
const wchar_t* const kKindSuffixes[] = {L"_EFF", L"_RAT", L"_PHA"};

// A folder given by the program: stored paths may use "\" and may end in a separator.
fs::path FolderPath(const std::wstring& folder)
{
    std::wstring text = folder;
    for (wchar_t& c : text) {
        if (c == L'\\') {
            c = L'/';
        }
    }
    // A trailing separator would add an empty last component to the path and spoil the component
    // comparison in RunConvert. A lone "/" is kept as the root.
    while (text.size() > 1 && text.back() == L'/') {
        text.pop_back();
    }
    return platform::ToPath(text);
}

bool IsItemFileName(const fs::path& name)
{
    return platform::NamesEqualNoCase(platform::FromPath(name.extension()), L".data");
}

// The number of a block file name "statistic<N>.data" (any case); -1 for other names.
long long BlockFileNumber(const std::wstring& name)
{
    static const std::wstring prefix = L"statistic";
    static const std::wstring suffix = L".data";
    // "<=" demands at least one character for the number, so "statistic.data" gives -1.
    if (name.size() <= prefix.size() + suffix.size() ||
        !platform::NamesEqualNoCase(std::wstring_view(name).substr(0, prefix.size()), prefix) ||
        !platform::NamesEqualNoCase(std::wstring_view(name).substr(name.size() - suffix.size()), suffix)) {
        return -1;
    }
    const std::wstring digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Nine digits at most keep the sum below from overflowing.
    if (digits.size() > 9) {
        return -1;
    }
    long long number = 0;
    for (const wchar_t c : digits) {
        if (c < L'0' || c > L'9') {
            return -1;
        }
        number = number * 10 + (c - L'0');
    }
    return number;
}

std::vector<fs::path> ItemFilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (const fs::directory_entry& entry : platform::ListSorted(folder)) {
        if (entry.is_regular_file(error) && IsItemFileName(entry.path().filename())) {
            files.push_back(entry.path());
        }
    }
    return files;
}

}  // namespace

CDataTransformManager::~CDataTransformManager()
{
    // Both were given this object as their progress target, so they are ended while its members
    // still exist.
    m_Reader.reset();
    m_Writer.reset();
}

void CDataTransformManager::Release()
{
    // The object must have been made with new, and the caller must not touch it afterwards.
    delete this;
}

int CDataTransformManager::SetPath(std::wstring folder)
{
    m_OutputFolder = folder;
    return ItemFilesIn(FolderPath(folder)).empty() ? 0 : 1;
}

void CDataTransformManager::SetProgressCallback(TransProgressCallback callback)
{
    m_Callback = callback;
}

int CDataTransformManager::DeleteDataFiles(std::wstring folder)
{
    // The files go only when a conversion has written their replacements (Commit of
    // the writer); here it is checked that they can go then.
    const fs::path path = FolderPath(folder);
    const std::vector<fs::path> files = ItemFilesIn(path);
    // Removing a file needs write and search permission on its folder, not on the file. A folder
    // without item files passes unchecked, as nothing has to go.
    if (!files.empty() && ::access(platform::PathToUtf8(path).c_str(), W_OK | X_OK) != 0) {
        return 0;
    }
    // The list grows with each call and is emptied after a successful conversion, so it outlasts a
    // failed one.
    m_ReplacedFolders.push_back(path);
    return 1;
}

std::size_t CDataTransformManager::ValueBufferBytes() const
{
    return BufferBytesFor(platform::GetMemoryStatus().Available());
}

std::size_t CDataTransformManager::BufferBytesFor(std::uint64_t availablePhysical)
{
    // Only 70 percent of the free memory is counted. With 1,000,000,000 bytes free, 700,000,000
    // are usable, which lies between the two limits and gives 524,288 bytes, or 131,072 values per
    // buffer.
    const double usable = static_cast<double>(availablePhysical) * 0.7;
    if (usable > 847052800.0) {
        return 819200;
    }
    if (usable > 542113792.0) {
        return 524288;
    }
    return 262144;
}

bool CDataTransformManager::FindSources(const fs::path& statisticFolder, std::vector<fs::path>& folders,
                                        std::vector<fs::path>& sources)
{
    std::error_code error;
    for (int i = 1; i <= kMaxBlockFolders; ++i) {
        char name[8];
        // Folders are named "001", "002" and so on. The search ends at the first gap: without
        // "002", a "003" is not looked at.
        std::snprintf(name, sizeof name, "%.3d", i);
        const fs::path candidate = statisticFolder / name;
        if (!fs::is_directory(candidate, error)) {
            break;
        }
        folders.push_back(candidate);
    }
    if (folders.empty()) {
        return false;
    }
    bool anyDataFile = false;
    for (const fs::path& folder : folders) {
        // Names that are not "statistic<N>.data" are skipped rather than guessed at.
        std::map<long long, fs::path> numbered;
        // The map orders by number, so file 2 comes before file 10, which a plain sort by name
        // would reverse. The order matters because a record's time follows from its place in the
        // stream. Of two names with the same number, such as 2 and 02, the first listed is kept.
        for (const fs::directory_entry& entry : platform::ListSorted(folder)) {
            const fs::path name = entry.path().filename();
            if (!IsItemFileName(name)) {
                continue;
            }
            anyDataFile = true;
            const long long number = BlockFileNumber(platform::FromPath(name));
            if (number >= 0) {
                numbered.emplace(number, entry.path());
            }
        }
        for (const auto& [number, file] : numbered) {
            sources.push_back(file);
        }
    }
    if (!anyDataFile) {
        sources.clear();
        return false;
    }
    return true;
}

// Builds two parallel views: m_OutputNames lists the outputs, and m_ValuePositions tells for each
// value of a block which output takes it. An item of 64 channels and 2 kinds, coming first, adds
// two names and then 64 positions of 0 followed by 64 of 1. The positions add up to BlockSize / 4.
void CDataTransformManager::BuildOutputs()
{
    m_OutputNames.clear();
    m_ValuePositions.clear();
    for (const convertix::ItemRecord& item : m_Items) {
        if (item.staticsType < 0) {
            continue;
        }
        const int kinds = std::max(item.staticsType, 1);
        for (int kind = 0; kind < kinds; ++kind) {
            // Taken before the name is added, so it equals that name's index.
            const auto buffer = static_cast<std::uint32_t>(m_OutputNames.size());
            m_OutputNames.push_back(item.staticsType == 0 ? item.name : item.name + kKindSuffixes[kind]);
            m_ValuePositions.insert(m_ValuePositions.end(), static_cast<std::size_t>(std::max(item.channel, 0)),
                                    buffer);
        }
    }
}

int CDataTransformManager::Convert(std::wstring folder)
{
    // One object is meant for one conversion; a second one starts from clear lists.
    m_Reader.reset();
    m_Writer.reset();
    m_Buffers.clear();
    m_SourceFiles.clear();
    m_BlockFolders.clear();
    m_Items.clear();
    m_BytesWritten = 0;
    // Report passes on rising values only, so a second conversion would stay silent if the old
    // percentage remained.
    m_LastPercent = 0.0;
    const int result = RunConvert(FolderPath(folder));
    if (result != kConvertOk) {
        m_Writer.reset();  // removes its temporary folder
    }
    // The buffers are freed on success and failure alike; after a success the writer stays until
    // the next Convert or the destructor.
    m_Buffers.clear();
    return result;
}

int CDataTransformManager::RunConvert(const fs::path& statisticFolder)
{
    if (!FindSources(statisticFolder, m_BlockFolders, m_SourceFiles)) {
        return kConvertBadInput;
    }
    convertix::ConvertDescription description;
    if (const int read = convertix::ReadConvertDescription(statisticFolder, description); read != 0) {
        return read;
    }
    m_BlockSize = description.blockSize;
    m_BlockCount = description.blockCount;
    m_BlockCountPerFile = description.blockCountPerFile;
    m_Total = description.total;
    m_Items = std::move(description.items);
    BuildOutputs();
    // The set drops repeats, so a smaller size means that two outputs share a name and would
    // compete for one file.
    if (m_OutputNames.empty() || std::set<std::wstring>(m_OutputNames.begin(), m_OutputNames.end()).size() !=
                                     m_OutputNames.size()) {
        return kConvertBadInput;
    }

    try {
        // Capacity counts 4-byte values, not bytes: 262,144 bytes hold 65,536. At least 1 keeps a
        // buffer able to take a value.
        const std::size_t capacity = std::max<std::size_t>(ValueBufferBytes() / 4, 1);
        m_Buffers.resize(m_OutputNames.size());
        for (convertix::ValueBuffer& buffer : m_Buffers) {
            buffer.capacity = capacity;
        }
        m_Reader = std::make_unique<convertix::CBlockReader>(static_cast<std::uint32_t>(m_BlockSize),
                                                             static_cast<std::uint32_t>(description.blockTypeCount),
                                                             *this, ReadBufferBytes());
        m_Writer = std::make_unique<convertix::CItemFileWriter>(FolderPath(m_OutputFolder), m_OutputNames, *this);
        // A terminal writes "BlockCountPerFile" records to a file (300 when it says nothing).
        const std::uint64_t perFile =
            description.blockCountPerFile > 0 ? static_cast<std::uint64_t>(description.blockCountPerFile) : 300;
        // BlockCount bounds the records dealt, so surplus blocks in the files do not lengthen the
        // output.
        m_Reader->SetRecordLayout(perFile, static_cast<std::uint64_t>(std::max(description.blockCount, 0)));
        if (!m_Reader->Allocate()) {
            return kConvertNoMemory;
        }
        if (!m_Reader->Run(m_SourceFiles, m_ValuePositions, m_Buffers, *m_Writer)) {
            m_BytesWritten = m_Writer->BytesWritten();
            // A refused source is the failure the reader names itself; otherwise the code comes
            // from the writer's last error.
            return m_Reader->RefusedSource().empty() ? convertix::ResultOfError(m_Writer->LastError()) : kConvertNotRegular;
        }
        m_BytesWritten = m_Writer->BytesWritten();
        // Commit comes after the last value has been flushed, so a run that fails earlier leaves
        // the old item files alone.
        if (!m_Writer->Commit(m_ReplacedFolders)) {
            return convertix::ResultOfError(m_Writer->LastError());
        }
    } catch (const std::bad_alloc&) {
        return kConvertNoMemory;
    }
    // Forgotten only after success, so a later conversion does not replace files in these folders
    // unasked.
    m_ReplacedFolders.clear();

    // The mark says that the folder's own item folder holds the conversion: item files
    // written elsewhere (the user's cache, for a folder that cannot be written) leave
    // the folder as it was.
    const fs::path output = FolderPath(m_OutputFolder);
    // Compares component by component: "/a/b" contains "/a/b/item" but not "/a/bc", which a
    // comparison of characters would accept. Reaching the end of the statistic folder means the
    // output is that folder or lies below it.
    const auto [inside, ignored] = std::mismatch(statisticFolder.begin(), statisticFolder.end(), output.begin(), output.end());
    if (inside == statisticFolder.end()) {
        const fs::path marker =
            platform::FindNoCase(statisticFolder, L"statistic.cfg").value_or(statisticFolder / "statistic.cfg");
        platform::ProfileWriteString(marker, L"data_convert", L"pre_convert", L"1");
    }
    // Earlier reports stop at 99.5, so this one passes the rising test and is the single 100.
    Report(100.0);
    return kConvertOk;
}

void CDataTransformManager::Report(double percent)
{
    if (m_Callback != nullptr && percent > m_LastPercent) {
        m_LastPercent = percent;
        m_Callback(percent);
    }
}

void CDataTransformManager::ReportCount(std::uint64_t done)
{
    // A BlockCount of 0 makes the total 0, which must not become the divisor.
    if (m_Callback == nullptr || m_Total <= 0) {
        return;
    }
    // Blocks beyond BlockCount would carry the count past the end; the end alone says 100.
    const double percent = static_cast<double>(done) * 100.0 / static_cast<double>(m_Total);
    Report(std::min(percent, kLastStepPercent));
}

void CDataTransformManager::ReportStep(double step)
{
    if (m_Callback == nullptr) {
        return;
    }
    // The step builds on the percentage last reported, by count or by step. After 40.0 a step of
    // 0.5 gives 40.5, and a later count of 40.2 is then held back by Report.
    m_LastPercent += step;
    if (m_LastPercent >= 100.0) {
        m_LastPercent = kLastStepPercent;
    }
    // Never past 99.5 before the end, and never back down.
    m_LastPercent = std::min(m_LastPercent, kLastStepPercent);
    m_Callback(m_LastPercent);
}
