#include "platform/ui/TabWidths.h"

#include <algorithm>
#include <numeric>

namespace ui {

std::vector<int> FitTabWidths(const std::vector<int>& natural, int row, int narrowest) {
    if (std::accumulate(natural.begin(), natural.end(), 0) <= row) {
        return natural;
    }
    // The largest common cap at which the row holds every tab: tabs below it keep
    // their width, the others share what is left evenly.
    std::vector<int> sorted = natural;
    std::sort(sorted.begin(), sorted.end());
    int left = row;
    int cap = narrowest;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const int others = static_cast<int>(sorted.size() - i);
        if (sorted[i] * others > left) {
            cap = std::max(left / others, narrowest);
            break;
        }
        left -= sorted[i];
    }
    std::vector<int> widths;
    widths.reserve(natural.size());
    for (const int width : natural) {
        widths.push_back(std::min(width, cap));
    }
    return widths;
}

}  // namespace ui
