// Whether an item is empty, as the trend reader and the item reader answer it to a
// probe that stops at the first value shown as other than zero: the same answer as a
// record view's own test (the whole series rounded, held within its limits and found
// all zero), for series that are zero, round to zero, are held at zero, have no value,
// or hold one value in their last record only.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "TerminalTestSupport.h"
#include "terminal/GlobalDataConfig.h"
#include "terminal/K7700StatisticAnalysis.h"
#include "terminal/NonZeroProbe.h"
#include "terminal/RecordDataManager.h"
#include "tests/support/TempDir.h"
#include "tools/gen/ItemFiles.h"

namespace {

namespace fs = std::filesystem;
using terminaltest::Wide;

// Writes `value(r)` over phase L1 of item 1's maxima in every record.
void WriteMaxima(const std::vector<fs::path>& files, const gen::StatisticFolderOptions& options,
                 const std::function<float(std::uint64_t)>& value)
{
    const std::uint64_t blockSize = gen::BlockSizeOf(options.items);
    const std::uint64_t recordBytes = blockSize * options.blockTypeCount;
    const std::uint64_t inRecord = std::uint64_t{gen::FloatIndexOf(options.items, 1)} * 4;
    for (std::uint64_t r = 0; r < options.records; ++r) {
        std::fstream file(files[r / options.blockCountPerFile], std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>((r % options.blockCountPerFile) * recordBytes + inRecord));
        const float written = value(r);
        char bytes[4];
        std::memcpy(bytes, &written, 4);  // little-endian, as the terminal writes
        file.write(bytes, 4);
    }
}

// Writes `value(r)` over phase L1 of item 1's maxima in the item file of every record.
void WriteItemMaxima(const fs::path& itemFile, const gen::StatisticFolderOptions& options,
                     const std::function<float(std::uint64_t)>& value)
{
    const std::uint64_t recordBytes = std::uint64_t{gen::ItemFloats(1)} * 3 * 4;
    std::fstream file(itemFile, std::ios::binary | std::ios::in | std::ios::out);
    for (std::uint64_t r = 0; r < options.records; ++r) {
        file.seekp(static_cast<std::streamoff>(r * recordBytes));
        const float written = value(r);
        char bytes[4];
        std::memcpy(bytes, &written, 4);
        file.write(bytes, 4);
    }
}

TEST(NonZeroProbe, AnswersAsTheRecordViewsOwnTest)
{
    struct Case {
        const char* name;
        std::function<float(std::uint64_t)> value;  // null: the files' own values
        bool shown;
    };
    const std::uint64_t last = gen::StatisticFolderOptions{}.records - 1;
    const Case cases[] = {
        {"zero everywhere", [](std::uint64_t) { return 0.0f; }, false},
        {"below the third decimal", [](std::uint64_t) { return 0.0004f; }, false},
        {"held at zero", [](std::uint64_t) { return -5.0f; }, false},
        {"no value", [](std::uint64_t) { return gen::kNoValueSample; }, false},
        {"a value in the last record only", [last](std::uint64_t r) { return r == last ? 0.002f : 0.0f; }, true},
        {"the files' own values", nullptr, true},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        gen::StatisticFolderOptions options;
        options.indexFiles = false;
        ASSERT_TRUE(gen::WriteStatisticFolder(dir.Path(), options)) << c.name;
        if (c.value) {
            std::vector<fs::path> files;
            {
                CDataFileLoader lister;
                const std::uint64_t recordBytes = gen::BlockSizeOf(options.items) * options.blockTypeCount;
                ASSERT_EQ(lister.LoadFiles(Wide(dir.Path() / "Statistic"), 0, 0, 1, recordBytes, 1, 0, 0), 1);
                files = lister.GetPaths();
            }
            WriteMaxima(files, options, c.value);
        }
        terminaltest::TrendReader reader;
        reader.SetQueryParams(terminaltest::QueryWords(0, static_cast<std::uint32_t>(options.records)));
        ASSERT_EQ(reader.LoadFile(Wide(dir.Path()), 0), 1) << c.name;

        CNonZeroProbe probe;
        ASSERT_EQ(reader.GetSeries(0, 0, 0, 0, 1, &probe), 1) << c.name;
        EXPECT_EQ(probe.Found(), c.shown) << c.name;
        CRecordDataManager view;
        const double low = 0.0;
        const double high = DBL_MAX;
        view.SetLimits(&low, &high, CRecordDataManager::ClampToLimits, CRecordDataManager::kNoSubstitute);
        ASSERT_EQ(reader.GetSeries(0, 0, 0, 0, 1, &view), 1) << c.name;
        EXPECT_EQ(view.ClearIfAllZero() == 0, c.shown) << c.name << ": the record view's own test";

        // The same values in the item files of a converted folder.
        GlobalDataConfig::get_mutable_instance().SetKind(CGlobalDataConfig::K7700);
        const fs::path items = dir.Path() / "Statistic" / "newfiles";
        ASSERT_TRUE(gen::WriteItemFiles(items, options)) << c.name;
        if (c.value) {
            WriteItemMaxima(items / "ESIN_VRMS.data", options, c.value);
        }
        CK7700StatisticAnalysis itemReader;
        itemReader.SetQueryParams(terminaltest::QueryWords(0, static_cast<std::uint32_t>(options.records)));
        const int loaded = itemReader.LoadFile(Wide(dir.Path()), 1);
        CNonZeroProbe itemProbe;
        const int answered = itemReader.GetData(0, 0, 0, 0, 1, reinterpret_cast<QueryWord>(&itemProbe));
        GlobalDataConfig::get_mutable_instance().SetKind(CGlobalDataConfig::Unknown);
        ASSERT_EQ(loaded, 1) << c.name;
        ASSERT_EQ(answered, 1) << c.name;
        EXPECT_EQ(itemProbe.Found(), c.shown) << c.name << ": the item reader";
    }
}

}  // namespace
