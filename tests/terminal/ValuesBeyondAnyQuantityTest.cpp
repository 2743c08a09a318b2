// Interval values that no quantity can have (not a number, infinite, a magnitude of
// 1e15 or more), as a damaged block or item file holds them: every reader of the
// statistic files hands them on as no value, and every other value exactly as stored.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "TerminalTestSupport.h"
#include "platform/base/Encoding.h"
#include "terminal/GlobalDataConfig.h"
#include "terminal/K7700StatisticAnalysis.h"
#include "terminal/ZVDataManager.h"
#include "tests/support/TempDir.h"
#include "tools/gen/ItemFiles.h"

namespace {

constexpr float kFloatInfinity = std::numeric_limits<float>::infinity();

// The values are compared as floats. The float nearest to 1e15 is 999999986991104, a little below
// 1e15, so a limit applied in double precision would let the 1e15 cases through as values. The
// 9.99e14 cases hold the other side of the limit.
struct StoredCase {
    const char* name;
    float stored;
    bool kept;  // a value: handed on as stored
};

// Each stands in every value of its own record (record 2 onwards).
const StoredCase kStoredCases[] = {
    {"NaN", std::numeric_limits<float>::quiet_NaN(), false},
    {"+Inf", kFloatInfinity, false},
    {"-Inf", -kFloatInfinity, false},
    {"1e15", 1.0e15f, false},
    {"-1e15", -1.0e15f, false},
    {"3.4e38", std::numeric_limits<float>::max(), false},
    {"9.99e14", 9.99e14f, true},
    {"-9.99e14", -9.99e14f, true},
};
// The eight cases fill records 2 to 9: NaN is in record 2, 3.4e38 in record 7 and -9.99e14 in
// record 9. Records 0 and 1 stay undamaged before them.
constexpr std::uint64_t kFirstCaseRecord = 2;
// Must be at least 2 + 8 = 10, or the last cases have no record to stand in. The four records left
// over, 10 to 13, show that reading goes on correctly after the damage.
constexpr std::uint64_t kBeyondRecordCount = 14;

// Both folders are built from the same options except for the overridden records, so a record
// without a case can be compared between them. A setting that changes generated values has to
// apply to both.
gen::StatisticFolderOptions FolderOptions(bool withCases)
{
    gen::StatisticFolderOptions options;
    options.records = kBeyondRecordCount;
    options.blockCountPerFile = 4;
    if (withCases) {
        std::uint64_t record = kFirstCaseRecord;
        for (const StoredCase& c : kStoredCases) {
            // The post-increment gives each case the next record in table order. The test finds a
            // case again by its record number minus kFirstCaseRecord, so both must count the same
            // way.
            options.recordValues.push_back({record++, c.stored});
        }
    }
    return options;
}

// The requests of item 1 (voltage RMS, view 1) and item 25's ratio (view 2000),
// each phase and block type.
std::vector<std::unique_ptr<ItemRequest>> Requests()
{
    std::vector<std::unique_ptr<ItemRequest>> requests;
    // The loops give 2 x 3 x 3 = 18 requests, and their order is the series number in the failure
    // messages: 9 for view 2000, plus 3 x phase, plus block type. Series 14 is therefore view
    // 2000, phase 1, block type 2.
    for (const auto& [view, subValue] : {std::pair{1u, 0u}, std::pair{2000u, 2u}}) {
        for (std::uint32_t phase = 0; phase < 3; ++phase) {
            for (std::uint32_t blockType = 0; blockType < 3; ++blockType) {
                auto request = std::make_unique<ItemRequest>();
                request->phase = phase;
                request->blockType = blockType;
                request->subValue = subValue;
                request->viewId = view;
                requests.push_back(std::move(request));
            }
        }
    }
    return requests;
}

// The series a reader gives for the requests.
std::vector<std::vector<float>> SeriesOf(IDevFileAnalysis& reader)
{
    // Owns the requests while the reader fills them through the raw pointers below. The values are
    // copied out before this vector goes away.
    std::vector<std::unique_ptr<ItemRequest>> owned = Requests();
    std::vector<ItemRequest*> requests;
    for (const auto& request : owned) {
        requests.push_back(request.get());
    }
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns one.
    EXPECT_EQ(reader.GetItemData(requests), 1);
    std::vector<std::vector<float>> series;
    for (const auto& request : owned) {
        EXPECT_EQ(request->enabled, 1u);
        series.push_back(request->values);
    }
    return series;
}

// The series of the folder through each reader.
struct ReaderKind {
    const char* name;
    // A plain function pointer, so an ordinary function and an instance of a function template
    // both fit in the table.
    std::vector<std::vector<float>> (*read)(const std::filesystem::path& folder);
};

std::vector<std::vector<float>> ReadItemFiles(const std::filesystem::path& folder)
{
    // The kind is state shared by the whole process. It is set before the reader is created and
    // set to Unknown after the read, so that the trend readers and later tests do not run with
    // K7700.
    GlobalDataConfig::get_mutable_instance().SetKind(CGlobalDataConfig::K7700);
    CK7700StatisticAnalysis reader;
    reader.SetQueryParams(terminaltest::QueryWords(0, kBeyondRecordCount));
    EXPECT_EQ(reader.LoadFile(terminaltest::Wide(folder), 1), 1);
    auto series = SeriesOf(reader);
    GlobalDataConfig::get_mutable_instance().SetKind(CGlobalDataConfig::Unknown);
    return series;
}

// Streaming is a template parameter because ReaderKind::read passes only the folder; each instance
// is a separate function with that signature.
template <bool Streaming>
std::vector<std::vector<float>> ReadBlockFiles(const std::filesystem::path& folder)
{
    terminaltest::TrendReader reader(1, Streaming);
    reader.SetQueryParams(terminaltest::QueryWords(0, kBeyondRecordCount));
    EXPECT_EQ(reader.LoadFile(terminaltest::Wide(folder), 0), 1);
    return SeriesOf(reader);
}

constexpr ReaderKind kReaders[] = {
    {"item reader", ReadItemFiles},
    {"trend reader, cached", ReadBlockFiles<false>},
    {"trend reader, streaming", ReadBlockFiles<true>},
};

// Each reader is compared with itself: its series from the plain folder are the expected values
// for the undamaged records of the damaged one. No generated value has to be repeated here.
TEST(ValuesBeyondAnyQuantity, EveryReaderHandsThemOnAsNoValueAndKeepsTheRestExact)
{
    testsupport::TempDir dir;
    const std::filesystem::path plain = dir / "plain";
    const std::filesystem::path damaged = dir / "damaged";
    for (const auto& [folder, withCases] : {std::pair{plain, false}, std::pair{damaged, true}}) {
        const gen::StatisticFolderOptions options = FolderOptions(withCases);
        ASSERT_TRUE(gen::WriteStatisticFolder(folder, options));
        // Item files and block files come from the same options, so all three readers meet the
        // same cases in the same records.
        ASSERT_TRUE(gen::WriteItemFiles(folder / "Statistic" / "newfiles", options));
    }
    for (const ReaderKind& kind : kReaders) {
        SCOPED_TRACE(kind.name);
        const auto expected = kind.read(plain);
        const auto read = kind.read(damaged);
        ASSERT_EQ(read.size(), expected.size());
        for (std::size_t s = 0; s < read.size(); ++s) {
            // Stops the test before the loop indexes a series of another length. It also shows
            // that a damaged record keeps its place and is not dropped, which would shift the
            // later ones.
            ASSERT_EQ(read[s].size(), kBeyondRecordCount) << "series " << s;
            for (std::uint64_t r = 0; r < kBeyondRecordCount; ++r) {
                // True for r from 2 up to, but not including, 2 + 8 = 10.
                const bool inCase = r >= kFirstCaseRecord && r < kFirstCaseRecord + std::size(kStoredCases);
                if (!inCase) {
                    EXPECT_EQ(read[s][r], expected[s][r]) << "series " << s << ", record " << r << ": as stored";
                    continue;
                }
                const StoredCase& c = kStoredCases[r - kFirstCaseRecord];
                if (c.kept) {
                    // Exact equality, without a tolerance: a value just inside the limit may not
                    // be rounded or clamped on its way through.
                    EXPECT_EQ(read[s][r], c.stored) << c.name << ", series " << s;
                } else {
                    EXPECT_TRUE(IsNoValue(read[s][r])) << c.name << ", series " << s << ": read " << read[s][r];
                }
            }
        }
    }
}

}  // namespace
