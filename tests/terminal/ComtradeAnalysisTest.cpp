/*
 * Checks the reading of COMTRADE records against values worked out from the same generator options
 * that wrote them. Each test writes records into a temporary folder, loads them with
 * CK7700ComtradeAnalysis and compares the series, RMS values, event duration or status it reports.
 * Series are numbered from 1: 1 to 4 the voltages, 5 to 8 their RMS, 9 to 12 the currents, 13 to
 * 16 their RMS, while the generator counts channels from 0. A memory limit, and the forgetting of
 * logged faults, have to come before the load they are meant for.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "TerminalTestSupport.h"
#include "platform/base/Encoding.h"
#include "terminal/ComtradeDataManager.h"
#include "terminal/FaultLog.h"
#include "terminal/K7700ComtradeAnalysis.h"
#include "terminal/ZVDataManager.h"
#include "tests/support/ComtradeRecordStatusPrint.h"
#include "tests/support/TempDir.h"
#include "tools/gen/ComtradeRecord.h"
#include "tools/gen/SampleSite.h"

namespace {

namespace fs = std::filesystem;
using terminaltest::Wide;

// Returns the path of the configuration, with the data file beside it under the same base name.
// Two calls with the same name in one folder write to the same path, so a reader that has the
// first record loaded would not notice the second.
fs::path WriteRecord(const testsupport::TempDir& dir, const gen::ComtradeOptions& options, const char* name = "rec")
{
    const fs::path base = dir / name;
    EXPECT_TRUE(gen::WriteComtradeRecord(base, options));
    // Appends to the base name instead of replacing an extension, so a record name with a dot in
    // it would stay whole.
    return fs::path(base).concat(".CFG");
}

// Phase k's voltage (channel k) or current (channel k + 4) as the reader must scale it.
float Expected(const gen::ComtradeOptions& options, std::uint32_t sample, int channel, float factor = 1.0f)
{
    // Stays in float, and applies the unit factor after the offset, because the tests compare
    // these values with the reader's for exact equality. Another order of the operations could
    // round differently in the last bit.
    const float raw = static_cast<float>(gen::ComtradeRaw(options, sample, channel));
    return (raw * gen::ComtradeA(options, channel) + gen::ComtradeB(channel)) * factor;
}

// Root of the mean square over one whole cycle: cycle 3 at 64 samples per cycle covers samples 192
// to 255. No unit factor is applied, so it fits records in plain volts and amperes. The sum is
// kept in double, and callers compare with a tolerance, since the rounding depends on how the
// squares are added up.
float ExpectedRms(const gen::ComtradeOptions& options, std::uint32_t cycle, std::uint32_t perCycle, int channel)
{
    double sum = 0.0;
    for (std::uint32_t i = cycle * perCycle; i < (cycle + 1) * perCycle; ++i) {
        const double v = Expected(options, i, channel);
        sum += v * v;
    }
    return static_cast<float>(std::sqrt(sum / perCycle));
}

// Follows one reader through its life: empty, loaded, asked again for the same path, released, and
// then unable to load because the file is gone.
TEST(ComtradeAnalysis, LoadsPhasesRmsAndEventDuration)
{
    testsupport::TempDir dir;
    gen::ComtradeOptions options;
    options.samples = 6400;  // 100 cycles at 3200 Hz
    const fs::path cfg = WriteRecord(dir, options);
    CK7700ComtradeAnalysis reader;
    BasicInfo info;
    EXPECT_EQ(reader.GetBasicInfo(&info), 0) << "nothing loaded yet";
    ASSERT_EQ(reader.LoadFile(Wide(cfg), 0), 1);
    EXPECT_EQ(reader.GetSampleCount(), 6400u);
    // One RMS value covers one cycle of the line: 3200 samples a second at 50 Hz make 64.
    EXPECT_EQ(reader.GetSamplesPerRms(), 64u);
    EXPECT_EQ(reader.GetEventDuration(), 1720) << "(100 - 10 - 4) cycles of 20 ms";
    // k counts phases from 0 and each group of series holds four, so k = 2 reads series 3, 7, 11
    // and 15. The voltages come from channel k, the currents from channel k + 4.
    for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(reader.GetSeries(1 + k).size(), 6400u);
        ASSERT_EQ(reader.GetSeries(5 + k).size(), 100u);
        EXPECT_EQ(reader.GetSeries(1 + k)[77], Expected(options, 77, k)) << "voltage of phase " << k + 1;
        EXPECT_EQ(reader.GetSeries(9 + k)[77], Expected(options, 77, k + 4)) << "current of phase " << k + 1;
        EXPECT_NEAR(reader.GetSeries(5 + k)[3], ExpectedRms(options, 3, 64, k), 1e-3) << "voltage RMS " << k + 1;
        EXPECT_NEAR(reader.GetSeries(13 + k)[99], ExpectedRms(options, 99, 64, k + 4), 1e-4) << "current RMS " << k + 1;
    }

    ASSERT_EQ(reader.GetBasicInfo(&info), 1);
    EXPECT_EQ(info.startText, L"2023-04-05 10:15:30.123");
    EXPECT_EQ(info.secondText, L"2023-04-05 10:15:30.223");
    // The two side-file values arrive in the opposite order to the file: value1 holds the second,
    // value2 the first.
    EXPECT_EQ(info.value1, 12) << "second side-file value";
    EXPECT_EQ(info.value2, 3) << "first side-file value";
    // Seconds between two samples, 0.0003125 at 3200 Hz.
    EXPECT_DOUBLE_EQ(info.interval, 1.0 / 3200.0);
    EXPECT_EQ(info.value3, 1720);

    // With the configuration gone from the disk, a load of the same path can succeed only from
    // what the reader already holds. After ReleaseFile the same call has to go to the disk again
    // and fails.
    fs::remove(cfg);
    EXPECT_EQ(reader.LoadFile(Wide(cfg), 0), 1) << "the same path stays loaded";
    EXPECT_EQ(reader.ReleaseFile(), 1);
    EXPECT_EQ(reader.GetBasicInfo(&info), 0);
    EXPECT_EQ(reader.LoadFile(Wide(cfg), 0), 0);
}

// The samples per cycle are the rate divided by the line frequency, and only whole cycles give an
// RMS value: 100 samples at 64 per cycle give one, and the 36 left over give none.
TEST(ComtradeAnalysis, CyclesFollowTheRecordsRateAndLineFrequency)
{
    struct Case {
        const char* name;
        double rate, frequency;
        std::uint32_t samples, perCycle, rmsValues;
        std::optional<std::int32_t> duration;  // ms: the cycles less EWL and BWL, at the line frequency
    };
    // The durations take 14 cycles off the record. 2560 samples at 128 per cycle are 20 cycles, so
    // 6 remain, 120 ms at 50 Hz. 3840 samples at 64 are 60 cycles, so 46 remain, 766.67 ms at 60
    // Hz, which is cut to 766 and not rounded up.
    const Case cases[] = {
        {"3200 Hz, 50 Hz, incomplete last cycle", 3200, 50, 100, 64, 1, std::nullopt},
        {"6400 Hz, 50 Hz", 6400, 50, 640, 128, 5, std::nullopt},
        {"6400 Hz, 50 Hz, 20 cycles", 6400, 50, 2560, 128, 20, 120},
        {"3840 Hz, 60 Hz", 3840, 60, 640, 64, 10, std::nullopt},
        {"3840 Hz, 60 Hz, 60 cycles", 3840, 60, 3840, 64, 60, 766},
        {"3000 Hz, 60 Hz", 3000, 60, 500, 50, 10, std::nullopt},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        gen::ComtradeOptions options;
        options.sampleRate = c.rate;
        options.lineFrequency = c.frequency;
        options.samples = c.samples;
        // A new reader for each case is needed: the records share the default name, and a reader
        // that already holds a path answers from the record it loaded first.
        CK7700ComtradeAnalysis reader;
        ASSERT_EQ(reader.LoadFile(Wide(WriteRecord(dir, options)), 0), 1) << c.name;
        EXPECT_EQ(reader.GetSamplesPerRms(), c.perCycle) << c.name;
        ASSERT_EQ(reader.GetSeries(6).size(), c.rmsValues) << c.name;
        // Series 6 is the voltage RMS of phase 2, hence channel 1. Its last value must come from
        // the last whole cycle, untouched by the samples of an incomplete one.
        EXPECT_NEAR(reader.GetSeries(6).back(), ExpectedRms(options, c.rmsValues - 1, c.perCycle, 1), 1e-3) << c.name;
        // The cases without a duration hold 10 cycles or fewer, less than the 14 that are taken
        // off, so their duration is left unchecked.
        if (c.duration) {
            EXPECT_EQ(reader.GetEventDuration(), *c.duration) << c.name;
        }
    }
}

// The factor belongs to a single channel. Only the first voltage and the first current carry the
// unit under test; the second voltage stays in V and must come out unscaled beside them.
TEST(ComtradeAnalysis, UnitFactors)
{
    struct Case {
        const char* voltageUnit;
        const char* currentUnit;
        float factor;
    };
    // Letter case and blanks around the unit make no difference. k multiplies by 1000 and m by
    // 0.001, while the micro units load with their values as they stand.
    const Case cases[] = {{"V", "A", 1.0f},         {"kv", "ka", 1000.0f},      {"KV", "KA", 1000.0f},
                          {"mV", "mA", 0.001f},     {" V ", " A", 1.0f},        {"uV", "\u00B5A", 1.0f}};
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        gen::ComtradeOptions options;
        options.samples = 64;
        options.units = {c.voltageUnit, "V", "V", "V", c.currentUnit, "A", "A", "A"};
        CK7700ComtradeAnalysis reader;
        ASSERT_EQ(reader.LoadFile(Wide(WriteRecord(dir, options)), 0), 1) << c.voltageUnit;
        // The factor applies to the offset as well as the gain: in kV the whole of raw x gain +
        // offset is multiplied by 1000.
        EXPECT_EQ(reader.GetSeries(1)[5], Expected(options, 5, 0, c.factor)) << "voltage in " << c.voltageUnit;
        EXPECT_EQ(reader.GetSeries(9)[5], Expected(options, 5, 4, c.factor)) << "current in " << c.currentUnit;
        EXPECT_EQ(reader.GetSeries(2)[5], Expected(options, 5, 1)) << c.voltageUnit;
    }
}

// GetData hands a series to a data manager whose address travels as an integer argument. The kind
// uses the same numbers as GetSeries, 1 to 16.
TEST(ComtradeAnalysis, SeriesReachTheDataManager)
{
    testsupport::TempDir dir;
    gen::ComtradeOptions options;
    options.samples = 192;
    CK7700ComtradeAnalysis reader;
    CComtradeDataManager sink;
    EXPECT_EQ(reader.GetData(0, 0, 0, 0, 1, reinterpret_cast<QueryWord>(&sink)), 0) << "nothing loaded";
    ASSERT_EQ(reader.LoadFile(Wide(WriteRecord(dir, options)), 0), 1);
    struct Case {
        QueryWord kind;
        int result;
        std::uint64_t count;
    };
    // 0 and 17 lie just outside the valid kinds and must deliver nothing. 192 samples at 64 per
    // cycle give 3 RMS values, which tells an RMS kind from a sample kind by its count alone.
    const Case cases[] = {{0, 0, 0}, {1, 1, 192}, {4, 1, 192}, {5, 1, 3}, {8, 1, 3}, {12, 1, 192}, {16, 1, 3}, {17, 0, 0}};
    for (const Case& c : cases) {
        // Emptied before each call, so that the count shows what this call delivered and not what
        // an earlier kind left behind.
        sink.Release();
        EXPECT_EQ(reader.GetData(0, 0, 0, 0, c.kind, reinterpret_cast<QueryWord>(&sink)), c.result) << "kind " << c.kind;
        EXPECT_EQ(sink.GetSeries().size(), c.count) << "kind " << c.kind;
    }
    sink.Release();
    reader.GetData(0, 0, 0, 0, 8, reinterpret_cast<QueryWord>(&sink));
    // The third RMS value covers samples 128 to 191 of channel 3, the fourth voltage.
    EXPECT_NEAR(sink.GetSeries()[2], ExpectedRms(options, 2, 64, 3), 1e-3) << "kind 8 is the RMS of phase 4";
    EXPECT_EQ(reader.GetData(0, 0, 0, 0, 1, 0), 0) << "no sink";
}

// Records that are not a terminal's transient record, or whose samples cannot be
// held, are refused with why; the look at the open (CheckRecord) finds the same
// without reading the samples, but for what only they tell.
TEST(ComtradeAnalysis, BrokenRecordsAreRefusedWithAReason)
{
    using D = ComtradeDamage;
    struct Case {
        const char* name;
        void (*change)(gen::ComtradeOptions&);
        // Bytes written otherwise (nothing: as generated).
        void (*edit)(std::string& cfg, std::string& dat);
        // In bytes, given to the reader before the load. The rows with 0 are not refused for
        // memory: the one with ASCII values too large gets as far as its values. At 4096 the
        // record does not fit, since 640 samples of 8 channels take 20480 bytes as floats.
        std::uint64_t memoryLimit;
        ComtradeRecordState state;
        ComtradeDamage damage;
        // What the number means depends on the damage: the count of channels found, the channel at
        // fault counted from 1, or the line of the configuration. The text beside it quotes the
        // file where there is something to quote.
        std::int64_t first;
        std::string text;
        // The errno value expected in the status, 0 where the record itself is at fault and not
        // the means to read it.
        int error;
        bool foundWithoutReading;  // CheckRecord finds it too
    };
    // Captures nothing, as must the other lambdas of the table, or it would not convert to the
    // plain function pointers of Case.
    const auto none = [](gen::ComtradeOptions&) {};
    // In the row with the gain in kV, 1e34 times a 16-bit raw value of 32767 is about 3.28e38,
    // still inside a float's 3.40e38. The factor 1000 of kV is what takes it out of range, so the
    // gain has to be judged together with the unit.
    const Case cases[] = {
        {"six analog channels", [](gen::ComtradeOptions& o) { o.analogChannels = 6; }, nullptr, 0,
         ComtradeRecordState::Damaged, D::TooFewChannels, 6, "", 0, true},
        {"sample rate 0", [](gen::ComtradeOptions& o) { o.defect = gen::ComtradeDefect::ZeroSampleRate; }, nullptr, 0,
         ComtradeRecordState::Damaged, D::SampleRate, 0, "0", 0, true},
        {"sample rate not a number", none,
         [](std::string& cfg, std::string&) { cfg.replace(cfg.find("\r\n3200,") + 2, 4, "nan"); }, 0,
         ComtradeRecordState::Damaged, D::SampleRate, 0, "nan", 0, true},
        {"no samples", [](gen::ComtradeOptions& o) { o.samples = 0; }, nullptr, 0, ComtradeRecordState::Damaged,
         D::NoSamples, 0, "", 0, true},
        {"currents before voltages", [](gen::ComtradeOptions& o) { o.units = {"A", "A", "A", "A", "V", "V", "V", "V"}; },
         nullptr, 0, ComtradeRecordState::Damaged, D::NotVoltagesAndCurrents, 1, "A", 0, true},
        {"a voltage channel in hertz", [](gen::ComtradeOptions& o) { o.units = {"V", "Hz", "V", "V", "A", "A", "A", "A"}; },
         nullptr, 0, ComtradeRecordState::Damaged, D::NotVoltagesAndCurrents, 2, "Hz", 0, true},
        {"a current channel without unit", [](gen::ComtradeOptions& o) { o.units = {"V", "V", "V", "V", "A", "A", "A", ""}; },
         nullptr, 0, ComtradeRecordState::Damaged, D::NotVoltagesAndCurrents, 8, "", 0, true},
        {"a current channel in kVA", [](gen::ComtradeOptions& o) { o.units = {"V", "V", "V", "V", "kVA", "A", "A", "A"}; },
         nullptr, 0, ComtradeRecordState::Damaged, D::NotVoltagesAndCurrents, 5, "kVA", 0, true},
        {"a gain whose values overflow in kV", [](gen::ComtradeOptions& o) { o.units = {"V", "V", "kV", "V", "A", "A", "A", "A"}; },
         [](std::string& cfg, std::string&) { cfg.replace(cfg.find("0.01,0.5", cfg.find("\r\n3,")), 4, "1e34"); }, 0,
         ComtradeRecordState::Damaged, D::Gain, 3, "1e34,0.5", 0, true},
        {"ASCII values beyond a float", [](gen::ComtradeOptions& o) { o.format = gen::ComtradeFormat::Ascii; },
         [](std::string& cfg, std::string& dat) {
             // Neither change is enough alone. A gain of 1e30 keeps ordinary raw values inside a
             // float, so the configuration passes the check at the open; only with the raw value
             // of about 1e11 put into the data does the product reach 1e41, which shows when the
             // samples are read.
             cfg.replace(cfg.find("0.001,-0.25", cfg.find("\r\n6,")), 5, "1e30");
             // The search includes the line end before the 5, so it finds the line of sample 5 and
             // not a 5 inside another line. The 2 added skips that line end.
             const std::size_t line = dat.find("\r\n5,") + 2;
             std::size_t field = line;
             // Seven commas pass the sample number, the time stamp and channels 1 to 5, which
             // leaves field at the first character of channel 6, the channel whose gain was
             // changed.
             for (int comma = 0; comma < 7; ++comma) {
                 field = dat.find(',', field) + 1;
             }
             dat.replace(field, dat.find(',', field) - field, "99999999999");
         },
         0, ComtradeRecordState::Damaged, D::Values, 6, "", 0, false},
        {"beyond the memory limit", none, nullptr, 4096, ComtradeRecordState::Unreadable, D::None, 0, "", ENOMEM, false},
        {"1991 layout", [](gen::ComtradeOptions& o) { o.defect = gen::ComtradeDefect::OldFirstLine; }, nullptr, 0,
         ComtradeRecordState::Damaged, D::ConfigurationLine, 1, "", 0, true},
        {"no data file", [](gen::ComtradeOptions& o) { o.defect = gen::ComtradeDefect::MissingDat; }, nullptr, 0,
         ComtradeRecordState::Damaged, D::DataMissing, 0, "", 0, true},
        {"an empty data file", none, [](std::string&, std::string& dat) { dat.clear(); }, 0,
         ComtradeRecordState::Damaged, D::DataEmpty, 0, "", 0, true},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        // Rows run in both formats unless their change sets the format itself. Such a row with an
        // edit runs once, because its edit looks for text that only that format has.
        for (const auto format : {gen::ComtradeFormat::Ascii, gen::ComtradeFormat::Binary}) {
            gen::ComtradeOptions options;
            options.format = format;
            options.samples = 640;
            c.change(options);
            // Named after the format in the options, not the loop's, because the row's change may
            // have set another.
            const std::string row = std::string(c.name) + (options.format == gen::ComtradeFormat::Ascii ? ", ASCII" : ", BINARY");
            if (c.edit != nullptr && format != options.format) {
                continue;  // written for one format
            }
            fs::path cfg = WriteRecord(dir, options, c.name);
            if (c.edit != nullptr) {
                // The bytes are made again from the same options, edited and written over both
                // files. This also writes a data file, so a row that needs the data missing must
                // have no edit.
                std::string cfgBytes = gen::ComtradeCfgBytes(options);
                std::string datBytes = gen::ComtradeDatBytes(options);
                c.edit(cfgBytes, datBytes);
                dir.Write(std::string(c.name) + ".CFG", cfgBytes);
                dir.Write(std::string(c.name) + ".DAT", datBytes);
            }
            const fs::path dat = fs::path(cfg).replace_extension(".DAT");
            // A missing data file is reported against the configuration, as there is no data file
            // to name. One that is empty, holds values out of range or does not fit in memory is
            // named itself.
            const bool dataAtFault = c.damage == D::DataEmpty || c.damage == D::Values || c.state == ComtradeRecordState::Unreadable;
            ComtradeRecordStatus expected;
            expected.state = c.state;
            expected.file = dataAtFault ? dat : cfg;
            expected.damage = c.damage;
            expected.first = c.first;
            expected.text = c.text;
            expected.error = c.error;

            CK7700ComtradeAnalysis reader;
            reader.SetMemoryLimit(c.memoryLimit);
            ForgetLoggedFaults();  // each row as an open of its own: a fault is logged once an open
            // Started after the faults are forgotten and just before the load, so the single line
            // expected below is the one this load writes. CheckRecord is called only after the
            // count is taken.
            terminaltest::LogWatch log;
            EXPECT_EQ(reader.LoadFile(Wide(cfg), 0), 0) << row;
            EXPECT_EQ(reader.GetStatus(), expected) << row << ": " << platform::WideToUtf8(ComtradeRecordStatusText(reader.GetStatus()));
            EXPECT_EQ(log.NewLines(), 1) << row << ": " << log.NewText();
            BasicInfo info;
            EXPECT_EQ(reader.GetBasicInfo(&info), 0) << row;
            // A refused record leaves no partial series behind, even where the fault shows only
            // while the samples are read.
            EXPECT_TRUE(reader.GetSeries(1).empty()) << row;
            // For the two faults that only a reading finds, the check must report the record as
            // readable; the others it must name exactly as the load does.
            EXPECT_EQ(CK7700ComtradeAnalysis::CheckRecord(cfg).IsRead(), !c.foundWithoutReading) << row;
            if (c.foundWithoutReading) {
                EXPECT_EQ(CK7700ComtradeAnalysis::CheckRecord(cfg), expected) << row;
            }
        }
    }
}

// The damaged records of the generator's fixture, one of each way a worn card or a
// faulty copy leaves a record, and records some of whose samples were not measured:
// each is named with why, as the open finds it without decoding its samples and as a
// reading finds it. None is read as data, but those whose data file is cut short,
// whose whole samples are, those whose side file gives no event kind, which read with
// that note, and those with samples not measured, whose measured samples are.
TEST(ComtradeAnalysis, DamagedRecordsAreNamedWithWhy)
{
    using D = ComtradeDamage;
    using S = ComtradeSideFile;
    // Rows are matched to the generator's list by their defect, so their order here is free. A new
    // defect in that list needs a row of its own.
    struct Case {
        gen::ComtradeDefect defect;
        ComtradeDamage damage;
        bool dataFile;  // the data file named, else the configuration
        // The pair depends on the damage. For a short data file it is samples held and declared,
        // 640 and 1280; for channel lines, channels declared and lines found, 99999 and 8; for a
        // wrong data length, the file's bytes and the bytes of one sample, 33280 and 24; for a
        // sample line, its number and the fields found in it.
        std::int64_t first;
        std::int64_t second;
        std::string text;           // of the damage; of a record that reads, its side file's line at fault
        ComtradeSideFile sideFile;  // of a record that reads
    };
    // The sample's transient: 8 analog channels, 1280 samples of 24 bytes.
    const Case cases[] = {
        {gen::ComtradeDefect::RandomCfg, D::ConfigurationLine, false, 1, 0, "", S::Read},
        {gen::ComtradeDefect::CutCfg, D::ConfigurationEnds, false, 4, 0, "", S::Read},
        {gen::ComtradeDefect::HugeChannelCount, D::ChannelLines, false, 99999, 8, "", S::Read},
        {gen::ComtradeDefect::NegativeChannelCount, D::ChannelCounts, false, 0, 0, "-5,-5A,0D", S::Read},
        {gen::ComtradeDefect::WrongTotal, D::ChannelCounts, false, 0, 0, "9,8A,0D", S::Read},
        {gen::ComtradeDefect::HugeDigitalCount, D::ChannelLines, false, 100007, 8, "", S::Read},
        {gen::ComtradeDefect::ZeroSampleRate, D::SampleRate, false, 0, 0, "0", S::Read},
        {gen::ComtradeDefect::AsciiOverBinary, D::DataNotText, true, 0, 0, "", S::Read},
        {gen::ComtradeDefect::HugeGain, D::Gain, false, 1, 0, "1e308,0.5", S::Read},
        {gen::ComtradeDefect::MissingDat, D::DataMissing, false, 0, 0, "", S::Read},
        {gen::ComtradeDefect::TruncatedDat, D::DataShort, true, 640, 1280, "", S::Read},
        {gen::ComtradeDefect::DatOtherLayout, D::DataLength, true, 1280 * 26, 24, "", S::Read},
        {gen::ComtradeDefect::TextGain, D::GainNotNumber, false, 1, 0, "abc", S::Read},
        {gen::ComtradeDefect::ZeroGain, D::GainZero, false, 1, 0, "0,0.5", S::Read},
        {gen::ComtradeDefect::TextGains, D::GainNotNumber, false, 1, 0, "abc", S::Read},
        {gen::ComtradeDefect::DatLastLineMissing, D::DataShort, true, 1279, 1280, "", S::Read},
        {gen::ComtradeDefect::DatFortyPercentShort, D::DataShort, true, 768, 1280, "", S::Read},
        {gen::ComtradeDefect::Binary32Layout, D::DataLayout, false, 0, 0, "BINARY32", S::Read},
        {gen::ComtradeDefect::MissingInf, D::None, false, 0, 0, "", S::Missing},
        {gen::ComtradeDefect::RandomInf, D::None, false, 0, 0, "", S::Damaged},
        {gen::ComtradeDefect::FolderInf, D::None, false, 0, 0, "", S::Unreadable},
        {gen::ComtradeDefect::SamplesNotMeasured, D::SamplesMissing, true, 20, 0, "U1, I1", S::Read},
        {gen::ComtradeDefect::NoVoltageMeasured, D::NoVoltageValue, true, 0, 0, "", S::Read},
        {gen::ComtradeDefect::VoltageSamplesNotMeasured, D::SamplesMissing, true, 20, 0, "U1", S::Read},
        {gen::ComtradeDefect::FirstDateNotInMonth, D::DateNotInCalendar, false, 1, 0, "31/02/2026", S::Read},
        {gen::ComtradeDefect::TriggerHour24, D::TimeNotOnClock, false, 2, 0, "24:00:00.000000", S::Read},
        {gen::ComtradeDefect::TextOffset, D::OffsetNotNumber, false, 2, 0, "abc", S::Read},
        {gen::ComtradeDefect::TwoSampleRates, D::SeveralRates, false, 2, 0, "", S::Read},
        // The middle sample's line: 8 analog channels and no digital one make 10 fields.
        {gen::ComtradeDefect::DatLineFieldMissing, D::DataLineFields, true, 641, 9, "10", S::Read},
        {gen::ComtradeDefect::DatLineFieldExtra, D::DataLineFields, true, 641, 11, "10", S::Read},
        {gen::ComtradeDefect::InfKindNotNumber, D::None, false, 0, 0, "EventType=2x", S::NoKind},
    };
    testsupport::TempDir dir;
    const std::vector<fs::path> written = gen::WriteSampleDamagedComtrade(dir.Path());
    const auto& kinds = gen::SampleDamagedRecords();
    // written and kinds are walked with one index below, so they must be of equal length.
    ASSERT_EQ(written.size(), kinds.size());
    ASSERT_EQ(kinds.size(), std::size(cases)) << "a damaged kind without its row";
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const char* row = kinds[i].what;
        const auto c = std::find_if(std::begin(cases), std::end(cases),
                                    [&](const Case& candidate) { return candidate.defect == kinds[i].defect; });
        // An assertion and not an expectation, since c is dereferenced right after it.
        ASSERT_NE(c, std::end(cases)) << row;
        const fs::path& cfg = written[i];
        ComtradeRecordStatus expected;
        // Without damage the expected status stays as constructed, and only the note on the side
        // file can set it apart from a clean reading.
        if (c->damage != D::None) {
            expected = ComtradeRecordStatus::Damaged(c->dataFile ? fs::path(cfg).replace_extension(".DAT") : cfg,
                                                     c->damage, c->first, c->second, c->text);
        }
        // The text serves two purposes: with damage it belongs to the damage, without damage it is
        // the line of the side file at fault, so it is passed here only in the second case. A
        // folder in the side file's place gives EISDIR.
        expected.NoteSideFile(c->sideFile, fs::path(cfg).replace_extension(".INF"),
                              c->sideFile == S::Unreadable ? EISDIR : 0, c->damage == D::None ? c->text : "");
        EXPECT_EQ(CK7700ComtradeAnalysis::CheckRecord(cfg), expected) << row;

        CK7700ComtradeAnalysis reader;
        // The three outcomes that still load. A record with no voltage measured at all is refused,
        // although one with 20 samples not measured is shown.
        const bool shows = c->damage == D::DataShort || c->damage == D::None || c->damage == D::SamplesMissing;
        EXPECT_EQ(reader.LoadFile(Wide(cfg), 0), shows ? 1 : 0) << row;
        EXPECT_EQ(reader.GetStatus(), expected) << row;
        EXPECT_EQ(reader.GetStatus().ShowsData(), shows) << row;
        // A refused record has no samples, a short one has those its file holds, and the others
        // have all 1280. The record forty percent short holds 768 of them.
        EXPECT_EQ(reader.GetSeries(1).size(), static_cast<std::size_t>(!shows ? 0 : c->damage == D::DataShort ? c->first : 1280))
            << row;
        // U1's samples not measured are no value, all others numbers.
        const auto unmeasured = std::count_if(reader.GetSeries(1).begin(), reader.GetSeries(1).end(),
                                              [](float value) { return std::isnan(value); });
        EXPECT_EQ(unmeasured, c->damage == D::SamplesMissing ? 20 : 0) << row;
        // NaN is the mark of a sample not measured; an infinity would be a value that overflowed
        // and must not appear.
        for (const float value : reader.GetSeries(1)) {
            ASSERT_TRUE(std::isfinite(value) || std::isnan(value)) << row;
        }
        BasicInfo info;
        if (shows) {
            ASSERT_EQ(reader.GetBasicInfo(&info), 1) << row;
            // A kind that cannot be had from the side file is -1, so it cannot be taken for one
            // that was read.
            EXPECT_EQ(info.value2, c->sideFile == S::Read ? 2 : -1) << row << ": the kind, a dip, as the side file gives it";
        }
    }
}

// Sample lines of ASCII data as an editor leaves them: the open names a line that does
// not follow the layout by its number (counted as an editor counts them) and what is
// wrong, before the record is chosen, and the reading names it in the same words;
// line ends of any kind, blank lines and text after the last sample read, and a last
// line the file's end cuts short is a file cut short, not a line at fault.
TEST(ComtradeAnalysis, AsciiSampleLinesAreNamedAtTheOpenAsTheReadingNamesThem)
{
    using D = ComtradeDamage;
    using Lines = std::vector<std::string>;
    struct Case {
        const char* name;
        void (*edit)(Lines& lines);  // the data file's lines, without their ends
        // An empty string ends the lines with CR LF except the last, which gets nothing. That
        // decides the verdict on a last line with too few fields: with its end it would be a
        // faulty line, without it the file is cut short and 639 samples remain.
        const char* end;             // what ends each line
        ComtradeDamage damage;
        std::int64_t first, second;
        std::string text;
    };
    // 640 samples of 8 analog and 2 digital channels: 12 fields; line n is sample n.
    const Case cases[] = {
        {"a field missing", [](Lines& l) { l[320].resize(l[320].rfind(',')); }, "\r\n", D::DataLineFields, 321, 11, "12"},
        {"a field too many", [](Lines& l) { l[320] += ",7"; }, "\r\n", D::DataLineFields, 321, 13, "12"},
        {"an empty field too many", [](Lines& l) { l[639] += ","; }, "\r\n", D::DataLineFields, 640, 13, "12"},
        {"the first line without its fields", [](Lines& l) { l[0] = "1"; }, "\r\n", D::DataLineFields, 1, 1, "12"},
        {"a digital state of two digits", [](Lines& l) { l[3].replace(l[3].rfind(','), 2, ",10"); }, "\r\n",
         D::DataLineState, 4, 2, "10"},
        {"a field missing, LF line ends", [](Lines& l) { l[1].resize(l[1].rfind(',')); }, "\n", D::DataLineFields, 2, 11,
         "12"},
        {"a field missing, CR line ends", [](Lines& l) { l[99].resize(l[99].rfind(',')); }, "\r", D::DataLineFields, 100,
         11, "12"},
        {"a field missing after a blank line", [](Lines& l) {
             l[199].resize(l[199].rfind(','));
             l.insert(l.begin() + 100, "");
         },
         "\r\n", D::DataLineFields, 201, 11, "12"},
        {"a blank line between samples", [](Lines& l) { l.insert(l.begin() + 100, ""); }, "\r\n", D::None, 0, 0, ""},
        {"text after the last sample", [](Lines& l) { l.push_back("end of record"); }, "\r\n", D::None, 0, 0, ""},
        {"the last line cut in its fields", [](Lines& l) { l[639].resize(l[639].rfind(',', l[639].rfind(',') - 1)); },
         "", D::DataShort, 639, 640, ""},
        {"the last line without its end", [](Lines&) {}, "", D::None, 0, 0, ""},
    };
    testsupport::TempDir dir;
    gen::ComtradeOptions options;
    options.format = gen::ComtradeFormat::Ascii;
    options.samples = 640;
    const std::string generated = gen::ComtradeDatBytes(options);
    for (const Case& c : cases) {
        Lines lines;
        // Splits at each CR LF and drops it, so that line n of the file is at index n - 1 for the
        // edits. Text after the last CR LF would be left out.
        for (std::size_t at = 0, end = 0; (end = generated.find("\r\n", at)) != std::string::npos; at = end + 2) {
            lines.push_back(generated.substr(at, end - at));
        }
        c.edit(lines);
        std::string dat;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // An empty end: the last line has none.
            dat += lines[i] + (*c.end != '\0' ? c.end : i + 1 < lines.size() ? "\r\n" : "");
        }
        // Writes the complete record first, for its configuration; only the data file is then
        // replaced by the edited lines.
        const fs::path cfg = WriteRecord(dir, options, c.name);
        dir.Write(std::string(c.name) + ".DAT", dat);
        const ComtradeRecordStatus expected =
            c.damage == D::None ? ComtradeRecordStatus{}
                                : ComtradeRecordStatus::Damaged(fs::path(cfg).replace_extension(".DAT"), c.damage, c.first,
                                                                c.second, c.text);
        EXPECT_EQ(CK7700ComtradeAnalysis::CheckRecord(cfg), expected) << c.name << ": at the open";
        CK7700ComtradeAnalysis reader;
        // ShowsData also holds for the file cut short, which loads with 639 samples, while IsRead
        // below admits only records without damage.
        EXPECT_EQ(reader.LoadFile(Wide(cfg), 0), expected.ShowsData() ? 1 : 0) << c.name;
        EXPECT_EQ(reader.GetStatus(), expected) << c.name << ": "
                                                << platform::WideToUtf8(ComtradeRecordStatusText(reader.GetStatus()));
        if (expected.IsRead()) {
            ASSERT_EQ(reader.GetSeries(4).size(), 640u) << c.name;
            // The last sample is the one to check, as a line miscounted or skipped earlier would
            // shift or lose it.
            EXPECT_EQ(reader.GetSeries(4)[639], Expected(options, 639, 3)) << c.name << ": the last sample of U4";
        }
    }
}

// A pipe or a folder in the place of one of a record's files: the record is refused
// at once (without its optional side file it loads), never held up by a pipe waiting
// for a writer that does not come.
TEST(ComtradeAnalysis, APipeOrAFolderInPlaceOfARecordsFileIsRefusedAtOnce)
{
    struct Case {
        const char* name;
        const char* extension;
        bool pipe;  // else a folder
        // The result LoadFile must give: 1 only for the side file, which a record can do without.
        int loads;
    };
    const Case cases[] = {
        {"the data file a pipe", ".DAT", true, 0},
        {"the configuration a pipe", ".CFG", true, 0},
        {"the side file a pipe", ".INF", true, 1},
        {"the data file a folder", ".DAT", false, 0},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        const fs::path cfg = WriteRecord(dir, gen::ComtradeOptions{}, c.name);
        const fs::path base = fs::path(cfg).replace_extension();
        const fs::path replaced = fs::path(base).concat(c.extension);
        // Both mkfifo and create_directory need the name to be free, and WriteRecord has just put
        // a regular file there.
        fs::remove(replaced);
        if (c.pipe) {
            ASSERT_EQ(::mkfifo(replaced.c_str(), 0600), 0) << c.name;
        } else {
            fs::create_directory(replaced);
        }
        // The record's base path: its configuration is looked up as any reader does.
        auto load = std::async(std::launch::async, [&] {
            CK7700ComtradeAnalysis reader;
            return reader.LoadFile(Wide(base), 0);
        });
        // The load runs in a thread of its own so that a hang can be seen as a timeout. This
        // relies on launch::async: a deferred task would not start until get(), and wait_for would
        // not report a timeout for it.
        if (load.wait_for(std::chrono::seconds(2)) == std::future_status::timeout) {
            // The failure is recorded and the test goes on to free the thread, since get() would
            // otherwise wait for good. Opening the pipe for writing without blocking fails while
            // no reader is waiting on it, so the attempt is repeated every 10 ms until the load
            // ends.
            ADD_FAILURE() << c.name << ": the load waits on the pipe";
            // A writer that comes and goes lets the waiting open return.
            while (load.wait_for(std::chrono::milliseconds(10)) == std::future_status::timeout) {
                ::close(::open(replaced.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
            }
        }
        EXPECT_EQ(load.get(), c.loads) << c.name;
    }
}

// A ".DAT" that holds fewer samples than the ".CFG" declares: the record is the
// samples it holds, nothing is made for the others, and the log says so. The event
// lasted what the configuration declares: (cycles - EWL - BWL) x 20 ms.
TEST(ComtradeAnalysis, DataShorterThanDeclaredGivesTheSamplesItHolds)
{
    struct Case {
        const char* name;
        gen::ComtradeDefect defect;
        std::uint32_t samples;
        // The whole samples in the data file. A sample cut in the middle does not count: data that
        // ends inside sample 161 holds 160.
        std::uint32_t held;
        std::int32_t duration;  // ms
    };
    // 320 declared samples are 5 cycles, fewer than the 14 taken off, and the duration is expected
    // as the negative -180 ms, not raised to 0. The 1664 samples are 26 cycles and give 240 ms.
    // The largest count gives 671088359 ms, which still fits 32 bits.
    const Case cases[] = {
        {"data ends inside sample 161 of 320", gen::ComtradeDefect::TruncatedDat, 320, 160, (5 - 14) * 20},
        {"data ends inside sample 833 of 1664", gen::ComtradeDefect::TruncatedDat, 1664, 832, (26 - 14) * 20},
        {"2^31 - 1 samples declared, 640 written", gen::ComtradeDefect::HugeSampleCount, 640, 640,
         static_cast<std::int32_t>((2147483647 / 64.0 - 14) * 20)},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        for (const auto format : {gen::ComtradeFormat::Ascii, gen::ComtradeFormat::Binary}) {
            const std::string row = std::string(c.name) + (format == gen::ComtradeFormat::Ascii ? ", ASCII" : ", BINARY");
            gen::ComtradeOptions options;
            options.format = format;
            options.samples = c.samples;
            options.defect = c.defect;
            CK7700ComtradeAnalysis reader;
            reader.SetMemoryLimit(std::uint64_t{64} << 20);  // far below what the declared count would take
            ForgetLoggedFaults();  // each row as an open of its own: a fault is logged once an open
            terminaltest::LogWatch log;
            ASSERT_EQ(reader.LoadFile(Wide(WriteRecord(dir, options, c.name)), 0), 1) << row;
            EXPECT_EQ(log.NewLines(), 1) << row << ": one line tells the record is short: " << log.NewText();
            EXPECT_EQ(reader.GetSampleCount(), c.held) << row;
            for (int kind = 1; kind <= 16; ++kind) {
                // Each group of eight series is four of samples followed by four of RMS: kind 12
                // gives 11 % 8 = 3, samples, and kind 13 gives 12 % 8 = 4, RMS.
                const bool rms = (kind - 1) % 8 >= 4;
                // Only whole cycles among the samples held give an RMS value: 160 samples give 2,
                // and the last 32 none.
                ASSERT_EQ(reader.GetSeries(kind).size(), rms ? c.held / 64 : c.held) << row << ", series " << kind;
            }
            EXPECT_EQ(reader.GetSeries(1)[c.held - 1], Expected(options, c.held - 1, 0)) << row;
            // Series 12 is the current of phase 4, the last channel of a sample, so a reader that
            // lost its place within the samples would show it here.
            EXPECT_EQ(reader.GetSeries(12)[c.held - 1], Expected(options, c.held - 1, 7)) << row;
            EXPECT_NEAR(reader.GetSeries(5).back(), ExpectedRms(options, c.held / 64 - 1, 64, 0), 1e-3) << row;
            // Counted from the declared samples and not from those held, unlike the sizes of the
            // series above.
            EXPECT_EQ(reader.GetEventDuration(), c.duration) << row;
        }
    }
}

}  // namespace
