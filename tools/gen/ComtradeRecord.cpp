/*
 * Builds COMTRADE test records in memory as three byte strings, configuration, data and side file,
 * and writes them beside each other under one base path. One ComtradeOptions value drives all
 * three, so the counts, rates and multipliers in the configuration text match the samples unless
 * the chosen defect makes one side differ. An analog sample starts as the fixed sine pattern or as
 * a caller's signal, becomes a 16-bit raw word through the channel's a and b, and is replaced by
 * the missing code last. The folder and event writers at the end only prepare options and hand
 * them to WriteComtradeRecord. No state is kept between calls, so equal options give equal bytes.
 */
#include "tools/gen/ComtradeRecord.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <numbers>
#include <random>

#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"

namespace gen {
namespace {

// Gives the shortest digits that read back to the same float. The value must stay a float here:
// 0.01f prints as "0.01", while the same value widened to double would print a long tail of
// digits. to_chars writes no terminator, so the string is built from the pointer range.
std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string DoubleText(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A units list shorter than the channel count is allowed: channels past its end fall back to the
// default unit, so a list of one entry renames channel 0 alone.
std::string Unit(const ComtradeOptions& options, int channel) {
    if (static_cast<std::size_t>(channel) < options.units.size()) {
        return options.units[static_cast<std::size_t>(channel)];
    }
    return channel >= 4 && channel < 8 ? "A" : "V";
}

// The fraction is two three-digit groups, milliseconds then microseconds: 223 and 456 give
// ".223456". Both must lie in 0..999, or the field grows past six digits.
std::string TimeLine(const DateTime& time, int microseconds) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d,%02d:%02d:%02d.%03d%03d", time.day, time.month, time.year,
                  time.hour, time.minute, time.second, time.millisecond, microseconds);
    return buffer;
}

// Low byte first by shifting, so the data file is little-endian whatever the host's byte order.
void PutU16(std::string& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
}

void PutU32(std::string& bytes, std::uint32_t value) {
    PutU16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
    PutU16(bytes, static_cast<std::uint16_t>(value >> 16));
}

// The sample that starts the second rate section of a record of two.
std::uint32_t SecondSectionStart(const ComtradeOptions& options) {
    return options.samples / 2;
}

std::uint32_t TimeStampMicroseconds(const ComtradeOptions& options, std::uint32_t sample) {
    // At the section start itself both formulas give the same time, so the comparison can leave
    // that sample to the plain one. With 640 samples at 3200 Hz, sample 320 is at 100000 us and
    // sample 321, half a normal step later, at 100156 us.
    if (options.defect == ComtradeDefect::TwoSampleRates && sample > SecondSectionStart(options)) {
        const std::uint32_t first = SecondSectionStart(options);
        return static_cast<std::uint32_t>(static_cast<double>(first) * 1e6 / options.sampleRate +
                                          static_cast<double>(sample - first) * 1e6 / (2.0 * options.sampleRate));
    }
    // The product is taken in double because sample * 1000000 would overflow 32 bits from sample
    // 4295 on. The cast drops the fraction: sample 1 at 3200 Hz is 312.5 us and is written as 312.
    return static_cast<std::uint32_t>(static_cast<double>(sample) * 1e6 / options.sampleRate);
}

// The layout's code of a BINARY sample not measured.
constexpr std::uint16_t kMissingWord = 0x8000;

bool Missing(const ComtradeOptions& options, std::uint32_t sample, int channel) {
    // The additional channel of DatOtherLayout has index analogChannels, so it stops here and the
    // caller's callback is not asked about a channel it does not know.
    if (channel >= options.analogChannels) {
        return false;
    }
    const bool inGap = sample >= 100 && sample < 120;
    // The three defects below decide alone; the caller's missing callback is consulted only under
    // the other ones.
    switch (options.defect) {
    case ComtradeDefect::SamplesNotMeasured:
        return (channel == 0 || channel == 4) && inGap;
    case ComtradeDefect::VoltageSamplesNotMeasured:
        return channel == 0 && inGap;
    case ComtradeDefect::NoVoltageMeasured:
        return channel < 4;
    default:
        return options.missing && options.missing(sample, channel);
    }
}

// The raw word of an analog channel: the known pattern, or the signal through the
// channel's a and b.
std::int16_t SampleRaw(const ComtradeOptions& options, std::uint32_t sample, int channel) {
    if (!options.signal) {
        return ComtradeRaw(options, sample, channel);
    }
    // Inverts value = raw * a + b. With a = 0.01 and b = 0.5, a signal of 57.74 gives raw 5724.
    const double raw = (options.signal(sample, channel) - ComtradeB(channel)) / ComtradeA(options, channel);
    // The lower limit is -32767, not -32768, because -32768 has the bit pattern 0x8000, which is
    // the missing code. A strongly negative signal thus saturates without turning into a sample
    // not measured.
    return static_cast<std::int16_t>(std::clamp(std::lround(raw), -32767L, 32767L));
}

bool WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::error_code error;
    // The error is dropped on purpose of the flow here: the result of the write below is the only
    // one the caller gets.
    std::filesystem::create_directories(file.parent_path(), error);
    return platform::AtomicWriteFile(file, bytes);
}

// The channel line: total, analog and digital counts, as the defect has them.
std::string ComtradeChannelCountLine(const ComtradeOptions& options) {
    const int analog = options.analogChannels;
    const int digital = options.digitalChannels;
    constexpr int kHuge = 99999;
    // Only this line changes; the channel lines that follow still come from the real counts. For 8
    // analog and 2 digital channels the default is "10,8A,2D", WrongTotal gives "11,8A,2D", and
    // HugeChannelCount "100001,99999A,2D", whose total agrees with its parts.
    switch (options.defect) {
    case ComtradeDefect::WrongTotal:
        return std::to_string(analog + digital + 1) + "," + std::to_string(analog) + "A," + std::to_string(digital) + "D";
    case ComtradeDefect::HugeChannelCount:
        return std::to_string(kHuge + digital) + "," + std::to_string(kHuge) + "A," + std::to_string(digital) + "D";
    case ComtradeDefect::NegativeChannelCount:
        return "-5,-5A,0D";
    case ComtradeDefect::HugeDigitalCount:
        return std::to_string(analog + kHuge) + "," + std::to_string(analog) + "A," + std::to_string(kHuge) + "D";
    default:
        return std::to_string(analog + digital) + "," + std::to_string(analog) + "A," + std::to_string(digital) + "D";
    }
}

// The multiplier written for analog channel `channel`, as the defect has it.
std::string OffsetText(const ComtradeOptions& options, int channel) {
    // Yields the offset b; channel is 0-based, so index 1 is the second analog line.
    return options.defect == ComtradeDefect::TextOffset && channel == 1 ? std::string("abc")
                                                                         : FloatText(ComtradeB(channel));
}

// Changes the written text alone. SampleRaw keeps using ComtradeA, so the data words are the same
// as in a record without the defect.
std::string GainText(const ComtradeOptions& options, int channel) {
    switch (options.defect) {
    case ComtradeDefect::HugeGain:
        return channel == 0 ? "1e308" : FloatText(ComtradeA(options, channel));
    case ComtradeDefect::TextGain:
        return channel == 0 ? "abc" : FloatText(ComtradeA(options, channel));
    case ComtradeDefect::ZeroGain:
        return channel == 0 ? "0" : FloatText(ComtradeA(options, channel));
    case ComtradeDefect::TextGains:
        return "abc";
    default:
        return FloatText(ComtradeA(options, channel));
    }
}

// Bytes that follow no format, the same at every run.
std::string ComtradeNoiseBytes(std::size_t count) {
    // The engine is seeded anew on each call, and its output sequence is fixed by the C++
    // standard, so the bytes agree across platforms and a shorter result is a prefix of a longer
    // one. A standard distribution would not give that guarantee.
    std::mt19937 random(20261103);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

}  // namespace

std::int16_t ComtradeRaw(const ComtradeOptions& options, std::uint32_t sample, int channel) {
    const double ratio = options.lineFrequency > 0.0 ? options.sampleRate / options.lineFrequency : 0.0;
    // 64 samples a cycle stands in when the line frequency or the rate is not positive, which
    // keeps the division below defined.
    const double perCycle = ratio > 0.0 ? ratio : 64.0;
    const double angle = 2.0 * std::numbers::pi * static_cast<double>(sample) / perCycle + channel;
    // The channel is added to the angle in radians. At the default 64 samples a cycle, sample 16
    // of channel 0 is the peak, 8000. The amplitude fits 16 bits up to channel 49 (32500); channel
    // 50 would reach 33000.
    return static_cast<std::int16_t>(std::lround((8000.0 + 500.0 * channel) * std::sin(angle)));
}

int ComtradeDigital(std::uint32_t sample, int channel) {
    // Each channel is 1 at every third sample, shifted by its index: channel 0 at samples 0, 3, 6,
    // channel 1 at 2, 5, 8.
    return (sample + static_cast<std::uint32_t>(channel)) % 3 == 0 ? 1 : 0;
}

float ComtradeA(const ComtradeOptions& options, int channel) {
    return channel >= 4 && channel < 8 ? options.currentA : options.voltageA;
}

float ComtradeB(int channel) {
    return channel >= 4 && channel < 8 ? -0.25f : 0.5f;
}

std::string ComtradeRecordName(const std::string& prefix, const DateTime& time) {
    char buffer[64];
    // The part after the prefix takes 20 characters for a four-digit year, so a prefix of more
    // than 43 bytes makes snprintf cut the end of the time. Records whose first samples share a
    // millisecond get the same name.
    std::snprintf(buffer, sizeof buffer, "%s_%04d%02d%02d_%02d%02d%02d_%03d", prefix.c_str(), time.year, time.month,
                  time.day, time.hour, time.minute, time.second, time.millisecond);
    return buffer;
}

std::string ComtradeCfgBytes(const ComtradeOptions& options) {
    const ComtradeDefect defect = options.defect;
    if (defect == ComtradeDefect::RandomCfg) {
        return ComtradeNoiseBytes(1024);
    }
    const std::string end = defect == ComtradeDefect::LfLineEnds ? "\n" : "\r\n";
    const int analog = options.analogChannels;
    const int digital = options.digitalChannels;
    // A station name that cannot be converted to GBK becomes "STATION", so the field is still
    // filled.
    std::string text = platform::WideToGbk(options.station).value_or("STATION") + ",K7700-0815";
    if (defect != ComtradeDefect::OldFirstLine) {
        text += "," + options.revisionYear;
    }
    text += end;
    text += ComtradeChannelCountLine(options) + end;
    static const char* const kPhases[] = {"A", "B", "C", "N"};
    for (int c = 0; c < analog; ++c) {
        const int number = defect == ComtradeDefect::WrongChannelNumber && c == 1 ? 3 : c + 1;
        const bool current = c >= 4 && c < 8;
        // Phases repeat every four channels: index 0 is "UA", 3 is "UN", 4 is "IA". Extra channels
        // from index 8 count as voltages and start at "UA" again, so names are not unique there.
        text += std::to_string(number) + "," + (current ? "I" : "U") + kPhases[c % 4] + "," + kPhases[c % 4] + ",," +
                Unit(options, c) + "," +
                GainText(options, c) +
                "," + OffsetText(options, c) +
                ",0,-32768,32767";
        if (defect != ComtradeDefect::TenFieldAnalog) {
            // The ratio string carries its own comma and fills two fields, primary and secondary;
            // with "P" the line has thirteen fields. A ratio without a comma would shift the last
            // one.
            text += "," + (current ? options.currentRatio : options.voltageRatio) + ",P";
        }
        text += end;
    }
    for (int d = 0; d < digital; ++d) {
        text += std::to_string(d + 1) + ",DI" + std::to_string(d + 1) + ",,,0" + end;
    }
    if (defect != ComtradeDefect::NoLineFrequency) {
        text += DoubleText(options.lineFrequency) + end;
    }
    const std::uint32_t declared = defect == ComtradeDefect::HugeSampleCount ? 2147483647u : options.samples;
    const std::string rate = defect == ComtradeDefect::ZeroSampleRate ? std::string("0") : DoubleText(options.sampleRate);
    if (defect == ComtradeDefect::TwoSampleRates) {
        // Each section line holds its rate and the number of its last sample, counted from the
        // start of the record. For 640 samples at 3200 Hz the lines are "2", "3200,320" and
        // "6400,640"; TimeStampMicroseconds uses the same split point.
        text += "2" + end + rate + "," + std::to_string(SecondSectionStart(options)) + end +
                DoubleText(2.0 * options.sampleRate) + "," + std::to_string(declared) + end;
    } else {
        text += "1" + end + rate + "," + std::to_string(declared) + end;
    }
    std::string first = TimeLine(options.first, 0);
    if (defect == ComtradeDefect::FirstDateNotInMonth) {
        // Replaces just the five characters of day and month, which TimeLine puts first, and
        // leaves year and time.
        first.replace(0, 5, "31/02");
    }
    std::string trigger = TimeLine(options.trigger, options.triggerMicroseconds);
    if (defect == ComtradeDefect::TriggerHour24) {
        trigger.replace(trigger.find(',') + 1, std::string::npos, "24:00:00.000000");
    }
    text += first + end;
    text += trigger + end;
    if (defect == ComtradeDefect::BadFileType) {
        text += "TEXT" + end;
    } else {
        // AsciiOverBinary alters this word only. The data bytes still follow options.format, so
        // the mismatch exists only when that is Binary.
        const bool ascii = options.format == ComtradeFormat::Ascii || defect == ComtradeDefect::AsciiOverBinary;
        text += (defect == ComtradeDefect::Binary32Layout ? "BINARY32" : ascii ? "ASCII" : "BINARY") + end;
    }
    if (defect != ComtradeDefect::MissingTimeMultiplier) {
        text += "1" + end;
    }
    if (defect == ComtradeDefect::EofPadding) {
        text += std::string(3, '\x1A');
    }
    // Runs after all text is in place, so the cut falls at byte 120 of the finished file, possibly
    // inside a line or field.
    if (defect == ComtradeDefect::CutCfg && text.size() > 120) {
        text.resize(120);
    }
    return text;
}

std::string ComtradeDatBytes(const ComtradeOptions& options) {
    const int analog = options.analogChannels + (options.defect == ComtradeDefect::DatOtherLayout ? 1 : 0);
    const int digital = options.digitalChannels;
    // Digital states are packed 16 to a word, rounded up: 2 channels take one word, 17 take two,
    // none takes none.
    const int words = (digital + 15) / 16;
    std::string bytes;
    const char* end = options.defect == ComtradeDefect::LfLineEnds ? "\n" : "\r\n";
    std::size_t truncateAt = 0;
    // The samples written whole: all but those the defect leaves out.
    const std::uint32_t written = options.defect == ComtradeDefect::DatLastLineMissing && options.samples > 0
                                      ? options.samples - 1
                                  : options.defect == ComtradeDefect::DatFortyPercentShort ? options.samples * 3 / 5
                                                                                            : options.samples;
    for (std::uint32_t i = 0; i < written; ++i) {
        if (options.defect == ComtradeDefect::TruncatedDat && i == options.samples / 2) {
            // Remembers a point five bytes into the middle sample. By default a BINARY sample is 4
            // + 4 + 8 * 2 + 2 = 26 bytes, so the file ends at 320 * 26 + 5 = 8325, after the
            // sample number and one byte of the time stamp.
            truncateAt = bytes.size() + 5;
        }
        if (options.format == ComtradeFormat::Binary) {
            PutU32(bytes, i + 1);
            PutU32(bytes, TimeStampMicroseconds(options, i));
            for (int c = 0; c < analog; ++c) {
                // A channel the configuration does not declare has no signal of its own.
                const std::int16_t raw = c < options.analogChannels ? SampleRaw(options, i, c) : ComtradeRaw(options, i, c);
                PutU16(bytes, Missing(options, i, c) ? kMissingWord : static_cast<std::uint16_t>(raw));
            }
            for (int w = 0; w < words; ++w) {
                std::uint16_t word = 0;
                // Channel w * 16 + k goes to bit k of word w, so channel 17 is bit 1 of the second
                // word. Bits past the last channel stay 0.
                for (int k = 0; k < 16 && w * 16 + k < digital; ++k) {
                    word = static_cast<std::uint16_t>(word | (ComtradeDigital(i, w * 16 + k) << k));
                }
                PutU16(bytes, word);
            }
        } else {
            bytes += std::to_string(i + 1) + "," + std::to_string(TimeStampMicroseconds(options, i));
            for (int c = 0; c < analog; ++c) {
                const std::int16_t raw = c < options.analogChannels ? SampleRaw(options, i, c) : ComtradeRaw(options, i, c);
                bytes += Missing(options, i, c) ? std::string(",99999") : "," + std::to_string(raw);
            }
            for (int d = 0; d < digital; ++d) {
                const bool longField = options.defect == ComtradeDefect::LongDigitalField && i == 3 && d == 0;
                bytes += longField ? ",10" : "," + std::to_string(ComtradeDigital(i, d));
            }
            if (i == options.samples / 2 && options.defect == ComtradeDefect::DatLineFieldMissing) {
                // Must come before the line end is appended: the last comma then starts the final
                // field, and cutting there removes exactly that field.
                bytes.resize(bytes.rfind(','));
            }
            if (i == options.samples / 2 && options.defect == ComtradeDefect::DatLineFieldExtra) {
                bytes += ",0";
            }
            bytes += end;
        }
    }
    // Zero means no cut was asked for; a real cut point is at least 5, even when the middle sample
    // is the first one.
    if (truncateAt != 0 && truncateAt < bytes.size()) {
        bytes.resize(truncateAt);
    }
    return bytes;
}

std::string ComtradeInfBytes(const ComtradeOptions& options) {
    const std::string kind =
        options.defect == ComtradeDefect::InfKindNotNumber ? std::string("2x") : std::to_string(options.infFirst);
    return "[EventInfo]\r\nVersion=1\r\nEventType=" + kind + "\r\nReserved=0\r\nPhase=" +
           std::to_string(options.infSecond) + "\r\n";
}

bool WriteComtradeRecord(const std::filesystem::path& base, const ComtradeOptions& options) {
    std::filesystem::path cfg = base, dat = base, inf = base;
    // Appends to the name instead of using replace_extension, which would drop whatever follows a
    // dot in the base name.
    cfg += ".CFG";
    dat += ".DAT";
    inf += ".INF";
    // Files are written in the order CFG, DAT, INF, and the first failure ends the call; files
    // already written stay on disk.
    if (!WriteBytes(cfg, ComtradeCfgBytes(options))) {
        return false;
    }
    if (options.defect != ComtradeDefect::MissingDat && !WriteBytes(dat, ComtradeDatBytes(options))) {
        return false;
    }
    switch (options.defect) {
    case ComtradeDefect::MissingInf:
        return true;
    case ComtradeDefect::RandomInf:
        return WriteBytes(inf, ComtradeNoiseBytes(64));
    case ComtradeDefect::FolderInf: {
        std::error_code error;
        std::filesystem::create_directories(inf, error);
        // Judged by the error code, because create_directories also returns false when the folder
        // already exists.
        return !error;
    }
    default:
        return WriteBytes(inf, ComtradeInfBytes(options));
    }
}

std::vector<std::string> WriteComtradeFolder(const std::filesystem::path& folder, const ComtradeOptions& options,
                                             const std::vector<int>& recordsPerFolder, const DescriptionFiles& files) {
    std::vector<std::string> written;
    if (!WriteDescriptionFiles(folder, files)) {
        return written;
    }
    // Runs on across the sub-folders, so times and names differ throughout: counts {2, 1} give
    // offsets of 0 and 1 s in "001" and 2 s in "002". A count of 0 uses up its folder number, but
    // no folder is created for it.
    int seconds = 0;
    for (std::size_t f = 0; f < recordsPerFolder.size(); ++f) {
        char sub[32];
        std::snprintf(sub, sizeof sub, "%03zu", f + 1);
        for (int r = 0; r < recordsPerFolder[f]; ++r) {
            ComtradeOptions record = options;
            record.first = AddMilliseconds(options.first, 1000 * seconds);
            record.trigger = AddMilliseconds(options.trigger, 1000 * seconds);
            ++seconds;
            const std::string name = ComtradeRecordName("TR", record.first);
            if (!WriteComtradeRecord(folder / "COMTRADE" / sub / name, record)) {
                // One failed record empties the whole result, though earlier records remain on
                // disk. An empty list also results when no record was asked for.
                return {};
            }
            written.push_back(std::string("/COMTRADE/") + sub + "/" + name + ".CFG");
        }
    }
    return written;
}

bool WriteComtradeEvent(const std::filesystem::path& base, int kind, int durationMs, double rms,
                        const DateTime& first) {
    ComtradeOptions options;
    options.infFirst = kind;
    // 64 samples a cycle of 20 ms: 16 samples every 5 ms, 14 cycles being 56 such steps.
    const int steps = std::max(durationMs / 5, -56) + 56;
    // A step is 5 ms, or 16 samples. For 103 ms the division gives 20 steps, plus 56 makes 76, so
    // 1216 samples or 19 whole cycles.
    options.samples = static_cast<std::uint32_t>(steps * 16);
    // Channel 1 is 8000 sin(...) raw, scaled by a, offset by b = 0.5: RMS^2 = (8000 a)^2 / 2 + 0.25.
    options.voltageA = static_cast<float>(std::sqrt(2.0 * std::max(0.0, rms * rms - 0.25)) / 8000.0);
    options.first = first;
    options.trigger = first;
    // Every voltage channel as channel 1, each in its own phase; the currents as the pattern has them.
    const ComtradeOptions pattern = options;
    // The lambda holds its own copy of the options, taken after voltageA was set because ComtradeA
    // reads it from there.
    options.signal = [pattern](std::uint32_t sample, int channel) -> double {
        // Voltages all use the pattern of channel 0, since the pattern's amplitude grows with the
        // channel and would give each a different RMS. A shift of 21 of 64 samples is about 118
        // degrees; staying on whole samples keeps the same raw values in each cycle.
        const int raw = channel < 4 ? ComtradeRaw(pattern, sample + static_cast<std::uint32_t>(channel) * 21, 0)
                                    : ComtradeRaw(pattern, sample, channel);
        return raw * static_cast<double>(ComtradeA(pattern, channel)) + ComtradeB(channel);
    };
    return WriteComtradeRecord(base, options);
}

bool WriteComtradePhaseEvent(const std::filesystem::path& base, int kind, int phase, int durationMs, double rms,
                             double factor, const DateTime& first) {
    constexpr int kSamplesPerCycle = 64;
    constexpr int kCyclesBefore = 10;
    ComtradeOptions options;
    options.infFirst = kind;
    options.infSecond = phase;
    const int steps = std::max(durationMs / 5, -56) + 56;
    options.samples = static_cast<std::uint32_t>(steps * 16);
    options.first = first;
    options.trigger = first;
    // Voltages of up to 4 x 250 V in the 16-bit range; currents as ComtradeOptions has them.
    options.voltageA = 1000.0f / 32000.0f;
    const ComtradeOptions defaults;
    // The event begins at sample 640, a cycle boundary. For 100 ms it ends before sample 960, and
    // the 1216 samples of the record leave 256, four cycles, after it. A negative duration makes
    // start and end equal, so no sample is changed.
    const std::uint32_t eventStart = kCyclesBefore * kSamplesPerCycle;
    const std::uint32_t eventEnd = eventStart + static_cast<std::uint32_t>(std::max(durationMs / 5, 0) * 16);
    options.signal = [rms, factor, phase, eventStart, eventEnd, defaults](std::uint32_t sample, int channel) -> double {
        if (channel >= 4) {
            return (ComtradeRaw(defaults, sample, channel) * ComtradeA(defaults, channel) + ComtradeB(channel));
        }
        // The phase is 1-based and the channel 0-based. Phase 0 matches no channel, so all
        // voltages keep the plain RMS.
        const bool during = channel == phase - 1 && sample >= eventStart && sample < eventEnd;
        const double amplitude = rms * std::numbers::sqrt2 * (during ? factor : 1.0);
        // Channels are 120 degrees apart, which puts the fourth in phase with the first. The
        // factor scales only the amplitude, so the sine runs on without a phase jump. SampleRaw
        // takes b off before scaling, so the RMS needs no offset correction here.
        return amplitude * std::sin(2.0 * std::numbers::pi * sample / kSamplesPerCycle + channel * 2.0 * std::numbers::pi / 3.0);
    };
    return WriteComtradeRecord(base, options);
}

}  // namespace gen
