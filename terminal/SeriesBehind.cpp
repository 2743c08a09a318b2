#include "terminal/SeriesBehind.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/base/CaughtException.h"
#include "platform/base/ThreadPriority.h"

namespace {

// Records whose values are read together: their reads go to the system in few calls,
// with a look at whether the work is to stop between two batches.
constexpr std::int64_t kRecordsReadTogether = 256;

}  // namespace

CSeriesBehind::CSeriesBehind(CDataFileLoader::HeldFiles files, Records records,
                             std::span<const std::uint64_t> inRecord, platform::PageWarmup::Pause pause)
    : m_Records(records), m_ToRead(inRecord)
{
    try {
        m_Thread = std::jthread(
            [this](const std::stop_token& stop, CDataFileLoader::HeldFiles held, platform::PageWarmup::Pause paused) {
                Run(stop, std::move(held), std::move(paused));
            },
            std::move(files), std::move(pause));
    } catch (const std::system_error&) {
        // No thread: the series are read where they are asked for.
        m_ToRead.Clear();
        m_Ended = true;
        m_Spoilt = true;
    }
}

CSeriesBehind::~CSeriesBehind() = default;

bool CSeriesBehind::Add(std::span<const std::uint64_t> inRecord)
{
    const std::lock_guard hold(m_Lock);
    if (m_Ended) {
        return false;
    }
    for (const std::uint64_t series : inRecord) {
        if (m_Read.count(series) == 0 && m_Reading != series) {
            m_ToRead.Add(std::span(&series, 1));
        }
    }
    return true;
}

void CSeriesBehind::PutFirst(std::span<const std::uint64_t> inRecord)
{
    const std::lock_guard hold(m_Lock);
    m_ToRead.PutFirst(inRecord);
}

CSeriesBehind::State CSeriesBehind::Await(std::uint64_t inRecord, std::chrono::steady_clock::time_point until)
{
    std::unique_lock hold(m_Lock);
    m_Changed.wait_until(hold, until, [this, inRecord] { return m_Reading != inRecord; });
    if (!m_Spoilt && m_Read.count(inRecord) != 0) {
        return State::Read;
    }
    if (!m_Spoilt && m_Reading == inRecord) {
        return State::Reading;
    }
    m_ToRead.TakeOff(inRecord);
    return State::NotHere;
}

bool CSeriesBehind::Take(std::uint64_t inRecord, std::int64_t begin, std::int64_t end, std::vector<float>& out)
{
    const std::lock_guard hold(m_Lock);
    const auto read = m_Read.find(inRecord);
    if (m_Spoilt || read == m_Read.end() || begin < 0 || begin > end || end > m_Records.count) {
        return false;
    }
    out.insert(out.end(), read->second.begin() + begin, read->second.begin() + end);
    if (end == m_Records.count) {
        m_Read.erase(read);
    }
    return true;
}

bool CSeriesBehind::Spent() const
{
    const std::lock_guard hold(m_Lock);
    return m_Ended && m_Read.empty();
}

void CSeriesBehind::WaitUntilEnded()
{
    std::unique_lock hold(m_Lock);
    m_Changed.wait(hold, [this] { return m_Ended; });
}

bool CSeriesBehind::ReadSeries(CDataFileLoader& loader, std::uint64_t inRecord, std::vector<float>& values,
                               const std::stop_token& stop) const
{
    const std::uint64_t offsets[] = {inRecord};
    std::vector<CDataFileLoader::RecordValues> reads;
    values.assign(static_cast<std::size_t>(m_Records.count), 0.0f);
    for (std::int64_t first = 0; first < m_Records.count; first += kRecordsReadTogether) {
        if (stop.stop_requested()) {
            return false;
        }
        const std::int64_t last = std::min(m_Records.count, first + kRecordsReadTogether);
        reads.clear();
        for (std::int64_t record = first; record < last; ++record) {
            reads.push_back({m_Records.recordBytes * static_cast<std::uint64_t>(record), offsets,
                             &values[static_cast<std::size_t>(record)]});
        }
        loader.GetDataAt(reads);
    }
    return true;
}

void CSeriesBehind::Run(const std::stop_token& stop, CDataFileLoader::HeldFiles files,
                        platform::PageWarmup::Pause pause)
{
    // A click on a tab is handled before the work for the tabs behind goes on.
    platform::RunThisThreadAfterOthers();
    bool spoilt = true;
    try {
        CDataFileLoader loader;
        if (loader.LoadHeld(files)) {
            for (;;) {
                std::uint64_t series = 0;
                {
                    const std::lock_guard hold(m_Lock);
                    const std::optional<std::uint64_t> next = stop.stop_requested() ? std::nullopt : m_ToRead.Next();
                    if (!next) {
                        spoilt = false;
                        break;
                    }
                    series = *next;
                    m_Reading = series;
                }
                std::vector<float> values;
                if (!ReadSeries(loader, series, values, stop) || !loader.ReadsStillHeld()) {
                    break;
                }
                {
                    const std::lock_guard hold(m_Lock);
                    m_Read.emplace(series, std::move(values));
                    m_Reading.reset();
                }
                m_Changed.notify_all();
            }
        }
    } catch (...) {
        platform::LogCaughtException(L"CSeriesBehind::Run");
    }
    pause = platform::PageWarmup::Pause();  // the warm-up goes on
    {
        const std::lock_guard hold(m_Lock);
        m_Ended = true;
        m_Reading.reset();
        m_ToRead.Clear();
        if (spoilt) {
            m_Spoilt = true;
            m_Read.clear();
        }
    }
    m_Changed.notify_all();
}
