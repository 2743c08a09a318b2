/*
 * Turns a harmonic selection into chart series in three stages. WantedHarmBars lists the bars with
 * their labels, FetchHarmBar asks the model for four statistics of each, and FillHarmChart draws
 * the fetched bars. Statistics are numbered 0 maximum, 1 minimum, 2 average and 3 CP95 throughout,
 * and that number indexes the fetch targets as well as the chart's statistic table.
 */
#include "views/HarmBar.h"

#include "core/TextJoin.h"

#include "controls/BarChart.h"
#include "terminal/DataModel.h"
#include "terminal/HarmHistDataManager.h"

namespace {

// Bars of these two families are labelled from 0, those of the others from 1.
bool IsInterharmonic(std::uint32_t itemId)
{
    return itemId == 3000 || itemId == 8000;
}

// The series of a bar's statistics.
CHarmHistDataManager::Series SeriesOf(const CHarmBarWanted& wanted, const CHarmSelection& selection)
{
    // The selection counts value types from 0 and the model query from 1, so valueType 0 is asked
    // for as 1.
    return {selection.phase, static_cast<std::int32_t>(wanted.order), selection.valueType + 1, wanted.itemId};
}

// The four statistics of one bar, asked in the order maximum, CP95, minimum, average;
// the first that fails drops the bar, the first not ready yet puts it off.
HarmBarFetch FetchBar(IDataModel& model, const CHarmHistDataManager::Series& series,
                      std::span<const CHarmHistDataManager::Series> chart, std::chrono::steady_clock::time_point until,
                      CHarmBar& bar)
{
    // Indexed by statistic number, not by the order of asking: kind 3, asked second, lands in
    // cp95.
    float* fields[] = {&bar.maximum, &bar.minimum, &bar.average, &bar.cp95};
    for (const std::uint32_t kind : {0u, 3u, 1u, 2u}) {
        CHarmHistDataManager manager;
        manager.WantFigureOnly();
        manager.WillAskFor(chart);
        manager.WorkUntil(until);
        // Only a call with a real deadline lets the manager work behind; with the default
        // time_point::max() the request is not split this way.
        if (until != std::chrono::steady_clock::time_point::max()) {
            manager.WorkBehind();
        }
        // The manager's address travels as a plain query word and is valid only within this
        // iteration, as each statistic gets a new manager.
        const int answered = model.GetData(series.phase, kind, static_cast<std::uint32_t>(series.order),
                                           series.subValue, series.viewId, reinterpret_cast<QueryWord>(&manager));
        // Tested before the failure below, since a postponed answer is also nonzero and would
        // otherwise drop the bar as Missing. When the bar is asked for again, all four statistics
        // are requested anew.
        if (answered != 0 && manager.NotReadyYet()) {
            return HarmBarFetch::NotReadyYet;
        }
        if (answered == 0 || !manager.GetStatistic(kind, fields[kind])) {
            return HarmBarFetch::Missing;
        }
    }
    return HarmBarFetch::Fetched;
}

}  // namespace

std::uint32_t HarmOrderCount(std::uint32_t itemId)
{
    // An unknown id gives 0, so the loop over the orders from 25 up in WantedHarmBars adds nothing
    // for it.
    switch (itemId) {
        case 2000: case 3000: case 5000: case 7000: case 8000: case 10000: case 12000: return 50;
        case 4000: case 9000: return 35;
        default: return 0;
    }
}

std::vector<CHarmBarWanted> WantedHarmBars(const CHarmSelection& selection)
{
    std::vector<CHarmBarWanted> bars;
    const bool interharmonic = IsInterharmonic(selection.itemId);
    const auto add = [&bars](std::uint32_t order, std::uint32_t itemId, std::wstring label) {
        bars.push_back({order, itemId, std::move(label)});
    };
    // Bar numbers 0 to 2 are THD, DC and KF, and orders start at 3. Bar 3 is order index 0,
    // labelled "1", or "0" for an interharmonic family; bar 27 is index 24, labelled "25" or "24".
    for (const std::uint32_t b : selection.bars) {
        if (b >= 3 && b < selection.ticked.size() && selection.ticked[b] != 0) {
            add(b - 3, selection.itemId, std::to_wstring(interharmonic ? b - 3 : b - 2));
        }
    }
    if (selection.mode == 1) {
        // These orders need no tick. A family of 50 adds indexes 25 to 49, labelled 26 to 50, or
        // 25 to 49 when interharmonic; a family of 35 adds ten bars.
        for (std::uint32_t order = 25; order < HarmOrderCount(selection.itemId); ++order) {
            add(order, selection.itemId, std::to_wstring(interharmonic ? order : order + 1));
        }
    }
    const std::uint32_t extraIds[] = {selection.thdItemId, selection.dcItemId, selection.kfItemId};
    const wchar_t* extraLabels[] = {L"THD", L"DC", L"KF"};
    // A second pass over the same list puts these bars last, wherever they stand in
    // selection.bars. They have their own item ids and use order 0.
    for (const std::uint32_t b : selection.bars) {
        if (b < 3 && selection.ticked[b] != 0) {
            add(0, extraIds[b], extraLabels[b]);
        }
    }
    return bars;
}

// Gives one series per bar in the same order, built by the same SeriesOf as the single requests,
// so the announced series match those asked for later.
std::vector<CHarmHistDataManager::Series> HarmBarSeries(const std::vector<CHarmBarWanted>& wanted,
                                                       const CHarmSelection& selection)
{
    std::vector<CHarmHistDataManager::Series> series;
    for (const CHarmBarWanted& bar : wanted) {
        series.push_back(SeriesOf(bar, selection));
    }
    return series;
}

HarmBarFetch FetchHarmBar(const CHarmBarWanted& wanted, const CHarmSelection& selection, IDataModel& model,
                          CHarmBar& bar, std::span<const CHarmHistDataManager::Series> chart,
                          std::chrono::steady_clock::time_point until)
{
    // The label is set even if the fetch then fails, and some statistics may already be filled in;
    // the bar is usable only on Fetched.
    bar.label = wanted.label;
    return FetchBar(model, SeriesOf(wanted, selection), chart, until, bar);
}

std::vector<CHarmBar> FetchHarmBars(const CHarmSelection& selection, IDataModel& model)
{
    std::vector<CHarmBar> bars;
    const std::vector<CHarmBarWanted> wanted = WantedHarmBars(selection);
    const std::vector<CHarmHistDataManager::Series> chart = HarmBarSeries(wanted, selection);
    // No deadline is passed, and a bar that does not come back as Fetched is left out without a
    // second try.
    for (const CHarmBarWanted& one : wanted) {
        CHarmBar bar;
        if (FetchHarmBar(one, selection, model, bar, chart) == HarmBarFetch::Fetched) {
            bars.push_back(std::move(bar));
        }
    }
    return bars;
}

std::wstring HarmValueTitle(std::uint32_t itemId, std::uint32_t valueType, std::uint32_t phase,
                            const std::function<std::wstring(unsigned)>& text)
{
    enum Quantity { Voltage, Current, Power, Open };
    struct Family {
        std::uint32_t itemId;
        unsigned titleId;
        Quantity quantity;
    };
    static constexpr Family kFamilies[] = {
        {2000, 6131, Voltage}, {3000, 6134, Voltage}, {4000, 6136, Voltage}, {5000, 6138, Voltage},
        {7000, 6132, Current}, {8000, 6135, Current}, {9000, 6137, Current}, {10000, 6139, Current},
        {12000, 6133, Power},
    };
    static const wchar_t* const kUnits[3][3] = {
        {L"[V]", L"[A]", L"[kW]"}, {L"[%]", L"[%]", L"[%]"}, {L"[°]", L"[°]", L"[°]"}};
    static const wchar_t* const kPhases[] = {L"(L1)", L"(L2)", L"(L3)", L"(LN)"};
    Quantity quantity = Open;
    std::wstring title;
    for (const Family& family : kFamilies) {
        if (family.itemId == itemId) {
            quantity = family.quantity;
            title = text(family.titleId);
        }
    }
    // Open would index past the three unit columns and a value type outside 1 to 3 past the rows,
    // so both are caught before kUnits is read. Item 9000 with value type 1 and phase 1 gives text
    // 6137, [A] and (L2).
    if (quantity == Open || valueType < 1 || valueType > 3) {
        title = text(6123);
    } else {
        title = JoinWords(title, kUnits[valueType - 1][quantity]);
    }
    // The phase suffix is also added to the error text; a phase of 4 or more gets none.
    return phase < 4 ? JoinWords(title, kPhases[phase]) : title;
}

std::vector<std::uint32_t> FillHarmChart(controls::BarChart& chart, const std::vector<CHarmBar>& bars, const CHarmSelection& selection,
                   const HarmChartColors& colors, const std::function<std::wstring(unsigned)>& text)
{
    chart.RemoveAllSeries();
    chart.legendVisible = true;
    std::vector<std::uint32_t> kinds;
    if (bars.empty()) {
        return kinds;
    }
    struct Statistic {
        std::uint32_t shown;
        unsigned nameId;
        gfx::Color color;
        float CHarmBar::*value;
    };
    // The row order must follow the statistic numbers, because the loop below reports the row
    // index as the kind.
    const Statistic statistics[] = {
        {selection.showMaximum, 6126, gfx::Color::FromColorRef(colors.maximum), &CHarmBar::maximum},
        {selection.showMinimum, 6127, gfx::Color::FromColorRef(colors.minimum), &CHarmBar::minimum},
        {selection.showAverage, 6128, gfx::Color::FromColorRef(colors.average), &CHarmBar::average},
        {selection.showCp95, 6129, gfx::Color{255, 0, 255}, &CHarmBar::cp95},
    };
    for (std::uint32_t kind = 0; kind < 4; ++kind) {
        const Statistic& statistic = statistics[kind];
        if (statistic.shown == 0) {
            continue;
        }
        // Hidden statistics are skipped, so a series index is not a statistic number: with only
        // maximum and CP95 shown, the result is {0, 3}.
        kinds.push_back(kind);
        controls::ChartSeries& series = chart.AddSeries(text(statistic.nameId), statistic.color);
        series.labelFormat = L"%.3f";
        for (const CHarmBar& bar : bars) {
            series.points.push_back({bar.label, bar.*statistic.value});
        }
    }
    // With bars but no statistic shown there is no series either, and both axis titles stay as
    // they were.
    if (!chart.Series().empty()) {
        chart.argumentTitle.visible = false;
        chart.valueTitle = {true, HarmValueTitle(selection.itemId, selection.valueType + 1, selection.phase, text)};
    }
    return kinds;
}
