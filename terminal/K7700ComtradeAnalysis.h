#pragma once
// CK7700ComtradeAnalysis: the reader of one COMTRADE record of a K7700 terminal.
// Channels 1-4 are the voltages of phases 1-4, channels 5-8 the currents (their units
// say so); the record is read once into per-phase float arrays with one RMS value per
// cycle (the cycle length follows the record's sample rate and line frequency), and
// any of sixteen series is handed to a data manager. A sample not measured (the
// layout's missing-value code) is no value (not a number) in its series and makes
// its cycle's RMS none either; GetStatus names such samples (ComtradeMissingSamples). A record that does not hold
// one (ComtradeRecordStatus) is refused, and GetStatus tells why; so is one sampled at
// more than one rate, which the views, drawing one rate, cannot show. Of a ".DAT" that
// holds fewer samples than the ".CFG" declares, the samples it holds are the record,
// and GetStatus tells that it is damaged all the same.

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/BulkAllocator.h"
#include "platform/base/FileIdentity.h"
#include "terminal/ComtradeFolderListing.h"
#include "terminal/ComtradeMissingSamples.h"
#include "terminal/ComtradeRecordStatus.h"
#include "terminal/DevFileAnalysis.h"

class CComtradeFile;

// Cycles before and after the event that a record holds besides the event itself
// ("EWL" and "BWL" of "recordset.ini"); set by the COMTRADE model, read by the reader.
inline std::atomic<int> EWL{10};
inline std::atomic<int> BWL{4};

class CK7700ComtradeAnalysis : public IDevFileAnalysis {
public:
    static constexpr int kPhases = 4;
    static constexpr int kRequiredAnalog = 8;

    CK7700ComtradeAnalysis() = default;
    ~CK7700ComtradeAnalysis() override = default;
    // Its series point into its own block of values.
    CK7700ComtradeAnalysis(const CK7700ComtradeAnalysis&) = delete;
    CK7700ComtradeAnalysis& operator=(const CK7700ComtradeAnalysis&) = delete;

    // path: the ".CFG" file or the record's base path (without extension); its files
    // found as a listing of its folder finds them (CComtradeFolderListing::FindRecord).
    int LoadFile(std::wstring path, std::uint32_t requireCache) override;
    // Reads the record of the files a folder's listing found (CComtradeFolderListing):
    // 1, or 0 when it is refused (GetStatus tells why). A data file whose folder the
    // listing watches is not watched on its own: what is asked of it after the read is
    // the file held open.
    int LoadRecord(const ComtradeRecordFiles& files);
    int ReleaseFile() override;
    int GetBasicInfo(BasicInfo* info) override;
    // w4: the series (1-4 voltage, 5-8 voltage RMS, 9-12 current, 13-16 current RMS,
    // by phase); w5: the IZVDataManager that receives it through AddValue.
    int GetData(QueryWord w0, QueryWord w1, QueryWord w2, QueryWord w3, QueryWord w4, QueryWord w5) override;
    int GetItemData(std::vector<ItemRequest*>& requests) override;
    int SetQueryParams(const std::array<std::uint32_t, 10>& words) override;
    int SetOption(std::uint32_t value) override;

    // Bytes the arrays of a record may take; 0 (the default) follows the memory the
    // machine has available.
    void SetMemoryLimit(std::uint64_t bytes) { m_MemoryLimit = bytes; }
    // After LoadFile: whether the record was read whole, and why it was not (or why
    // only in part). What every view, box and report tells of a record.
    const ComtradeRecordStatus& GetStatus() const { return m_Status; }

    // Whether a record holds a terminal's transient record, told without decoding its
    // samples: its configuration parsed and checked, its data file's size (and, for
    // ASCII data, its first bytes and its last line) against it, and its samples
    // scanned for the missing-value code (CComtradeFile::CheckMissingSamples), so
    // that samples not measured are named as the full reading names them. What the
    // open of a folder asks of each of its records; a full reading (LoadFile) finds
    // besides what only the decoded values tell (a value beyond any number).
    // record: its ".CFG" or base path (its side file is read too, for the note of
    // a record that reads without one); dat: its data file where the caller found it
    // already (a listing of its folder; nothing: it is missing), whose side file the
    // caller reads.
    static ComtradeRecordStatus CheckRecord(const std::filesystem::path& record);
    static ComtradeRecordStatus CheckRecord(const ComtradeRecordFiles& files);
    static ComtradeRecordStatus CheckRecord(const std::filesystem::path& cfg,
                                            const std::optional<std::filesystem::path>& dat);
    // The record's configuration, data and side file as the last LoadFile or LoadRecord
    // opened them (nothing for one it did not open), whether or not it read the record:
    // the files its status and figures are of.
    using FileIdentities = std::array<std::optional<platform::FileIdentity>, 3>;
    const FileIdentities& GetReadIdentities() const { return m_ReadIdentities; }
    // The ".DAT" of the loaded record and the file it was when it was read.
    const std::filesystem::path& GetDataPath() const { return m_DataPath; }
    const platform::FileIdentity& GetDataIdentity() const { return m_DataIdentity; }

    // The samples of the record as loaded: those the ".DAT" holds of what the ".CFG"
    // declares.
    std::uint32_t GetSampleCount() const { return m_SampleCount; }
    // Samples behind one RMS value: round(rate / line frequency). The RMS series hold
    // one value per this many samples; whoever lines them up with the waveform or
    // exports them uses this number.
    std::uint32_t GetSamplesPerRms() const { return m_SamplesPerRms; }
    std::span<const float> GetSeries(int kind) const;
    const std::wstring& GetFirstSampleText() const { return m_FirstSampleText; }
    const std::wstring& GetTriggerText() const { return m_TriggerText; }
    double GetSampleInterval() const { return m_SampleInterval; }
    std::int32_t GetEventDuration() const { return m_EventDuration; }

private:
    // What the parsed configuration tells of the record: its sections, and the eight
    // channels a terminal records (voltages, then currents, with gains that give
    // numbers).
    static ComtradeRecordStatus CheckConfiguration(const CComtradeFile& file);
    int ReadComtradeData(CComtradeFile& file);
    // What the `present` samples read and their cycles' RMS values hold beside
    // numbers: the first analog channel (1-8) holding a value beyond any number
    // (infinite), 0 when none does; and the samples not measured (no value).
    struct SamplesBesideNumbers {
        int infiniteChannel = 0;
        CComtradeMissingTally missing;
    };
    SamplesBesideNumbers LookBesideNumbers(std::uint64_t present) const;
    // The record is not read: the status says why. 0.
    int Refuse(const ComtradeRecordStatus& status);
    std::uint64_t MemoryLimit() const;

    std::uint32_t m_SampleCount = 0;
    // The record's values in one block, made once for the record and filled as its
    // samples are decoded, never zero-filled first: the samples of the eight channels
    // (U1-U4, I1-I4), each from a cache line of its own, then their cycles' RMS
    // values. What is never written of it (a record read short of the samples it was
    // made for) is never touched, and takes no memory.
    platform::BulkVector<float> m_Values;
    std::array<std::span<const float>, kRequiredAnalog> m_Samples;  // by channel, U1-U4 then I1-I4
    std::array<std::span<const float>, kRequiredAnalog> m_Rms;
    std::wstring m_Path;   // as LoadFile was given it
    ComtradeRecordFiles m_Files;  // as LoadRecord was given them
    FileIdentities m_ReadIdentities;
    bool m_Loaded = false;
    std::wstring m_FirstSampleText;
    std::wstring m_TriggerText;
    std::int32_t m_InfFirst = -1;
    std::int32_t m_InfSecond = -1;
    double m_SampleInterval = 0.0;
    std::int32_t m_EventDuration = 0;
    std::filesystem::path m_DataPath;
    platform::FileIdentity m_DataIdentity;

    std::uint32_t m_SamplesPerRms = 64;
    std::uint64_t m_MemoryLimit = 0;
    ComtradeRecordStatus m_Status;
};
