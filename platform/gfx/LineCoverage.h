#pragma once
// The pixels a line of whole pixel width lights when every piece of it runs
// horizontally or vertically, as an alpha mask. Such lines (held steps, one
// minimum-to-maximum bar per pixel column) cover each pixel by whole quarters, so
// the mask is worked out exactly and far faster than a general stroke: the area a
// stroke with butt ends and mitred corners covers, pixel for pixel.
//
// A LineCoverage keeps its memory from one line to the next: a window's curves are
// drawn line after line, paint after paint, and memory that is new each time costs
// a page fault for every 4 KB of a window-wide mask, more than working it out. The
// inner rows of tall pieces (the bars of a dense trend reach across the band in
// every column, several times over) are marked in one sweep down the mask, a row
// at a time, rather than a row per pixel of each bar: a column walked down a mask
// touches a new cache line at every pixel.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/gfx/Geometry.h"

namespace gfx {

struct CoverageMask {
    int left = 0;  // where the mask's first pixel lies
    int top = 0;
    int width = 0;  // 0: the line lights nothing within the box
    int height = 0;
    int stride = 0;
    std::vector<unsigned char> alpha;  // rows of `stride` bytes, 255 for a pixel covered whole
};

class LineCoverage {
public:
    // The mask of a line `width` pixels wide along `path` (the stroke's own centre
    // line, ends included), within `box` (whole pixels); it holds until the next call.
    // Null when the line is not of that kind: a piece that is slanted or empty, a
    // point off the half-pixel grid, a width that is not whole.
    const CoverageMask* Cover(std::span<const Point> path, double width, const Rect& box);

    // Memory beyond this (a page-sized picture's mask) is not kept for the next line.
    static constexpr std::size_t kMostKeptBytes = std::size_t{8} << 20;

private:
    // Coordinates in half pixels: each pixel holds 2 x 2 quarters.
    using HalfUnits = std::int64_t;
    struct QuarterBox {
        HalfUnits left;
        HalfUnits top;
        HalfUnits right;
        HalfUnits bottom;
    };

    // Pixel rows firstRow .. endRow - 1 of a mask column wholly covered in the
    // quarter columns `bits` (left 1, right 2).
    struct ColumnRun {
        int column;
        int firstRow;
        int endRow;
        unsigned bits;
    };

    bool Pieces(std::span<const Point> path, HalfUnits halfWidth, const QuarterBox& box);
    void Mark(const QuarterBox& piece, HalfUnits maskLeft, HalfUnits maskTop);
    // Marks a piece: its first and last pixel rows at once, the rows between, where
    // it is taller than wide, as column runs for the sweep.
    void MarkOrDefer(const QuarterBox& piece, HalfUnits maskLeft, HalfUnits maskTop);
    void SweepColumnRuns();

    std::vector<std::array<HalfUnits, 2>> m_points;
    std::vector<QuarterBox> m_pieces;
    std::vector<ColumnRun> m_runs;
    std::vector<std::uint32_t> m_startsAt;  // by pixel row: where its runs begin in m_byStart
    std::vector<std::uint32_t> m_endsAt;
    std::vector<std::uint32_t> m_byStart;  // run indices ordered by first row
    std::vector<std::uint32_t> m_byEnd;    // and by end row
    std::vector<std::uint32_t> m_quarterColumns;  // runs open on each quarter column
    std::vector<unsigned char> m_rowBits;          // by mask column: the bits of a row those runs cover
    CoverageMask m_mask;
};

}  // namespace gfx
