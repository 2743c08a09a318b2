#include "terminal/K7700ComtradeAnalysis.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <filesystem>

#include "platform/base/CaughtException.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/base/DataFile.h"
#include "platform/base/MemoryStatus.h"
#include "terminal/ComtradeFile.h"
#include "terminal/ComtradeMissingSamples.h"
#include "terminal/DataLoss.h"
#include "terminal/ZVDataManager.h"

namespace {

// The time stamp as the configuration holds it (a date and a time of day that exist),
// to the millisecond: the digits beyond are cut, never rounded into the next second.
std::wstring TimeText(const CComtradeTime& time)
{
    const auto milliseconds = static_cast<int>(std::floor(time.seconds * 1000.0 + 1e-6));
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", time.year, time.month, time.day,
                  time.hour, time.minute, milliseconds / 1000, milliseconds % 1000);
    return platform::Utf8ToWide(buffer);
}

float UnitFactor(const std::string& unit)
{
    const std::wstring wide = platform::Utf8ToWide(unit);
    const auto is = [&](const wchar_t* name) { return platform::NamesEqualNoCase(wide, name); };
    if (is(L"mV") || is(L"mA")) {
        return 0.001f;
    }
    if (is(L"KV") || is(L"KA")) {
        return 1000.0f;
    }
    return 1.0f;
}

// 'V' for a voltage unit, 'A' for a current unit (either with any prefix, in any
// case: "V", "kV", "mA", "KA"), 0 for anything else.
char UnitKind(const std::string& unit)
{
    std::wstring text = platform::Utf8ToWide(unit);
    while (!text.empty() && std::iswspace(static_cast<wint_t>(text.back()))) {
        text.pop_back();
    }
    while (!text.empty() && std::iswspace(static_cast<wint_t>(text.front()))) {
        text.erase(text.begin());
    }
    if (text.empty()) {
        return 0;
    }
    const wchar_t last = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(text.back())));
    if (last != L'V' && last != L'A') {
        return 0;
    }
    const std::wstring prefix = text.substr(0, text.size() - 1);
    static const wchar_t* const kPrefixes[] = {L"", L"k", L"m", L"g", L"u", L"n", L"\u00B5", L"\u03BC"};
    for (const wchar_t* known : kPrefixes) {
        if (platform::NamesEqualNoCase(prefix, known)) {
            return last == L'V' ? 'V' : 'A';
        }
    }
    return 0;
}

// Floats enough for `count` that fill whole cache lines, so that the next array of a
// block begins a line of its own.
std::uint64_t FloatsInWholeLines(std::uint64_t count)
{
    constexpr std::uint64_t kFloatsPerLine = 64 / sizeof(float);
    return (count + kFloatsPerLine - 1) / kFloatsPerLine * kFloatsPerLine;
}

// Values in a unit with a prefix to the unit itself. A factor of 1 changes nothing.
void ScaleInPlace(float* values, std::uint64_t count, float factor)
{
    if (factor != 1.0f) {
        for (std::uint64_t i = 0; i < count; ++i) {
            values[i] *= factor;
        }
    }
}

using RmsFloats = float __attribute__((vector_size(16)));
using RmsDoubles = double __attribute__((vector_size(16)));
using RmsDoubles4 = double __attribute__((vector_size(32)));

// The root mean square in double precision of `count` values from each of the four
// phases at `phases`, into `rms`. Each phase's squares go into four running sums
// (sample i into sum i mod 4, what is left over into the first) added up as
// (s0 + s1) + (s2 + s3); the four phases side by side keep the adder busy where one
// phase alone would wait for its sums.
void RmsOfPhases(const std::array<const float*, 4>& phases, std::uint32_t count, std::array<float, 4>& rms)
{
    RmsDoubles first[4] = {};   // sums 0 and 1 of each phase
    RmsDoubles second[4] = {};  // sums 2 and 3
    std::uint32_t i = 0;
    for (; i + 4 <= count; i += 4) {
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            RmsFloats values;
            std::memcpy(&values, phases[static_cast<std::size_t>(k)] + i, sizeof values);
            const RmsDoubles4 wide = __builtin_convertvector(values, RmsDoubles4);
            const RmsDoubles low = __builtin_shufflevector(wide, wide, 0, 1);
            const RmsDoubles high = __builtin_shufflevector(wide, wide, 2, 3);
            first[k] += low * low;
            second[k] += high * high;
        }
    }
    for (int k = 0; k < 4; ++k) {
        const float* values = phases[static_cast<std::size_t>(k)];
        double sum0 = first[k][0];
        for (std::uint32_t rest = i; rest < count; ++rest) {
            sum0 += static_cast<double>(values[rest]) * values[rest];
        }
        const double total = (sum0 + first[k][1]) + (second[k][0] + second[k][1]);
        rms[static_cast<std::size_t>(k)] = static_cast<float>(std::sqrt(total / count));
    }
}

}  // namespace

namespace {

// The files of the record at `record` (its ".CFG" or its path without extension), or
// the status of a record without a configuration there.
std::optional<ComtradeRecordFiles> FindComtradeRecordFiles(const std::filesystem::path& record,
                                                           ComtradeRecordStatus& missing)
{
    int error = 0;
    std::optional<ComtradeRecordFiles> files = CComtradeFolderListing::FindRecord(record, error);
    if (!files) {
        std::filesystem::path expected = record;
        if (expected.extension().empty()) {
            expected += ".CFG";
        }
        missing = ComtradeRecordStatus::Unreadable({expected, error});
    }
    return files;
}

}  // namespace

ComtradeRecordStatus CK7700ComtradeAnalysis::CheckRecord(const std::filesystem::path& record)
{
    ComtradeRecordStatus status;
    const std::optional<ComtradeRecordFiles> files = FindComtradeRecordFiles(record, status);
    if (!files) {
        return status;
    }
    return CheckRecord(*files);
}

ComtradeRecordStatus CK7700ComtradeAnalysis::CheckRecord(const ComtradeRecordFiles& files)
{
    ComtradeRecordStatus status = CheckRecord(files.configuration, files.data);
    CComtradeFile::ReadSideValues(files.side, std::filesystem::path(files.configuration).replace_extension(".INF"))
        .NoteIn(status);
    return status;
}

ComtradeRecordStatus CK7700ComtradeAnalysis::CheckRecord(const std::filesystem::path& cfg,
                                                         const std::optional<std::filesystem::path>& dat)
{
    CComtradeFile file;
    if (!file.ReadConfiguration(cfg)) {
        return file.GetStatus();
    }
    if (ComtradeRecordStatus status = CheckConfiguration(file); !status.IsRead()) {
        return status;
    }
    if (!dat) {
        return ComtradeRecordStatus::Damaged(cfg, ComtradeDamage::DataMissing);
    }
    // Opened as every data file is, but neither mapped nor watched.
    const platform::DataFile data(*dat);
    if (!data.IsOpen()) {
        return ComtradeRecordStatus::Unreadable({*dat, data.Error()});
    }
    if (ComtradeRecordStatus status = file.CheckData(data); !status.IsRead()) {
        return status;
    }
    return file.CheckMissingSamples(data);
}

ComtradeRecordStatus CK7700ComtradeAnalysis::CheckConfiguration(const CComtradeFile& file)
{
    if (ComtradeRecordStatus status = file.CheckSections(); !status.IsRead()) {
        return status;
    }
    const std::filesystem::path& cfg = file.GetConfigurationPath();
    // The views draw a record at one rate: of one sampled at several, none would be
    // shown at its own, so none is shown.
    if (const std::size_t rates = file.GetSampleRates().size(); rates > 1) {
        return ComtradeRecordStatus::Damaged(cfg, ComtradeDamage::SeveralRates, static_cast<std::int64_t>(rates));
    }
    const auto analog = file.GetAnalogCount();
    if (analog < kRequiredAnalog) {
        return ComtradeRecordStatus::Damaged(cfg, ComtradeDamage::TooFewChannels, analog);
    }
    const auto& channels = file.GetAnalogChannels();
    for (std::size_t k = 0; k < kRequiredAnalog; ++k) {
        const CComtradeAnalogChannel& channel = channels[k];
        const auto number = static_cast<std::int64_t>(k + 1);
        if (UnitKind(channel.unit) != (k < kPhases ? 'V' : 'A')) {
            return ComtradeRecordStatus::Damaged(cfg, ComtradeDamage::NotVoltagesAndCurrents, number, 0, channel.unit);
        }
        // The extremes of a sample's word, in the channel's unit and in its unit
        // without prefix, as the reader computes them.
        const float factor = UnitFactor(channel.unit);
        const float low = (-32768.0f * channel.a + channel.b) * factor;
        const float high = (32767.0f * channel.a + channel.b) * factor;
        if (!std::isfinite(low) || !std::isfinite(high)) {
            return ComtradeRecordStatus::Damaged(cfg, ComtradeDamage::Gain, number, 0, file.GetScaleText(k));
        }
        // Every sample would read as the offset: a flat line, never a measurement.
        if (channel.a == 0.0f) {
            return ComtradeRecordStatus::Damaged(cfg, ComtradeDamage::GainZero, number, 0, file.GetScaleText(k));
        }
    }
    return {};
}

int CK7700ComtradeAnalysis::LoadFile(std::wstring path, std::uint32_t)
{
    std::replace(path.begin(), path.end(), L'\\', L'/');
    if (m_Loaded && path == m_Path) {
        return 1;
    }
    try {
        ComtradeRecordStatus missing;
        const std::optional<ComtradeRecordFiles> files = FindComtradeRecordFiles(platform::ToPath(path), missing);
        if (!files) {
            ReleaseFile();
            m_ReadIdentities = {};
            return Refuse(missing);
        }
        const int loaded = LoadRecord(*files);
        m_Path = path;
        return loaded;
    } catch (...) {
        platform::LogCaughtException(L"CK7700ComtradeAnalysis::LoadFile");
        const int error = platform::CaughtExceptionError();
        m_Status = ComtradeRecordStatus::Unreadable({platform::ToPath(path), error != 0 ? error : EIO});
        ReleaseFile();
        return 0;
    }
}

int CK7700ComtradeAnalysis::LoadRecord(const ComtradeRecordFiles& files)
{
    if (m_Loaded && files == m_Files) {
        return 1;
    }
    ReleaseFile();
    m_Files = files;
    m_Status = ComtradeRecordStatus{};
    m_ReadIdentities = {};
    try {
        CComtradeFile file;
        const bool configurationRead = file.ReadConfiguration(files.configuration, files.folder.get());
        m_ReadIdentities[0] = file.GetConfigurationIdentity();
        if (!configurationRead) {
            return Refuse(file.GetStatus());
        }
        if (ComtradeRecordStatus status = CheckConfiguration(file); !status.IsRead()) {
            return Refuse(status);
        }
        const bool dataOpened = file.OpenData(files);
        if (file.GetDataFile().IsOpen()) {
            m_ReadIdentities[1] = file.GetDataIdentity();
        }
        m_ReadIdentities[2] = file.GetSideValues().identity;
        if (!dataOpened) {
            // A data file cut between its opening and its mapping is one lost under the reader.
            if (file.GetStatus().damage == ComtradeDamage::DataChanged) {
                CDataLoss::Instance().Note(file.GetDataPath());
            }
            return Refuse(file.GetStatus());
        }
        m_Status = file.CheckData(file.GetDataFile());
        file.GetSideValues().NoteIn(m_Status);
        if (!m_Status.ShowsData()) {
            return Refuse(m_Status);
        }
        if (ReadComtradeData(file) == 0) {
            ReleaseFile();
            return 0;
        }
        m_Loaded = true;
        m_FirstSampleText = TimeText(file.GetFirstSampleTime());
        m_TriggerText = TimeText(file.GetTriggerTime());
        m_SampleInterval = 1.0 / static_cast<double>(file.GetSampleRates().front().rate);
        m_InfFirst = file.GetInfFirst();
        m_InfSecond = file.GetInfSecond();
        m_DataPath = file.GetDataPath();
        m_DataIdentity = file.GetDataIdentity();
        file.Close();
        return 1;
    } catch (...) {
        platform::LogCaughtException(L"CK7700ComtradeAnalysis::LoadRecord");
        const int error = platform::CaughtExceptionError();
        m_Status = ComtradeRecordStatus::Unreadable({files.configuration, error != 0 ? error : EIO});
        ReleaseFile();
        return 0;
    }
}

int CK7700ComtradeAnalysis::Refuse(const ComtradeRecordStatus& status)
{
    m_Status = status;
    LogComtradeRecordStatus(status);
    return 0;
}

std::uint64_t CK7700ComtradeAnalysis::MemoryLimit() const
{
    if (m_MemoryLimit != 0) {
        return m_MemoryLimit;
    }
    const platform::MemoryStatus status = platform::GetMemoryStatus();
    return status.availablePhysical != 0 ? status.Available() / 2 : UINT64_MAX;
}

int CK7700ComtradeAnalysis::ReadComtradeData(CComtradeFile& file)
{
    try {
        // The configuration was checked: a first section of a positive rate with samples,
        // eight channels of voltages and currents.
        const auto& rates = file.GetSampleRates();
        const float rate = rates.front().rate;
        const auto declared = static_cast<std::uint64_t>(rates.front().lastSample);
        const auto& channels = file.GetAnalogChannels();
        const std::filesystem::path& dataPath = file.GetDataPath();
        // The ".CFG" may promise more than the ".DAT" holds: nothing is made for samples
        // that cannot be there.
        const std::uint64_t count = std::min(declared, file.GetSamplesInData());
        if (count == 0) {
            return Refuse(ComtradeRecordStatus::Damaged(dataPath, ComtradeDamage::DataEmpty));
        }
        const double lineFrequency = file.GetLineFrequency() > 0.0f && std::isfinite(file.GetLineFrequency())
                                         ? file.GetLineFrequency()
                                         : 50.0;
        const double perRms = std::round(static_cast<double>(rate) / lineFrequency);
        m_SamplesPerRms = perRms >= 1.0 && perRms < 4294967295.0 ? static_cast<std::uint32_t>(perRms) : 1;
        // The eight channels' samples and their RMS values, each channel's from a
        // cache line of its own; samples are read in chunks.
        const std::uint64_t cycleRoom = count / m_SamplesPerRms;
        const std::uint64_t sampleStride = FloatsInWholeLines(count);
        const std::uint64_t rmsStride = FloatsInWholeLines(cycleRoom);
        const std::uint64_t needed = (sampleStride + rmsStride) * kRequiredAnalog * sizeof(float);
        const std::uint64_t limit = MemoryLimit();
        if (needed > limit) {
            // The samples would not fit in the memory the machine has free.
            return Refuse(ComtradeRecordStatus::Unreadable({dataPath, ENOMEM}));
        }
        std::uint64_t sectionCount = 0;
        if (!file.BeginSamples(rate, &sectionCount)) {
            return Refuse(ComtradeRecordStatus::Damaged(file.GetConfigurationPath(), ComtradeDamage::NoSamples));
        }

        std::array<float, kPhases> voltageFactor{};
        std::array<float, kPhases> currentFactor{};
        for (int k = 0; k < kPhases; ++k) {
            voltageFactor[k] = UnitFactor(channels[static_cast<std::size_t>(k)].unit);
            currentFactor[k] = UnitFactor(channels[static_cast<std::size_t>(k + kPhases)].unit);
        }
        m_Values.resize(static_cast<std::size_t>(needed / sizeof(float)));
        std::array<float*, kRequiredAnalog> samples{};
        std::array<float*, kRequiredAnalog> rms{};
        for (std::size_t c = 0; c < kRequiredAnalog; ++c) {
            samples[c] = m_Values.data() + c * sampleStride;
            rms[c] = m_Values.data() + kRequiredAnalog * sampleStride + c * rmsStride;
        }
        // Chunks of samples small enough that a cycle's values are still in the cache
        // when its RMS values are taken.
        constexpr std::uint64_t kChunkSamples = 16384;
        std::uint64_t present = 0;
        std::uint64_t cyclesDone = 0;
        while (present < count) {
            std::array<float*, kRequiredAnalog> outputs{};
            for (std::size_t c = 0; c < kRequiredAnalog; ++c) {
                outputs[c] = samples[c] + present;
            }
            const std::uint64_t got = file.ReadAnalog(outputs, std::min(kChunkSamples, count - present));
            if (got == 0) {
                break;
            }
            for (std::size_t k = 0; k < kPhases; ++k) {
                ScaleInPlace(samples[k] + present, got, voltageFactor[k]);
                ScaleInPlace(samples[k + kPhases] + present, got, currentFactor[k]);
            }
            present += got;
            for (; (cyclesDone + 1) * m_SamplesPerRms <= present; ++cyclesDone) {
                const std::uint64_t at = cyclesDone * m_SamplesPerRms;
                std::array<const float*, kPhases> voltages{};
                std::array<const float*, kPhases> currents{};
                for (std::size_t k = 0; k < kPhases; ++k) {
                    voltages[k] = samples[k] + at;
                    currents[k] = samples[k + kPhases] + at;
                }
                std::array<float, kPhases> voltageRms{};
                std::array<float, kPhases> currentRms{};
                RmsOfPhases(voltages, m_SamplesPerRms, voltageRms);
                RmsOfPhases(currents, m_SamplesPerRms, currentRms);
                for (std::size_t k = 0; k < kPhases; ++k) {
                    rms[k][cyclesDone] = voltageRms[k];
                    rms[k + kPhases][cyclesDone] = currentRms[k];
                }
            }
        }
        for (std::size_t c = 0; c < kRequiredAnalog; ++c) {
            m_Samples[c] = {samples[c], static_cast<std::size_t>(present)};
            m_Rms[c] = {rms[c], static_cast<std::size_t>(cyclesDone)};
        }
        // Samples of a file cut or rewritten while they were read may be zeros or
        // another record's: the record is not shown.
        if (file.Lost() || file.DataChanged()) {
            CDataLoss::Instance().Note(dataPath);
            return Refuse(ComtradeRecordStatus::Damaged(dataPath, ComtradeDamage::DataChanged));
        }
        // A sample line that does not follow the layout: its values, and which channel
        // each field is, cannot be told.
        if (const std::optional<ComtradeLineFault>& fault = file.GetLineFault(); fault && present < count) {
            return Refuse(fault->Status(dataPath));
        }
        if (present == 0) {
            return Refuse(ComtradeRecordStatus::Damaged(dataPath, ComtradeDamage::DataEmpty));
        }
        // A value beyond a float (an ASCII sample far beyond its word, a gain that
        // overflows) would be drawn as a line at the edge or as nothing.
        const SamplesBesideNumbers beside = LookBesideNumbers(present);
        if (beside.infiniteChannel != 0) {
            return Refuse(ComtradeRecordStatus::Damaged(dataPath, ComtradeDamage::Values, beside.infiniteChannel));
        }
        // Samples not measured are gaps; a record without any measured voltage holds no event.
        if (ComtradeRecordStatus missing = beside.missing.Status(dataPath); !missing.IsRead()) {
            if (!missing.ShowsData()) {
                return Refuse(missing);
            }
            LogComtradeRecordStatus(missing);
            m_Status = std::move(missing);
        }
        if (present < declared) {
            m_Status = ComtradeRecordStatus::Damaged(dataPath, ComtradeDamage::DataShort,
                                                     static_cast<std::int64_t>(present),
                                                     static_cast<std::int64_t>(file.GetTotalSamples()));
            LogComtradeRecordStatus(m_Status);
        }

        m_SampleCount = static_cast<std::uint32_t>(present);
        // The cycles of the record at its own line frequency, less those recorded
        // before and after the event. They are the span the configuration declares: a
        // data file cut short shortens what is shown, not the event it recorded.
        const double cycles = static_cast<double>(declared) * lineFrequency / static_cast<double>(rate);
        const double duration = (cycles - EWL.load() - BWL.load()) * 1000.0 / lineFrequency;
        m_EventDuration = static_cast<std::int32_t>(std::clamp(duration, -2147483648.0, 2147483647.0));
        return 1;
    } catch (...) {
        platform::LogCaughtException(L"CK7700ComtradeAnalysis::ReadComtradeData");
        const int error = platform::CaughtExceptionError();
        m_Status = ComtradeRecordStatus::Unreadable({file.GetDataPath(), error != 0 ? error : EIO});
        return 0;
    }
}

CK7700ComtradeAnalysis::SamplesBesideNumbers CK7700ComtradeAnalysis::LookBesideNumbers(std::uint64_t present) const
{
    std::array<const float*, kRequiredAnalog> samples{};
    for (std::size_t c = 0; c < kRequiredAnalog; ++c) {
        samples[c] = m_Samples[c].data();
    }
    SamplesBesideNumbers beside;
    std::uint8_t infinite = 0;  // bit c: channel c holds an infinite sample
    const auto lookAtEach = [&](std::uint64_t from, std::uint64_t to) {
        for (std::uint64_t i = from; i < to; ++i) {
            std::uint8_t missing = 0;
            for (std::size_t c = 0; c < kRequiredAnalog; ++c) {
                const float value = samples[c][i];
                missing |= static_cast<std::uint8_t>(std::isnan(value) ? 1u << c : 0u);
                infinite |= static_cast<std::uint8_t>(std::isinf(value) ? 1u << c : 0u);
            }
            beside.missing.Add(missing);
        }
    };
    // A cycle's RMS value is a number only when each of its samples is one (their
    // squares' sum, in double precision, never overflows): the cycles' values tell
    // which cycles to look into, so that the samples are gone over once, by the RMS.
    const std::uint64_t cycles = m_Rms.front().size();
    for (std::uint64_t cycle = 0; cycle < cycles; ++cycle) {
        bool numbers = true;
        for (const std::span<const float>& values : m_Rms) {
            numbers = numbers && std::isfinite(values[cycle]);
        }
        if (numbers) {
            beside.missing.AddMeasured(m_SamplesPerRms);
        } else {
            lookAtEach(cycle * m_SamplesPerRms, (cycle + 1) * m_SamplesPerRms);
        }
    }
    lookAtEach(cycles * m_SamplesPerRms, present);
    beside.infiniteChannel = infinite != 0 ? std::countr_zero(infinite) + 1 : 0;
    return beside;
}

int CK7700ComtradeAnalysis::ReleaseFile()
{
    m_EventDuration = 0;
    m_Path.clear();
    m_Files = {};
    m_DataPath.clear();
    m_DataIdentity = {};
    m_Loaded = false;
    m_SampleCount = 0;
    m_Samples = {};
    m_Rms = {};
    m_Values = {};
    return 1;
}

int CK7700ComtradeAnalysis::GetBasicInfo(BasicInfo* info)
{
    if (!m_Loaded || info == nullptr) {
        return 0;
    }
    info->startText = m_FirstSampleText;
    info->secondText = m_TriggerText;
    info->value1 = m_InfSecond;
    info->value2 = m_InfFirst;
    info->interval = m_SampleInterval;
    info->value3 = m_EventDuration;
    return 1;
}

std::span<const float> CK7700ComtradeAnalysis::GetSeries(int kind) const
{
    if (kind >= 1 && kind <= 4) {
        return m_Samples[static_cast<std::size_t>(kind - 1)];
    }
    if (kind >= 5 && kind <= 8) {
        return m_Rms[static_cast<std::size_t>(kind - 5)];
    }
    if (kind >= 9 && kind <= 12) {
        return m_Samples[static_cast<std::size_t>(kind - 9 + kPhases)];
    }
    if (kind >= 13 && kind <= 16) {
        return m_Rms[static_cast<std::size_t>(kind - 13 + kPhases)];
    }
    return {};
}

int CK7700ComtradeAnalysis::GetData(QueryWord, QueryWord, QueryWord, QueryWord, QueryWord w4, QueryWord w5)
{
    auto* sink = reinterpret_cast<IZVDataManager*>(w5);
    if (!m_Loaded || sink == nullptr || w4 < 1 || w4 > 16) {
        return 0;
    }
    for (float value : GetSeries(static_cast<int>(w4))) {
        sink->AddValue(value);
    }
    return 1;
}

int CK7700ComtradeAnalysis::GetItemData(std::vector<ItemRequest*>&)
{
    return 0;
}

int CK7700ComtradeAnalysis::SetQueryParams(const std::array<std::uint32_t, 10>&)
{
    return 1;
}

int CK7700ComtradeAnalysis::SetOption(std::uint32_t)
{
    return 1;
}
