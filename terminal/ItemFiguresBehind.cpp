/*
 * Reduces chart series from the held item files to maximum, minimum, average and 95 % value, one
 * series per call of Piece. Piece gathers the values, ItemFigure reduces them, and m_Figures
 * collects the results under the series' key with its kind filled in. TakeFigures hands that map
 * over once the work has ended unspoilt.
 */
#include "terminal/ItemFiguresBehind.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "terminal/Percentile95.h"
#include "terminal/ZVDataManager.h"

std::optional<double> ItemFigure(std::uint32_t kind, std::vector<float>& values)
{
    // The no-value floats leave the caller's vector itself, so the emptiness test also catches a
    // series that held nothing else.
    std::erase_if(values, [](float v) { return IsNoValue(v); });
    if (values.empty()) {
        return std::nullopt;
    }
    switch (kind) {
    case 0:
        return *std::max_element(values.begin(), values.end());
    case 1:
        return *std::min_element(values.begin(), values.end());
    case 3:
        return Percentile95Value(values);
    default: {
        double sum = 0.0;
        for (const float v : values) {
            sum += v;
        }
        return sum / static_cast<double>(values.size());
    }
    }
}

CItemFiguresBehind::CItemFiguresBehind(CHeldItemFiles::HeldFiles files, std::vector<Series> series)
    : m_Series(std::move(series)), m_Work(*this, std::move(files), platform::PageWarmup::Pause())
{
}

CItemFiguresBehind::~CItemFiguresBehind() = default;

bool CItemFiguresBehind::Covers(const ItemFigureKey& key) const
{
    return std::any_of(m_Series.begin(), m_Series.end(), [&key](const Series& series) {
        // Series keys carry kind 0, so the asked kind is cleared too: a covered series answers
        // even for a statistic it lacks.
        ItemFigureKey asked = key;
        asked.kind = 0;
        return series.key == asked;
    });
}

bool CItemFiguresBehind::Piece(CHeldItemFiles& files, const std::stop_token& stop)
{
    if (m_Next >= m_Series.size()) {
        return false;
    }
    const Series& series = m_Series[m_Next++];
    const platform::MappedRegion& region = files.Read(series.file);
    // A lost file counts as no floats, so the loop below ends at its first record.
    const std::size_t floats = files.IsLost(series.file) ? 0 : region.Size() / 4;
    std::array<std::vector<float>, 4> values;
    // One pass over the records takes the values of every statistic.
    constexpr std::size_t kRecordsBetweenLooks = 4096;
    std::size_t looked = 0;
    for (std::size_t record = 0;; ++record) {
        bool any = false;
        for (std::uint32_t kind = 0; kind < 4; ++kind) {
            if (!series.firstValue[kind]) {
                continue;
            }
            // With a first value at 10 and a step of 100, record 2 lies at float 210; a step above
            // 0 is what brings the loop to its end.
            const std::size_t at = *series.firstValue[kind] + record * series.step;
            if (at < floats) {
                float value = 0.0f;
                std::memcpy(&value, region.Data() + 4 * at, 4);
                values[kind].push_back(StatisticValue(value));
                any = true;
            }
        }
        if (!any) {
            break;
        }
        if (++looked == kRecordsBetweenLooks) {
            looked = 0;
            if (stop.stop_requested()) {
                // The series broken off here stores no figures.
                return false;
            }
        }
    }
    for (std::uint32_t kind = 0; kind < 4; ++kind) {
        ItemFigureKey key = series.key;
        key.kind = kind;
        m_Figures[key] = series.firstValue[kind] ? ItemFigure(kind, values[kind]) : std::nullopt;
    }
    return m_Next < m_Series.size();
}

std::optional<ItemFigures> CItemFiguresBehind::TakeFigures()
{
    // A deadline already past makes this a question, not a wait.
    if (!m_Work.WaitUntil(std::chrono::steady_clock::time_point::min()) || m_Work.Spoilt()) {
        return std::nullopt;
    }
    return std::move(m_Figures);
}
