#include "terminal/SeriesBehind.h"

#include <algorithm>
#include <utility>

namespace {

// Records whose values are read together: their reads go to the system in few calls,
// with a look at whether the work is to stop between two batches.
constexpr std::int64_t kRecordsReadTogether = 256;

}  // namespace

CSeriesBehind::CSeriesBehind(CDataFileLoader::HeldFiles files, Records records,
                             std::span<const std::uint64_t> inRecord, platform::PageWarmup::Pause pause)
    : m_Records(records), m_ToRead(inRecord), m_Work(*this, std::move(files), std::move(pause))
{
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
    m_Work.WaitUntil(std::chrono::steady_clock::time_point::max());
}

void CSeriesBehind::ReadSeries(CDataFileLoader& loader, std::uint64_t inRecord, std::vector<float>& values,
                               const std::stop_token& stop) const
{
    const std::uint64_t offsets[] = {inRecord};
    std::vector<CDataFileLoader::RecordValues> reads;
    values.assign(static_cast<std::size_t>(m_Records.count), 0.0f);
    for (std::int64_t first = 0; first < m_Records.count; first += kRecordsReadTogether) {
        if (stop.stop_requested()) {
            return;
        }
        const std::int64_t last = std::min(m_Records.count, first + kRecordsReadTogether);
        reads.clear();
        for (std::int64_t record = first; record < last; ++record) {
            reads.push_back({m_Records.recordBytes * static_cast<std::uint64_t>(record), offsets,
                             &values[static_cast<std::size_t>(record)]});
        }
        loader.GetDataAt(reads);
    }
}

bool CSeriesBehind::Piece(CDataFileLoader& loader, const std::stop_token& stop)
{
    std::uint64_t series = 0;
    {
        const std::lock_guard hold(m_Lock);
        const std::optional<std::uint64_t> next = m_ToRead.Next();
        if (!next) {
            return false;
        }
        series = *next;
        m_Reading = series;
    }
    ReadSeries(loader, series, m_Values, stop);
    return true;
}

void CSeriesBehind::Keep()
{
    {
        const std::lock_guard hold(m_Lock);
        if (!m_Reading) {
            return;
        }
        m_Read.emplace(*m_Reading, std::move(m_Values));
        m_Reading.reset();
    }
    m_Changed.notify_all();
}

void CSeriesBehind::End(bool spoilt)
{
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
