/*
 * Counts, for each row of the parameter figures, the intervals that gave no value, fetching each
 * series through the reporter's own list numbers.
 */
#include "report/ParameterLeftOut.h"

#include "report/SeriesStatistics.h"

std::uint32_t NoValueIntervals(const std::vector<float>& series)
{
    return static_cast<std::uint32_t>(series.size()) - SeriesCount(series);
}

std::uint32_t FlickerIntervalsLeftOut(std::uint32_t itemId, const std::vector<float>& series)
{
    std::vector<float> values;
    CopyFlickerValues(itemId, series, values);
    // Whatever CopyFlickerValues did not take over counts as left out, so 10 intervals with 7
    // values copied give 3.
    return static_cast<std::uint32_t>(series.size() - values.size());
}

ParameterLeftOut CountParameterLeftOut(const ParameterLists& lists, const ListSeries& series)
{
    const auto noValue = [&series](std::size_t list) { return NoValueIntervals(series(list, 0)); };
    ParameterLeftOut leftOut;
    leftOut.frequency = noValue(lists.frequency);
    leftOut.unbalance = noValue(lists.unbalance);
    for (std::size_t phase = 0; phase < 3; ++phase) {
        // Flicker keeps the phases as records of one list; the other quantities keep them in
        // consecutive lists, of which noValue reads record 0.
        leftOut.pst[phase] = FlickerIntervalsLeftOut(13000, series(lists.pst, phase));
        leftOut.plt[phase] = FlickerIntervalsLeftOut(13001, series(lists.plt, phase));
        leftOut.deviation[phase] = noValue(lists.deviation + phase);
        leftOut.fundamentalVoltage[phase] = noValue(lists.fundamentalVoltage + phase);
        leftOut.fundamentalCurrent[phase] = noValue(lists.fundamentalCurrent + phase);
        leftOut.thd[phase] = noValue(lists.thd + phase);
    }
    for (std::size_t line = 0; line < leftOut.powerFactor.size(); ++line) {
        leftOut.powerFactor[line] = noValue(lists.powerFactor + line);
    }
    return leftOut;
}
