/*
 * Holds the analysis pool of the open waveform record and the results registered from it.
 * OpenRecord makes a new pool and analyses the folder. Dispatch then looks up an item's row and
 * stores series descriptors, either in the fixed map or in the map of the current analysis window,
 * and GetResult clones a record found under the same window. The getters and position conversions
 * go through HasRecord, so they give only fallback answers until an analysis has succeeded. Raw
 * waveforms also pass through the host's viewer, which reports progress while they load.
 */
#include "waverecord/WaveAnalysisManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/base/CaughtException.h"
#include "platform/base/Encoding.h"
#include "platform/base/Hourglaze.h"
#include "terminal/Wiring.h"
#include "waverecord/TracelumeProgress.h"
#include "waverecord/WaveSettings.h"

namespace {

// Passed to SetOption with two zeros for the sake of its return value, which is taken as the
// samples per cycle.
constexpr int kOptionSamplesPerCycle = 1004;
// Share of the whole progress the pool's analysis runs through.
constexpr double kAnalysisShare = 20.0;
constexpr std::size_t kWiringOffset = 12;
constexpr int kPhases = 4;
// One past the last phase index (0 to 3), so system results never share a key with a phase.
constexpr int kSystemPhase = 4;
// Sub-index given to FindDataSet for kinds that are not split into orders; the Orders handler
// passes the order number instead.
constexpr int kPlainSubIndex = 4;

// A mask of 5 (binary 101) holds phases 0 and 2.
bool InMask(std::uint32_t mask, int phase)
{
    return ((mask >> phase) & 1u) != 0;
}

// Saturates instead of wrapping: a setting of 3000000000 becomes 2147483647.
int ClampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Clears a result map: every record's series released, then the records freed.
// True for a map that held records.
bool ClearResultMap(CWaveAnalysisManager::ResultMap& map)
{
    // Noted before the clear, because the map is empty afterwards in either case.
    const bool held = !map.empty();
    for (auto& [item, record] : map) {
        if (record) {
            record->ReleaseAll();
            record->Destroy();
        }
    }
    map.clear();
    return held;
}

// Takes the callback away from the host however the raw-waveform registration ends.
class HostCallbackGuard {
public:
    HostCallbackGuard(IWaveViewHost* host, IWaveViewerCallback* callback) : m_host(host)
    {
        if (m_host) {
            m_host->SetCallback(callback);
        }
    }
    ~HostCallbackGuard()
    {
        if (m_host) {
            m_host->SetCallback(nullptr);
        }
    }
    // A copy would take the callback away from the host when it is destroyed, while the first
    // guard is still in use.
    HostCallbackGuard(const HostCallbackGuard&) = delete;
    HostCallbackGuard& operator=(const HostCallbackGuard&) = delete;

private:
    // Not owned, and may be null; both ends of the guard then do nothing.
    IWaveViewHost* m_host;
};

}  // namespace

std::mutex CWaveAnalysisManager::s_lock;
CWaveAnalysisManager* CWaveAnalysisManager::s_instance = nullptr;
CWaveAnalysisManager::PoolFactory CWaveAnalysisManager::s_poolFactory;

// The lock covers both the check and the creation, so two first callers cannot make two instances.
// After a failure the pointer stays null and the next call tries again.
CWaveAnalysisManager* CWaveAnalysisManager::GetInstance()
{
    const std::lock_guard lock(s_lock);
    if (!s_instance) {
        try {
            s_instance = new CWaveAnalysisManager();
        } catch (...) {
            platform::LogCaughtException(L"CWaveAnalysisManager::GetInstance");
            s_instance = nullptr;
        }
    }
    return s_instance;
}

// Pointers obtained earlier from GetInstance dangle after this, so no worker or view may still be
// using one.
void CWaveAnalysisManager::DestroyInstance()
{
    const std::lock_guard lock(s_lock);
    delete s_instance;
    s_instance = nullptr;
}

// A live instance keeps the pool it has, but its next OpenRecord makes the new pool with the
// factory set here.
void CWaveAnalysisManager::SetPoolFactory(PoolFactory factory)
{
    const std::lock_guard lock(s_lock);
    s_poolFactory = std::move(factory);
}

namespace {

// Turns an exception from the factory into null, so callers have a single failure case to test. An
// empty factory selects Sampolyx_CreateDataPool.
ISampolyxDataPool* MakePool(const CWaveAnalysisManager::PoolFactory& factory)
{
    try {
        return factory ? factory() : Sampolyx_CreateDataPool();
    } catch (...) {
        platform::LogCaughtException(L"CWaveAnalysisManager MakePool");
        return nullptr;
    }
}

}  // namespace

std::optional<WaveRecordFault> CWaveAnalysisManager::FindRecordFault(const std::wstring& folder)
{
    // The factory is copied under the lock and called outside it, so a slow pool creation or file
    // check does not block GetInstance.
    PoolFactory factory;
    {
        const std::lock_guard lock(s_lock);
        factory = s_poolFactory;
    }
    ISampolyxDataPool* pool = MakePool(factory);
    if (!pool) {
        return WaveRecordFault{kSampolyxFaultRejected, folder};
    }
    std::optional<WaveRecordFault> fault;
    try {
        if (!pool->Open(folder)) {
            fault.emplace();
            // The fault and its file name must be read before the pool is released below.
            fault->fault = pool->GetLastFault(&fault->file);
        }
    } catch (...) {
        platform::LogCaughtException(L"CWaveAnalysisManager::FindRecordFault");
        fault = WaveRecordFault{kSampolyxFaultRejected, folder};
    }
    // Reached on every path once the pool exists, because the catch above swallows exceptions; an
    // early return inside the try would leak the pool.
    pool->Release();
    return fault;
}

// A pool that cannot be made, or an exception while opening, counts as no record.
bool CWaveAnalysisManager::HoldsRecord(const std::wstring& folder)
{
    PoolFactory factory;
    {
        const std::lock_guard lock(s_lock);
        factory = s_poolFactory;
    }
    ISampolyxDataPool* pool = MakePool(factory);
    if (!pool) {
        return false;
    }
    bool holds = false;
    try {
        holds = pool->Open(folder);
    } catch (...) {
        platform::LogCaughtException(L"CWaveAnalysisManager::HoldsRecord");
        holds = false;
    }
    pool->Release();
    return holds;
}

// Runs inside GetInstance with s_lock held, so it reads the factory directly; locking the mutex
// again here would deadlock. The pool may come out null, and the instance is still usable because
// OpenRecord makes another.
CWaveAnalysisManager::CWaveAnalysisManager() : m_pool(MakePool(s_poolFactory))
{
    try {
        m_callback = std::make_unique<CWaveAnalysisCallBack>();
    } catch (const std::bad_alloc&) {
        // The analysis then runs without progress.
    }
}

// Results go before the pool, as in OpenRecord, since their descriptors refer to its data sets.
CWaveAnalysisManager::~CWaveAnalysisManager()
{
    ClearResults();
    ReleasePool();
}

// Ends the file watch together with the pool. Resetting the pointer makes a second call harmless,
// which the error path of OpenRecord relies on when the pool has already gone.
void CWaveAnalysisManager::ReleasePool()
{
    m_recordWatch.Clear();
    if (m_pool) {
        m_pool->Release();
        m_pool = nullptr;
    }
}

bool CWaveAnalysisManager::OpenRecord(const std::wstring& path)
{
    try {
        // The results point into the old pool's data sets: they go before it does.
        ClearResults();
        ReleasePool();
        // Grade and fault are set to their failure values first, so that an early return below
        // does not leave the answers of the previous record.
        m_configGrade = kSampolyxConfigNotRead;
        m_openFault = {kSampolyxFaultRejected, path};
        CWaveSettings::Instance().Reload();
        m_pool = MakePool(s_poolFactory);
        if (!m_pool) {
            return false;
        }
        m_pool->Close();
        m_pool->SetOption(1002, 1, 0);
        m_pool->SetOption(1003, 1, 0);
        // The analysis runs the indicator from 0 to 20 percent. Without a callback object the pool
        // is given null further down.
        if (m_callback) {
            m_callback->SetOffset(0.0);
            m_callback->SetBase(kAnalysisShare);
        }
        m_pool->SetCallback(m_callback.get());
        m_recordWatch.Watch(platform::ToPath(path));
        const bool analysed = m_pool->Analyse(path);
        // Grade and fault are copied out while the pool still exists, because a failed analysis
        // releases it just below.
        m_configGrade = m_pool->GetConfigGrade();
        m_openFault = {};
        m_openFault.fault = m_pool->GetLastFault(&m_openFault.file);
        if (!analysed) {
            ReleasePool();
            return false;
        }
        return true;
    } catch (...) {
        platform::LogCaughtException(L"CWaveAnalysisManager::OpenRecord");
        m_openFault = {kSampolyxFaultRejected, path};
        // The exception may have come at any step, so results and pool are both cleared again;
        // either may already be empty.
        ClearResults();
        ReleasePool();
        return false;
    }
}

bool CWaveAnalysisManager::OpenStatisticDir(const std::wstring& path)
{
    return m_pool && m_pool->Open(path);
}

// The result starts with the fixed map and is then combined with each window's map. With no window
// maps at all, only the fixed map decides it.
bool CWaveAnalysisManager::ClearResults()
{
    bool result = ClearResultMap(m_fixedResults);
    for (auto& [window, map] : m_rmsResults) {
        // The clearing call stands left of the && on purpose: the other way round, one empty map
        // would make the short circuit skip clearing all the maps after it.
        result = ClearResultMap(map) && result;
    }
    for (auto& [window, map] : m_harmResults) {
        result = ClearResultMap(map) && result;
    }
    m_rmsResults.clear();
    m_harmResults.clear();
    return result;
}

// Leaves m_fixedResults alone, because its entries are not filed under an analysis window.
void CWaveAnalysisManager::ResetResults()
{
    for (auto& [window, map] : m_rmsResults) {
        ClearResultMap(map);
    }
    for (auto& [window, map] : m_harmResults) {
        ClearResultMap(map);
    }
    m_rmsResults.clear();
    m_harmResults.clear();
}

// Dispatch and GetResult both take their windows from here, so they agree on the map key as long
// as the settings stay the same. Without a record the correction is given 0 intervals and a
// frequency of -1.
bool CWaveAnalysisManager::ReadAnalysisSettings(int& rms, int& harm, int& pst)
{
    const WaveAnalysisSettings values = CWaveSettings::Instance().Corrected(GetIntervalCount(), GetNominalFrequency());
    rms = ClampToInt(values.rms);
    harm = ClampToInt(values.harm);
    pst = ClampToInt(values.pst);
    return true;
}

// The null test comes first and guards the calls after it. A true answer guarantees positive
// divisors, so callers divide by the block, frame and cycle lengths without testing them again.
bool CWaveAnalysisManager::HasRecord() const
{
    // A pool without a header (before an analysis, or after a failed one) knows no
    // rate, frequency or lengths.
    return m_pool && m_pool->GetSampleRate() > 0 && m_pool->GetNominalFrequency() > 0.0 &&
           m_pool->GetPointsPer200ms() > 0 && m_pool->GetRecordCount() > 0 &&
           m_pool->SetOption(kOptionSamplesPerCycle, 0, 0) > 0;
}

std::int64_t CWaveAnalysisManager::GetStartTime() const
{
    return HasRecord() ? m_pool->GetStartTime() : -1;
}

double CWaveAnalysisManager::GetSampleRate() const
{
    return HasRecord() ? static_cast<double>(static_cast<std::uint32_t>(m_pool->GetSampleRate())) : kNoRate;
}

// Without a record the descriptor is built on a null data set.
CWaveSeriesDescriptor CWaveAnalysisManager::GetDataSetSeries(int channel) const
{
    return CWaveSeriesDescriptor(HasRecord() ? m_pool->GetDataSet(channel) : nullptr);
}

std::int64_t CWaveAnalysisManager::PointsPerBlock() const
{
    return HasRecord() ? m_pool->GetPointsPer200ms() : 0;
}

std::int64_t CWaveAnalysisManager::PointsPerFrame() const
{
    return HasRecord() ? m_pool->GetRecordCount() : 0;
}

std::int64_t CWaveAnalysisManager::PointsPerCycle() const
{
    return HasRecord() ? m_pool->SetOption(kOptionSamplesPerCycle, 0, 0) : 0;
}

// Converts the nominal frequency into half cycles per 200 ms: 50 Hz gives 50 × 0.2 × 2 = 20, so a
// block of 2000 samples has 100 samples per half cycle.
std::int64_t CWaveAnalysisManager::PointsPerHalfCycleByBlock() const
{
    if (!HasRecord()) {
        return 0;
    }
    const double halfCycles = m_pool->GetNominalFrequency() * 0.2 * 2.0;
    const double points = static_cast<double>(m_pool->GetPointsPer200ms()) / halfCycles;
    // The range is tested before the cast, since converting a double that does not fit in 64 bits
    // is undefined. A length below one sample becomes 0, which Divide treats as no divisor.
    return points >= 1.0 && points < 9.0e18 ? static_cast<std::int64_t>(points) : 0;
}

// Samples per second over samples per item: 10000 / 2000 gives 5 items a second. The zero lengths
// returned without a record end as kNoRate, not as a division by zero.
double CWaveAnalysisManager::RatePer(double points) const
{
    return points > 0.0 ? GetSampleRate() / points : kNoRate;
}

double CWaveAnalysisManager::GetBlocksPerSecond() const
{
    return RatePer(static_cast<double>(PointsPerBlock()));
}

double CWaveAnalysisManager::GetFramesPerSecond() const
{
    return RatePer(static_cast<double>(PointsPerFrame()));
}

// Keeps the fraction of the half-cycle length, unlike PointsPerHalfCycleByBlock, and answers 0
// without a record where the rates made by RatePer answer kNoRate.
double CWaveAnalysisManager::GetHalfCyclesPerSecond() const
{
    if (!HasRecord()) {
        return 0.0;
    }
    const double halfCycles = m_pool->GetNominalFrequency() * 0.2 * 2.0;
    return GetSampleRate() / (static_cast<double>(m_pool->GetPointsPer200ms()) / halfCycles);
}

double CWaveAnalysisManager::GetNominalFrequency() const
{
    return HasRecord() ? m_pool->GetNominalFrequency() : -1.0;
}

int CWaveAnalysisManager::GetIntervalCount() const
{
    return HasRecord() ? m_pool->GetIntervalCount() : 0;
}

// The window is counted in half cycles. Adding 0.5 and truncating rounds its length to whole
// samples: a cycle of 201 samples with rms 1 gives 100.5 + 0.5, so 101.
double CWaveAnalysisManager::GetRmsWindowsPerSecond()
{
    int rms = 0, harm = 0, pst = 0;
    ReadAnalysisSettings(rms, harm, pst);
    const double points = static_cast<double>(PointsPerCycle()) * rms * 0.5 + 0.5;
    return RatePer(std::trunc(points));
}

// The window is counted in 200 ms blocks: 2000 samples a block and harm 15 make 30000 samples, or
// one window every 3 seconds at 10000 samples a second.
double CWaveAnalysisManager::GetHarmWindowsPerSecond()
{
    int rms = 0, harm = 0, pst = 0;
    ReadAnalysisSettings(rms, harm, pst);
    return RatePer(static_cast<double>(PointsPerBlock()) * harm);
}

// The window is counted in minutes, since 300 blocks of 200 ms are 60 seconds.
double CWaveAnalysisManager::GetPstWindowsPerSecond()
{
    int rms = 0, harm = 0, pst = 0;
    ReadAnalysisSettings(rms, harm, pst);
    return RatePer(static_cast<double>(PointsPerBlock()) * pst * 300.0);
}

bool CWaveAnalysisManager::GetConfigBlock(unsigned char* destination) const
{
    return destination && HasRecord() && m_pool->GetConfigBlock(destination);
}

// An empty optional keeps "no configuration block" apart from a code of 0, which a plain integer
// could not do.
std::optional<std::uint32_t> CWaveAnalysisManager::ReadWiringCode() const
{
    std::array<unsigned char, kConfigBlockSize> block{};
    if (!GetConfigBlock(block.data())) {
        return std::nullopt;
    }
    // Four bytes joined with the lowest first: 3, 1, 0, 0 gives 3 + 256 = 259. Each is widened to
    // unsigned before its shift, so a top byte of 128 or more does not run into the sign bit of an
    // int.
    return std::uint32_t(block[kWiringOffset]) | std::uint32_t(block[kWiringOffset + 1]) << 8 |
           std::uint32_t(block[kWiringOffset + 2]) << 16 | std::uint32_t(block[kWiringOffset + 3]) << 24;
}

std::int32_t CWaveAnalysisManager::GetWiringCode() const
{
    const std::optional<std::uint32_t> code = ReadWiringCode();
    return code ? static_cast<std::int32_t>(*code) : -1;
}

std::uint32_t CWaveAnalysisManager::GetPhaseMask() const
{
    const std::optional<std::uint32_t> code = ReadWiringCode();
    return code ? WiringPhaseMask(*code) : 0;
}

// All position conversions end here. With a divisor of 200, position 1050 gives 5 and remainder
// 50. Division truncates toward zero, so a negative position gives a remainder that is zero or
// negative.
std::int64_t CWaveAnalysisManager::Divide(std::int64_t t, std::int64_t divisor, std::int64_t* remainder) const
{
    if (divisor <= 0) {
        if (remainder) {
            *remainder = 0;
        }
        return t;
    }
    const std::int64_t quotient = t / divisor;
    if (remainder) {
        *remainder = t - quotient * divisor;
    }
    return quotient;
}

std::int64_t CWaveAnalysisManager::PointToBlock(std::int64_t t) const
{
    return Divide(t, PointsPerBlock(), nullptr);
}

std::int64_t CWaveAnalysisManager::PointToBlockRem(std::int64_t t, std::int64_t& remainder) const
{
    return Divide(t, PointsPerBlock(), &remainder);
}

std::int64_t CWaveAnalysisManager::PointToFrame(std::int64_t t) const
{
    return Divide(t, PointsPerFrame(), nullptr);
}

std::int64_t CWaveAnalysisManager::PointToFrameRem(std::int64_t t, std::int64_t& remainder) const
{
    return Divide(t, PointsPerFrame(), &remainder);
}

// Half of an odd cycle length is truncated: 201 samples give a divisor of 100. The remainder
// version must use the same expression, or the two would disagree on the index.
std::int64_t CWaveAnalysisManager::PointToHalfCycle(std::int64_t t) const
{
    return Divide(t, static_cast<std::int64_t>(static_cast<double>(PointsPerCycle()) * 0.5), nullptr);
}

std::int64_t CWaveAnalysisManager::PointToHalfCycleRem(std::int64_t t, std::int64_t& remainder) const
{
    return Divide(t, static_cast<std::int64_t>(static_cast<double>(PointsPerCycle()) * 0.5), &remainder);
}

std::int64_t CWaveAnalysisManager::PointToHalfCycleByBlock(std::int64_t t) const
{
    return Divide(t, PointsPerHalfCycleByBlock(), nullptr);
}

std::int64_t CWaveAnalysisManager::PointToHalfCycleByBlockRem(std::int64_t t, std::int64_t& remainder) const
{
    return Divide(t, PointsPerHalfCycleByBlock(), &remainder);
}

// A minute is 300 blocks of 200 ms. Without a record the product stays 0, so Divide returns the
// position unchanged.
std::int64_t CWaveAnalysisManager::PointToMinute(std::int64_t t) const
{
    return Divide(t, PointsPerBlock() * 300, nullptr);
}

std::int64_t CWaveAnalysisManager::PointToMinuteRem(std::int64_t t, std::int64_t& remainder) const
{
    return Divide(t, PointsPerBlock() * 300, &remainder);
}

// Returns 1 when it stores something and 0 otherwise, so callers can add up the answers. The
// duplicate check is made per phase, so a record that already holds phase 0 still accepts phase 1.
int CWaveAnalysisManager::StoreDataSet(ResultMap& map, int item, int phase, int step, IDataSetManager* set, int flag)
{
    const auto existing = map.find(item);
    // A result is registered once per analysis window.
    if (existing != map.end() && existing->second->CountStatistics(phase) > 0) {
        return 0;
    }
    // Tested before map[item] is touched, so a missing data set leaves no empty record behind.
    if (!set) {
        return 0;
    }
    // Step and flag are set on the data set itself, before the descriptors are made from it.
    set->SetStep(step);
    set->SetFlag(flag != 0 ? 1 : 0);
    std::unique_ptr<CWaveResultStore>& record = map[item];
    if (!record) {
        record = std::make_unique<CWaveResultStore>();
    }
    struct Statistic {
        int kind, readType;
    };
    // All three statistics use the same data set and differ only in the read type, which tells the
    // reader which value to take.
    for (const Statistic s : {Statistic{CWaveResultStore::kMaximum, CWaveSeriesDescriptor::kReadMaximum},
                              Statistic{CWaveResultStore::kMinimum, CWaveSeriesDescriptor::kReadMinimum},
                              Statistic{CWaveResultStore::kAverage, CWaveSeriesDescriptor::kReadAverage}}) {
        CWaveSeriesDescriptor descriptor(set);
        descriptor.readType = s.readType;
        record->Add(phase, s.kind, descriptor);
    }
    return 1;
}

// Dispatch has already checked HasRecord, so the pool is used here without a null test.
int CWaveAnalysisManager::DispatchStatistics(const WaveDispatchRow& row, ResultMap& map, int step, int harm)
{
    const std::uint32_t mask = GetPhaseMask();
    int stored = 0;
    for (std::size_t r = 0; r < row.count; ++r) {
        const WaveRegistration& reg = row.registrations[r];
        switch (row.handler) {
        case WaveHandler::PerPhase:
            for (int p = 0; p < kPhases; ++p) {
                // Phases outside the wiring mask are not looked up at all, and a phase without a
                // data set is passed over before its mode is set.
                IDataSetManager* set = InMask(mask, p) ? m_pool->FindDataSet(reg.kind, p, kPlainSubIndex) : nullptr;
                if (set) {
                    set->SetMode(reg.mode);
                    stored += StoreDataSet(map, reg.subItem, p, step, set, reg.flag);
                }
            }
            break;
        case WaveHandler::System:
            // Not tied to the phase mask; StoreDataSet deals with a null set.
            stored += StoreDataSet(map, reg.subItem, kSystemPhase, step,
                                   m_pool->FindDataSet(reg.kind, kSystemPhase, kPlainSubIndex), reg.flag);
            break;
        case WaveHandler::Orders:
            for (int p = 0; p < kPhases; ++p) {
                if (!InMask(mask, p)) {
                    continue;
                }
                const int orders = m_pool->GetDataSetCount(reg.kind, p);
                for (int i = 0; i < orders; ++i) {
                    // The phase goes in the top byte and the order above the low byte, so each
                    // order has a key of its own: phase 2, order 3 gives 0x02000300. Readers of
                    // these results must build the key in the same way.
                    const int key = static_cast<int>(static_cast<std::uint32_t>(p) << 24 |
                                                     static_cast<std::uint32_t>(i) << 8);
                    // Orders are stored with the harmonic window as their step, even when the map
                    // was chosen by another window.
                    stored += StoreDataSet(map, reg.subItem, key, harm, m_pool->FindDataSet(reg.kind, p, i), reg.flag);
                }
            }
            break;
        default:
            break;
        }
    }
    return stored > 0 ? 1 : 0;
}

// Uses only the first registration of the row. The record is kept in m_fixedResults, so it
// survives ResetResults.
void CWaveAnalysisManager::DispatchFixed(const WaveDispatchRow& row)
{
    const std::uint32_t mask = GetPhaseMask();
    const WaveRegistration& reg = row.registrations[0];
    std::unique_ptr<CWaveResultStore>& record = m_fixedResults[reg.subItem];
    if (!record) {
        record = std::make_unique<CWaveResultStore>();
    }
    for (int p = 0; p < kPhases; ++p) {
        if (InMask(mask, p)) {
            const CWaveSeriesDescriptor descriptor(m_pool->FindDataSet(reg.kind, p, kPlainSubIndex));
            // The same descriptor is stored under each of the four kinds, so a reader finds the
            // series whichever one it asks for.
            for (int kind : {CWaveResultStore::kRms, CWaveResultStore::kMaximum, CWaveResultStore::kMinimum,
                             CWaveResultStore::kAverage}) {
                record->Add(p, kind, descriptor);
            }
        }
    }
    const CWaveSeriesDescriptor system(m_pool->FindDataSet(reg.kind, kSystemPhase, kPlainSubIndex));
    for (int kind : {CWaveResultStore::kRms, CWaveResultStore::kMaximum, CWaveResultStore::kAverage,
                     CWaveResultStore::kMinimum}) {
        record->Add(kSystemPhase, kind, system);
    }
}

// The item's share of the progress is cut into fifths: one for the joint range and four for the
// loads. With offset 40 and share 10, the range runs from 40 to 42 and the loads end at 44, 46, 48
// and 50.
int CWaveAnalysisManager::DispatchRaw(const WaveDispatchRow& row, IWaveViewHost* host)
{
    const std::uint32_t mask = GetPhaseMask();
    const int item = row.registrations[0].subItem;
    const int firstChannel = row.registrations[0].kind;
    std::unique_ptr<CWaveResultStore>& record = m_fixedResults[item];
    if (!record) {
        record = std::make_unique<CWaveResultStore>();
    }
    for (int p = 0; p < kPhases; ++p) {
        if (InMask(mask, p)) {
            // The registration's kind is the first channel of the group: with a first channel of
            // 4, phase 2 reads channel 6.
            record->Add(p, CWaveResultStore::kPlainValue, CWaveSeriesDescriptor(m_pool->GetDataSet(firstChannel + p)));
        }
    }

    CTracelumeProgress callback;
    // Declared after the callback, so it is destroyed first and the host lets go of the pointer
    // before the callback object ends, on an exception too.
    const HostCallbackGuard hostCallback(host, &callback);
    // Moves the callback to the fifth that starts at the current offset. It has to run again after
    // each change of the offset; without a progress block the callback stays disabled.
    const auto follow = [&] {
        if (m_progress) {
            callback.SetProgressBase(m_progress->offset);
            callback.SetProgressSpan(m_progress->share / 5.0);
            callback.SetOwnerState(1);
        }
    };
    follow();
    // One axis for every channel, so the phases compare at a glance.
    record->SetProgressCallback(&callback);
    float minimum = 0.0f, maximum = 0.0f;
    // A zero answer means no joint range was found, and the channels then keep the ranges they
    // have.
    if (record->GetJointRange(minimum, maximum) != 0) {
        record->ApplyRange(minimum, maximum);
    }
    // The record outlives this function while the callback is a local, so the pointer must not
    // stay in the record.
    record->SetProgressCallback(nullptr);
    if (m_progress) {
        m_progress->offset += m_progress->share / 5.0;
    }
    // Each of the four loads has its own fifth of the item's share, so the indicator
    // never runs back over a stretch it has shown already.
    for (int p = 0; p < kPhases; ++p) {
        follow();
        // Called for phases outside the mask as well, so the four loads always use up their
        // fifths.
        record->LoadIntoHost(p, CWaveResultStore::kPlainValue, host);
        if (m_progress) {
            m_progress->offset += m_progress->share / 5.0;
            // Puts the indicator at the end of the fifth even when the load reported no steps of
            // its own.
            UpdateHourglaze(m_progress->offset);
        }
    }
    return 1;
}

// An unknown item or a missing record returns 0 before any result map is touched. The handlers it
// calls rely on this check for a valid pool.
int CWaveAnalysisManager::Dispatch(int item, IWaveViewHost* host)
{
    const WaveDispatchRow* row = FindWaveDispatchRow(item);
    if (!row || !HasRecord()) {
        return 0;
    }
    int rms = 0, harm = 0, pst = 0;
    ReadAnalysisSettings(rms, harm, pst);
    switch (row->handler) {
    case WaveHandler::RawWaveform:
        return DispatchRaw(*row, host);
    case WaveHandler::Fixed:
        DispatchFixed(*row);
        return 1;
    default:
        break;
    }
    const WaveItemClass itemClass = ClassifyWaveItem(item);
    // The chosen window is both the key of the map and the step given to the data sets; an item of
    // no windowed class uses 1.
    const int step = itemClass == WaveItemClass::Harm  ? harm
                     : itemClass == WaveItemClass::Rms ? rms
                     : itemClass == WaveItemClass::Pst ? pst
                                                       : 1;
    // The index operator makes the map when a window is seen for the first time, so results of
    // several windows can stand side by side until ResetResults.
    ResultMap& map = row->map == WaveResultMap::Rms ? m_rmsResults[step] : m_harmResults[step];
    return DispatchStatistics(*row, map, step, harm);
}

// Never creates anything: if the settings have changed since the last Dispatch, the lookup uses
// the new window and finds null until the item is dispatched again.
std::unique_ptr<CWaveResultStore> CWaveAnalysisManager::GetResult(int item)
{
    const WaveItemClass itemClass = ClassifyWaveItem(item);
    if (itemClass == WaveItemClass::None) {
        return nullptr;
    }
    int rms = 0, harm = 0, pst = 0;
    ReadAnalysisSettings(rms, harm, pst);
    const ResultMap* map = &m_fixedResults;
    if (itemClass != WaveItemClass::Fixed) {
        const auto& windows = itemClass == WaveItemClass::Rms ? m_rmsResults : m_harmResults;
        // Harm and Pst items both live in m_harmResults. When their windows have the same number
        // they share one map, where the item id keeps them apart.
        const int window = itemClass == WaveItemClass::Rms ? rms : itemClass == WaveItemClass::Harm ? harm : pst;
        const auto found = windows.find(window);
        if (found == windows.end()) {
            return nullptr;
        }
        map = &found->second;
    }
    const auto record = map->find(item);
    // A clone lets the view keep its record after ClearResults, but the descriptors in it still
    // depend on the pool's data sets.
    return record != map->end() && record->second ? record->second->Clone() : nullptr;
}
