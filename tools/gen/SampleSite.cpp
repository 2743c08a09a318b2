/*
 * Generates a fixed three-day recording of one site, in which the statistic, COMTRADE, waveform
 * and SOE data agree with each other. SiteValues is the common source: it gives the plausible
 * value of an item at a record, before any override. The transient list both marks extremes in the
 * statistic data and shapes the COMTRADE signals, and the alarm list takes its values and scenes
 * from the same records. SampleRecordAt ties them together by turning a time into a record index.
 * The damaged records and the copies reuse the first transient at other times.
 */
#include "tools/gen/SampleSite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "tools/gen/ComtradeRecord.h"
#include "tools/gen/ItemFiles.h"
#include "tools/gen/SoeFile.h"
#include "tools/gen/StatisticValues.h"

namespace gen {

namespace {

// Record 0 begins here. The dates of the transients, alarms and waveform record are written out
// separately and must stay within kDays of this start.
const DateTime kStart{2026, 11, 2, 0, 0, 0, 0};
constexpr int kDays = 3;
constexpr int kInterval = 60;  // seconds per statistic record
// The phase voltage the site's measurements sit at: a little above the nominal
// 220 V, as a transformer's low-voltage side runs.
constexpr double kSiteVoltage = 226.0;

// COMTRADE records of the terminal: 64 samples a cycle at 50 Hz, ten cycles before
// the event and four after it.
constexpr double kRate = 3200.0;
constexpr double kLineFrequency = 50.0;
constexpr int kCyclesBefore = 10, kCyclesAfter = 4;
// Equals kRate / kLineFrequency, 3200 / 50 = 64, so the three have to change together.
constexpr int kSamplesPerCycle = 64;

// Voltages and currents to THD, the voltage and current harmonics, the harmonic
// power's THD and DC, flicker and unbalance.
std::vector<std::uint32_t> SampleItems() { return ItemsIn({{1, 74}, {210, 261}, {397, 398}, {449, 461}}); }

// One value of the site's statistic data (a plausible one, before any override).
class SiteValues {
public:
    // Members are initialised in the order they are declared, so m_options must stay declared
    // before m_values, which is built from it.
    SiteValues() : m_options(BaseOptions()), m_values(m_options) {}

    float At(std::uint64_t record, std::uint32_t blockType, std::uint32_t item, std::uint32_t channel,
             std::uint32_t kind = 0) const
    {
        // ItemFloats covers all kinds of an item, so it is divided by the kinds to get the step
        // from one kind to the next. The item must be one of SampleItems for its position to mean
        // anything.
        const std::uint32_t channels = ItemFloats(item) / ItemKinds(item);
        return m_values.At(record, blockType, FloatIndexOf(m_options.items, item) + kind * channels + channel);
    }

    // Holds no overrides, so values read through this class are the undisturbed ones.
    // SampleStatisticOptions starts from the same options, which keeps the written folder in step
    // with what SiteValues reports.
    static StatisticFolderOptions BaseOptions()
    {
        StatisticFolderOptions options;
        options.items = SampleItems();
        // 3 days x 86400 s / 60 s = 4320 records.
        options.records = static_cast<std::uint64_t>(kDays) * 86400 / kInterval;
        options.blockCountPerFile = 300;
        options.filesPerFolder = 10;
        options.timePlot = kInterval;
        options.startYear = kStart.year;
        options.startMonth = kStart.month;
        options.startDay = kStart.day;
        options.realisticValues = true;
        options.plausibleVoltage = kSiteVoltage;
        options.recordSet = SampleRecordSet();
        options.place = L"城南配电房 1号变压器 0.38kV进线";
        return options;
    }

private:
    StatisticFolderOptions m_options;
    ValueSource m_values;
};

constexpr std::uint32_t kBlockMaximum = 0, kBlockMinimum = 1, kBlockAverage = 2;
constexpr std::uint32_t kVoltageRms = 1, kVoltageHalfRms = 5, kCurrentRms = 8, kCurrentHalfRms = 12;
constexpr int kSwell = 1, kDip = 2, kInrush = 4;

// The RMS of a 200 ms window that holds `durationMs` at `factor` times the value.
double WindowFactor(double factor, int durationMs)
{
    // An event longer than the window fills it completely, and the result is then the factor
    // itself.
    const double inside = std::min(durationMs, 200);
    // RMS values combine by their squares, weighted by time. For 120 ms at 0.62 this is
    // sqrt((0.3844 x 120 + 80) / 200), about 0.794, so the window shows a shallower dip than the
    // half cycle does.
    return std::sqrt((factor * factor * inside + (200.0 - inside)) / 200.0);
}

float Rounded(double value) { return static_cast<float>(std::round(value * 1000.0) / 1000.0); }

// The statistic extremes a transient leaves in its minute: the half-cycle RMS and
// the 200 ms RMS of the phase it hit (of every phase's current for an inrush).
std::vector<StatisticOverride> TransientMarks(const SiteValues& values)
{
    std::vector<StatisticOverride> marks;
    for (const SampleTransient& t : SampleTransients()) {
        const std::uint64_t record = SampleRecordAt(t.start);
        const bool inrush = t.kind == kInrush;
        // A dip shows in the minimum of its minute, a swell or an inrush in the maximum.
        const std::uint32_t blockType = t.kind == kDip ? kBlockMinimum : kBlockMaximum;
        const std::uint32_t rms = inrush ? kCurrentRms : kVoltageRms;
        const std::uint32_t half = inrush ? kCurrentHalfRms : kVoltageHalfRms;
        for (std::uint32_t channel = 0; channel < 3; ++channel) {
            // Phases of a transient count from 1, channels from 0. A dip or swell marks one
            // channel, an inrush all three.
            if (!inrush && channel != static_cast<std::uint32_t>(t.phase - 1)) {
                continue;
            }
            // The factor applies to the minute's average, the normal level, and not to the extreme
            // that is being replaced.
            const double base = values.At(record, kBlockAverage, rms, channel);
            // The half-cycle value takes the full factor because even the shortest transient, 40
            // ms, covers whole half cycles of 10 ms. The 200 ms value on the next line is softened
            // by the part of the window outside the event.
            marks.push_back({record, half, channel, blockType, Rounded(base * t.factor)});
            marks.push_back({record, rms, channel, blockType, Rounded(base * WindowFactor(t.factor, t.durationMs))});
        }
    }
    return marks;
}

// The voltages and currents of the site around a transient, in volts and amperes:
// the statistic averages of its minute, the phases 120 degrees apart, the currents
// lagging by the power factor's angle.
ComtradeOptions TransientRecord(const SiteValues& values, const SampleTransient& t)
{
    ComtradeOptions options;
    options.sampleRate = kRate;
    options.lineFrequency = kLineFrequency;
    options.digitalChannels = 0;
    constexpr int before = kCyclesBefore * kSamplesPerCycle;
    // One cycle lasts 20 ms at 50 Hz. A dip of 120 ms takes 120 x 64 / 20 = 384 samples, and the
    // record 640 + 384 + 256 = 1280.
    const int during = t.durationMs * kSamplesPerCycle / 20;
    options.samples = static_cast<std::uint32_t>(before + during + kCyclesAfter * kSamplesPerCycle);
    // Ten cycles are 200 ms, so sample 640, the first of the event, falls exactly on the trigger
    // time.
    options.first = AddMilliseconds(t.start, -kCyclesBefore * 20);
    options.trigger = t.start;
    options.triggerMicroseconds = 0;
    options.voltageA = 400.0f / 32000.0f;
    options.currentA = 200.0f / 32000.0f;
    options.voltageRatio = "380,380";
    options.currentRatio = "200,5";
    options.station = L"城南配电房";
    options.infFirst = t.kind;
    options.infSecond = t.phase;
    const std::uint64_t record = SampleRecordAt(t.start);
    // Entries 0 to 3 are voltages and 4 to 7 currents, the same numbering the signal function
    // receives as its channel.
    double rms[8] = {};
    for (std::uint32_t c = 0; c < 4; ++c) {
        rms[c] = values.At(record, kBlockAverage, kVoltageRms, c);
        rms[4 + c] = values.At(record, kBlockAverage, kCurrentRms, c);
    }
    // A power factor of 0.95 is an angle of about 18.2 degrees.
    const double lag = std::acos(0.95);
    // Everything is captured by value, the transient included, because the function is called
    // after the locals here are gone.
    options.signal = [rms, t, during, lag](std::uint32_t sample, int channel) {
        // Phase 2 lags phase 1 by 120 degrees and phase 3 leads it by as much; the fourth channel
        // has no shift.
        static constexpr double kOffset[] = {0.0, -2.0 * std::numbers::pi / 3, 2.0 * std::numbers::pi / 3, 0.0};
        const int phase = channel % 4;
        const bool current = channel >= 4;
        double amplitude = rms[channel] * std::numbers::sqrt2;
        const bool during_event = static_cast<int>(sample) >= before && static_cast<int>(sample) < before + during;
        // An inrush scales the three phase currents and leaves the voltages alone; other kinds
        // scale only the voltage of the phase they hit. The fourth voltage and current are not
        // scaled.
        if (during_event && phase < 3 &&
            (t.kind == kInrush ? current : !current && phase == t.phase - 1)) {
            amplitude *= t.factor;
        }
        // Sample 64 completes one turn. The angle does not depend on the event, so only the
        // amplitude steps at its edges and the phase runs on.
        const double angle = 2.0 * std::numbers::pi * kLineFrequency * sample / kRate + kOffset[phase] -
                             (current ? lag : 0.0);
        return amplitude * std::sin(angle);
    };
    return options;
}

// The scene a terminal keeps with an alarm: the statistic averages of its minute,
// word by word as the scene view reads them.
std::vector<float> AlarmScene(const SiteValues& values, std::uint64_t record)
{
    struct Words {
        std::size_t first;
        std::uint32_t item;
        std::uint32_t kind;
        std::uint32_t count;
    };
    // Each row copies `count` channels of an item and kind to consecutive words. The row 56, 25,
    // 2, 4 puts channels 0 to 3 of item 25, kind 2, into words 56 to 59. Rows must not overlap or
    // reach past the scene's 116 words.
    static constexpr Words kWords[] = {
        {0, 1, 0, 4},    {4, 8, 0, 4},    {8, 2, 0, 4},    {12, 9, 0, 4},   {16, 3, 0, 4},   {20, 10, 0, 4},
        {24, 4, 0, 4},   {28, 11, 0, 4},  {32, 5, 0, 4},   {36, 12, 0, 4},  {40, 25, 0, 4},  {44, 212, 0, 4},
        {48, 6, 0, 4},   {52, 13, 0, 4},  {56, 25, 2, 4},  {60, 212, 2, 4}, {64, 7, 0, 1},   {65, 14, 0, 4},
        {69, 16, 0, 4},  {73, 15, 0, 4},  {77, 18, 0, 4},  {81, 17, 0, 4},  {85, 22, 0, 4},  {89, 23, 0, 4},
        {93, 210, 0, 4}, {100, 457, 0, 1}, {101, 455, 0, 1}, {102, 456, 0, 1}, {103, 460, 0, 1},
        {104, 458, 0, 1}, {105, 459, 0, 1}, {106, 461, 0, 4}, {110, 452, 0, 3},
    };
    // Words 97 to 99 and 113 to 115 have no row in the table and stay 0.
    std::vector<float> scene(116, 0.0f);
    for (const Words& w : kWords) {
        for (std::uint32_t c = 0; c < w.count; ++c) {
            scene[w.first + c] = values.At(record, kBlockAverage, w.item, c, w.kind);
        }
    }
    return scene;
}

}  // namespace

RecordSet SampleRecordSet()
{
    // Fields not set here keep the defaults of RecordSet. The ratio texts must match their sides:
    // 380 / 380 gives 1.000 and 200 / 5 gives 40.000, the latter also used by SampleWaveRecord.
    RecordSet set;
    set.pt1 = L"1.000";
    set.pt1Left = L"380";
    set.pt1Right = L"380";
    set.ct1 = L"40.000";
    set.ct1Left = L"200";
    set.ct1Right = L"5";
    set.u = L"220";
    set.pt = L"380V/380V";
    set.ct = L"200A/5A";
    set.mva = L"10";
    return set;
}

const std::vector<SampleTransient>& SampleTransients()
{
    // Built once on the first call, so the returned reference stays valid for the rest of the
    // program. The order matters: the dip at the front is the pattern for the copies and the
    // damaged records.
    static const std::vector<SampleTransient> transients = {
        {{2026, 11, 2, 10, 17, 23, 250}, kDip, 2, 120, 0.62},     // a fault on a neighbouring feeder
        {{2026, 11, 3, 7, 58, 41, 600}, kInrush, 1, 300, 3.5},    // a pump motor starting
        {{2026, 11, 4, 16, 42, 5, 80}, kSwell, 3, 40, 1.12},      // a large load switched off
    };
    return transients;
}

const std::vector<SampleAlarm>& SampleAlarms()
{
    constexpr std::uint32_t kCurrentHigh = 4, kCurrentThd = 10, kCurrentThdItem = 210;
    // The phase counts from 0 here, unlike in SampleTransient, because it is used directly as a
    // channel. Every start has a later end of the same type and phase, such as phase 0 from 11:46
    // to 14:02 on the first day.
    static const std::vector<SampleAlarm> alarms = {
        // The midday load takes the currents over their limit, and the current THD with them.
        {{2026, 11, 2, 11, 46, 0, 0}, kCurrentHigh, 0, true, kCurrentRms},
        {{2026, 11, 2, 14, 2, 0, 0}, kCurrentHigh, 0, false, kCurrentRms},
        {{2026, 11, 3, 12, 5, 0, 0}, kCurrentHigh, 1, true, kCurrentRms},
        {{2026, 11, 3, 12, 20, 0, 0}, kCurrentThd, 0, true, kCurrentThdItem},
        {{2026, 11, 3, 13, 10, 0, 0}, kCurrentThd, 0, false, kCurrentThdItem},
        {{2026, 11, 3, 13, 31, 0, 0}, kCurrentHigh, 1, false, kCurrentRms},
        {{2026, 11, 4, 12, 15, 0, 0}, kCurrentHigh, 2, true, kCurrentRms},
        {{2026, 11, 4, 13, 40, 0, 0}, kCurrentHigh, 2, false, kCurrentRms},
    };
    return alarms;
}

std::uint64_t SampleRecordAt(const DateTime& time)
{
    // The division drops the part of a minute: 2 November 10:17:23.250 is 37043250 ms after the
    // start and gives record 617. A time a minute or more before kStart would turn into a huge
    // index, so times must not lie before it.
    return static_cast<std::uint64_t>(MillisecondsBetween(kStart, time) / (1000 * kInterval));
}

StatisticFolderOptions SampleStatisticOptions()
{
    StatisticFolderOptions options = SiteValues::BaseOptions();
    // The marks are worked out from a fresh SiteValues, which knows no overrides, so a transient
    // is scaled from the normal level and not from another mark.
    options.overrides = TransientMarks(SiteValues());
    return options;
}

bool WriteSampleStatisticFolder(const std::filesystem::path& folder)
{
    return WriteStatisticFolder(folder, SampleStatisticOptions());
}

bool WriteSampleComtrade(const std::filesystem::path& folder)
{
    const SiteValues values;
    for (const SampleTransient& t : SampleTransients()) {
        const ComtradeOptions options = TransientRecord(values, t);
        // The name comes from the first sample, not the trigger: the dip at 10:17:23.250 is named
        // after 10:17:23.050.
        if (!WriteComtradeRecord(folder / "COMTRADE" / "001" / ComtradeRecordName("TR", options.first), options)) {
            return false;
        }
    }
    return true;
}

bool WriteSampleComtradeCopies(const std::filesystem::path& folder, int count)
{
    constexpr int kPerFolder = 300;
    const SiteValues values;
    const SampleTransient& original = SampleTransients().front();
    // Apart by whole seconds, so no copy takes a name of the sample's records.
    const std::int64_t spanMs = static_cast<std::int64_t>(kDays) * 86400 * 1000 - 2 * 60 * 1000;
    // Rounded down to whole seconds. The span is 259080 s, so 1000 copies lie 259 s apart, and the
    // step stays at least a second up to 259080 copies. A count of 0 skips the division.
    const std::int64_t stepMs = count > 0 ? spanMs / count / 1000 * 1000 : 0;
    for (int i = 0; i < count; ++i) {
        SampleTransient copy = original;
        // A minute is kept free at both ends of the recording, so the 200 ms before the first copy
        // still lie inside it.
        copy.start = AddMilliseconds(kStart, 60 * 1000 + stepMs * i);
        const ComtradeOptions options = TransientRecord(values, copy);
        char subFolder[16];
        // Numbering starts at 002 because 001 holds the sample's own records. Copies 0 to 299 go
        // to 002, and copy 300 opens 003.
        std::snprintf(subFolder, sizeof subFolder, "%03d", 2 + i / kPerFolder);
        if (!WriteComtradeRecord(folder / "COMTRADE" / subFolder / ComtradeRecordName("TR", options.first), options)) {
            return false;
        }
    }
    return true;
}

const std::vector<SampleDamagedRecord>& SampleDamagedRecords()
{
    using D = ComtradeDefect;
    constexpr ComtradeFormat kBinary = ComtradeFormat::Binary;
    constexpr ComtradeFormat kAscii = ComtradeFormat::Ascii;
    // Each entry pairs a description with a defect and the data format it is applied to. Defects
    // that drop a text line or change its fields need ASCII data. The order also fixes the time
    // and the place in the result that WriteDamagedComtrade gives each record.
    static const std::vector<SampleDamagedRecord> records = {
        {"random bytes", D::RandomCfg, kBinary},
        {"cut to 120 bytes", D::CutCfg, kBinary},
        {"99999 channels", D::HugeChannelCount, kBinary},
        {"-5 channels", D::NegativeChannelCount, kBinary},
        {"total not analog plus digital", D::WrongTotal, kBinary},
        {"99999 digital channels", D::HugeDigitalCount, kBinary},
        {"sample rate 0", D::ZeroSampleRate, kBinary},
        {"ASCII declared over binary data", D::AsciiOverBinary, kBinary},
        {"gain 1e308", D::HugeGain, kBinary},
        {"data file missing", D::MissingDat, kBinary},
        {"data file short", D::TruncatedDat, kBinary},
        {"data file of another layout", D::DatOtherLayout, kBinary},
        {"gain abc", D::TextGain, kBinary},
        {"gain 0", D::ZeroGain, kBinary},
        {"gain abc on every channel", D::TextGains, kBinary},
        {"ASCII data short by its last line", D::DatLastLineMissing, kAscii},
        {"ASCII data short by 40 %", D::DatFortyPercentShort, kAscii},
        {"32-bit data of the 2013 layout", D::Binary32Layout, kBinary},
        {"side file missing", D::MissingInf, kBinary},
        {"side file random bytes", D::RandomInf, kBinary},
        {"a folder in place of the side file", D::FolderInf, kBinary},
        {"0x8000 in 20 samples of U1 and I1", D::SamplesNotMeasured, kBinary},
        {"0x8000 in every voltage sample", D::NoVoltageMeasured, kBinary},
        {"ASCII 99999 in 20 samples of U1", D::VoltageSamplesNotMeasured, kAscii},
        {"first-sample date 31/02", D::FirstDateNotInMonth, kBinary},
        {"trigger time 24:00:00", D::TriggerHour24, kBinary},
        {"offset abc", D::TextOffset, kBinary},
        {"two sample rates", D::TwoSampleRates, kBinary},
        {"ASCII line with a field missing", D::DatLineFieldMissing, kAscii},
        {"ASCII line with a field too many", D::DatLineFieldExtra, kAscii},
        {"side file kind 2x", D::InfKindNotNumber, kBinary},
    };
    return records;
}

std::vector<std::filesystem::path> WriteSampleDamagedComtrade(const std::filesystem::path& folder)
{
    // With 31 records ten minutes apart the last starts at 07:00, before the inrush of that
    // morning at 07:58.
    return WriteDamagedComtrade(folder, DateTime{2026, 11, 3, 2, 0, 0, 0}, 10 * 60 * 1000);
}

std::vector<std::filesystem::path> WriteDamagedComtrade(const std::filesystem::path& folder, const DateTime& first,
                                                        std::int64_t apartMs)
{
    const SiteValues values;
    std::vector<std::filesystem::path> written;
    std::int64_t at = 0;
    for (const SampleDamagedRecord& damaged : SampleDamagedRecords()) {
        // Apart from its time, every record begins as the same dip, so its defect and format are
        // what set it apart from the others.
        SampleTransient transient = SampleTransients().front();
        transient.start = AddMilliseconds(first, at);
        at += apartMs;
        ComtradeOptions options = TransientRecord(values, transient);
        options.defect = damaged.defect;
        options.format = damaged.format;
        // Folder 100 keeps these records away from the sample's folder 001.
        // WriteSampleComtradeCopies counts up from 002 and reaches 100 only after 98 x 300 = 29400
        // copies.
        const std::filesystem::path base =
            folder / "COMTRADE" / "100" / ComtradeRecordName("TR", options.first);
        if (!WriteComtradeRecord(base, options)) {
            // One failure gives an empty list, though records written before it remain on disk. A
            // full list has the order of SampleDamagedRecords, so an index fits both.
            return {};
        }
        // The += operator appends to the name without a separator, where / would make a subfolder.
        // It works on a copy, since base is const.
        written.push_back(std::filesystem::path(base) += ".CFG");
    }
    return written;
}

WaveRecordOptions SampleWaveRecord()
{
    // Ten seconds at the terminal's rate, taken at the statistic averages of their
    // minute: the voltages measured directly, the currents through the 200/5 A
    // transformers.
    constexpr DateTime kTaken{2026, 11, 3, 9, 30, 0, 0};
    WaveRecordOptions options = ThreePhaseWaveRecord(25600, 10.0);
    options.writeExpected = false;
    options.year = static_cast<std::uint16_t>(kTaken.year);
    options.month = static_cast<std::uint16_t>(kTaken.month);
    options.day = static_cast<std::uint16_t>(kTaken.day);
    options.hour = static_cast<std::uint16_t>(kTaken.hour);
    options.minute = static_cast<std::uint16_t>(kTaken.minute);
    options.second = static_cast<std::uint16_t>(kTaken.second);
    options.millisecond = static_cast<std::uint16_t>(kTaken.millisecond);
    options.nominalVoltage = 220.0f;
    // The 200/5 A transformer ratio, the same 40 that SampleRecordSet gives as text.
    options.currentRatio = 40.0f;
    const SiteValues values;
    const std::uint64_t record = SampleRecordAt(kTaken);
    // Brings a signal to a wanted level by its first tone, which is taken as the fundamental and
    // must have an RMS above 0. All tones get the same factor, so the harmonics keep their share:
    // from 100 to 226 every tone grows by 2.26.
    const auto scale = [](WaveSignal& signal, double fundamental) {
        const double factor = fundamental / signal.tones.front().rms;
        for (WaveTone& tone : signal.tones) {
            tone.rms *= factor;
        }
        return factor;
    };
    double currentFactor = 1.0;
    // Signals 0 to 2 are the phase voltages and 4 to 6 the phase currents. After the loop
    // currentFactor holds the factor of the third phase.
    for (std::uint32_t p = 0; p < 3; ++p) {
        scale(options.signals[p], values.At(record, kBlockAverage, kVoltageRms, p));
        currentFactor = scale(options.signals[4 + p], values.At(record, kBlockAverage, kCurrentRms, p));
    }
    // The fourth current gets no level of its own from the statistic data; it follows the third
    // phase's factor so that it stays in proportion to the currents.
    for (WaveTone& tone : options.signals[7].tones) {
        tone.rms *= currentFactor;
    }
    return options;
}

std::filesystem::path SampleWaveRecordFolder(const std::filesystem::path& sample)
{
    // Taking the time from the record's own options keeps folder name and content together. The
    // name here is "20261103_093000".
    const WaveRecordOptions options = SampleWaveRecord();
    char name[32];
    std::snprintf(name, sizeof name, "%04u%02u%02u_%02u%02u%02u", unsigned(options.year), unsigned(options.month),
                  unsigned(options.day), unsigned(options.hour), unsigned(options.minute), unsigned(options.second));
    return sample / "WAVE" / name;
}

bool WriteSampleWaveRecord(const std::filesystem::path& folder)
{
    return WriteWaveRecord(SampleWaveRecordFolder(folder), SampleWaveRecord());
}

bool WriteSampleSoe(const std::filesystem::path& folder)
{
    const SiteValues values;
    std::vector<SampleAlarm> alarms = SampleAlarms();
    // Puts the earliest alarm first: a positive distance from a to b means that a lies before b.
    // Alarms at the same time keep their order in the list.
    std::stable_sort(alarms.begin(), alarms.end(), [](const SampleAlarm& a, const SampleAlarm& b) {
        return MillisecondsBetween(a.time, b.time) > 0;
    });
    std::vector<SoeBlock> blocks;
    for (const SampleAlarm& alarm : alarms) {
        const std::uint64_t record = SampleRecordAt(alarm.time);
        const DateTime& t = alarm.time;
        SoeBlock block;
        // The weekday stands between month and day, so 2 November 2026, a Monday, begins 2026, 11,
        // 1, 2.
        block.time = {static_cast<std::uint16_t>(t.year),   static_cast<std::uint16_t>(t.month),
                      static_cast<std::uint16_t>(DayOfWeek(t)), static_cast<std::uint16_t>(t.day),
                      static_cast<std::uint16_t>(t.hour),   static_cast<std::uint16_t>(t.minute),
                      static_cast<std::uint16_t>(t.second), static_cast<std::uint16_t>(t.millisecond)};
        // A start reports the highest value of its minute, an end the average.
        const float value =
            values.At(record, alarm.starts ? kBlockMaximum : kBlockAverage, alarm.item, alarm.phase);
        std::uint32_t bits = 0;
        // The record holds 32-bit words, so the value is stored as the bit pattern of the float
        // and not converted to an integer.
        std::memcpy(&bits, &value, sizeof bits);
        SoeRecordWords words;
        // The words are the type, 1 for a start or 0 for an end, the phase from 0, an unused 0 and
        // the value's bits.
        words.w = {alarm.type, alarm.starts ? 1u : 0u, alarm.phase, 0, bits};
        block.records.push_back(words);
        // The scene holds averages for starts as well, so a start's reported maximum can lie above
        // the same quantity in its scene.
        block.scene = AlarmScene(values, record);
        blocks.push_back(block);
    }
    return WriteSoeFile(folder / "SOE" / "K7700.soe", blocks);
}

}  // namespace gen
