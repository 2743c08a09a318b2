// Files cut, rewritten or gone while their data are open: every reader of a mapped
// file (the statistic block files, the item files, the SOE file, a COMTRADE data file) goes on
// without a crash, gives what it lost as no value or not at all, never as the zeros
// or the other data found in its place, and notes the file (CDataLoss), whose text
// names it for the user.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <bit>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TerminalTestSupport.h"
#include "platform/base/Encoding.h"
#include "terminal/CalcDatMgr.h"
#include "terminal/ComtradeDataManager.h"
#include "terminal/ComtradeFile.h"
#include "terminal/ComtradeModel.h"
#include "terminal/DataLoss.h"
#include "terminal/GlobalDataConfig.h"
#include "terminal/HarmHistDataManager.h"
#include "terminal/HistogramFiguresBehind.h"
#include "terminal/K7700ComtradeAnalysis.h"
#include "terminal/K7700SOEAnalysis.h"
#include "terminal/K7700StatisticAnalysis.h"
#include "terminal/NonZeroProbe.h"
#include "terminal/RecordDataManager.h"
#include "terminal/SOEEventDataManager.h"
#include "terminal/SeriesBehind.h"
#include "terminal/WorkBehind.h"
#include "tests/support/DataFileChanges.h"
#include "tests/support/RingRefused.h"
#include "tests/support/TempDir.h"
#include "tools/gen/ComtradeRecord.h"
#include "tools/gen/ItemFiles.h"
#include "tools/gen/SoeFile.h"

namespace {

namespace fs = std::filesystem;
using terminaltest::Wide;

const float kLost = static_cast<float>(kNoValue);

// Each way a file goes from under the program; `file` is cut, rewritten or removed.
struct Cut {
    const char* name;
    std::function<void(const fs::path& file)> apply;
};

// The same bytes with every byte changed, written over the file where it lies; its
// time moves on as a later write's would (a write in the same clock tick keeps it).
void RewriteInPlace(const fs::path& file)
{
    const auto time = fs::last_write_time(file);
    std::string bytes = testsupport::ReadAll(file);
    for (char& c : bytes) {
        c = static_cast<char>(c ^ 0x5A);
    }
    std::ofstream(file, std::ios::binary | std::ios::in | std::ios::out).write(bytes.data(),
                                                                             static_cast<std::streamsize>(bytes.size()));
    fs::last_write_time(file, time + std::chrono::seconds(1));
}

std::vector<Cut> Cuts()
{
    return {
        {"cut to nothing", [](const fs::path& file) { fs::resize_file(file, 0); }},
        {"cut inside a page", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2 + 100); }},
        {"cut by a few bytes, inside its last page",
         [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) - 10); }},
        {"rewritten where it lies", RewriteInPlace},
        {"removed", [](const fs::path& file) { fs::remove(file); }},
        {"replaced by another file", [](const fs::path& file) {
             const fs::path other = file.string() + ".new";
             std::ofstream(other, std::ios::binary) << std::string(fs::file_size(file) / 3, 'x');
             fs::rename(other, file);
         }},
    };
}

// What may happen to a block file after a reader mapped it, and whether it leaves the
// file the one mapped: left as it was, a hard link made to it, its permissions or its
// access time changed do; each way of losing it, and each thing put in its place that
// cannot be read (a folder, a pipe, a dangling link), do not.
struct ChangeSinceMapping {
    Cut cut;
    bool leavesTheFileMapped;
};

std::vector<ChangeSinceMapping> ChangesSinceTheReaderMappedIt()
{
    std::vector<ChangeSinceMapping> changes = {
        {{"left as it was", [](const fs::path&) {}}, true},
        {{"a hard link made to it", [](const fs::path& file) { fs::create_hard_link(file, file.string() + ".link"); }},
         true},
        {{"its permissions changed",
          [](const fs::path& file) { fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write); }},
         true},
        {{"its access time changed",
          [](const fs::path& file) {
              const timespec times[2] = {{0, 0}, {0, UTIME_OMIT}};
              ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
          }},
         true},
    };
    for (const Cut& cut : Cuts()) {
        changes.push_back({cut, false});
    }
    for (const terminaltest::InPlace& in : terminaltest::kUnreadableInPlace) {
        changes.push_back({{in.name, [in](const fs::path& file) { terminaltest::PutInPlace(file, in); }}, false});
    }
    return changes;
}

class DataLossTest : public ::testing::Test {
protected:
    void SetUp() override { CDataLoss::Instance().Forget(); }
    void TearDown() override { CDataLoss::Instance().Forget(); }

    static std::optional<fs::path> Lost() { return CDataLoss::Instance().First(); }
};

constexpr std::uint32_t kRecordsPerBlockFile = 20;

// Block files of 20 records of every item, several pages each.
gen::StatisticFolderOptions BlockFilesOfPages(std::uint64_t records)
{
    gen::StatisticFolderOptions options;
    options.items = gen::AllStatisticItems();
    options.records = records;
    options.blockCountPerFile = kRecordsPerBlockFile;
    options.indexFiles = false;
    return options;
}

// Three block files of several pages each, held mapped; the second goes from under
// the loader after the series were read once, whether the values are read through
// the files or through the mappings.
TEST_F(DataLossTest, ABlockFileLostWhileMappedReadsAsNoValueAndIsNoted)
{
    using Path = terminaltest::ReadPathLoader::Path;
    const gen::StatisticFolderOptions options = BlockFilesOfPages(60);
    testsupport::TempDir dir;
    ASSERT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
    const std::uint64_t blockSize = gen::BlockSizeOf(options.items);
    const std::uint64_t recordBytes = blockSize * options.blockTypeCount;
    constexpr std::uint32_t kFloat = 1234;  // a value deep inside each record

    for (const Path path : {Path::ThroughTheFiles, Path::ThroughWarmMappings}) {
        for (const Cut& cut : Cuts()) {
            SCOPED_TRACE(terminaltest::ReadPathLoader::Name(path));
            ASSERT_TRUE(gen::WriteStatisticFolder(dir.Path(), options)) << cut.name;
            CDataLoss::Instance().Forget();
            terminaltest::ReadPathLoader loader(path);
            ASSERT_EQ(loader.LoadFiles(Wide(dir.Path() / "Statistic"), 0, 0, options.records, recordBytes, 1, 40, 1), 1)
                << cut.name;
            ASSERT_EQ(loader.GetPaths().size(), 3u);
            ASSERT_TRUE(path == Path::ThroughTheFiles || loader.WaitUntilWarm()) << cut.name;
            ItemRequest request;
            request.enabled = 1;
            request.blockTypeOffset = blockSize;
            request.layout = {1, kFloat * 4, 4};
            request.values.assign(options.records, 0.0f);
            std::vector<ItemRequest*> requests = {&request};
            ASSERT_EQ(loader.ReadSeries(requests, options.records, blockSize), 1);
            ASSERT_EQ(request.values[25], gen::StatisticValue(25, 1, kFloat)) << cut.name;
            // Values of one record read together, as the histograms read a family's orders.
            const std::vector<std::uint64_t> together{blockSize + kFloat * 4 + 36, blockSize + kFloat * 4,
                                                      blockSize + kFloat * 4 + 12};
            const auto readTogether = [&](std::uint64_t record) {
                std::vector<float> values(together.size());
                loader.GetDataAt(record * recordBytes, together, values.data());
                return values;
            };
            const auto expectedTogether = [&](std::uint64_t record) {
                return std::vector<float>{gen::StatisticValue(record, 1, kFloat + 9),
                                          gen::StatisticValue(record, 1, kFloat),
                                          gen::StatisticValue(record, 1, kFloat + 3)};
            };
            ASSERT_EQ(readTogether(25), expectedTogether(25)) << cut.name;
            EXPECT_FALSE(Lost()) << cut.name;

            const fs::path second = loader.GetPaths()[1];
            cut.apply(second);
            ASSERT_EQ(loader.ReadSeries(requests, options.records, blockSize), 1) << cut.name;
            for (std::uint64_t r = 0; r < options.records; ++r) {
                const bool lost = r >= 20 && r < 40;
                ASSERT_EQ(request.values[r], lost ? kLost : gen::StatisticValue(r, 1, kFloat))
                    << cut.name << ", record " << r;
            }
            EXPECT_EQ(Lost(), second) << cut.name;
            EXPECT_NE(DataLossText({second}).find(platform::FromPath(second)), std::wstring::npos) << cut.name;
            // The file stays lost for single values too, and the others stay whole.
            EXPECT_EQ(loader.GetDataAt(30 * recordBytes + blockSize + kFloat * 4), kLost) << cut.name;
            EXPECT_EQ(loader.GetDataAt(45 * recordBytes + blockSize + kFloat * 4), gen::StatisticValue(45, 1, kFloat))
                << cut.name;
            EXPECT_EQ(readTogether(30), std::vector<float>(together.size(), kLost)) << cut.name;
            EXPECT_EQ(readTogether(45), expectedTogether(45)) << cut.name;
            EXPECT_TRUE(loader.ReadsStillHeld()) << cut.name << ": nothing more was lost";
        }
    }
}

// Block files cut or removed while their mappings are being warmed up on the loader's
// own thread and a series is read over and over on a third: nothing ends the process,
// no read gives a value the files never held (zeros), and once the cuts are over the
// lost files read as no value and the others as they are. A file rewritten where it
// lies holds its new bytes from the write on; a series read while the write is under
// way may take them before the watch tells of it (the next read finds the file lost).
TEST_F(DataLossTest, BlockFilesLostWhileTheirMappingsWarmUpAndASeriesIsReadElsewhere)
{
    const gen::StatisticFolderOptions options = BlockFilesOfPages(800);  // 40 files
    testsupport::TempDir dir;
    ASSERT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
    const std::uint64_t blockSize = gen::BlockSizeOf(options.items);
    const std::uint64_t recordBytes = blockSize * options.blockTypeCount;
    constexpr std::uint32_t kFloat = 2345;
    terminaltest::MemoryFiguresLoader loader({std::uint64_t{64} << 30, std::uint64_t{64} << 30});
    ASSERT_EQ(loader.LoadFiles(Wide(dir.Path() / "Statistic"), 0, 0, options.records, recordBytes, 1, 40, 1), 1);
    ASSERT_EQ(loader.GetPaths().size(), 40u);
    ItemRequest request;
    request.enabled = 1;
    request.blockTypeOffset = 2 * blockSize;
    request.layout = {1, kFloat * 4, 4};
    request.values.assign(options.records, 0.0f);
    std::vector<ItemRequest*> requests = {&request};
    const auto expected = [&](std::uint64_t r) { return gen::StatisticValue(r, 2, kFloat); };
    const auto rewritten = [&](std::uint64_t r) {
        return std::bit_cast<float>(std::bit_cast<std::uint32_t>(expected(r)) ^ 0x5A5A5A5Au);
    };
    const std::vector<Cut> cuts = Cuts();
    // The file each cut goes to: every sixth from the fourth on, the cuts in turn.
    const auto cutOf = [&](std::uint64_t file) -> const char* {
        return file >= 3 && (file - 3) % 6 == 0 ? cuts[(file - 3) / 6 % cuts.size()].name : nullptr;
    };

    std::atomic<bool> done{false};
    std::atomic<int> strayValues{0};
    std::thread reader([&] {
        while (!done.load()) {
            loader.ReadSeries(requests, options.records, blockSize);
            for (std::uint64_t r = 0; r < options.records; ++r) {
                const char* cut = cutOf(r / 20);
                const bool newBytes = cut != nullptr && std::string(cut) == "rewritten where it lies" &&
                                      request.values[r] == rewritten(r);
                if (request.values[r] != kLost && request.values[r] != expected(r) && !newBytes) {
                    strayValues.fetch_add(1);
                }
            }
        }
    });
    std::vector<std::size_t> lostFiles;
    for (std::size_t file = 3; file < 40; file += 6) {
        cuts[lostFiles.size() % cuts.size()].apply(loader.GetPaths()[file]);
        lostFiles.push_back(file);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    done.store(true);
    reader.join();
    EXPECT_EQ(strayValues.load(), 0) << "values the files never held were read";

    ASSERT_EQ(loader.ReadSeries(requests, options.records, blockSize), 1);
    for (std::uint64_t r = 0; r < options.records; ++r) {
        const bool lost = std::find(lostFiles.begin(), lostFiles.end(), r / 20) != lostFiles.end();
        ASSERT_EQ(request.values[r], lost ? kLost : expected(r)) << "record " << r;
    }
}

// A loader that goes (a new open) while its mappings are still being warmed up: the
// warm-up stops before the mappings go, so it never reads a page no longer mapped.
TEST_F(DataLossTest, ALoaderThatGoesWhileItsMappingsWarmUp)
{
    const gen::StatisticFolderOptions options = BlockFilesOfPages(800);
    testsupport::TempDir dir;
    ASSERT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
    const std::uint64_t recordBytes = gen::BlockSizeOf(options.items) * options.blockTypeCount;
    for (int round = 0; round < 20; ++round) {
        terminaltest::MemoryFiguresLoader loader({std::uint64_t{64} << 30, std::uint64_t{64} << 30});
        ASSERT_EQ(loader.LoadFiles(Wide(dir.Path() / "Statistic"), 0, 0, options.records, recordBytes, 1, 40, 1), 1);
        ASSERT_EQ(loader.LoadFiles(Wide(dir.Path() / "Statistic"), 20, 0, 400, recordBytes, 1, 40, 1), 1)
            << "loaded again over the first load's mappings";
        EXPECT_EQ(loader.GetDataAt(0), gen::StatisticValue(20, 0, 0));
    }
}

// The trend reader hands a series to a data manager only once it has found every
// value of it the files', so a view never receives the zeros a cut file reads as.
TEST_F(DataLossTest, ASeriesOfTheTrendReaderHoldsNoValueOfALostFile)
{
    const gen::StatisticFolderOptions options = BlockFilesOfPages(40);
    testsupport::TempDir dir;
    ASSERT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
    terminaltest::TrendReader reader;
    reader.UseLoader(std::make_unique<terminaltest::MemoryFiguresLoader>(
        platform::MemoryStatus{std::uint64_t{64} << 30, std::uint64_t{64} << 30}));
    reader.SetQueryParams(terminaltest::QueryWords(0, 40));
    ASSERT_EQ(reader.LoadFile(Wide(dir.Path()), 0), 1);
    ASSERT_TRUE(reader.GetLoader().IsCacheMode());
    const fs::path first = reader.GetLoader().GetPaths()[0];
    fs::resize_file(first, fs::file_size(first) - 10);  // no page lost: only the file's size tells

    CalcDatMgr series;
    ASSERT_EQ(reader.GetSeries(0, 2, 0, 0, 1, &series), 1);  // the L1 voltage's averages
    ASSERT_EQ(series.GetPairs().size(), 40u);
    for (std::size_t r = 0; r < 40; ++r) {
        if (r < 20) {
            EXPECT_EQ(series.GetPairs()[r].first, kLost) << "record " << r;
        } else {
            EXPECT_NE(series.GetPairs()[r].first, kLost) << "record " << r;
        }
    }
    EXPECT_EQ(Lost(), first);
}

// The harmonic histograms' figures of the effective values of the first 25 voltage
// harmonic orders of L1, by order and statistic (nothing for a series without a
// measured value).
using Figures = std::vector<std::optional<float>>;
Figures HistogramFigures(terminaltest::TrendReader& reader)
{
    Figures figures;
    for (std::uint32_t kind = 0; kind < 4; ++kind) {
        for (std::int32_t order = 0; order < 25; ++order) {
            figures.push_back(terminaltest::HistogramFigure(reader, 0, kind, order, 1, 2000));
        }
    }
    return figures;
}
// The same asked as a chart filling a few milliseconds at a time asks.
Figures HistogramFiguresInPieces(terminaltest::TrendReader& reader)
{
    Figures figures;
    int notReadyAnswers = 0;
    for (std::uint32_t kind = 0; kind < 4; ++kind) {
        for (std::int32_t order = 0; order < 25; ++order) {
            figures.push_back(terminaltest::HistogramFigureInPieces(reader, 0, kind, order, 1, 2000, {}, notReadyAnswers));
        }
    }
    return figures;
}
// The same worked out from each series, read value by value.
Figures FiguresOfTheSeries(terminaltest::TrendReader& reader)
{
    Figures figures;
    for (std::uint32_t kind = 0; kind < 4; ++kind) {
        for (std::int32_t order = 0; order < 25; ++order) {
            const std::optional<double> figure = terminaltest::FigureOfSeries(reader, 0, kind, order, 1, 2000);
            figures.push_back(figure ? std::optional<float>(static_cast<float>(*figure)) : std::nullopt);
        }
    }
    return figures;
}

// Loads the 60 records of three block files written in `folder` into `reader` through
// a loader that reads them `path`'s way (its mappings warm, for those); `held` is the
// loader, which the reader owns.
void LoadThreeBlockFiles(terminaltest::TrendReader& reader, const fs::path& folder,
                         terminaltest::ReadPathLoader::Path path, const terminaltest::ReadPathLoader*& held)
{
    auto loader = std::make_unique<terminaltest::ReadPathLoader>(path);
    held = loader.get();
    reader.UseLoader(std::move(loader));
    reader.SetQueryParams(terminaltest::QueryWords(0, 60));
    ASSERT_EQ(reader.LoadFile(Wide(folder), 0), 1);
    ASSERT_EQ(held->GetPaths().size(), 3u);
    ASSERT_TRUE(path == terminaltest::ReadPathLoader::Path::ThroughTheFiles || held->WaitUntilWarm());
}

// The histograms' figures are kept once worked out. A block file that goes from under
// the reader after that leaves a gap in them from then on: the figures are worked out
// again without its records, whether its values were read through the file or through
// its warm mapping, and whether a series or the histograms found it lost first.
TEST_F(DataLossTest, HistogramFiguresWorkedOutBeforeABlockFileWentHoldNothingOfIt)
{
    using Path = terminaltest::ReadPathLoader::Path;
    const gen::StatisticFolderOptions options = BlockFilesOfPages(60);
    testsupport::TempDir dir;
    for (const Path path : {Path::ThroughTheFiles, Path::ThroughWarmMappings}) {
        for (const bool seriesFirst : {true, false}) {
            for (const Cut& cut : Cuts()) {
                SCOPED_TRACE(std::string(terminaltest::ReadPathLoader::Name(path)) + ", " + cut.name +
                             (seriesFirst ? ", a series read first" : ", the histograms first"));
                ASSERT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
                CDataLoss::Instance().Forget();
                terminaltest::TrendReader reader;
                const terminaltest::ReadPathLoader* held = nullptr;
                ASSERT_NO_FATAL_FAILURE(LoadThreeBlockFiles(reader, dir.Path(), path, held));
                const Figures whole = HistogramFigures(reader);
                ASSERT_EQ(whole, FiguresOfTheSeries(reader));
                ASSERT_TRUE(std::all_of(whole.begin(), whole.end(), [](const auto& f) { return f.has_value(); }));

                const fs::path second = held->GetPaths()[1];
                cut.apply(second);
                const Figures afterBySeries = seriesFirst ? FiguresOfTheSeries(reader) : Figures();
                const Figures after = HistogramFigures(reader);
                EXPECT_EQ(after, seriesFirst ? afterBySeries : FiguresOfTheSeries(reader));
                EXPECT_NE(after, whole) << "the lost records still count";
                EXPECT_EQ(Lost(), second);
            }
        }
    }
}

// Figures worked out a piece of records at a time hold nothing of a block file that
// went between two pieces, whether its records were among the pieces worked out before
// or all still to come: the pass starts again and its stretch is a gap.
TEST_F(DataLossTest, HistogramFiguresWorkedOutInPiecesHoldNothingOfABlockFileLostBetweenThem)
{
    using Path = terminaltest::ReadPathLoader::Path;
    const gen::StatisticFolderOptions options = BlockFilesOfPages(60);
    testsupport::TempDir dir;
    for (const Path path : {Path::ThroughTheFiles, Path::ThroughWarmMappings}) {
        // Pieces of 7 records: after 2 the second file's records (20 to 39) are to come,
        // after 4 some were read.
        for (const int piecesBefore : {2, 4}) {
            for (const Cut& cut : Cuts()) {
                SCOPED_TRACE(std::string(terminaltest::ReadPathLoader::Name(path)) + ", " + cut.name + ", after " +
                             std::to_string(piecesBefore) + " pieces");
                ASSERT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
                CDataLoss::Instance().Forget();
                terminaltest::TrendReader reader;
                reader.SetFigureRecordsAPiece(7);
                const terminaltest::ReadPathLoader* held = nullptr;
                ASSERT_NO_FATAL_FAILURE(LoadThreeBlockFiles(reader, dir.Path(), path, held));
                const Figures whole = FiguresOfTheSeries(reader);
                for (int piece = 0; piece < piecesBefore; ++piece) {
                    ASSERT_TRUE(terminaltest::AskHistogramWithNoTimeLeft(reader, 0, 0, 0, 1, 2000).notReadyYet);
                }

                const fs::path second = held->GetPaths()[1];
                cut.apply(second);
                const Figures after = HistogramFiguresInPieces(reader);
                EXPECT_EQ(after, FiguresOfTheSeries(reader));
                EXPECT_NE(after, whole) << "the lost records still count";
                EXPECT_EQ(Lost(), second);
            }
        }
    }
}

// Figures worked out on a thread of their own, through a loader of its own over the
// reader's block files, hold nothing of a block file lost meanwhile: lost before the
// work was set off (the reader finds it as it is asked and hands the file over as
// lost), as the work starts (it finds the file lost itself), or once it has ended but
// before its figures were taken. The figures are worked out again with the file's
// stretch a gap, whether the reader's values came through the files or through warm
// mappings.
TEST_F(DataLossTest, HistogramFiguresWorkedOutBehindHoldNothingOfABlockFileLostMeanwhile)
{
    using Path = terminaltest::ReadPathLoader::Path;
    enum class When { BeforeTheWork, AsItStarts, BeforeItsFiguresAreTaken };
    struct Moment {
        When when;
        const char* name;
    };
    constexpr Moment kMoments[] = {{When::BeforeTheWork, "before the work"},
                                   {When::AsItStarts, "as it starts"},
                                   {When::BeforeItsFiguresAreTaken, "before its figures are taken"}};
    const gen::StatisticFolderOptions options = BlockFilesOfPages(60);
    testsupport::TempDir dir;
    for (const Path path : {Path::ThroughTheFiles, Path::ThroughWarmMappings}) {
        for (const Moment& moment : kMoments) {
            for (const Cut& cut : Cuts()) {
                SCOPED_TRACE(std::string(terminaltest::ReadPathLoader::Name(path)) + ", " + cut.name + ", " +
                             moment.name);
                ASSERT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
                CDataLoss::Instance().Forget();
                terminaltest::TrendReader reader;
                reader.SetFigureRecordsAPiece(7);
                const terminaltest::ReadPathLoader* held = nullptr;
                ASSERT_NO_FATAL_FAILURE(LoadThreeBlockFiles(reader, dir.Path(), path, held));
                const Figures whole = FiguresOfTheSeries(reader);
                const fs::path second = held->GetPaths()[1];
                if (moment.when == When::BeforeTheWork) {
                    cut.apply(second);
                }
                ASSERT_TRUE(terminaltest::AskHistogramWithNoTimeLeft(reader, 0, 0, 0, 1, 2000, {}, true).notReadyYet);
                if (moment.when == When::AsItStarts) {
                    cut.apply(second);
                }
                if (moment.when == When::BeforeItsFiguresAreTaken) {
                    reader.WaitForFiguresBehind();
                    cut.apply(second);
                }
                Figures after;
                int notReadyAnswers = 0;
                for (std::uint32_t kind = 0; kind < 4; ++kind) {
                    for (std::int32_t order = 0; order < 25; ++order) {
                        after.push_back(terminaltest::HistogramFigureInPieces(reader, 0, kind, order, 1, 2000, {},
                                                                              notReadyAnswers, true));
                    }
                }
                EXPECT_EQ(after, FiguresOfTheSeries(reader));
                EXPECT_NE(after, whole) << "the lost records still count";
                EXPECT_EQ(Lost(), second);
            }
        }
    }
}

// Series read behind hold nothing of a block file lost before the work, as it starts,
// or once it has ended but before they were taken: the reader gives each as it reads
// it itself after the loss, the file's stretch as no value, whether its own values
// came through the files or through warm mappings.
TEST_F(DataLossTest, SeriesReadBehindHoldNothingOfABlockFileLostMeanwhile)
{
    using Path = terminaltest::ReadPathLoader::Path;
    using Words = IDevFileAnalysis::SeriesWords;
    enum class When { BeforeTheWork, AsItStarts, BeforeTheSeriesAreTaken };
    struct Moment {
        When when;
        const char* name;
    };
    constexpr Moment kMoments[] = {{When::BeforeTheWork, "before the work"},
                                   {When::AsItStarts, "as it starts"},
                                   {When::BeforeTheSeriesAreTaken, "before the series are taken"}};
    const std::vector<Words> series = {{0, 2, 0, 1, 1}, {1, 0, 4, 1, 2000}, {2, 1, 0, 1, 1}};
    const gen::StatisticFolderOptions options = BlockFilesOfPages(60);
    testsupport::TempDir dir;
    for (const Path path : {Path::ThroughTheFiles, Path::ThroughWarmMappings}) {
        for (const Moment& moment : kMoments) {
            for (const Cut& cut : Cuts()) {
                SCOPED_TRACE(std::string(terminaltest::ReadPathLoader::Name(path)) + ", " + cut.name + ", " +
                             moment.name);
                ASSERT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
                CDataLoss::Instance().Forget();
                terminaltest::TrendReader reader;
                const terminaltest::ReadPathLoader* held = nullptr;
                ASSERT_NO_FATAL_FAILURE(LoadThreeBlockFiles(reader, dir.Path(), path, held));
                std::vector<std::vector<double>> whole;
                for (const Words& words : series) {
                    whole.push_back(terminaltest::SeriesOf(reader, words));
                }
                const fs::path second = held->GetPaths()[1];
                if (moment.when == When::BeforeTheWork) {
                    cut.apply(second);
                }
                reader.ReadBehind(series);
                if (moment.when == When::AsItStarts) {
                    cut.apply(second);
                }
                reader.WaitForSeriesBehind();
                if (moment.when == When::BeforeTheSeriesAreTaken) {
                    cut.apply(second);
                }
                for (std::size_t at = 0; at < series.size(); ++at) {
                    reader.AwaitBehind(series[at], std::chrono::steady_clock::time_point::max());
                    const std::vector<double> after = terminaltest::SeriesOf(reader, series[at]);
                    EXPECT_EQ(after, terminaltest::SeriesOf(reader, series[at])) << "series " << at;
                    ASSERT_EQ(after.size(), 60u);
                    EXPECT_TRUE(std::all_of(after.begin() + 20, after.begin() + 40, IsNoValue)) << "series " << at;
                    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 20, whole[at].begin())) << "series " << at;
                }
                EXPECT_EQ(Lost(), second);
            }
        }
    }
}

// A work behind the window in three pieces, each reading one series over the records of
// one block file (of 20 records each); `beforePiece` runs before each piece reads.
class SeriesInThreePieces final : public CWorkBehind::IWork {
public:
    SeriesInThreePieces(std::uint64_t recordBytes, std::uint64_t inRecord, std::function<void(int piece)> beforePiece)
        : m_RecordBytes(recordBytes), m_InRecord(inRecord), m_BeforePiece(std::move(beforePiece))
    {
    }
    bool Piece(CDataFileLoader& loader, const std::stop_token&) override
    {
        m_BeforePiece(static_cast<int>(m_Pieces));
        for (std::uint64_t record = 0; record < kRecordsPerBlockFile; ++record) {
            const std::uint64_t at = (m_Pieces * kRecordsPerBlockFile + record) * m_RecordBytes + m_InRecord;
            m_Values.push_back(loader.GetDataAt(at));
        }
        return ++m_Pieces < 3;
    }
    void Keep() override { m_Kept = m_Values; }
    void End(bool spoilt) override { m_Spoilt = spoilt; }

    std::vector<float> m_Kept;
    std::optional<bool> m_Spoilt;

private:
    std::uint64_t m_RecordBytes;
    std::uint64_t m_InRecord;
    std::function<void(int)> m_BeforePiece;
    std::uint64_t m_Pieces = 0;
    std::vector<float> m_Values;
};

// Every work behind the window (the series of the tabs behind, the histograms'
// figures) takes the reader's block files over as they were mapped, and the one check
// of its skeleton after each piece finds a file cut, rewritten, removed or replaced
// since, or a folder, a pipe or a dangling link put in its place (the reader has not
// looked yet), whether before the work or between two of its pieces: the work gives
// nothing then, not even the pieces before. Over files as they were mapped (a link,
// permissions or an access time changed leave them so) it gives what the reader's
// loader reads.
TEST_F(DataLossTest, WorkBehindGivesNothingOverAFileChangedSinceTheReaderMappedIt)
{
    const gen::StatisticFolderOptions options = BlockFilesOfPages(3 * kRecordsPerBlockFile);
    const std::uint64_t blockSize = gen::BlockSizeOf(options.items);
    const std::uint64_t recordBytes = blockSize * options.blockTypeCount;
    enum class Given { Nothing, WhatTheLoaderReads, OtherValues };
    // Runs a work over the held files to its end, `change` applied to the second file
    // before it or between its pieces; what it gave.
    struct Work {
        const char* name;
        std::function<Given(CDataFileLoader& loader, const std::function<void()>& change)> run;
    };
    const Work works[] = {
        {"the series read behind, the file changed before the work",
         [&](CDataFileLoader& loader, const std::function<void()>& change) {
             const std::uint64_t series[] = {4 * 1234, blockSize + 4 * 1234};
             change();
             CSeriesBehind behind(loader.Held(), ReadBlockSeries({3 * kRecordsPerBlockFile, recordBytes}), series,
                                  loader.PauseWarmup());
             behind.WaitUntilEnded();
             std::optional<Given> given;
             for (const std::uint64_t inRecord : series) {
                 std::vector<float> values;
                 Given one = Given::Nothing;
                 if (behind.Take(inRecord, 0, 3 * kRecordsPerBlockFile, values)) {
                     one = Given::WhatTheLoaderReads;
                     for (std::uint64_t record = 0; record < values.size(); ++record) {
                         if (values[record] != loader.GetDataAt(record * recordBytes + inRecord)) {
                             one = Given::OtherValues;
                         }
                     }
                 }
                 EXPECT_TRUE(!given || *given == one) << "the series were given in part";
                 given = one;
             }
             return *given;
         }},
        {"the histograms' figures, the file changed before the work",
         [&](CDataFileLoader& loader, const std::function<void()>& change) {
             const CHistogramFiguresPass::Records records{0, 3 * kRecordsPerBlockFile, blockSize, recordBytes};
             const HistogramFigureKey series{0, 0, 0, 1, 2000, 0, 3 * kRecordsPerBlockFile};
             change();
             CHistogramFiguresBehind behind(
                 loader.Held(),
                 CHistogramFiguresPass(records, {series}, {{series, {0, blockSize, 2 * blockSize, 2 * blockSize}}}),
                 loader.PauseWarmup(), 7);
             EXPECT_TRUE(behind.WaitUntil(std::chrono::steady_clock::time_point::max()));
             const std::optional<::HistogramFigures> figures = behind.TakeFigures();
             if (!figures) {
                 return Given::Nothing;
             }
             return figures->size() == 4 ? Given::WhatTheLoaderReads : Given::OtherValues;
         }},
        {"a work of three pieces, the file changed between the first and the second",
         [&](CDataFileLoader& loader, const std::function<void()>& change) {
             const std::uint64_t inRecord = blockSize + 4 * 1234;
             SeriesInThreePieces pieces(recordBytes, inRecord, [&](int piece) {
                 if (piece == 1) {
                     change();
                 }
             });
             {
                 CWorkBehind behind(pieces, loader.Held(), loader.PauseWarmup());
                 EXPECT_TRUE(behind.WaitUntil(std::chrono::steady_clock::time_point::max()));
                 EXPECT_EQ(behind.Spoilt(), pieces.m_Spoilt);
             }
             if (pieces.m_Spoilt.value_or(true)) {
                 return Given::Nothing;
             }
             for (std::uint64_t record = 0; record < 3 * kRecordsPerBlockFile; ++record) {
                 if (record >= pieces.m_Kept.size() ||
                     pieces.m_Kept[record] != loader.GetDataAt(record * recordBytes + inRecord)) {
                     return Given::OtherValues;
                 }
             }
             return Given::WhatTheLoaderReads;
         }},
    };
    for (const Work& work : works) {
        for (const auto& [cut, stillTheFile] : ChangesSinceTheReaderMappedIt()) {
            SCOPED_TRACE(std::string(work.name) + ": " + cut.name);
            const testsupport::TempDir dir;
            ASSERT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
            CDataLoss::Instance().Forget();
            CDataFileLoader loader;
            ASSERT_EQ(loader.LoadFiles(Wide(dir.Path() / "Statistic"), 0, 0, 3 * kRecordsPerBlockFile, recordBytes, 1,
                                       0, 0),
                      1);
            ASSERT_TRUE(loader.IsCacheMode());
            ASSERT_EQ(loader.Held().parts.size(), 3u);
            const fs::path second = loader.GetPaths()[1];
            const Given given = work.run(loader, [&] { cut.apply(second); });
            EXPECT_EQ(given, stillTheFile ? Given::WhatTheLoaderReads : Given::Nothing);
        }
    }
}

// How the values of mapped block files reach a reader while the files go: through the
// files until the mappings are warm (warmed on the loader's own thread, as the program
// reads them), or through the files only, in batches, also where the system refuses
// the batches their ring.
struct ReadWay {
    const char* name;
    bool throughTheFilesOnly;
    int ringRefusal;  // 0: the ring the system gives
};

constexpr ReadWay kReadWays[] = {
    {"through the files until the mappings are warm", false, 0},
    {"through the files, in batches", true, 0},
    {"through the files, one by one where the system gives no ring", true, ENOSYS},
};

// Runs `body` (which traces `way` itself: a trace holds on its own thread) as `way` says.
void ReadAs(const ReadWay& way, const std::function<void()>& body)
{
    if (way.ringRefusal == 0) {
        body();
        return;
    }
    EXPECT_TRUE(testsupport::RunWithRingRefused(way.ringRefusal, body)) << "the system would not refuse the ring";
}

std::unique_ptr<CDataFileLoader> LoaderReading(const ReadWay& way)
{
    if (way.throughTheFilesOnly) {
        return std::make_unique<terminaltest::ReadPathLoader>(terminaltest::ReadPathLoader::Path::ThroughTheFiles);
    }
    return std::make_unique<terminaltest::MemoryFiguresLoader>(
        platform::MemoryStatus{std::uint64_t{64} << 30, std::uint64_t{64} << 30});
}

// A reader over 20 block files, loaded through a loader that holds them mapped and
// reads them as `way` says; `paths` are the files in order.
void LoadTwentyMappedBlockFiles(terminaltest::TrendReader& reader, const fs::path& folder,
                                std::vector<fs::path>& paths, const ReadWay& way)
{
    ASSERT_TRUE(gen::WriteStatisticFolder(folder, BlockFilesOfPages(20 * kRecordsPerBlockFile)));
    std::unique_ptr<CDataFileLoader> loader = LoaderReading(way);
    const CDataFileLoader& held = *loader;
    reader.UseLoader(std::move(loader));
    reader.SetQueryParams(terminaltest::QueryWords(0, 20 * kRecordsPerBlockFile));
    ASSERT_EQ(reader.LoadFile(Wide(folder), 0), 1);
    paths = held.GetPaths();
    ASSERT_EQ(paths.size(), 20u);
}

// Block files cut one after another from under a reader, and what its figures may be
// meanwhile: states[k] are the figures with the records of the first k files left out.
struct BlockFileCuts {
    explicit BlockFileCuts(std::vector<std::size_t> cutFiles) : files(std::move(cutFiles)), states(files.size() + 1) {}

    // Adds to every state the figure of a statistic (its kind as FigureOfValues takes
    // it) of a series read whole, one value a record.
    void Add(std::vector<double> series, std::uint32_t kind)
    {
        for (std::size_t k = 0; k < states.size(); ++k) {
            if (k > 0) {
                const auto first = series.begin() + static_cast<std::ptrdiff_t>(files[k - 1] * kRecordsPerBlockFile);
                std::fill(first, first + static_cast<std::ptrdiff_t>(kRecordsPerBlockFile), kNoValue);
            }
            const std::optional<double> figure = terminaltest::FigureOfValues(series, kind);
            states[k].push_back(figure ? std::optional<float>(static_cast<float>(*figure)) : std::nullopt);
        }
    }

    std::vector<std::size_t> files;  // of the loaded ones, in the order they are cut
    std::vector<Figures> states;
};

// Asks the figures over and over on another thread while this one cuts or removes the
// files one after another, in ways that leave nothing but no value behind (a file
// rewritten where it lies holds its new bytes until the watch tells of it), those
// found at once first. Each figure must be that of the records whole or of what the
// cuts done by the end of its read left (the files' sizes, asked after the read), and
// once the cuts are over those of what is left. `name` says which statistic a figure is.
void ExpectFiguresWhileBlockFilesGo(const std::function<Figures()>& ask, const std::vector<fs::path>& paths,
                                    const BlockFileCuts& cuts, const std::function<std::string(std::size_t)>& name)
{
    std::vector<std::uintmax_t> sizes;
    for (const std::size_t file : cuts.files) {
        sizes.push_back(fs::file_size(paths[file]));
    }
    const auto cutsDone = [&] {
        std::size_t done = 0;
        for (std::size_t f = 0; f < cuts.files.size(); ++f) {
            std::error_code error;
            const std::uintmax_t size = fs::file_size(paths[cuts.files[f]], error);
            done += error || size != sizes[f] ? 1 : 0;
        }
        return done;
    };

    std::atomic<bool> done{false};
    std::atomic<bool> asked{false};
    std::vector<std::pair<Figures, std::size_t>> seen;  // with the cuts done by the end of the read
    std::thread asking([&] {
        while (!done.load()) {
            asked.store(true);
            Figures figures = ask();
            seen.emplace_back(std::move(figures), cutsDone());
        }
    });
    // The cuts begin once the first figures are being asked for, however late a loaded
    // machine starts the thread that asks.
    while (!asked.load()) {
        std::this_thread::yield();
    }
    const std::vector<Cut> ways = Cuts();
    const std::size_t leavingNoValue[] = {0, 1, 4, 5};
    for (std::size_t f = 0; f < cuts.files.size(); ++f) {
        ways[leavingNoValue[f]].apply(paths[cuts.files[f]]);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    done.store(true);
    asking.join();

    EXPECT_EQ(ask(), cuts.states.back());
    ASSERT_FALSE(seen.empty());
    for (std::size_t pass = 0; pass < seen.size(); ++pass) {
        const auto& [figures, cutsByThen] = seen[pass];
        ASSERT_EQ(figures.size(), cuts.states.front().size());
        for (std::size_t i = 0; i < figures.size(); ++i) {
            const auto possible = cuts.states.begin() + static_cast<std::ptrdiff_t>(cutsByThen) + 1;
            const bool known = std::any_of(cuts.states.begin(), possible,
                                           [&](const Figures& state) { return state[i] == figures[i]; });
            EXPECT_TRUE(known) << name(i) << " in pass " << pass
                               << " is neither the whole's nor that of what the cuts done by then left";
        }
    }
}

// The histograms' figures asked over and over on one thread while block files are cut
// or removed on another, and their mappings warmed up on the loader's own: each figure
// is that of the records whole or of what the cuts done by the end of its read left,
// never one a lost file read as zeros, and once the cuts are over they are those of
// what is left.
TEST_F(DataLossTest, HistogramFiguresWhileBlockFilesGoAndTheirMappingsWarmUp)
{
    for (const ReadWay& way : kReadWays) {
        CDataLoss::Instance().Forget();
        ReadAs(way, [&way] {
            SCOPED_TRACE(way.name);
            testsupport::TempDir dir;
            terminaltest::TrendReader reader;
            std::vector<fs::path> paths;
            ASSERT_NO_FATAL_FAILURE(LoadTwentyMappedBlockFiles(reader, dir.Path(), paths, way));
            BlockFileCuts cuts({2, 7, 12, 17});
            for (std::uint32_t kind = 0; kind < 4; ++kind) {
                for (std::int32_t order = 0; order < 25; ++order) {
                    CComtradeDataManager values;
                    const std::uint32_t over = kind == 3 ? CHarmHistDataManager::Percentile95BlockType(2000) : kind;
                    ASSERT_EQ(reader.GetSeries(0, over, order, 1, 2000, &values), 1);
                    ASSERT_EQ(values.GetSeries().size(), 400u);
                    cuts.Add(values.GetSeries(), kind);
                }
            }
            ExpectFiguresWhileBlockFilesGo([&reader] { return HistogramFigures(reader); }, paths, cuts,
                                           [](std::size_t i) {
                                               return "statistic " + std::to_string(i / 25) + " of order " +
                                                      std::to_string(i % 25);
                                           });
        });
    }
}

// A chart of the voltage harmonics of L1 with its THD, DC and KF bars, said up front
// and asked for bar by bar, each bar's statistics in turn, while block files are cut
// or removed on another thread and their mappings warmed up on the loader's own: the
// figures of every statistic are worked out in one pass, and a file found lost in it
// reads the whole pass again. Each figure is that of the records whole or of what the
// cuts done by the end of its read (the files' sizes, asked after it) left, and once
// the cuts are over they are those of what is left.
TEST_F(DataLossTest, AChartsFiguresWorkedOutTogetherWhileBlockFilesGo)
{
    using Series = CHarmHistDataManager::Series;
    const std::vector<Series> chart = terminaltest::VoltageHarmonicChart(25);
    const auto askChart = [&chart](terminaltest::TrendReader& reader) {
        Figures figures;
        for (const Series& bar : chart) {
            for (std::uint32_t kind = 0; kind < 4; ++kind) {
                figures.push_back(terminaltest::HistogramFigure(reader, bar.phase, kind, bar.order, bar.subValue,
                                                                bar.viewId, chart));
            }
        }
        return figures;
    };
    for (const ReadWay& way : kReadWays) {
        CDataLoss::Instance().Forget();
        ReadAs(way, [&] {
            SCOPED_TRACE(way.name);
            testsupport::TempDir dir;
            terminaltest::TrendReader reader;
            std::vector<fs::path> paths;
            ASSERT_NO_FATAL_FAILURE(LoadTwentyMappedBlockFiles(reader, dir.Path(), paths, way));
            BlockFileCuts cuts({3, 8, 13, 18});
            for (const Series& bar : chart) {
                for (std::uint32_t kind = 0; kind < 4; ++kind) {
                    CComtradeDataManager values;
                    const std::uint32_t over =
                        kind == 3 ? CHarmHistDataManager::Percentile95BlockType(bar.viewId) : kind;
                    ASSERT_EQ(reader.GetSeries(bar.phase, over, bar.order, bar.subValue, bar.viewId, &values), 1);
                    ASSERT_EQ(values.GetSeries().size(), 400u);
                    cuts.Add(values.GetSeries(), kind);
                }
            }
            ASSERT_EQ(askChart(reader), cuts.states.front());
            ExpectFiguresWhileBlockFilesGo([&] { return askChart(reader); }, paths, cuts, [](std::size_t i) {
                return "statistic " + std::to_string(i % 4) + " of bar " + std::to_string(i / 4);
            });
        });
    }
}

// Series read over and over on several threads, each through a loader of its own over
// the same block files, while this one cuts, removes or replaces files one after
// another: a value is the file's, or no value where its file was cut by the end of
// the read (its size, asked after the read, no longer the one it was written with);
// once the cuts are over the lost files read as no value and the others as they are.
TEST_F(DataLossTest, SeriesReadOnSeveralThreadsWhileTheirBlockFilesGo)
{
    constexpr int kReaders = 3;
    constexpr std::uint32_t kFloat = 3456;
    const gen::StatisticFolderOptions options = BlockFilesOfPages(20 * kRecordsPerBlockFile);
    const std::uint64_t blockSize = gen::BlockSizeOf(options.items);
    const std::uint64_t recordBytes = blockSize * options.blockTypeCount;
    const auto expected = [](std::uint64_t r) { return gen::StatisticValue(r, 2, kFloat); };
    for (const ReadWay& way : kReadWays) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(way.ringRefusal == 0 || testsupport::RunWithRingRefused(way.ringRefusal, [] {}));
        CDataLoss::Instance().Forget();
        testsupport::TempDir dir;
        ASSERT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
        std::vector<fs::path> paths;
        {
            const std::unique_ptr<CDataFileLoader> first = LoaderReading(way);
            ASSERT_EQ(first->LoadFiles(Wide(dir.Path() / "Statistic"), 0, 0, options.records, recordBytes, 1, 40, 1),
                      1);
            paths = first->GetPaths();
        }
        ASSERT_EQ(paths.size(), 20u);
        std::vector<std::uintmax_t> written;
        for (const fs::path& path : paths) {
            written.push_back(fs::file_size(path));
        }
        const std::size_t cutFiles[] = {1, 6, 11, 16};
        std::atomic<bool> done{false};
        std::atomic<int> ready{0};
        std::atomic<int> strayValues{0};
        std::atomic<int> lostTooSoon{0};
        std::atomic<int> notLoaded{0};
        std::vector<std::thread> readers;
        for (int t = 0; t < kReaders; ++t) {
            readers.emplace_back([&] {
                ReadAs(way, [&] {
                    std::unique_ptr<CDataFileLoader> loader = LoaderReading(way);
                    if (loader->LoadFiles(Wide(dir.Path() / "Statistic"), 0, 0, options.records, recordBytes, 1, 40,
                                          1) != 1 ||
                        loader->GetPaths() != paths) {
                        ++notLoaded;
                        ++ready;
                        return;
                    }
                    ItemRequest request;
                    request.enabled = 1;
                    request.blockTypeOffset = 2 * blockSize;
                    request.layout = {1, kFloat * 4, 4};
                    request.values.assign(options.records, 0.0f);
                    std::vector<ItemRequest*> requests = {&request};
                    const auto check = [&](bool cutsOver) {
                        loader->ReadSeries(requests, options.records, blockSize);
                        for (std::uint64_t r = 0; r < options.records; ++r) {
                            const std::size_t file = static_cast<std::size_t>(r / kRecordsPerBlockFile);
                            std::error_code error;
                            const bool cut = fs::file_size(paths[file], error) != written[file] || error;
                            const float value = request.values[r];
                            strayValues += value != expected(r) && value != kLost ? 1 : 0;
                            lostTooSoon += value == kLost && !cut ? 1 : 0;
                            if (cutsOver) {
                                strayValues += (value == kLost) != cut ? 1 : 0;
                            }
                        }
                    };
                    check(false);
                    ++ready;
                    while (!done.load()) {
                        check(false);
                    }
                    check(true);
                });
            });
        }
        // Every reader has loaded the files whole and read them once before the cuts.
        while (ready.load() < kReaders) {
            std::this_thread::yield();
        }
        const std::vector<Cut> ways = Cuts();
        const std::size_t leavingNoValue[] = {0, 1, 4, 5};
        for (std::size_t f = 0; f < std::size(cutFiles); ++f) {
            ways[leavingNoValue[f]].apply(paths[cutFiles[f]]);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        done.store(true);
        for (std::thread& reader : readers) {
            reader.join();
        }
        EXPECT_EQ(notLoaded.load(), 0);
        EXPECT_EQ(strayValues.load(), 0) << "values the files never held, or lost files read as values";
        EXPECT_EQ(lostTooSoon.load(), 0) << "values of files whole after the read read as no value";
    }
}

// The values a record manager was given.
std::vector<float> GivenValues(CRecordDataManager& manager)
{
    std::vector<float> values;
    for (std::uint64_t i = 0; i < manager.GetCount(); ++i) {
        double value = 0.0;
        manager.GetValue(static_cast<std::int64_t>(i), &value);
        values.push_back(static_cast<float>(value));
    }
    return values;
}

// The item files of a converted K7700 folder are held mapped from the load on: one
// that goes from under the item reader before a view first reads it, or after,
// reads as no value from then on (every way it is asked for), the histogram gets no
// bar of it, the file is noted and the other files read as before.
TEST_F(DataLossTest, AnItemFileLostAfterTheLoadReadsAsNoValueAndIsNoted)
{
    gen::StatisticFolderOptions options;
    options.items = {1, 23};
    options.records = 2000;  // item 1 takes 48 bytes a record: 24 pages
    testsupport::TempDir dir;
    ASSERT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
    GlobalDataConfig::get_mutable_instance().SetKind(CGlobalDataConfig::K7700);
    const fs::path items = dir / "Statistic" / "newfiles";
    const fs::path voltage = items / "ESIN_VRMS.data";
    // The L2 averages of the voltage (view 1) and of its THD (view 24).
    const auto expected = [&](std::uint32_t item) {
        std::vector<float> values;
        for (std::uint64_t r = 0; r < options.records; ++r) {
            values.push_back(gen::StatisticValue(r, 2, gen::FloatIndexOf(options.items, item) + 1));
        }
        return values;
    };
    const auto series = [](CK7700StatisticAnalysis& reader, std::uint32_t view) {
        CRecordDataManager manager;
        EXPECT_EQ(reader.GetData(1, 2, 0, 0, view, reinterpret_cast<QueryWord>(&manager)), 1);
        return GivenValues(manager);
    };
    const std::vector<float> noValue(options.records, kLost);

    for (const Cut& cut : Cuts()) {
        for (const bool readBefore : {false, true}) {
            const std::string name = std::string(cut.name) + (readBefore ? ", after a read" : ", before any read");
            CDataLoss::Instance().Forget();
            ASSERT_TRUE(gen::WriteItemFiles(items, options)) << name;
            CK7700StatisticAnalysis reader;
            reader.SetQueryParams(terminaltest::QueryWords(0, static_cast<std::uint32_t>(options.records)));
            ASSERT_EQ(reader.LoadFile(Wide(dir.Path()), 1), 1) << name;
            if (readBefore) {
                ASSERT_EQ(series(reader, 1), expected(1)) << name;
            }
            cut.apply(voltage);

            // A probe that stops at its first value shown finds none in a file lost
            // while it read, though the values it stopped at are still in the file.
            CNonZeroProbe probe;
            EXPECT_EQ(reader.GetData(1, 2, 0, 0, 1, reinterpret_cast<QueryWord>(&probe)), 1) << name;
            EXPECT_FALSE(probe.Found()) << name;
            EXPECT_EQ(series(reader, 1), noValue) << name;
            ItemRequest request;
            request.phase = 1;
            request.blockType = 2;
            request.viewId = 1;
            std::vector<ItemRequest*> requests = {&request};
            ASSERT_EQ(reader.GetItemData(requests), 1) << name;
            EXPECT_EQ(request.enabled, 1u) << name;
            EXPECT_EQ(request.values, noValue) << name;
            CHarmHistDataManager bar;
            EXPECT_EQ(reader.GetData(1, 2, 0, 0, 1, reinterpret_cast<QueryWord>(&bar)), 0) << name;
            EXPECT_EQ(Lost(), voltage) << name;
            EXPECT_EQ(series(reader, 24), expected(23)) << name << ": the other file is whole";
        }
    }
    GlobalDataConfig::get_mutable_instance().SetKind(CGlobalDataConfig::Unknown);
}

// The item reader with the moment its figures read behind are in, before it takes them.
class ItemReaderOfFiguresBehind : public CK7700StatisticAnalysis {
public:
    using CK7700StatisticAnalysis::WaitForFiguresBehind;
    using CK7700StatisticAnalysis::WaitForSeriesBehind;
};

// The histograms' figures read from the item files behind the window hold nothing of
// an item file lost meanwhile: lost before the work was set off, from another thread
// as the work starts and reads, or once it has ended but before its figures were
// taken. The lost file's bars have no figure, the file is noted, and the other files'
// figures are those read before.
TEST_F(DataLossTest, HistogramFiguresReadBehindFromItemFilesHoldNothingOfAFileLostMeanwhile)
{
    enum class When { BeforeTheWork, WhileItReads, BeforeItsFiguresAreTaken };
    struct Moment {
        When when;
        const char* name;
    };
    constexpr Moment kMoments[] = {{When::BeforeTheWork, "before the work"},
                                   {When::WhileItReads, "from another thread while the work reads"},
                                   {When::BeforeItsFiguresAreTaken, "before its figures are taken"}};
    // The voltage harmonics of orders 1 to 6 (items 26 to 31), 48 bytes a record each.
    gen::StatisticFolderOptions options;
    options.items = {26, 27, 28, 29, 30, 31};
    options.records = 20000;
    testsupport::TempDir dir;
    ASSERT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
    GlobalDataConfig::get_mutable_instance().SetKind(CGlobalDataConfig::K7700);
    const fs::path items = dir / "Statistic" / "newfiles";
    std::vector<CHarmHistDataManager::Series> chart;
    for (std::int32_t order = 1; order <= 6; ++order) {
        chart.push_back({0, order, 1, 2000});
    }
    constexpr std::int32_t kLostOrder = 3;
    using Figures = std::vector<std::optional<float>>;
    const auto figures = [&chart](CK7700StatisticAnalysis& reader, bool behind) {
        Figures all;
        int notReadyAnswers = 0;
        for (const CHarmHistDataManager::Series& series : chart) {
            for (std::uint32_t kind = 0; kind < 4; ++kind) {
                all.push_back(terminaltest::HistogramFigureInPieces(reader, series.phase, kind, series.order,
                                                                    series.subValue, series.viewId, chart,
                                                                    notReadyAnswers, behind));
            }
        }
        return all;
    };
    for (const Moment& moment : kMoments) {
        for (const Cut& cut : Cuts()) {
            const std::string name = std::string(cut.name) + ", " + moment.name;
            CDataLoss::Instance().Forget();
            ASSERT_TRUE(gen::WriteItemFiles(items, options)) << name;
            ItemReaderOfFiguresBehind reader;
            reader.SetQueryParams(terminaltest::QueryWords(0, static_cast<std::uint32_t>(options.records)));
            ASSERT_EQ(reader.LoadFile(Wide(dir.Path()), 1), 1) << name;
            Figures expected = figures(reader, false);
            const auto lost = reader.Resolve(0, 0, kLostOrder, 1, 2000);
            ASSERT_TRUE(lost) << name;
            const fs::path file = items / (lost->fileName + L".data");
            for (std::uint32_t kind = 0; kind < 4; ++kind) {
                expected[static_cast<std::size_t>(kLostOrder - 1) * 4 + kind].reset();
            }

            std::thread cutting;
            if (moment.when == When::BeforeTheWork) {
                cut.apply(file);
            }
            if (moment.when == When::WhileItReads) {
                cutting = std::thread([&cut, &file] { cut.apply(file); });
            }
            EXPECT_TRUE(terminaltest::AskHistogramWithNoTimeLeft(reader, 0, 0, 1, 1, 2000, chart, true).notReadyYet)
                << name;
            if (cutting.joinable()) {
                cutting.join();
            }
            if (moment.when == When::BeforeItsFiguresAreTaken) {
                reader.WaitForFiguresBehind();
                cut.apply(file);
            }
            EXPECT_EQ(figures(reader, true), expected) << name;
            EXPECT_EQ(Lost(), file) << name;
        }
    }
    GlobalDataConfig::get_mutable_instance().SetKind(CGlobalDataConfig::Unknown);
}

// Series read behind from the item files (those of the views behind the one in front)
// hold nothing of an item file lost meanwhile: lost before the work was set off, from
// another thread as the work starts and reads, or once it has ended but before its
// series were taken. The lost file's series holds no value, the file is noted, and
// the other files' series are those read before.
TEST_F(DataLossTest, SeriesReadBehindFromItemFilesHoldNothingOfAFileLostMeanwhile)
{
    using Words = IDevFileAnalysis::SeriesWords;
    enum class When { BeforeTheWork, WhileItReads, BeforeItsSeriesAreTaken };
    struct Moment {
        When when;
        const char* name;
    };
    constexpr Moment kMoments[] = {{When::BeforeTheWork, "before the work"},
                                   {When::WhileItReads, "from another thread while the work reads"},
                                   {When::BeforeItsSeriesAreTaken, "before its series are taken"}};
    // The averages of the voltage harmonics of orders 1 to 6 (items 26 to 31), 48 bytes
    // a record each.
    gen::StatisticFolderOptions options;
    options.items = {26, 27, 28, 29, 30, 31};
    options.records = 20000;
    testsupport::TempDir dir;
    ASSERT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
    GlobalDataConfig::get_mutable_instance().SetKind(CGlobalDataConfig::K7700);
    const fs::path items = dir / "Statistic" / "newfiles";
    std::vector<Words> series;
    for (std::int32_t order = 1; order <= 6; ++order) {
        series.push_back({0, 2, order, 1, 2000});
    }
    constexpr std::size_t kLostSeries = 2;
    const auto given = [](CK7700StatisticAnalysis& reader, const Words& words) {
        CRecordDataManager manager;
        EXPECT_EQ(reader.GetData(words.phase, words.blockType, static_cast<std::uint32_t>(words.order),
                                 words.subValue, words.viewId, reinterpret_cast<QueryWord>(&manager)),
                  1);
        return GivenValues(manager);
    };
    for (const Moment& moment : kMoments) {
        for (const Cut& cut : Cuts()) {
            const std::string name = std::string(cut.name) + ", " + moment.name;
            CDataLoss::Instance().Forget();
            ASSERT_TRUE(gen::WriteItemFiles(items, options)) << name;
            ItemReaderOfFiguresBehind reader;
            reader.SetQueryParams(terminaltest::QueryWords(0, static_cast<std::uint32_t>(options.records)));
            ASSERT_EQ(reader.LoadFile(Wide(dir.Path()), 1), 1) << name;
            std::vector<std::vector<float>> expected;
            {
                CK7700StatisticAnalysis before;
                before.SetQueryParams(terminaltest::QueryWords(0, static_cast<std::uint32_t>(options.records)));
                ASSERT_EQ(before.LoadFile(Wide(dir.Path()), 1), 1) << name;
                for (const Words& words : series) {
                    expected.push_back(given(before, words));
                    ASSERT_EQ(expected.back().size(), options.records) << name;
                }
            }
            expected[kLostSeries].assign(options.records, kLost);
            const auto lost = reader.Resolve(0, 2, series[kLostSeries].order, 1, 2000);
            ASSERT_TRUE(lost) << name;
            const fs::path file = items / (lost->fileName + L".data");

            std::thread cutting;
            if (moment.when == When::BeforeTheWork) {
                cut.apply(file);
            }
            reader.ReadBehind(series);
            if (moment.when == When::WhileItReads) {
                cutting = std::thread([&cut, &file] { cut.apply(file); });
            }
            if (cutting.joinable()) {
                cutting.join();
            }
            reader.WaitForSeriesBehind();
            if (moment.when == When::BeforeItsSeriesAreTaken) {
                cut.apply(file);
            }
            for (std::size_t at = 0; at < series.size(); ++at) {
                reader.AwaitBehind(series[at], std::chrono::steady_clock::time_point::max());
                EXPECT_EQ(given(reader, series[at]), expected[at]) << name << ", order " << series[at].order;
            }
            EXPECT_EQ(Lost(), file) << name;
        }
    }
    GlobalDataConfig::get_mutable_instance().SetKind(CGlobalDataConfig::Unknown);
}

// The first analog channel of a record, read whole before anything is cut.
std::vector<float> FirstChannel(const fs::path& base)
{
    CComtradeFile whole;
    EXPECT_EQ(whole.Open(base), 1);
    std::uint64_t count = 0;
    EXPECT_TRUE(whole.BeginSamples(3200.0f, &count));
    std::vector<float> values(count);
    std::vector<float*> into = {values.data()};
    EXPECT_EQ(whole.ReadAnalog(into, count), count);
    return values;
}

std::array<std::uint32_t, 10> AllTimes()
{
    return {0, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFFu, 0x7FFFFFFFu};
}

// What a report or an export looks at as it starts (CDataLoss::CheckNow), on a thread
// of its own while a reader reads the block files on another and the SOE file is
// read on a third: every file changed meanwhile, whichever way, is named by the look,
// also one nobody read since (given another modification time alone), and the
// readers go on without a value the files no longer hold.
TEST_F(DataLossTest, TheLookOfAReportStartingNamesEveryFileChangedWhileOthersReadThem)
{
    const gen::StatisticFolderOptions options = BlockFilesOfPages(800);  // 40 files
    testsupport::TempDir dir;
    ASSERT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
    const std::uint64_t blockSize = gen::BlockSizeOf(options.items);
    terminaltest::MemoryFiguresLoader loader({std::uint64_t{64} << 30, std::uint64_t{64} << 30});
    ASSERT_EQ(loader.LoadFiles(Wide(dir.Path() / "Statistic"), 0, 0, options.records,
                               blockSize * options.blockTypeCount, 1, 40, 1),
              1);
    ItemRequest request;
    request.enabled = 1;
    request.blockTypeOffset = 0;
    request.layout = {1, 100 * 4, 4};
    request.values.assign(options.records, 0.0f);
    std::vector<ItemRequest*> requests = {&request};
    const fs::path soe = dir / "K7700.soe";
    ASSERT_TRUE(gen::WriteSoeFile(soe, gen::MakeSoeBlocks(std::vector<std::size_t>(60, 20))));
    CK7700SOEAnalysis events;
    events.SetQueryParams(AllTimes());
    ASSERT_EQ(events.LoadFile(Wide(soe), 0), 1);

    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done.load()) {
            loader.ReadSeries(requests, options.records, blockSize);
        }
    });
    std::thread eventReader([&] {
        while (!done.load()) {
            CSOEEventDataManager sink;
            events.GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(&sink));
        }
    });
    std::thread look([&] {
        while (!done.load()) {
            CDataLoss::Instance().CheckNow();
        }
    });
    std::vector<Cut> changes = Cuts();
    changes.push_back({"given another modification time", [](const fs::path& file) {
                           testsupport::SetTimeOnward(file, false);
                       }});
    std::vector<fs::path> changed;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changed.push_back(loader.GetPaths()[3 + 5 * i]);
        changes[i].apply(changed.back());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    testsupport::SetTimeOnward(soe, false);
    changed.push_back(soe);
    done.store(true);
    reader.join();
    eventReader.join();
    look.join();

    // One more file, changed while nobody reads: the look alone finds it.
    testsupport::SetTimeOnward(loader.GetPaths()[1], false);
    changed.push_back(loader.GetPaths()[1]);
    CDataLoss::Instance().CheckNow();
    std::vector<fs::path> named = CDataLoss::Instance().TakeUntold();
    std::sort(named.begin(), named.end());
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(named, changed);
}

// The SOE file stays open while its folder is: a later reading of it (a report's, a
// scene the user picks) finds it gone from under the reader and delivers nothing.
TEST_F(DataLossTest, AnSoeFileLostWhileOpenDeliversNoEventAndNoScene)
{
    testsupport::TempDir dir;
    const auto blocks = gen::MakeSoeBlocks(std::vector<std::size_t>(60, 20));
    std::vector<Cut> cuts = Cuts();
    cuts.push_back({"a shorter file of events copied over it", [](const fs::path& file) {
                        const std::string other = gen::SoeFileBytes(gen::MakeSoeBlocks({1, 1}));
                        std::ofstream(file, std::ios::binary | std::ios::trunc).write(
                            other.data(), static_cast<std::streamsize>(other.size()));
                    }});
    for (const Cut& cut : cuts) {
        CDataLoss::Instance().Forget();
        const fs::path file = dir / "K7700.soe";
        ASSERT_TRUE(gen::WriteSoeFile(file, blocks));
        CK7700SOEAnalysis reader;
        reader.SetQueryParams(AllTimes());
        ASSERT_EQ(reader.LoadFile(Wide(file), 0), 1);
        CSOEEventDataManager events;
        ASSERT_EQ(reader.GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(&events)), 1) << cut.name;
        ASSERT_EQ(events.GetCount(), 1200u);

        cut.apply(file);
        events.Release();
        EXPECT_EQ(reader.GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(&events)), 0) << cut.name;
        EXPECT_EQ(events.GetCount(), 0u) << cut.name << ": no event of the file as it is now";
        terminaltest::SceneSink scene;
        EXPECT_EQ(reader.GetData(0, 0, gen::SoeBlockOffset(blocks, 30) + 28, 0, 1, reinterpret_cast<QueryWord>(&scene)),
                  0)
            << cut.name;
        EXPECT_TRUE(scene.bytes.empty()) << cut.name;
        EXPECT_EQ(Lost(), file) << cut.name;
    }
}

// The reading of an SOE file that is cut while it runs: the guard turns the pages
// lost into zeros, and the blocks already handed over are taken back.
TEST_F(DataLossTest, AnSoeFileCutWhileItIsReadDeliversNothing)
{
    testsupport::TempDir dir;
    const fs::path file = dir / "K7700.soe";
    const auto blocks = gen::MakeSoeBlocks(std::vector<std::size_t>(400, 20));
    ASSERT_TRUE(gen::WriteSoeFile(file, blocks));
    CK7700SOEAnalysis reader;
    reader.SetQueryParams(AllTimes());
    ASSERT_EQ(reader.LoadFile(Wide(file), 0), 1);

    // A sink that cuts the file when the hundredth block arrives.
    class CuttingSink : public CSOEEventDataManager {
    public:
        explicit CuttingSink(fs::path file) : m_file(std::move(file)) {}
        bool AddData(std::uintptr_t block) override
        {
            if (++m_blocks == 100) {
                fs::resize_file(m_file, fs::file_size(m_file) / 2);
            }
            return CSOEEventDataManager::AddData(block);
        }

    private:
        fs::path m_file;
        int m_blocks = 0;
    };
    CuttingSink sink(file);
    EXPECT_EQ(reader.GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(static_cast<IZVDataManager*>(&sink))), 0);
    EXPECT_EQ(sink.GetCount(), 0u);
    EXPECT_EQ(Lost(), file);
}

// A COMTRADE data file cut while its samples are read: a lost page ends the reading,
// and the samples handed out before are the file's. What reads without a fault (a
// file cut inside its last page, or changed where it lies) the file tells after the
// reading, and its reader refuses the record then (below).
TEST_F(DataLossTest, AComtradeDataFileCutWhileItIsReadEndsTheReading)
{
    testsupport::TempDir dir;
    for (const gen::ComtradeFormat format : {gen::ComtradeFormat::Binary, gen::ComtradeFormat::Ascii}) {
        for (const Cut& cut : Cuts()) {
            const std::string name = std::string(format == gen::ComtradeFormat::Binary ? "binary, " : "ASCII, ") +
                                     cut.name;
            CDataLoss::Instance().Forget();
            gen::ComtradeOptions options;
            options.format = format;
            options.samples = 20000;
            const fs::path base = dir / "rec";
            ASSERT_TRUE(gen::WriteComtradeRecord(base, options));
            const std::vector<float> expected = FirstChannel(base);

            CComtradeFile file;
            std::uint64_t count = 0;
            ASSERT_EQ(file.Open(base), 1);
            ASSERT_TRUE(file.BeginSamples(3200.0f, &count));
            std::vector<float> channel(count, -7.0f);
            std::vector<float*> outputs = {channel.data()};
            ASSERT_EQ(file.ReadAnalog(outputs, 1000), 1000u) << name;
            cut.apply(dir / "rec.DAT");
            std::uint64_t read = 1000;
            for (std::uint64_t got = 1; got != 0; read += got) {
                outputs = {channel.data() + read};
                got = file.ReadAnalog(outputs, 1000);
            }
            ASSERT_TRUE(file.DataChanged()) << name;
            if (file.Lost()) {
                EXPECT_LT(read, count) << name;
                for (std::uint64_t i = 0; i < read; ++i) {
                    ASSERT_EQ(channel[i], expected[i]) << name << ", sample " << i << " of " << read << " handed out";
                }
            }
        }
    }
}

// A record whose data file is cut while the reader loads it, at whatever moment: the
// record is the file's samples as they were (cut before it was opened: those it
// still holds; after it was read: all of them) or it is refused and the file noted,
// never a record with the zeros of the lost pages. So too where its folder is
// watched and the reader watches no file of its own, asking the file it holds open.
TEST_F(DataLossTest, AComtradeRecordCutWhileItLoadsIsWholeOrRefused)
{
    testsupport::TempDir dir;
    gen::ComtradeOptions options;
    options.samples = 400000;
    const fs::path base = dir / "rec";
    int refused = 0;
    for (const bool folderWatched : {false, true}) {
        SCOPED_TRACE(folderWatched ? "its folder watched" : "its data file watched");
        for (const int delay : {0, 1, 2, 4, 8, 16}) {
            CDataLoss::Instance().Forget();
            ASSERT_TRUE(gen::WriteComtradeRecord(base, options));
            const std::vector<float> expected = FirstChannel(base);

            CK7700ComtradeAnalysis analysis;
            int error = 0;
            std::optional<ComtradeRecordFiles> files = CComtradeFolderListing::FindRecord(base, error);
            ASSERT_TRUE(files);
            files->watched = folderWatched;
            std::thread cutter([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                fs::resize_file(dir / "rec.DAT", fs::file_size(dir / "rec.DAT") / 3);
            });
            const int loaded = analysis.LoadRecord(*files);
            cutter.join();
            if (loaded == 0) {
                ++refused;
                EXPECT_EQ(analysis.GetStatus().damage, ComtradeDamage::DataChanged) << delay << " ms";
                EXPECT_EQ(Lost(), dir / "rec.DAT") << delay << " ms";
                continue;
            }
            const std::span<const float> voltage = analysis.GetSeries(1);
            ASSERT_GT(voltage.size(), 0u);
            for (std::size_t i = 0; i < voltage.size(); ++i) {
                ASSERT_EQ(voltage[i], expected[i]) << delay << " ms, sample " << i << " of " << voltage.size();
            }
        }
    }
    RecordProperty("refused", refused);
}

// The waveform of a record chosen again is read again: a data file changed since
// the record was first opened, in whatever way, is not shown as that record and is
// named; so is the configuration of a record that went.
TEST_F(DataLossTest, AComtradeRecordOpenedAgainAfterItsDataChangedIsNotShown)
{
    std::vector<Cut> cuts = Cuts();
    cuts.push_back({"its configuration removed", [](const fs::path&) {}});
    for (const Cut& cut : cuts) {
        const bool configuration = std::string(cut.name) == "its configuration removed";
        CDataLoss::Instance().Forget();
        testsupport::TempDir dir;
        gen::ComtradeOptions options;
        options.samples = 6400;
        const auto written = gen::WriteComtradeFolder(dir.Path(), options, {1}, {});
        ASSERT_EQ(written.size(), 1u);
        CComtradeModel model;
        model.CreateAnalysis(0);
        std::array<std::uint32_t, 14> selection{};
        selection[10] = 0xFFFFFFFFu;
        selection[11] = 0x7FFFFFFFu;
        CCtrlItem open{ctrl::kOpenComtrade, reinterpret_cast<std::uintptr_t>(selection.data()), 0, Wide(dir.Path())};
        model.OpenData(&open);
        const std::wstring record = platform::Utf8ToWide(written[0]);
        const auto choose = [&] {
            CCtrlItem request{ctrl::kComtradeRecord, 0, 0, record};
            model.OpenData(&request);
            CComtradeDataManager series;
            model.GetData(0, 0, 0, 0, 1, reinterpret_cast<QueryWord>(&series));
            return series.GetSeries().size();
        };
        ASSERT_EQ(choose(), 6400u) << cut.name;
        EXPECT_EQ(choose(), 6400u) << cut.name << ": chosen again, unchanged";
        EXPECT_FALSE(Lost()) << cut.name;

        std::wstring dat = record.substr(0, record.size() - 4) + L".DAT";
        const fs::path datFile = dir.Path() / platform::ToPath(dat.substr(1));
        const fs::path cfgFile = dir.Path() / platform::ToPath(record.substr(1));
        cut.apply(datFile);
        if (configuration) {
            fs::remove(cfgFile);
        }
        EXPECT_EQ(choose(), 0u) << cut.name;
        EXPECT_EQ(Lost(), configuration ? cfgFile : datFile) << cut.name;
        EXPECT_EQ(choose(), 0u) << cut.name << ": chosen once more";
        BasicInfo info;
        model.QueryBasicInfo(&info);
        EXPECT_TRUE(info.startText.empty()) << cut.name << ": no time of a record that is not shown";
    }
}

// A folder of COMTRADE records opened in a model of its own, each record chosen and
// read as the record view reads it.
class ShownRecords {
public:
    explicit ShownRecords(int records)
    {
        gen::ComtradeOptions options;
        options.samples = 6400;
        for (const std::string& written : gen::WriteComtradeFolder(m_Dir.Path(), options, {records}, {})) {
            m_Records.push_back(platform::Utf8ToWide(written));
        }
        m_Model.CreateAnalysis(0);
        m_Selection[10] = 0xFFFFFFFFu;
        m_Selection[11] = 0x7FFFFFFFu;
        CCtrlItem open{ctrl::kOpenComtrade, reinterpret_cast<std::uintptr_t>(m_Selection.data()), 0,
                       Wide(m_Dir.Path())};
        m_Model.OpenData(&open);
    }

    std::size_t Count() const { return m_Records.size(); }
    // Chooses the record: the samples of its waveform served.
    std::size_t Choose(std::size_t record)
    {
        CCtrlItem request{ctrl::kComtradeRecord, 0, 0, m_Records[record]};
        m_Model.OpenData(&request);
        CComtradeDataManager series;
        m_Model.GetData(0, 0, 0, 0, 1, reinterpret_cast<QueryWord>(&series));
        return series.GetSeries().size();
    }
    fs::path DataFile(std::size_t record) const
    {
        const std::wstring& name = m_Records[record];
        return m_Dir.Path() / platform::ToPath(name.substr(1, name.size() - 5) + L".DAT");
    }

private:
    testsupport::TempDir m_Dir;
    std::vector<std::wstring> m_Records;
    std::array<std::uint32_t, 14> m_Selection{};
    CComtradeModel m_Model;
};

// Reports and exports looking, each from a thread of its own, until it goes.
class Lookers {
public:
    Lookers()
    {
        for (int i = 0; i < 3; ++i) {
            m_Threads.emplace_back([this] {
                while (!m_Stop) {
                    CDataLoss::Instance().CheckNow();
                }
            });
        }
    }
    ~Lookers()
    {
        m_Stop = true;
        for (std::thread& thread : m_Threads) {
            thread.join();
        }
    }
    Lookers(const Lookers&) = delete;
    Lookers& operator=(const Lookers&) = delete;

private:
    std::atomic<bool> m_Stop{false};
    std::vector<std::thread> m_Threads;
};

// Records shown, then the data file of one of them changed in any way, or a pipe or a
// folder put in its place: a report or an export that looks finds it without the
// record being chosen again, and names that file only; the record shown beside it
// is still shown. Nothing is found while nothing changed.
TEST_F(DataLossTest, AComtradeRecordShownAndChangedSinceIsFoundWhenAReportOrExportLooks)
{
    std::vector<Cut> cuts = Cuts();
    cuts.push_back({"a pipe in its place", [](const fs::path& file) {
                        fs::remove(file);
                        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
                    }});
    cuts.push_back({"a folder in its place", [](const fs::path& file) {
                        fs::remove(file);
                        fs::create_directory(file);
                    }});
    for (const Cut& cut : cuts) {
        CDataLoss::Instance().Forget();
        ShownRecords records(2);
        ASSERT_EQ(records.Count(), 2u);
        ASSERT_EQ(records.Choose(1), 6400u) << cut.name;
        ASSERT_EQ(records.Choose(0), 6400u) << cut.name;
        EXPECT_FALSE(CDataLoss::Instance().CheckNow()) << cut.name;

        cut.apply(records.DataFile(1));
        EXPECT_EQ(CDataLoss::Instance().CheckNow(), records.DataFile(1)) << cut.name;
        EXPECT_EQ(CDataLoss::Instance().TakeUntold(), std::vector<fs::path>{records.DataFile(1)}) << cut.name;
        EXPECT_EQ(records.Choose(0), 6400u) << cut.name << ": the record beside it";
        EXPECT_EQ(records.Choose(1), 0u) << cut.name;
    }
}

// Reports and exports look from threads of their own while the user chooses records
// and the data file of one goes, then another's is rewritten: nothing hangs or
// crashes, the records whose files are whole are still shown, and each file that
// went is found.
TEST_F(DataLossTest, RecordsLookedAtFromSeveralThreadsWhileTheirFilesGo)
{
    ShownRecords records(4);
    ASSERT_EQ(records.Count(), 4u);
    for (std::size_t record = 0; record < records.Count(); ++record) {
        ASSERT_EQ(records.Choose(record), 6400u) << record;
    }
    {
        const Lookers lookers;
        for (int round = 0; round < 40; ++round) {
            if (round == 10) {
                fs::remove(records.DataFile(2));
            }
            if (round == 20) {
                RewriteInPlace(records.DataFile(3));
            }
            EXPECT_EQ(records.Choose(static_cast<std::size_t>(round % 2)), 6400u) << "round " << round;
        }
    }
    CDataLoss::Instance().CheckNow();
    std::vector<fs::path> lost = CDataLoss::Instance().TakeUntold();
    std::sort(lost.begin(), lost.end());
    EXPECT_EQ(lost, (std::vector<fs::path>{records.DataFile(2), records.DataFile(3)}));
}

// What is done to a data file's links, permissions or times while it is in use: a
// link made to it in a backup (cp -al), its permissions (chmod) and its access time
// (touch -a) leave it the file that was read; a new modification time (touch -m,
// the size unchanged) does not. Reports and exports look from threads of their own
// meanwhile, as the user chooses records.
TEST_F(DataLossTest, OnlyANewModificationTimeOfAllThatLeavesTheBytesMakesAFileLost)
{
    for (const testsupport::DataFileMetadataChange& change : testsupport::kDataFileMetadataChanges) {
        CDataLoss::Instance().Forget();
        ShownRecords records(2);
        ASSERT_EQ(records.Count(), 2u);
        ASSERT_EQ(records.Choose(1), 6400u) << change.name;
        ASSERT_EQ(records.Choose(0), 6400u) << change.name;
        {
            const Lookers lookers;
            const std::uintmax_t size = fs::file_size(records.DataFile(1));
            change.apply(records.DataFile(1));
            ASSERT_EQ(fs::file_size(records.DataFile(1)), size) << change.name;
            for (int round = 0; round < 10; ++round) {
                EXPECT_EQ(records.Choose(static_cast<std::size_t>(round % 2)),
                          change.lost && round % 2 == 1 ? 0u : 6400u)
                    << change.name << ", round " << round;
            }
        }
        const std::vector<fs::path> expected =
            change.lost ? std::vector<fs::path>{records.DataFile(1)} : std::vector<fs::path>{};
        EXPECT_EQ(CDataLoss::Instance().CheckNow(), change.lost ? std::optional<fs::path>(records.DataFile(1))
                                                                : std::nullopt)
            << change.name;
        EXPECT_EQ(CDataLoss::Instance().TakeUntold(), expected) << change.name;
    }
}

// The user hears of a lost file once, unless the job that read it tells them itself.
TEST_F(DataLossTest, TheListenerHearsOfEachFileOnceAndNotWhileAJobTellsItself)
{
    int heard = 0;
    CDataLoss::Instance().SetListener([&heard] { ++heard; });
    CDataLoss::Instance().Note("/data/a.soe");
    CDataLoss::Instance().Note("/data/a.soe");
    {
        const CDataLoss::Quiet quiet;
        CDataLoss::Instance().Note("/data/Statistic/001/statistic1.data");
    }
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(CDataLoss::Instance().TakeUntold(), std::vector<fs::path>{"/data/a.soe"});
    EXPECT_TRUE(CDataLoss::Instance().TakeUntold().empty());
    EXPECT_EQ(Lost(), fs::path("/data/a.soe"));
    CDataLoss::Instance().Forget();
    EXPECT_FALSE(Lost());
    CDataLoss::Instance().Note("/data/a.soe");
    EXPECT_EQ(heard, 2) << "lost again in data opened anew";
    CDataLoss::Instance().SetListener(nullptr);
}

}  // namespace
