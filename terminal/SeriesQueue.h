#pragma once
// CSeriesQueue: the series a reading thread has still to read, by their byte offset in
// the record. The last added is read first; series put first move up to be read next.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class CSeriesQueue {
public:
    CSeriesQueue() = default;
    explicit CSeriesQueue(std::span<const std::uint64_t> series) : m_Series(series.begin(), series.end()) {}

    // Adds those not queued yet, to be read before all queued.
    void Add(std::span<const std::uint64_t> series)
    {
        for (const std::uint64_t one : series) {
            if (!Holds(one)) {
                m_Series.push_back(one);
            }
        }
    }
    // Those of `series` still queued are read next, the last of them first; the others
    // are not added.
    void PutFirst(std::span<const std::uint64_t> series)
    {
        for (const std::uint64_t one : series) {
            if (std::erase(m_Series, one) != 0) {
                m_Series.push_back(one);
            }
        }
    }
    // The series to read next, taken off the queue; none when it is empty.
    std::optional<std::uint64_t> Next()
    {
        if (m_Series.empty()) {
            return std::nullopt;
        }
        const std::uint64_t next = m_Series.back();
        m_Series.pop_back();
        return next;
    }
    // Takes a series off the queue; whether it was queued.
    bool TakeOff(std::uint64_t series) { return std::erase(m_Series, series) != 0; }
    bool Holds(std::uint64_t series) const
    {
        return std::find(m_Series.begin(), m_Series.end(), series) != m_Series.end();
    }
    void Clear() { m_Series.clear(); }

private:
    std::vector<std::uint64_t> m_Series;  // read from the back
};
