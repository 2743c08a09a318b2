/*
 * Checks the loader that presents records spread over numbered block files as one continuous
 * stretch of floats. Folder writes a generated recording whose values follow from record, block
 * type and float index, so a test can compute what it should read. A load fixes the stretch, and
 * GetDataAt and ReadSeries then take byte offsets from its start, not from the start of the
 * recording. Streaming and mapped loaders have to give the same values, and bytes inside the
 * stretch that the files lack read as kSentinel. Other tests cover refused loads, memory, file
 * descriptors and the busy indicator.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>

#include <sys/resource.h>

#include "TerminalTestSupport.h"
#include "platform/base/Encoding.h"
#include "platform/base/Hourglaze.h"
#include "terminal/DataFileLoader.h"
#include "terminal/ZVDataManager.h"
#include "tests/support/TempDir.h"

namespace {

using terminaltest::LogWatch;
using terminaltest::Wide;

// Narrowed to float like the values the loader returns, so an exact comparison works.
const float kSentinel = static_cast<float>(kNoValue);

// A generated recording and its sizes in bytes. A record holds one block of each block type back
// to back, hence recordBytes = blockSize * blockTypeCount.
struct Folder {
    testsupport::TempDir dir;
    gen::StatisticFolderOptions options;
    std::uint64_t blockSize = 0;
    std::uint64_t recordBytes = 0;

    explicit Folder(gen::StatisticFolderOptions o) : options(std::move(o))
    {
        // EXPECT rather than ASSERT, because the fatal form returns from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
        blockSize = gen::BlockSizeOf(options.items);
        recordBytes = blockSize * options.blockTypeCount;
    }
    std::wstring Statistic() const { return Wide(dir.Path() / "Statistic"); }
    // Counts in data records, or in index records when useDataFiles is 0. The 40 is the share of
    // the busy indicator given to the load. With requireCache set, a stretch that cannot be held
    // makes the load fail instead of falling back to streaming.
    int Load(CDataFileLoader& loader, std::uint64_t first, std::uint64_t count, std::uint32_t useDataFiles = 1,
             std::uint32_t requireCache = 0) const
    {
        return loader.LoadFiles(Statistic(), first, 0, count, recordBytes, useDataFiles, 40, requireCache);
    }
    // Offset in the loaded stretch of float `f` of block type `t` in record `r` (relative).
    std::uint64_t Offset(std::uint64_t r, std::uint32_t t, std::uint32_t f) const
    {
        // Record 2, block type 1, float 5 gives 2 * recordBytes + blockSize + 20. Here r counts
        // from the first loaded record, so record 14 of a load starting at 10 is r = 4.
        return r * recordBytes + t * blockSize + f * 4;
    }
};

// The ways a loader reads: streaming from the files, or holding the stretch mapped and
// reading its values through the files or through the warm mappings.
enum class Reading { Streaming, MappedThroughTheFiles, MappedThroughWarmMappings };
constexpr Reading kReadings[] = {Reading::Streaming, Reading::MappedThroughTheFiles,
                                 Reading::MappedThroughWarmMappings};

const char* Name(Reading reading)
{
    switch (reading) {
        case Reading::Streaming: return "streaming";
        case Reading::MappedThroughTheFiles: return "mapped, read through the files";
        default: return "mapped, read through the warm mappings";
    }
}

// Both mapped readings yield a ReadPathLoader; LoadFor relies on that when it casts.
std::unique_ptr<CDataFileLoader> MakeLoader(Reading reading)
{
    using Path = terminaltest::ReadPathLoader::Path;
    switch (reading) {
        case Reading::Streaming: return std::make_unique<terminaltest::StreamingLoader>();
        case Reading::MappedThroughTheFiles:
            return std::make_unique<terminaltest::ReadPathLoader>(Path::ThroughTheFiles);
        default: return std::make_unique<terminaltest::ReadPathLoader>(Path::ThroughWarmMappings);
    }
}

// Loads the records and, for the warm mappings, waits until they are warm.
int LoadFor(Reading reading, const Folder& folder, CDataFileLoader& loader, std::uint64_t first, std::uint64_t count)
{
    const int loaded = folder.Load(loader, first, count);
    // The cast is valid just for a loader that MakeLoader built for this same reading. A warm-up
    // that fails is reported as 0, so the caller's check for 1 catches it like a failed load.
    if (loaded != 0 && reading == Reading::MappedThroughWarmMappings &&
        !static_cast<terminaltest::ReadPathLoader&>(loader).WaitUntilWarm()) {
        return 0;
    }
    return loaded;
}

std::vector<std::string> FileNames(const CDataFileLoader& loader)
{
    std::vector<std::string> names;
    for (const auto& path : loader.GetPaths()) {
        // Keeps the folder and file name alone, since the temporary folder in front of them
        // differs from run to run.
        names.push_back(path.parent_path().filename().string() + "/" + path.filename().string());
    }
    return names;
}

TEST(DataFileLoader, FolderGapsAndNumericFileOrder)
{
    gen::StatisticFolderOptions gap;
    // 40 records at 10 per file make four files, one to a folder.
    gap.records = 40;
    gap.blockCountPerFile = 10;
    gap.filesPerFolder = 1;
    gap.gapAfterFolder = 2;  // folders 001, 002, 004, 005
    Folder gapped(gap);
    CDataFileLoader loader;
    ASSERT_EQ(gapped.Load(loader, 0, 20), 1);
    // Files 1 and 2 hold records 0 to 19, and the list contains no path from beyond the missing
    // folder 003.
    EXPECT_EQ(FileNames(loader), (std::vector<std::string>{"001/statistic1.data", "002/statistic2.data"}));

    gen::StatisticFolderOptions many;
    // Twelve files in one folder. Sorted as text, statistic10 would come before statistic2 and its
    // records would be read in the wrong place.
    many.records = 120;
    many.blockCountPerFile = 10;
    many.filesPerFolder = 12;
    Folder numbered(many);
    // The loader is used again without a reset: a new load replaces the path list of the previous
    // one.
    ASSERT_EQ(numbered.Load(loader, 0, 120), 1);
    ASSERT_EQ(loader.GetPaths().size(), 12u);
    EXPECT_EQ(loader.GetPaths()[1].filename(), "statistic2.data");
    EXPECT_EQ(loader.GetPaths()[9].filename(), "statistic10.data");
    // 115 / 10 = 11, the twelfth path when counting from 0.
    EXPECT_EQ(loader.GetDataAt(numbered.Offset(115, 2, 3)), gen::StatisticValue(115, 2, 3))
        << "record 115 lies in statistic12, the last file in numeric order";
}

TEST(DataFileLoader, SkipsNamesOutsideThePattern)
{
    gen::StatisticFolderOptions options;
    options.defect = gen::StatisticDefect::MisnamedFiles;
    Folder folder(options);
    CDataFileLoader loader;
    ASSERT_EQ(folder.Load(loader, 0, options.records), 1);
    // The three files that fit the pattern stay in order; a stray name in the list would shift the
    // records of the files after it.
    EXPECT_EQ(FileNames(loader), (std::vector<std::string>{"001/statistic1.data", "001/statistic2.data",
                                                           "001/statistic3.data"}));
    // With 20 records per file, 19 and 20 lie on either side of the first file boundary, and 49 is
    // the last record.
    for (std::uint64_t r : {0u, 19u, 20u, 49u}) {
        EXPECT_EQ(loader.GetDataAt(folder.Offset(r, 1, 5)), gen::StatisticValue(r, 1, 5)) << "record " << r;
    }
}

TEST(DataFileLoader, IndexFilesHoldATenthOfTheRecords)
{
    gen::StatisticFolderOptions options;
    options.records = 900;
    // 900 records give three data files of 300, and so three index files of 300 / 10 = 30 records.
    options.blockCountPerFile = 300;
    Folder folder(options);
    CDataFileLoader loader;
    // The final 0 selects the index files, so 25 and 60 count index records.
    ASSERT_EQ(folder.Load(loader, 25, 60, 0), 1);
    ASSERT_EQ(loader.GetPaths().size(), 3u);
    EXPECT_EQ(loader.GetPaths()[0].extension(), ".idx");
    // Index records 25..84 span the three files (30 each).
    for (std::uint64_t j : {0u, 4u, 5u, 35u, 59u}) {
        // j = 4 is index record 29, the last of the first file, and j = 5 is 30, the first of the
        // second. j = 35 is 60, the first of the third file.
        EXPECT_EQ(loader.GetDataAt(folder.Offset(j, 0, 7)), gen::StatisticIndexValue(25 + j, 0, 7)) << j;
    }
}

TEST(DataFileLoader, EdgesOfTheLoadedStretch)
{
    Folder folder(gen::StatisticFolderOptions{});
    for (bool streaming : {false, true}) {
        // Both modes go through the same checks, since a caller must not notice which one is in
        // use.
        std::unique_ptr<CDataFileLoader> loader =
            streaming ? std::make_unique<terminaltest::StreamingLoader>() : std::make_unique<CDataFileLoader>();
        ASSERT_EQ(folder.Load(*loader, 10, 5), 1);
        EXPECT_EQ(loader->IsCacheMode(), !streaming);
        const std::uint64_t total = loader->GetLoadedLength();
        EXPECT_EQ(total, 5 * folder.recordBytes);
        // A block has blockSize / 4 floats counted from 0. In record 14, the last one loaded, this
        // float of block type 2 ends exactly at the end of the stretch.
        const std::uint32_t lastFloat = static_cast<std::uint32_t>(folder.blockSize / 4 - 1);
        EXPECT_EQ(loader->GetDataAt(total - 4), gen::StatisticValue(14, 2, lastFloat)) << streaming;
        // Four bytes from total - 3 would run one byte past the stretch. That gives 0, not the
        // no-value mark, which stands for bytes missing inside the stretch.
        EXPECT_EQ(loader->GetDataAt(total - 3), 0.0f) << streaming;
        EXPECT_EQ(loader->GetDataAt(0), gen::StatisticValue(10, 0, 0)) << streaming;
    }
    CDataFileLoader unloaded;
    // Before a load the length is 0, so offset 0 already lies outside and reads as 0.
    EXPECT_EQ(unloaded.GetDataAt(0), 0.0f);
    EXPECT_EQ(unloaded.GetLoadedLength(), 0u);
}

TEST(DataFileLoader, FirstRecordBeyondTheFiles)
{
    Folder folder(gen::StatisticFolderOptions{});  // 50 records in 3 files of 20
    CDataFileLoader loader;
    LogWatch log;
    // 60 / 20 = 3, but the three files have indexes 0 to 2, so the load is refused. A stretch that
    // begins inside the files and runs past them is accepted.
    EXPECT_EQ(folder.Load(loader, 60, 5), 0);
    EXPECT_EQ(log.NewLines(), 1);
    EXPECT_NE(log.NewText().find("FileStartIndex >= m_StrPaths.size()"), std::string::npos);
    EXPECT_EQ(loader.GetLoadedLength(), 0u);
}

// A stream that ends early, a block file cut in the middle of a record and an empty
// block file: what the files do not hold reads as no value in both modes, never as
// stale or made-up values, and the load logs one line.
TEST(DataFileLoader, MissingBytesReadAsNoValue)
{
    struct Case {
        const char* name;
        gen::StatisticDefect defect;
        std::uint64_t first, count;
        std::uint64_t lastGood;  // records before this one are whole
        std::uint64_t firstGoodAgain;
    };
    // The recording has 50 records in files of 20. Asking for 40..59 loses 50..59, the truncated
    // second file loses 30..39, and the empty one loses 20..39. Records from 40 on are still
    // right, so a file's place in the stretch follows from its nominal length, not from its real
    // one.
    const Case cases[] = {
        {"stream ends early", gen::StatisticDefect::None, 40, 20, 50, 60},
        {"truncated file", gen::StatisticDefect::TruncatedFile, 0, 50, 30, 40},
        {"empty file", gen::StatisticDefect::EmptyFile, 0, 50, 20, 40},
    };
    for (const Case& c : cases) {
        gen::StatisticFolderOptions options;
        options.defect = c.defect;
        Folder folder(options);
        for (const Reading reading : kReadings) {
            const std::string row = std::string(c.name) + " (" + Name(reading) + ")";
            std::unique_ptr<CDataFileLoader> loader = MakeLoader(reading);
            LogWatch log;
            ASSERT_EQ(LoadFor(reading, folder, *loader, c.first, c.count), 1) << row;
            for (std::uint64_t r = c.first; r < c.first + c.count; ++r) {
                // Block type 2 is the last of a record. The offset is relative to the load, hence
                // r - c.first.
                const float value = loader->GetDataAt(folder.Offset(r - c.first, 2, 4));
                if (r < c.lastGood || r >= c.firstGoodAgain) {
                    EXPECT_EQ(value, gen::StatisticValue(r, 2, 4)) << row << " record " << r;
                } else {
                    EXPECT_EQ(value, kSentinel) << row << " record " << r;
                }
            }
            // Counted after the reads, so ten or twenty lost records still give one line, and
            // reading them adds none.
            EXPECT_EQ(log.NewLines(), 1) << row;
        }
    }
}

TEST(DataFileLoader, ReadSeriesFillsGapsAndMatchesGetDataAt)
{
    gen::StatisticFolderOptions options;
    options.defect = gen::StatisticDefect::TruncatedFile;
    Folder folder(options);
    for (const Reading reading : kReadings) {
        const char* streaming = Name(reading);
        std::unique_ptr<CDataFileLoader> loader = MakeLoader(reading);
        // Loads records 5 to 49, so point i of the series is record 5 + i.
        ASSERT_EQ(LoadFor(reading, folder, *loader, 5, 45), 1) << streaming;
        ItemRequest request;
        request.enabled = 1;
        request.blockTypeOffset = folder.blockSize;  // block type 1
        // The middle value of the layout is the item's byte offset in its block. With the phase
        // and sub-value offsets it gives 20 + 8 + 16 = 44 bytes, which is float 11, or 5 + 2 + 4
        // as written below.
        request.layout = {25, 20, 48};
        request.phaseOffset = 8;
        request.subValueOffset = 16;
        // Filled with a value that is neither data nor the no-value mark, so a point left
        // unwritten would show.
        request.values.assign(45, 123.0f);
        // Not enabled, so the read has to leave its 7.0 values untouched.
        ItemRequest disabled;
        disabled.values.assign(45, 7.0f);
        std::vector<ItemRequest*> requests = {&request, &disabled};
        ASSERT_EQ(loader->ReadSeries(requests, 45, folder.blockSize), 1);
        for (std::uint64_t i = 0; i < 45; ++i) {
            const std::uint64_t offset = i * folder.recordBytes + folder.blockSize + 20 + 8 + 16;
            EXPECT_EQ(request.values[i], loader->GetDataAt(offset)) << streaming << " point " << i;
            const std::uint64_t r = 5 + i;
            const float expected = r >= 30 && r < 40 ? kSentinel : gen::StatisticValue(r, 1, 5 + 2 + 4);
            EXPECT_EQ(request.values[i], expected) << streaming << " point " << i;
        }
        EXPECT_EQ(disabled.values, std::vector<float>(45, 7.0f));
    }
}

// Values asked in one go, a few of each record at once, and a few across the end of a
// record and of a block file, of a truncated file and past the stretch: each is what
// it reads alone.
TEST(DataFileLoader, ValuesReadTogetherAreThoseReadAlone)
{
    gen::StatisticFolderOptions options;
    options.defect = gen::StatisticDefect::TruncatedFile;
    Folder folder(options);
    constexpr std::uint64_t kRecords = 45;
    // Deliberately not ascending: results have to come back in the order asked, not in file order.
    const std::vector<std::uint64_t> ofRecord{folder.blockSize + 40, folder.blockSize + 20, folder.blockSize + 44};
    // Counted from 8 bytes before the end of a record, so the values at 0 and 4 belong to that
    // record and those at 8 and 12 to the next.
    const std::vector<std::uint64_t> acrossItsEnd{0, 4, 8, 12};
    std::vector<CDataFileLoader::RecordValues> reads;
    // Runs to kRecords inclusive, so the last two reads lie past the stretch.
    for (std::uint64_t r = 0; r <= kRecords; ++r) {
        reads.push_back({r * folder.recordBytes, ofRecord, nullptr});
        reads.push_back({(r + 1) * folder.recordBytes - 8, acrossItsEnd, nullptr});
    }
    for (const Reading reading : kReadings) {
        std::unique_ptr<CDataFileLoader> loader = MakeLoader(reading);
        ASSERT_EQ(LoadFor(reading, folder, *loader, 5, kRecords), 1) << Name(reading);
        // Each read has a slot of four floats. The reads of three values leave the fourth unused.
        std::vector<float> values(reads.size() * acrossItsEnd.size(), 123.0f);
        for (std::size_t i = 0; i < reads.size(); ++i) {
            // The buffer is new for each reading, so the output pointers have to be set again
            // before the call.
            reads[i].out = values.data() + i * acrossItsEnd.size();
        }
        loader->GetDataAt(reads);
        std::size_t lost = 0;
        for (std::size_t i = 0; i < reads.size(); ++i) {
            for (std::size_t k = 0; k < reads[i].inRecord.size(); ++k) {
                const float alone = loader->GetDataAt(reads[i].record + reads[i].inRecord[k]);
                EXPECT_EQ(reads[i].out[k], alone) << Name(reading) << ", read " << i << ", value " << k;
                // Counts the no-value results. Without this the comparison could pass with no read
                // touching the truncated part.
                lost += alone == kSentinel ? 1 : 0;
            }
        }
        EXPECT_GT(lost, 0u) << "the truncated file's values were asked for";
        EXPECT_TRUE(loader->ReadsStillHeld());
    }
}

TEST(DataFileLoader, MemoryRefusalFallsBackToStreaming)
{
    Folder folder(gen::StatisticFolderOptions{});
    terminaltest::StreamingLoader lowMemory;
    // This loader refuses even 0 bytes, which is what forces it to stream.
    EXPECT_EQ(lowMemory.IsMemAllow(0), 0);
    // The last 1 requires the cache, so the refusal becomes a failed load. The same loader
    // succeeds below once the requirement is dropped.
    EXPECT_EQ(folder.Load(lowMemory, 0, 50, 1, 1), 0) << "the cache was required";
    EXPECT_EQ(lowMemory.GetPaths().size(), 3u) << "the path list stays";
    ASSERT_EQ(folder.Load(lowMemory, 0, 50), 1);
    EXPECT_FALSE(lowMemory.IsCacheMode());

    // A failing allocation has the same outcome as a refused one: streaming when that is allowed,
    // otherwise 0.
    terminaltest::FailingAllocationLoader failing;
    ASSERT_EQ(folder.Load(failing, 0, 50), 1);
    EXPECT_FALSE(failing.IsCacheMode());
    EXPECT_EQ(failing.GetDataAt(folder.Offset(33, 1, 2)), gen::StatisticValue(33, 1, 2));
    EXPECT_EQ(folder.Load(failing, 0, 50, 1, 1), 0);
}

// The stretch is read from the block files where they lie (the system's file cache),
// not copied into memory of the program's own: the process's private memory hardly
// grows while the whole stretch is read.
TEST(DataFileLoader, HoldsTheStretchWithoutACopyOfItsOwn)
{
    gen::StatisticFolderOptions options;
    options.items = gen::AllStatisticItems();
    options.records = 720;
    // 720 records fill two files of 300 and part of a third, so the stretch crosses file
    // boundaries.
    options.blockCountPerFile = 300;
    options.filesPerFolder = 3;
    options.indexFiles = false;
    Folder folder(options);
    const std::uint64_t stretch = options.records * folder.recordBytes;
    // The stretch has to be large for a copy of it to stand out from ordinary changes in the
    // process's memory.
    ASSERT_GT(stretch, 30u << 20);
    // Taken before the loader exists, so whatever it allocates counts. RssAnon leaves out pages
    // mapped from files, which is what tells a copy from a mapping.
    const std::uint64_t privateBefore = terminaltest::ProcessMemory("RssAnon");
    ASSERT_NE(privateBefore, 0u) << "the system gives no private memory figure";
    CDataFileLoader loader;
    ASSERT_EQ(folder.Load(loader, 0, options.records), 1);
    ASSERT_TRUE(loader.IsCacheMode());
    float sum = 0.0f;
    // A step of 1024 bytes is smaller than a memory page, so each page of the stretch is touched
    // at least once.
    for (std::uint64_t offset = 0; offset + 4 <= stretch; offset += 1024) {
        sum += loader.GetDataAt(offset);
    }
    EXPECT_NE(sum, 0.0f);
    // Measured while the loader is still alive and holds the stretch.
    const std::uint64_t privateAfter = terminaltest::ProcessMemory("RssAnon");
    // A copy would add the whole stretch; a quarter leaves room for the sanitizer's
    // own bookkeeping of the loader's small allocations.
    EXPECT_LT(privateAfter, privateBefore + stretch / 4)
        << "private memory grew by " << (privateAfter - privateBefore) / 1024 << " KB for a stretch of "
        << stretch / 1024 << " KB";
    // 299 and 300 lie on either side of the first file boundary, and 719 is the last record.
    for (std::uint64_t r : {0u, 299u, 300u, 719u}) {
        EXPECT_EQ(loader.GetDataAt(folder.Offset(r, 2, 9)), gen::StatisticValue(r, 2, 9)) << "record " << r;
    }
}

// Whether the stretch is held at once rests on the memory available, not on a fixed
// size: a stretch above 4 GiB is held when the memory allows it. The files hold only
// the first records; the rest of the stretch reads as no value.
TEST(DataFileLoader, HoldsAStretchAsLargeAsTheAvailableMemoryAllows)
{
    gen::StatisticFolderOptions options;
    options.records = 12;
    // So large that the whole stretch falls within the nominal length of one file.
    options.blockCountPerFile = 2000000000;
    options.indexFiles = false;
    Folder folder(options);
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    // Whole records in 5 GiB: the stretch is at most one record short of 5 GiB.
    const std::uint64_t records = 5 * kGiB / folder.recordBytes;  // over 4 GiB
    struct Case {
        const char* name;
        std::uint64_t available, total;
        bool held;
    };
    // Two limits apply. With 5 GiB available, nine tenths is 4.5 GiB, less than the stretch,
    // although 5 of 16 GiB is more than a fifth. With 10 GiB available the stretch would fit, but
    // a fifth of 64 GiB is 12.8 GiB, so it is refused as well.
    const Case cases[] = {
        {"plenty available", 64 * kGiB, 64 * kGiB, true},
        {"the stretch would take over nine tenths of it", 5 * kGiB, 16 * kGiB, false},
        {"less than a fifth of the memory is free", 10 * kGiB, 64 * kGiB, false},
    };
    for (const Case& c : cases) {
        terminaltest::MemoryFiguresLoader loader({c.available, c.total});
        EXPECT_EQ(folder.Load(loader, 0, records, 1, 1), c.held ? 1 : 0) << c.name << " (cache required)";
        // Loaded again without requiring the cache: a stretch too large to hold is then streamed,
        // not refused.
        ASSERT_EQ(folder.Load(loader, 0, records), 1) << c.name;
        EXPECT_EQ(loader.IsCacheMode(), c.held) << c.name;
        EXPECT_EQ(CDataFileLoader::HoldsInMemory(records * folder.recordBytes, {c.available, c.total}), c.held)
            << c.name;
        EXPECT_EQ(loader.GetDataAt(folder.Offset(11, 1, 3)), gen::StatisticValue(11, 1, 3)) << c.name;
        // Inside the stretch but beyond the 12 records written, so it reads as no value, not as 0.
        EXPECT_EQ(loader.GetDataAt(folder.Offset(records - 1, 1, 3)), kSentinel) << c.name;
    }
}

TEST(DataFileLoader, RefusesUnusableGeometry)
{
    gen::StatisticFolderOptions options;
    // With 5 records per data file, an index file would hold 5 / 10 = 0 in whole numbers, and no
    // record could be assigned to a file.
    options.defect = gen::StatisticDefect::SmallBlockCountPerFile;
    Folder small(options);
    CDataFileLoader loader;
    LogWatch log;
    EXPECT_EQ(small.Load(loader, 0, 4, 0), 0) << "index files of 5 records per data file hold none";
    EXPECT_EQ(log.NewLines(), 1);
    EXPECT_NE(log.NewText().find("BlockCountPerFile 5"), std::string::npos);

    gen::StatisticFolderOptions none;
    none.defect = gen::StatisticDefect::NoBlockFolder;
    Folder missing(none);
    LogWatch log2;
    EXPECT_EQ(missing.Load(loader, 0, 4), 0);
    EXPECT_EQ(log2.NewLines(), 1);

    // First record and count that each fit, but whose stretch would end past the
    // largest stream offset (the end would wrap round to the start of the stream).
    Folder plain(gen::StatisticFolderOptions{});
    // In small numbers: with a maximum of 255 and records of 10 bytes, half is 25 / 2 + 1 = 13.
    // Then 130 bytes fit, but 13 + 13 records need 260, which would wrap to 4.
    const std::uint64_t half = std::numeric_limits<std::uint64_t>::max() / plain.recordBytes / 2 + 1;
    LogWatch log3;
    EXPECT_EQ(plain.Load(loader, half, half), 0);
    EXPECT_EQ(log3.NewLines(), 1);
    // The same loader has been refused three times, and none of the attempts leaves a stretch
    // behind.
    EXPECT_EQ(loader.GetLoadedLength(), 0u);
}

// A "BlockCountPerFile" far beyond what the files hold (a damaged description): the
// streaming read takes only the requested part of each file, never a buffer of the
// nominal file length (here hundreds of gigabytes).
TEST(DataFileLoader, StreamingSeriesOfAHugeNominalFile)
{
    gen::StatisticFolderOptions options;
    options.records = 12;
    options.blockCountPerFile = 2000000000;
    options.indexFiles = false;
    Folder folder(options);
    terminaltest::StreamingLoader loader;
    // Loads records 3 to 10, well inside the 12 that exist, so each point has a real value.
    ASSERT_EQ(folder.Load(loader, 3, 8), 1);
    ASSERT_FALSE(loader.IsCacheMode());
    ItemRequest request;
    request.enabled = 1;
    request.blockTypeOffset = folder.blockSize;  // block type 1
    // 16 bytes into the block is float 4; the phase and sub-value offsets keep their defaults.
    request.layout = {7, 16, 4};
    request.values.assign(8, 0.0f);
    std::vector<ItemRequest*> list = {&request};
    ASSERT_EQ(loader.ReadSeries(list, 8, folder.blockSize), 1);
    for (std::uint64_t i = 0; i < 8; ++i) {
        EXPECT_EQ(request.values[i], gen::StatisticValue(3 + i, 1, 4)) << "point " << i;
    }
}

// A long recording has more block files than a process may hold open (about a
// thousand by default): streaming mode still reads every one of them.
TEST(DataFileLoader, StreamingReadsMoreFilesThanDescriptors)
{
    gen::StatisticFolderOptions options;
    options.records = 300;
    // One record per file, so 300 records need 300 files.
    options.blockCountPerFile = 1;
    options.filesPerFolder = 300;
    options.indexFiles = false;
    Folder folder(options);

    // Lowers the process's limit on open files for one scope. The destructor puts it back even
    // when an ASSERT leaves the test early, so later tests are not affected.
    struct DescriptorLimit {
        rlimit saved{};
        bool lowered = false;
        explicit DescriptorLimit(rlim_t spare)
        {
            // The limit covers descriptors that are already open, so these are counted and the
            // spare ones added on top.
            const auto open = std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                            std::filesystem::directory_iterator());
            getrlimit(RLIMIT_NOFILE, &saved);
            rlimit low = saved;
            low.rlim_cur = static_cast<rlim_t>(open) + spare;
            // A limit that is already lower is left alone, and lowered then stays false so that
            // nothing is restored.
            lowered = low.rlim_cur < saved.rlim_cur && setrlimit(RLIMIT_NOFILE, &low) == 0;
        }
        ~DescriptorLimit()
        {
            if (lowered) {
                setrlimit(RLIMIT_NOFILE, &saved);
            }
        }
    };
    // Results are kept outside the limited scope and compared after the limit is back.
    std::vector<float> series;
    std::vector<float> single;
    {
        // 100 spare descriptors for 300 files: a loader that kept each file open would run out
        // partway.
        DescriptorLimit limit(100);  // a lower limit already in force serves as well
        terminaltest::StreamingLoader loader;
        ASSERT_EQ(folder.Load(loader, 0, 300), 1);
        ItemRequest request;
        request.enabled = 1;
        request.blockTypeOffset = 2 * folder.blockSize;  // block type 2
        request.layout = {25, 20, 48};
        request.values.assign(300, 0.0f);
        std::vector<ItemRequest*> list = {&request};
        ASSERT_EQ(loader.ReadSeries(list, 300, folder.blockSize), 1);
        series = request.values;
        // Nine single reads, from record 0 to 296, each in a different file.
        for (std::uint64_t r = 0; r < 300; r += 37) {
            single.push_back(loader.GetDataAt(folder.Offset(r, 2, 5)));
        }
    }
    for (std::uint64_t r = 0; r < 300; ++r) {
        ASSERT_EQ(series[r], gen::StatisticValue(r, 2, 5)) << "record " << r;
    }
    // k follows r through the results, so the step of 37 has to match the loop that collected
    // them.
    for (std::uint64_t r = 0, k = 0; r < 300; r += 37, ++k) {
        EXPECT_EQ(single[k], gen::StatisticValue(r, 2, 5)) << "record " << r;
    }
}

TEST(DataFileLoader, MovesTheBusyIndicator)
{
    gen::StatisticFolderOptions options;
    options.records = 1000;
    // Two files of 500 records, so each adds 40 / 2 = 20 to the position.
    options.blockCountPerFile = 500;
    options.indexFiles = false;
    Folder folder(options);
    // The indicator is shared by the whole process, so what earlier tests left in it has to be
    // cleared first.
    platform::HeadlessHourglaze().Reset();
    CDataFileLoader loader;
    ASSERT_EQ(folder.Load(loader, 0, 1000), 1);
    auto state = platform::HeadlessHourglaze().Get();
    ASSERT_EQ(state.notes.size(), 2u) << "one text per block file";
    EXPECT_NE(state.notes[1].find(L"statistic2.data..."), std::wstring::npos);
    EXPECT_EQ(state.positions, (std::vector<double>{20.0, 40.0})) << "the budget of 40 shared over two files";

    platform::HeadlessHourglaze().Reset();
    // With its offsets left at their defaults, the request reads float 0 of block type 0.
    ItemRequest request;
    request.enabled = 1;
    request.values.resize(1000);
    std::vector<ItemRequest*> list = {&request};
    ASSERT_EQ(loader.ReadSeries(list, 1000, folder.blockSize), 1);
    // 1000 points have room for two steps of 401, at 16 and 32; a third would need 1203 points, so
    // the closing 40 completes the bar.
    state = platform::HeadlessHourglaze().Get();
    // Touched every 401 points with 40 / (1000 / 400) = 16, then set to 40.
    EXPECT_EQ(state.positions, (std::vector<double>{16.0, 32.0, 40.0}));
    EXPECT_EQ(request.values[999], gen::StatisticValue(999, 0, 0));
}

}  // namespace
