#pragma once
// CItemFiguresBehind: the harmonic histograms' figures of a chart's series read from
// the item files behind the window (CWorkBehindOver: a thread and mappings of its own
// over the item files the item reader holds, loss checked after each series). A
// series' statistics all lie in one item file, each a value a record apart: a piece
// of the work is a series, its four figures out of one read of its file. An item file
// found lost spoils the work: no figure is given then, and whoever asked works them
// out again over the files as it knows them. Its destruction stops the work and
// waits for it. ItemFigure is the one rule of a figure out of a series' values,
// whichever thread reads them.

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <stop_token>
#include <vector>

#include "terminal/HeldItemFiles.h"
#include "terminal/WorkBehind.h"

// One figure: a statistic (0 maximum, 1 minimum, 2 average, 3 the 95 % value) of the
// series of a phase, order, value type and view.
struct ItemFigureKey {
    std::uint32_t phase = 0;
    std::uint32_t kind = 0;
    std::int32_t order = 0;
    std::uint32_t valueType = 0;
    std::uint32_t viewId = 0;
    auto operator<=>(const ItemFigureKey&) const = default;
};

// The figures worked out: nothing for a series without a measured value (or not read).
using ItemFigures = std::map<ItemFigureKey, std::optional<double>>;

// The statistic `kind` of the values of a series as read (no value marked so),
// which it reorders: nothing without one measured value. Intervals the terminal could
// not measure take no part, as in the harmonic collector's cells.
std::optional<double> ItemFigure(std::uint32_t kind, std::vector<float>& values);

class CItemFiguresBehind final : private CWorkBehindOver<CHeldItemFiles>::IWork {
public:
    // A series whose figures are wanted: where the values of each statistic lie, as the
    // float index of its first record in the file (nothing for one it lacks), and the
    // floats from one record to the next.
    struct Series {
        ItemFigureKey key;  // its kind left 0
        std::size_t file = 0;  // its place in the held files
        std::array<std::optional<std::size_t>, 4> firstValue;
        std::size_t step = 1;
    };

    CItemFiguresBehind(CHeldItemFiles::HeldFiles files, std::vector<Series> series);
    ~CItemFiguresBehind();
    CItemFiguresBehind(const CItemFiguresBehind&) = delete;
    CItemFiguresBehind& operator=(const CItemFiguresBehind&) = delete;

    // Whether the key's figure is among those worked out.
    bool Covers(const ItemFigureKey& key) const;
    // Waits until the work has ended or `until` has passed: whether it has ended.
    bool WaitUntil(std::chrono::steady_clock::time_point until) { return m_Work.WaitUntil(until); }
    // Once the work has ended: the figures worked out; nothing when an item file was
    // found lost meanwhile or the files could not be taken over.
    std::optional<ItemFigures> TakeFigures();

private:
    bool Piece(CHeldItemFiles& files, const std::stop_token& stop) override;
    void Keep() override {}
    void End(bool) override {}

    const std::vector<Series> m_Series;
    std::size_t m_Next = 0;  // the work's alone, as are its figures until it has ended
    ItemFigures m_Figures;
    CWorkBehindOver<CHeldItemFiles> m_Work;  // last: stopped and waited for before the members it uses go
};
