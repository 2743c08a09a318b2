#pragma once
// Generator of COMTRADE records as a K7700 terminal writes them: a ".CFG" (1999
// layout, CR LF, GBK), a ".DAT" in ASCII or BINARY and the terminal's ".INF" side
// file, below "COMTRADE/<folder>/" with names "<xx>_<yyyymmdd>_<hhmmss>_<mmm>".
// The samples follow known functions (ComtradeRaw, ComtradeDigital), so a test knows
// every value; the broken variants each break one thing a reader must notice.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/gen/DescriptionFiles.h"

namespace gen {

enum class ComtradeFormat { Ascii, Binary };

enum class ComtradeDefect {
    None,
    LfLineEnds,           // ".CFG" and ASCII ".DAT" lines end in LF alone
    EofPadding,           // 0x1A bytes after the ".CFG" text
    OldFirstLine,         // first line with two fields (1991 layout)
    TenFieldAnalog,       // analog lines of ten fields (1991 layout)
    WrongTotal,           // total channels one more than analog plus digital
    WrongChannelNumber,   // the second analog channel numbered 3
    BadFileType,          // file type "TEXT"
    MissingTimeMultiplier,
    NoLineFrequency,      // the line-frequency line left out (the reader takes the rate count from before)
    TruncatedDat,         // the ".DAT" ends in the middle of the records (at half of them)
    MissingDat,
    HugeSampleCount,      // the ".CFG" declares 2^31 - 1 samples
    LongDigitalField,     // ASCII: the first digital field of sample 3 is written "10"
    MissingInf,
    // Damaged records as a worn card or a faulty copy leaves them:
    RandomCfg,            // the ".CFG" is 1024 random bytes
    CutCfg,               // the ".CFG" cut to its first 120 bytes
    HugeChannelCount,     // the channel line declares 99999 analog channels; the lines of the real ones follow
    NegativeChannelCount, // the channel line reads "-5,-5A,0D"
    HugeDigitalCount,     // the channel line declares 99999 digital channels besides the analog ones
    ZeroSampleRate,       // the rate line declares 0 Hz (the data file is written at the real rate)
    AsciiOverBinary,      // the ".CFG" says ASCII over a BINARY ".DAT"
    HugeGain,             // channel 1's multiplier written "1e308"
    DatOtherLayout,       // a BINARY ".DAT" written with one analog channel more than the ".CFG" declares
    TextGain,             // channel 1's multiplier written "abc"
    ZeroGain,             // channel 1's multiplier written "0"
    TextGains,            // every analog channel's multiplier written "abc"
    DatLastLineMissing,   // the ".DAT" without its last sample (an ASCII one: its last line)
    DatFortyPercentShort, // the ".DAT" without the last 40 % of its samples
    RandomInf,            // the ".INF" is 64 random bytes
    FolderInf,            // a folder stands in the place of the ".INF"
    Binary32Layout,       // the ".CFG" declares the 2013 layout's "BINARY32" data
    // Samples written as the missing-value code (the BINARY word 0x8000, the ASCII field 99999):
    SamplesNotMeasured,        // U1 and I1 at the 20 samples from sample 100
    VoltageSamplesNotMeasured, // U1 alone at those samples
    NoVoltageMeasured,         // every sample of U1-U4
    // Values the layout does not have (the record's name keeps its real time):
    FirstDateNotInMonth,  // the first sample's date written 31/02 of its year
    TriggerHour24,        // the trigger's time written 24:00:00.000000
    TextOffset,           // channel 2's offset written "abc"
    TwoSampleRates,       // two rate sections: the first half of the samples at the rate, the rest at twice it
                          // (end samples counted from the first sample; the time stamps follow)
    DatLineFieldMissing,  // ASCII: the line of the middle sample without its last field
    DatLineFieldExtra,    // ASCII: the line of the middle sample with one field more
    InfKindNotNumber,     // the ".INF" kind written "2x", its phase given
};

struct ComtradeOptions {
    ComtradeFormat format = ComtradeFormat::Binary;
    int analogChannels = 8;   // channels 1-4 voltages (V), 5-8 currents (A), then extra
    int digitalChannels = 2;
    double sampleRate = 3200.0;
    double lineFrequency = 50.0;
    std::uint32_t samples = 640;
    std::string revisionYear = "1999";
    std::vector<std::string> units;  // per analog channel; empty: "V" x 4, "A" x 4, "V" for extra
    float voltageA = 0.01f;  // a of the voltage channels, b is 0.5
    float currentA = 0.001f; // a of the current channels, b is -0.25
    DateTime first{2023, 4, 5, 10, 15, 30, 123};
    DateTime trigger{2023, 4, 5, 10, 15, 30, 223};
    int triggerMicroseconds = 456;  // the trigger's time stamp carries microseconds
    int infFirst = 3;   // value of the ".INF" third line
    int infSecond = 12; // value of the ".INF" fifth line
    ComtradeDefect defect = ComtradeDefect::None;
    // The analog channels' values in their units (sample, channel, both 0-based),
    // written through each channel's a and b; empty: the known pattern ComtradeRaw.
    std::function<double(std::uint32_t sample, int channel)> signal;
    // The analog samples the recorder did not measure (sample, channel, both 0-based),
    // written as the layout's missing-value code: the BINARY word 0x8000, the ASCII
    // field 99999. Empty: every sample measured.
    std::function<bool(std::uint32_t sample, int channel)> missing;
    // Primary and secondary of the voltage and current transformers, as the analog
    // channel lines give them.
    std::string voltageRatio = "10000,100";
    std::string currentRatio = "600,5";
    // The recording device's station name (GBK in the file).
    std::wstring station = L"城南变电站";
};

// Raw 16-bit value of analog channel `channel` (0-based) at sample `sample`
// (0-based): a sine of one cycle per rate / line frequency samples, amplitude
// 8000 + 500 x channel, phase shifted by channel.
std::int16_t ComtradeRaw(const ComtradeOptions& options, std::uint32_t sample, int channel);
// State (0 or 1) of digital channel `channel` (0-based) at sample `sample`.
int ComtradeDigital(std::uint32_t sample, int channel);
// The multiplier and offset written for analog channel `channel`.
float ComtradeA(const ComtradeOptions& options, int channel);
float ComtradeB(int channel);

// "AB_20230405_101530_123" for the prefix "AB" and the first-sample time.
std::string ComtradeRecordName(const std::string& prefix, const DateTime& time);

// Writes base + ".CFG", ".DAT" and ".INF" (the folder is made when missing).
bool WriteComtradeRecord(const std::filesystem::path& base, const ComtradeOptions& options);

// Bytes of each file, for tests that write them otherwise.
std::string ComtradeCfgBytes(const ComtradeOptions& options);
std::string ComtradeDatBytes(const ComtradeOptions& options);
std::string ComtradeInfBytes(const ComtradeOptions& options);

// A terminal folder with description files and, below "COMTRADE", one sub-folder per
// entry of `recordsPerFolder` ("001", "002", ...) holding that many records one
// second apart from `options.first`. Returns the records' paths below the folder.
std::vector<std::string> WriteComtradeFolder(const std::filesystem::path& folder, const ComtradeOptions& options,
                                             const std::vector<int>& recordsPerFolder,
                                             const DescriptionFiles& files = {});

// A record of one transient event: the side file's event kind (1 swell, 2 dip,
// 3 interruption, 4 inrush current), samples for 14 cycles (the 10 before and the 4
// after an event that a terminal keeps by default) plus `durationMs` at 50 Hz and
// 3200 Hz, and voltage channels each of whose RMS is `rms` volts throughout (the current
// channels as ComtradeOptions has them). A duration that is not a multiple of 5 ms
// is rounded down to one; one below -280 ms is taken as -280 (no sample at all).
bool WriteComtradeEvent(const std::filesystem::path& base, int kind, int durationMs, double rms,
                        const DateTime& first);
// The same with the event on one phase (1..3, as the side file names it): every
// voltage channel's RMS is `rms` volts but that phase's, which is `rms` x `factor`
// during the event (the cycles after the 10 before it, for `durationMs`); its side
// file names the phase.
bool WriteComtradePhaseEvent(const std::filesystem::path& base, int kind, int phase, int durationMs, double rms,
                             double factor, const DateTime& first);


}  // namespace gen
