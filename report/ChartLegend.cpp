#include "report/ChartLegend.h"

#include <numeric>

namespace report {

std::vector<gfx::Rect> LayoutLegend(const std::vector<double>& widths, double left, double right, double top,
                                    double rowHeight)
{
    std::vector<gfx::Rect> boxes;
    boxes.reserve(widths.size());
    double y = top;
    std::size_t first = 0;
    while (first < widths.size()) {
        // The row takes entries while they fit, and at least one.
        std::size_t end = first + 1;
        double used = widths[first];
        while (end < widths.size() && used + widths[end] <= right - left) {
            used += widths[end++];
        }
        // Placed from the right end, so that the row ends there exactly.
        boxes.resize(end);
        double cursor = right;
        for (std::size_t i = end; i-- > first;) {
            boxes[i] = gfx::Rect{cursor - widths[i], y, cursor, y + rowHeight};
            cursor -= widths[i];
        }
        first = end;
        y += rowHeight;
    }
    return boxes;
}

bool LegendFitsOneRow(const std::vector<double>& widths, double left, double right)
{
    return std::accumulate(widths.begin(), widths.end(), 0.0) <= right - left;
}

}  // namespace report
