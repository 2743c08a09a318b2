#pragma once
// CComtradeFile: one COMTRADE record of a terminal (1999 layout): the ".CFG" parsed
// into channel, rate and time-stamp records (a number field that holds no number is
// a fault of its line, never taken as 0; a multiplier or an offset that is no number
// names its channel; a date or a time of day that does not exist names its time stamp;
// rate sections end at end-sample numbers counted from the record's first sample;
// the 2013 layout's 32-bit data is named as a layout not read), the ".DAT" mapped
// read-only and its samples converted into scaled floats (analog channels, then
// digital channels as 0.0 or 1.0), and the two values of the terminal's ".INF" side
// file, or why it gave none. An analog
// sample written as the layout's code of a value not measured (the BINARY word
// 0x8000, the ASCII field 99999) is no value: not a number.
// Lines may end in CR LF or LF alone; 0x1A padding after the text is ignored.
// A data file cut or gone while it is read ends the reading at once: what the
// mapping no longer held is not handed out, and Lost() tells it; DataChanged()
// tells a file cut inside its last page or rewritten, which reads without a fault.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/DataFile.h"
#include "terminal/ComtradeAsciiLines.h"
#include "terminal/ComtradeFolderListing.h"
#include "terminal/ComtradeRecordStatus.h"
#include "terminal/MappedFile.h"
#include "terminal/UnreadableFile.h"

struct CComtradeAnalogChannel {
    std::string number;
    std::string id;
    std::string phase;
    std::string component;
    std::string unit;
    float a = 0.0f;
    float b = 0.0f;
    float skew = 0.0f;
    std::int32_t min = 0;
    std::int32_t max = 0;
    float primary = 0.0f;
    float secondary = 0.0f;
    char primarySecondary = 0;  // 'P' or 'S'; 0 when the field is empty
};

// The two values of a record's ".INF" side file (each -1 where it gives none), and
// what reading it gave: read, missing, unreadable (with the system's error) or damaged
// (it reads but gives no value on its third line, the event kind, on its fifth, the
// phase, or on neither).
struct CComtradeSideValues {
    std::int32_t first = -1;
    std::int32_t second = -1;
    ComtradeSideFile outcome = ComtradeSideFile::Missing;
    std::filesystem::path file;  // the side file, or where it was looked for
    int error = 0;
    std::optional<platform::FileIdentity> identity;  // the side file as it was opened
    std::string line;  // of a side file that gives one value alone, the other's line as written

    // Notes the outcome in the status of the record (kept for one that reads).
    void NoteIn(ComtradeRecordStatus& status) const { status.NoteSideFile(outcome, file, error, line); }
};

struct CComtradeDigitalChannel {
    std::string number;
    std::string id;
    std::string phase;
    std::string component;
    std::int32_t normalState = 0;
};

struct CComtradeSampleRate {
    float rate = 0.0f;
    std::int32_t lastSample = 0;
};

// A time stamp; the seconds keep their microseconds.
struct CComtradeTime {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    double seconds = 0.0;
};

// Channel records in file order.
template <class Channel>
using CComtradeChannelList = std::vector<Channel>;

class CComtradeFile {
public:
    CComtradeFile() = default;
    ~CComtradeFile() { Close(); }
    CComtradeFile(const CComtradeFile&) = delete;
    CComtradeFile& operator=(const CComtradeFile&) = delete;

    // Parses base + ".CFG", maps base + ".DAT" and reads base + ".INF" (its folder
    // listed, names found as CComtradeFolderListing finds them). 1, or 0 when the
    // configuration is refused or the data file cannot be opened (GetStatus tells why);
    // the side file is optional.
    int Open(const std::filesystem::path& base);
    // The steps of Open: the configuration file alone (false when it cannot be read or
    // does not parse); then the record's data file, when it has one, opened and mapped
    // (false when it is missing or cannot be opened; watched unless its folder is),
    // and its side file read. `folder`: the configuration's folder held open, where it
    // is found by name (OpenData takes the folder the files hold).
    bool ReadConfiguration(const std::filesystem::path& cfg, const platform::FolderLock* folder = nullptr);
    bool OpenData(const ComtradeRecordFiles& files);
    // Why the last Open, ReadConfiguration or OpenData failed: the configuration cannot
    // be read or does not parse (the line at fault), the data file is missing or cannot
    // be opened.
    const ComtradeRecordStatus& GetStatus() const { return m_Status; }
    // Whether the parsed rate sections describe samples: at least one section, each
    // with a rate that is a positive number and samples. A damaged status when not.
    ComtradeRecordStatus CheckSections() const;
    // Whether the data file holds the samples the configuration declares, told from its
    // size and, for ASCII data, its first bytes and its last line (its lines are counted
    // only where it is too short to hold them, or its last line is cut or numbers a
    // sample before the last declared): empty, fewer samples than declared, longer than
    // declared by no whole number of BINARY samples, or no text under ASCII give a
    // damaged status.
    ComtradeRecordStatus CheckData(const platform::DataFile& dat) const;
    // Of a data file that holds the samples declared (CheckData), whether the samples
    // of the first section the reading takes hold the missing-value code in channels
    // U1-U4 and I1-I4 (ComtradeMissingSamples): read through the file's handle at the
    // speed of a scan for the code (BINARY: the eight analog words of each sample; ASCII:
    // the code's digits, and only where they stand, the sample lines parsed as the
    // reading parses them). ASCII data is besides checked line by line in the same pass
    // (CComtradeAsciiLines): a sample line that does not follow the layout is named with
    // its number, fewer sample lines than declared as a short file. Read, or the status
    // of a record missing samples; a file cut while it was read is named so, one that
    // cannot be read with the system's why.
    ComtradeRecordStatus CheckMissingSamples(const platform::DataFile& dat);
    // Reads the samples of the rate section whose rate equals `rate` into the
    // destination, (analog + digital) floats per sample: those after the end sample of
    // the section before, up to its own. 0 when no section has the rate, or its sample
    // count is below 1 or above the capacity; otherwise 1, and *samplesRead (when
    // given) tells how many samples the data file held. Samples beyond those are left
    // untouched. An ASCII line that does not follow the layout ends the reading
    // (GetLineFault names it).
    int ReadSamples(float rate, float* destination, std::uint64_t capacity, std::uint64_t* samplesRead = nullptr);
    // The same in chunks: BeginSamples finds the section (false as ReadSamples fails,
    // capacity aside) and gives its sample count; each ReadMore reads up to `count`
    // further samples and returns how many it read, 0 once the section or the data
    // ends (a malformed ASCII line ends it too).
    bool BeginSamples(float rate, std::uint64_t* count);
    std::uint64_t ReadMore(float* destination, std::uint64_t count);
    // As ReadMore, for the first outputs.size() analog channels alone (at most the
    // analog count): channel c's values go one after another to outputs[c], and the
    // other channels are passed over without being converted.
    std::uint64_t ReadAnalog(std::span<float* const> outputs, std::uint64_t count);
    void Close();
    // The ".INF" side file of a record found already (nothing: there is none; `expected`
    // is where it was looked for), without mapping or parsing anything else of the
    // record. `folder`: its folder held open, where it is found by name.
    static CComtradeSideValues ReadSideValues(const std::optional<std::filesystem::path>& file,
                                              const std::filesystem::path& expected,
                                              const platform::FolderLock* folder = nullptr);

    const std::string& GetStationName() const { return m_StationName; }
    const std::string& GetDeviceId() const { return m_DeviceId; }
    std::int32_t GetRevisionYear() const { return m_RevisionYear; }
    std::int32_t GetTotalChannels() const { return m_TotalChannels; }
    std::int32_t GetAnalogCount() const { return m_AnalogCount; }
    std::int32_t GetDigitalCount() const { return m_DigitalCount; }
    const CComtradeChannelList<CComtradeAnalogChannel>& GetAnalogChannels() const { return m_Analog; }
    const CComtradeChannelList<CComtradeDigitalChannel>& GetDigitalChannels() const { return m_Digital; }
    float GetLineFrequency() const { return m_LineFrequency; }
    const std::vector<CComtradeSampleRate>& GetSampleRates() const { return m_Rates; }
    std::uint64_t GetTotalSamples() const { return m_TotalSamples; }
    const CComtradeTime& GetFirstSampleTime() const { return m_FirstSample; }
    const CComtradeTime& GetTriggerTime() const { return m_Trigger; }
    const std::string& GetFileType() const { return m_FileType; }
    // The configuration last read, and the file it was when opened (nothing when it
    // could not be opened).
    const std::filesystem::path& GetConfigurationPath() const { return m_CfgPath; }
    const std::optional<platform::FileIdentity>& GetConfigurationIdentity() const { return m_CfgIdentity; }
    // Analog channel c's (0-based) multiplier and offset as the file writes them, "a,b".
    const std::string& GetScaleText(std::size_t c) const { return m_ScaleTexts.at(c); }
    float GetTimeMultiplier() const { return m_TimeMultiplier; }
    std::int32_t GetInfFirst() const { return m_Side.first; }
    std::int32_t GetInfSecond() const { return m_Side.second; }
    // The side file as OpenData read it.
    const CComtradeSideValues& GetSideValues() const { return m_Side; }
    bool IsBinary() const { return m_FileType != "ASCII" && m_FileType != "ascii"; }
    // Bytes of the mapped data file.
    std::uint64_t GetDataSize() const { return m_Dat.Size(); }
    const std::filesystem::path& GetDataPath() const { return m_Dat.Path(); }
    const platform::DataFile& GetDataFile() const { return m_Dat.File(); }
    // The data file as it was opened (which file, its size and modification time).
    const platform::FileIdentity& GetDataIdentity() const { return m_Dat.Identity(); }
    // Whether a reading found the data file cut or gone.
    bool Lost() const { return m_Dat.Lost(); }
    // The ASCII sample line at which the reading of the section last begun stopped,
    // when it does not follow the layout (a line the file's end cuts short is none).
    const std::optional<ComtradeLineFault>& GetLineFault() const { return m_LineFault; }
    // Whether the data file is no longer as it was opened, as far as the samples read
    // from it could tell (CMappedFile::ChangedSinceRead).
    bool DataChanged() { return m_Dat.ChangedSinceRead(); }
    // The most samples the data file can hold: exact for BINARY (whole records), an
    // upper bound for ASCII (the shortest possible lines).
    std::uint64_t GetSamplesInData() const;
    std::uint64_t GetSamplesInData(std::uint64_t dataBytes) const;

private:
    std::size_t Width() const { return static_cast<std::size_t>(m_AnalogCount) + static_cast<std::size_t>(m_DigitalCount); }
    void ResetConfiguration();
    // Parses the text; false with the fault in m_Status when it does not parse.
    bool ParseConfiguration(const std::string& text);
    // The samples of ASCII data: its whole sample lines, counted through the file.
    std::uint64_t CountLines(const platform::DataFile& dat) const;
    // Whether the last line of ASCII data is a whole sample line numbered at least as
    // the last sample declared, read from the file's end.
    bool EndsWithLastSample(const platform::DataFile& dat) const;
    // Bytes of one sample of a BINARY data file: number, time stamp, analog values and
    // the digital channels in 16-bit words.
    std::uint64_t BinaryRecordBytes() const;
    std::uint64_t ReadBinary(std::uint64_t count, float* destination);
    std::uint64_t ReadBinaryAnalog(std::span<float* const> outputs, std::uint64_t count);
    std::uint64_t ReadAscii(std::uint64_t count, float* destination);
    // CheckMissingSamples of ASCII data whose text holds the code's digits: its sample
    // lines read through a mapping of the file that was checked.
    ComtradeRecordStatus ReadMissingSamples(const platform::DataFile& dat);
    // The byte of the data file the next sample starts at.
    std::uint64_t ReadPosition() const;
    // Whether the bytes read since `from` were the data file's; when they were not, the
    // section ends.
    bool HeldSince(std::uint64_t from);

    std::string m_StationName = "NONE";
    std::string m_DeviceId = "NONE";
    std::int32_t m_RevisionYear = 1999;
    std::int32_t m_TotalChannels = 0;
    std::int32_t m_AnalogCount = 0;
    std::int32_t m_DigitalCount = 0;
    CComtradeChannelList<CComtradeAnalogChannel> m_Analog;
    CComtradeChannelList<CComtradeDigitalChannel> m_Digital;
    float m_LineFrequency = 50.0f;
    std::vector<CComtradeSampleRate> m_Rates;
    std::uint64_t m_TotalSamples = 0;
    CComtradeTime m_FirstSample;
    CComtradeTime m_Trigger;
    std::string m_FileType = "ASCII";
    float m_TimeMultiplier = 1.0f;
    CComtradeSideValues m_Side;

    std::filesystem::path m_CfgPath;
    std::optional<platform::FileIdentity> m_CfgIdentity;
    ComtradeRecordStatus m_Status;
    std::vector<std::string> m_RateTexts;   // each rate as the file writes it
    std::vector<std::string> m_ScaleTexts;  // each analog channel's "a,b" as the file writes them
    CMappedFile m_Dat;
    const std::uint8_t* m_View = nullptr;
    // The current read position: samples left in the section, the next sample
    // (BINARY) or the next byte (ASCII).
    std::uint64_t m_SectionLeft = 0;
    std::uint64_t m_NextSample = 0;
    std::uint64_t m_NextByte = 0;
    std::vector<float> m_A;
    std::vector<float> m_B;
    std::vector<float> m_Lines;  // ASCII samples of every channel on their way to ReadAnalog's outputs
    std::optional<ComtradeLineFault> m_LineFault;
};
