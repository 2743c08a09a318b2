#include "terminal/DataFileLoader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <utility>

#include "core/Ini.h"
#include "platform/base/CacheFill.h"
#include "platform/base/CachedRead.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/base/Hourglaze.h"
#include "terminal/FolderDescription.h"
#include "terminal/LoadingFileText.h"
#include "terminal/ProfileInt.h"
#include "terminal/TerminalTexts.h"
#include "terminal/ZVDataManager.h"

namespace {

// Block files held open in streaming mode: well below the default descriptor limit,
// so a long recording leaves descriptors for the rest of the program.
constexpr std::size_t kKeptOpenFiles = 64;

// A stored value that no quantity can have is handed on as no value.
float FloatAt(const unsigned char* bytes)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                               (static_cast<std::uint32_t>(bytes[2]) << 16) |
                               (static_cast<std::uint32_t>(bytes[3]) << 24);
    return StatisticValue(std::bit_cast<float>(bits));
}

const float kNoValueFloat = static_cast<float>(kNoValue);

// A value read alone: the one at the offset given.
constexpr std::uint64_t kTheValueOffset[] = {0};
constexpr std::span<const std::uint64_t> kTheValue(kTheValueOffset);

// Values of a series read together: enough that their reads go to the system in few
// calls, few enough to stay in the processor's caches.
constexpr std::size_t kValuesTogether = 512;

// The bytes of the reads through a file handed to the system together at most: the
// values are taken out of them while they are still in the processor's cache.
constexpr std::size_t kGatheredBytes = 256 << 10;

// Reads whose mapped bytes are asked of the processor before they are taken: enough
// to keep several of its fetches from memory under way at once.
constexpr std::size_t kReadsAhead = 8;
constexpr std::uint64_t kCacheLineBytes = 64;

// The values of `read` out of its record's bytes from its lowest offset on.
void TakeValues(const CDataFileLoader::RecordValues& read, std::uint64_t lowest, const unsigned char* bytes)
{
    for (std::size_t i = 0; i < read.inRecord.size(); ++i) {
        read.out[i] = FloatAt(bytes + (read.inRecord[i] - lowest));
    }
}

bool WantsPoint(const ItemRequest* request, std::uint64_t point)
{
    return request != nullptr && request->enabled != 0 && point < request->values.size();
}

// The offset of a request's value of one record into the requested stretch.
std::uint64_t PointOffset(const ItemRequest& request, std::uint64_t point, std::uint64_t recordStride)
{
    return point * recordStride + request.blockTypeOffset + request.layout.offset + request.phaseOffset +
           request.subValueOffset;
}

// The number of a block file name "statistic<digits><extension>" (letters in any
// case); nothing for any other name.
bool BlockFileNumber(const std::wstring& name, const std::wstring& extension, std::uint64_t& number)
{
    static const std::wstring prefix = L"statistic";
    if (name.size() <= prefix.size() + extension.size() ||
        !platform::NamesEqualNoCase(name.substr(0, prefix.size()), prefix) ||
        !platform::NamesEqualNoCase(name.substr(name.size() - extension.size()), extension)) {
        return false;
    }
    const std::wstring digits = name.substr(prefix.size(), name.size() - prefix.size() - extension.size());
    if (digits.size() > 9) {
        return false;
    }
    number = 0;
    for (wchar_t c : digits) {
        if (c < L'0' || c > L'9') {
            return false;
        }
        number = number * 10 + static_cast<std::uint64_t>(c - L'0');
    }
    return true;
}

}  // namespace

CDataFileLoader::CDataFileLoader()
{
    Reset();
}

CDataFileLoader::~CDataFileLoader() = default;

void CDataFileLoader::Reset()
{
    m_Files.clear();
    m_OnDemand.reset();
    m_StrPaths.clear();
    m_Loaded = 0;
    m_TotalBytes = 0;
    m_IsCacheMode = 0;
    m_StartOffset = 0;
    m_RecordBytes = 0;
    m_BlockCountPerFile = 300;
    m_BlockTypeCount = 3;
    m_Warmup.reset();  // before the mappings it reads go
    m_ReadFile.reset();
    m_ReadPart = static_cast<std::size_t>(-1);
    m_ReadFirst = static_cast<std::size_t>(-1);
    m_ReadEnd = 0;
    m_Cache.clear();
    m_CacheFirstFile = 0;
    m_Mapped.Clear();
    m_MissingLogged = false;
}

platform::MemoryStatus CDataFileLoader::QueryMemoryStatus() const
{
    return platform::GetMemoryStatus();
}

platform::MappedRegion CDataFileLoader::MapFilePart(const std::filesystem::path& path, std::uint64_t offset,
                                                    std::uint64_t length)
{
    platform::MappedRegion region = platform::MappedRegion::Map(path, offset, length);
    if (region.MapFailed()) {
        throw std::bad_alloc();
    }
    return region;
}

bool CDataFileLoader::MachineHasRoom(const platform::MemoryStatus& memory)
{
    return memory.totalPhysical != 0 &&
           static_cast<double>(memory.availablePhysical) / static_cast<double>(memory.totalPhysical) >= 0.2;
}

bool CDataFileLoader::HoldsInMemory(std::uint64_t bytes, const platform::MemoryStatus& memory)
{
    return MachineHasRoom(memory) && MemoryNeeded(static_cast<double>(bytes)) <= MemoryUsable(memory);
}

double CDataFileLoader::MemoryNeeded(double bytes)
{
    // Measured on loads of generated folders.
    constexpr double kNeededPerByte = 1.05;
    return kNeededPerByte * bytes;
}

double CDataFileLoader::MemoryUsable(const platform::MemoryStatus& memory)
{
    return 0.9 * static_cast<double>(memory.Available());
}

bool CDataFileLoader::FitsWithinLimits(double bytes, const platform::MemoryStatus& memory)
{
    return memory.availableWithinLimits == platform::kNoMemoryLimit ||
           MemoryNeeded(bytes) <= 0.9 * static_cast<double>(memory.availableWithinLimits);
}

int CDataFileLoader::IsMemAllow(std::uint32_t checkLength) const
{
    const platform::MemoryStatus memory = QueryMemoryStatus();
    if (checkLength == 0) {
        return MachineHasRoom(memory) ? 1 : 0;
    }
    return HoldsInMemory(m_TotalBytes, memory) ? 1 : 0;
}

std::uint64_t CDataFileLoader::RecordsPerFile() const
{
    return m_UseDataFiles != 0 ? m_BlockCountPerFile : m_BlockCountPerFile / 10;
}

std::uint64_t CDataFileLoader::GetLoadedLength() const
{
    return m_Loaded != 0 ? m_TotalBytes : 0;
}

bool CDataFileLoader::BuildPaths(const std::filesystem::path& statisticFolder)
{
    std::vector<std::filesystem::path> folders;
    for (int n = 1; n <= 256; ++n) {
        wchar_t name[8];
        std::swprintf(name, 8, L"%.3d", n);
        const auto folder = platform::FindNoCase(statisticFolder, name);
        std::error_code error;
        if (!folder || !std::filesystem::is_directory(*folder, error)) {
            break;
        }
        folders.push_back(*folder);
    }
    if (folders.empty()) {
        return false;
    }
    const std::wstring extension = m_UseDataFiles != 0 ? L".data" : L".idx";
    for (const auto& folder : folders) {
        // Ascending numbers, each once (the first name in sorted order wins).
        std::map<std::uint64_t, std::filesystem::path> numbered;
        for (const auto& entry : platform::ListSorted(folder)) {
            std::error_code error;
            std::uint64_t number = 0;
            if (entry.is_regular_file(error) &&
                BlockFileNumber(platform::FromPath(entry.path().filename()), extension, number)) {
                numbered.emplace(number, entry.path());
            }
        }
        for (auto& [number, path] : numbered) {
            m_StrPaths.push_back(path);
        }
    }
    return !m_StrPaths.empty();
}

void CDataFileLoader::FillCache(const std::filesystem::path& path, const platform::MappedRegion& region, double step)
{
    double told = 0.0;
    const platform::DataFile file(path);
    // A file at the path that is not the one mapped (replaced since) is not read for it.
    if (file.IsOpen() && file.Identity() == region.Identity()) {
        platform::FillFileCache(region, file, [&](double share) {
            told += share;
            IncreaseHourglaze(step * share);
        });
    }
    // The file's share whole, also where its reading stopped.
    if (told < 1.0) {
        IncreaseHourglaze(step * (1.0 - told));
    }
}

void CDataFileLoader::NoteMissing()
{
    if (!m_MissingLogged) {
        m_MissingLogged = true;
        TerminalLog(L"CDataFileLoader: the block files do not hold every requested record; "
                    L"those values are read as no value");
    }
}

void CDataFileLoader::FillNoValue(unsigned char* out, std::uint64_t streamOffset, std::size_t size) const
{
    unsigned char pattern[4];
    std::memcpy(pattern, &kNoValueFloat, 4);
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = pattern[(streamOffset + i) % 4];
    }
}

std::size_t CDataFileLoader::ReadFilePart(std::size_t index, const platform::DataFile* file, std::uint64_t inFile,
                                          unsigned char* out, std::size_t size)
{
    std::size_t got = 0;
    if (file != nullptr) {
        got = file->ReadAt(inFile, out, size);
    }
    if (got < size) {
        // A float cut by the end of the file has no value either.
        const std::size_t cut = static_cast<std::size_t>((index * FileBytes() + inFile + got) % 4);
        got = got >= cut ? got - cut : 0;
        FillNoValue(out + got, index * FileBytes() + inFile + got, size - got);
    }
    return got;
}

bool CDataFileLoader::LoadCache(std::uint32_t progressBudget, std::uint64_t recordCount)
{
    const std::uint64_t perFile = RecordsPerFile();
    const double step = recordCount < perFile
                            ? static_cast<double>(progressBudget)
                            : progressBudget / (static_cast<double>(recordCount) / static_cast<double>(perFile));
    const std::uint64_t fileBytes = FileBytes();
    const std::size_t firstIndex = static_cast<std::size_t>(m_StartOffset / fileBytes);
    if (firstIndex >= m_StrPaths.size()) {
        TerminalLog(L"CDataFileLoader::LoadFiles FileStartIndex >= m_StrPaths.size()");
        return false;
    }
    m_CacheFirstFile = firstIndex;
    bool complete = true;
    std::uint64_t done = 0;
    for (std::size_t index = firstIndex; done < m_TotalBytes && index < m_StrPaths.size(); ++index) {
        const std::uint64_t inFile = m_StartOffset + done - index * fileBytes;
        const std::uint64_t size = std::min(fileBytes - inFile, m_TotalBytes - done);
        NotifyHourglaze(LoadingFileText(m_StrPaths[index]).c_str());
        const platform::MappedRegion& region = m_Mapped.Region(
            m_Mapped.Add(m_StrPaths[index], [&] { return MapFilePart(m_StrPaths[index], inFile, size); }));
        // What the views read later, read now where the drive has not given it yet: the
        // busy indicator moves with the reading, and the views find it in memory.
        FillCache(m_StrPaths[index], region, step);
        CachedPart part;
        part.data = region.Data();
        part.start = m_StartOffset + done;
        part.valid = region.Size();
        part.fileOffset = inFile;
        if (part.valid < size) {
            // A float cut by the end of the file has no value either.
            const std::uint64_t end = (part.start + part.valid) / 4 * 4;
            part.valid = end > part.start ? end - part.start : 0;
            complete = false;
        }
        m_Cache.push_back(part);
        done += size;
    }
    if (done < m_TotalBytes || !complete) {
        NoteMissing();
    }
    if (WarmsUp()) {
        std::vector<platform::PageWarmup::Region> regions;
        for (const CachedPart& part : m_Cache) {
            regions.push_back({part.data, static_cast<std::size_t>(part.valid)});
        }
        m_Warmup = std::make_unique<platform::PageWarmup>(std::move(regions));
    }
    return true;
}

CDataFileLoader::HeldFiles CDataFileLoader::Held() const
{
    HeldFiles held;
    if (m_IsCacheMode == 0 || m_Loaded == 0) {
        return held;
    }
    held.paths = m_StrPaths;
    held.firstFile = m_CacheFirstFile;
    held.totalBytes = m_TotalBytes;
    held.startOffset = m_StartOffset;
    held.recordBytes = m_RecordBytes;
    held.blockCountPerFile = m_BlockCountPerFile;
    held.blockTypeCount = m_BlockTypeCount;
    held.useDataFiles = m_UseDataFiles;
    for (std::size_t part = 0; part < m_Cache.size(); ++part) {
        const platform::MappedRegion& region = m_Mapped.Region(part);
        held.parts.push_back({m_Cache[part].start, m_Cache[part].fileOffset, region.Size(), m_Cache[part].valid,
                              region.Identity(), m_Mapped.IsLost(part)});
    }
    return held;
}

bool CDataFileLoader::LoadHeld(const HeldFiles& files)
{
    Reset();
    if (files.parts.empty() || files.firstFile + files.parts.size() > files.paths.size()) {
        return false;
    }
    m_StrPaths = files.paths;
    m_CacheFirstFile = files.firstFile;
    m_TotalBytes = files.totalBytes;
    m_StartOffset = files.startOffset;
    m_RecordBytes = files.recordBytes;
    m_BlockCountPerFile = files.blockCountPerFile;
    m_BlockTypeCount = files.blockTypeCount;
    m_UseDataFiles = files.useDataFiles;
    m_IsCacheMode = 1;
    m_MissingLogged = true;  // the first loader told of what the files lack
    try {
        for (std::size_t part = 0; part < files.parts.size(); ++part) {
            const HeldFiles::Part& held = files.parts[part];
            const std::filesystem::path& path = m_StrPaths[static_cast<std::size_t>(m_CacheFirstFile) + part];
            CachedPart cached;
            cached.start = held.start;
            cached.fileOffset = held.fileOffset;
            if (held.lost || held.mapped == 0) {
                m_Mapped.Add(path, [] { return platform::MappedRegion(); });
            } else {
                const platform::MappedRegion& region = m_Mapped.Region(m_Mapped.Add(
                    path, [&] { return MapFilePart(path, held.fileOffset, held.mapped); }, &held.identity));
                // A file that holds less than was mapped before (cut, gone, replaced)
                // would read as no value here unnoticed: it is not taken over.
                if (region.Size() < held.mapped) {
                    Reset();
                    return false;
                }
                cached.data = region.Data();
                cached.valid = std::min<std::uint64_t>(held.valid, region.Size()) / 4 * 4;
            }
            m_Cache.push_back(cached);
        }
    } catch (const std::bad_alloc&) {
        Reset();
        return false;
    }
    m_Loaded = 1;
    return true;
}

const platform::DataFile* CDataFileLoader::PartFile(std::size_t part)
{
    if (part != m_ReadPart) {
        m_ReadPart = part;
        m_ReadFile = std::make_unique<platform::DataFile>(m_StrPaths[static_cast<std::size_t>(m_CacheFirstFile) + part]);
        // Another file at the path now (replaced since) is not read: the mapping still
        // holds the file the values came from, and the watch tells of the change.
        const platform::FileIdentity& mapped = m_Mapped.Region(part).Identity();
        const platform::FileIdentity& opened = m_ReadFile->Identity();
        if (!m_ReadFile->IsOpen() || opened.device != mapped.device || opened.inode != mapped.inode) {
            m_ReadFile.reset();
        }
    }
    return m_ReadFile.get();
}

bool CDataFileLoader::ReadUnmapped(std::size_t part, std::uint64_t at, unsigned char* out)
{
    if (m_Warmup && m_Warmup->Warm(part)) {
        return false;  // read there at next to no cost
    }
    const platform::DataFile* file = PartFile(part);
    if (file == nullptr) {
        return false;
    }
    const platform::CachedRead read = platform::ReadCached(file->Descriptor(), m_Cache[part].fileOffset + at, out, 4);
    if (!read.possible) {
        m_ReadFile.reset();  // the rest of this file through the mapping too
    }
    // Fewer bytes: the file was cut, which a read through the mapping notes as lost.
    return read.bytes == 4;
}

unsigned char CDataFileLoader::CachedByte(std::uint64_t absolute) const
{
    const std::uint64_t part = absolute / FileBytes() - m_CacheFirstFile;
    if (part < m_Cache.size() && absolute - m_Cache[part].start < m_Cache[part].valid) {
        return m_Cache[part].data[absolute - m_Cache[part].start];
    }
    unsigned char pattern[4];
    std::memcpy(pattern, &kNoValueFloat, 4);
    return pattern[absolute % 4];
}

void CDataFileLoader::NoteRead(std::uint64_t absolute)
{
    const std::uint64_t part = absolute / FileBytes() - m_CacheFirstFile;
    if (part < m_Cache.size()) {
        m_ReadFirst = std::min(m_ReadFirst, static_cast<std::size_t>(part));
        m_ReadEnd = std::max(m_ReadEnd, static_cast<std::size_t>(part) + 1);
    }
}

bool CDataFileLoader::ReadsStillHeld()
{
    const std::size_t first = std::exchange(m_ReadFirst, static_cast<std::size_t>(-1));
    const std::size_t end = std::exchange(m_ReadEnd, 0);
    if (m_IsCacheMode == 0 || m_Mapped.StillHeld(first, end)) {
        return true;
    }
    for (std::size_t part = 0; part < m_Cache.size(); ++part) {
        if (m_Mapped.IsLost(part)) {
            m_Cache[part].valid = 0;
        }
    }
    return false;
}

int CDataFileLoader::LoadFiles(const std::wstring& statisticFolder, std::uint64_t firstRecord, std::uint64_t,
                               std::uint64_t recordCount, std::uint64_t recordSize, std::uint32_t useDataFiles,
                               std::uint32_t progressBudget, std::uint32_t requireCache)
{
    Reset();
    m_UseDataFiles = useDataFiles;
    const std::filesystem::path folder = platform::ToPath(statisticFolder);
    {
        CIni ini(TerminalFile(folder, L"statistic.cfg"));
        const int perFile = ReadProfileInt(ini, L"cfg", L"BlockCountPerFile", 300);
        const int typeCount = ReadProfileInt(ini, L"cfg", L"BlockTypeCount", 3);
        if (perFile < 1 || (useDataFiles == 0 && perFile < 10)) {
            TerminalLog(L"CDataFileLoader::LoadFiles BlockCountPerFile " + std::to_wstring(perFile) +
                        (useDataFiles == 0 ? L" leaves no record in an index file" : L" is not usable"));
            Reset();
            return 0;
        }
        if (typeCount < 1) {
            TerminalLog(L"CDataFileLoader::LoadFiles BlockTypeCount " + std::to_wstring(typeCount) +
                        L" is not usable");
            Reset();
            return 0;
        }
        m_BlockCountPerFile = static_cast<std::uint32_t>(perFile);
        m_BlockTypeCount = static_cast<std::uint32_t>(typeCount);
    }
    if (!BuildPaths(folder)) {
        TerminalLog(L"CDataFileLoader::LoadFiles no block files in " + statisticFolder);
        Reset();
        return 0;
    }
    constexpr std::uint64_t maxValue = std::numeric_limits<std::uint64_t>::max();
    if (recordSize == 0 || recordCount > maxValue / recordSize || firstRecord > maxValue / recordSize ||
        RecordsPerFile() > maxValue / recordSize ||
        firstRecord * recordSize > maxValue - recordCount * recordSize) {
        TerminalLog(L"CDataFileLoader::LoadFiles the requested records do not fit a stream");
        Reset();
        return 0;
    }
    m_TotalBytes = recordCount * recordSize;
    m_StartOffset = firstRecord * recordSize;
    m_RecordBytes = recordSize;

    // Whether the stretch is held at once rests on the memory actually available,
    // whatever its size: the mapped pages come into memory as they are read.
    m_IsCacheMode = 0;
    if (IsMemAllow(1) != 0) {
        try {
            m_IsCacheMode = 1;
            if (!LoadCache(progressBudget, recordCount)) {
                Reset();
                return 0;
            }
        } catch (const std::bad_alloc&) {
            m_Warmup.reset();
            m_Cache.clear();
            m_Mapped.Clear();
            m_IsCacheMode = 0;
        }
    }
    if (requireCache != 0 && m_IsCacheMode == 0) {
        return 0;
    }
    if (m_IsCacheMode == 0) {
        for (std::size_t i = 0; i < m_StrPaths.size(); ++i) {
            m_Files.push_back(i < kKeptOpenFiles ? std::make_unique<platform::DataFile>(m_StrPaths[i])
                                                 : nullptr);
        }
    }
    m_Loaded = 1;
    return 1;
}

std::uint64_t CDataFileLoader::CountRecords(const std::wstring& statisticFolder, std::uint64_t recordSize)
{
    Reset();
    m_UseDataFiles = 1;
    const std::filesystem::path folder = platform::ToPath(statisticFolder);
    const int perFile = ReadProfileInt(CIni(TerminalFile(folder, L"statistic.cfg")), L"cfg", L"BlockCountPerFile", 300);
    std::uint64_t records = 0;
    if (perFile >= 1 && recordSize != 0 && BuildPaths(folder)) {
        const auto share = static_cast<std::uint64_t>(perFile);
        for (std::size_t k = 0; k < m_StrPaths.size(); ++k) {
            std::error_code error;
            const std::uintmax_t size = std::filesystem::file_size(m_StrPaths[k], error);
            const std::uint64_t whole = error ? 0 : std::min<std::uint64_t>(size / recordSize, share);
            if (whole > 0) {
                records = k * share + whole;
            }
        }
    }
    Reset();
    return records;
}

const platform::DataFile* CDataFileLoader::StreamFile(std::uint64_t index)
{
    if (index >= m_Files.size()) {
        return nullptr;
    }
    if (m_Files[index] && m_Files[index]->IsOpen()) {
        return m_Files[index].get();
    }
    if (!m_OnDemand || m_OnDemandIndex != index) {
        m_OnDemand.reset();  // its descriptor serves the next file
        m_OnDemand = std::make_unique<platform::DataFile>(m_StrPaths[static_cast<std::size_t>(index)]);
        m_OnDemandIndex = index;
    }
    return m_OnDemand->IsOpen() ? m_OnDemand.get() : nullptr;
}

float CDataFileLoader::GetDataAt(std::uint64_t offset)
{
    if (m_Loaded == 0 || m_TotalBytes < 4 || offset > m_TotalBytes - 4) {
        return 0.0f;
    }
    const std::uint64_t absolute = m_StartOffset + offset;
    const std::uint64_t fileBytes = FileBytes();
    if (m_IsCacheMode != 0) {
        NoteRead(absolute);
        NoteRead(absolute + 3);
        const std::uint64_t part = absolute / fileBytes - m_CacheFirstFile;
        if (part < m_Cache.size() && absolute - m_Cache[part].start + 4 <= m_Cache[part].valid) {
            const std::uint64_t at = absolute - m_Cache[part].start;
            unsigned char bytes[4];
            if (ReadUnmapped(static_cast<std::size_t>(part), at, bytes)) {
                return FloatAt(bytes);
            }
            return FloatAt(m_Cache[part].data + at);
        }
        // Across the end of a file, or where a file holds nothing.
        const unsigned char bytes[4] = {CachedByte(absolute), CachedByte(absolute + 1), CachedByte(absolute + 2),
                                        CachedByte(absolute + 3)};
        return FloatAt(bytes);
    }
    const std::uint64_t index = absolute / fileBytes;
    unsigned char bytes[4];
    if (ReadFilePart(static_cast<std::size_t>(index), StreamFile(index), absolute % fileBytes, bytes, 4) < 4) {
        NoteMissing();
    }
    return FloatAt(bytes);
}

void CDataFileLoader::GetDataAt(std::uint64_t record, std::span<const std::uint64_t> inRecord, float* out)
{
    const RecordValues one{record, inRecord, out};
    GetDataAt(std::span<const RecordValues>(&one, 1));
}

void CDataFileLoader::PrefetchMapped(const RecordValues& read) const
{
    if (m_IsCacheMode == 0 || read.inRecord.empty()) {
        return;
    }
    // The first and last offsets are the lowest and highest where the values lie in order.
    const auto [low, high] = std::minmax(read.inRecord.front(), read.inRecord.back());
    const std::uint64_t first = m_StartOffset + read.record + low;
    const std::uint64_t part = first / FileBytes() - m_CacheFirstFile;
    if (part >= m_Cache.size() || first < m_Cache[part].start) {
        return;
    }
    const std::uint64_t at = first - m_Cache[part].start;
    const std::uint64_t end = std::min(at + (high - low) + 4, m_Cache[part].valid);
    for (std::uint64_t line = at; line < end; line += kCacheLineBytes) {
        __builtin_prefetch(m_Cache[part].data + line);
    }
}

void CDataFileLoader::GetDataAt(std::span<const RecordValues> reads)
{
    const std::uint64_t fileBytes = FileBytes();
    for (std::size_t ahead = 0; ahead < std::min(kReadsAhead, reads.size()); ++ahead) {
        PrefetchMapped(reads[ahead]);
    }
    for (std::size_t index = 0; index < reads.size(); ++index) {
        const RecordValues& read = reads[index];
        if (index + kReadsAhead < reads.size()) {
            PrefetchMapped(reads[index + kReadsAhead]);
        }
        if (read.inRecord.empty()) {
            continue;
        }
        const auto [lowest, highest] = std::minmax_element(read.inRecord.begin(), read.inRecord.end());
        const std::uint64_t first = m_StartOffset + read.record + *lowest;
        const std::uint64_t last = m_StartOffset + read.record + *highest;
        const std::uint64_t part = m_IsCacheMode != 0 ? first / fileBytes - m_CacheFirstFile : 0;
        // One by one where the values do not all lie in the bytes one mapping holds
        // (after the reads gathered: the file they read may be let go for another).
        if (m_IsCacheMode == 0 || m_Loaded == 0 || m_TotalBytes < 4 || read.record + *highest > m_TotalBytes - 4 ||
            last / fileBytes != first / fileBytes || part >= m_Cache.size() || first < m_Cache[part].start ||
            last - m_Cache[part].start + 4 > m_Cache[part].valid) {
            ReadGathered();
            for (std::size_t i = 0; i < read.inRecord.size(); ++i) {
                read.out[i] = GetDataAt(read.record + read.inRecord[i]);
            }
            continue;
        }
        NoteRead(first);
        const std::uint64_t at = first - m_Cache[part].start;
        // As ReadUnmapped, for all of them at once: through the file until its pages are warm.
        if (!(m_Warmup && m_Warmup->Warm(static_cast<std::size_t>(part)))) {
            // The reads gathered go first: the file they read is let go for this part's.
            if (!m_Gathered.empty() && m_Gathered.back().part != part) {
                ReadGathered();
            }
            if (const platform::DataFile* file = PartFile(static_cast<std::size_t>(part))) {
                const std::size_t span = static_cast<std::size_t>(last - first + 4);
                const std::size_t bytes =
                    m_Gathered.empty() ? 0 : m_Gathered.back().bytes + m_GatheredReads.back().size;
                m_Gathered.push_back({&read, *lowest, static_cast<std::size_t>(part), at, bytes});
                m_GatheredReads.push_back({file->Descriptor(), m_Cache[part].fileOffset + at, nullptr, span, {}});
                if (bytes + span >= kGatheredBytes) {
                    ReadGathered();
                }
                continue;
            }
        }
        TakeValues(read, *lowest, m_Cache[part].data + at);
    }
    ReadGathered();
}

void CDataFileLoader::ReadGathered()
{
    if (m_Gathered.empty()) {
        return;
    }
    // Only ever grown: the bytes are read over, and a batch is mostly as large as the last.
    m_ReadBytes.resize(std::max(m_ReadBytes.size(), m_Gathered.back().bytes + m_GatheredReads.back().size));
    for (std::size_t i = 0; i < m_Gathered.size(); ++i) {
        m_GatheredReads[i].buffer = m_ReadBytes.data() + m_Gathered[i].bytes;
    }
    if (!m_Batch) {
        m_Batch = std::make_unique<platform::BatchedRead>();
    }
    m_Batch->ReadAll(m_GatheredReads);
    for (std::size_t i = 0; i < m_Gathered.size(); ++i) {
        const GatheredRead& gathered = m_Gathered[i];
        const platform::CachedRead& read = m_GatheredReads[i].result;
        if (!read.possible) {
            m_ReadFile.reset();  // the rest of this file through the mapping too
        }
        // Fewer bytes: the file was cut, which a read through the mapping notes as lost.
        TakeValues(*gathered.values, gathered.lowest,
                   read.bytes == m_GatheredReads[i].size ? m_ReadBytes.data() + gathered.bytes
                                                         : m_Cache[gathered.part].data + gathered.at);
    }
    m_Gathered.clear();
    m_GatheredReads.clear();
}

int CDataFileLoader::ReadSeries(const std::vector<ItemRequest*>& requests, std::uint64_t points,
                                std::uint64_t blockSize)
{
    if (m_Loaded == 0) {
        return 0;
    }
    if (m_IsCacheMode == 0 && m_Files.empty()) {
        return 0;
    }
    const double hundreds = static_cast<double>(points) / 400.0;
    const float step = hundreds == 0.0 ? 40.0f : static_cast<float>(40.0 / hundreds);
    const std::uint64_t recordStride = static_cast<std::uint64_t>(m_BlockTypeCount) * blockSize;
    const std::uint64_t fileBytes = FileBytes();
    const std::uint64_t streamEnd = m_StartOffset + m_TotalBytes;
    // In streaming mode the buffer holds the part of one file that lies inside the
    // requested stretch: the whole file for every file but the first and the last,
    // and never more than the files were asked for, whatever the description claims
    // a file holds.
    std::vector<unsigned char> buffer;
    std::uint64_t bufferStart = 0;
    std::uint64_t bufferedFile = std::numeric_limits<std::uint64_t>::max();
    // In cache mode the values are read a few hundred at a time.
    std::vector<RecordValues> together;
    const auto readTogether = [this, &together] {
        GetDataAt(together);
        together.clear();
    };
    unsigned counter = 0;
    for (std::uint64_t i = 0; i < points; ++i) {
        if (counter == 400) {
            counter = 0;
            IncreaseHourglaze(step);
        } else {
            ++counter;
        }
        for (ItemRequest* request : requests) {
            if (!WantsPoint(request, i)) {
                continue;
            }
            const std::uint64_t offset = PointOffset(*request, i, recordStride);
            float value = kNoValueFloat;
            if (m_IsCacheMode != 0) {
                together.push_back({offset, kTheValue, &request->values[static_cast<std::size_t>(i)]});
                continue;
            }
            if (offset + 4 <= m_TotalBytes) {
                const std::uint64_t absolute = m_StartOffset + offset;
                const std::uint64_t index = absolute / fileBytes;
                if (index != bufferedFile) {
                    bufferedFile = index;
                    const std::uint64_t fileStart = index * fileBytes;
                    bufferStart = std::max(fileStart, m_StartOffset);
                    buffer.resize(static_cast<std::size_t>(std::min(fileStart + fileBytes, streamEnd) - bufferStart));
                    if (ReadFilePart(static_cast<std::size_t>(index), StreamFile(index), bufferStart - fileStart,
                                     buffer.data(), buffer.size()) < buffer.size()) {
                        NoteMissing();
                    }
                }
                const std::uint64_t at = absolute - bufferStart;
                value = at + 4 <= buffer.size() ? FloatAt(buffer.data() + at) : kNoValueFloat;
            } else {
                value = 0.0f;
            }
            request->values[static_cast<std::size_t>(i)] = value;
        }
        if (together.size() >= kValuesTogether) {
            readTogether();
        }
    }
    readTogether();
    // A block file lost while the series were read gives no value now: they read it again.
    while (m_IsCacheMode != 0 && !ReadsStillHeld()) {
        for (std::uint64_t i = 0; i < points; ++i) {
            for (ItemRequest* request : requests) {
                if (WantsPoint(request, i)) {
                    together.push_back({PointOffset(*request, i, recordStride), kTheValue,
                                        &request->values[static_cast<std::size_t>(i)]});
                }
            }
            if (together.size() >= kValuesTogether) {
                readTogether();
            }
        }
        readTogether();
    }
    UpdateHourglaze(40.0);
    return 1;
}
