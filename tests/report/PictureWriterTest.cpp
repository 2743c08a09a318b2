// The pictures a report writes on its worker threads: each file read back holds
// exactly the colours drawn, whether the picture was drawn on a new surface or on
// the surface of a picture written before it, by the caller or by the workers; one
// that cannot be written is named with why.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Encoding.h"
#include "platform/gfx/Context.h"
#include "report/PictureWriter.h"
#include "tests/gfx/PixelAssert.h"
#include "tests/support/TempDir.h"

namespace {

// Translucent shapes, so that whatever a surface held before shows through them.
void DrawPictureNumber(gfx::Bitmap& bitmap, int number)
{
    gfx::Context context(bitmap);
    const double w = bitmap.Width();
    const double h = bitmap.Height();
    const double shift = number * 7 % 23;
    context.FillRect(gfx::Rect{shift, shift / 2, w / 2 + shift, h - shift / 3},
                     gfx::Color{200, static_cast<std::uint8_t>(number * 40), 30, 120});
    context.SetPen(gfx::Pen{gfx::Color{20, 90, static_cast<std::uint8_t>(255 - number * 13), 180}, 3.0});
    context.DrawLine(gfx::Point{0.5, h - 1}, gfx::Point{w - 2, shift + 0.3});
    context.Ellipse(gfx::Rect{w / 3, h / 4, w / 3 + 20 + shift, h / 4 + 15});
}

TEST(PictureWriter, EachPictureReadsBackAsDrawnOnANewSurface)
{
    testsupport::TempDir dir;
    // Two sizes in turn and a third once: a spare surface serves only its own size.
    std::vector<std::pair<int, int>> sizes;
    for (int i = 0; i < 16; ++i) {
        sizes.push_back(i == 9 ? std::pair{40, 40} : i % 3 == 0 ? std::pair{61, 37} : std::pair{301, 97});
    }
    std::vector<std::wstring> files;
    {
        CPictureWriter writer;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            gfx::Bitmap surface = writer.Surface(sizes[i].first, sizes[i].second);
            ASSERT_FALSE(surface.IsEmpty());
            DrawPictureNumber(surface, static_cast<int>(i));
            files.push_back(platform::FromPath(dir / ("picture" + std::to_string(i) + ".png")));
            writer.Write(std::move(surface), files.back());
        }
        const CPictureWriter::Outcome outcome = writer.Finish();
        EXPECT_EQ(outcome.written, files);
        EXPECT_TRUE(outcome.failed.empty());
    }
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE(i);
        gfx::Bitmap expected(sizes[i].first, sizes[i].second);
        DrawPictureNumber(expected, static_cast<int>(i));
        EXPECT_TRUE(gfxtest::ReadsBackOpaqueAsStored(expected, gfx::Bitmap::LoadPng(platform::ToPath(files[i]))));
    }
}

TEST(PictureWriter, EachDrawingReadsBackAsDrawnAloneAndOneWithoutSurfaceFails)
{
    testsupport::TempDir dir;
    // More than wait for the workers at once, so that they draw on each other's
    // surfaces; one of a size no surface is made for.
    constexpr std::size_t kPictures = 40;
    constexpr std::size_t kWithoutSurface = 23;
    std::vector<std::wstring> files;
    CPictureWriter::Outcome outcome;
    {
        CPictureWriter writer;
        for (std::size_t i = 0; i < kPictures; ++i) {
            files.push_back(platform::FromPath(dir / ("drawing" + std::to_string(i) + ".png")));
            const int width = i == kWithoutSurface ? 40000 : i % 2 == 0 ? 301 : 61;
            writer.Draw(width, i % 2 == 0 ? 97 : 37,
                        [i](gfx::Bitmap& surface) { DrawPictureNumber(surface, static_cast<int>(i)); }, files.back());
        }
        outcome = writer.Finish();
    }
    EXPECT_EQ(outcome.failed, files[kWithoutSurface]);
    EXPECT_EQ(outcome.error, ENOMEM);
    std::vector<std::wstring> written = files;
    written.erase(written.begin() + kWithoutSurface);
    EXPECT_EQ(outcome.written, written);
    for (std::size_t i = 0; i < kPictures; ++i) {
        SCOPED_TRACE(i);
        if (i == kWithoutSurface) {
            EXPECT_FALSE(std::filesystem::exists(platform::ToPath(files[i]))) << "nothing stays of it";
            continue;
        }
        gfx::Bitmap expected(i % 2 == 0 ? 301 : 61, i % 2 == 0 ? 97 : 37);
        DrawPictureNumber(expected, static_cast<int>(i));
        EXPECT_TRUE(gfxtest::ReadsBackOpaqueAsStored(expected, gfx::Bitmap::LoadPng(platform::ToPath(files[i]))));
    }
}

// A picture whose folder is gone cannot be staged beside its file: it is named with
// why, and the pictures before and after it are written.
TEST(PictureWriter, APictureThatCannotBeStagedIsNamedWithWhyAndTheOthersAreWritten)
{
    testsupport::TempDir dir;
    constexpr std::size_t kPictures = 12;
    constexpr std::size_t kFolderGone = 7;
    std::vector<std::wstring> files;
    CPictureWriter::Outcome outcome;
    {
        CPictureWriter writer;
        for (std::size_t i = 0; i < kPictures; ++i) {
            const std::filesystem::path folder = i == kFolderGone ? dir / "gone" : dir.Path();
            files.push_back(platform::FromPath(folder / ("drawing" + std::to_string(i) + ".png")));
            writer.Draw(61, 37, [i](gfx::Bitmap& surface) { DrawPictureNumber(surface, static_cast<int>(i)); },
                        files.back());
        }
        outcome = writer.Finish();
    }
    EXPECT_EQ(outcome.failed, files[kFolderGone]);
    EXPECT_EQ(outcome.error, ENOENT);
    std::vector<std::wstring> written = files;
    written.erase(written.begin() + kFolderGone);
    EXPECT_EQ(outcome.written, written);
    for (const std::wstring& file : written) {
        EXPECT_TRUE(std::filesystem::exists(platform::ToPath(file))) << platform::WideToUtf8(file);
    }
}

}  // namespace
