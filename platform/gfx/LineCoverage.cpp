#include "platform/gfx/LineCoverage.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace gfx {

namespace {

// Coordinates are counted in half pixels: each pixel holds 2 x 2 quarters.
using HalfUnits = std::int64_t;

// Far beyond any surface, near enough that sums of them stay exact.
constexpr double kFarthestCoordinate = 1 << 24;
constexpr double kWidestLine = 1 << 10;

struct QuarterBox {
    HalfUnits left;
    HalfUnits top;
    HalfUnits right;
    HalfUnits bottom;
};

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
unsigned CoveredColumns(const QuarterBox& piece, HalfUnits pixel) {
    return (piece.left <= 2 * pixel && 2 * pixel < piece.right ? 1u : 0u) |
           (piece.left <= 2 * pixel + 1 && 2 * pixel + 1 < piece.right ? 2u : 0u);
}

unsigned CoveredRows(const QuarterBox& piece, HalfUnits pixel) {
    return (piece.top <= 2 * pixel && 2 * pixel < piece.bottom ? 1u : 0u) |
           (piece.top <= 2 * pixel + 1 && 2 * pixel + 1 < piece.bottom ? 4u : 0u);
}

// Sets the bits of the quarters the piece covers, a pixel row at a time; only the
// first and last pixels of a row and the first and last rows can be covered in part.
void MarkQuarters(const QuarterBox& piece, CoverageMask& mask, HalfUnits maskLeft, HalfUnits maskTop) {
    const HalfUnits firstColumn = FloorToPixel(piece.left);
    const HalfUnits lastColumn = CeilToPixel(piece.right) - 1;
    const unsigned firstBits = CoveredColumns(piece, firstColumn);
    const unsigned lastBits = CoveredColumns(piece, lastColumn);
    const HalfUnits endRow = CeilToPixel(piece.bottom);
    for (HalfUnits pixelRow = FloorToPixel(piece.top); pixelRow < endRow; ++pixelRow) {
        const unsigned rowBits = CoveredRows(piece, pixelRow);
        unsigned char* row = mask.alpha.data() + static_cast<std::size_t>(pixelRow - maskTop) * mask.stride;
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

}  // namespace

std::optional<CoverageMask> AxisAlignedLineCoverage(std::span<const Point> path, double width, const Rect& box) {
    if (path.size() < 2 || !(width >= 1 && width <= kWidestLine) || width != std::nearbyint(width)) {
        return std::nullopt;
    }
    const auto half = static_cast<HalfUnits>(width);  // half the width, in half pixels
    std::vector<std::array<HalfUnits, 2>> points;
    points.reserve(path.size());
    for (const Point& point : path) {
        const std::optional<HalfUnits> x = ToHalfUnits(point.x);
        const std::optional<HalfUnits> y = ToHalfUnits(point.y);
        if (!x || !y) {
            return std::nullopt;
        }
        points.push_back({*x, *y});
    }
    const std::optional<HalfUnits> boxLeft = ToHalfUnits(std::floor(box.left));
    const std::optional<HalfUnits> boxTop = ToHalfUnits(std::floor(box.top));
    const std::optional<HalfUnits> boxRight = ToHalfUnits(std::ceil(box.right));
    const std::optional<HalfUnits> boxBottom = ToHalfUnits(std::ceil(box.bottom));
    if (!boxLeft || !boxTop || !boxRight || !boxBottom) {
        return std::nullopt;
    }
    // Each piece is a box `width` wide about its centre line, ends cut square; where
    // the line turns a right angle the corner square is covered too (a mitre), where
    // it turns back nothing is (a mitre that long is cut off flat).
    std::vector<QuarterBox> boxes;
    boxes.reserve(path.size() * 2);
    const auto addClipped = [&](HalfUnits left, HalfUnits top, HalfUnits right, HalfUnits bottom) {
        const QuarterBox clipped{std::max(left, *boxLeft), std::max(top, *boxTop), std::min(right, *boxRight),
                                 std::min(bottom, *boxBottom)};
        if (clipped.left < clipped.right && clipped.top < clipped.bottom) {
            boxes.push_back(clipped);
        }
    };
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const auto [x0, y0] = points[i];
        const auto [x1, y1] = points[i + 1];
        if ((x0 == x1) == (y0 == y1)) {
            return std::nullopt;  // slanted, or no length
        }
        if (y0 == y1) {
            addClipped(std::min(x0, x1), y0 - half, std::max(x0, x1), y0 + half);
        } else {
            addClipped(x0 - half, std::min(y0, y1), x0 + half, std::max(y0, y1));
        }
        if (i + 2 < points.size()) {
            const bool horizontal = y0 == y1;
            const bool nextHorizontal = points[i + 2][1] == y1;
            if (horizontal != nextHorizontal) {
                addClipped(x1 - half, y1 - half, x1 + half, y1 + half);
            }
        }
    }
    CoverageMask mask;
    if (boxes.empty()) {
        return mask;
    }
    QuarterBox bounds = boxes.front();
    for (const QuarterBox& piece : boxes) {
        bounds = {std::min(bounds.left, piece.left), std::min(bounds.top, piece.top),
                  std::max(bounds.right, piece.right), std::max(bounds.bottom, piece.bottom)};
    }
    const HalfUnits left = FloorToPixel(bounds.left);
    const HalfUnits top = FloorToPixel(bounds.top);
    mask.left = static_cast<int>(left);
    mask.top = static_cast<int>(top);
    mask.width = static_cast<int>(CeilToPixel(bounds.right) - left);
    mask.height = static_cast<int>(CeilToPixel(bounds.bottom) - top);
    mask.stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, mask.width);
    mask.alpha.assign(static_cast<std::size_t>(mask.stride) * static_cast<std::size_t>(mask.height), 0);
    // First one bit per quarter (top left 1, top right 2, bottom left 4, bottom
    // right 8), so that pieces over each other count once; then the alphas.
    for (const QuarterBox& piece : boxes) {
        MarkQuarters(piece, mask, left, top);
    }
    static constexpr std::array<unsigned char, 16> kAlphas = QuarterAlphas();
    for (unsigned char& value : mask.alpha) {
        value = kAlphas[value];
    }
    return mask;
}

}  // namespace gfx
