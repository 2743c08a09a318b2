/*
 * Keeps one loaded record and the data sets computed from it. Open and Analyse both go through
 * Load, which checks the two files and only then takes over header, configuration and base name.
 * Analyse goes on to feed the frames to the engine, flushes the results into m_dataSets chunk by
 * chunk and adds waveform sets that read the file on demand. A refusal passes through Fail, which
 * records the error beside the file Load last pointed at. Analyse adds to the data sets already
 * there, so Close, which empties them, belongs before it.
 */
#include "lib/recordpool/SampolyxDataPool.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <vector>

#include "lib/recordpool/WaveformChunk.h"
#include "platform/base/CaughtException.h"
#include "platform/base/Encoding.h"
#include "platform/base/LocalTime.h"

namespace sampolyx {
namespace {

constexpr int kOptionSamplesPerCycle = 1004;
constexpr auto kReportEvery = std::chrono::milliseconds(1000);
constexpr std::uint64_t kReadBytes = 4 << 20;

}  // namespace

CSampolyxDataPool::CSampolyxDataPool()
{
    // A pool without an engine is still a valid object: m_engine stays null, and the methods that
    // depend on it test it first.
    try {
        m_engine = std::make_unique<CStatisticEngine>();
    } catch (...) {
        // Operations that need the engine fail.
        platform::LogCaughtException(L"CSampolyxDataPool::CSampolyxDataPool");
    }
}

CSampolyxDataPool::~CSampolyxDataPool() = default;

int CSampolyxDataPool::GetSampleRate()
{
    return m_engine && m_header ? static_cast<int>(m_header->sampleRate) : -1;
}

std::int64_t CSampolyxDataPool::GetStartTime()
{
    if (!m_engine || !m_header) {
        return -1;
    }
    const auto time = platform::FromLocalTime(m_header->year, m_header->month, m_header->day, m_header->hour,
                                              m_header->minute, m_header->second, -1);
    // The header's year is any 16-bit number; nanoseconds since 1970 only reach from
    // 1677 to 2262, and a time outside that is as unknown as a missing one.
    constexpr std::int64_t kNanoseconds = 1000000000LL;
    // Counted in nanoseconds: 250 ms become 250,000,000.
    const std::int64_t milliseconds = std::int64_t(m_header->millisecond) * 1000000LL;
    // The limits are divided instead of the time being multiplied, so the test itself cannot
    // overflow. The upper one also leaves room for the fraction added at the end.
    if (!time || *time < std::numeric_limits<std::int64_t>::min() / kNanoseconds ||
        *time > (std::numeric_limits<std::int64_t>::max() - milliseconds) / kNanoseconds) {
        return -1;
    }
    return static_cast<std::int64_t>(*time) * kNanoseconds + milliseconds;
}

int CSampolyxDataPool::GetChannelCount()
{
    return m_header ? static_cast<int>(m_header->channelCount) : -1;
}

IDataSetManager* CSampolyxDataPool::GetDataSet(int channel)
{
    const int channels = GetChannelCount();
    if (!m_engine || channel < 0 || channel >= channels) {
        return nullptr;
    }
    // Of 8 channels, channel 5 is the current with index 1. Sub-index 4 is where RunAnalysis puts
    // the waveforms, so after Open alone there is nothing to find here.
    const int half = channels / 2;
    return channel < half ? FindDataSet(0, channel, 4) : FindDataSet(1, channel - half, 4);
}

IDataSetManager* CSampolyxDataPool::FindDataSet(int kind, int index, int subIndex)
{
    try {
        // Looks up with find at each level, because operator[] would insert empty entries for keys
        // that are merely asked about.
        const auto byKind = m_dataSets.find(kind);
        if (byKind == m_dataSets.end()) {
            return nullptr;
        }
        const auto byIndex = byKind->second.find(index);
        if (byIndex == byKind->second.end()) {
            return nullptr;
        }
        const auto set = byIndex->second.find(subIndex);
        return set == byIndex->second.end() ? nullptr : set->second.Manager();
    } catch (...) {
        platform::LogCaughtException(L"CSampolyxDataPool::FindDataSet");
        return nullptr;
    }
}

int CSampolyxDataPool::GetDataSetCount(int kind, int index)
{
    const auto byKind = m_dataSets.find(kind);
    if (byKind == m_dataSets.end()) {
        return 0;
    }
    const auto byIndex = byKind->second.find(index);
    return byIndex == byKind->second.end() ? 0 : static_cast<int>(byIndex->second.size());
}

int CSampolyxDataPool::GetRecordCount()
{
    if (!m_header || m_header->nominalFrequency == 0) {
        return 0;
    }
    // The product is made in 64 bits before the division: 16 cycles at 12800 samples per second
    // and 50 Hz give 4096 samples per channel in a frame.
    return static_cast<int>(std::uint64_t(m_header->cyclesPerFrame) * m_header->sampleRate /
                            m_header->nominalFrequency);
}

int CSampolyxDataPool::GetPointsPer200ms()
{
    if (!m_header || m_header->nominalFrequency == 0) {
        return 0;
    }
    // Must round as CheckHeader does, or callers would see another interval length than the engine
    // was given; 50 Hz at 12800 samples per second gives 10 cycles and 2560 points.
    const auto cycles = static_cast<std::uint64_t>(m_header->nominalFrequency * 0.2 + 0.5);
    return static_cast<int>(cycles * m_header->sampleRate / m_header->nominalFrequency);
}

double CSampolyxDataPool::GetNominalFrequency()
{
    return m_header ? static_cast<double>(m_header->nominalFrequency) : 0.0;
}

bool CSampolyxDataPool::GetConfigBlock(unsigned char* destination)
{
    if (!m_config || !destination) {
        return false;
    }
    // The size of the destination cannot be checked here; the caller must provide all kConfigSize
    // bytes.
    std::memcpy(destination, m_config->data(), m_config->size());
    return true;
}

int CSampolyxDataPool::GetIntervalCount()
{
    return m_intervalCount;
}

// GetLastFault hands out the enum value as a plain number, so reordering RecordError or
// renumbering the public constants has to stop the build.
static_assert(static_cast<int>(RecordError::NoPair) == kSampolyxFaultNoPair &&
                  static_cast<int>(RecordError::BadConfig) == kSampolyxFaultConfigUnreadable &&
                  static_cast<int>(RecordError::DamagedConfig) == kSampolyxFaultConfigDamaged &&
                  static_cast<int>(RecordError::NoDataFile) == kSampolyxFaultDataUnreadable &&
                  static_cast<int>(RecordError::ShortHeader) == kSampolyxFaultShortHeader &&
                  static_cast<int>(RecordError::BadChannelCount) == kSampolyxFaultChannelCount &&
                  static_cast<int>(RecordError::BadNominalFrequency) == kSampolyxFaultNominalFrequency &&
                  static_cast<int>(RecordError::BadSampleRate) == kSampolyxFaultSampleRate &&
                  static_cast<int>(RecordError::BadCyclesPerFrame) == kSampolyxFaultCyclesPerFrame &&
                  static_cast<int>(RecordError::BadFrameSize) == kSampolyxFaultFrameSize &&
                  static_cast<int>(RecordError::BadDataOffset) == kSampolyxFaultDataOffset &&
                  static_cast<int>(RecordError::NoFrames) == kSampolyxFaultNoFrames &&
                  static_cast<int>(RecordError::Rejected) == kSampolyxFaultRejected,
              "the faults the library tells are its errors");

int CSampolyxDataPool::GetLastFault(std::wstring* file)
{
    if (file != nullptr) {
        *file = m_lastError == RecordError::None ? std::wstring() : platform::FromPath(m_faultFile);
    }
    return static_cast<int>(m_lastError);
}

// Returns false so that callers can end with it directly. m_faultFile and m_configGrade are kept,
// since they explain the refusal to the caller.
bool CSampolyxDataPool::Fail(RecordError error)
{
    // A failed open leaves no record behind: the getters answer as after Close.
    m_lastError = error;
    m_header.reset();
    m_config.reset();
    m_baseName.clear();
    return false;
}

// Moves m_faultFile ahead of each step, so that whichever return is taken, it already names the
// file to blame. The members describing the record are replaced only after the last check; until
// then the new values live in locals.
RecordError CSampolyxDataPool::Load(const std::wstring& folder, LoadedRecord& record)
{
    const std::filesystem::path path = platform::ToPath(folder);
    // A refusal of the analysis, or no record in the folder, is the folder's.
    m_faultFile = path;
    const auto base = FindRecordPair(path);
    if (!base) {
        return RecordError::NoPair;
    }
    auto config = std::make_unique<ConfigBlock>();
    m_configGrade = kSampolyxConfigNotRead;
    m_faultFile = path / platform::ToPath(*base + ".cfg");
    if (!ReadConfig(m_faultFile, *config)) {
        return RecordError::BadConfig;
    }
    // Only a damaged block stops the load; an unusual one is noted in the grade and the record is
    // used.
    switch (GradeConfig(*config)) {
    case ConfigGrade::Damaged:
        m_configGrade = kSampolyxConfigDamaged;
        return RecordError::DamagedConfig;
    case ConfigGrade::Unusual:
        m_configGrade = kSampolyxConfigUnusual;
        break;
    case ConfigGrade::Sound:
        m_configGrade = kSampolyxConfigSound;
        break;
    }
    m_faultFile = path / platform::ToPath(*base + ".data");
    // The open file travels in the record, not in a member: Open lets it go on return, while
    // Analyse passes it on to the waveform chunks.
    record.file = CRecordFile::Open(m_faultFile);
    if (!record.file) {
        return RecordError::NoDataFile;
    }
    unsigned char bytes[kHeaderSize];
    if (!record.file->ReadAt(0, bytes, sizeof bytes)) {
        return RecordError::ShortHeader;
    }
    auto header = std::make_unique<RecordHeader>(ParseHeader(bytes));
    // Has to succeed before the header is taken over, because RunAnalysis divides by its frame
    // size.
    const RecordError error = CheckHeader(*header, record.file->Size(), record.layout);
    if (error != RecordError::None) {
        return error;
    }
    m_header = std::move(header);
    m_config = std::move(config);
    m_baseName = platform::Utf8ToWide(*base);
    // Both files have passed, so a later refusal by the analysis is put down to the folder again.
    m_faultFile = path;
    return RecordError::None;
}

bool CSampolyxDataPool::Open(const std::wstring& folder)
{
    try {
        // Set before the engine is tested, so that a refusal that never reaches Load still names
        // the folder.
        m_faultFile = platform::ToPath(folder);
        if (!m_engine) {
            return Fail(RecordError::Rejected);
        }
        LoadedRecord record;
        const RecordError error = Load(folder, record);
        if (error != RecordError::None) {
            return Fail(error);
        }
        m_lastError = RecordError::None;
        return true;
    } catch (...) {
        platform::LogCaughtException(L"CSampolyxDataPool::Open");
        return Fail(RecordError::Rejected);
    }
}

bool CSampolyxDataPool::Analyse(const std::wstring& folder)
{
    try {
        m_faultFile = platform::ToPath(folder);
        if (!m_engine) {
            return Fail(RecordError::Rejected);
        }
        LoadedRecord record;
        const RecordError error = Load(folder, record);
        if (error != RecordError::None) {
            return Fail(error);
        }
        if (!RunAnalysis(record)) {
            return Fail(RecordError::Rejected);
        }
        m_lastError = RecordError::None;
        return true;
    } catch (...) {
        platform::LogCaughtException(L"CSampolyxDataPool::Analyse");
        // The exception may have come after Begin, in which case RunAnalysis never got to its own
        // End. It may also have come from Load, so End must bear being called without a Begin.
        if (m_engine) {
            m_engine->End();
        }
        return Fail(RecordError::Rejected);
    }
}

void CSampolyxDataPool::Report(int code, std::uint64_t data)
{
    // The sink is called from within Analyse, on the same thread, so the analysis stands still
    // until OnEvent returns.
    if (m_sink) {
        m_sink->OnEvent(kSampolyxProgressEvent, code, static_cast<std::intptr_t>(data));
    }
}

// Needs a record that Load has accepted: m_header and m_config are used without a test. Reads are
// nested in chunks: a chunk sets when results are flushed and progress is counted, a read only how
// much is held in memory.
bool CSampolyxDataPool::RunAnalysis(const LoadedRecord& record)
{
    const RecordHeader& header = *m_header;
    const RecordLayout& layout = record.layout;
    const std::uint64_t recordBytes = layout.frames * header.frameSize;
    const std::uint64_t chunkBytes = ChunkBytes(header, layout);
    const std::uint64_t chunkFrames = chunkBytes / header.frameSize;
    // Rounds up, so a shorter last chunk counts: 1000 frames in chunks of 375 make 3.
    const std::uint64_t chunks = (recordBytes + chunkBytes - 1) / chunkBytes;

    m_intervalCount = 0;
    if (!m_engine->Begin(header, layout, *m_config)) {
        return false;
    }
    Report(kSampolyxProgressChunks, chunks);
    // A chunk is read a few MiB of whole frames at a time, so the buffer stays small;
    // its results join the data sets once the chunk is done.
    const std::uint64_t readFrames = std::clamp<std::uint64_t>(kReadBytes / header.frameSize, 1, chunkFrames);
    std::vector<unsigned char> buffer(std::min(readFrames * header.frameSize, recordBytes));
    std::uint64_t framesDone = 0;
    std::uint64_t chunksDone = 0;
    bool ended = false;
    auto lastReport = std::chrono::steady_clock::now();
    while (framesDone < layout.frames && !ended) {
        const std::uint64_t chunkEnd = std::min(framesDone + chunkFrames, layout.frames);
        while (framesDone < chunkEnd) {
            const std::uint64_t want = std::min(readFrames, chunkEnd - framesDone) * header.frameSize;
            const std::size_t got =
                record.file->ReadSome(header.dataOffset + framesDone * header.frameSize, buffer.data(), want);
            // Drops the bytes of a frame that was cut off, so the engine is only given whole ones.
            const std::uint64_t frames = got / header.frameSize;
            m_intervalCount += m_engine->Feed(buffer.data(), frames);
            framesDone += frames;
            // Leaves the inner loop only; the chunk is still flushed below before the flag stops
            // the outer one.
            if (got < want) {
                ended = true;  // the file ended early: keep what was whole
                break;
            }
        }
        m_engine->Flush(m_dataSets);
        ++chunksDone;
        const auto now = std::chrono::steady_clock::now();
        // The last chunk is left out, because the report after End announces the full count. That
        // one is sent even when the file ended early, so the sink sees the analysis finish.
        if (now - lastReport > kReportEvery && chunksDone < chunks) {
            Report(kSampolyxProgressDone, chunksDone);
            lastReport = now;
        }
    }
    m_engine->End();
    Report(kSampolyxProgressDone, chunks);

    // Waveforms of every sample of the analysed intervals, read from the file as they
    // are asked for. An interval may end inside a frame (frames of 16 cycles, intervals
    // of 10): its samples there are served all the same.
    WaveformLayout waveform;
    waveform.dataOffset = header.dataOffset;
    waveform.frameSize = header.frameSize;
    waveform.samplesPerFrame = layout.samplesPerFrame;
    // Counts samples per channel: 4 intervals of 2560 points give 10240, and samples after the
    // last analysed interval are not served.
    waveform.samples = std::uint64_t(m_intervalCount) * layout.intervalPoints;
    const RecordConfig config = ParseConfig(*m_config);
    const std::uint32_t half = header.channelCount / 2;
    for (std::uint32_t channel = 0; channel < header.channelCount; ++channel) {
        const int kind = channel < half ? 0 : 1;
        const int index = static_cast<int>(channel < half ? channel : channel - half);
        // The key must match the one GetDataSet looks up: of 8 channels, channel 4 becomes kind 1,
        // index 0. The chunks share the open file, which therefore outlasts the record passed in.
        m_dataSets[kind][index][4].Append(std::make_unique<CWaveformChunk>(record.file, waveform, config, channel));
    }
    return true;
}

bool CSampolyxDataPool::Close()
{
    m_header.reset();
    m_config.reset();
    m_baseName.clear();
    // Managers obtained from GetDataSet or FindDataSet belong to these sets and must not be used
    // afterwards. Sink, options and the last fault stay as they are.
    m_dataSets.clear();
    return true;
}

int CSampolyxDataPool::SetOption(int id, int value, int)
{
    // A result of 1 does not show that an id is known, since the default answers the same.
    switch (id) {
    case 1001:
        m_option1001 = value;
        return 1;
    case 1002:
        m_option1002 = value;
        return 1;
    case 1003:
        m_option1003 = value;
        return 1;
    case kOptionSamplesPerCycle:
        // This id is a query: the value passed is ignored and the samples per cycle come back, 256
        // for 12800 samples per second at 50 Hz, or 0 without a record.
        return m_header && m_header->nominalFrequency ? static_cast<int>(m_header->sampleRate / m_header->nominalFrequency)
                                                      : 0;
    default:
        return 1;
    }
}

void CSampolyxDataPool::SetCallback(IAnalysisProgressSink* sink)
{
    // The sink is only borrowed: it must outlive its use by Analyse, and null turns the reports
    // off.
    m_sink = sink;
}

void CSampolyxDataPool::Release()
{
    // Works only for a pool made with new, as Sampolyx_CreateDataPool does; afterwards neither the
    // pool nor its managers may be touched.
    delete this;
}

}  // namespace sampolyx

extern "C" {

ISampolyxDataPool* Sampolyx_CreateDataPool()
{
    // A failing engine is already caught in the constructor and still yields a pool; null means
    // that the pool itself could not be made.
    try {
        return new sampolyx::CSampolyxDataPool();
    } catch (...) {
        platform::LogCaughtException(L"Sampolyx_CreateDataPool");
        return nullptr;
    }
}

}  // extern "C"
