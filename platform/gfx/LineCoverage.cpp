#include "platform/gfx/LineCoverage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace gfx {

namespace {

using HalfUnits = std::int64_t;

// Far beyond any surface, near enough that sums of them stay exact.
constexpr double kFarthestCoordinate = 1 << 24;
constexpr double kWidestLine = 1 << 10;

// The value in half pixels, when it lies on the half-pixel grid.
std::optional<HalfUnits> ToHalfUnits(double value) {
    const double doubled = value * 2;
    if (!(std::fabs(value) <= kFarthestCoordinate) || doubled != std::nearbyint(doubled)) {
        return std::nullopt;
    }
    return static_cast<HalfUnits>(doubled);
}

HalfUnits FloorToPixel(HalfUnits half) { return half >= 0 ? half / 2 : -((-half + 1) / 2); }
HalfUnits CeilToPixel(HalfUnits half) { return -FloorToPixel(-half); }

// The alpha of a pixel by the quarters covered (one bit each), as cairo's
// antialiased stroke gives it for an area of 0 to 4 quarters.
constexpr std::array<unsigned char, 16> QuarterAlphas() {
    constexpr unsigned char kByQuarters[] = {0, 64, 128, 191, 255};
    std::array<unsigned char, 16> alphas{};
    for (unsigned bits = 0; bits < 16; ++bits) {
        alphas[bits] = kByQuarters[(bits & 1) + (bits >> 1 & 1) + (bits >> 2 & 1) + (bits >> 3 & 1)];
    }
    return alphas;
}

// The quarters of one pixel a piece covers: its columns' bits (left 1, right 2) times
// its rows' bits (top 1, bottom 4) give each quarter's bit of the mask.
unsigned CoveredColumns(HalfUnits left, HalfUnits right, HalfUnits pixel) {
    return (left <= 2 * pixel && 2 * pixel < right ? 1u : 0u) |
           (left <= 2 * pixel + 1 && 2 * pixel + 1 < right ? 2u : 0u);
}

unsigned CoveredRows(HalfUnits top, HalfUnits bottom, HalfUnits pixel) {
    return (top <= 2 * pixel && 2 * pixel < bottom ? 1u : 0u) |
           (top <= 2 * pixel + 1 && 2 * pixel + 1 < bottom ? 4u : 0u);
}

// Memory of a vector beyond the bound is given back.
template <class Item>
void KeepAtMost(std::vector<Item>& items, std::size_t bytes) {
    if (items.capacity() * sizeof(Item) > bytes) {
        items = {};
    }
}

}  // namespace

// Sets the bits of the quarters the piece covers, a pixel row at a time; only the
// first and last pixels of a row and the first and last rows can be covered in part.
void LineCoverage::Mark(const QuarterBox& piece, HalfUnits maskLeft, HalfUnits maskTop) {
    const HalfUnits firstColumn = FloorToPixel(piece.left);
    const HalfUnits lastColumn = CeilToPixel(piece.right) - 1;
    const unsigned firstBits = CoveredColumns(piece.left, piece.right, firstColumn);
    const unsigned lastBits = CoveredColumns(piece.left, piece.right, lastColumn);
    const HalfUnits endRow = CeilToPixel(piece.bottom);
    for (HalfUnits pixelRow = FloorToPixel(piece.top); pixelRow < endRow; ++pixelRow) {
        const unsigned rowBits = CoveredRows(piece.top, piece.bottom, pixelRow);
        unsigned char* row = m_mask.alpha.data() + static_cast<std::size_t>(pixelRow - maskTop) * m_mask.stride;
        const auto firstIndex = static_cast<std::size_t>(firstColumn - maskLeft);
        const auto lastIndex = static_cast<std::size_t>(lastColumn - maskLeft);
        row[firstIndex] |= static_cast<unsigned char>(firstBits * rowBits);
        const auto whole = static_cast<unsigned char>(3 * rowBits);
        for (std::size_t index = firstIndex + 1; index < lastIndex; ++index) {
            row[index] |= whole;
        }
        if (lastIndex > firstIndex) {
            row[lastIndex] |= static_cast<unsigned char>(lastBits * rowBits);
        }
    }
}

void LineCoverage::MarkOrDefer(const QuarterBox& piece, HalfUnits maskLeft, HalfUnits maskTop) {
    const HalfUnits firstColumn = FloorToPixel(piece.left);
    const HalfUnits endColumn = CeilToPixel(piece.right);
    const HalfUnits firstRow = FloorToPixel(piece.top);
    const HalfUnits endRow = CeilToPixel(piece.bottom);
    if (endRow - firstRow <= std::max<HalfUnits>(endColumn - firstColumn, 2)) {
        Mark(piece, maskLeft, maskTop);
        return;
    }
    // Only the first and last rows can be covered in part.
    Mark({piece.left, piece.top, piece.right, 2 * (firstRow + 1)}, maskLeft, maskTop);
    Mark({piece.left, 2 * (endRow - 1), piece.right, piece.bottom}, maskLeft, maskTop);
    for (HalfUnits column = firstColumn; column < endColumn; ++column) {
        m_runs.push_back({static_cast<int>(column - maskLeft), static_cast<int>(firstRow + 1 - maskTop),
                          static_cast<int>(endRow - 1 - maskTop), CoveredColumns(piece.left, piece.right, column)});
    }
}

void LineCoverage::SweepColumnRuns() {
    const auto height = static_cast<std::size_t>(m_mask.height);
    const auto width = static_cast<std::size_t>(m_mask.width);
    // The runs ordered by their first and by their end rows (counting sorts).
    const auto order = [&](std::vector<std::uint32_t>& at, std::vector<std::uint32_t>& ordered, auto rowOf) {
        at.assign(height + 2, 0);
        for (const ColumnRun& run : m_runs) {
            ++at[static_cast<std::size_t>(rowOf(run)) + 2];
        }
        for (std::size_t row = 2; row < at.size(); ++row) {
            at[row] += at[row - 1];
        }
        ordered.resize(m_runs.size());
        for (std::uint32_t index = 0; index < m_runs.size(); ++index) {
            ordered[at[static_cast<std::size_t>(rowOf(m_runs[index])) + 1]++] = index;
        }
        // at[row] .. at[row + 1] now hold the runs of that row.
    };
    order(m_startsAt, m_byStart, [](const ColumnRun& run) { return run.firstRow; });
    order(m_endsAt, m_byEnd, [](const ColumnRun& run) { return run.endRow; });
    m_quarterColumns.assign(2 * width, 0);
    m_rowBits.assign(width, 0);
    std::size_t open = 0;
    const auto update = [&](const ColumnRun& run, int step) {
        const auto column = static_cast<std::size_t>(run.column);
        for (unsigned quarter = 0; quarter < 2; ++quarter) {
            if ((run.bits >> quarter & 1u) != 0) {
                m_quarterColumns[2 * column + quarter] += static_cast<std::uint32_t>(step);
            }
        }
        // Both quarter rows of the pixel: top 1, bottom 4 times the column bits.
        m_rowBits[column] = static_cast<unsigned char>((m_quarterColumns[2 * column] != 0 ? 5u : 0u) |
                                                       (m_quarterColumns[2 * column + 1] != 0 ? 10u : 0u));
        open += static_cast<std::size_t>(step);
    };
    for (std::size_t row = 0; row < height; ++row) {
        for (std::uint32_t k = m_endsAt[row]; k < m_endsAt[row + 1]; ++k) {
            update(m_runs[m_byEnd[k]], -1);
        }
        for (std::uint32_t k = m_startsAt[row]; k < m_startsAt[row + 1]; ++k) {
            update(m_runs[m_byStart[k]], 1);
        }
        if (open == 0) {
            continue;
        }
        unsigned char* pixels = m_mask.alpha.data() + row * static_cast<std::size_t>(m_mask.stride);
        for (std::size_t column = 0; column < width; ++column) {
            pixels[column] |= m_rowBits[column];
        }
    }
}

// The pieces of the line within the box, into m_pieces; false when the line is not
// of the kind.
bool LineCoverage::Pieces(std::span<const Point> path, HalfUnits halfWidth, const QuarterBox& box) {
    m_points.clear();
    m_pieces.clear();
    for (const Point& point : path) {
        const std::optional<HalfUnits> x = ToHalfUnits(point.x);
        const std::optional<HalfUnits> y = ToHalfUnits(point.y);
        if (!x || !y) {
            return false;
        }
        m_points.push_back({*x, *y});
    }
    // Each piece is a box `width` wide about its centre line, ends cut square; where
    // the line turns a right angle the corner square is covered too (a mitre), where
    // it turns back nothing is (a mitre that long is cut off flat).
    const auto addClipped = [&](HalfUnits left, HalfUnits top, HalfUnits right, HalfUnits bottom) {
        const QuarterBox clipped{std::max(left, box.left), std::max(top, box.top), std::min(right, box.right),
                                 std::min(bottom, box.bottom)};
        if (clipped.left < clipped.right && clipped.top < clipped.bottom) {
            m_pieces.push_back(clipped);
        }
    };
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
        const auto [x0, y0] = m_points[i];
        const auto [x1, y1] = m_points[i + 1];
        if ((x0 == x1) == (y0 == y1)) {
            return false;  // slanted, or no length
        }
        if (y0 == y1) {
            addClipped(std::min(x0, x1), y0 - halfWidth, std::max(x0, x1), y0 + halfWidth);
        } else {
            addClipped(x0 - halfWidth, std::min(y0, y1), x0 + halfWidth, std::max(y0, y1));
        }
        if (i + 2 < m_points.size()) {
            const bool horizontal = y0 == y1;
            const bool nextHorizontal = m_points[i + 2][1] == y1;
            if (horizontal != nextHorizontal) {
                addClipped(x1 - halfWidth, y1 - halfWidth, x1 + halfWidth, y1 + halfWidth);
            }
        }
    }
    return true;
}

const CoverageMask* LineCoverage::Cover(std::span<const Point> path, double width, const Rect& box) {
    KeepAtMost(m_mask.alpha, kMostKeptBytes);
    KeepAtMost(m_points, kMostKeptBytes);
    KeepAtMost(m_pieces, kMostKeptBytes);
    KeepAtMost(m_runs, kMostKeptBytes);
    KeepAtMost(m_byStart, kMostKeptBytes);
    KeepAtMost(m_byEnd, kMostKeptBytes);
    if (path.size() < 2 || !(width >= 1 && width <= kWidestLine) || width != std::nearbyint(width)) {
        return nullptr;
    }
    const std::optional<HalfUnits> boxLeft = ToHalfUnits(std::floor(box.left));
    const std::optional<HalfUnits> boxTop = ToHalfUnits(std::floor(box.top));
    const std::optional<HalfUnits> boxRight = ToHalfUnits(std::ceil(box.right));
    const std::optional<HalfUnits> boxBottom = ToHalfUnits(std::ceil(box.bottom));
    const auto halfWidth = static_cast<HalfUnits>(width);  // in half pixels
    if (!boxLeft || !boxTop || !boxRight || !boxBottom ||
        !Pieces(path, halfWidth, {*boxLeft, *boxTop, *boxRight, *boxBottom})) {
        return nullptr;
    }
    m_mask.left = m_mask.top = m_mask.width = m_mask.height = m_mask.stride = 0;
    m_mask.alpha.clear();
    if (m_pieces.empty()) {
        return &m_mask;
    }
    QuarterBox bounds = m_pieces.front();
    for (const QuarterBox& piece : m_pieces) {
        bounds = {std::min(bounds.left, piece.left), std::min(bounds.top, piece.top),
                  std::max(bounds.right, piece.right), std::max(bounds.bottom, piece.bottom)};
    }
    const HalfUnits left = FloorToPixel(bounds.left);
    const HalfUnits top = FloorToPixel(bounds.top);
    m_mask.left = static_cast<int>(left);
    m_mask.top = static_cast<int>(top);
    m_mask.width = static_cast<int>(CeilToPixel(bounds.right) - left);
    m_mask.height = static_cast<int>(CeilToPixel(bounds.bottom) - top);
    m_mask.stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, m_mask.width);
    m_mask.alpha.assign(static_cast<std::size_t>(m_mask.stride) * static_cast<std::size_t>(m_mask.height), 0);
    // First one bit per quarter (top left 1, top right 2, bottom left 4, bottom
    // right 8), so that pieces over each other count once; then the alphas.
    m_runs.clear();
    for (const QuarterBox& piece : m_pieces) {
        MarkOrDefer(piece, left, top);
    }
    SweepColumnRuns();
    static constexpr std::array<unsigned char, 16> kAlphas = QuarterAlphas();
    for (unsigned char& value : m_mask.alpha) {
        value = kAlphas[value];
    }
    return &m_mask;
}

}  // namespace gfx
