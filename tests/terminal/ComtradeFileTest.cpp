/*
 * Checks CComtradeFile against records that a generator writes into a temporary directory, so
 * expected sample values come from the generator's own functions rather than from stored files. A
 * test opens a record by its base path, reads its samples and compares values, counts and
 * statuses. Faults come from a defect set in the generator's options, or from editing the
 * generated bytes before they are written. Whole reads give interleaved rows, a sample's analog
 * values before its digital ones, while ReadAnalog fills one buffer per channel after BeginSamples
 * has chosen the section. Buffers are prefilled with values such as -7 so that slots the reader
 * left alone can be told apart.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "terminal/ComtradeFile.h"
#include "tests/support/ComtradeRecordStatusPrint.h"
#include "tests/support/TempDir.h"
#include "tools/gen/ComtradeRecord.h"

namespace {

namespace fs = std::filesystem;

// Gives back the base path without an extension, which is the form Open is given. Two calls with
// the same name in one directory write to the same paths, so tests that need several records side
// by side pass their own names. The write is checked with EXPECT because gtest's ASSERT macros
// cannot be used in a function that returns a value.
fs::path WriteComtradeRecord(const testsupport::TempDir& dir, const gen::ComtradeOptions& options, const char* name = "rec")
{
    const fs::path base = dir / name;
    EXPECT_TRUE(gen::WriteComtradeRecord(base, options));
    return base;
}

// Reads the first rate section into one interleaved buffer. The file must already be open, since
// front() needs a section to exist. The buffer is sized from the first section's last sample
// number, which is the section's length because numbering starts at the record's first sample.
// When the data ends early the vector keeps its full size and the tail stays at -1, so callers
// take the number of valid samples from read.
std::vector<float> ReadAll(CComtradeFile& file, float rate, std::uint64_t* read = nullptr)
{
    const std::uint64_t count = static_cast<std::uint64_t>(file.GetSampleRates().front().lastSample);
    const std::size_t perSample = static_cast<std::size_t>(file.GetAnalogCount() + file.GetDigitalCount());
    std::vector<float> samples(count * perSample, -1.0f);
    EXPECT_EQ(file.ReadSamples(rate, samples.data(), count, read), 1);
    return samples;
}

TEST(ComtradeFile, AsciiAndBinaryGiveTheGeneratedValuesIncludingTheSeventeenthDigitalChannel)
{
    testsupport::TempDir dir;
    gen::ComtradeOptions options;
    // Seventeen is one more than a 16-bit word holds. The binary layout packs digital channels
    // into such words, so the last channel is the first bit of a second word and shows whether the
    // reader steps to it.
    options.digitalChannels = 17;
    options.samples = 200;
    std::vector<std::vector<float>> results;
    for (const auto format : {gen::ComtradeFormat::Ascii, gen::ComtradeFormat::Binary}) {
        options.format = format;
        const char* name = format == gen::ComtradeFormat::Ascii ? "ascii" : "binary";
        CComtradeFile file;
        ASSERT_EQ(file.Open(WriteComtradeRecord(dir, options, name)), 1) << name;
        EXPECT_EQ(file.IsBinary(), format == gen::ComtradeFormat::Binary) << name;
        ASSERT_EQ(file.GetAnalogCount(), 8);
        ASSERT_EQ(file.GetDigitalCount(), 17);
        std::uint64_t read = 0;
        const std::vector<float> samples = ReadAll(file, 3200.0f, &read);
        EXPECT_EQ(read, 200u) << name;
        for (std::uint32_t i = 0; i < options.samples; ++i) {
            // A row is 25 floats wide, 8 analog and 17 digital, so sample 2 starts at index 50 and
            // its first digital value is at 58.
            const float* sample = &samples[i * 25];
            for (int c = 0; c < 8; ++c) {
                // Worked out in float, raw value times gain and then plus offset, because the
                // comparison below is exact. Doing this in double could differ from the reader in
                // the last bit.
                const float expected =
                    static_cast<float>(gen::ComtradeRaw(options, i, c)) * gen::ComtradeA(options, c) + gen::ComtradeB(c);
                ASSERT_EQ(sample[c], expected) << name << " sample " << i << " analog " << c + 1;
            }
            for (int d = 0; d < 17; ++d) {
                // ASSERT stops the test at the first wrong value; with 200 samples of 25 values,
                // one misplaced column would otherwise give thousands of failures.
                ASSERT_EQ(sample[8 + d], static_cast<float>(gen::ComtradeDigital(i, d)))
                    << name << " sample " << i << " digital " << d + 1;
            }
        }
        results.push_back(samples);
    }
    EXPECT_EQ(results[0], results[1]) << "ASCII and BINARY of the same signal differ";
}

TEST(ComtradeFile, ConfigurationVariants)
{
    // The field opens is the value Open must return: 1 for a record that is accepted, 0 for one
    // that is refused.
    struct Case {
        const char* name;
        gen::ComtradeDefect defect;
        int opens;
    };
    // The first four variants are tolerated: other line ends, padding and an absent side file
    // still give a readable record. The rest must be refused by Open itself, before any sample is
    // asked for.
    const Case cases[] = {
        {"well formed", gen::ComtradeDefect::None, 1},
        {"LF line ends", gen::ComtradeDefect::LfLineEnds, 1},
        {"0x1A padding", gen::ComtradeDefect::EofPadding, 1},
        {"no side file", gen::ComtradeDefect::MissingInf, 1},
        {"1991 first line", gen::ComtradeDefect::OldFirstLine, 0},
        {"ten-field analog lines", gen::ComtradeDefect::TenFieldAnalog, 0},
        {"total not analog plus digital", gen::ComtradeDefect::WrongTotal, 0},
        {"channel numbered out of place", gen::ComtradeDefect::WrongChannelNumber, 0},
        {"unknown file type", gen::ComtradeDefect::BadFileType, 0},
        {"no time multiplier", gen::ComtradeDefect::MissingTimeMultiplier, 0},
        {"no line frequency", gen::ComtradeDefect::NoLineFrequency, 0},
        {"no data file", gen::ComtradeDefect::MissingDat, 0},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        for (const auto format : {gen::ComtradeFormat::Ascii, gen::ComtradeFormat::Binary}) {
            gen::ComtradeOptions options;
            options.format = format;
            options.samples = 64;
            options.defect = c.defect;
            // The case name is the base name, so a file left by another case cannot stand in for
            // one that this case's defect leaves out.
            const fs::path base = WriteComtradeRecord(dir, options, c.name);
            CComtradeFile file;
            ASSERT_EQ(file.Open(base), c.opens) << c.name;
            // A refused record has no sections to rely on, and ReadAll would call front() on the
            // list of rates.
            if (c.opens == 0) {
                continue;
            }
            const std::vector<float> samples = ReadAll(file, 3200.0f);
            // Rows hold 10 values here, 8 analog and 2 digital, so index 8 * 10 + 3 = 83 is the
            // ninth sample of the fourth channel. The gain 0.01 and offset 0.5 are written out,
            // which also pins what the generator puts in the configuration.
            EXPECT_EQ(samples[8 * 10 + 3], static_cast<float>(gen::ComtradeRaw(options, 8, 3)) * 0.01f + 0.5f)
                << c.name << ": sample 9 of channel 4";
            const bool inf = c.defect != gen::ComtradeDefect::MissingInf;
            EXPECT_EQ(file.GetInfFirst(), inf ? 3 : -1) << c.name;
            // The value 12 has two digits on purpose: a reader that took a single character would
            // give 1.
            EXPECT_EQ(file.GetInfSecond(), inf ? 12 : -1) << c.name << ": a value is read whole";
        }
    }
}

TEST(ComtradeFile, HeaderFieldsAndTimeStamps)
{
    struct Case {
        const char* year;
        std::int32_t expected;
    };
    // An empty year counts as 1991 and one that is no number gives -1. Neither stops the record
    // from opening.
    const Case cases[] = {{"1999", 1999}, {"", 1991}, {"abc", -1}, {"2013", 2013}};
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        gen::ComtradeOptions options;
        options.revisionYear = c.year;
        CComtradeFile file;
        ASSERT_EQ(file.Open(WriteComtradeRecord(dir, options)), 1) << "year \"" << c.year << "\"";
        EXPECT_EQ(file.GetRevisionYear(), c.expected) << "year \"" << c.year << "\"";
    }
    // A new object and a record with default options, written over the last one of the loop, so
    // the checks below see nothing of the odd years.
    CComtradeFile file;
    ASSERT_EQ(file.Open(WriteComtradeRecord(dir, gen::ComtradeOptions{})), 1);
    EXPECT_EQ(file.GetDeviceId(), "K7700-0815");
    EXPECT_EQ(file.GetLineFrequency(), 50.0f);
    ASSERT_EQ(file.GetSampleRates().size(), 1u);
    EXPECT_EQ(file.GetTotalSamples(), 640u);
    EXPECT_EQ(file.GetAnalogChannels()[4].unit, "A");
    EXPECT_EQ(file.GetAnalogChannels()[4].primarySecondary, 'P');
    EXPECT_EQ(file.GetAnalogChannels()[4].primary, 600.0f);
    const CComtradeTime& trigger = file.GetTriggerTime();
    EXPECT_EQ(trigger.year, 2023);
    EXPECT_EQ(trigger.month, 4);
    EXPECT_EQ(trigger.day, 5);
    EXPECT_EQ(trigger.minute, 15);
    // The tolerance is far below a microsecond. Floats near 30 lie about 0.0000019 apart, so
    // seconds kept in single precision would not pass.
    EXPECT_NEAR(trigger.seconds, 30.223456, 1e-9) << "microseconds are kept";
}

TEST(ComtradeFile, InfValuesAndNamesWithoutRegardToCase)
{
    struct Case {
        const char* inf;
        std::int32_t first, second;
        ComtradeSideFile outcome;
        const char* line = "";  // of the value not given
    };
    // A value counts only when its whole text is a number: 2x is not taken as 2. One bad value
    // leaves the other usable and the outcome names the missing one, while two bad ones give
    // Damaged. The line reported is the offending one without its outer spaces, as with Phase=L1,
    // and is empty when no such line exists. Since -3 is accepted as a value, the outcome, not the
    // sign, tells whether something was read.
    const Case cases[] = {
        {"[a]\r\nx=1\r\nEventType=12\r\ny=0\r\nPhase=7\r\n", 12, 7, ComtradeSideFile::Read},
        {"[a]\nx=1\nEventType=5\ny=0\nPhase=0\n", 5, 0, ComtradeSideFile::Read},
        {"[a]\r\nx=1\r\nEventType 5\r\ny=0\r\nPhase=abc\r\n", -1, -1, ComtradeSideFile::Damaged},
        {"[a]\r\nx=1\r\nEventType=2\r\n", 2, -1, ComtradeSideFile::NoPhase, ""},
        {"[a]\r\nx=1\r\nEventType=2x\r\ny=0\r\nPhase=1\r\n", -1, 1, ComtradeSideFile::NoKind, "EventType=2x"},
        {"[a]\r\nx=1\r\nEventType=2\r\ny=0\r\n Phase=L1 \r\n", 2, -1, ComtradeSideFile::NoPhase, "Phase=L1"},
        {"[a]\r\nx=1\r\nEventType=-3\r\ny=0\r\nPhase=99\r\n", -3, 99, ComtradeSideFile::Read},
    };
    testsupport::TempDir dir;
    gen::ComtradeOptions options;
    options.defect = gen::ComtradeDefect::MissingInf;
    for (const Case& c : cases) {
        // The extensions are in lower case here, unlike the .CFG and .DAT written by other tests,
        // and the base path given to Open must find them all the same.
        dir.Write("case/rec.cfg", gen::ComtradeCfgBytes(options));
        dir.Write("case/rec.dat", gen::ComtradeDatBytes(options));
        dir.Write("case/rec.inf", c.inf);
        CComtradeFile file;
        ASSERT_EQ(file.Open(dir / "case/rec"), 1) << c.inf;
        EXPECT_EQ(file.GetInfFirst(), c.first) << c.inf;
        EXPECT_EQ(file.GetInfSecond(), c.second) << c.inf;
        EXPECT_EQ(file.GetSideValues().outcome, c.outcome) << c.inf;
        EXPECT_EQ(file.GetSideValues().line, c.line) << c.inf;
        EXPECT_EQ(file.GetSideValues().file, dir / "case/rec.inf") << c.inf;
    }
    // None beside the record, or a folder in its place: named where it was looked for.
    const auto sideOf = [&dir] {
        CComtradeFile file;
        // Open is given the full name of the configuration here, extension included, and must
        // reach the same record as the base path does.
        EXPECT_EQ(file.Open(dir / "case/rec.cfg"), 1);
        return file.GetSideValues();
    };
    // The side file goes first, for two reasons: the Missing outcome needs it absent, and the
    // folder made next takes the same name.
    fs::remove(dir / "case/rec.inf");
    EXPECT_EQ(sideOf().outcome, ComtradeSideFile::Missing);
    // When no side file is found, the path reported ends in upper-case INF, although the record's
    // other files are in lower case.
    EXPECT_EQ(sideOf().file, dir / "case/rec.INF");
    fs::create_directory(dir / "case/rec.inf");
    const CComtradeSideValues folder = sideOf();
    // A folder under the right name is told apart from no file at all, and the system's error code
    // is kept for the message.
    EXPECT_EQ(folder.outcome, ComtradeSideFile::Unreadable);
    EXPECT_EQ(folder.error, EISDIR);
    EXPECT_EQ(folder.first, -1);
}

// A configuration's number fields are read whole: one that holds no number is a fault
// of its line (of its channel's gain, for a multiplier or an offset), never taken as 0.
// Fields the reader does without may be left empty. The 2013 layout's 32-bit data is
// named as a layout not read.
TEST(ComtradeFile, NumberFieldsThatHoldNoNumberAreNamedFaults)
{
    // The default record: lines 3-10 the analog channels, 11-12 the digital ones, 13 the
    // line frequency, 14 the rate count, 15 the rate, 16-17 the time stamps, 18 the
    // file type, 19 the time multiplier.
    struct Case {
        const char* name;
        std::size_t line;  // 1-based
        int field;         // 0-based; -1 the whole line, -2 the multiplier and the offset
        const char* text;
        ComtradeDamage damage;  // None: it opens
        std::int64_t first;
        // The text the status must quote. It stays empty for ConfigurationLine, where the line
        // number alone names the place.
        std::string fieldText;
    };
    using D = ComtradeDamage;
    // Several rows end in the letter O in place of a zero, which a reader that stops at the first
    // odd character would take as 1 or 64. With both multiplier and offset bad, the multiplier is
    // the one reported. A month of xx is a fault of the line, but 13 is a number and so a fault of
    // the date. For 29 February, 2024 and 2000 pass, while 2100 fails because it divides by 100
    // and not by 400.
    const Case cases[] = {
        {"multiplier abc", 4, 5, "abc", D::GainNotNumber, 2, "abc"},
        {"multiplier 0.01abc", 3, 5, "0.01abc", D::GainNotNumber, 1, "0.01abc"},
        {"offset empty", 9, 6, "", D::OffsetNotNumber, 7, ""},
        {"offset abc", 4, 6, "abc", D::OffsetNotNumber, 2, "abc"},
        {"multiplier and offset abc", 4, -2, "abc,abc", D::GainNotNumber, 2, "abc"},
        {"skew x", 3, 7, "x", D::ConfigurationLine, 3, ""},
        {"minimum 1O", 5, 8, "1O", D::ConfigurationLine, 5, ""},
        {"primary empty", 3, 10, "", D::None, 0, ""},
        {"channel number 2a", 4, 0, "2a", D::ConfigurationLine, 4, ""},
        {"normal state on", 11, 4, "on", D::ConfigurationLine, 11, ""},
        {"line frequency fifty", 13, -1, "fifty", D::ConfigurationLine, 13, ""},
        {"rate count one", 14, -1, "one", D::ConfigurationLine, 14, ""},
        {"last sample 64O", 15, 1, "64O", D::ConfigurationLine, 15, ""},
        {"month xx", 16, -1, "05/xx/2023,10:15:30.123000", D::ConfigurationLine, 16, ""},
        // Dates and times of day that do not exist, of the first sample (1) and the trigger (2).
        {"31 February", 16, -1, "31/02/2023,10:15:30.123000", D::DateNotInCalendar, 1, "31/02/2023"},
        {"29 February 2023", 16, -1, "29/02/2023,10:15:30.123000", D::DateNotInCalendar, 1, "29/02/2023"},
        {"29 February 2024", 16, -1, "29/02/2024,10:15:30.123000", D::None, 0, ""},
        {"29 February 2100", 17, -1, "29/02/2100,10:15:30.223456", D::DateNotInCalendar, 2, "29/02/2100"},
        {"29 February 2000", 16, -1, "29/02/2000,10:15:30.123000", D::None, 0, ""},
        {"31 April", 17, -1, "31/04/2023,10:15:30.223456", D::DateNotInCalendar, 2, "31/04/2023"},
        {"month 13", 16, -1, "05/13/2023,10:15:30.123000", D::DateNotInCalendar, 1, "05/13/2023"},
        {"hour 24", 17, -1, "05/04/2023,24:00:00.000000", D::TimeNotOnClock, 2, "24:00:00.000000"},
        {"leap second", 16, -1, "05/04/2023,23:59:60.000000", D::TimeNotOnClock, 1, "23:59:60.000000"},
        {"minute 60", 16, -1, "05/04/2023,10:60:00.000000", D::TimeNotOnClock, 1, "10:60:00.000000"},
        {"last microsecond of a day", 17, -1, "05/04/2023,23:59:59.999999", D::None, 0, ""},
        {"time multiplier empty", 19, -1, "", D::ConfigurationLine, 19, ""},
        {"file type TEXT", 18, -1, "TEXT", D::ConfigurationLine, 18, ""},
        {"file type BINARY32", 18, -1, "BINARY32", D::DataLayout, 0, "BINARY32"},
        {"file type float32", 18, -1, "float32", D::DataLayout, 0, "float32"},
    };
    testsupport::TempDir dir;
    gen::ComtradeOptions options;
    options.samples = 64;
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        const std::string cfg = gen::ComtradeCfgBytes(options);
        // Splits the configuration at its CRLF ends, moving two characters past each one. Text
        // after the last CRLF would be dropped, so the rebuilt file matches the original only if
        // that ends in CRLF.
        for (std::size_t at = 0, end = 0; (end = cfg.find("\r\n", at)) != std::string::npos; at = end + 2) {
            lines.push_back(cfg.substr(at, end - at));
        }
        // A reference into the vector, so the edits below change the line that is joined up again.
        // Line numbers are 1-based, hence the minus one.
        std::string& line = lines.at(c.line - 1);
        if (c.field == -1) {
            line = c.text;
        } else if (c.field == -2) {
            // The multiplier and the offset at once.
            const std::size_t start = [&] {
                std::size_t at = 0;
                for (int k = 0; k < 5; ++k) {
                    // Each turn moves just past the next comma, so after five of them the position
                    // is the start of field 5, the multiplier.
                    at = line.find(',', at) + 1;
                }
                return at;
            }();
            // The inner find gives the comma that closes field 5 and the outer one the comma that
            // closes field 6. The span between start and end thus covers both fields, and the text
            // put in brings its own comma, which keeps the field count unchanged.
            const std::size_t end = line.find(',', line.find(',', start) + 1);
            line.replace(start, end - start, c.text);
        } else {
            std::size_t start = 0;
            for (int k = 0; k < c.field; ++k) {
                start = line.find(',', start) + 1;
            }
            line.replace(start, line.find(',', start) - start, c.text);
        }
        std::string edited;
        for (const std::string& each : lines) {
            edited += each + "\r\n";
        }
        dir.Write("edited.CFG", edited);
        // The data file stays as generated, so a refusal can come only from the edited
        // configuration.
        dir.Write("edited.DAT", gen::ComtradeDatBytes(options));
        CComtradeFile file;
        EXPECT_EQ(file.Open(dir / "edited"), c.damage == D::None ? 1 : 0) << c.name;
        // A record that opens must leave a default status. For the others the whole status is
        // compared: path, kind of damage, number and quoted text.
        const ComtradeRecordStatus expected =
            c.damage == D::None ? ComtradeRecordStatus{}
                                : ComtradeRecordStatus::Damaged(dir / "edited.CFG", c.damage, c.first, 0, c.fieldText);
        EXPECT_EQ(file.GetStatus(), expected) << c.name;
    }
}

// Rate sections end at sample numbers counted from the record's first sample: a
// record of two sections at 3200 and 6400 Hz ending at samples 100 and 200 holds 200
// samples, the second section the 100 after the first's; a section that ends no later
// than the one before holds none and is named.
TEST(ComtradeFile, RateSectionsEndAtSampleNumbersCountedFromTheFirstSample)
{
    testsupport::TempDir dir;
    gen::ComtradeOptions options;
    options.samples = 200;
    options.defect = gen::ComtradeDefect::TwoSampleRates;
    for (const auto format : {gen::ComtradeFormat::Ascii, gen::ComtradeFormat::Binary}) {
        options.format = format;
        const char* name = format == gen::ComtradeFormat::Ascii ? "ascii" : "binary";
        CComtradeFile file;
        ASSERT_EQ(file.Open(WriteComtradeRecord(dir, options, name)), 1) << name;
        ASSERT_EQ(file.GetSampleRates().size(), 2u) << name;
        EXPECT_EQ(file.GetSampleRates()[1].rate, 6400.0f) << name;
        EXPECT_EQ(file.GetSampleRates()[1].lastSample, 200) << name;
        EXPECT_EQ(file.GetTotalSamples(), 200u) << name << ": the last section's end, not the sum of the ends";
        EXPECT_TRUE(file.CheckSections().IsRead()) << name;
        EXPECT_TRUE(file.CheckData(file.GetDataFile()).IsRead()) << name << ": the data file holds every sample";
        // Both sections are read from one open file, so the second must be found at its own place
        // in the data and not by carrying on from the start.
        for (const float rate : {3200.0f, 6400.0f}) {
            std::uint64_t count = 0;
            ASSERT_TRUE(file.BeginSamples(rate, &count)) << name << " " << rate;
            EXPECT_EQ(count, 100u) << name << " " << rate;
            std::vector<float> samples(100 * 10, -7.0f);
            std::uint64_t read = 0;
            ASSERT_EQ(file.ReadSamples(rate, samples.data(), 100, &read), 1) << name << " " << rate;
            EXPECT_EQ(read, 100u) << name << " " << rate;
            // The second section's first sample is number 100 of the record, counted from 0. Its
            // expected values come from there, so a reader that started over at 0 would be caught.
            const std::uint32_t first = rate == 3200.0f ? 0 : 100;
            for (std::uint32_t i = 0; i < 100; ++i) {
                ASSERT_EQ(samples[i * 10 + 2], static_cast<float>(gen::ComtradeRaw(options, first + i, 2)) *
                                                       gen::ComtradeA(options, 2) + gen::ComtradeB(2))
                    << name << " " << rate << ": sample " << first + i << " of channel 3";
            }
        }
    }
    // The second section ends before the first: it holds no sample.
    std::string cfg = gen::ComtradeCfgBytes(options);
    // The search includes the line break before 6400, so only a line that begins with that rate
    // matches.
    const std::size_t second = cfg.find("\r\n6400,");
    ASSERT_NE(second, std::string::npos);
    // The span starts at the CRLF before the line, so the search for its end begins two characters
    // later, or it would find that same CRLF. The replacement puts the leading CRLF back.
    cfg.replace(second, cfg.find("\r\n", second + 2) - second, "\r\n6400,50");
    dir.Write("falling.CFG", cfg);
    dir.Write("falling.DAT", gen::ComtradeDatBytes(options));
    CComtradeFile file;
    ASSERT_EQ(file.Open(dir / "falling"), 1);
    // The record still opens; CheckSections is what reports the fault, with the section counted
    // from 1 and the end it gave, 50, which is not past the first section's 100.
    EXPECT_EQ(file.CheckSections(), ComtradeRecordStatus::Damaged(dir / "falling.CFG", ComtradeDamage::EndSamples, 2, 50));
    std::uint64_t count = 0;
    EXPECT_FALSE(file.BeginSamples(6400.0f, &count)) << "a section of no samples is not read";
}

TEST(ComtradeFile, ReadingStopsWhereTheDataStops)
{
    testsupport::TempDir dir;
    gen::ComtradeOptions options;
    options.samples = 100;
    for (const auto format : {gen::ComtradeFormat::Ascii, gen::ComtradeFormat::Binary}) {
        options.format = format;
        // Set again on each turn, because the second half of the loop body changes the defect.
        options.defect = gen::ComtradeDefect::TruncatedDat;
        CComtradeFile file;
        ASSERT_EQ(file.Open(WriteComtradeRecord(dir, options)), 1);
        std::vector<float> samples(100 * 10, -7.0f);
        std::uint64_t read = 0;
        // Data that ends early is not a failure: the call returns 1 and the shortfall shows only
        // in read.
        ASSERT_EQ(file.ReadSamples(3200.0f, samples.data(), 100, &read), 1);
        EXPECT_EQ(read, 50u) << "the file ends inside sample 51";
        EXPECT_EQ(samples[60 * 10], -7.0f) << "samples past the data are left alone";

        options.defect = gen::ComtradeDefect::LongDigitalField;
        // The same object is opened again, so the count below also shows that nothing of the
        // truncated record is left in it.
        ASSERT_EQ(file.Open(WriteComtradeRecord(dir, options)), 1);
        ASSERT_EQ(file.ReadSamples(3200.0f, samples.data(), 100, &read), 1);
        // Three whole rows come before the bad field in ASCII. The binary record keeps its digital
        // values as bits, has no such text, and is read to its end.
        EXPECT_EQ(read, format == gen::ComtradeFormat::Ascii ? 3u : 100u) << "an ASCII digital field \"10\" ends the reading";

        EXPECT_EQ(file.ReadSamples(4000.0f, samples.data(), 100, &read), 0) << "no section of that rate";
        EXPECT_EQ(file.ReadSamples(3200.0f, samples.data(), 99, &read), 0) << "capacity below the section";
    }
}

TEST(ComtradeFile, AnalogChannelsReadApartGiveTheValuesOfAWholeRead)
{
    testsupport::TempDir dir;
    gen::ComtradeOptions options;
    options.digitalChannels = 17;
    options.samples = 300;
    // The field held is how many samples the data file really has. For the truncated records that
    // is 150, half of the 300 the configuration states.
    struct Case {
        const char* name;
        gen::ComtradeFormat format;
        gen::ComtradeDefect defect;
        std::size_t channels;  // asked for; the record has 8
        std::uint64_t held;
    };
    const Case cases[] = {
        {"binary, the first five channels", gen::ComtradeFormat::Binary, gen::ComtradeDefect::None, 5, 300},
        {"ASCII, every channel", gen::ComtradeFormat::Ascii, gen::ComtradeDefect::None, 8, 300},
        {"binary, more channels than the record has", gen::ComtradeFormat::Binary, gen::ComtradeDefect::None, 10, 300},
        {"binary, data cut short", gen::ComtradeFormat::Binary, gen::ComtradeDefect::TruncatedDat, 8, 150},
        {"ASCII, data cut short", gen::ComtradeFormat::Ascii, gen::ComtradeDefect::TruncatedDat, 8, 150},
    };
    for (const Case& c : cases) {
        options.format = c.format;
        options.defect = c.defect;
        CComtradeFile whole;
        ASSERT_EQ(whole.Open(WriteComtradeRecord(dir, options)), 1) << c.name;
        std::uint64_t held = 0;
        const std::vector<float> expected = ReadAll(whole, 3200.0f, &held);
        ASSERT_EQ(held, c.held) << c.name;

        CComtradeFile apart;
        ASSERT_EQ(apart.Open(dir / "rec"), 1) << c.name;
        std::uint64_t count = 0;
        ASSERT_TRUE(apart.BeginSamples(3200.0f, &count)) << c.name;
        // Sized by the count the configuration gives, even when less data is there, so samples
        // past the data have slots that must keep -7. Channels past the record's eighth must keep
        // it throughout.
        std::vector<std::vector<float>> channels(c.channels, std::vector<float>(count, -7.0f));
        std::uint64_t read = 0;
        // Pieces of an odd length, so that they start anywhere.
        for (std::uint64_t got = 1; got != 0; read += got) {
            std::vector<float*> outputs;
            for (auto& channel : channels) {
                // The pointers are moved on by what has been read so far, since ReadAnalog writes
                // from the start of the buffers it is given.
                outputs.push_back(channel.data() + read);
            }
            // Near the end 37 is more than the room left: after 296 of 300 samples only 4 slots
            // remain. The loop relies on ReadAnalog never writing past the section's end.
            got = apart.ReadAnalog(outputs, 37);
        }
        EXPECT_EQ(read, c.held) << c.name;
        EXPECT_EQ(apart.ReadAnalog(std::vector<float*>{channels[0].data()}, 1), 0u) << c.name << ": nothing after the end";
        const std::size_t width = 8 + 17;
        for (std::size_t k = 0; k < c.channels; ++k) {
            for (std::uint64_t i = 0; i < count; ++i) {
                // Takes channel k out of the interleaved whole read, where rows are 25 values
                // apart. Sample 2 of the fourth channel, both counted as i = 2 and k = 3, is at
                // index 53.
                const float want = k < 8 && i < c.held ? expected[i * width + k] : -7.0f;
                ASSERT_EQ(channels[k][i], want) << c.name << ", channel " << k + 1 << ", sample " << i;
            }
        }
    }
}

TEST(ComtradeFile, DataFilesBeyondTwentyMebibytesAreMapped)
{
    testsupport::TempDir dir;
    gen::ComtradeOptions options;
    options.samples = 64;
    const fs::path base = WriteComtradeRecord(dir, options);
    // One byte more than 20 * 1024 * 1024 = 20971520, the smallest size beyond twenty mebibytes.
    // Growing the file adds bytes after the 64 real samples, and these must not be counted as
    // samples.
    fs::resize_file(dir / "rec.DAT", 20971521);
    CComtradeFile file;
    ASSERT_EQ(file.Open(base), 1);
    EXPECT_EQ(file.GetDataSize(), 20971521u);
    std::uint64_t read = 0;
    ReadAll(file, 3200.0f, &read);
    EXPECT_EQ(read, 64u);
}

}  // namespace
