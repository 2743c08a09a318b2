// The sample folder a new user opens first (ondrava-gen sample), read through the
// program's own readers: one coherent recording of one site. Its events lie inside
// the statistic span, its voltages around the nominal the folder names, its powers
// agree with its voltages, currents and energy counters, its alarms are of kinds the
// alarm list knows with the site's values and scenes, and every place that shows
// power and energy names the same units.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/Ini.h"
#include "export/RecordTabulist.h"
#include "lib/viewer/data/ValueText.h"
#include "platform/base/Encoding.h"
#include "report/TrendKeyTables.h"
#include "terminal/ItemRequest.h"
#include "terminal/K7700ComtradeAnalysis.h"
#include "terminal/K7700SOEAnalysis.h"
#include "terminal/K7700ZVViewAnalysis.h"
#include "terminal/SOEEventDataManager.h"
#include "tests/support/TempDir.h"
#include "tools/gen/DescriptionFiles.h"
#include "views/RecordFrameProfile.h"
#include "views/data/SoeEventText.h"

namespace {

namespace fs = std::filesystem;

// The folder once for all tests, written by the program a new user runs.
class SampleFolderTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The order matters: the generator fills the folder, statistic.cfg tells the record count,
        // the query parameters take that count, and only then does the reader load. The tests
        // share the loaded reader and s_info instead of repeating this.
        s_dir = std::make_unique<testsupport::TempDir>();
        const std::string command = "\"" ONDRAVA_BUILD_PROGRAM_DIR "/ondrava-gen\" sample \"" +
                                    platform::PathToUtf8(s_dir->Path()) + "\" >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        s_reader = std::make_unique<CK7700ZVViewAnalysis>(1);
        // Every record: the description says how many there are.
        const CIni cfg(platform::FromPath(s_dir->Path() / "Statistic" / "statistic.cfg"));
        // A missing BlockCount reads as 0 and stops at the next assertion, before the reader is
        // asked for an empty range.
        const auto records = static_cast<std::uint32_t>(cfg.GetUInt(L"cfg", L"BlockCount", 0));
        ASSERT_GT(records, 1000u);
        s_reader->SetQueryParams(std::array<std::uint32_t, 10>{0, 0, records, 0, records, 0, 0, 0, 0, 0});
        ASSERT_EQ(s_reader->LoadFile(platform::FromPath(s_dir->Path()), 0), 1);
        ASSERT_EQ(s_reader->GetBasicInfo(&s_info), 1);
    }
    static void TearDownTestSuite()
    {
        // The reader goes before the folder it was loaded from.
        s_reader.reset();
        s_dir.reset();
    }

    // One series of the statistic data (block type 0 maximum, 1 minimum, 2 average).
    static std::vector<float> Series(std::uint32_t view, std::uint32_t phase, std::uint32_t blockType)
    {
        // The reader writes its answer into this local request through the pointer in the list, so
        // the values can be returned once GetItemData is back. The checks are EXPECT and not
        // ASSERT because a fatal assertion needs a function returning void; after a failure the
        // caller may therefore get an empty series.
        ItemRequest request;
        request.viewId = view;
        request.phase = phase;
        request.blockType = blockType;
        std::vector<ItemRequest*> requests{&request};
        EXPECT_EQ(s_reader->GetItemData(requests), 1);
        EXPECT_EQ(request.enabled, 1u) << "view " << view << " phase " << phase;
        return request.values;
    }

    static gen::DateTime Parse(const std::wstring& text)
    {
        gen::DateTime time;
        // Reads text such as "2024-05-06 07:08:09.250", where the last field gives 250. The
        // fraction is read as a whole number, so ".5" would be 5 milliseconds and not 500. Fields
        // that the text lacks keep the values DateTime starts with.
        std::sscanf(platform::WideToUtf8(text).c_str(), "%d-%d-%d %d:%d:%d.%d", &time.year, &time.month, &time.day,
                    &time.hour, &time.minute, &time.second, &time.millisecond);
        return time;
    }

    // Whether a time lies inside the statistic span.
    static bool InSpan(const gen::DateTime& time)
    {
        const gen::DateTime start = Parse(s_info.startText);
        // The interval is in seconds, so 1440 records of 60 s make 86400000 ms, one day. The
        // 64-bit type matters for longer spans: 32 signed bits end after about 24.8 days. The end
        // is exclusive, so an event exactly one day after the start would be outside.
        const std::int64_t span = static_cast<std::int64_t>(s_info.recordCount * s_info.interval * 1000.0);
        const std::int64_t at = gen::MillisecondsBetween(start, time);
        return at >= 0 && at < span;
    }

    // std::stod stops at the first character that is not part of the number, so a unit behind it
    // does no harm; text without a leading number throws.
    static double Nominal() { return std::stod(platform::WideToUtf8(s_info.voltageText)); }

    static std::unique_ptr<testsupport::TempDir> s_dir;
    static std::unique_ptr<CK7700ZVViewAnalysis> s_reader;
    static BasicInfo s_info;
};

std::unique_ptr<testsupport::TempDir> SampleFolderTest::s_dir;
std::unique_ptr<CK7700ZVViewAnalysis> SampleFolderTest::s_reader;
BasicInfo SampleFolderTest::s_info;

constexpr std::uint32_t kAverage = 2;
constexpr std::uint32_t kVoltageView = 1, kCurrentView = 8, kActivePowerView = 15, kActiveEnergyView = 20;

TEST_F(SampleFolderTest, VoltagesLieAroundTheNominalOfTheFolder)
{
    // Pinned to a fixed number here because the other tests measure their voltages against
    // Nominal() itself and would follow a wrong one.
    EXPECT_NEAR(Nominal(), 220.0, 1e-9) << "a 0.38 kV system measured directly";
    for (std::uint32_t phase = 0; phase < 3; ++phase) {
        for (const float value : Series(kVoltageView, phase, kAverage)) {
            // For 220 V this allows values between 198 V and 242 V. The fatal assertion ends the
            // test at the first value outside, instead of reporting thousands of them.
            ASSERT_LT(std::fabs(value - Nominal()) / Nominal(), 0.10) << "phase " << phase << ": " << value;
        }
    }
}

TEST_F(SampleFolderTest, PowerIsVoltageTimesCurrentAndSumsToTheEnergy)
{
    // Seconds to hours, so that kW times this factor gives kWh.
    const double hours = s_info.interval / 3600.0;
    // Phase 3 has power and energy series too, but is left out of the comparison with voltage and
    // current below.
    for (std::uint32_t phase = 0; phase < 4; ++phase) {
        const std::vector<float> power = Series(kActivePowerView, phase, kAverage);
        const std::vector<float> energy = Series(kActiveEnergyView, phase, kAverage);
        ASSERT_EQ(power.size(), energy.size());
        ASSERT_GT(power.size(), 1u);
        // kW: voltage (V) times current (A) times a power factor near 0.95, over 1000.
        if (phase < 3) {
            const std::vector<float> voltage = Series(kVoltageView, phase, kAverage);
            const std::vector<float> current = Series(kCurrentView, phase, kAverage);
            // A sample of the records is enough here: of 1001 records it takes indexes 0, 97 and
            // so on up to 970, which is 11 checks for each phase.
            for (std::size_t r = 0; r < power.size(); r += 97) {
                // Example: 220 V and 10 A make 2.2 kVA, and a power of 2.09 kW then gives the
                // factor 0.95. The tolerance accepts 0.90 to 1.00.
                const double apparent = voltage[r] * current[r] / 1000.0;
                EXPECT_NEAR(power[r] / apparent, 0.95, 0.05) << "phase " << phase << " record " << r;
            }
        }
        double sum = 0.0;
        // Starts at 1 because the difference of two counter readings covers one interval fewer
        // than there are records. With three records, energy[2] - energy[0] is set against
        // power[1] and power[2].
        for (std::size_t r = 1; r < power.size(); ++r) {
            sum += power[r] * hours;
        }
        const double counted = energy.back() - energy.front();
        // The ratio makes the one percent tolerance independent of how much energy was counted. A
        // counter that stands still gives a division by zero, and the check fails on the infinity
        // or NaN.
        EXPECT_NEAR(sum / counted, 1.0, 0.01) << "phase " << phase << ": " << sum << " kWh from the power, "
                                             << counted << " kWh counted";
    }
}

TEST_F(SampleFolderTest, TransientEventsLieInsideTheStatisticSpanWithTheSitesWaveforms)
{
    std::vector<fs::path> records;
    for (const auto& entry : fs::recursive_directory_iterator(s_dir->Path() / "COMTRADE")) {
        if (entry.path().extension() == ".CFG") {
            records.push_back(entry.path());
        }
    }
    // Without this, a folder with no records would pass, since the loop below would have nothing
    // to check.
    ASSERT_GE(records.size(), 2u);
    for (const fs::path& record : records) {
        const std::string name = record.filename().string();
        CK7700ComtradeAnalysis reader;
        ASSERT_EQ(reader.LoadFile(platform::FromPath(record), 0), 1) << name;
        BasicInfo info;
        ASSERT_EQ(reader.GetBasicInfo(&info), 1) << name;
        EXPECT_TRUE(InSpan(Parse(info.startText))) << name << " at " << platform::WideToUtf8(info.startText);
        EXPECT_GE(info.value2, 1) << name << ": a kind the record list names";
        EXPECT_LE(info.value2, 4) << name;
        EXPECT_GE(info.value1, 1) << name << ": a phase the record list names";
        EXPECT_LE(info.value1, 3) << name;
        // Before the event every phase holds the site's voltage.
        for (int phase = 0; phase < 3; ++phase) {
            const std::span<const float> rms = reader.GetSeries(5 + phase);
            // Also guards front(), which is undefined on an empty span.
            ASSERT_FALSE(rms.empty()) << name;
            EXPECT_LT(std::fabs(rms.front() - Nominal()) / Nominal(), 0.10) << name << " phase " << phase;
        }
    }
}

// The scene of an SOE block as the scene view gets it.
class SceneSink : public CSOEEventDataManager, public ISOESceneSink {
public:
    void SetScene(const std::uint8_t* scene) override
    {
        // Copies the scene, so the words stay usable whatever the reader does with its buffer
        // afterwards. If the reader never calls this, words stays empty and the size checks in the
        // tests fail.
        words.resize(kSOESceneBytes / 4);
        std::memcpy(words.data(), scene, kSOESceneBytes);
    }
    std::vector<float> words;
};

TEST_F(SampleFolderTest, AlarmsAreKnownKindsInsideTheSpanWithTheSitesScenes)
{
    const fs::path file = s_dir->Path() / "SOE" / "K7700.soe";
    CK7700SOEAnalysis reader;
    // Every block, whatever its time.
    const std::uint64_t far = 4102444800u;  // 2100
    // The value does not fit a signed 32-bit number but does fit an unsigned one, whose limit is
    // 4294967295, so the cast loses nothing. As for the statistic reader, the parameters are set
    // before LoadFile.
    reader.SetQueryParams(std::array<std::uint32_t, 10>{0, 0, 0, 0, 0, 0, 0, 0, static_cast<std::uint32_t>(far), 0});
    ASSERT_EQ(reader.LoadFile(platform::FromPath(file), 0), 1);
    CSOEEventDataManager events;
    // The target travels as an integer holding its address. With 0 as the last number before it,
    // the call fills the event list; with 1 and a row's dataPosition, further down, it delivers
    // that one alarm's scene.
    ASSERT_EQ(reader.GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(&events)), 1);
    ASSERT_GE(events.GetCount(), 4u);
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(events.GetCount()); ++i) {
        SOERow row;
        ASSERT_EQ(events.GetEventAt(i, &row), 1);
        const std::string at = std::to_string(i);
        const gen::DateTime time{row.blockTime.year, row.blockTime.month,  row.blockTime.day,
                                 row.blockTime.hour, row.blockTime.minute, row.blockTime.second,
                                 row.blockTime.milliseconds};
        EXPECT_TRUE(InSpan(time)) << at;
        const std::int32_t type = row.record.w[0];
        // Types 0 and 8 are refused even where the text table has an entry for them.
        EXPECT_TRUE(soetext::HasEntry(type) && type != 0 && type != 8) << at << ": type " << type;
        EXPECT_GE(row.record.w[2], 0) << at << ": a phase the list names";
        EXPECT_LE(row.record.w[2], 3) << at;
        EXPECT_FALSE(soetext::Unit(type).empty()) << at;
        float value = 0;
        // The integer word holds the bit pattern of a float, so it is copied and not converted:
        // 1.0f is stored as 1065353216, and a cast would return that number.
        std::memcpy(&value, &row.record.w[4], sizeof value);
        EXPECT_GT(value, 1.0f) << at << ": a measured value, not a test pattern";
        EXPECT_LT(value, 100.0f) << at;

        SceneSink scene;
        // The cast passes the address of the whole SceneSink without converting it to either base,
        // so a change to the bases or their order can change what the reader finds there.
        ASSERT_EQ(reader.GetData(0, 0, row.dataPosition, 0, 1, reinterpret_cast<QueryWord>(&scene)), 1) << at;
        ASSERT_EQ(scene.words.size(), 116u);
        for (int phase = 0; phase < 3; ++phase) {
            // Words 0 to 2 are the phase voltages and 4 to 6 the currents; words 3 and 7 belong to
            // N and are skipped here.
            const double voltage = scene.words[phase], current = scene.words[4 + phase];
            EXPECT_LT(std::fabs(voltage - Nominal()) / Nominal(), 0.10) << at << " phase " << phase;
            EXPECT_GT(current, 1.0) << at << " phase " << phase;
            // Active power (kW) of that voltage and current.
            EXPECT_NEAR(scene.words[65 + phase] / (voltage * current / 1000.0), 0.95, 0.05) << at << " phase " << phase;
        }
        EXPECT_NEAR(scene.words[64], 50.0, 0.2) << at << ": the frequency";
    }
}

// The field data of every alarm, channel by channel (N included): a fundamental
// is part of the effective value and never exceeds it.
TEST_F(SampleFolderTest, FieldDataHoldNoFundamentalAboveItsEffectiveValue)
{
    CK7700SOEAnalysis reader;
    const std::uint64_t far = 4102444800u;  // 2100
    reader.SetQueryParams(std::array<std::uint32_t, 10>{0, 0, 0, 0, 0, 0, 0, 0, static_cast<std::uint32_t>(far), 0});
    ASSERT_EQ(reader.LoadFile(platform::FromPath(s_dir->Path() / "SOE" / "K7700.soe"), 0), 1);
    CSOEEventDataManager events;
    ASSERT_EQ(reader.GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(&events)), 1);
    ASSERT_GE(events.GetCount(), 4u);
    // Scene words of the effective values and of the fundamentals, L1 to N.
    struct Quantity {
        const char* name;
        std::size_t rms;
        std::size_t fundamental;
    };
    // Each index is the first of four consecutive words, so voltage uses 0 to 3 against 40 to 43,
    // and current 4 to 7 against 44 to 47.
    const Quantity quantities[] = {{"voltage", 0, 40}, {"current", 4, 44}};
    const char* const channels[] = {"L1", "L2", "L3", "N"};
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(events.GetCount()); ++i) {
        SOERow row;
        ASSERT_EQ(events.GetEventAt(i, &row), 1);
        SceneSink scene;
        ASSERT_EQ(reader.GetData(0, 0, row.dataPosition, 0, 1, reinterpret_cast<QueryWord>(&scene)), 1) << i;
        ASSERT_EQ(scene.words.size(), 116u);
        for (const Quantity& q : quantities) {
            for (std::size_t c = 0; c < 4; ++c) {
                // No tolerance: equality is accepted, as for a pure sine, but any excess fails.
                EXPECT_LE(scene.words[q.fundamental + c], scene.words[q.rms + c])
                    << "alarm " << i << ", " << channels[c] << " " << q.name;
                // A scene full of zeros would pass the comparison above, so the fundamental must
                // also be present, on N as well.
                EXPECT_GT(scene.words[q.fundamental + c], 0.0) << "alarm " << i << ", " << channels[c] << " " << q.name;
            }
        }
    }
}

// The units of the power and energy quantities in the record view, the report and
// the table export: each the same.
TEST_F(SampleFolderTest, ViewReportAndExportNameTheSameUnits)
{
    const std::map<std::string, CReportItemName> report = MakeTrendKeyTable();
    const CRecordTabulist exporter;
    int compared = 0;
    for (const RecordItemEntry& item : PowerAndEnergyProfile().items) {
        const std::wstring view = tracelume::UnitText(item.unit);
        if (view.empty()) {
            continue;  // power factors
        }
        const std::string row = "item " + std::to_string(item.code) + " " + platform::WideToUtf8(view);
        bool reported = false;
        // The table is keyed by name and not by item, so the search does not stop at the first
        // match: every entry with this code must carry the unit.
        for (const auto& [key, name] : report) {
            if (name.itemId == item.code) {
                EXPECT_EQ(name.unit, L"[" + view + L"]") << row << " in " << key;
                reported = true;
            }
        }
        EXPECT_TRUE(reported) << row;
        ExportKey key;
        key.type = static_cast<int>(item.code);
        const std::wstring title = exporter.DescribeItem(key).title;
        // The colon and the bracket are part of the search so that a unit cannot match inside a
        // longer one: ":kW)" is not found in a title ending in ":kWh)".
        EXPECT_NE(title.find(L":" + view + L")"), std::wstring::npos) << row << ": " << platform::WideToUtf8(title);
        ++compared;
    }
    // Guards against a profile whose items were all skipped for want of a unit, which would
    // otherwise pass unchecked.
    EXPECT_EQ(compared, 6) << "P, S, Q and their energies";
}

}  // namespace
