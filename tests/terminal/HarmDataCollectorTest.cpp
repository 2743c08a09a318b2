#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <map>
#include <new>
#include <string>
#include <numeric>
#include <thread>

#include "core/NumberHelpers.h"
#include "platform/base/DataFile.h"
#include "platform/base/Encoding.h"
#include "terminal/CtrlItem.h"
#include "terminal/GlobalDataConfig.h"
#include "terminal/GlobalModel.h"
#include "terminal/HarmDataCollector.h"
#include "terminal/HarmHistDataManager.h"
#include "terminal/StatCube.h"
#include "tests/support/TempDir.h"
#include "tools/gen/ItemFiles.h"

namespace {

namespace fs = std::filesystem;

// Every harmonic item the terminal lists: K factor, THD and DC of voltage, current
// and power, and the order families.
std::vector<std::uint32_t> HarmonicItems()
{
    std::vector<std::uint32_t> items(448 - 22 + 1);
    std::iota(items.begin(), items.end(), 22u);
    return items;
}

struct HarmFolder {
    testsupport::TempDir dir;
    gen::StatisticFolderOptions options;

    explicit HarmFolder(std::uint64_t records, std::vector<std::uint64_t> noValueRecords = {},
                        std::vector<gen::RecordValue> recordValues = {})
    {
        GlobalDataConfig::get_mutable_instance().SetKind(CGlobalDataConfig::K7700);
        options.items = HarmonicItems();
        options.records = records;
        options.blockCountPerFile = 8;
        options.noValueRecords = std::move(noValueRecords);
        options.recordValues = std::move(recordValues);
        EXPECT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
        EXPECT_TRUE(gen::WriteItemFiles(ItemFolder(), options));
    }
    ~HarmFolder() { GlobalDataConfig::get_mutable_instance().SetKind(CGlobalDataConfig::Unknown); }
    fs::path ItemFolder() const { return dir.Path() / "Statistic" / "newfiles"; }
    std::wstring DataFolder() const { return platform::FromPath(ItemFolder()) + L"/"; }
    std::size_t ItemFileCount() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(ItemFolder()), fs::directory_iterator()));
    }
};

CRecordRange Range(std::uint64_t first, std::uint64_t count)
{
    CRecordRange range;
    range.FirstBlock = first;
    range.EndBlock = first + count;
    range.BlockNum = count;
    return range;
}

std::vector<float> ReadFloats(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> values(bytes.size() / 4);
    std::memcpy(values.data(), bytes.data(), values.size() * 4);
    return values;
}

struct ExpectedHarmonics {
    bool valid = false;
    double maximum = 0, minimum = 0, mean = 0, cp95 = 0;
};

// The statistics of one phase computed straight from an item file.
ExpectedHarmonics FromFile(const fs::path& file, std::uint32_t phases, std::uint32_t phase, std::uint64_t first,
                  std::uint64_t count)
{
    const std::vector<float> values = ReadFloats(file);
    const std::uint64_t records = values.size() / (3 * phases);
    std::vector<double> maxima, minima, averages;
    for (std::uint64_t r = first; r < std::min(records, first + count); ++r) {
        const float* record = values.data() + r * 3 * phases;
        if (record[phase] != gen::kNoValueSample) {
            maxima.push_back(record[phase]);
        }
        if (record[phases + phase] != gen::kNoValueSample) {
            minima.push_back(record[phases + phase]);
        }
        if (record[2 * phases + phase] != gen::kNoValueSample) {
            averages.push_back(record[2 * phases + phase]);
        }
    }
    ExpectedHarmonics e;
    if (averages.empty()) {
        return e;
    }
    e.valid = true;
    e.maximum = *std::max_element(maxima.begin(), maxima.end());
    e.minimum = *std::min_element(minima.begin(), minima.end());
    e.mean = std::accumulate(averages.begin(), averages.end(), 0.0) / static_cast<double>(averages.size());
    std::sort(averages.begin(), averages.end());
    // The 95 % value is the element at rank n × 0.95 + 0.5 (1-based, truncated).
    const auto rank = static_cast<std::size_t>(static_cast<float>(averages.size()) * 0.95f + 0.5f);
    e.cp95 = averages[std::max<std::size_t>(rank, 1) - 1];
    return e;
}

// Checks every cell of the collector's cube against the item files; the failure names
// the item and phase.
void ExpectCubeMatchesFiles(const CStatCube& cube, const HarmFolder& folder, std::uint64_t first, std::uint64_t count,
                            std::uint32_t mask)
{
    const auto& families = CStatCube::Families();
    for (std::size_t f = 0; f < families.size(); ++f) {
        const CHarmFamily& family = families[f];
        for (std::uint32_t type = 0; type < family.typeCount; ++type) {
            for (std::uint32_t order = 0; order < family.orderCount; ++order) {
                const std::wstring name =
                    CHarmDataCollector::BuildItemName(std::wstring(family.name), type, static_cast<int>(order) + 1);
                const fs::path file = folder.ItemFolder() / platform::ToPath(name + L".data");
                ASSERT_TRUE(fs::exists(file)) << platform::WideToUtf8(name);
                for (std::uint32_t phase = 0; phase < family.phaseCount; ++phase) {
                    const std::string row = platform::WideToUtf8(name) + " phase " + std::to_string(phase);
                    ExpectedHarmonics e = FromFile(file, family.phaseCount, phase, first, count);
                    e.valid = e.valid && (mask & (1u << phase)) != 0;
                    CStatValue cell;
                    const std::uint32_t found = FindItemValue(&cube, phase, type + 1, static_cast<std::int32_t>(order),
                                                              family.itemId, cell);
                    ASSERT_EQ(found != 0, e.valid) << row;
                    if (!e.valid) {
                        continue;
                    }
                    EXPECT_NEAR(cell.maximum, e.maximum, 0.001) << row;
                    EXPECT_NEAR(cell.minimum, e.minimum, 0.001) << row;
                    EXPECT_NEAR(cell.sum / cell.count, e.mean, 0.001) << row;
                    EXPECT_NEAR(cell.percentile95, e.cp95, 0.001) << row;
                }
            }
        }
    }
}

TEST(HarmDataCollector, ItemNames)
{
    struct Case {
        const wchar_t* family;
        std::uint32_t type;
        int order;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"ESIN_V_HARM", 1, 3, L"ESIN_V_HARM_3_RAT"},   {L"ESIN_V_DC", 0, 1, L"ESIN_V_DC_EFF"},
        {L"ESIN_A_KF", 0, 1, L"ESIN_A_KF"},             {L"ESIN_W_HARM", 2, 50, L"ESIN_W_HARM_50_PHA"},
        {L"ESIN_V_THD", 0, 1, L"ESIN_V_THD"},           {L"ESIN_A_INHARM", 5, 7, L"ESIN_A_INHARM_7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CHarmDataCollector::BuildItemName(c.family, c.type, c.order), c.expected) << c.expected;
    }
    EXPECT_FALSE(CHarmDataCollector::HasOrders(L"ESIN_W_DC"));
    EXPECT_TRUE(CHarmDataCollector::HasOrders(L"ESIN_V_SUBHARM"));
}

TEST(HarmDataCollector, NinetyFifthPercentileRank)
{
    struct Case {
        std::size_t n;
        float expected;  // values are 1 .. n shuffled, so the expected value is the rank
    };
    const Case cases[] = {{0, 0.0f}, {1, 1.0f}, {3, 3.0f}, {10, 10.0f}, {20, 19.0f}, {100, 95.0f}};
    for (const Case& c : cases) {
        std::vector<float> values(c.n);
        std::iota(values.begin(), values.end(), 1.0f);
        std::reverse(values.begin(), values.end());
        EXPECT_EQ(CHarmDataCollector::ComputeCp95(values), c.expected) << "n = " << c.n;
    }
}

// Long series are not ordered whole: the value at the rank must still be the one a
// full sort puts there, whatever the shape of the series.
TEST(HarmDataCollector, NinetyFifthPercentileOfLongSeriesEqualsTheSortedOnes)
{
    struct Case {
        const char* shape;
        std::function<float(std::size_t)> value;
    };
    std::uint32_t noise = 12345;
    const Case cases[] = {
        {"a daily wave with noise",
         [&](std::size_t i) {
             noise = noise * 1664525u + 1013904223u;
             return 3.0f + std::sin(static_cast<float>(i) * 0.0436f) + static_cast<float>(noise >> 20) * 1e-7f;
         }},
        {"rising", [](std::size_t i) { return static_cast<float>(i); }},
        {"falling", [](std::size_t i) { return -static_cast<float>(i); }},
        {"all equal", [](std::size_t) { return 100.0f; }},
        {"equal above the rank", [](std::size_t i) { return i % 10 == 0 ? 7.0f : static_cast<float>(i % 97) * 0.01f; }},
        {"a few large values", [](std::size_t i) { return i % 500 == 3 ? 1e6f : 1.0f + static_cast<float>(i % 13); }},
    };
    for (const std::size_t n : {513u, 4320u, 44640u}) {
        for (const Case& c : cases) {
            std::vector<float> values(n);
            for (std::size_t i = 0; i < n; ++i) {
                values[i] = c.value(i);
            }
            std::vector<float> sorted = values;
            std::sort(sorted.begin(), sorted.end());
            const std::size_t rank = static_cast<std::size_t>(static_cast<float>(n) * 0.95f + 0.5f) - 1;
            EXPECT_EQ(CHarmDataCollector::ComputeCp95(values), sorted[rank]) << c.shape << ", n = " << n;
        }
    }
}

// Every cell against the item files, over ranges that fit, run past the end of the
// files, start past it or are empty, with and without the N phase.
TEST(HarmDataCollector, CellsEqualStatisticsOfItemFiles)
{
    HarmFolder folder(24, {3, 7});
    struct Case {
        const char* row;
        std::uint64_t first, count;
        std::uint32_t mask;
        bool published;
    };
    const Case cases[] = {
        {"inside the files, records without value among them", 2, 17, 15, true},
        {"three-wire wiring: no N cells", 0, 24, 7, true},
        {"range longer than the files", 20, 30, 15, true},
        {"range past the end of the files", 30, 5, 15, true},
        {"empty range", 4, 0, 15, true},
    };
    for (const Case& c : cases) {
        CHarmDataCollector collector;
        collector.SetDataFolder(folder.DataFolder());
        collector.SetQuery(Range(c.first, c.count));
        collector.SetPhaseMask(c.mask);
        CGlobalModel source;
        collector.CollectItems(&source, {});
        const std::shared_ptr<const CStatCube> cube = collector.GetCube();
        ASSERT_TRUE(cube) << c.row;
        EXPECT_EQ(cube->ready, 1u) << c.row;
        SCOPED_TRACE(c.row);
        ExpectCubeMatchesFiles(*cube, folder, c.first, c.count, c.mask);
        if (c.count != 0 && c.first < 24) {
            EXPECT_EQ(collector.GetFileReads(), folder.ItemFileCount()) << c.row << ": one read per item file";
        }
    }
}

// Values no quantity can have (not a number, infinite, of 1e15 or more) are no value
// in the collector's cells, as the terminal's no-value marker is: its cube over
// records holding them is its cube over the same records holding the marker.
TEST(HarmDataCollector, ValuesBeyondAnyQuantityAreNoValue)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const HarmFolder marked(24, {3, 4, 5, 6, 7, 8});
    const HarmFolder damaged(24, {},
                             {{3, std::numeric_limits<float>::quiet_NaN()}, {4, kInfinity}, {5, -kInfinity},
                              {6, 1.0e15f}, {7, -1.0e15f}, {8, std::numeric_limits<float>::max()}});
    std::shared_ptr<const CStatCube> cubes[2];
    CHarmDataCollector collectors[2];
    for (std::size_t f = 0; f < 2; ++f) {
        CHarmDataCollector& collector = collectors[f];
        collector.SetDataFolder((f == 0 ? marked : damaged).DataFolder());
        collector.SetQuery(Range(0, 24));
        collector.SetPhaseMask(15);
        CGlobalModel source;
        collector.CollectItems(&source, {});
        cubes[f] = collector.GetCube();
        ASSERT_TRUE(cubes[f]);
    }
    for (const CHarmFamily& family : CStatCube::Families()) {
        for (std::uint32_t type = 0; type < family.typeCount; ++type) {
            for (std::uint32_t order = 0; order < family.orderCount; ++order) {
                for (std::uint32_t phase = 0; phase < family.phaseCount; ++phase) {
                    const std::string row = platform::WideToUtf8(std::wstring(family.name)) + " type " +
                                            std::to_string(type) + " order " + std::to_string(order + 1) + " phase " +
                                            std::to_string(phase);
                    CStatValue expected;
                    CStatValue cell;
                    const auto order32 = static_cast<std::int32_t>(order);
                    ASSERT_EQ(FindItemValue(cubes[1].get(), phase, type + 1, order32, family.itemId, cell),
                              FindItemValue(cubes[0].get(), phase, type + 1, order32, family.itemId, expected))
                        << row;
                    EXPECT_EQ(cell.count, expected.count) << row;
                    EXPECT_EQ(cell.maximum, expected.maximum) << row;
                    EXPECT_EQ(cell.minimum, expected.minimum) << row;
                    EXPECT_EQ(cell.sum, expected.sum) << row;
                    EXPECT_EQ(cell.percentile95, expected.percentile95) << row;
                }
            }
        }
    }
}

// Long ranges: the 95 % value is chosen among the values at or above a sampled
// threshold, and must still be the value a full sort puts at the rank, with gaps
// among the intervals and for shapes that put the sample far from the rest; the
// extremes, counts and sums are those of the values alone. Item files written here,
// one shape a phase, for a four-phase and a three-phase family.
TEST(HarmDataCollector, LongRangesGiveTheSortedNinetyFifthValue)
{
    constexpr std::size_t kRecords = 4320;
    std::uint32_t noise = 12345;
    const std::function<float(std::size_t)> shapes[] = {
        [&](std::size_t i) {
            noise = noise * 1664525u + 1013904223u;
            return 3.0f + std::sin(static_cast<float>(i) * 0.0436f) + static_cast<float>(noise >> 20) * 1e-7f;
        },
        [](std::size_t i) { return i % 10 == 0 ? 7.0f : static_cast<float>(i % 97) * 0.01f; },
        // Large only where a sample of every sixteenth interval looks: the threshold
        // taken from it lies above the rank.
        [](std::size_t i) { return i % 32 == 0 ? 1000.0f : static_cast<float>(i % 89) * 0.5f; },
        [](std::size_t i) { return -static_cast<float>(i); },
    };
    const auto isGap = [](std::size_t r) { return r % 37 == 5 || (r >= 2000 && r < 2100); };
    // The fourth phase holds, in every fifth interval, an average at the magnitude no
    // quantity reaches: so many that a sample taking them for values would put its
    // threshold among them, and the 95 % value would be chosen again from every value.
    const auto averageOf = [&](std::size_t r, std::uint32_t p) {
        return isGap(r) ? gen::kNoValueSample : p == 3 && r % 5 == 2 ? 1.0e15f : shapes[p](r);
    };
    const auto isValue = [](float v) { return v != gen::kNoValueSample && std::fabs(v) < 1.0e15f; };
    testsupport::TempDir dir;
    struct Family {
        const wchar_t* file;
        std::uint32_t itemId;
        std::uint32_t phases;
    };
    const Family families[] = {{L"ESIN_V_THD", 24, 4}, {L"ESIN_W_THD", 11000, 3}};
    std::map<std::wstring, std::vector<float>> written;
    for (const Family& family : families) {
        std::vector<float> values(kRecords * 3 * family.phases);
        for (std::size_t r = 0; r < kRecords; ++r) {
            for (std::uint32_t p = 0; p < family.phases; ++p) {
                const float average = shapes[p](r);
                float* record = values.data() + r * 3 * family.phases;
                record[p] = r % 41 == 7 ? gen::kNoValueSample : average + 1.0f;
                record[family.phases + p] = r % 43 == 9 ? gen::kNoValueSample : average - 1.0f;
                record[2 * family.phases + p] = averageOf(r, p);
            }
        }
        std::ofstream out(dir.Path() / platform::ToPath(std::wstring(family.file) + L".data"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(values.size() * 4));
        written[family.file] = std::move(values);
    }
    CHarmDataCollector collector;
    collector.SetDataFolder(platform::FromPath(dir.Path()) + L"/");
    collector.SetQuery(Range(0, kRecords));
    collector.CollectItems(nullptr, {});
    const std::shared_ptr<const CStatCube> cube = collector.GetCube();
    ASSERT_TRUE(cube);
    for (const Family& family : families) {
        const std::vector<float>& values = written[family.file];
        for (std::uint32_t p = 0; p < family.phases; ++p) {
            const std::string row = platform::WideToUtf8(family.file) + " phase " + std::to_string(p);
            std::vector<float> averages;
            float maximum = -999999.0f;
            float minimum = 999999.0f;
            double sum = 0.0;
            for (std::size_t r = 0; r < kRecords; ++r) {
                const float* record = values.data() + r * 3 * family.phases;
                if (record[p] != gen::kNoValueSample) {
                    maximum = std::max(maximum, record[p]);
                }
                if (record[family.phases + p] != gen::kNoValueSample) {
                    minimum = std::min(minimum, record[family.phases + p]);
                }
                if (isValue(record[2 * family.phases + p])) {
                    averages.push_back(record[2 * family.phases + p]);
                    sum += record[2 * family.phases + p];
                }
            }
            std::vector<float> sorted = averages;
            std::sort(sorted.begin(), sorted.end());
            const auto rank = static_cast<std::size_t>(static_cast<float>(sorted.size()) * 0.95f + 0.5f) - 1;
            CStatValue cell;
            ASSERT_NE(FindItemValue(cube.get(), p, 1, 0, family.itemId, cell), 0u) << row;
            EXPECT_EQ(cell.count, averages.size()) << row;
            EXPECT_EQ(cell.percentile95, static_cast<float>(RoundToDecimals(sorted[rank], 3))) << row;
            EXPECT_EQ(cell.maximum, static_cast<float>(RoundToDecimals(maximum, 3))) << row;
            EXPECT_EQ(cell.minimum, static_cast<float>(RoundToDecimals(minimum, 3))) << row;
            EXPECT_EQ(cell.sum, RoundToDecimals(sum, 3)) << row;
        }
    }
}

TEST(HarmDataCollector, WithoutSourceEveryPhaseAndMissingFilesStayInvalid)
{
    HarmFolder folder(6);
    fs::remove(folder.ItemFolder() / "ESIN_V_THD.data");
    CHarmDataCollector collector;
    collector.SetDataFolder(folder.DataFolder());
    collector.SetQuery(Range(0, 6));
    collector.SetPhaseMask(1);  // ignored without a source
    collector.CollectItems(nullptr, {});
    const std::shared_ptr<const CStatCube> cube = collector.GetCube();
    ASSERT_TRUE(cube);
    CStatValue cell;
    EXPECT_NE(FindItemValue(cube.get(), 3, 1, 0, 2000, cell), 0u) << "N collected without a source";
    EXPECT_EQ(FindItemValue(cube.get(), 0, 1, 0, 24, cell), 0u) << "THD file missing";
    EXPECT_NE(FindItemValue(cube.get(), 0, 2, 0, 25, cell), 0u) << "DC ratio from ESIN_V_DC_RAT";
    EXPECT_NE(FindItemValue(cube.get(), 0, 2, 0, 23, cell), 0u) << "K factor has one value type";

    collector.Clear();
    EXPECT_FALSE(collector.GetCube());
}

// A pipe in place of an item file, under its own name or one that differs in case,
// is not read: the collection ends, that item stays without value and the others
// are collected. (Opening a pipe for reading waits for a writer: the collection
// held the next open, which waits for it, for ever.)
TEST(HarmDataCollector, APipeInPlaceOfAnItemFileIsPassedOver)
{
    for (const char* name : {"ESIN_V_THD.data", "esin_v_thd.DATA"}) {
        HarmFolder folder(6);
        fs::remove(folder.ItemFolder() / "ESIN_V_THD.data");
        const fs::path pipe = folder.ItemFolder() / name;
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0) << name;
        CHarmDataCollector collector;
        collector.SetDataFolder(folder.DataFolder());
        collector.SetQuery(Range(0, 6));
        auto collection = std::async(std::launch::async, [&] { collector.CollectItems(nullptr, {}); });
        const bool ended = collection.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        if (!ended) {
            // Lets the stuck read go, so that the test can end.
            const int writer = open(pipe.c_str(), O_WRONLY);
            close(writer);
        }
        collection.wait();
        ASSERT_TRUE(ended) << name << ": the collection waited on the pipe";
        const std::shared_ptr<const CStatCube> cube = collector.GetCube();
        ASSERT_TRUE(cube) << name;
        CStatValue cell;
        EXPECT_EQ(FindItemValue(cube.get(), 0, 1, 0, 24, cell), 0u) << name << ": THD read from the pipe";
        EXPECT_NE(FindItemValue(cube.get(), 0, 1, 0, 2000, cell), 0u) << name << ": the harmonics collected";
    }
}

// Every field of every cell of two cubes alike; the failure names the cell.
void ExpectSameCells(const CStatCube& cube, const CStatCube& reference)
{
    const auto& families = CStatCube::Families();
    for (std::uint32_t f = 0; f < families.size(); ++f) {
        for (std::uint32_t type = 0; type < families[f].typeCount; ++type) {
            for (std::uint32_t order = 0; order < families[f].orderCount; ++order) {
                for (std::uint32_t phase = 0; phase < families[f].phaseCount; ++phase) {
                    const CStatValue a = cube.GetCell(f, type, order, phase);
                    const CStatValue b = reference.GetCell(f, type, order, phase);
                    const bool same = a.maximum == b.maximum && a.minimum == b.minimum && a.sum == b.sum &&
                                      a.percentile95 == b.percentile95 && a.valid == b.valid && a.count == b.count;
                    ASSERT_TRUE(same) << platform::WideToUtf8(std::wstring(families[f].name)) << " type " << type
                                      << " order " << order << " phase " << phase;
                }
            }
        }
    }
}

// Several hands give the cells one hand gives, field for field, over a range long
// enough for the sampled 95 % value and with intervals without value.
TEST(HarmDataCollector, SeveralHandsGiveTheCellsOfOne)
{
    HarmFolder folder(700, {0, 5, 333, 699});
    const auto collect = [&](unsigned hands) {
        CHarmDataCollector collector(hands);
        collector.SetDataFolder(folder.DataFolder());
        collector.SetQuery(Range(0, 700));
        collector.CollectItems(nullptr, {});
        EXPECT_EQ(collector.GetFileReads(), folder.ItemFileCount()) << hands << " hands: one read per item file";
        return collector.GetCube();
    };
    const std::shared_ptr<const CStatCube> one = collect(1);
    ASSERT_TRUE(one);
    for (const unsigned hands : {2u, 3u}) {
        for (int round = 0; round < 3; ++round) {
            const std::shared_ptr<const CStatCube> cube = collect(hands);
            ASSERT_TRUE(cube) << hands << " hands";
            SCOPED_TRACE(std::to_string(hands) + " hands, round " + std::to_string(round));
            ExpectSameCells(*cube, *one);
        }
    }
}

// A collector whose read of one item file fails as a read without memory for it would.
class FailingCollector : public CHarmDataCollector {
public:
    FailingCollector(unsigned hands, std::string failing) : CHarmDataCollector(hands), m_failing(std::move(failing)) {}

protected:
    std::size_t ReadItemFile(const platform::DataFile& file, std::uint64_t offset, void* out,
                             std::size_t size) override
    {
        if (file.Path().filename() == m_failing) {
            throw std::bad_alloc();
        }
        return CHarmDataCollector::ReadItemFile(file, offset, out, size);
    }

private:
    std::string m_failing;
};

// A hand that fails, whichever file it fails on, leaves nothing published (also not
// the cube of the collection before) and its failure reaches the caller.
TEST(HarmDataCollector, AFailingHandPublishesNothingAndPassesItsFailureOn)
{
    HarmFolder folder(6);
    for (const char* failing : {"ESIN_V_HARM_1_EFF.data", "ESIN_V_HARM_2_EFF.data", "ESIN_A_HARM_7_RAT.data",
                                "ESIN_W_DC_RAT.data"}) {
        for (const unsigned hands : {1u, 2u}) {
            SCOPED_TRACE(std::string(failing) + ", " + std::to_string(hands) + " hands");
            FailingCollector collector(hands, failing);
            collector.SetDataFolder(folder.DataFolder());
            collector.SetQuery(Range(0, 6));
            EXPECT_THROW(collector.CollectItems(nullptr, {}), std::bad_alloc);
            EXPECT_FALSE(collector.GetCube());
            collector.SetQuery(Range(0, 0));
            collector.CollectItems(nullptr, {});
            ASSERT_TRUE(collector.GetCube()) << "an empty range reads no file";
            collector.SetQuery(Range(0, 6));
            EXPECT_THROW(collector.CollectItems(nullptr, {}), std::bad_alloc);
            EXPECT_FALSE(collector.GetCube()) << "the cube of the collection before was left published";
        }
    }
}

TEST(HarmDataCollector, StoppedCollectionPublishesNothing)
{
    HarmFolder folder(6);
    CHarmDataCollector collector;
    collector.SetDataFolder(folder.DataFolder());
    collector.SetQuery(Range(0, 6));
    std::stop_source stop;
    stop.request_stop();
    collector.CollectItems(nullptr, stop.get_token());
    EXPECT_FALSE(collector.GetCube());
    EXPECT_EQ(collector.GetFileReads(), 0u);
}

// Lookups while one thread collects and another clears: a reader holds either no cube
// or a whole one (run under the sanitizers).
TEST(HarmDataCollector, LookupsConcurrentWithCollectingAndClearing)
{
    HarmFolder folder(12);
    CHarmDataCollector collector;
    collector.SetDataFolder(folder.DataFolder());
    collector.SetQuery(Range(0, 12));
    std::atomic<bool> done{false};
    std::atomic<int> seenWhole{0};
    std::thread reader([&] {
        while (!done.load()) {
            if (const std::shared_ptr<const CStatCube> cube = collector.GetCube()) {
                CStatValue cell;
                // The last cell a collection fills: a published cube always has it.
                EXPECT_NE(FindItemValue(cube.get(), 2, 2, 49, 12000, cell), 0u);
                seenWhole.fetch_add(1);
            }
        }
    });
    std::thread clearer([&] {
        for (int i = 0; i < 50 && !done.load(); ++i) {
            collector.Clear();
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 4; ++i) {
        collector.CollectItems(nullptr, {});
    }
    clearer.join();
    collector.CollectItems(nullptr, {});
    while (seenWhole.load() == 0) {
        std::this_thread::yield();
    }
    done.store(true);
    reader.join();
    EXPECT_TRUE(collector.GetCube());
}

// The model hands the collector's cube to every item reader it makes: a histogram
// request is answered precomputed, and from the item file once the collector is cleared.
TEST(HarmDataCollector, ModelReadersAnswerFromTheCollector)
{
    HarmFolder folder(10);
    CHarmDataCollector collector;
    CGlobalModel model;
    model.SetSummarySource([&collector] { return collector.GetCube(); });
    model.CreateAnalysis(0);
    std::array<std::uint32_t, 14> query = {2, 0, 10, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    CCtrlItem request{ctrl::kOpenStatistic, reinterpret_cast<std::uintptr_t>(query.data()), 100,
                      platform::FromPath(folder.dir.Path())};
    model.OpenData(&request);

    collector.SetDataFolder(folder.DataFolder());
    collector.SetQuery(Range(2, 8));
    collector.CollectItems(&model, {});
    const ExpectedHarmonics e = FromFile(folder.ItemFolder() / "ESIN_A_HARM_5_RAT.data", 4, 1, 2, 8);

    struct Case {
        std::uint32_t kind;
        double expected;
    };
    const Case cases[] = {{0, e.maximum}, {1, e.minimum}, {2, e.mean}, {3, e.cp95}};
    for (const Case& c : cases) {
        CHarmHistDataManager manager;
        ASSERT_EQ(model.GetData(1, c.kind, 4, 2, 7000, reinterpret_cast<QueryWord>(&manager)), 1) << c.kind;
        EXPECT_TRUE(manager.GetSummary().precomputed) << c.kind;
        float value = 0.0f;
        ASSERT_TRUE(manager.GetStatistic(c.kind, &value)) << c.kind;
        EXPECT_NEAR(value, c.expected, 0.001) << "kind " << c.kind;
    }
    collector.Clear();
    CHarmHistDataManager fromFile;
    ASSERT_EQ(model.GetData(1, 0, 4, 2, 7000, reinterpret_cast<QueryWord>(&fromFile)), 1);
    EXPECT_FALSE(fromFile.GetSummary().precomputed);
    float maximum = 0.0f;
    ASSERT_TRUE(fromFile.GetStatistic(0, &maximum));
    EXPECT_NEAR(maximum, e.maximum, 0.001);
}

}  // namespace
