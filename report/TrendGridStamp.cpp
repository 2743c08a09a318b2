/*
 * Saves repeated drawing of the same lines by working on the pixels of the cairo image directly.
 * Draw takes the box around the plot, compares it and its pixels with what the last drawing
 * started from, and then either copies the kept result or calls drawLines and keeps the pixels
 * from before and after. One object remembers one plot, so pictures with alternating plots draw
 * each time.
 */
#include "report/TrendGridStamp.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A line drawn along a plot's edge reaches into the pixel beside it; the box keeps
// one more pixel on each side.
constexpr double kGridStampMargin = 2.0;

// Compared exactly, since a shift by a fraction of a pixel can blend the lines differently
// although the rounded box stays the same.
bool SameStampedPlot(const gfx::Rect& a, const gfx::Rect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Steps by cairo's stride, which may be longer than the visible row; a pixel is taken as 32 bits.
std::uint32_t* GridStampRow(const gfx::Bitmap& target, int y)
{
    cairo_surface_t* surface = target.Surface();
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                            static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface));
}

}  // namespace

CTrendGridStamp::Box CTrendGridStamp::BoxAround(const gfx::Rect& plot, const gfx::Bitmap& target)
{
    const auto clamp = [](double value, int limit) {
        // Converting NaN or infinity to int is undefined, so such an edge becomes 0. For finite
        // ones, a plot from 40.5 to 300.2 gives left 38 and right 303, a width of 265.
        return std::isfinite(value) ? static_cast<int>(std::clamp(value, 0.0, static_cast<double>(limit))) : 0;
    };
    const int left = clamp(std::floor(plot.left - kGridStampMargin), target.Width());
    const int top = clamp(std::floor(plot.top - kGridStampMargin), target.Height());
    const int right = clamp(std::ceil(plot.right + kGridStampMargin), target.Width());
    const int bottom = clamp(std::ceil(plot.bottom + kGridStampMargin), target.Height());
    return Box{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void CTrendGridStamp::Read(const gfx::Bitmap& target, const Box& box, std::vector<std::uint32_t>& pixels)
{
    pixels.resize(static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height));
    for (int y = 0; y < box.height; ++y) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * box.width, GridStampRow(target, box.top + y) + box.left,
                    static_cast<std::size_t>(box.width) * sizeof(std::uint32_t));
    }
}

bool CTrendGridStamp::Same(const gfx::Bitmap& target, const Box& box, const std::vector<std::uint32_t>& pixels)
{
    for (int y = 0; y < box.height; ++y) {
        if (std::memcmp(pixels.data() + static_cast<std::size_t>(y) * box.width, GridStampRow(target, box.top + y) + box.left,
                        static_cast<std::size_t>(box.width) * sizeof(std::uint32_t)) != 0) {
            return false;
        }
    }
    return true;
}

void CTrendGridStamp::Draw(gfx::Bitmap& target, const gfx::Rect& plot, const std::function<void()>& drawLines)
{
    const Box box = target.IsEmpty() ? Box{} : BoxAround(plot, target);
    if (box.width == 0 || box.height == 0) {
        drawLines();
        return;
    }
    cairo_surface_t* surface = target.Surface();
    // Cairo may hold back drawing, so it must be flushed before the pixels are read directly.
    cairo_surface_flush(surface);
    // The boxes are compared before the pixels because Same reads m_Under with the size of the box
    // it is given.
    const bool again = !m_Drawn.empty() && SameStampedPlot(plot, m_Plot) && box == m_Box && Same(target, box, m_Under);
    if (again) {
        for (int y = 0; y < box.height; ++y) {
            std::memcpy(GridStampRow(target, box.top + y) + box.left,
                        m_Drawn.data() + static_cast<std::size_t>(y) * box.width,
                        static_cast<std::size_t>(box.width) * sizeof(std::uint32_t));
        }
        // Tells cairo that these pixels were changed without it.
        cairo_surface_mark_dirty_rectangle(surface, box.left, box.top, box.width, box.height);
        return;
    }
    // Emptied first: should drawLines throw, the new m_Under is not left paired with the old
    // lines.
    m_Drawn.clear();
    Read(target, box, m_Under);
    drawLines();
    cairo_surface_flush(surface);
    m_Plot = plot;
    m_Box = box;
    Read(target, box, m_Drawn);
}
