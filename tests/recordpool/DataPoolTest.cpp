// The pool's interface on small generated records: the export, the getters, the
// failures that leave no record behind, short and truncated records, and the
// waveform data sets served from the file.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "lib/recordpool/SampolyxDataPool.h"
#include "tests/recordpool/RecordFixtures.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

namespace sampolyx {
namespace {

using recordtest::Wide;

// Two seconds: ten frames of ten cycles.
gen::WaveRecordOptions SmallRecord()
{
    // At 50 Hz a cycle is 25600 / 50 = 512 samples, so a frame of ten cycles holds 5120 samples
    // and lasts exactly one 200 ms interval. Many counts below rest on this.
    return recordtest::ThreePhaseRecord(25600, 2.0);
}

// Reads the single value at a position, given that the set's step is still 1. The manager must not
// be null; a failed read is reported and gives 0.
float Read(IDataSetManager* manager, std::int64_t position)
{
    float value = 0.0f;
    EXPECT_TRUE(manager->ReadBlock(position, &value, 3)) << position;
    return value;
}

TEST(DataPool, ExportMakesAPoolThatReleasesItself)
{
    const std::string library = std::string(ONDRAVA_BUILD_PROGRAM_DIR) + "/libSampolyx.so";
    // RTLD_LOCAL keeps the library's symbols out of the global scope, where they could mix with
    // the pool classes this test program uses directly.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    using Factory = ISampolyxDataPool* (*)();
    const auto create = reinterpret_cast<Factory>(dlsym(handle, "Sampolyx_CreateDataPool"));
    ASSERT_NE(create, nullptr);
    ISampolyxDataPool* pool = create();
    ASSERT_NE(pool, nullptr);
    // What a pool answers before it has held a record. Close must succeed even then.
    EXPECT_EQ(pool->GetSampleRate(), -1);
    EXPECT_EQ(pool->GetStartTime(), -1);
    EXPECT_EQ(pool->GetNominalFrequency(), 0.0);
    EXPECT_EQ(pool->GetDataSet(0), nullptr);
    EXPECT_TRUE(pool->Close());
    // The pool's code lives in the library, so it must be released before the library is unloaded.
    pool->Release();
    dlclose(handle);
}

TEST(DataPool, AnswersFromTheRecordAndForgetsItOnClose)
{
    testsupport::TempDir dir;
    gen::WaveRecordOptions options = SmallRecord();
    options.voltageRatio = 100.0f;
    ASSERT_TRUE(gen::WriteWaveRecord(dir.Path(), options));
    CSampolyxDataPool pool;
    // These options are accepted without a record, the unknown number 77 included. Option 1004
    // differs: it answers with a value taken from the record.
    EXPECT_EQ(pool.SetOption(1002, 1, 0), 1);
    EXPECT_EQ(pool.SetOption(1003, 1, 0), 1);
    EXPECT_EQ(pool.SetOption(77, 1, 0), 1);
    EXPECT_EQ(pool.SetOption(1004, 0, 0), 0);  // no record yet
    ASSERT_TRUE(pool.Open(Wide(dir.Path())));
    // Samples in one cycle: 25600 / 50 = 512.
    EXPECT_EQ(pool.SetOption(1004, 0, 0), 512);
    EXPECT_EQ(pool.GetSampleRate(), 25600);
    EXPECT_EQ(pool.GetRecordCount(), 5120);
    EXPECT_EQ(pool.GetPointsPer200ms(), 5120);
    EXPECT_EQ(pool.GetNominalFrequency(), 50.0);
    EXPECT_EQ(pool.GetChannelCount(), 8);
    // Opening reads the header and the configuration but fills no data sets, so the count stays 0
    // and the lookup below finds nothing.
    EXPECT_EQ(pool.GetIntervalCount(), 0);  // Open analyses nothing
    EXPECT_EQ(pool.FindDataSet(2, 0, 4), nullptr);

    // The block is the whole configuration file of 1196 bytes, and the caller provides the room
    // for it. It is compared byte for byte with the file.
    std::vector<unsigned char> block(1196);
    ASSERT_TRUE(pool.GetConfigBlock(block.data()));
    const std::string file = testsupport::ReadAll(dir / "wave.cfg");
    EXPECT_EQ(std::string(block.begin(), block.end()), file);

    ASSERT_TRUE(pool.Analyse(Wide(dir.Path())));
    EXPECT_EQ(pool.GetIntervalCount(), 10);
    // The waveform sets are numbered through: 0 to 3 are the voltages (kind 0) and 4 to 7 the
    // currents (kind 1), so 7 is kind 1, index 3. Numbers on either side of that range give null.
    EXPECT_EQ(pool.GetDataSet(7), pool.FindDataSet(1, 3, 4));
    EXPECT_EQ(pool.GetDataSet(2), pool.FindDataSet(0, 2, 4));
    EXPECT_EQ(pool.GetDataSet(8), nullptr);
    EXPECT_EQ(pool.GetDataSet(-1), nullptr);
    // One data set for each sub-index of the kind; a kind and index without any give 0.
    EXPECT_EQ(pool.GetDataSetCount(52, 0), 50);
    EXPECT_EQ(pool.GetDataSetCount(59, 0), 35);
    EXPECT_EQ(pool.GetDataSetCount(36, 4), 0);

    EXPECT_TRUE(pool.Close());
    // After Close the pool answers as one that never held a record, and the data sets are gone as
    // well. Pointers taken from it earlier must not be used any more.
    EXPECT_FALSE(pool.GetConfigBlock(block.data()));
    EXPECT_EQ(pool.GetNominalFrequency(), 0.0);
    EXPECT_EQ(pool.GetSampleRate(), -1);
    EXPECT_EQ(pool.GetRecordCount(), 0);
    EXPECT_EQ(pool.FindDataSet(2, 0, 4), nullptr);
    EXPECT_EQ(pool.GetDataSetCount(52, 0), 0);
}

TEST(DataPool, StartTimeIsTheHeadersLocalTime)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(gen::WriteWaveRecord(dir.Path(), SmallRecord()));  // 2014-05-06 07:08:09.010
    struct Case {
        const char* zone;
        std::int64_t seconds;
    };
    // The header holds wall-clock time without a zone. Shanghai is 8 hours ahead of UTC, so the
    // same clock reading there is an instant 28800 s earlier.
    const Case cases[] = {{"UTC", 1399360089}, {"Asia/Shanghai", 1399360089 - 8 * 3600}};
    for (const Case& c : cases) {
        // The zone has to stay set over both the opening and the query, and is put back at the end
        // of each round.
        const testsupport::ScopedEnvironment zone("TZ", c.zone);
        CSampolyxDataPool pool;
        ASSERT_TRUE(pool.Open(Wide(dir.Path())));
        // Nanoseconds since 1970; the header's 10 ms add 10000000 to the whole seconds.
        EXPECT_EQ(pool.GetStartTime(), c.seconds * 1000000000LL + 10000000LL) << c.zone;
    }
}

TEST(DataPool, StartTimeBeyondTheNanosecondRangeIsUnknown)
{
    // Nanoseconds since 1970 fit in 64 bits from 1677 to 2262 only.
    struct Case {
        std::uint16_t year;
        bool known;
    };
    // The record's day is 6 May. The 64-bit range ends in April 2262 and begins in September 1677,
    // so both of those years already fall outside it and 2261 is the last year that fits. Year 0
    // and 65535 test the ends of the header's field.
    const Case cases[] = {{2262, false}, {9999, false}, {65535, false}, {0, false}, {1677, false}, {2261, true}};
    const testsupport::ScopedEnvironment zone("TZ", "UTC");
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        gen::WaveRecordOptions options = SmallRecord();
        options.year = c.year;
        // One frame is enough, since the record is opened and not analysed.
        options.frames = 1;
        ASSERT_TRUE(gen::WriteWaveRecord(dir.Path(), options));
        CSampolyxDataPool pool;
        // An unusable date does not refuse the record; the start time alone is reported as
        // unknown, with -1.
        ASSERT_TRUE(pool.Open(Wide(dir.Path()))) << c.year;
        const std::int64_t start = pool.GetStartTime();
        if (c.known) {
            EXPECT_GT(start, 0) << c.year;
        } else {
            EXPECT_EQ(start, -1) << c.year;
        }
    }
}

TEST(DataPool, BrokenRecordsFailAndLeaveNoRecord)
{
    // A case spoils the record in one of two ways: change alters the options before the files are
    // written, damage alters the data file afterwards.
    struct Case {
        const char* name;
        std::function<void(gen::WaveRecordOptions&)> change;
        std::function<void(const std::filesystem::path& data)> damage;
        RecordError error;
    };
    const auto none = [](const std::filesystem::path&) {};
    // Each case breaks a single thing, so the error code shows which check caught it. The header
    // takes 52 bytes: a data offset of 40 points into it, and a file cut to 30 bytes does not even
    // hold it.
    const Case cases[] = {
        {"offset inside the header", [](auto& o) { o.header.dataOffset = 40; }, none, RecordError::BadDataOffset},
        {"offset beyond the file", [](auto& o) { o.header.dataOffset = 0x7fffffff; }, none,
         RecordError::BadDataOffset},
        {"frame size 0", [](auto& o) { o.header.frameSize = 0; }, none, RecordError::BadFrameSize},
        {"nominal frequency 0", [](auto& o) { o.header.nominalFrequency = 0; }, none,
         RecordError::BadNominalFrequency},
        {"four channels", [](auto& o) { o.header.channelCount = 4; }, none, RecordError::BadChannelCount},
        {"upper-case extensions",
         [](auto& o) {
             o.cfgExtension = ".CFG";
             o.dataExtension = ".DATA";
         },
         none, RecordError::NoPair},
        {"a lone configuration", [](auto& o) { o.writeData = false; }, none, RecordError::NoPair},
        {"configuration of 1000 bytes", [](auto& o) { o.configSize = 1000; }, none, RecordError::BadConfig},
        {"data file holding only the header", [](auto& o) { o.frames = 0; }, none, RecordError::NoFrames},
        {"data file shorter than the header", [](auto&) {},
         [](const std::filesystem::path& data) { std::filesystem::resize_file(data, 30); },
         RecordError::ShortHeader},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        gen::WaveRecordOptions options = SmallRecord();
        c.change(options);
        ASSERT_TRUE(gen::WriteWaveRecord(dir.Path(), options)) << c.name;
        // The extension comes from the options because one case writes the data file under another
        // one.
        c.damage(dir / ("wave" + options.dataExtension));
        // Both ways into a record must refuse it with the same error, each tried on a fresh pool
        // so that nothing is left over from the other.
        for (bool analyse : {false, true}) {
            CSampolyxDataPool pool;
            const bool result = analyse ? pool.Analyse(Wide(dir.Path())) : pool.Open(Wide(dir.Path()));
            EXPECT_FALSE(result) << c.name << (analyse ? " (Analyse)" : " (Open)");
            EXPECT_EQ(pool.GetLastError(), c.error) << c.name;
            // Even the configuration must not be served, although in several cases that file was
            // read without fault.
            unsigned char block[1196];
            EXPECT_FALSE(pool.GetConfigBlock(block)) << c.name;
            EXPECT_EQ(pool.GetNominalFrequency(), 0.0) << c.name;
            EXPECT_EQ(pool.GetSampleRate(), -1) << c.name;
            EXPECT_EQ(pool.SetOption(1004, 0, 0), 0) << c.name;
            EXPECT_EQ(pool.FindDataSet(47, 4, 4), nullptr) << c.name;
        }
    }
}

// The configuration is graded before a record opens: random bytes or values no
// terminal writes that would make every value garbage refuse the record; odd but
// usable values open it with the grade saying so.
TEST(DataPool, TheConfigurationIsGradedBeforeTheRecordOpens)
{
    struct Case {
        const char* name;
        std::function<void(gen::WaveRecordOptions&)> change;
        bool randomBytes;
        int grade;
    };
    // The lambdas below capture these two by value, as they are not compile-time constants.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A gain of 0 on the fourth voltage channel counts as sound, meaning that no such channel is
    // fitted, while a ratio of 0 or a negative gain makes the values useless. The last three cases
    // are odd but still give usable values.
    const Case cases[] = {
        {"sound", [](auto&) {}, false, kSampolyxConfigSound},
        {"random bytes", [](auto&) {}, true, kSampolyxConfigDamaged},
        {"unknown wiring", [](auto& o) { o.wiring = 7; }, false, kSampolyxConfigDamaged},
        {"voltage ratio NaN", [nan](auto& o) { o.voltageRatio = nan; }, false, kSampolyxConfigDamaged},
        {"current ratio 0", [](auto& o) { o.currentRatio = 0.0f; }, false, kSampolyxConfigDamaged},
        {"negative voltage gain", [](auto& o) { o.voltageGain = -79.0f; }, false, kSampolyxConfigDamaged},
        {"infinite correction factor", [inf](auto& o) { o.currentFactor[2] = inf; }, false, kSampolyxConfigDamaged},
        {"negative fourth gain", [](auto& o) { o.currentGain4 = -1.5f; }, false, kSampolyxConfigDamaged},
        {"no fourth channel fitted", [](auto& o) { o.voltageGain4 = 0.0f; }, false, kSampolyxConfigSound},
        {"correction factor 3", [](auto& o) { o.voltageFactor[1] = 3.0f; }, false, kSampolyxConfigUnusual},
        {"ratio beyond a million", [](auto& o) { o.currentRatio = 2e6f; }, false, kSampolyxConfigUnusual},
        {"integration switch 7", [](auto& o) { o.integrate = 7; }, false, kSampolyxConfigUnusual},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        gen::WaveRecordOptions options = SmallRecord();
        c.change(options);
        ASSERT_TRUE(gen::WriteWaveRecord(dir.Path(), options)) << c.name;
        // The file is overwritten at its full length of 1196 bytes. A shorter one would already
        // fail with BadConfig, and the grading of the contents would not be reached.
        if (c.randomBytes) {
            // The fixed seed gives the same bytes in every run, so the grade cannot vary from run
            // to run.
            std::mt19937 random(1196);
            std::string bytes(1196, '\0');
            for (char& byte : bytes) {
                byte = static_cast<char>(random());
            }
            dir.Write("wave.cfg", bytes);
        }
        // Only the damaged grade refuses a record. An unusual one opens with no error set, so a
        // caller has to ask for the grade to learn of it.
        const bool refused = c.grade == kSampolyxConfigDamaged;
        for (bool analyse : {false, true}) {
            CSampolyxDataPool pool;
            const bool result = analyse ? pool.Analyse(Wide(dir.Path())) : pool.Open(Wide(dir.Path()));
            EXPECT_EQ(result, !refused) << c.name << (analyse ? " (Analyse)" : " (Open)");
            // The grade stays available after a refusal, when the rest of the record has been
            // dropped.
            EXPECT_EQ(pool.GetConfigGrade(), c.grade) << c.name << (analyse ? " (Analyse)" : " (Open)");
            EXPECT_EQ(pool.GetLastError(), refused ? RecordError::DamagedConfig : RecordError::None) << c.name;
        }
    }
}

TEST(DataPool, FailedAnalysisKeepsEarlierDataSets)
{
    testsupport::TempDir good;
    testsupport::TempDir empty;
    ASSERT_TRUE(gen::WriteWaveRecord(good.Path(), SmallRecord()));
    CSampolyxDataPool pool;
    ASSERT_TRUE(pool.Analyse(Wide(good.Path())));
    // This pointer is used again after two more analyses: the pool must go on with the same data
    // set object and not replace it.
    IDataSetManager* rms = pool.FindDataSet(2, 0, 4);
    ASSERT_NE(rms, nullptr);
    // The folder holds no record, so the analysis fails before it adds a value.
    EXPECT_FALSE(pool.Analyse(Wide(empty.Path())));
    EXPECT_EQ(pool.FindDataSet(2, 0, 4), rms);
    // Ten intervals of 20 half-cycle windows.
    EXPECT_EQ(rms->GetPointCount(), 200);
    // A second analysis appends behind the first.
    ASSERT_TRUE(pool.Analyse(Wide(good.Path())));
    // Twice 200 values. Whoever wants just the new record's values has to close the pool first.
    EXPECT_EQ(rms->GetPointCount(), 400);
}

TEST(DataPool, FramesStartAtTheHeadersDataOffset)
{
    testsupport::TempDir dir;
    gen::WaveRecordOptions options = SmallRecord();
    // Puts 100 bytes between the header and the first frame. A reader that took the frames to
    // follow the header directly would start 100 bytes early and get other samples.
    options.dataGap = 100;
    ASSERT_TRUE(gen::WriteWaveRecord(dir.Path(), options));
    CSampolyxDataPool pool;
    ASSERT_TRUE(pool.Analyse(Wide(dir.Path())));
    EXPECT_EQ(pool.GetIntervalCount(), 10);
    EXPECT_NEAR(Read(pool.FindDataSet(2, 1, 4), 0), 225.0, 0.5);
    // Compares the very first current sample, number 4 in the numbered waveform sets, where a
    // wrong start would show at once. One count is 5 / 16384 before the gain.
    std::int16_t first = 0;
    gen::WaveSampleSource(options).Fill(4, 0, 1, &first);
    EXPECT_FLOAT_EQ(Read(pool.GetDataSet(4), 0), float(first) * (5.0f / 16384.0f) * options.currentGain);
}

TEST(DataPool, TruncatedLastFrameIsLeftOut)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(gen::WriteWaveRecord(dir.Path(), SmallRecord()));
    const auto data = dir / "wave.data";
    // Cuts into the tenth frame, which leaves nine whole ones.
    std::filesystem::resize_file(data, std::filesystem::file_size(data) - 1000);
    CSampolyxDataPool pool;
    ASSERT_TRUE(pool.Analyse(Wide(dir.Path())));
    EXPECT_EQ(pool.GetIntervalCount(), 9);
    struct Case {
        int kind, index;
        std::int64_t count;
    };
    // Everything follows from nine intervals: 9 * 5120 samples and 9 * 20 windows. Nine are far
    // from the 300 that close a flicker period, so kind 35 has no value.
    const Case cases[] = {{47, 4, 9}, {0, 0, 9 * 5120}, {1, 3, 9 * 5120}, {2, 0, 9 * 20}, {12, 1, 9}, {35, 0, 0}};
    for (const Case& c : cases) {
        IDataSetManager* manager = pool.FindDataSet(c.kind, c.index, 4);
        // A kind without values may be absent or present and empty; both count as 0 here.
        EXPECT_EQ(manager ? manager->GetPointCount() : 0, c.count) << "kind " << c.kind;
    }
    // Position 179 is the last of the 180 windows. Its full RMS shows that no sample of the cut
    // frame reached it.
    EXPECT_NEAR(Read(pool.FindDataSet(2, 0, 4), 179), 230.0, 0.5);
}

// Collects the progress events for comparison as a whole.
class PoolProgress : public IAnalysisProgressSink {
public:
    int OnEvent(int event, int code, std::intptr_t data) override
    {
        events.push_back({event, code, data});
        return 1;
    }
    struct Event {
        int event, code;
        std::intptr_t data;
        // Lets a test compare entire event lists, which checks their number, order and contents in
        // one go.
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> events;
};

TEST(DataPool, RecordTheComputationRefusesOpensButDoesNotAnalyse)
{
    // At 10 Hz a 200 ms interval is two cycles, too few for the harmonic analysis.
    testsupport::TempDir dir;
    // Two cycles of 10 Hz keep the frame at 200 ms, so the record's layout is sound and the
    // refusal can come from the computation alone.
    gen::WaveRecordOptions options = SmallRecord();
    options.nominalFrequency = 10;
    options.cyclesPerFrame = 2;
    options.frames = 3;
    ASSERT_TRUE(gen::WriteWaveRecord(dir.Path(), options));
    CSampolyxDataPool pool;
    // Opening succeeds because the computation is not asked until the record is analysed.
    ASSERT_TRUE(pool.Open(Wide(dir.Path())));
    EXPECT_EQ(pool.GetNominalFrequency(), 10.0);
    PoolProgress progress;
    pool.SetCallback(&progress);
    EXPECT_FALSE(pool.Analyse(Wide(dir.Path())));
    // The failed analysis also drops the record that Open had loaded: frequency and sample rate go
    // back to the values of an empty pool.
    EXPECT_EQ(pool.GetLastError(), RecordError::Rejected);
    EXPECT_EQ(pool.GetNominalFrequency(), 0.0);
    EXPECT_EQ(pool.GetSampleRate(), -1);
    EXPECT_EQ(pool.FindDataSet(47, 4, 4), nullptr);
    // The refusal comes before the first progress event, so a listener is never told of a start
    // without an end.
    EXPECT_TRUE(progress.events.empty());
    // The refusal holds nothing back: the next record analyses.
    testsupport::TempDir good;
    ASSERT_TRUE(gen::WriteWaveRecord(good.Path(), SmallRecord()));
    EXPECT_TRUE(pool.Analyse(Wide(good.Path())));
}

TEST(DataPool, RecordShorterThanOneIntervalGivesEmptyDataSets)
{
    testsupport::TempDir dir;
    gen::WaveRecordOptions options = SmallRecord();
    // Five cycles of 50 Hz last 100 ms, half an interval.
    options.cyclesPerFrame = 5;
    options.frames = 1;
    ASSERT_TRUE(gen::WriteWaveRecord(dir.Path(), options));
    CSampolyxDataPool pool;
    PoolProgress progress;
    pool.SetCallback(&progress);
    ASSERT_TRUE(pool.Analyse(Wide(dir.Path())));
    EXPECT_EQ(pool.GetIntervalCount(), 0);
    EXPECT_EQ(pool.FindDataSet(2, 0, 4), nullptr);
    EXPECT_EQ(pool.GetDataSet(0), nullptr);
    // Kind 47 holds one value for each frame and not for each interval, so the single frame still
    // gives one.
    ASSERT_NE(pool.FindDataSet(47, 4, 4), nullptr);
    EXPECT_EQ(pool.FindDataSet(47, 4, 4)->GetPointCount(), 1);
    // PoolProgress reaches its end even for a record smaller than one chunk.
    const std::vector<PoolProgress::Event> expected = {{1005, 502, 1}, {1005, 0, 1}};
    EXPECT_EQ(progress.events, expected);
}

TEST(DataPool, SixtyHertzRecordAnalyses)
{
    testsupport::TempDir dir;
    gen::WaveRecordOptions options = SmallRecord();
    options.nominalFrequency = 60;
    // Twelve cycles of 60 Hz last 200 ms, so the frame again holds 5120 samples although a cycle
    // is no longer a whole number of them.
    options.cyclesPerFrame = 12;
    options.frames = 10;  // two seconds
    ASSERT_TRUE(gen::WriteWaveRecord(dir.Path(), options));
    CSampolyxDataPool pool;
    ASSERT_TRUE(pool.Analyse(Wide(dir.Path())));
    EXPECT_EQ(pool.GetRecordCount(), 5120);
    EXPECT_EQ(pool.GetPointsPer200ms(), 5120);
    // 25600 / 60 = 426.67, cut to whole samples.
    EXPECT_EQ(pool.SetOption(1004, 0, 0), 426);
    EXPECT_EQ(pool.GetIntervalCount(), 10);
    ASSERT_NE(pool.GetDataSet(0), nullptr);
    EXPECT_EQ(pool.GetDataSet(0)->GetPointCount(), 10 * 5120);
    // Worked out from the same options the record was written with, so both describe one signal.
    const gen::WaveExpected expected = gen::ComputeWaveExpected(options);
    for (int p = 0; p < 3; ++p) {
        IDataSetManager* fundamental = pool.FindDataSet(12, p, 4);
        IDataSetManager* rms = pool.FindDataSet(2, p, 4);
        ASSERT_TRUE(fundamental && rms) << "phase " << p;
        const double v = expected.phase[p].voltageRms;
        EXPECT_NEAR(Read(fundamental, 5), expected.phase[p].voltageHarmonic[1], 2e-3 * v) << "phase " << p;
        // Half-cycle windows of 213 samples fall a little short of 426.67 / 2.
        rms->SetStep(static_cast<int>(rms->GetPointCount()));
        float mean = 0.0f;
        // With the step as long as the set, block 0 is the whole record and type 1 gives its mean.
        ASSERT_TRUE(rms->ReadBlock(0, &mean, 1));
        EXPECT_NEAR(mean, v, 5e-3 * v) << "phase " << p;
    }
}

TEST(DataPool, AnalysisScalesByGainsRatiosAndCorrectionFactors)
{
    struct Case {
        const char* name;
        float voltageRatio, currentRatio, voltageGain, currentGain4;
        std::array<float, 3> voltageFactor, currentFactor;
    };
    // Each case varies one group of factors against the first, so a failure points to the factor
    // that was left out or applied twice.
    const Case cases[] = {
        {"unit ratios", 1.0f, 1.0f, 79.0f, 1.5f, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}},
        {"transformers", 100.0f, 40.0f, 79.0f, 1.5f, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}},
        {"correction factors", 1.0f, 1.0f, 79.0f, 1.5f, {1.03f, 0.97f, 1.01f}, {0.95f, 1.0f, 1.04f}},
        {"other gains", 10.0f, 1.0f, 40.0f, 3.0f, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        gen::WaveRecordOptions options = SmallRecord();
        options.voltageRatio = c.voltageRatio;
        options.currentRatio = c.currentRatio;
        options.voltageGain = c.voltageGain;
        options.currentGain4 = c.currentGain4;
        options.voltageFactor = c.voltageFactor;
        options.currentFactor = c.currentFactor;
        // Primary values: the signal grows with the transformer ratios.
        for (std::uint32_t ch = 0; ch < 8; ++ch) {
            // The first four channels are voltages and the others currents. With a voltage ratio
            // of 100, a phase of 230 V becomes one of 23000 V, and the pool must return that
            // value.
            for (gen::WaveTone& tone : options.signals[ch].tones) {
                tone.rms *= ch < 4 ? c.voltageRatio : c.currentRatio;
            }
        }
        ASSERT_TRUE(gen::WriteWaveRecord(dir.Path(), options)) << c.name;
        // Must come after the tones have been scaled, as it works from the options as they stand.
        const gen::WaveExpected expected = gen::ComputeWaveExpected(options);
        CSampolyxDataPool pool;
        ASSERT_TRUE(pool.Analyse(Wide(dir.Path()))) << c.name;
        for (int p = 0; p < 4; ++p) {
            IDataSetManager* voltage = pool.FindDataSet(2, p, 4);
            IDataSetManager* current = pool.FindDataSet(3, p, 4);
            ASSERT_TRUE(voltage && current) << c.name;
            const double v = expected.phase[p].voltageRms;
            const double i = expected.phase[p].currentRms;
            // Window 100 is the first of the sixth interval. The fixed part of the tolerance keeps
            // it above zero for a channel whose expected value is 0.
            EXPECT_NEAR(Read(voltage, 100), v, 2e-3 * v + 0.05) << c.name << ", phase " << p;
            EXPECT_NEAR(Read(current, 100), i, 2e-3 * i + 0.002) << c.name << ", phase " << p;
        }
    }
}

TEST(DataPool, WaveformsAreScaledFromTheFileWithTheNeutralSubtracted)
{
    testsupport::TempDir dir;
    gen::WaveRecordOptions options = SmallRecord();
    options.voltageRatio = 100.0f;
    options.currentRatio = 20.0f;
    options.voltageGain4 = 40.0f;
    options.currentGain4 = 3.0f;
    // Set to something other than 1 so that a waveform wrongly corrected by it would differ by 2
    // %. The RMS values do use these factors, as the scaling test shows.
    options.voltageFactor = {1.02f, 1.0f, 1.0f};  // not applied to the waveforms
    // Gives the neutral channel a large signal of its own, so that a missing subtraction cannot
    // pass unnoticed.
    options.signals[3].tones = {{1, 2000.0, 45.0}};
    // A value stored with each frame; it is read back through kind 47 below.
    options.frameValue = 49.98f;
    ASSERT_TRUE(gen::WriteWaveRecord(dir.Path(), options));
    CSampolyxDataPool pool;
    ASSERT_TRUE(pool.Analyse(Wide(dir.Path())));

    const gen::WaveSampleSource source(options);
    const float k = 5.0f / 16384.0f;
    // The first samples, both sides of the boundary between two frames of 5120 samples, one inside
    // a frame, and the last sample of the record.
    const std::int64_t positions[] = {0, 1, 5119, 5120, 12345, 10 * 5120 - 1};
    for (std::uint32_t channel = 0; channel < 8; ++channel) {
        IDataSetManager* manager = pool.GetDataSet(static_cast<int>(channel));
        ASSERT_NE(manager, nullptr) << channel;
        EXPECT_EQ(manager->GetPointCount(), 10 * 5120) << channel;
        const bool voltage = channel < 4;
        const float ratio = voltage ? options.voltageRatio : options.currentRatio;
        // The fourth channels have gains of their own, so 3 and 7 must be tested before the
        // general choice between voltage and current.
        const float gain = channel == 3 ? options.voltageGain4
                           : channel == 7 ? options.currentGain4
                           : voltage      ? options.voltageGain
                                          : options.currentGain;
        for (std::int64_t at : positions) {
            std::int16_t raw = 0, neutral = 0;
            source.Fill(channel, static_cast<std::uint64_t>(at), 1, &raw);
            source.Fill(3, static_cast<std::uint64_t>(at), 1, &neutral);
            // Raw count times the volts per count, the transformer ratio and the gain.
            float expected = float(raw) * k * ratio * gain;
            // Only the three phase voltages are measured against the neutral. The neutral itself
            // and the currents are served as they are. The neutral is scaled with its own gain
            // before it is taken off.
            if (channel < 3) {
                expected -= float(neutral) * k * options.voltageRatio * options.voltageGain4;
            }
            EXPECT_FLOAT_EQ(Read(manager, at), expected) << "channel " << channel << " at " << at;
        }
    }
    IDataSetManager* frames = pool.FindDataSet(47, 4, 4);
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->GetPointCount(), 10);
    EXPECT_FLOAT_EQ(Read(frames, 9), 49.98f);
    // A whole channel in one step: maximum of a 2000 V peak-to-neutral difference.
    IDataSetManager* phase1 = pool.GetDataSet(0);
    phase1->SetStep(10 * 5120);
    // Type 0 reads the maximum of the block, here of all 51200 samples.
    float peak = 0.0f;
    ASSERT_TRUE(phase1->ReadBlock(0, &peak, 0));
    EXPECT_GT(peak, 2000.0f);
}

// A record longer than one 32 MiB read whose frames (16 cycles) do not end with its
// intervals (10 cycles): every sample of every analysed interval is served, across
// the read boundary and into the last frame the intervals reach.
TEST(DataPool, EverySampleOfTheAnalysedIntervalsIsServed)
{
    testsupport::TempDir dir;
    gen::WaveRecordOptions options = SmallRecord();
    // A frame of 16 cycles holds 8192 samples and an interval 5120, so the two share a boundary
    // only every 40960 samples, or five frames.
    options.cyclesPerFrame = 16;
    options.frames = 259;  // one read holds 255 frames of 131076 bytes
    ASSERT_TRUE(gen::WriteWaveRecord(dir.Path(), options));
    CSampolyxDataPool pool;
    ASSERT_TRUE(pool.Analyse(Wide(dir.Path())));

    // Eight channels of 16 * 512 samples of two bytes, and four bytes more for the frame's own
    // value: 131076.
    const std::uint64_t frameSize = 8 * 16 * 512 * 2 + 4;
    const std::uint64_t frames = (std::filesystem::file_size(dir / "wave.data") - 52) / frameSize;
    // Guards the set-up: 255 frames fit in 33554432 bytes, so with fewer frames the read boundary
    // would not be tested at all.
    ASSERT_GT(frames * frameSize, 33554432u) << "the record spans more than one read";
    // Whole intervals only: 259 * 16 / 10 = 414. The last of them ends at sample 2119680, inside
    // the last frame, which begins at 258 * 8192 = 2113536.
    const std::uint64_t intervals = frames * 16 / 10;
    EXPECT_EQ(pool.GetIntervalCount(), static_cast<int>(intervals));
    const gen::WaveSampleSource source(options);
    const float k = 5.0f / 16384.0f;
    for (const int channel : {0, 5}) {
        IDataSetManager* manager = pool.GetDataSet(channel);
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->GetPointCount(), static_cast<std::int64_t>(intervals * 5120)) << channel;
        // The last sample of the first read, the first of the second, and the last sample the
        // intervals cover.
        const std::int64_t positions[] = {255 * 8192 - 1, 255 * 8192, static_cast<std::int64_t>(intervals * 5120) - 1};
        for (const std::int64_t at : positions) {
            std::int16_t raw = 0;
            source.Fill(static_cast<std::uint32_t>(channel), static_cast<std::uint64_t>(at), 1, &raw);
            const float gain = channel < 4 ? options.voltageGain : options.currentGain;
            // No ratio and no neutral appear here, which holds only while the small record has
            // ratios of 1 and a silent neutral channel.
            EXPECT_FLOAT_EQ(Read(manager, at), float(raw) * k * gain) << "channel " << channel << " at " << at;
        }
    }
}

}  // namespace
}  // namespace sampolyx

namespace sampolyx {
namespace {

// Every value of every data set of an analysed record, bit for bit.
std::vector<std::uint32_t> AllValues(CSampolyxDataPool& pool)
{
    std::vector<std::uint32_t> values;
    // The bounds must cover every kind, index and sub-index the pool can hold. A kind added above
    // 72 would be left out of the comparison without notice.
    for (int kind = 0; kind <= 72; ++kind) {
        for (int index = 0; index <= 4; ++index) {
            for (int sub = 0; sub <= CStatisticEngine::kMaxSubIndex; ++sub) {
                IDataSetManager* set = pool.FindDataSet(kind, index, sub);
                if (set == nullptr) {
                    continue;
                }
                // A tag ahead of each set's values, so that a set present in one analysis and
                // absent in the other is seen. Kind 2, index 1, sub-index 4 gives 131332.
                values.push_back(static_cast<std::uint32_t>(kind << 16 | index << 8 | sub));
                for (std::int64_t at = 0; at < set->GetPointCount(); ++at) {
                    float value = 0.0f;
                    EXPECT_TRUE(set->ReadBlock(at, &value, 3));
                    // Bits are compared because a NaN, as in an unsettled flicker period, does not
                    // equal itself as a float.
                    values.push_back(std::bit_cast<std::uint32_t>(value));
                }
            }
        }
    }
    return values;
}

// The process keeps its computation context for the next analysis of the same rate:
// whatever record went before (flicker part-way through a period, a three-wire
// wiring, integrated currents), the next one gives the values it gives after a record
// of another rate, when the context is built afresh.
TEST(DataPool, ARecordAnalysesAlikeWhateverRecordWentBefore)
{
    testsupport::TempDir dir;
    // Writes a record into a subfolder of its own and returns the path in the form the pool takes.
    const auto write = [&dir](const char* name, gen::WaveRecordOptions options) {
        EXPECT_TRUE(gen::WriteWaveRecord(dir.Path() / name, options));
        return Wide(dir.Path() / name);
    };
    // Fourteen seconds are 70 intervals, well short of the 300 that close a flicker period, so the
    // context is left in the middle of one.
    gen::WaveRecordOptions before = recordtest::FlickeringRecord(25600, 14.0);
    before.wiring = 33;
    before.integrate = 1;
    const std::wstring earlier = write("earlier", before);
    // Its only use is its rate: analysing it makes the record that follows start from a newly
    // built context.
    const std::wstring otherRate = write("other-rate", recordtest::ThreePhaseRecord(12800, 1.0));
    const std::wstring record = write("record", recordtest::FlickeringRecord(25600, 2.0));

    // A pool keeps adding to its data sets until it is closed, as the program does
    // before each analysis.
    CSampolyxDataPool pool;
    // Without the Close the values of each record would be added behind those of the one before,
    // and the two lists below could not match.
    const auto analyse = [&pool](const std::wstring& folder) { return pool.Close() && pool.Analyse(folder); };
    ASSERT_TRUE(analyse(otherRate));
    ASSERT_TRUE(analyse(record));
    // The yardstick: the record's values with a context built anew. The second list comes from the
    // same files, but after a record of the same rate whose context is kept.
    const std::vector<std::uint32_t> afresh = AllValues(pool);
    ASSERT_TRUE(analyse(earlier));
    ASSERT_TRUE(analyse(record));
    const std::vector<std::uint32_t> after = AllValues(pool);
    ASSERT_EQ(after.size(), afresh.size());
    EXPECT_TRUE(after == afresh) << "the values differ after another record of the same rate";
}

}  // namespace
}  // namespace sampolyx
