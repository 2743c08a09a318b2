/*
 * Draws report pages and checks them by what comes out: pixels of decoded PNG pages for placement
 * and colour, text records of metafile pages for headings. A page is opened with BeginPage or
 * DrawFrontPage, filled by the drawing calls, which answer 1 or 0, and closed by EndPage, which
 * gives the picture's bytes or an empty string. Positions are in page units, 1240 by 1754 to the
 * page, and At() converts them to pixels at 75 dpi. Slot and logo sizes are checked as plain
 * arithmetic, without a page.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Encoding.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageCodec.h"
#include "report/ReportDrawing.h"
#include "report/ReportPageCanvas.h"
#include "tests/gfx/EmfReader.h"
#include "tests/gfx/PixelAssert.h"
#include "tests/support/TempDir.h"

namespace {

constexpr gfx::Color kBlack{0, 0, 0};
constexpr gfx::Color kWhite{255, 255, 255};
constexpr gfx::Color kRed{255, 0, 0};
constexpr gfx::Color kBlue{0, 0, 255};

// A canvas of PNG pages at 75 dpi: half a pixel per page unit, enough for placement checks.
std::unique_ptr<CReportPageCanvas> MakeCanvas(const std::wstring& headerLogo = {}, const std::wstring& frontLogo = {})
{
    auto canvas = std::make_unique<CReportPageCanvas>(headerLogo, frontLogo, L"最大值", L"最小值", L"平均值",
                                                      L"95%概率值", L"最大值时间");
    // Without this call the canvas gives metafiles, which the heading test relies on.
    canvas->SetPageFormat(CReportPageCanvas::PageFormat::Png);
    canvas->SetResolution(75);
    return canvas;
}

// Closes the page as well, so further drawing needs a new BeginPage.
gfx::Bitmap Finish(CReportPageCanvas& canvas)
{
    const std::string png = canvas.EndPage();
    EXPECT_FALSE(png.empty());
    return gfx::Bitmap::FromPng(png);
}

// The pixel of a page position on a 75-dpi page.
gfx::Color At(const gfx::Bitmap& page, double x, double y)
{
    // Halving truncates, so two neighbouring page units share a pixel: 1236 and 1237 both fall on
    // pixel 618. Probes therefore keep a few units away from edges.
    return page.PixelAt(static_cast<int>(x / 2), static_cast<int>(y / 2));
}

gfx::Bitmap Filled(int width, int height, gfx::Color color)
{
    gfx::Bitmap bitmap(width, height);
    gfx::Context context(bitmap);
    context.FillRect(gfx::Rect{0, 0, static_cast<double>(width), static_cast<double>(height)}, color);
    return bitmap;
}

TEST(ReportPageCanvas, TrendPageSlots)
{
    // The fields are given as left, width, top and height, the same values that an open page
    // reports further down.
    const CReportPageCanvas::LayoutRect page{3, 1234, 203, 1726};
    struct Case {
        std::size_t count;
        int layout;
        std::vector<double> ys;
        double height;
    };
    // For one or two charts, layout 2 gives slots 350 high and the other layouts tried give 600.
    // Three charts get the same slots with either layout, four are 230 high, and 0 or 5 charts get
    // none.
    const Case cases[] = {
        {1, 2, {128}, 350},
        {1, 0, {503}, 600},
        {2, 2, {128, 659}, 350},
        {2, 1, {128, 908}, 600},
        {3, 2, {128, 659, 1154}, 350},
        {3, 0, {128, 659, 1154}, 350},
        {4, 0, {128, 508, 893, 1278}, 230},
        {0, 0, {}, 0},
        {5, 0, {}, 0},
    };
    for (const Case& c : cases) {
        const std::vector<gfx::Rect> slots = CReportPageCanvas::TrendSlots(c.count, c.layout, page);
        ASSERT_EQ(slots.size(), c.ys.size()) << c.count << " charts, layout " << c.layout;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            // Slots are inset by 20 on both sides: 3 + 20 = 23 and 1234 - 40 = 1194.
            EXPECT_EQ(slots[i].left, 23.0);
            EXPECT_EQ(slots[i].Width(), 1194.0);
            EXPECT_EQ(slots[i].top, c.ys[i]) << c.count << " charts, chart " << i;
            EXPECT_EQ(slots[i].Height(), c.height);
        }
    }
    // The three fixed chart positions are those of a page with three charts.
    for (const int slot : {0, 1, 2}) {
        EXPECT_EQ(CReportPageCanvas::ChartSlot(slot, page).top, (std::vector<double>{128, 659, 1154})[slot]);
    }
}

TEST(ReportPageCanvas, LogosFitTheirBoxes)
{
    struct Case {
        double w, h, boxWidth, boxHeight;
        double fittedWidth, fittedHeight;
    };
    // A logo smaller than the box is stretched to fill it, without keeping its proportions. One
    // that is too large in either direction is scaled down in proportion: 588 x 91 is halved to
    // 294 x 45.5, rounded to 46, and 200 x 182 is halved to 100 x 91.
    for (const Case c : {Case{100, 50, 294, 91, 294, 91}, Case{100, 50, 300, 300, 300, 300},
                         Case{588, 91, 294, 91, 294, 46}, Case{200, 182, 294, 91, 100, 91},
                         Case{1000, 1000, 300, 300, 300, 300}, Case{600, 100, 300, 300, 300, 50}}) {
        const gfx::Size size = CReportPageCanvas::FitLogo(c.w, c.h, c.boxWidth, c.boxHeight);
        EXPECT_EQ(size.width, c.fittedWidth) << c.w << " x " << c.h;
        EXPECT_EQ(size.height, c.fittedHeight) << c.w << " x " << c.h;
    }
}

TEST(ReportPageCanvas, NothingIsDrawnWithoutAnOpenPageOrWithNothingToDraw)
{
    const auto owned = MakeCanvas();
    CReportPageCanvas& canvas = *owned;
    // Neither picture is given any data. They still count as drawable, since the same objects are
    // accepted at the end of the test; the refusals in between come from the page, the count or
    // the position.
    CZVTrendPic trend(L"t", L"", 0, 60, 1);
    CZVHarmPic harm(L"t", L"", {});
    const gfx::Recording table(100, 50);
    EXPECT_FALSE(canvas.IsPageOpen());
    EXPECT_EQ(canvas.DrawCenteredText(L"x", 0, 0, 100, 20), 0);
    EXPECT_EQ(canvas.DrawTrendPage({&trend}, 1, 0), 0);
    EXPECT_EQ(canvas.DrawBarChartPage({&trend}, 4), 0);
    EXPECT_EQ(canvas.DrawHarmonicPage({&harm}, 1, 1), 0);
    EXPECT_EQ(canvas.DrawImageFitted(table, 1, 0), 0);
    EXPECT_TRUE(canvas.EndPage().empty());

    // From here on a page is open, so each 0 is due to the arguments alone.
    ASSERT_EQ(canvas.BeginPage(1, {}), 1);
    EXPECT_EQ(canvas.DrawTrendPage({}, 1, 0), 0);
    EXPECT_EQ(canvas.DrawTrendPage({&trend, &trend, &trend, &trend, &trend}, 1, 0), 0) << "five charts";
    // One null among the charts refuses the whole call, although the first chart is valid.
    EXPECT_EQ(canvas.DrawTrendPage({&trend, nullptr}, 1, 0), 0);
    EXPECT_EQ(canvas.DrawBarChartPage({}, 4), 0);
    EXPECT_EQ(canvas.DrawHarmonicPage({}, 1, 1), 0);
    // These lie on either side of the harmonic positions; 3 is accepted below.
    for (const int position : {0, 4}) {
        EXPECT_EQ(canvas.DrawHarmonicPage({&harm}, 1, position), 0) << position;
    }
    // Bar charts number their positions differently from harmonic charts: 1 to 3 are refused here,
    // while 6 is accepted below.
    for (const int position : {1, 2, 3, 7}) {
        EXPECT_EQ(canvas.DrawBarChartPage({&trend}, position), 0) << position;
    }
    EXPECT_EQ(canvas.DrawImageFitted(gfx::Recording(), 1, 0), 0);
    EXPECT_EQ(canvas.DrawImageFromMemory("", 1, 0), 0) << "no bytes";
    EXPECT_EQ(canvas.DrawImageFromMemory("not a picture", 1, 0), 0);
    EXPECT_EQ(canvas.DrawTrendPage({&trend}, 1, 0), 1);
    EXPECT_EQ(canvas.DrawBarChartPage({&trend}, 6), 1);
    EXPECT_EQ(canvas.DrawHarmonicPage({&harm}, 0, 3), 1);
    // The refused calls have not spoilt the page: it still gives a picture.
    EXPECT_FALSE(canvas.EndPage().empty());
    EXPECT_FALSE(canvas.IsPageOpen());
    EXPECT_TRUE(canvas.EndPage().empty()) << "a page ends once";
}

TEST(ReportPageCanvas, PageFurnitureAtItsPlaces)
{
    const auto owned = MakeCanvas();
    CReportPageCanvas& canvas = *owned;
    ASSERT_EQ(canvas.BeginPage(7, CPageHeader{L"谐波分析 Harmonics", L"2026/03/01", L"", L"K7700_data"}), 1);
    const CReportPageCanvas::LayoutRect& layout = canvas.GetLayout();
    EXPECT_EQ(layout.left, 3.0);
    EXPECT_EQ(layout.width, 1234.0);
    EXPECT_EQ(layout.top, 203.0);
    EXPECT_EQ(layout.height, 1726.0);
    const gfx::Bitmap page = Finish(canvas);
    // 1240 by 1754 page units at half a pixel each.
    ASSERT_EQ(page.Width(), 620);
    ASSERT_EQ(page.Height(), 877);
    // The border runs along the layout rectangle: the left edge is at 3 and the right one at 3 +
    // 1234 = 1237, so 1236 lands on the line's pixel and 20 is well inside.
    EXPECT_EQ(At(page, 3, 800), kBlack) << "the border";
    EXPECT_EQ(At(page, 1236, 800), kBlack);
    EXPECT_EQ(At(page, 20, 800), kWhite);
    EXPECT_EQ(At(page, 302, 60), kBlack) << "the logo cell's right line";
    EXPECT_LT(At(page, 1000, 100).r, 160) << "the header's bottom line, half a pixel off the grid at this resolution";
    // "-7-" centred below the border.
    EXPECT_GT(gfxtest::CountOtherThan(page, 600 / 2, 1732 / 2, 640 / 2, 1758 / 2, kWhite), 0);
    // The strip to the left at the same height must be blank, which rules out a page number set at
    // the left margin.
    EXPECT_EQ(gfxtest::CountOtherThan(page, 10, 1732 / 2, 280, 1754 / 2, kWhite), 0);
    // A missing glyph would still be drawn as a box and pass the pixel count above, so the fonts
    // are asked directly.
    EXPECT_EQ(gfx::MissingGlyphCount(L"-7-", report::PointFont(L"Arial", 18)), 0);
    {
        gfx::Bitmap scratch(10, 10);
        gfx::Context context(scratch);
        EXPECT_LE(report::MeasureString(context, L"-7-", report::PointFont(L"Arial", 18)).height, 30.0)
            << "18 pt fits the page number's 30-unit box";
    }
    EXPECT_EQ(gfx::MissingGlyphCount(L"谐波分析 Harmonics 2026/03/01", report::PointFont(L"黑体", 25)), 0);
}

// A heading too long for the title cell is set smaller, on the cell's upper part,
// rather than wrapping into the period line below it. A heading of a title and its
// note keeps each on a line of its own, whole: Chinese, without blanks, would
// otherwise break inside a word.
TEST(ReportPageCanvas, AHeadingKeepsClearOfThePeriodBelowIt)
{
    struct Case {
        const wchar_t* heading;
        std::vector<std::u16string> lines;  // when given, the heading's lines as drawn
    };
    const Case cases[] = {
        {L"电压谐波含有率统计表(%)", {}},
        {L"Voltage Harmonic Ratios (%) (continued)", {}},
        {L"Voltage negative-sequence unbalance and zero-sequence unbalance (%)", {}},
        {L"电压谐波含有率统计表(%)（续）\n（未记录谐波子组，按谐波统计）",
         {u"电压谐波含有率统计表(%)（续）", u"（未记录谐波子组，按谐波统计）"}},
        {L"Voltage Harmonic Ratios (%) (continued)\n(no harmonic subgroups recorded: from the harmonics)",
         {u"Voltage Harmonic Ratios (%) (continued)", u"(no harmonic subgroups recorded: from the harmonics)"}},
    };
    for (const Case& c : cases) {
        const std::string name = platform::WideToUtf8(c.heading);
        // Left in metafile format, because the test needs each text's position, height and
        // characters, which pixels cannot give.
        CReportPageCanvas canvas(L"", L"", L"", L"", L"", L"", L"");
        ASSERT_EQ(canvas.BeginPage(3, CPageHeader{c.heading, L"2026/03/01 00:00:00 - 2026/03/01 02:00:00", L"", L""}), 1);
        const std::vector<gfxtest::EmfText> texts = gfxtest::Texts(gfxtest::ReadEmf(canvas.EndPage()));
        std::u16string heading;
        std::vector<std::u16string> lines;
        const gfxtest::EmfText* period = nullptr;
        // The period line is found first, since every heading line is then measured against it.
        for (const gfxtest::EmfText& text : texts) {
            if (text.text.find(u"2026/03/01 00:00:00") != std::u16string::npos) {
                period = &text;
            }
        }
        ASSERT_NE(period, nullptr) << name;
        for (const gfxtest::EmfText& text : texts) {
            // Heading lines: between the page's top and the header's bottom line, in the title cell.
            if (&text == period || text.y > 1000 || text.x < 3030 || text.x > 8030) {
                continue;
            }
            heading += text.text;
            lines.push_back(text.text);
            // Heights are negative in the metafile, hence the minus sign. A line is taken to reach
            // a quarter of its height below its y, and the period 0.8 of its height above. With
            // heights of -400 and -300, a heading at y 400 ends at 500 and a period at y 800
            // starts at 560, which is clear.
            const double descent = 0.25 * -text.height;
            EXPECT_LE(text.y + descent, period->y - 0.8 * -period->height)
                << name << ": \"" << platform::WideToUtf8(platform::Utf16ToWide(text.text)) << "\" runs into the period";
        }
        // The line break only separates lines and is drawn in none of them, so it is removed
        // before comparing. The joined pieces then show that nothing was cut off or drawn twice.
        std::wstring whole = c.heading;
        std::erase(whole, L'\n');
        EXPECT_EQ(platform::Utf16ToWide(heading), whole) << name << ": the heading whole";
        // Headings without expected lines may be broken anywhere, as long as they stay whole and
        // clear of the period.
        if (!c.lines.empty()) {
            EXPECT_EQ(lines, c.lines) << name << ": a line each, none broken";
        }
    }
}

// Once drawing on a page fails, nothing more is placed on it and it gives no
// picture: a page lacking part of what was drawn on it is not handed out.
TEST(ReportPageCanvas, APageWhoseDrawingFailedGivesNoPicture)
{
    for (const auto format : {CReportPageCanvas::PageFormat::Metafile, CReportPageCanvas::PageFormat::Png}) {
        const char* name = format == CReportPageCanvas::PageFormat::Png ? "PNG" : "metafile";
        const auto owned = MakeCanvas();
        CReportPageCanvas& canvas = *owned;
        // Overrides the PNG format set by MakeCanvas, so that both kinds of page are covered.
        canvas.SetPageFormat(format);
        gfx::Recording table(100, 50);
        table.NewContext()->FillRect(gfx::Rect{0, 0, 100, 50}, kBlue);
        CZVTrendPic trend(L"t", L"", 0, 60, 1);
        ASSERT_EQ(canvas.BeginPage(1, {}), 1) << name;
        // The same call is repeated after the damage, so its later refusal can only come from the
        // state of the drawing.
        ASSERT_EQ(canvas.DrawImageFitted(table, 1, 0), 1) << name;
        // A restore without its save puts the drawing into an error state for good.
        cairo_t* cr = canvas.GetGraphics()->Cairo();
        // Two in a row, so that one is left without its save even if a save is still open on the
        // page.
        cairo_restore(cr);
        cairo_restore(cr);
        ASSERT_FALSE(canvas.GetGraphics()->IsHealthy()) << name;
        EXPECT_EQ(canvas.DrawImageFitted(table, 1, 0), 0) << name;
        EXPECT_EQ(canvas.DrawTrendPage({&trend}, 1, 0), 0) << name;
        EXPECT_EQ(canvas.DrawBarChartPage({&trend}, 4), 0) << name;
        // EndPage closes the page even when it gives no picture; otherwise the canvas could not go
        // on to the next one.
        EXPECT_TRUE(canvas.EndPage().empty()) << name;
        EXPECT_FALSE(canvas.IsPageOpen()) << name;
        ASSERT_EQ(canvas.BeginPage(2, {}), 1) << name << ": the next page starts afresh";
        EXPECT_FALSE(canvas.EndPage().empty()) << name;
    }
}

TEST(ReportPageCanvas, ResolutionSetsThePixelsNotTheLayout)
{
    const auto owned = MakeCanvas();
    CReportPageCanvas& canvas = *owned;
    EXPECT_EQ(canvas.PixelWidth(), 620);
    canvas.SetResolution(200);
    // Pixels are page units times dpi / 150, rounded: 1240 * 200 / 150 = 1653.3 gives 1653, and
    // 1754 * 200 / 150 = 2338.7 gives 2339.
    EXPECT_EQ(canvas.PixelWidth(), 1653);
    EXPECT_EQ(canvas.PixelHeight(), 2339);
    canvas.SetResolution(300);
    EXPECT_EQ(canvas.PixelWidth(), 2480);
    // Too high a value is cut to 600, which bounds the size of the bitmap.
    canvas.SetResolution(1e9);
    EXPECT_EQ(canvas.GetResolution(), 600.0);
    // NaN compares false with every limit, so cutting to a range would not catch it; the default
    // resolution is used.
    canvas.SetResolution(std::nan(""));
    EXPECT_EQ(canvas.GetResolution(), CReportPageCanvas::kDefaultDpi);
}

TEST(ReportPageCanvas, LogosOfEachFormatAreDecodedAndFitted)
{
    testsupport::TempDir dir;
    for (const char* format : {"png", "jpeg", "bmp"}) {
        SCOPED_TRACE(format);
        std::string bytes;
        ASSERT_TRUE(gfx::EncodeImage(Filled(100, 50, kRed), format, bytes));
        const auto path = dir.Write(std::string("logo.") + format, bytes);
        const auto owned = MakeCanvas(platform::FromPath(path), platform::FromPath(path));
        CReportPageCanvas& canvas = *owned;
        ASSERT_EQ(canvas.BeginPage(1, {}), 1);
        const gfx::Bitmap page = Finish(canvas);
        // 100 x 50 is stretched to the 294 x 91 box at (7, 7).
        EXPECT_TRUE(gfxtest::PixelNear(page, 12 / 2, 12 / 2, kRed, 8));
        // The box ends at 7 + 294 = 301 and 7 + 91 = 98, so this probe lies just inside the far
        // corner, while 302 is already the cell's line. The tolerance of 8 allows for lossy JPEG
        // colours.
        EXPECT_TRUE(gfxtest::PixelNear(page, 296 / 2, 94 / 2, kRed, 8));
        EXPECT_TRUE(gfxtest::PixelNear(page, 302 / 2, 60 / 2, kBlack, 8)) << "not past its cell";

        // The front page opens itself: the previous page has been ended and no BeginPage comes
        // between.
        ASSERT_EQ(canvas.DrawFrontPage(L"电能质量测试报告", L"报告人", L"单位"), 1);
        const gfx::Bitmap front = Finish(canvas);
        // 300 x 300 at (471, 101).
        EXPECT_TRUE(gfxtest::PixelNear(front, 475 / 2, 105 / 2, kRed, 8));
        // The far corner is at 771, 401, so this is just inside, and x 466 below is just left of
        // the box.
        EXPECT_TRUE(gfxtest::PixelNear(front, 766 / 2, 396 / 2, kRed, 8));
        EXPECT_TRUE(gfxtest::PixelNear(front, 466 / 2, 250 / 2, kWhite, 8));
        // The front page moves the layout's top down from the usual 203, so content placed
        // relative to it starts lower.
        EXPECT_EQ(canvas.GetLayout().top, 460.0);
    }
    const auto missing = MakeCanvas(platform::FromPath(dir.Path() / "none.png"), L"");
    EXPECT_EQ(missing->BeginPage(1, {}), 1) << "a missing logo does not stop the page";
    EXPECT_EQ(At(Finish(*missing), 150, 50), kWhite);
}

TEST(ReportPageCanvas, PicturesArePlacedAcrossTheLayoutCentre)
{
    const auto owned = MakeCanvas();
    CReportPageCanvas& canvas = *owned;
    ASSERT_EQ(canvas.BeginPage(1, {}), 1);
    std::string png;
    ASSERT_TRUE(gfx::EncodeImage(Filled(100, 40, kBlue), "png", png));
    // 200 x 80 at x = 1234 / 2 - 100 = 517, y = 203 + 100.
    EXPECT_EQ(canvas.DrawImageFromMemory(png, 2.0, 100), 1);

    // A recording is scaled by the factor just as a bitmap is: 400 x 100 at 0.5 becomes 200 x 50.
    gfx::Recording table(400, 100);
    table.NewContext()->FillRect(gfx::Rect{0, 0, 400, 100}, kRed);
    // 200 x 50 at x = 517, y = 203 + 600.
    EXPECT_EQ(canvas.DrawImageFitted(table, 0.5, 600), 1);
    EXPECT_EQ(canvas.DrawCenteredText(L"测试次数:1440", 0, 1000, 1240, 30), 1);
    const gfx::Bitmap page = Finish(canvas);
    // The blue picture covers 517 to 717 by 303 to 383 and the red one 517 to 717 by 803 to 853.
    // Probes sit about three units inside opposite corners, and the white ones at 512 and 722 lie
    // five units outside, so a wrong scale or centre shows.
    EXPECT_EQ(At(page, 520, 306), kBlue);
    EXPECT_EQ(At(page, 714, 380), kBlue);
    EXPECT_EQ(At(page, 512, 340), kWhite);
    EXPECT_EQ(At(page, 520, 806), kRed);
    EXPECT_EQ(At(page, 714, 850), kRed);
    EXPECT_EQ(At(page, 722, 830), kWhite);
    EXPECT_GT(gfxtest::CountOtherThan(page, 560 / 2, 1000 / 2, 680 / 2, 1030 / 2, kWhite), 0) << "the caption";
}

}  // namespace
