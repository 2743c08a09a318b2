/*
 * Checks gfx::Context by drawing on small bitmaps and sampling pixels on both sides of the edges
 * that matter. The usual path is a white bitmap, a Context in an inner scope that draws, then
 * PixelNear or CountOtherThan once that Context is gone. Rectangles are given as left, top, right,
 * bottom, with the right and bottom edges excluded. Tolerances are widened only where antialiasing
 * or gradient rounding makes the exact value uncertain. The last test hands in a cairo_t made
 * outside and checks that its state comes back.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

#include "platform/gfx/Context.h"
#include "tests/gfx/PixelAssert.h"

namespace {

using gfx::Bitmap;
using gfx::Brush;
using gfx::Color;
using gfx::Context;
using gfx::Pen;
using gfx::PenStyle;
using gfx::Point;
using gfx::Rect;
using gfxtest::CountOtherThan;
using gfxtest::PixelNear;

constexpr Color kWhite{255, 255, 255};
constexpr Color kRed{255, 0, 0};
constexpr Color kBlue{0, 0, 255};

// Gives the tests an opaque background, since a new Bitmap starts transparent. The temporary
// Context is gone at the end of its statement, before the bitmap is returned.
Bitmap WhiteBitmap(int width, int height) {
    Bitmap bitmap(width, height);
    Context(bitmap).FillRect(Rect{0, 0, double(width), double(height)}, kWhite);
    return bitmap;
}

TEST(ColorTest, ColorRefHasRedInTheLowByteAndArgbAlphaInTheHighByte) {
    struct Case {
        const char* name;
        Color color;
        Color expected;
    };
    // In 0x00336699 the low byte 0x99 is red, 0x66 green and 0x33 blue. In 0xC87DA2CE the bytes
    // from the top are alpha 200, red 125, green 162 and blue 206.
    const Case cases[] = {
        {"COLORREF", Color::FromColorRef(0x00336699), Color{0x99, 0x66, 0x33, 255}},
        {"COLORREF with alpha", Color::FromColorRef(0x00FF0000, 200), Color{0, 0, 255, 200}},
        {"COLORREF ignores its high byte", Color::FromColorRef(0xFF000001), Color{1, 0, 0, 255}},
        {"ARGB", Color::FromArgb(0xC87DA2CE), Color{125, 162, 206, 200}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, c.color) << c.name;
    }
    // The way back must give the same number, with the high byte zero although the colour's alpha
    // is 255.
    EXPECT_EQ(0x00336699u, Color::FromColorRef(0x00336699).ToColorRef());
}

// A line leaves out its end point: from x = 2 to 18 it lights 2 to 17. An even width has no middle
// row, so 2 pixels at y = 5 cover rows 4 and 5, while 3 pixels cover rows 4 to 6. Width 0 still
// draws one pixel.
TEST(ContextTest, LinesLightThePixelRowsTheyName) {
    struct Case {
        const char* name;
        double width;
        Point from, to;
        std::vector<Point> lit;
        std::vector<Point> unlit;
        // Defaults to true, so only the diagonal case has to name it; without smoothing its pixels
        // are either fully red or untouched.
        bool antialias = true;
    };
    const Case cases[] = {
        {"horizontal 1px", 1, {2, 5}, {18, 5}, {{2, 5}, {10, 5}, {17, 5}}, {{10, 4}, {10, 6}, {1, 5}, {19, 5}}},
        {"vertical 1px", 1, {7, 1}, {7, 15}, {{7, 1}, {7, 14}}, {{6, 8}, {8, 8}, {7, 16}}},
        {"width 0 draws 1px", 0, {2, 5}, {18, 5}, {{2, 5}, {17, 5}}, {{10, 4}, {10, 6}, {18, 5}}},
        {"diagonal without antialiasing", 1, {0, 0}, {10, 10}, {{0, 0}, {5, 5}, {9, 9}}, {{10, 10}, {1, 0}, {0, 1}},
         false},
        {"horizontal 2px", 2, {2, 5}, {18, 5}, {{10, 4}, {10, 5}}, {{10, 3}, {10, 6}}},
        {"horizontal 3px", 3, {2, 5}, {18, 5}, {{10, 4}, {10, 5}, {10, 6}}, {{10, 3}, {10, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap bitmap = WhiteBitmap(20, 20);
        {
            // The Context ends with this scope, before the pixels are sampled.
            Context context(bitmap);
            context.SetPen(Pen{kRed, c.width});
            context.SetAntialias(c.antialias);
            context.MoveTo(c.from.x, c.from.y);
            context.LineTo(c.to.x, c.to.y);
        }
        for (const Point& p : c.lit) {
            EXPECT_TRUE(PixelNear(bitmap, int(p.x), int(p.y), kRed));
        }
        for (const Point& p : c.unlit) {
            EXPECT_TRUE(PixelNear(bitmap, int(p.x), int(p.y), kWhite));
        }
    }
}

TEST(ContextTest, PenStylesLightTheirShareOfALine) {
    // 48 pixels of a 1-pixel line: dash 3 on 1 off, dot 1 on 1 off, and so on.
    struct Case {
        PenStyle style;
        int lit;
    };
    // The counts follow from the repeat of each pattern over 48 pixels. Dash lights 3 of 4, giving
    // 36, and dot 1 of 2, giving 24. Dash-dot lights 3 + 1 of 6, giving 32, and dash-dot-dot 3 + 1
    // + 1 of 8, giving 30.
    for (const Case c : {Case{PenStyle::Solid, 48}, Case{PenStyle::Dash, 36}, Case{PenStyle::Dot, 24},
                         Case{PenStyle::DashDot, 32}, Case{PenStyle::DashDotDot, 30}, Case{PenStyle::None, 0}}) {
        SCOPED_TRACE(int(c.style));
        Bitmap bitmap = WhiteBitmap(60, 3);
        {
            Context context(bitmap);
            context.SetPen(Pen{Color{0, 0, 0}, 1, c.style});
            context.DrawLine({0, 1}, {48, 1});
        }
        // Counting over the whole bitmap catches marks above, below or past the end of the line.
        EXPECT_EQ(c.lit, CountOtherThan(bitmap, 0, 0, 60, 3, kWhite));
        // Within the line's own row the lit pixels must be pure black, so a blurred dash fails
        // here even if the first count fits.
        EXPECT_EQ(c.lit, 48 - CountOtherThan(bitmap, 0, 1, 48, 2, Color{0, 0, 0}));
    }
}

// Four shapes stand side by side so that pen and brush can be switched between them in one
// Context. Each call uses the pen and brush set last, so the order of these lines decides what
// each shape shows.
TEST(ContextTest, ShapesFillWithTheBrushAndOutlineWithThePenInsideTheirRectangle) {
    Bitmap bitmap = WhiteBitmap(100, 40);
    {
        Context context(bitmap);
        context.SetPen(Pen{kRed});
        context.SetBrush(kBlue);
        context.Rectangle(Rect{10, 10, 20, 20});
        context.SetPen(Pen::Null());
        context.Rectangle(Rect{30, 10, 40, 20});
        context.SetPen(Pen{kRed});
        context.SetBrush(Brush::Null());
        context.Rectangle(Rect{50, 10, 60, 20});
        context.SetBrush(kBlue);
        context.Ellipse(Rect{70, 10, 90, 30});
    }
    // outlined and filled
    EXPECT_TRUE(PixelNear(bitmap, 10, 10, kRed));
    // The outline of a rectangle from 10 to 20 lies on pixels 10 and 19, inside the bounds; pixel
    // 20 stays white.
    EXPECT_TRUE(PixelNear(bitmap, 19, 19, kRed));
    EXPECT_TRUE(PixelNear(bitmap, 15, 15, kBlue));
    EXPECT_TRUE(PixelNear(bitmap, 20, 20, kWhite));
    EXPECT_TRUE(PixelNear(bitmap, 9, 9, kWhite));
    // no pen: filled to the edge, nothing outside
    EXPECT_TRUE(PixelNear(bitmap, 30, 10, kBlue));
    // Without a pen the fill reaches pixel 39, the last one inside the right edge at 40.
    EXPECT_TRUE(PixelNear(bitmap, 39, 19, kBlue));
    EXPECT_TRUE(PixelNear(bitmap, 40, 15, kWhite));
    // no brush: outline only
    EXPECT_TRUE(PixelNear(bitmap, 50, 15, kRed));
    EXPECT_TRUE(PixelNear(bitmap, 55, 15, kWhite));
    // ellipse: centre filled, edge midpoints outlined, bounding corners untouched
    EXPECT_TRUE(PixelNear(bitmap, 80, 20, kBlue));
    // The curved outline covers this pixel only in part, so its red is mixed and needs the wide
    // tolerance.
    EXPECT_TRUE(PixelNear(bitmap, 80, 10, kRed, 60));
    EXPECT_TRUE(PixelNear(bitmap, 70, 10, kWhite));
    EXPECT_TRUE(PixelNear(bitmap, 89, 29, kWhite));
}

TEST(ContextTest, RoundRectangleCutsItsCornersAndPolygonsFillByTheEvenOddRule) {
    Bitmap bitmap = WhiteBitmap(80, 40);
    {
        Context context(bitmap);
        context.SetPen(Pen::Null());
        context.SetBrush(kBlue);
        context.RoundRectangle(Rect{0, 0, 30, 30}, 16, 16);
        // An outer square with an inner square in one polygon: the inner one is a hole.
        const std::vector<Point> ring = {{40, 0},  {70, 0},  {70, 30}, {40, 30}, {40, 0},
                                         {50, 10}, {50, 20}, {60, 20}, {60, 10}, {50, 10}};
        // The points run round the outer square, cross to the inner one and go round it. Closing
        // the polygon retraces the crossing from (50, 10) to (40, 0), so that seam encloses
        // nothing.
        context.Polygon(ring);
    }
    EXPECT_TRUE(PixelNear(bitmap, 0, 0, kWhite));
    EXPECT_TRUE(PixelNear(bitmap, 29, 29, kWhite));
    EXPECT_TRUE(PixelNear(bitmap, 15, 0, kBlue));
    EXPECT_TRUE(PixelNear(bitmap, 0, 15, kBlue));
    EXPECT_TRUE(PixelNear(bitmap, 15, 15, kBlue));
    // Going left from here crosses one edge, an odd number, so the point is filled. From (55, 15)
    // it crosses two, an even number, so the point stays white.
    EXPECT_TRUE(PixelNear(bitmap, 45, 15, kBlue));
    EXPECT_TRUE(PixelNear(bitmap, 55, 15, kWhite));
    EXPECT_TRUE(PixelNear(bitmap, 75, 15, kWhite));
}

TEST(ContextTest, LinearGradientsRunFromTheirStartColourToTheirEndColour) {
    struct Case {
        const char* name;
        Point from, to;
        Point sample;
        Color expected;
    };
    const Color black{0, 0, 0};
    // Colours are taken at pixel centres: x = 50 lies at 50.5 of 100, and 0.505 * 255 is about
    // 129. Vertically y = 5 lies at 5.5 of 10, which gives 140. A sample before the start point
    // keeps the first colour instead of running on.
    const Case cases[] = {
        {"left end", {0, 0}, {100, 0}, {0, 5}, black},
        {"middle", {0, 0}, {100, 0}, {50, 5}, Color{129, 129, 129}},
        {"right end", {0, 0}, {100, 0}, {99, 5}, Color{253, 253, 253}},
        {"vertical middle", {0, 0}, {0, 10}, {50, 5}, Color{140, 140, 140}},
        {"before the start keeps the start colour", {20, 0}, {80, 0}, {5, 5}, black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap bitmap(100, 10);
        // The temporary Context ends with this statement, so the sample below reads a finished
        // picture.
        Context(bitmap).FillRect(Rect{0, 0, 100, 10}, Brush::Linear(c.from, c.to, black, kWhite));
        EXPECT_TRUE(PixelNear(bitmap, int(c.sample.x), int(c.sample.y), c.expected, 3));
    }
}

// Opacity multiplies the bitmap's own alpha. Alpha 128 is about 0.502, leaving 255 * 0.498 = 127
// of the white in red and green. Drawn at opacity 0.5 it falls to 0.251 and leaves 191.
TEST(ContextTest, BitmapsBlendByOpacityAndByTheirOwnAlpha) {
    Bitmap opaqueRed(10, 10);
    Context(opaqueRed).FillRect(Rect{0, 0, 10, 10}, kRed);
    Bitmap halfBlue(10, 10);
    Context(halfBlue).FillRect(Rect{0, 0, 10, 10}, Color{0, 0, 255, 128});

    Bitmap target = WhiteBitmap(70, 20);
    {
        Context context(target);
        context.FillRect(Rect{50, 0, 60, 10}, Color{0, 0, 255, 128});
        context.DrawBitmap(opaqueRed, 0, 0);
        context.DrawBitmap(opaqueRed, 10, 0, 0.5);
        // Opacity 0 must leave the target as it was, which the white sample at x = 25 checks.
        context.DrawBitmap(opaqueRed, 20, 0, 0.0);
        context.DrawBitmap(halfBlue, 30, 0);
        context.DrawBitmap(halfBlue, 40, 0, 0.5);
    }
    EXPECT_TRUE(PixelNear(target, 5, 5, kRed));
    EXPECT_TRUE(PixelNear(target, 15, 5, Color{255, 128, 128}));
    EXPECT_TRUE(PixelNear(target, 25, 5, kWhite));
    EXPECT_TRUE(PixelNear(target, 35, 5, Color{127, 127, 255}));
    EXPECT_TRUE(PixelNear(target, 45, 5, Color{191, 191, 255}));
    EXPECT_TRUE(PixelNear(target, 55, 5, Color{127, 127, 255}));  // a translucent fill blends alike
    EXPECT_TRUE(PixelNear(target, 5, 15, kWhite));  // nothing below the bitmaps
}

TEST(ContextTest, BitmapsStretchFromTheirSourcePartOntoTheDestination) {
    Bitmap quarters(2, 2);
    quarters.SetPixel(0, 0, kRed);
    quarters.SetPixel(1, 0, kBlue);
    quarters.SetPixel(0, 1, Color{0, 255, 0});
    quarters.SetPixel(1, 1, Color{0, 0, 0});
    Bitmap target = WhiteBitmap(60, 20);
    {
        Context context(target);
        // Each source pixel grows to a 10 x 10 block. The samples lie near the outer corners, away
        // from the middle where smoothing may mix the colours.
        context.DrawBitmap(quarters, Rect{0, 0, 2, 2}, Rect{0, 0, 20, 20});
        // Only the blue pixel is the source here, so the samples at the very edges of the
        // destination must be pure blue, with no colour from its neighbours in the bitmap.
        context.DrawBitmap(quarters, Rect{1, 0, 2, 1}, Rect{30, 0, 40, 10});
    }
    EXPECT_TRUE(PixelNear(target, 2, 2, kRed));
    EXPECT_TRUE(PixelNear(target, 17, 2, kBlue));
    EXPECT_TRUE(PixelNear(target, 2, 17, Color{0, 255, 0}));
    EXPECT_TRUE(PixelNear(target, 17, 17, Color{0, 0, 0}));
    EXPECT_TRUE(PixelNear(target, 30, 0, kBlue));
    EXPECT_TRUE(PixelNear(target, 39, 9, kBlue));
    EXPECT_TRUE(PixelNear(target, 40, 5, kWhite));
    EXPECT_TRUE(PixelNear(target, 35, 10, kWhite));
}

TEST(ContextTest, APartDrawnPixelForPixelShowsThatPartAndNothingBesideIt) {
    // Two rows of four colours; each case draws a part of them and names what the
    // target's row 1 then holds from x = 0 (w: white, untouched).
    const Color green{0, 255, 0};
    const Color black{0, 0, 0};
    Bitmap picture(4, 2);
    const Color top[] = {kRed, green, kBlue, black};
    for (int x = 0; x < 4; ++x) {
        picture.SetPixel(x, 0, top[x]);
        // The second row is yellow, a colour none of the row letters stands for, so a part taken
        // one row too low cannot pass.
        picture.SetPixel(x, 1, Color{255, 255, 0});
    }
    struct Case {
        const char* name;
        Rect source;
        Point at;
        Point moved;  // the context's origin
        const char* row;
    };
    // In the third case the destination (1, 0) and the moved origin (3, 1) add up to (4, 1), so
    // green and blue land at x = 4 and 5 of row 1.
    const Case cases[] = {
        {"the whole picture", Rect{0, 0, 4, 2}, Point{2, 1}, Point{0, 0}, "wwrgbkw"},
        {"its middle", Rect{1, 0, 3, 2}, Point{1, 1}, Point{0, 0}, "wgbwwww"},
        {"its middle, the origin moved", Rect{1, 0, 3, 1}, Point{1, 0}, Point{3, 1}, "wwwwgbw"},
        {"its right end at the left edge", Rect{2, 0, 4, 1}, Point{0, 1}, Point{0, 0}, "bkwwwww"},
    };
    // A letter other than r, g, b and k stands for white.
    const auto colorOf = [&](char letter) {
        return letter == 'r' ? kRed : letter == 'g' ? green : letter == 'b' ? kBlue : letter == 'k' ? black : kWhite;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap target = WhiteBitmap(7, 3);
        {
            Context context(target);
            context.Translate(c.moved.x, c.moved.y);
            // The destination has the size of the source part, so nothing is scaled and the
            // comparison can use tolerance 0.
            const Rect dest = Rect::FromSize(c.at.x, c.at.y, c.source.Width(), c.source.Height());
            context.DrawBitmap(picture, c.source, dest);
        }
        for (int x = 0; x < 7; ++x) {
            EXPECT_TRUE(PixelNear(target, x, 1, colorOf(c.row[x]), 0)) << "x = " << x;
        }
        // The parts all land with their top in row 1, so row 0 must stay white.
        EXPECT_TRUE(PixelNear(target, 3, 0, kWhite, 0)) << "nothing above the part";
    }
}

TEST(ContextTest, ClippingLimitsDrawingUntilRestore) {
    Bitmap bitmap = WhiteBitmap(40, 20);
    {
        Context context(bitmap);
        context.SetPen(Pen{kRed});
        context.Save();
        context.IntersectClip(Rect{10, 0, 30, 20});
        context.ExcludeClip(Rect{15, 5, 20, 10});
        // The box is the bounds of the clip: the hole cut out of its middle does not narrow it, so
        // it still runs from 10 to 30.
        const Rect box = context.ClipBox();
        EXPECT_EQ(10, box.left);
        EXPECT_EQ(30, box.right);
        context.SetPen(Pen{kBlue});
        context.Translate(1, 0);
        // With the origin moved by 1, -1 to 39 covers the full width from 0 to 40. The clip was
        // set before the move and stays where it was, so blue ends up on pixels 10 to 29.
        context.FillRect(Rect{-1, 0, 39, 20}, kBlue);
        // One Restore has to bring back the pen, the clip and the origin together.
        context.Restore();
        EXPECT_EQ(kRed, context.GetPen().color);
        EXPECT_EQ(0, context.ClipBox().left);
        context.Restore();  // unmatched: nothing happens
        // The restored red pen draws the bottom row from x = 0. If the origin were still moved,
        // pixel 0 would stay white.
        context.DrawLine({0, 19}, {40, 19});
    }
    EXPECT_TRUE(PixelNear(bitmap, 9, 2, kWhite));
    EXPECT_TRUE(PixelNear(bitmap, 10, 2, kBlue));
    EXPECT_TRUE(PixelNear(bitmap, 29, 2, kBlue));
    EXPECT_TRUE(PixelNear(bitmap, 30, 2, kWhite));
    EXPECT_TRUE(PixelNear(bitmap, 17, 7, kWhite));  // the excluded hole
    EXPECT_TRUE(PixelNear(bitmap, 0, 19, kRed));    // after Restore the origin and clip are back
    EXPECT_TRUE(PixelNear(bitmap, 39, 19, kRed));
}

TEST(ContextTest, ABorrowedCairoContextGetsItsStateBack) {
    Bitmap bitmap = WhiteBitmap(20, 20);
    cairo_t* cr = cairo_create(bitmap.Surface());
    cairo_set_source_rgb(cr, 0, 1, 0);
    {
        // This Context works on a cairo_t it did not create. When the scope ends it must also undo
        // the Save left open, and leave cr usable for the calls below.
        Context context(cr);
        context.Save();  // left open on purpose
        context.IntersectClip(Rect{0, 0, 5, 5});
        context.Translate(2, 2);
        context.FillRect(Rect{0, 0, 10, 10}, kRed);
    }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    // A clip left at 5 or an origin still moved by 2 would each give a value other than 20.
    EXPECT_EQ(20, x2);
    cairo_rectangle(cr, 10, 10, 1, 1);
    // No colour is set again here: the fill relies on the green chosen before the Context was
    // made, so the source has to be restored as well.
    cairo_fill(cr);
    cairo_destroy(cr);
    EXPECT_TRUE(PixelNear(bitmap, 3, 3, kRed));
    // The red rectangle runs from 2 to 12 but the clip ends at 5, so (3, 3) is painted and (6, 6)
    // is not.
    EXPECT_TRUE(PixelNear(bitmap, 6, 6, kWhite));
    EXPECT_TRUE(PixelNear(bitmap, 10, 10, Color{0, 255, 0}));
}

}  // namespace
