/*
 * Holds the context's polylines to the pixels of a cairo stroke, and LineCoverage's masks to
 * alphas worked out by hand. In the first test a Scene goes through Drawn and Stroked, which share
 * Prepare's background, shift and clip, so a difference that DifferingPixels counts comes from the
 * line alone. The second test calls Cover directly on short lines in a 4 x 4 box, where a null
 * mask means the line is left to the stroke.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/LineCoverage.h"

namespace {

using gfx::Color;
using gfx::Point;

// DifferingPixels runs over exactly this size, so both of its pictures must be made with it.
constexpr int kPictureWidth = 260;
constexpr int kPictureHeight = 120;

// A trend as the viewer draws it: held steps with a bar from the minimum to the
// maximum in each pixel column, turning back on itself at both ends of the bar; the
// values lie within `reach` of the middle.
std::vector<Point> StepsWithBars(unsigned seed, int left, int right, int middle, int reach = 15) {
    // The standard fixes this generator's sequence, and the remainders taken below depend on no
    // library's distribution, so a seed gives the same line everywhere.
    std::mt19937 random(seed);
    std::vector<Point> points;
    // Skips a point equal to the last one: it would make a piece without length or direction.
    const auto add = [&points](double x, double y) {
        if (points.empty() || points.back().x != x || points.back().y != y) {
            points.push_back({x, y});
        }
    };
    double y = middle;
    for (int x = left; x < right; ++x) {
        const double next = middle + static_cast<int>(random() % (2 * reach + 1)) - reach;
        add(x, y);
        add(x, next);
        // About two columns in three get a bar, reaching up to 4 pixels past both values. From y
        // 55 to next 62 with draws of 3 and 1 the column runs 55, 62, 52, 63, 62. It ends at next,
        // so the step to the following column is level.
        if (random() % 3 != 0) {
            add(x, std::min(y, next) - static_cast<int>(random() % 5));
            add(x, std::max(y, next) + static_cast<int>(random() % 5));
            add(x, next);
        }
        y = next;
    }
    return points;
}

struct Scene {
    std::vector<Point> points;
    double width = 1;
    Color color{200, 0, 0};
    Point shift;          // the context moved by this many pixels
    gfx::Rect clip{};     // drawn only within, when not empty
};

Scene Line(std::vector<Point> points, double width = 1, Color color = Color{200, 0, 0}, Point shift = {},
           gfx::Rect clip = {}) {
    return Scene{std::move(points), width, color, shift, clip};
}

void Prepare(gfx::Context& dc, const Scene& scene) {
    dc.FillRect({0, 0, kPictureWidth, kPictureHeight}, Color{255, 255, 255});
    dc.SetPen({Color{0, 120, 0, 160}, 1.0});
    dc.DrawLine({0, 60}, {kPictureWidth, 60});  // something to draw over
    // Shift before clip, so that the clip is given in the shifted coordinates, as the points are.
    dc.Translate(scene.shift.x, scene.shift.y);
    if (!scene.clip.IsEmpty()) {
        dc.IntersectClip(scene.clip);
    }
}

// The line as the context draws it.
gfx::Bitmap Drawn(const Scene& scene) {
    gfx::Bitmap picture(kPictureWidth, kPictureHeight);
    gfx::Context dc(picture);
    Prepare(dc, scene);
    dc.SetPen({scene.color, scene.width});
    dc.Polyline(scene.points);
    return picture;
}

// The same line stroked by cairo itself: on pixel centres for an odd width, from
// half a pixel before the first point to half a pixel before the last.
gfx::Bitmap Stroked(const Scene& scene) {
    gfx::Bitmap picture(kPictureWidth, kPictureHeight);
    gfx::Context dc(picture);
    Prepare(dc, scene);
    cairo_t* cr = dc.Cairo();
    const double offset = static_cast<int>(scene.width) % 2 == 1 ? 0.5 : 0.0;
    const auto direction = [](Point from, Point to) {
        return Point{static_cast<double>((to.x > from.x) - (to.x < from.x)),
                     static_cast<double>((to.y > from.y) - (to.y < from.y))};
    };
    const std::vector<Point>& p = scene.points;
    // Each end takes its direction from its own piece, as -1, 0 or 1 on each axis; this needs at
    // least two points.
    const Point first = direction(p[0], p[1]);
    const Point last = direction(p[p.size() - 2], p.back());
    // Half a pixel back at both ends: a level line of width 1 from 10 to 20 still runs from 10 to
    // 20 after the offset of 0.5, covering columns 10 to 19 and leaving out the last point's own.
    cairo_move_to(cr, p[0].x + offset - first.x / 2, p[0].y + offset - first.y / 2);
    for (std::size_t i = 1; i + 1 < p.size(); ++i) {
        cairo_line_to(cr, p[i].x + offset, p[i].y + offset);
    }
    cairo_line_to(cr, p.back().x + offset - last.x / 2, p.back().y + offset - last.y / 2);
    cairo_set_source_rgba(cr, scene.color.r / 255.0, scene.color.g / 255.0, scene.color.b / 255.0,
                          scene.color.a / 255.0);
    cairo_set_line_width(cr, scene.width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
    return picture;
}

int DifferingPixels(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    cairo_surface_flush(a.Surface());
    cairo_surface_flush(b.Surface());
    const int stride = cairo_image_surface_get_stride(a.Surface());
    int differing = 0;
    for (int y = 0; y < kPictureHeight; ++y) {
        const unsigned char* rowA = cairo_image_surface_get_data(a.Surface()) + y * stride;
        const unsigned char* rowB = cairo_image_surface_get_data(b.Surface()) + y * stride;
        for (int x = 0; x < kPictureWidth; ++x) {
            differing += std::memcmp(rowA + 4 * x, rowB + 4 * x, 4) != 0 ? 1 : 0;
        }
    }
    return differing;
}

TEST(LineCoverage, AStepLineWithColumnBarsLightsThePixelsCairosStrokeLights) {
    // One slanted piece between two stretches: the whole line is stroked as before.
    std::vector<Point> slanted = StepsWithBars(7, 10, 120, 50);
    // The first stretch ends at x = 119 and at y 65 at most, while this one starts at (140, 80),
    // so the piece joining them is slanted.
    const std::vector<Point> after = StepsWithBars(8, 140, 250, 80);
    slanted.insert(slanted.end(), after.begin(), after.end());
    struct Case {
        const char* what;
        Scene scene;
    };
    const Case cases[] = {
        {"one pixel wide", Line(StepsWithBars(1, 5, 250, 60))},
        {"two pixels wide", Line(StepsWithBars(2, 5, 250, 60), 2)},
        {"three pixels wide, see-through", Line(StepsWithBars(3, 5, 250, 60), 3, Color{0, 0, 255, 128})},
        {"moved and clipped", Line(StepsWithBars(4, 5, 250, 60), 1, Color{10, 20, 30}, {3, -2}, {40, 30, 200, 75})},
        {"clipped within a pixel",
         Line(StepsWithBars(4, 5, 250, 60), 1, Color{10, 20, 30}, {0, 0}, {40.5, 30, 200, 75})},
        {"beyond the picture's edges", Line(StepsWithBars(5, -30, 300, 110), 2, Color{200, 0, 0}, {0, 5})},
        {"with a slanted piece", Line(slanted)},
        // Many samples to a column: every bar reaches across most of the band.
        {"dense, one pixel wide", Line(StepsWithBars(6, 5, 250, 60, 55))},
        {"dense, two pixels wide, clipped", Line(StepsWithBars(7, 5, 250, 60, 58), 2, Color{0, 0, 255},
                                                 {0, 0}, {20, 10, 240, 100})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const gfx::Bitmap drawn = Drawn(c.scene);
        const gfx::Bitmap stroked = Stroked(c.scene);
        EXPECT_EQ(0, DifferingPixels(drawn, stroked));
        // The same scene without points gives the bare background, so two blank pictures cannot
        // pass for a match.
        Scene nothing = c.scene;
        nothing.points.clear();
        EXPECT_GT(DifferingPixels(drawn, Drawn(nothing)), 100);  // the line is there
    }
}

TEST(LineCoverage, CountsTheQuartersOfEachPixelAndLeavesOtherLinesToTheStroke) {
    struct Case {
        const char* what;
        std::vector<Point> centreLine;
        double width;
        std::vector<std::vector<int>> alphas;  // by row; none: left to the stroke
    };
    const Case cases[] = {
        {"along a row, cut by the box", {{-5, 0.5}, {0.5, 0.5}, {20, 0.5}}, 1, {{255, 255, 255, 255}}},
        {"up a column and back: the turning pixel half", {{0.5, 0}, {0.5, 2.5}, {0.5, 1}}, 1, {{255}, {255}, {128}}},
        {"down a column and back, half a pixel on",
         {{0.5, 0.5}, {0.5, 4}, {0.5, 1}},
         1,
         {{128}, {255}, {255}, {255}}},
        {"down between two columns: half of each", {{1, 0}, {1, 4}}, 1, {{128, 128}, {128, 128}, {128, 128}, {128, 128}}},
        {"a right angle: its corner whole", {{0.5, 0}, {0.5, 1.5}, {2, 1.5}}, 1, {{255, 0}, {255, 255}}},
        {"two wide on pixel corners", {{1, 0}, {1, 1}}, 2, {{255, 255}}},
        {"slanted", {{0.5, 0.5}, {2.5, 1.5}}, 1, {}},
        {"no length", {{0.5, 0.5}, {0.5, 0.5}, {2.5, 0.5}}, 1, {}},
        {"off the half-pixel grid", {{0.25, 0.5}, {2.5, 0.5}}, 1, {}},
        {"a width that is not whole", {{0.5, 0.5}, {2.5, 0.5}}, 1.5, {}},
    };
    // One coverage for all: what a line leaves behind must not show in the next.
    gfx::LineCoverage coverage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const gfx::CoverageMask* mask = coverage.Cover(c.centreLine, c.width, gfx::Rect{0, 0, 4, 4});
        ASSERT_EQ(!c.alphas.empty(), mask != nullptr);
        if (mask == nullptr) {
            continue;
        }
        EXPECT_EQ(0, mask->left);
        EXPECT_EQ(0, mask->top);
        // The mask must be cut to the covered pixels, not to the whole box: 1 wide and 3 high for
        // the line that turns at 2.5.
        ASSERT_EQ(static_cast<int>(c.alphas.size()), mask->height);
        ASSERT_EQ(static_cast<int>(c.alphas.front().size()), mask->width);
        for (int y = 0; y < mask->height; ++y) {
            for (int x = 0; x < mask->width; ++x) {
                EXPECT_EQ(c.alphas[y][x], mask->alpha[y * mask->stride + x]) << "at " << x << "," << y;
            }
        }
    }
}

}  // namespace
