// Samples a recorder did not measure (the BINARY word 0x8000, the ASCII field 99999)
// are no value: gaps in the waveform and in the RMS of their cycles, left out of the
// event's figures, and named by the record's status; a record without any measured
// voltage is damaged.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "TerminalTestSupport.h"
#include "core/ZVResourceManager.h"
#include "platform/base/DataFile.h"
#include "platform/base/Encoding.h"
#include "platform/base/ProgramFolder.h"
#include "terminal/ComtradeDataManager.h"
#include "terminal/ComtradeEventFigures.h"
#include "terminal/ComtradeFile.h"
#include "terminal/ComtradeMissingSamples.h"
#include "terminal/K7700ComtradeAnalysis.h"
#include "terminal/SimpleDataManager.h"
#include "tests/support/ComtradeRecordStatusPrint.h"
#include "tests/support/TempDir.h"
#include "tools/gen/ComtradeRecord.h"

namespace {

namespace fs = std::filesystem;
using terminaltest::Wide;

constexpr std::uint32_t kFirstMissing = 100;  // in the second cycle of 64 samples
constexpr std::uint32_t kMissingCount = 20;

bool InGap(std::uint32_t sample)
{
    return sample >= kFirstMissing && sample < kFirstMissing + kMissingCount;
}

using MissingWhere = bool (*)(std::uint32_t sample, int channel);

// A record of 640 samples in `dir`, the samples `missing` gives written as the code;
// its base path.
fs::path WriteUnmeasuredRecord(const testsupport::TempDir& dir, gen::ComtradeOptions& options, gen::ComtradeFormat format,
                               MissingWhere missing)
{
    options.format = format;
    options.samples = 640;
    options.missing = missing;
    const fs::path base = dir / "rec";
    EXPECT_TRUE(gen::WriteComtradeRecord(base, options));
    return base;
}

TEST(ComtradeMissingSamples, AreGapsNamedByTheStatusAndLeftOutOfTheFigures)
{
    struct Case {
        const char* name;
        gen::ComtradeFormat format;
        MissingWhere missing;
        ComtradeDamage damage;
        std::int64_t instants;
        std::string channels;
    };
    const Case cases[] = {
        {"BINARY 0x8000 in U1 and I1", gen::ComtradeFormat::Binary,
         [](std::uint32_t s, int c) { return (c == 0 || c == 4) && InGap(s); }, ComtradeDamage::SamplesMissing,
         kMissingCount, "U1, I1"},
        {"ASCII 99999 in U1", gen::ComtradeFormat::Ascii, [](std::uint32_t s, int c) { return c == 0 && InGap(s); },
         ComtradeDamage::SamplesMissing, kMissingCount, "U1"},
        {"BINARY 0x8000 in U2 and in U3 at other samples", gen::ComtradeFormat::Binary,
         [](std::uint32_t s, int c) { return (c == 1 && InGap(s)) || (c == 2 && InGap(s - 10)); },
         ComtradeDamage::SamplesMissing, kMissingCount + 10, "U2, U3"},
        {"BINARY 0x8000 in every voltage sample", gen::ComtradeFormat::Binary,
         [](std::uint32_t, int c) { return c < 4; }, ComtradeDamage::NoVoltageValue, 0, ""},
        {"ASCII 99999 in every voltage sample", gen::ComtradeFormat::Ascii, [](std::uint32_t, int c) { return c < 4; },
         ComtradeDamage::NoVoltageValue, 0, ""},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gen::ComtradeOptions options;
        const fs::path base = WriteUnmeasuredRecord(dir, options, c.format, c.missing);
        const fs::path cfg = fs::path(base).concat(".CFG");
        const fs::path dat = fs::path(base).concat(".DAT");

        CK7700ComtradeAnalysis reader;
        const bool shown = c.damage == ComtradeDamage::SamplesMissing;
        ASSERT_EQ(reader.LoadFile(Wide(cfg), 0), shown ? 1 : 0);
        EXPECT_EQ(reader.GetStatus(), ComtradeRecordStatus::Damaged(dat, c.damage, c.instants, 0, c.channels));
        EXPECT_EQ(reader.GetStatus().ShowsData(), shown);
        if (!shown) {
            EXPECT_TRUE(reader.GetSeries(1).empty());
            EXPECT_FALSE(ReadComtradeEventFigures(reader, {cfg, dat, {}}).Read());
            continue;
        }
        // Each channel: no value exactly where the file says none was measured, and
        // no RMS value for the cycles those samples fall in.
        for (int channel = 0; channel < 8; ++channel) {
            const int series = channel < 4 ? 1 + channel : 9 + channel - 4;
            const auto samples = reader.GetSeries(series);
            const auto rms = reader.GetSeries(series + 4);
            ASSERT_EQ(samples.size(), options.samples);
            ASSERT_EQ(rms.size(), options.samples / 64);
            for (std::uint32_t i = 0; i < options.samples; ++i) {
                ASSERT_EQ(std::isnan(samples[i]), c.missing(i, channel)) << "channel " << channel + 1 << ", sample " << i;
            }
            for (std::uint32_t cycle = 0; cycle < rms.size(); ++cycle) {
                bool gap = false;
                for (std::uint32_t i = cycle * 64; i < (cycle + 1) * 64; ++i) {
                    gap = gap || c.missing(i, channel);
                }
                EXPECT_EQ(std::isnan(rms[cycle]), gap) << "channel " << channel + 1 << ", cycle " << cycle;
            }
        }
        // The waveform pane's source walks a sample without value as a gap.
        CComtradeDataManager source;
        ASSERT_EQ(reader.GetData(0, 0, 0, 0, 1, reinterpret_cast<QueryWord>(&source)), 1);
        const double low = -1000.0;
        const double high = 1000.0;
        source.SetYRange(&low, &high);
        for (const std::uint32_t at : {kFirstMissing - 1, kFirstMissing, kFirstMissing + kMissingCount}) {
            std::int64_t index = at;
            std::int64_t position = 0;
            ASSERT_TRUE(source.GetNext(&index, &position));
            EXPECT_EQ(position == kNoValuePosition, c.missing(at, 0)) << "sample " << at;
        }
        // The event's figures: the extremes of the cycles measured, as a record
        // without the gap gives them.
        const CComtradeRecordFigures figures = ReadComtradeEventFigures(reader, {cfg, dat, {}});
        ASSERT_TRUE(figures.Read());
        EXPECT_EQ(figures.figures.partial, ComtradeRecordStatus::Damaged(dat, c.damage, c.instants, 0, c.channels));
        gen::ComtradeOptions whole = options;
        whole.missing = nullptr;
        ASSERT_TRUE(gen::WriteComtradeRecord(dir / "whole", whole));
        const CComtradeRecordFigures measured = ReadComtradeEventFigures(reader, {dir / "whole.CFG", dir / "whole.DAT", {}});
        ASSERT_TRUE(measured.Read());
        for (std::size_t phase = 0; phase < 3; ++phase) {
            EXPECT_TRUE(std::isfinite(figures.figures.lowest[phase])) << phase;
            EXPECT_NEAR(figures.figures.lowest[phase], measured.figures.lowest[phase], 0.02) << phase;
            EXPECT_NEAR(figures.figures.highest[phase], measured.figures.highest[phase], 0.02) << phase;
        }
        EXPECT_EQ(figures.figures.duration, measured.figures.duration);
    }
}

// One value not measured is found wherever it stands: first, last, either side of
// where the channels are looked at a block at a time, and in the samples after the
// last whole block; the channels' lengths differ and only the common samples count.
TEST(ComtradeMissingSamples, OneValueNotMeasuredIsFoundWhereverItStands)
{
    const fs::path dat = "rec.DAT";
    struct Case {
        std::size_t samples;
        std::size_t channel;
        std::size_t at;
        const char* name;
    };
    const Case cases[] = {
        {200, 0, 0, "U1"},  {200, 1, 63, "U2"},  {200, 5, 64, "I2"}, {200, 7, 127, "I4"},
        {200, 3, 128, "U4"}, {200, 6, 199, "I3"}, {64, 2, 63, "U3"},  {5, 4, 4, "I1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.samples) + " samples, channel " + c.name + " at " + std::to_string(c.at));
        std::array<std::vector<float>, kComtradeSampledChannels> values;
        std::array<std::span<const float>, kComtradeSampledChannels> channels;
        for (std::size_t k = 0; k < values.size(); ++k) {
            // A longer channel's samples beyond the others' are no part of the record.
            values[k].assign(c.samples + (k == 1 ? 3 : 0), 1.0f);
            channels[k] = values[k];
        }
        values[1].back() = NAN;
        EXPECT_EQ(ComtradeMissingSamplesStatus(dat, channels), ComtradeRecordStatus{});
        values[c.channel][c.at] = NAN;
        EXPECT_EQ(ComtradeMissingSamplesStatus(dat, channels),
                  ComtradeRecordStatus::Damaged(dat, ComtradeDamage::SamplesMissing, 1, 0, c.name));
    }
}

// The open's look at a record (which scans its data file for the code and decodes
// nothing where the code does not stand) names its samples not measured as a reading of
// it does: the same status, also where the code's digits stand in a value that is no
// code, or in a channel the reading does not take.
TEST(ComtradeMissingSamples, TheOpensLookNamesThemAsTheReadingDoes)
{
    struct Case {
        const char* name;
        gen::ComtradeFormat format;
        int analogChannels;
        MissingWhere missing;
        const char* datField;  // written in U1 of sample 5 instead of its value; null: none
        ComtradeDamage damage;
    };
    const Case cases[] = {
        {"BINARY 0x8000 in I4 alone", gen::ComtradeFormat::Binary, 8, [](std::uint32_t s, int c) { return c == 7 && InGap(s); },
         nullptr, ComtradeDamage::SamplesMissing},
        {"BINARY 0x8000 in a ninth channel the reading does not take", gen::ComtradeFormat::Binary, 9,
         [](std::uint32_t s, int c) { return c == 8 && InGap(s); }, nullptr, ComtradeDamage::None},
        {"BINARY 0x8000 in every voltage sample but one", gen::ComtradeFormat::Binary, 8,
         [](std::uint32_t s, int c) { return c < 4 && !(c == 2 && s == 639); }, nullptr, ComtradeDamage::SamplesMissing},
        {"ASCII -99999, a value", gen::ComtradeFormat::Ascii, 8, nullptr, "-99999", ComtradeDamage::None},
        {"ASCII 199999, a value", gen::ComtradeFormat::Ascii, 8, nullptr, "199999", ComtradeDamage::None},
        {"ASCII 099999, the code", gen::ComtradeFormat::Ascii, 8, nullptr, "099999", ComtradeDamage::SamplesMissing},
        {"ASCII 99999 in every current sample", gen::ComtradeFormat::Ascii, 8,
         [](std::uint32_t, int c) { return c >= 4; }, nullptr, ComtradeDamage::SamplesMissing},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gen::ComtradeOptions options;
        options.analogChannels = c.analogChannels;
        const fs::path base = WriteUnmeasuredRecord(dir, options, c.format, c.missing);
        const fs::path cfg = fs::path(base).concat(".CFG");
        if (c.datField != nullptr) {
            std::string dat = gen::ComtradeDatBytes(options);
            std::size_t field = dat.find("\r\n5,") + 2;
            for (int comma = 0; comma < 2; ++comma) {
                field = dat.find(',', field) + 1;
            }
            dat.replace(field, dat.find(',', field) - field, c.datField);
            dir.Write("rec.DAT", dat);
        }
        CK7700ComtradeAnalysis reader;
        reader.LoadFile(Wide(cfg), 0);
        EXPECT_EQ(reader.GetStatus().damage, c.damage);
        EXPECT_EQ(CK7700ComtradeAnalysis::CheckRecord(cfg), reader.GetStatus());
    }
}

// A data file cut or replaced after it was checked, while the open looks for the code
// in it: named as a data file changed while it was read, never as one without the code.
TEST(ComtradeMissingSamples, ADataFileCutOrReplacedWhileItIsScannedIsNamedChanged)
{
    struct Case {
        const char* name;
        gen::ComtradeFormat format;
        bool replaced;  // else cut to half
    };
    const Case cases[] = {
        {"BINARY cut", gen::ComtradeFormat::Binary, false},
        {"ASCII cut", gen::ComtradeFormat::Ascii, false},
        {"ASCII replaced by another file", gen::ComtradeFormat::Ascii, true},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gen::ComtradeOptions options;
        const fs::path base = WriteUnmeasuredRecord(dir, options, c.format,
                                                    [](std::uint32_t s, int channel) { return channel == 0 && InGap(s); });
        const fs::path dat = fs::path(base).concat(".DAT");
        CComtradeFile file;
        ASSERT_TRUE(file.ReadConfiguration(fs::path(base).concat(".CFG")));
        const platform::DataFile data(dat);
        ASSERT_TRUE(file.CheckData(data).IsRead());
        if (c.replaced) {
            dir.Write("other.DAT", gen::ComtradeDatBytes(options));
            fs::rename(dir / "other.DAT", dat);
        } else {
            fs::resize_file(dat, fs::file_size(dat) / 2);
        }
        EXPECT_EQ(file.CheckMissingSamples(data), ComtradeRecordStatus::Damaged(dat, ComtradeDamage::DataChanged));
    }
}

TEST(ComtradeMissingSamples, TheWordsNameTheSamplesAndTheChannelsInBothLanguages)
{
    const ComtradeRecordStatus some =
        ComtradeRecordStatus::Damaged("/data/COMTRADE/001/TR.DAT", ComtradeDamage::SamplesMissing, 20, 0, "U1, I1");
    const ComtradeRecordStatus none = ComtradeRecordStatus::Damaged("/data/COMTRADE/001/TR.DAT", ComtradeDamage::NoVoltageValue);
    struct Case {
        const char* language;
        const wchar_t* some;
        const wchar_t* someMark;
        const wchar_t* none;
    };
    const Case cases[] = {
        {"Chinese", L"20个采样点缺测（U1, I1）", L"采样点缺测", L"电压通道无任何实测值"},
        {"English", L"20 samples missing in U1, I1", L"samples missing", L"its voltage channels hold no measured value"},
    };
    for (const Case& row : cases) {
        ASSERT_TRUE(CZVResourceManager::SetResourceFile(
            platform::FromPath(platform::ProgramFolder() / "Language" / row.language / "Ondrava.xml")));
        const std::wstring text = ComtradeRecordStatusText(some);
        EXPECT_NE(text.find(L"/data/COMTRADE/001/TR.DAT"), std::wstring::npos) << row.language;
        EXPECT_NE(text.find(row.some), std::wstring::npos) << row.language << ": " << platform::WideToUtf8(text);
        EXPECT_NE(ComtradeRecordStatusMark(some).find(row.someMark), std::wstring::npos) << row.language;
        EXPECT_NE(ComtradeRecordStatusText(none).find(row.none), std::wstring::npos) << row.language;
    }
    CZVResourceManager::SetResourceFile(platform::FromPath(platform::ProgramFolder() / "Language/Chinese/Ondrava.xml"));
}

}  // namespace
