/*
 * Divides a client's height among the shown phase charts, stacked in phase order, and picks the
 * charts an update has to refill.
 */
#include "views/HarmScrollLayout.h"

#include <algorithm>

HarmScrollLayout HarmScrollLayout::Compute(std::uint32_t shownPhases, int width, int height, int scrollY)
{
    HarmScrollLayout layout;
    int shown = 0;
    for (int phase = 0; phase < 4; ++phase) {
        shown += (shownPhases >> phase) & 1u;
    }
    // Also keeps the division by `shown` below from dividing by zero.
    if (shown == 0) {
        return layout;
    }
    // Four charts in a height of 600 get 200 each, start at 0, 200, 400 and 600 less scrollY, and
    // make a scrollHeight of 800. At 720 they get 180 each and scrollY is ignored.
    const bool scrolls = shown == 4 && height < kFullHeight;
    const int chartHeight = scrolls ? height / 3 : height / shown;
    int top = scrolls ? -scrollY : 0;
    for (int phase = 0; phase < 4; ++phase) {
        if (((shownPhases >> phase) & 1u) == 0) {
            continue;
        }
        layout.charts[static_cast<std::size_t>(phase)] = {true, 0, top, width, chartHeight};
        top += chartHeight;
    }
    if (scrolls) {
        layout.scrollHeight = chartHeight * 4;
    }
    return layout;
}

std::array<bool, 4> HarmPhasesToFill(const CHarmSelection& stored, const CHarmSelection& next,
                                     const std::array<std::uint32_t, 4>& shown)
{
    const bool differs = stored.itemId != next.itemId || stored.valueType != next.valueType ||
                         stored.mode != next.mode || stored.ticked != next.ticked ||
                         stored.showMaximum != next.showMaximum || stored.showMinimum != next.showMinimum ||
                         stored.showAverage != next.showAverage || stored.showCp95 != next.showCp95;
    std::array<bool, 4> fill{};
    for (std::uint32_t phase = 0; phase < 4; ++phase) {
        // With equal settings and next.phase 2 only L3 is filled, or nothing if L3 is hidden.
        fill[phase] = shown[phase] != 0 && (differs || phase == next.phase);
    }
    return fill;
}
