/*
 * Turns the description files and block folders of a recording into counts, times and sizes, then
 * answers for any two fractions of the record what they select and whether memory can take it.
 * Read fills the description, SetPresentBlocks cuts the count to the data there and derives
 * duration and total size, and FindGaps then compares the block files with that count. The const
 * methods after them work from these members alone, so they give right figures only once those
 * calls are done in that order. Selection, proposal and figures share one memory estimate, scaled
 * by the share of the record and by a tenth where index files are read.
 */
#include "terminal/DataSelection.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cwchar>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <tuple>

#include "core/Ini.h"
#include "lib/convert/BlockSizeLimit.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/base/LocalTime.h"
#include "terminal/DataFileLoader.h"
#include "terminal/DescriptionCheck.h"
#include "terminal/FolderDescription.h"
#include "terminal/ProfileInt.h"

namespace {

constexpr int kTrackInset = 20;

// The six fields of a time in "recordinfo.cfg"; a field that is missing or negative
// reads as -1.
std::array<int, 6> TimeFields(const CIni& ini, const wchar_t* prefix)
{
    static constexpr const wchar_t* kFields[] = {L"Year", L"Month", L"Day", L"Hour", L"Minute", L"Second"};
    std::array<int, 6> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::wstring key = std::wstring(prefix) + kFields[i];
        // The marker for a missing field is -1 and not 0, because 0 is a valid hour, minute or
        // second.
        fields[i] = std::max(-1, ReadProfileInt(ini, L"cfg", key.c_str(), -1));
    }
    return fields;
}

bool AllPresent(const std::array<int, 6>& fields)
{
    return std::none_of(fields.begin(), fields.end(), [](int field) { return field < 0; });
}

std::optional<std::time_t> LocalTimeOf(const std::array<int, 6>& fields)
{
    return platform::FromLocalTime(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
}

// Stops at the largest 64-bit value instead of wrapping, so a huge count times a huge size stays
// huge and cannot pass for a small load.
std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<std::uint64_t>::max() : product;
}

// `seconds` after `start`, short of what 64 bits hold.
std::int64_t OffsetTime(std::int64_t start, std::uint64_t seconds)
{
    const auto limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() - start);
    // The seconds are cut to the limit before the addition. With a start of 0 and a saturated
    // duration of 2^64 - 1, the result is the largest signed instant instead of a wrapped,
    // negative one.
    return start + static_cast<std::int64_t>(std::min(seconds, limit));
}

// Drops the fraction, 2.9 giving 2, and keeps the cast within range, as converting a double that
// does not fit is undefined. The negated test sends NaN to 0 along with zero and negative values.
// The constant rounds to 2^64 as a double, so the comparison catches the first value that no
// longer fits.
std::uint64_t Truncated(double value)
{
    if (!(value > 0.0)) {
        return 0;
    }
    return value >= 18446744073709551615.0 ? std::numeric_limits<std::uint64_t>::max()
                                           : static_cast<std::uint64_t>(value);
}

// Block folder `number` of the statistic folder ("003"), when it is a folder.
std::optional<std::filesystem::path> BlockFolder(const std::filesystem::path& statistic, int number)
{
    wchar_t name[8];
    std::swprintf(name, 8, L"%.3d", number);
    const auto folder = platform::FindNoCase(statistic, name);
    std::error_code error;
    // The error-code form does not throw, so a folder that cannot be examined counts as absent.
    if (!folder || !std::filesystem::is_directory(*folder, error)) {
        return std::nullopt;
    }
    return folder;
}

// The block data files of a block folder by their numbers ("statistic12.data" is
// 12); the first block file that is not a regular file goes to `unreadable`, unless
// it holds one already.
std::map<std::uint64_t, std::filesystem::path> NumberedBlockFiles(const std::filesystem::path& blockFolder,
                                                                  std::optional<UnreadableFile>& unreadable)
{
    // Keyed by number, the files come out in record order: 2 before 10, which an order by name
    // would reverse.
    std::map<std::uint64_t, std::filesystem::path> numbered;
    for (const auto& entry : platform::ListSorted(blockFolder)) {
        std::error_code error;
        const std::wstring file = platform::FromPath(entry.path().filename());
        // Index files are looked at here too, although only data files are numbered below. The
        // length test keeps both cuts within the name: 9 letters of prefix and 4 of ".idx" make
        // 13, so an index name needs at least one character between them.
        const bool blockName = file.size() > 13 && platform::NamesEqualNoCase(file.substr(0, 9), L"statistic") &&
                               (platform::NamesEqualNoCase(file.substr(file.size() - 5), L".data") ||
                                platform::NamesEqualNoCase(file.substr(file.size() - 4), L".idx"));
        if (blockName && !entry.is_regular_file(error) && !unreadable) {
            // A folder in place of a block file is reported as EISDIR, anything else that is not a
            // regular file as EINVAL.
            unreadable = UnreadableFile{entry.path(), entry.is_directory(error) ? EISDIR : EINVAL};
        }
        if (entry.is_regular_file(error) && file.size() > 14 && platform::NamesEqualNoCase(file.substr(0, 9), L"statistic") &&
            platform::NamesEqualNoCase(file.substr(file.size() - 5), L".data")) {
            // Prefix and extension take 9 + 5 = 14 characters. "statistic12.data" has 16, which
            // leaves the 2 digits "12"; the length test above guarantees at least one.
            const std::wstring digits = file.substr(9, file.size() - 14);
            // At most nine characters, all digits: std::stoull can then neither overflow nor meet
            // text it cannot parse, both of which would throw.
            if (digits.size() <= 9 && std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; })) {
                // emplace keeps the first entry of a number, so of "statistic01.data" and
                // "statistic1.data" in one folder just one is used.
                numbered.emplace(std::stoull(digits), entry.path());
            }
        }
    }
    return numbered;
}

}  // namespace

// Each call starts from a blank object, so nothing of an earlier folder survives. A Damaged result
// can leave some fields already set, so the result must be checked before they are used.
CDataSelection::Description CDataSelection::Read(const std::wstring& folder)
{
    *this = CDataSelection();
    const std::filesystem::path root = platform::ToPath(folder);
    if (!OversizedDescriptionFile(root).empty()) {
        return Description::Damaged;
    }
    m_DescriptionFault = CheckDescriptionFiles(root);
    if (m_DescriptionFault) {
        return Description::Damaged;
    }
    // Every field below was found usable: a file changed since reads as damaged.
    const CIni info(TerminalFile(root, L"recordinfo.cfg"));
    const std::array<int, 6> start = TimeFields(info, L"StartTime");
    const std::optional<std::time_t> startTime = AllPresent(start) ? LocalTimeOf(start) : std::nullopt;
    if (!startTime) {
        return Description::Damaged;
    }
    m_StartTime = *startTime;
    const std::array<int, 6> end = TimeFields(info, L"EndTime");
    // An end equal to the start stands for an end not recorded; SetPresentBlocks recognises it by
    // that equality and fills it in from the data.
    m_EndTime = m_StartTime;
    if (AllPresent(end)) {
        const std::optional<std::time_t> endTime = LocalTimeOf(end);
        if (!endTime || *endTime < m_StartTime) {
            return Description::Damaged;
        }
        m_EndTime = *endTime;
    }

    const CIni statistic(TerminalFile(root, L"Statistic/statistic.cfg"));
    const int blockCount = ReadProfileInt(statistic, L"cfg", L"BlockCount", 0);
    const int timePlot = ReadProfileInt(statistic, L"cfg", L"TimePlot", 0);
    const int blockSize = ReadProfileInt(statistic, L"cfg", L"BlockSize", 0);
    const int blockTypeCount = ReadProfileInt(statistic, L"cfg", L"BlockTypeCount", 0);
    // The signs are checked before the casts below, which would turn a negative value into a huge
    // unsigned one. A block count of 0 passes on purpose: it ends as NoBlocks, with the rest of
    // the description filled in.
    if (!convertix::IsUsableBlockSize(blockSize) || blockTypeCount <= 0 || timePlot <= 0 || blockCount < 0) {
        return Description::Damaged;
    }
    m_BlockCount = static_cast<std::uint64_t>(blockCount);
    m_TimePlot = static_cast<std::uint32_t>(timePlot);
    m_BlockSize = static_cast<std::uint32_t>(blockSize);
    m_BlockTypeCount = static_cast<std::uint32_t>(blockTypeCount);
    // What the terminal recorded, before the files say what is there: its end, or
    // without one the end of the recorded blocks.
    m_RecordedCount = m_BlockCount;
    m_RecordedEnd = AllPresent(end) ? m_EndTime : OffsetTime(m_StartTime, SaturatingProduct(m_TimePlot, m_BlockCount));
    return blockCount == 0 ? Description::NoBlocks : Description::Usable;
}

// The count can only go down: a `present` above the described count changes nothing. Duration and
// total size are 0 until this has run. With 100 blocks of 60 seconds described and 80 present, the
// count becomes 80 and the duration 4800.
void CDataSelection::SetPresentBlocks(std::uint64_t present)
{
    if (present < m_BlockCount) {
        m_BlockCount = present;
        m_IsTruncated = true;
    }
    m_Duration = SaturatingProduct(m_TimePlot, m_BlockCount);
    // A recorded end past the data that are there is not offered: the selection, and
    // every header that states its period, end with the data loaded.
    if (m_EndTime == m_StartTime || m_IsTruncated) {
        const std::int64_t dataEnd = OffsetTime(m_StartTime, m_Duration);
        // An end not recorded becomes the end of the data. A recorded one stays where it falls
        // before that: with data ending 4800 seconds after the start, an end at 6000 moves to 4800
        // and one at 4700 is kept.
        m_EndTime = m_EndTime == m_StartTime ? dataEnd : std::min(m_EndTime, dataEnd);
    }
    m_TotalSize = SaturatingProduct(SaturatingProduct(m_BlockSize, m_BlockTypeCount), m_BlockCount);
}

// Works in four steps: collect the files of the consecutive folders from "001" on, look for
// folders beyond the first absent one, share out the records that are not there, and last compare
// each collected file with the records it should hold.
void CDataSelection::FindGaps(const std::wstring& folder, bool blocksHoldTheData)
{
    // The results are cleared first, so a second call does not add to the stretches and counts of
    // the one before.
    m_Missing.clear();
    m_MissingFolder.clear();
    m_InMissingFolder = 0;
    m_AfterMissingFolder = 0;
    m_UnreadableBlockFile.reset();
    const std::filesystem::path statistic = platform::ResolveNoCase(platform::ToPath(folder), L"Statistic");
    const CIni cfg(TerminalFile(platform::ToPath(folder), L"Statistic/statistic.cfg"));
    const int perFileValue = ReadProfileInt(cfg, L"cfg", L"BlockCountPerFile", 300);
    const std::uint64_t recordBytes = static_cast<std::uint64_t>(m_BlockSize) * m_BlockTypeCount;
    // Both values are divisors or factors below; a zero record size, as before a successful Read,
    // would divide by zero.
    if (perFileValue < 1 || recordBytes == 0) {
        return;
    }
    const auto perFile = static_cast<std::uint64_t>(perFileValue);
    std::vector<std::filesystem::path> files;
    std::uint64_t lastNumber = 0;        // of the block files read
    std::uint64_t lastFolderFiles = 0;   // the block files of the last folder read
    // Declared outside the loop because its final value is used afterwards: the number of the
    // first absent folder, or 257 when all 256 exist.
    int n = 1;
    for (; n <= 256; ++n) {
        const auto blockFolder = BlockFolder(statistic, n);
        if (!blockFolder) {
            break;
        }
        const std::map<std::uint64_t, std::filesystem::path> numbered =
            NumberedBlockFiles(*blockFolder, m_UnreadableBlockFile);
        for (const auto& [number, path] : numbered) {
            files.push_back(path);
        }
        // An empty folder leaves both values at those of the last folder that had files.
        if (!numbered.empty()) {
            lastNumber = numbered.rbegin()->first;
            lastFolderFiles = numbered.size();
        }
    }
    if (!blocksHoldTheData) {
        return;  // what the block files lack is not what is read
    }
    // A later block folder after the missing one: its data are not read. Item files
    // converted while the folder was still there hold its records and those after
    // it: the folder is missing only for data that end where it begins.
    const bool dataEndAtTheGap = m_BlockCount <= files.size() * perFile;
    std::optional<std::uint64_t> firstNumberAfter;
    // A gap needs a folder before it, hence n > 1. With two files of 300 records read, a count of
    // 600 or less ends at the gap and the search goes on; a count of 900 means the data reach past
    // it, and no folder is called missing.
    for (int later = n + 1; n > 1 && dataEndAtTheGap && later <= 256; ++later) {
        const auto blockFolder = BlockFolder(statistic, later);
        if (!blockFolder) {
            continue;
        }
        // Folder n counts as missing only now that a later one exists; otherwise the recording
        // simply ends with the folder before it.
        if (m_MissingFolder.empty()) {
            wchar_t missing[8];
            std::swprintf(missing, 8, L"%.3d", n);
            m_MissingFolder = missing;
        }
        // A local that is dropped: files behind the gap are not read, so an unusable one there
        // must not reach m_UnreadableBlockFile.
        std::optional<UnreadableFile> notRead;
        for (const auto& [number, path] : NumberedBlockFiles(*blockFolder, notRead)) {
            // Keeps the lowest number of the first later folder that has files; the numbers
            // skipped are counted up to it.
            firstNumberAfter = firstNumberAfter.value_or(number);
            std::error_code error;
            const std::uintmax_t size = std::filesystem::file_size(path, error);
            // Whole records only, and no more than a file may hold: at 1000 bytes a record, a file
            // of 250500 bytes adds 250. A file whose size cannot be read adds nothing.
            m_AfterMissingFolder += error ? 0 : std::min<std::uint64_t>(size / recordBytes, perFile);
        }
    }
    // What the recording holds beyond the records read and those after the gap was in
    // the missing folder, or never written. The files are numbered on across the
    // folders: the numbers the gap skips are its files, all whole as later ones
    // follow. Numbered afresh in each folder, it held as many as the folder before it.
    const std::uint64_t beyond = m_RecordedCount - std::min(m_RecordedCount, m_BlockCount);
    // Bounded before the missing folder's share is taken, so that the subtraction below cannot
    // wrap and the two shares together never exceed the records that are not there.
    m_AfterMissingFolder = std::min(m_AfterMissingFolder, beyond);
    if (!m_MissingFolder.empty()) {
        // With file 4 the last one read and 7 the first after the gap, 7 - 4 - 1 = 2 files were
        // skipped, or 600 records at 300 per file. A first number that is not above the last one
        // shows that numbering began afresh, and the folder before the gap serves as the measure.
        const std::uint64_t skippedFiles = firstNumberAfter && *firstNumberAfter > lastNumber
                                               ? *firstNumberAfter - lastNumber - 1
                                               : lastFolderFiles;
        m_InMissingFolder = std::min(SaturatingProduct(skippedFiles, perFile), beyond - m_AfterMissingFolder);
    }
    // The last file is left out, as its shortness is the end of the data and not a gap. Written as
    // k + 1 < size(), the test also holds for an empty list, where size() - 1 would wrap.
    for (std::size_t k = 0; k + 1 < files.size(); ++k) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(files[k], error);
        const std::uint64_t whole = error ? 0 : std::min<std::uint64_t>(size / recordBytes, perFile);
        // The file at index 1 with 250 of 300 records lacks [550, 600). With a present count of
        // 580 the stretch is cut to [550, 580); a full file, or one beyond the count, gives an
        // empty stretch and is skipped.
        const std::uint64_t first = std::min(m_BlockCount, k * perFile + whole);
        const std::uint64_t end = std::min(m_BlockCount, (k + 1) * perFile);
        if (first >= end) {
            continue;
        }
        // Stretches that touch are joined: if the file after that one is empty, [550, 600) and
        // [600, 900) become [550, 900).
        if (!m_Missing.empty() && m_Missing.back().end == first) {
            m_Missing.back().end = end;
        } else {
            m_Missing.push_back({first, end});
        }
    }
}

RecordCoverage CDataSelection::GetCoverage(double startFrac, double endFrac) const
{
    RecordCoverage coverage;
    coverage.recordedStart = m_StartTime;
    coverage.recordedEnd = m_RecordedEnd;
    coverage.recordedCount = m_RecordedCount;
    coverage.coveredCount = GetSelection(startFrac, endFrac).BlockNum;
    coverage.missingFolder = m_MissingFolder;
    coverage.inMissingFolder = m_InMissingFolder;
    coverage.afterMissingFolder = m_AfterMissingFolder;
    const std::uint64_t notPresent = m_RecordedCount - std::min(m_RecordedCount, m_BlockCount);
    // The parts add up to the recorded count. Of 1000 recorded and 600 present, 400 are absent;
    // with 200 in the missing folder and 100 after it, 100 were never written. A selection of 150
    // leaves 450 of the 600 not selected.
    coverage.neverWritten = notPresent - std::min(notPresent, m_InMissingFolder + m_AfterMissingFolder);
    coverage.notSelected = m_BlockCount - std::min(m_BlockCount, coverage.coveredCount);
    return coverage;
}

// At 60 seconds a record, the stretch [550, 600) runs from 33000 to 36000 seconds after the start.
std::pair<std::int64_t, std::int64_t> CDataSelection::StretchTimes(const Stretch& stretch) const
{
    const auto at = [this](std::uint64_t record) {
        return OffsetTime(m_StartTime, SaturatingProduct(record, m_TimePlot));
    };
    return {at(stretch.first), at(stretch.end)};
}

// Takes the need as proportional to the records read. With a whole need of 8 GB and room for 4 GB
// the share is 0.5 on the whole road and 5.0 on the tenth road; a result above 1.0 means room to
// spare, so callers clamp or compare it. A need of zero counts as fitting.
double CDataSelection::ShareIn(double room, double road) const
{
    const double wholeNeed = CDataFileLoader::MemoryNeeded(static_cast<double>(m_TotalSize));
    return wholeNeed > 0.0 ? room / (wholeNeed * road) : 1.0;
}

// A share smaller than one record truncates to none: 0.009 of 100 records is 0.9, so the answer is
// no.
bool CDataSelection::HoldsARecord(double share) const
{
    return GetSelection(0.0, std::clamp(share, 0.0, 1.0)).BlockNum != 0;
}

double CDataSelection::OpenShare(const platform::MemoryStatus& memory, bool readsBlockFiles) const
{
    // Whole where the machine has room and a record fits whole; else the index
    // files', where the data are read from block files. A margin of the memory is
    // left for what the process takes while the dialog is shown and dragged.
    const double usable = kOfferedShareOfUsable * CDataFileLoader::MemoryUsable(memory);
    const double whole = ShareIn(usable, 1.0);
    // Item files have no lighter road, so the switch is tied to block files. For 100 records, a
    // whole share of 0.0075 comes to 0.75 records and holds none, while the tenfold share of the
    // index files holds 7.
    if (readsBlockFiles && (!CDataFileLoader::MachineHasRoom(memory) || !HoldsARecord(whole))) {
        return ShareIn(usable, 0.1);
    }
    return whole;
}

std::pair<double, double> CDataSelection::ProposedRange(const platform::MemoryStatus& memory,
                                                        bool readsBlockFiles) const
{
    const double share = OpenShare(memory, readsBlockFiles);
    // A stretch of no record is no proposal: the whole record is offered, with the
    // figures that say why it cannot be opened.
    if (share >= 1.0 || !HoldsARecord(share)) {
        return {0.0, 1.0};
    }
    return {0.0, share};
}

std::pair<std::int64_t, std::int64_t> CDataSelection::SelectedTimes(double startFrac, double endFrac) const
{
    const double duration = static_cast<double>(m_Duration);
    const std::int64_t start = m_StartTime + static_cast<std::int64_t>(Truncated(startFrac * duration));
    // The full fraction gives m_EndTime itself, since a recorded end need not equal the start plus
    // count times interval.
    const std::int64_t end =
        endFrac == 1.0 ? m_EndTime : m_StartTime + static_cast<std::int64_t>(Truncated(endFrac * duration));
    return {start, end};
}

// Blocks are cut to whole records, while the times follow the fraction to the second. For 100
// blocks of 60 seconds, 0.1875 gives block 18, which begins at 1080 seconds, but a time 1125
// seconds after the start.
DataSelectInfo CDataSelection::GetSelection(double startFrac, double endFrac) const
{
    DataSelectInfo selection;
    const double count = static_cast<double>(m_BlockCount);
    selection.FirstBlock = std::min(m_BlockCount, Truncated(count * startFrac));
    // FirstBlock is bounded by the count just before, which gives the clamp valid limits. An end
    // fraction below the start yields an empty stretch instead of a difference that wraps.
    selection.EndBlock = std::clamp(Truncated(count * endFrac), selection.FirstBlock, m_BlockCount);
    selection.BlockNum = selection.EndBlock - selection.FirstBlock;
    selection.DataSize = SaturatingProduct(SaturatingProduct(m_BlockTypeCount, m_BlockSize), selection.BlockNum);
    const auto [start, end] = SelectedTimes(startFrac, endFrac);
    selection.StartTime = start;
    selection.EndTime = end;
    selection.BlockSize = m_BlockSize;
    selection.TimePlot = m_TimePlot;
    return selection;
}

namespace {

using SelectionVerdict = CDataSelection::MemoryVerdict;

// The records a load of `loaded` bytes reads on its lightest road: a tenth from the
// index files where it reads block files.
double LightestRoadBytes(double loaded, bool readsBlockFiles)
{
    return readsBlockFiles ? loaded / 10.0 : loaded;
}

// The order of the tests decides the verdict: the process's limits come first, as they alone
// refuse a stretch, then whether it is held whole, and then whether the lightest road fits.
SelectionVerdict WeighStretch(std::uint64_t loaded, const platform::MemoryStatus& memory, bool readsBlockFiles,
                     bool anyRecordFitsTheLimits)
{
    const double bytes = static_cast<double>(loaded);
    const double lightest = LightestRoadBytes(bytes, readsBlockFiles);
    // The lightest road is what is tested, so a stretch of 10 GB from block files is weighed here
    // as 1 GB.
    if (!CDataFileLoader::FitsWithinLimits(lightest, memory)) {
        if (!anyRecordFitsTheLimits) {
            return SelectionVerdict::NothingFits;
        }
        return memory.tightestLimit == platform::MemoryLimit::ControlGroup ? SelectionVerdict::GroupLimit
                                                                           : SelectionVerdict::AddressSpaceLimit;
    }
    const double usable = CDataFileLoader::MemoryUsable(memory);
    if (!readsBlockFiles) {
        // Item files are read whole, whatever the machine's load.
        return CDataFileLoader::MemoryNeeded(bytes) <= usable ? SelectionVerdict::Fits : SelectionVerdict::Short;
    }
    if (CDataFileLoader::HoldsInMemory(loaded, memory)) {
        return SelectionVerdict::Fits;
    }
    // Tested before the machine's load, so a stretch too large even for the index files is Short
    // on a busy machine as well.
    if (CDataFileLoader::MemoryNeeded(lightest) > usable) {
        return SelectionVerdict::Short;
    }
    // A loaded machine sends every stretch to the index files, whatever its size.
    return CDataFileLoader::MachineHasRoom(memory) ? SelectionVerdict::FromIndexFiles : SelectionVerdict::MachineBusy;
}

}  // namespace

CDataSelection::Figures CDataSelection::Describe(double startFrac, double endFrac,
                                                 const platform::MemoryStatus& memory, bool readsBlockFiles) const
{
    Figures figures;
    std::tie(figures.start, figures.end) = SelectedTimes(startFrac, endFrac);
    const double total = static_cast<double>(m_TotalSize);
    // This figure follows the fractions smoothly, while `loaded` below counts whole records: for
    // 100 records, 0 to 0.1875 shows the bytes of 18.75 records and loads 18.
    figures.selectedBytes = (endFrac - startFrac) * total;
    figures.availableBytes = CDataFileLoader::MemoryUsable(memory);
    // The bytes the load will read, whole records: what the rule is applied to.
    const std::uint64_t loaded = GetSelection(startFrac, endFrac).DataSize;
    figures.neededBytes = CDataFileLoader::MemoryNeeded(static_cast<double>(loaded));

    // Asks whether a single record could be opened, which separates "choose less" from
    // NothingFits. kNoMemoryLimit is compared first, so that it does not enter the arithmetic as a
    // size.
    const bool anyRecordFitsTheLimits =
        memory.availableWithinLimits == platform::kNoMemoryLimit ||
        HoldsARecord(ShareIn(0.9 * static_cast<double>(memory.availableWithinLimits), readsBlockFiles ? 0.1 : 1.0));
    // A stretch without a whole record is not weighed and keeps the default verdict, Fits; whether
    // it can be opened is settled by canOpen.
    if (loaded != 0) {
        figures.verdict = WeighStretch(loaded, memory, readsBlockFiles, anyRecordFitsTheLimits);
    }
    figures.memoryShort = figures.verdict != MemoryVerdict::Fits;
    figures.refused = figures.verdict == MemoryVerdict::AddressSpaceLimit ||
                      figures.verdict == MemoryVerdict::GroupLimit || figures.verdict == MemoryVerdict::NothingFits;
    // NothingFits does not say which limit caused it, so the limit is taken from the memory
    // status; anything but the control group counts as the address space.
    figures.limit = figures.refused ? (memory.tightestLimit == platform::MemoryLimit::ControlGroup
                                           ? platform::MemoryLimit::ControlGroup
                                           : platform::MemoryLimit::AddressSpace)
                                    : platform::MemoryLimit::None;
    // An unknown total of 0 counts as nothing free and shows 100 percent in use.
    const double freeShare = memory.totalPhysical != 0 ? static_cast<double>(memory.availablePhysical) /
                                                             static_cast<double>(memory.totalPhysical)
                                                       : 0.0;
    figures.memoryInUsePercent = static_cast<int>(std::lround((1.0 - std::clamp(freeShare, 0.0, 1.0)) * 100.0));
    // Rounding can hide the refusal: 19.8 percent free is below a fifth, yet 80.2 in use rounds to
    // 80, which is raised to 81.
    if (!CDataFileLoader::MachineHasRoom(memory) && figures.memoryInUsePercent <= 80) {
        figures.memoryInUsePercent = 81;  // past the rule's edge, never read as on it
    }
    figures.groupMemory = memory.totalIsGroupLimit;

    const double share = OpenShare(memory, readsBlockFiles);
    const std::int64_t recordSpan = m_EndTime - m_StartTime;
    if (share >= 1.0) {
        figures.shownSpan = recordSpan;
    } else if (HoldsARecord(share)) {
        // The share is taken of the duration but capped by the recorded span, which may be
        // shorter: half of 6000 seconds is 3000, cut to 2500 when the record's end lies there.
        // When no record fits, the span stays 0.
        const std::uint64_t fits = Truncated(share * static_cast<double>(m_Duration));
        figures.shownSpan = static_cast<std::int64_t>(std::min(fits, static_cast<std::uint64_t>(recordSpan)));
    }
    // Different fractions can truncate to the same second, so the times are compared too: over 10
    // seconds, 0.125 and 0.1875 both give second 1.
    figures.canOpen = endFrac != startFrac && figures.start != figures.end;
    return figures;
}

// Relies on Describe's default of reading block files. Short counts as well as FromIndexFiles and
// MachineBusy.
bool CDataSelection::ShownAtIndexResolution(double startFrac, double endFrac,
                                            const platform::MemoryStatus& memory) const
{
    const Figures figures = Describe(startFrac, endFrac, memory);
    return figures.memoryShort && !figures.refused;
}

// MB is the largest unit: 1536 bytes give "1.50KB", and 5 GB gives "5120.00MB".
std::wstring FormatDataSize(double bytes)
{
    wchar_t text[64];
    if (bytes < 1024.0) {
        std::swprintf(text, 64, L"%.2fB", bytes);
    } else if (bytes < 1024.0 * 1024.0) {
        std::swprintf(text, 64, L"%.2fKB", bytes / 1024.0);
    } else {
        std::swprintf(text, 64, L"%.2fMB", bytes / 1048576.0);
    }
    return text;
}

// A negative span is shown as zero. 93784 seconds through "%D %H:%M:%S" give "1 02:03:04"; the
// remainders keep hours below 24, while days have no upper bound.
std::wstring FormatSpan(const std::wstring& pattern, std::int64_t seconds)
{
    seconds = std::max<std::int64_t>(seconds, 0);
    std::wstring text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A percent sign at the very end is copied as it stands, because there is no letter after
        // it to read.
        if (pattern[i] != L'%' || i + 1 == pattern.size()) {
            text += pattern[i];
            continue;
        }
        wchar_t field[32];
        switch (pattern[++i]) {
        case L'D':
            std::swprintf(field, 32, L"%lld", static_cast<long long>(seconds / 86400));
            break;
        case L'H':
            std::swprintf(field, 32, L"%02d", static_cast<int>(seconds / 3600 % 24));
            break;
        case L'M':
            std::swprintf(field, 32, L"%02d", static_cast<int>(seconds / 60 % 60));
            break;
        case L'S':
            std::swprintf(field, 32, L"%02d", static_cast<int>(seconds % 60));
            break;
        case L'%':
            std::swprintf(field, 32, L"%%");
            break;
        default:
            // An unknown letter keeps its percent sign, so a mistake in a pattern stays visible in
            // the text.
            std::swprintf(field, 32, L"%%%lc", static_cast<wint_t>(pattern[i]));
            break;
        }
        text += field;
    }
    return text;
}

std::wstring FormatSelectionTime(std::int64_t time)
{
    const std::optional<std::tm> local = platform::ToLocalTime(static_cast<std::time_t>(time));
    // A time that cannot be converted gives an empty text, which callers have to expect.
    if (!local) {
        return std::wstring();
    }
    wchar_t text[64];
    std::swprintf(text, 64, L"%04d-%02d-%02d %02d:%02d:%02d", local->tm_year + 1900, local->tm_mon + 1,
                  local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec);
    return text;
}

int SelectionLabelLeft(int sliderLeft, int sliderWidth, double startFrac, double endFrac, int labelWidth)
{
    const int trackWidth = std::max(0, sliderWidth - 2 * kTrackInset);
    // For a slider at 10, 240 wide, the track is 200 wide and starts at 30. The stretch 0.25 to
    // 0.75 has its middle at 130, so a label of 60 starts at 100.
    const double middle = sliderLeft + kTrackInset + (startFrac + endFrac) / 2.0 * trackWidth;
    const int left = static_cast<int>(std::lround(middle - labelWidth / 2.0));
    // The inner maximum keeps the upper bound from falling below the lower, which std::clamp
    // requires: a label wider than the slider starts at its left edge.
    return std::clamp(left, sliderLeft, std::max(sliderLeft, sliderLeft + sliderWidth - labelWidth));
}
