// How the small controls draw: polygons, the banner's centred caption, the text
// label, stretched pictures, the collapse strip and the animation's frames.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "controls/AnimationClip.h"
#include "controls/ControlDrawing.h"
#include "platform/base/Encoding.h"
#include "controls/ResizeCtrlState.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/PictureStore.h"
#include "tests/gfx/PixelAssert.h"

namespace {

using gfxtest::CountOtherThan;
using gfxtest::PixelNear;

constexpr gfx::Color kWhite{255, 255, 255};
constexpr gfx::Color kDrawRed{255, 0, 0};
constexpr gfx::Color kDrawBlue{0, 0, 255};

// The context is a temporary that ends with its statement, so none is still attached to the bitmap
// when it is returned and the caller opens its own.
gfx::Bitmap WhiteDrawingBitmap(int width, int height) {
    gfx::Bitmap bitmap(width, height);
    gfx::Context(bitmap).FillRect(gfx::Rect::FromSize(0, 0, width, height), kWhite);
    return bitmap;
}

// The bounding box of the pixels that are not white; empty when all are.
gfx::Rect Ink(const gfx::Bitmap& bitmap, gfx::Color background = kWhite) {
    // The box starts inside out, left and top at the far sides and right and bottom at 0. The
    // first differing pixel therefore sets all four sides through min and max; if there is none,
    // right stays 0 and the last line returns an empty rectangle.
    int left = bitmap.Width(), top = bitmap.Height(), right = 0, bottom = 0;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (!(bitmap.PixelAt(x, y) == background)) {
                left = std::min(left, x);
                top = std::min(top, y);
                // Right and bottom are exclusive: a single differing pixel at (3, 5) gives the box
                // 3, 5, 4, 6.
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    // Comparing the horizontal sides is enough, because a pixel that sets them also sets top and
    // bottom.
    return right > left ? gfx::Rect{double(left), double(top), double(right), double(bottom)} : gfx::Rect{};
}

TEST(ControlDrawingTest, PolygonsAreFilledWithoutOutlineAndNeedThreePoints) {
    struct Case {
        const char* name;
        std::vector<gfx::Point> points;
        // The quadrilateral spans x 2 to 22 and y 2 to 12, which is 20 * 10 = 200 pixels.
        int filled;  // pixels in the fill colour
    };
    const Case cases[] = {
        {"no points", {}, 0},
        {"two points", {{0, 0}, {10, 10}}, 0},
        {"quadrilateral", {{2, 2}, {2, 12}, {22, 12}, {22, 2}}, 200},
    };
    for (const Case& c : cases) {
        gfx::Bitmap bitmap = WhiteDrawingBitmap(30, 20);
        gfx::Context dc(bitmap);
        controls::FillPolygon(dc, c.points, controls::kDefaultPolygonFill);
        // The count is of pixels that do not have the fill colour: 600 - 200 = 400 for the
        // quadrilateral and all 600 when nothing may be drawn. An outline in another colour over
        // the shape's edge would raise it.
        EXPECT_EQ(30 * 20 - c.filled, CountOtherThan(bitmap, 0, 0, 30, 20, controls::kDefaultPolygonFill)) << c.name;
    }
}

TEST(ControlDrawingTest, BannerCaptionIsCentredOverTheBannerInTheCaptionFont) {
    // A 100 by 24 shape whose two lower corners are cut by slanting edges 3 pixels wide and high.
    const std::array<gfx::Point, 6> banner{{{0, 0}, {0, 21}, {3, 24}, {97, 24}, {100, 21}, {100, 0}}};
    for (const std::wstring caption : {L"谐波颜色", L"Harmonic"}) {
        // Checked before drawing, because a font's substitute for a missing glyph can leave ink
        // too, and the ink checks below could not tell it from the real caption.
        EXPECT_EQ(0, gfx::MissingGlyphCount(caption, controls::CaptionFont()));
        gfx::Bitmap bitmap = WhiteDrawingBitmap(100, 24);
        gfx::Context dc(bitmap);
        controls::DrawBanner(dc, banner, controls::kDefaultPolygonFill, caption, kDrawRed);
        const gfx::Rect ink = Ink(bitmap, controls::kDefaultPolygonFill);
        ASSERT_FALSE(ink.IsEmpty());
        // The cut corners are left white; the caption's ink is what remains in red-ish pixels.
        gfx::Bitmap textOnly = WhiteDrawingBitmap(100, 24);
        gfx::Context plain(textOnly);
        // Filling the banner in white on a white bitmap makes the shape vanish, so the ink box
        // holds the caption alone and its middle can be measured.
        controls::DrawBanner(plain, banner, kWhite, caption, kDrawRed);
        const gfx::Rect text = Ink(textOnly);
        ASSERT_FALSE(text.IsEmpty());
        // The middle of the 100 by 24 banner is (50, 12). The 4 pixels of play are needed because
        // the box follows the glyphs' ink, which is seldom symmetrical within a line of text.
        EXPECT_NEAR(50, (text.left + text.right) / 2, 4) << "centred across";
        EXPECT_NEAR(12, (text.top + text.bottom) / 2, 4) << "centred down";
    }
}

TEST(ControlDrawingTest, BannerWithoutCaptionIsOnlyTheShape) {
    const std::array<gfx::Point, 6> banner{{{0, 0}, {0, 21}, {3, 24}, {97, 24}, {100, 21}, {100, 0}}};
    gfx::Bitmap bitmap = WhiteDrawingBitmap(100, 24);
    gfx::Context dc(bitmap);
    controls::DrawBanner(dc, banner, controls::kDefaultPolygonFill, L"", kDrawRed);
    EXPECT_TRUE(PixelNear(bitmap, 50, 12, controls::kDefaultPolygonFill, 0));
    // The left cut runs from (0, 21) to (3, 24). The pixel at (0, 23) lies wholly below it, so it
    // must stay exactly white.
    EXPECT_TRUE(PixelNear(bitmap, 0, 23, kWhite, 0)) << "the cut corner";
    // The rows tested end above row 21, where the cuts begin, so pixels blended along the slanting
    // edges are not counted.
    EXPECT_EQ(0, CountOtherThan(bitmap, 3, 0, 97, 21, controls::kDefaultPolygonFill));
}

TEST(ControlDrawingTest, TextLabelFillsItsBackgroundAndWritesFromTheTopLeft) {
    const std::wstring text = L"时长：\n大小：";
    EXPECT_EQ(0, gfx::MissingGlyphCount(text, controls::CaptionFont()));
    // It must differ from white: the bitmap starts white and the text is white, so both the text
    // and any part left unfilled show up as ink against this colour.
    const gfx::Color background{113, 169, 208};
    gfx::Bitmap bitmap = WhiteDrawingBitmap(120, 60);
    gfx::Context dc(bitmap);
    controls::DrawTextLabel(dc, 120, 60, background, kWhite, text);
    const gfx::Rect ink = Ink(bitmap, background);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_LT(ink.left, 4);
    EXPECT_LT(ink.top, 6);
    EXPECT_GT(ink.bottom, 24) << "the line break starts a second line";
    // The last pixel of the 120 by 60 label shows that the fill reaches the far corner and that
    // the text does not.
    EXPECT_TRUE(PixelNear(bitmap, 119, 59, background, 0));
}

// A line wider than the label goes on below it, in either language: a message beside
// the data selection's figures is read whole, not cut at the label's edge.
TEST(ControlDrawingTest, TextLabelWrapsALineWiderThanItself) {
    // Neither text holds a line break, so a second line can come only from wrapping. The Chinese
    // one has no spaces either and has to be broken between characters.
    const std::wstring texts[] = {L"Not enough memory is available: choose a shorter range or close other programs.",
                                  L"系统可用内存不足，建议减小数据选取范围，或者关闭其他应用程序"};
    const gfx::Color background{238, 138, 85};
    for (const std::wstring& text : texts) {
        EXPECT_EQ(0, gfx::MissingGlyphCount(text, controls::CaptionFont()));
        gfx::Bitmap bitmap = WhiteDrawingBitmap(160, 80);
        gfx::Context dc(bitmap);
        controls::DrawTextLabel(dc, 160, 80, background, kWhite, text);
        const gfx::Rect ink = Ink(bitmap, background);
        ASSERT_FALSE(ink.IsEmpty());
        EXPECT_GT(ink.bottom, 24) << "no second line: " << platform::WideToUtf8(text);
        // Since right is exclusive, 160 would mean ink in the last column. A fill that stopped
        // short of the edge would fail here as well, as the white left there counts as ink.
        EXPECT_LT(ink.right, 160) << "drawn up to the edge: " << platform::WideToUtf8(text);
    }
}

TEST(ControlDrawingTest, PicturesAreStretchedOverTheAreaAndAMissingOneDrawsNothing) {
    // Stretched from 2 by 1 to 40 by 10, each source pixel covers 20 columns. The samples at x 2
    // and 37 keep away from the middle, where scaling may blend the two colours.
    gfx::Bitmap picture(2, 1);
    picture.SetPixel(0, 0, kDrawRed);
    picture.SetPixel(1, 0, kDrawBlue);
    gfx::Bitmap bitmap = WhiteDrawingBitmap(40, 10);
    gfx::Context dc(bitmap);
    controls::DrawStretched(dc, picture, 40, 10);
    EXPECT_TRUE(PixelNear(bitmap, 2, 8, kDrawRed));
    EXPECT_TRUE(PixelNear(bitmap, 37, 1, kDrawBlue));

    gfx::Bitmap untouched = WhiteDrawingBitmap(40, 10);
    gfx::Context other(untouched);
    controls::DrawStretched(other, gfx::Bitmap(), 40, 10);
    // Both calls draw into the same bitmap, so the one count below covers them together.
    controls::DrawCollapseStrip(other, gfx::Bitmap(), 40, 10);
    EXPECT_EQ(0, CountOtherThan(untouched, 0, 0, 40, 10, kWhite));
}

TEST(ControlDrawingTest, CollapseStripPutsItsPictureAtTheLeftEdgeCentredDown) {
    gfx::Bitmap picture(1, 1);
    picture.SetPixel(0, 0, kDrawRed);
    gfx::Bitmap bitmap = WhiteDrawingBitmap(12, 200);
    gfx::Context dc(bitmap);
    controls::DrawCollapseStrip(dc, picture, 12, 200);
    // Measuring against the strip's background means that everything around the picture must have
    // that colour, or the box would grow beyond the picture.
    const gfx::Rect red = Ink(bitmap, controls::kStripBackground);
    EXPECT_DOUBLE_EQ(0, red.left);
    EXPECT_DOUBLE_EQ(controls::kStripWidth, red.right);
    // The one-pixel picture is stretched to 80 rows around the middle of the 200, from 60 to 140.
    EXPECT_DOUBLE_EQ(100 - 40, red.top);
    EXPECT_DOUBLE_EQ(100 + 40, red.bottom);
}

TEST(ControlDrawingTest, AnimationFramesAreCutFromTheStrip) {
    // Three frames of 2 by 2 pixels side by side: red, blue and white.
    gfx::Bitmap strip(6, 2);
    for (int x = 0; x < 6; ++x) {
        strip.SetPixel(x, 0, x < 2 ? kDrawRed : x < 4 ? kDrawBlue : kWhite);
        strip.SetPixel(x, 1, x < 2 ? kDrawRed : x < 4 ? kDrawBlue : kWhite);
    }
    const controls::AnimationClip clip(std::move(strip), 3);
    ASSERT_EQ(3, clip.FrameCount());
    EXPECT_EQ(2, clip.FrameWidth());
    gfx::Bitmap bitmap(4, 4);
    gfx::Context dc(bitmap);
    // Frame numbers start at 0, so this is the blue frame, covering pixels (1, 1) to (2, 2).
    clip.DrawFrame(dc, 1, 1, 1);
    clip.DrawFrame(dc, 3, 0, 0);  // past the last frame: nothing
    EXPECT_TRUE(PixelNear(bitmap, 1, 1, kDrawBlue, 0));
    EXPECT_TRUE(PixelNear(bitmap, 2, 2, kDrawBlue, 0));
    // This pixel is outside the blue frame and is where frame 3 would have landed. The bitmap was
    // never filled, so untouched means transparent.
    EXPECT_TRUE(PixelNear(bitmap, 0, 0, gfx::Color{0, 0, 0, 0}, 0));

    EXPECT_TRUE(controls::AnimationClip(gfx::Bitmap(7, 2), 3).IsEmpty()) << "not divisible into frames";
    EXPECT_TRUE(controls::AnimationClip(gfx::Bitmap(), 3).IsEmpty());
}

TEST(ControlDrawingTest, TheProgramShipsTheTogglePicturesAndTheCopyingClip) {
    for (const int id : {controls::ResizeCtrlState::kPictureExpanded, controls::ResizeCtrlState::kPictureExpandedHover,
                         controls::ResizeCtrlState::kPictureCollapsed,
                         controls::ResizeCtrlState::kPictureCollapsedHover}) {
        const gfx::Bitmap picture = gfx::LoadPicture(id);
        EXPECT_EQ(controls::kStripWidth, picture.Width()) << id;
        EXPECT_EQ(controls::kStripHeight, picture.Height()) << id;
    }
    // A clip is empty when its picture is empty or its width does not divide by the frame count,
    // so this ties the shipped picture to kCopyClipFrames.
    const controls::AnimationClip clip(gfx::LoadPicture(controls::kCopyClipPicture), controls::kCopyClipFrames);
    EXPECT_FALSE(clip.IsEmpty());
}

}  // namespace
