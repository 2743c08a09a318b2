/*
 * Presents the chunks of a series as one run of positions and reads it in steps, each reduced to
 * one value. AddChunk records where each chunk starts; ReadBlock turns a step number into a
 * position within the range, then has Compute combine the step's values or ValueAt fetch its first
 * one. SetStep and SetRange shape the window that ReadBlock and GetPointCount share, so changing
 * either gives step numbers a new meaning. Chunks are held by plain pointer and must outlive the
 * manager.
 */
#include "lib/recordpool/DataSetManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sampolyx {

void CDataSetManager::AddChunk(const CSeriesChunk* chunk)
{
    // Tested before m_total grows: a range that reached the end of the data follows the new chunk,
    // while one that ended earlier stays as it was set.
    const bool rangeAtEnd = m_rangeEnd == m_total;
    m_chunks.push_back(chunk);
    m_starts.push_back(m_total);
    m_total += chunk->Count();
    if (rangeAtEnd) {
        m_rangeEnd = m_total;
    }
}

bool CDataSetManager::ReadBlock(std::int64_t position, float* out, int type)
{
    // The division keeps m_rangeStart + m_step * position from overflowing. With start 100 and
    // step 10, position 3 becomes 130 and stands for the values 130 to 139.
    if (!out || m_rangeEnd - m_rangeStart < m_step || position < 0 ||
        position > (std::numeric_limits<std::int64_t>::max() - m_rangeStart) / m_step) {
        return false;
    }
    const std::int64_t p = m_rangeStart + m_step * position;
    if (p < m_rangeStart || p >= m_rangeEnd) {
        return false;
    }
    switch (type) {
    case 0:
        // m_mode swaps the two extremes: type 0 gives the maximum in mode 0 and the minimum
        // otherwise, and type 2 the reverse.
        return Compute(p, m_step, m_mode == 0 ? Aggregate::Maximum : Aggregate::Minimum, out);
    case 1:
        if (m_averageFlag == 1) {
            return Compute(p, m_step, Aggregate::Mean, out);
        }
        return m_averageFlag == 0 && Compute(p, m_step, Aggregate::Rms, out);
    case 2:
        return Compute(p, m_step, m_mode == 0 ? Aggregate::Minimum : Aggregate::Maximum, out);
    case 3:
        return ValueAt(p, out);
    default:
        return false;
    }
}

bool CDataSetManager::ValueAt(std::int64_t position, float* out) const
{
    // Readers walk waveforms a value at a time: the value straight from its chunk. The
    // chunk of the thread's last value is tried first (a walk stays in one chunk for
    // thousands of values).
    if (position < 0 || position >= m_total) {
        return false;
    }
    // Initial-exec: the library is linked, not loaded later, and a value read must not
    // cost a call to find the thread's variables.
    [[gnu::tls_model("initial-exec")]] thread_local const CDataSetManager* t_set = nullptr;
    [[gnu::tls_model("initial-exec")]] thread_local std::size_t t_chunk = 0;
    // For another set the index starts past the end, so holds refuses it and the search runs. A
    // remembered index is still checked against this set's starts.
    std::size_t c = t_set == this ? t_chunk : m_starts.size();
    const auto holds = [this, position](std::size_t chunk) {
        return chunk < m_starts.size() && m_starts[chunk] <= position &&
               (chunk + 1 == m_starts.size() || position < m_starts[chunk + 1]);
    };
    if (!holds(c)) {
        // upper_bound finds the first chunk starting after the position, and the one before it
        // holds the value. With starts 0, 100 and 250, position 120 gives chunk 1, offset 20.
        c = static_cast<std::size_t>(std::upper_bound(m_starts.begin(), m_starts.end(), position) - m_starts.begin() - 1);
        t_set = this;
        t_chunk = c;
    }
    float scratch = 0.0f;
    const float* value = m_chunks[c]->Values(position - m_starts[c], 1, &scratch);
    if (!value) {
        return false;
    }
    *out = *value;
    return true;
}

bool CDataSetManager::Compute(std::int64_t first, std::int64_t count, Aggregate aggregate, float* out) const
{
    // Written as a subtraction so that first + count cannot overflow. It also guarantees that the
    // loop below finds enough values before it runs out of chunks.
    if (first < 0 || count <= 0 || first > m_total - count) {
        return false;  // not all values of the step exist
    }
    // The chunk holding `first`: the last one starting at or before it.
    std::size_t c = static_cast<std::size_t>(std::upper_bound(m_starts.begin(), m_starts.end(), first) -
                                             m_starts.begin() - 1);
    std::int64_t at = first - m_starts[c];
    std::int64_t left = count;
    std::int64_t found = 0;
    float best = 0.0f;
    double sum = 0.0;
    float scratch[CSeriesChunk::kSpan];
    while (left > 0) {
        if (at >= m_chunks[c]->Count()) {
            ++c;
            at = 0;
            continue;
        }
        // One pass is limited by the values still wanted, the rest of this chunk and the size of
        // scratch, so a step may span several chunks.
        const std::int64_t n = std::min({left, m_chunks[c]->Count() - at, CSeriesChunk::kSpan});
        const float* values = m_chunks[c]->Values(at, n, scratch);
        if (!values) {
            return false;
        }
        for (std::int64_t i = 0; i < n; ++i) {
            const float v = values[i];
            if (std::isnan(v)) {
                continue;  // no value (a flicker minute the meter did not measure)
            }
            switch (aggregate) {
            case Aggregate::Maximum:
                if (found == 0 || v > best) {
                    best = v;
                }
                break;
            case Aggregate::Minimum:
                if (found == 0 || v < best) {
                    best = v;
                }
                break;
            case Aggregate::Mean:
                sum += v;
                break;
            case Aggregate::Rms:
                sum += double(v) * v;
                break;
            }
            // Counts real values only, and the averages divide by it: 3, NaN and 4 give an Rms of
            // sqrt(25 / 2), about 3.54.
            ++found;
        }
        at += n;
        left -= n;
    }
    if (found == 0) {
        *out = std::numeric_limits<float>::quiet_NaN();  // a step of values without value
        return true;
    }
    switch (aggregate) {
    case Aggregate::Mean:
        *out = static_cast<float>(sum / double(found));
        break;
    case Aggregate::Rms:
        *out = static_cast<float>(std::sqrt(sum / double(found)));
        break;
    default:
        *out = best;
        break;
    }
    return true;
}

std::int64_t CDataSetManager::GetPointCount()
{
    if (m_total < m_step || m_rangeEnd <= m_rangeStart) {
        return 0;
    }
    const std::int64_t length = m_rangeEnd - m_rangeStart;
    std::int64_t count = length / m_step;
    // A step that begins in the range but ends after it counts when the data holds all its values.
    // Range 0 to 10 with step 4 gives 2 whole steps; a total of 12 makes it 3, a total of 11
    // leaves 2.
    if (length % m_step != 0 && m_rangeStart + (count + 1) * m_step <= m_total) {
        ++count;
    }
    return count;
}

void CDataSetManager::SetStep(int step)
{
    // The step is a divisor in ReadBlock and GetPointCount, so zero and negative values are
    // ignored.
    if (step > 0 && m_total >= m_step) {
        m_step = step;
    }
}

bool CDataSetManager::SetRange(std::int64_t* first, std::int64_t* last)
{
    if (!first || !last) {
        return false;
    }
    if (*first > *last) {
        std::swap(*first, *last);
    }
    // Only positions inside the data set are taken, so a range never reaches past it.
    const bool firstTaken = *first >= 0 && *first < m_total;
    // The range's end is exclusive. An end outside the data is replaced by the data's own and
    // written back to the caller: with 100 values, -5 and 40 become 0 and 40. False means that
    // neither position lay inside, and the range is then the whole set.
    const bool lastTaken = *last >= 0 && *last < m_total;
    if (!firstTaken) {
        *first = 0;
    }
    if (!lastTaken) {
        *last = m_total;
    }
    m_rangeStart = *first;
    m_rangeEnd = *last;
    return firstTaken || lastTaken;
}

bool CDataSetManager::GetRange(std::int64_t* start, std::int64_t* end)
{
    if (start) {
        *start = m_rangeStart;
    }
    if (end) {
        *end = m_rangeEnd;
    }
    return true;
}

}  // namespace sampolyx
