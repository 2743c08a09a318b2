/*
 * Gathers the strings from which the alarm list's column widths are measured, then shares a given
 * width out among columns. AlarmColumnTexts runs made-up rows through soetext, so the measured
 * strings come from the same functions as the list's texts. The two fitting functions work on
 * plain pixel counts and keep no state.
 */
#include "views/data/EventColumnLayout.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>

#include "views/data/SoeEventText.h"
#include "views/data/ViewTexts.h"

namespace views {
namespace {

// The widest value the alarm list shows.
constexpr float kWidestValue = 88888.888F;
// The event types of the alarm list, their phases and orders, and wiring variants.
constexpr std::int32_t kFirstAlarmType = 4;
constexpr std::int32_t kLastAlarmType = 21;

}  // namespace

std::vector<std::vector<std::wstring>> AlarmColumnTexts() {
    std::vector<std::wstring> names{viewtext::Load(viewtext::kName)};
    std::vector<std::wstring> values{viewtext::Load(viewtext::kLimitValue)};
    for (std::int32_t type = kFirstAlarmType; type <= kLastAlarmType; ++type) {
        for (std::int32_t start = 0; start <= 1; ++start) {
            // Type 19 reads these two numbers as wiring class and variant, so running both from 0
            // to 3 reaches each cell of the wiring table.
            for (std::int32_t phase = 0; phase <= 3; ++phase) {
                for (std::int32_t variant = 0; variant <= 3; ++variant) {
                    SOERow row;
                    row.record.w = {type, start, phase, variant, std::bit_cast<std::int32_t>(kWidestValue)};
                    names.push_back(soetext::Name(row));
                    values.push_back(soetext::Value(row));
                }
            }
        }
    }
    return {{}, names, values, {viewtext::Load(viewtext::kTime), kWidestTime}};
}

std::vector<int> FitColumns(const std::vector<int>& needed, std::size_t yielding, int least, int inner) {
    std::vector<int> widths = needed;
    if (yielding >= widths.size()) {
        return widths;
    }
    // With needed {16, 200, 80, 150}, column 1 yielding and inner 400, the others take 246 and the
    // name gets 154.
    const int others = std::accumulate(widths.begin(), widths.end(), 0) - widths[yielding];
    widths[yielding] = std::max(inner - others, least);
    return widths;
}

std::vector<int> FitWrappingColumns(const std::vector<int>& needed, const std::vector<bool>& wraps,
                                    const std::vector<int>& least, int inner) {
    std::vector<int> widths = needed;
    if (std::accumulate(needed.begin(), needed.end(), 0) <= inner || wraps.size() != needed.size() ||
        least.size() != needed.size()) {
        return widths;
    }
    int kept = 0;
    int wrapping = 0;
    for (std::size_t i = 0; i < needed.size(); ++i) {
        (wraps[i] ? wrapping : kept) += needed[i];
    }
    // With needed {100, 300, 200}, the last two wrapping and inner 350, 250 pixels remain for 500,
    // so the share is 0.5 and they get 150 and 100.
    const double share = wrapping > 0 ? static_cast<double>(std::max(inner - kept, 0)) / wrapping : 0.0;
    for (std::size_t i = 0; i < needed.size(); ++i) {
        if (wraps[i]) {
            // Capping the floor at the column's need keeps a large least from widening it past its
            // own texts.
            widths[i] = std::max(static_cast<int>(needed[i] * share), std::min(least[i], needed[i]));
        }
    }
    return widths;
}

}  // namespace views
