#include "terminal/HistogramFiguresPass.h"

#include <algorithm>
#include <span>

#include "terminal/DataFileLoader.h"

namespace {

// What the values of the 95 % values worked out together may take at most; more
// series are read in more passes.
constexpr std::uint64_t kFigureValueBytes = 64u << 20;
// The most bytes of one record read at once: values further apart are read apart, so
// that a read never carries much more than the values it is for.
constexpr std::uint64_t kReadSpanBytes = 4096;
// Records whose values are read together: their reads go to the system in few calls.
constexpr std::int64_t kRecordsReadTogether = 256;

}  // namespace

CHistogramFiguresPass::CHistogramFiguresPass(const Records& records, std::vector<HistogramFigureKey> covered,
                                             std::vector<Series> wanted)
    : m_Records(records), m_Covered(std::move(covered)), m_Wanted(std::move(wanted))
{
    // The 95 % values need every value of their series at once: as many series a group
    // as their values fit in.
    const auto count = static_cast<std::uint64_t>(std::max<std::int64_t>(records.end - records.begin, 1));
    m_PerGroup = static_cast<std::size_t>(std::max<std::uint64_t>(kFigureValueBytes / (count * 4), 1));
    StartGroup();
}

bool CHistogramFiguresPass::Covers(const HistogramFigureKey& key) const
{
    HistogramFigureKey asked = key;
    asked.blockType = 0;
    return std::find(m_Covered.begin(), m_Covered.end(), asked) != m_Covered.end();
}

void CHistogramFiguresPass::StartGroup()
{
    const std::size_t to = std::min(m_From + m_PerGroup, m_Wanted.size());
    const std::size_t from = std::min(m_From, to);
    const std::span<const Series> wanted = std::span<const Series>(m_Wanted).subspan(from, to - from);
    Group group;
    group.next = m_Records.begin;
    // Each place read with the figure it goes to, in the order of the places.
    std::vector<std::pair<std::uint64_t, std::size_t>> places;
    for (const Series& series : wanted) {
        for (std::uint32_t kind = 0; kind < 4; ++kind) {
            if (series.inRecord[kind]) {
                places.emplace_back(*series.inRecord[kind], group.figures.size());
                group.keys.push_back(series.series);
                group.keys.back().blockType = kind;
                group.figures.emplace_back(kind);
                group.figures.back().Reserve(
                    static_cast<std::size_t>(std::max<std::int64_t>(m_Records.end - m_Records.begin, 0)));
            }
        }
    }
    std::sort(places.begin(), places.end());
    // Every value is read once, whichever figures take it (the averages feed the
    // average and the 95 % value), the values of one block type lying close together
    // in one read.
    for (std::size_t i = 0; i < places.size(); ++i) {
        const std::uint64_t place = places[i].first;
        group.takers.push_back(places[i].second);
        if (i > 0 && place == places[i - 1].first) {
            continue;
        }
        const bool joins = !group.spans.empty() &&
                           place / m_Records.blockSize == group.spans.back().front() / m_Records.blockSize &&
                           place - group.spans.back().front() + 4 <= kReadSpanBytes;
        if (!joins) {
            group.spans.emplace_back();
        }
        group.spans.back().push_back(place);
        group.firstTaker.push_back(group.takers.size() - 1);
    }
    group.firstTaker.push_back(group.takers.size());
    m_Group = std::move(group);
}

void CHistogramFiguresPass::AddRecords(CDataFileLoader& loader, std::int64_t from, std::int64_t to)
{
    Group& group = m_Group;
    std::size_t perRecord = 0;
    for (const std::vector<std::uint64_t>& span : group.spans) {
        perRecord += span.size();
    }
    std::vector<float> values;
    std::vector<CDataFileLoader::RecordValues> reads;
    for (std::int64_t first = from; first < to; first += kRecordsReadTogether) {
        const std::int64_t last = std::min(to, first + kRecordsReadTogether);
        values.resize(static_cast<std::size_t>(last - first) * perRecord);
        reads.clear();
        float* out = values.data();
        for (std::int64_t record = first; record < last; ++record) {
            for (const std::vector<std::uint64_t>& span : group.spans) {
                reads.push_back({m_Records.recordBytes * static_cast<std::uint64_t>(record), span, out});
                out += span.size();
            }
        }
        loader.GetDataAt(reads);
        for (std::size_t at = 0; at < values.size(); at += perRecord) {
            const float* record = values.data() + at;
            for (std::size_t place = 0; place + 1 < group.firstTaker.size(); ++place) {
                for (std::size_t taker = group.firstTaker[place]; taker < group.firstTaker[place + 1]; ++taker) {
                    group.figures[group.takers[taker]].Add(record[place]);
                }
            }
        }
    }
}

CHistogramFiguresPass::Step CHistogramFiguresPass::Advance(CDataFileLoader& loader, HistogramFigures& figures,
                                                           std::int64_t recordsAPiece,
                                                           std::chrono::steady_clock::time_point until)
{
    while (m_From < m_Wanted.size()) {
        const std::int64_t to = std::min(m_Records.end, m_Group.next + std::max<std::int64_t>(recordsAPiece, 1));
        AddRecords(loader, m_Group.next, to);
        m_Group.next = to;
        if (m_Group.next >= m_Records.end) {
            for (std::size_t i = 0; i < m_Group.figures.size(); ++i) {
                figures[m_Group.keys[i]] = m_Group.figures[i].Figure();
            }
            m_From += m_PerGroup;
            StartGroup();
        }
        if (m_From < m_Wanted.size() && std::chrono::steady_clock::now() >= until) {
            return Step::Later;
        }
    }
    return Step::Done;
}
