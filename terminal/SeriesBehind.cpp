/*
 * Runs a worker that reads whole series ahead and hands them to the threads that ask. Piece takes
 * the next series off the queue and reads it without the lock; Keep moves its values among the
 * given ones and wakes the waiters; End closes the work. Callers queue through Add and PutFirst,
 * wait in Await and collect with Take or TakeWhole. One mutex guards the queue, the series being
 * read, the given series and the two end flags.
 */
#include "terminal/SeriesBehind.h"

#include <algorithm>
#include <utility>

namespace {

// Records whose values are read together: their reads go to the system in few calls,
// with a look at whether the work is to stop between two batches.
constexpr std::int64_t kRecordsReadTogether = 256;

}  // namespace

template <class Files>
CSeriesBehindOver<Files>::CSeriesBehindOver(HeldFiles files, ReadSeries read, std::span<const std::uint64_t> series,
                                            platform::PageWarmup::Pause pause)
    : m_Read(std::move(read)), m_ToRead(series), m_Work(*this, std::move(files), std::move(pause))
{
}

template <class Files>
CSeriesBehindOver<Files>::~CSeriesBehindOver() = default;

template <class Files>
bool CSeriesBehindOver<Files>::Add(std::span<const std::uint64_t> series)
{
    const std::lock_guard hold(m_Lock);
    if (m_Ended) {
        return false;
    }
    for (const std::uint64_t one : series) {
        // A series read but not yet taken, or being read now, is passed over, so it is not read
        // twice. One already taken has left m_Given and may be queued again.
        if (m_Given.count(one) == 0 && m_Reading != one) {
            m_ToRead.Add(std::span(&one, 1));
        }
    }
    return true;
}

template <class Files>
void CSeriesBehindOver<Files>::PutFirst(std::span<const std::uint64_t> series)
{
    const std::lock_guard hold(m_Lock);
    m_ToRead.PutFirst(series);
}

template <class Files>
typename CSeriesBehindOver<Files>::State CSeriesBehindOver<Files>::Await(std::uint64_t series,
                                                                       std::chrono::steady_clock::time_point until,
                                                                       Queued queued)
{
    std::unique_lock hold(m_Lock);
    const bool waitsInQueue = queued == Queued::PutFirst;
    if (waitsInQueue) {
        m_ToRead.PutFirst(std::span(&series, 1));
    }
    // With TakeOff a series still queued does not count as under way, so the wait below returns at
    // once; with PutFirst it counts from the queue until Keep or End.
    const auto underWay = [this, series, waitsInQueue] {
        return m_Reading == series || (waitsInQueue && m_ToRead.Holds(series));
    };
    m_Changed.wait_until(hold, until, [&underWay] { return !underWay(); });
    if (!m_Spoilt && m_Given.count(series) != 0) {
        return State::Read;
    }
    // Still under way here means that `until` has passed; the series stays with the work and can
    // be awaited again.
    if (!m_Spoilt && underWay()) {
        return State::Reading;
    }
    // Taken off so that the worker does not read as well what the asker now reads itself.
    m_ToRead.TakeOff(series);
    return State::NotHere;
}

template <class Files>
bool CSeriesBehindOver<Files>::Take(std::uint64_t series, std::int64_t begin, std::int64_t end,
                                    std::vector<float>& out)
{
    const std::lock_guard hold(m_Lock);
    const auto read = m_Given.find(series);
    if (m_Spoilt || read == m_Given.end()) {
        return false;
    }
    const auto records = static_cast<std::int64_t>(read->second.size());
    // Checked before anything is appended, so a refused range leaves `out` as it was.
    if (begin < 0 || begin > end || end > records) {
        return false;
    }
    out.insert(out.end(), read->second.begin() + begin, read->second.begin() + end);
    // Only the end of the range counts: of 600 records, taking [512, 600) lets the series go even
    // if earlier ones were never asked for.
    if (end == records) {
        m_Given.erase(read);
    }
    return true;
}

template <class Files>
std::optional<std::vector<float>> CSeriesBehindOver<Files>::TakeWhole(std::uint64_t series)
{
    const std::lock_guard hold(m_Lock);
    const auto read = m_Given.find(series);
    if (m_Spoilt || read == m_Given.end()) {
        return std::nullopt;
    }
    std::vector<float> values = std::move(read->second);
    m_Given.erase(read);
    return values;
}

template <class Files>
bool CSeriesBehindOver<Files>::Spent() const
{
    const std::lock_guard hold(m_Lock);
    return m_Ended && m_Given.empty();
}

template <class Files>
void CSeriesBehindOver<Files>::WaitUntilEnded()
{
    m_Work.WaitUntil(std::chrono::steady_clock::time_point::max());
}

template <class Files>
bool CSeriesBehindOver<Files>::Piece(Files& files, const std::stop_token& stop)
{
    std::uint64_t series = 0;
    {
        const std::lock_guard hold(m_Lock);
        const std::optional<std::uint64_t> next = m_ToRead.Next();
        if (!next) {
            return false;
        }
        series = *next;
        // Set under the same lock as the removal from the queue; otherwise Await could find the
        // series in neither place and answer NotHere.
        m_Reading = series;
    }
    // Read without the lock, so that callers can queue and take other series meanwhile.
    m_Read(files, series, m_Values, stop);
    return true;
}

template <class Files>
void CSeriesBehindOver<Files>::Keep()
{
    {
        const std::lock_guard hold(m_Lock);
        if (!m_Reading) {
            return;
        }
        m_Given.emplace(*m_Reading, std::move(m_Values));
        m_Values.clear();
        m_Reading.reset();
    }
    m_Changed.notify_all();
}

template <class Files>
void CSeriesBehindOver<Files>::End(bool spoilt)
{
    {
        const std::lock_guard hold(m_Lock);
        m_Ended = true;
        // Emptying both the series being read and the queue makes underWay false for every waiter,
        // so none sleeps on after the end. Series already given stay for Take unless the work was
        // spoilt.
        m_Reading.reset();
        m_ToRead.Clear();
        if (spoilt) {
            m_Spoilt = true;
            m_Given.clear();
        }
    }
    m_Changed.notify_all();
}

// The member definitions live in this file, so each file type the template is used with needs its
// instantiation here to link.
template class CSeriesBehindOver<CDataFileLoader>;
template class CSeriesBehindOver<CHeldItemFiles>;

CSeriesBehind::ReadSeries ReadBlockSeries(BlockRecords records)
{
    return [records](CDataFileLoader& loader, std::uint64_t inRecord, std::vector<float>& values,
                     const std::stop_token& stop) {
        const std::uint64_t offsets[] = {inRecord};
        std::vector<CDataFileLoader::RecordValues> reads;
        // Sized once before the loop, because the reads hold pointers into the vector, which must
        // not reallocate.
        values.assign(static_cast<std::size_t>(records.count), 0.0f);
        for (std::int64_t first = 0; first < records.count; first += kRecordsReadTogether) {
            if (stop.stop_requested()) {
                return;
            }
            // The last batch may be shorter: 600 records are read as [0, 256), [256, 512) and
            // [512, 600).
            const std::int64_t last = std::min(records.count, first + kRecordsReadTogether);
            reads.clear();
            for (std::int64_t record = first; record < last; ++record) {
                reads.push_back({records.recordBytes * static_cast<std::uint64_t>(record), offsets,
                                 &values[static_cast<std::size_t>(record)]});
            }
            loader.GetDataAt(reads);
        }
    };
}
