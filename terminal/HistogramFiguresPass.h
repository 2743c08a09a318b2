#pragma once
// CHistogramFiguresPass: the harmonic histograms' figures of every statistic of a
// set of series (maximum, minimum, average and 95 % value) worked out in one pass
// over the records, a piece of records at a time, through whichever loader it is
// handed: the trend reader's own on the window thread, or one of its own on a thread
// of its own (CHistogramFiguresBehind). The series go in groups whose values fit in
// memory at once (a 95 % value needs every value of its series), and a group's
// figures are put down once its last record is in.

#include <array>
#include <chrono>
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "terminal/SeriesFigure.h"

class CDataFileLoader;

// One figure: a statistic (block type 0 maximum, 1 minimum, 2 average, 3 the 95 %
// value) of a series over records [begin, end).
struct HistogramFigureKey {
    std::uint32_t phase;
    std::uint32_t blockType;
    std::int32_t order;
    std::uint32_t subValue;
    std::uint32_t viewId;
    std::int64_t begin;
    std::int64_t end;
    auto operator<=>(const HistogramFigureKey&) const = default;
};

// The figures worked out: nothing for a series without a measured value.
using HistogramFigures = std::map<HistogramFigureKey, std::optional<double>>;

class CHistogramFiguresPass {
public:
    // A series whose figures are wanted (its key's block type 0), with where in a
    // record the values of each statistic lie (nothing for a statistic it lacks).
    struct Series {
        HistogramFigureKey series;
        std::array<std::optional<std::uint64_t>, 4> inRecord;
    };
    // The records are `recordBytes` apart, each of blocks of `blockSize` bytes.
    struct Records {
        std::int64_t begin = 0;
        std::int64_t end = 0;
        std::uint64_t blockSize = 0;
        std::uint64_t recordBytes = 0;
    };

    // `covered`: every series the pass is for (block type 0), those whose figures were
    // known already among them; `wanted`: those it works out.
    CHistogramFiguresPass(const Records& records, std::vector<HistogramFigureKey> covered,
                          std::vector<Series> wanted);

    // Whether the figures of the key's series are worked out by this pass (or were known).
    bool Covers(const HistogramFigureKey& key) const;

    enum class Step { Done, Later };
    // Works the pass on through `loader`, pieces of `recordsAPiece` records, until it
    // is done or `until` has passed after a piece; each group's figures go into
    // `figures` as its last record is in. Whoever runs it asks the loader after it
    // whether the files are still held (ReadsStillHeld): when not, what the pass
    // worked out holds values a file lost meanwhile no longer gives.
    Step Advance(CDataFileLoader& loader, HistogramFigures& figures, std::int64_t recordsAPiece,
                 std::chrono::steady_clock::time_point until);

private:
    struct Group {
        std::vector<HistogramFigureKey> keys;  // of each figure
        std::vector<CSeriesFigure> figures;
        // Where in a record the values lie, close ones in one read.
        std::vector<std::vector<std::uint64_t>> spans;
        // The figures that take the value of each place (by its index over all spans):
        // takers[firstTaker[p]] up to takers[firstTaker[p + 1]].
        std::vector<std::size_t> takers;
        std::vector<std::size_t> firstTaker;
        std::int64_t next = 0;  // the next record to add
    };
    void StartGroup();
    // Adds records [from, to) of the group under way.
    void AddRecords(CDataFileLoader& loader, std::int64_t from, std::int64_t to);

    Records m_Records;
    std::vector<HistogramFigureKey> m_Covered;
    std::vector<Series> m_Wanted;
    std::size_t m_PerGroup = 1;
    std::size_t m_From = 0;  // the first wanted series of the group under way
    Group m_Group;
};
