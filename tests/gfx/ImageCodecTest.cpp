/*
 * Encodes small drawn pictures, decodes them again and compares pixels: within a tolerance for the
 * png, jpeg, bmp and tiff formats, and word for word for the PNG encoder that takes an opacity
 * flag and a compression level. MakePicture supplies the shared picture for the tests of single
 * pixels, SameStoredPixels the exact comparison for the generated ones. Failure is checked as
 * well: an encoder must leave the caller's string alone and a decoder must give an empty bitmap.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gfx/Context.h"
#include "platform/gfx/ImageCodec.h"
#include "tests/gfx/PixelAssert.h"
#include "tests/support/TempDir.h"

namespace {

using gfx::Color;
using gfxtest::PixelNear;

// 16 x 8: a red left half, a blue right half, one half-transparent green pixel.
gfx::Bitmap MakePicture() {
    gfx::Bitmap bitmap(16, 8);
    gfx::Context context(bitmap);
    context.FillRect(gfx::Rect{0, 0, 8, 8}, Color{255, 0, 0});
    context.FillRect(gfx::Rect{8, 0, 16, 8}, Color{0, 0, 255});
    // Set rather than drawn, so the pixel holds the half-transparent green itself and not its
    // blend with the blue beneath.
    bitmap.SetPixel(15, 7, Color{0, 255, 0, 128});
    return bitmap;
}

TEST(ImageCodecTest, EachWritableFormatReadsBackAsTheSamePicture) {
    const gfx::Bitmap picture = MakePicture();
    struct Case {
        const char* format;
        int tolerance;      // lossy formats move colours a little
        bool keepsAlpha;    // read back exactly (gdk-pixbuf's TIFF loader premultiplies)
    };
    for (const Case c : {Case{"png", 0, true}, Case{"jpeg", 40, false}, Case{"bmp", 0, false},
                         Case{"tiff", 1, false}}) {
        SCOPED_TRACE(c.format);
        ASSERT_TRUE(gfx::CanEncodeImage(c.format));
        std::string bytes;
        ASSERT_TRUE(gfx::EncodeImage(picture, c.format, bytes));
        const gfx::Bitmap read = gfx::DecodeImage(bytes);
        ASSERT_EQ(16, read.Width());
        ASSERT_EQ(8, read.Height());
        // Sampled well away from x = 8, where a lossy format would mix red and blue.
        EXPECT_TRUE(PixelNear(read, 2, 3, Color{255, 0, 0}, c.tolerance));
        EXPECT_TRUE(PixelNear(read, 11, 3, Color{0, 0, 255}, c.tolerance));
        if (c.keepsAlpha) {
            // Pixels are stored premultiplied, which rounds the colour, so even a lossless format
            // gets 2 levels of slack.
            EXPECT_TRUE(PixelNear(read, 15, 7, Color{0, 255, 0, 128}, 2));
        }
    }
}

TEST(ImageCodecTest, UnknownFormatsAndBrokenBytesGiveNothing) {
    // Filled beforehand so that a failed encode that clears or overwrites it would show.
    std::string bytes = "kept";
    EXPECT_FALSE(gfx::CanEncodeImage("gif")) << "gdk-pixbuf reads GIF but cannot write it";
    EXPECT_FALSE(gfx::EncodeImage(MakePicture(), "gif", bytes));
    EXPECT_FALSE(gfx::EncodeImage(MakePicture(), "nonsense", bytes));
    EXPECT_FALSE(gfx::EncodeImage(gfx::Bitmap(), "png", bytes));
    EXPECT_EQ("kept", bytes);
    EXPECT_TRUE(gfx::DecodeImage("").IsEmpty());
    EXPECT_TRUE(gfx::DecodeImage("not a picture at all").IsEmpty());
    std::string png;
    ASSERT_TRUE(gfx::EncodeImage(MakePicture(), "png", png));
    // Half the bytes still include the PNG signature, so the format can be recognised and the
    // failure has to come from the missing rest.
    EXPECT_TRUE(gfx::DecodeImage(png.substr(0, png.size() / 2)).IsEmpty()) << "a truncated file";
    testsupport::TempDir dir;
    EXPECT_TRUE(gfx::LoadImageFile(dir.Path() / "missing.jpg").IsEmpty());
}

TEST(ImageCodecTest, FastPngKeepsThePicture)
{
    const gfx::Bitmap picture = MakePicture();
    struct Case {
        bool opaque;
        int compression;
    };
    // With alpha kept, pixel (15, 7) reads as green 255 at alpha 128; without it, as green 255 *
    // 128 / 255 = 128.
    for (const Case c : {Case{false, 1}, Case{false, 9}, Case{true, 1}, Case{true, 0}}) {
        SCOPED_TRACE(std::to_string(c.opaque) + " " + std::to_string(c.compression));
        const std::string png = gfx::EncodePng(picture, gfx::PngOptions{c.opaque, c.compression});
        const gfx::Bitmap read = gfx::Bitmap::FromPng(png);
        ASSERT_EQ(16, read.Width());
        EXPECT_EQ((Color{255, 0, 0}), read.PixelAt(2, 3));
        EXPECT_EQ((Color{0, 0, 255}), read.PixelAt(11, 3));
        // Opaque drops the alpha: the half-transparent pixel keeps its premultiplied colour.
        EXPECT_TRUE(PixelNear(read, 15, 7, c.opaque ? Color{0, 128, 0} : Color{0, 255, 0, 128}, 2));
    }
    EXPECT_TRUE(gfx::EncodePng(gfx::Bitmap(), gfx::PngOptions{}).empty());
}

// Whether the two bitmaps store the same premultiplied pixels, bit for bit.
::testing::AssertionResult SameStoredPixels(const gfx::Bitmap& drawn, const gfx::Bitmap& read) {
    // Sizes come first: the loops below run to the drawn size and would read past a smaller
    // bitmap.
    if (read.Width() != drawn.Width() || read.Height() != drawn.Height()) {
        return ::testing::AssertionFailure() << "read back at " << read.Width() << " x " << read.Height();
    }
    // cairo may hold drawing back, and reading the pixel memory directly is allowed only after a
    // flush.
    cairo_surface_flush(drawn.Surface());
    for (int y = 0; y < drawn.Height(); ++y) {
        for (int x = 0; x < drawn.Width(); ++x) {
            // Rows are a stride apart, which may be more than 4 bytes per pixel times the width,
            // so each bitmap's own stride is used. The wider type keeps y * stride from
            // overflowing int.
            const auto word = [x, y](const gfx::Bitmap& b) {
                const unsigned char* row = cairo_image_surface_get_data(b.Surface()) +
                                           static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(b.Surface());
                return reinterpret_cast<const std::uint32_t*>(row)[x];
            };
            if (word(drawn) != word(read)) {
                return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") stored " << std::hex
                                                     << word(drawn) << ", read " << word(read);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Antialiased lines and translucent shapes over a chart's white, or over nothing, at
// sizes of every remainder of the rows' grouping of pixels and bytes: each reads back
// exactly as stored (an opaque picture's colours, else every channel with its alpha).
TEST(ImageCodecTest, FastPngReadsBackEveryPixelAsStored)
{
    struct Case {
        int width;
        int height;
        bool opaque;
        int compression;
    };
    // In the rows with alpha, widths 2, 7, 301 and 64 leave 2, 3, 1 and 0 over a multiple of four.
    const Case cases[] = {{1, 1, true, 1},     {3, 2, true, 1},     {5, 7, true, 1},     {8, 3, true, 6},
                          {13, 9, true, 1},    {1000, 432, true, 1}, {301, 97, true, 9},  {2, 5, false, 1},
                          {7, 4, false, 1},    {301, 97, false, 1}, {64, 33, false, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + (c.opaque ? " opaque" : " alpha"));
        gfx::Bitmap picture(c.width, c.height);
        {
            gfx::Context context(picture);
            // As doubles, so that the divisions below keep their fractions and edges fall inside
            // pixels: a width of 1 starts the rectangle at 0.2 rather than 0.
            const double w = c.width;
            const double h = c.height;
            if (c.opaque) {
                context.FillRect(gfx::Rect{0, 0, w, h}, Color{255, 255, 255});
            }
            context.FillRect(gfx::Rect{w / 5, h / 6, w * 0.7, h * 0.9}, Color{30, 160, 220, 140});
            context.SetPen(gfx::Pen{Color{200, 20, 40, 200}, 1.7});
            context.DrawLine(gfx::Point{0.3, h - 0.4}, gfx::Point{w - 0.6, 0.2});
            context.DrawLine(gfx::Point{0, h / 2 + 0.5}, gfx::Point{w, h / 2 + 0.5});
            context.Ellipse(gfx::Rect{w / 3, h / 4, w * 0.8, h * 0.75});
        }
        const std::string png = gfx::EncodePng(picture, gfx::PngOptions{c.opaque, c.compression});
        const gfx::Bitmap read = gfx::Bitmap::FromPng(png);
        if (c.opaque) {
            EXPECT_TRUE(gfxtest::ReadsBackOpaqueAsStored(picture, read));
        } else {
            EXPECT_TRUE(SameStoredPixels(picture, read));
        }
        // The other reader of the program's pictures takes them alike.
        EXPECT_TRUE(SameStoredPixels(read, gfx::DecodeImage(png)));
    }
}

}  // namespace
