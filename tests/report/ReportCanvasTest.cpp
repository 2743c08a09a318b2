/*
 * Lays report trend charts out, draws them into in-memory bitmaps and compares rectangles, pixels
 * and summary text with expected values. A CanvasSurface owns the bitmap, context, canvas and
 * curves of one chart; curves get their values first, are folded into a CZVTrendPic through
 * UpdateSummary, and the picture then goes to ComputeLayout and DrawTrendChart. The computed
 * layout links the two halves, because it tells the pixel checks where the drawing has to be
 * found. Shared helpers find dark ink in a band, turn a value into a pixel row and compare two
 * bitmaps. The grid stamp test differs in that one object carries state from picture to picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <utility>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/base/Encoding.h"
#include "platform/gfx/Context.h"
#include "report/ReportCanvas.h"
#include "report/ReportDrawing.h"
#include "tests/gfx/PixelAssert.h"

namespace {

// Marks a sample as having no value: the tests expect it to break the curve and to stay out of the
// summary, not to be treated as a very low reading.
constexpr float kNoCanvasValue = -5368709.0f;
// The reference form holds red in its lowest byte, so 0x0000FF and the colour {255, 0, 0} below
// are the same red. They have to change together, or the pixel checks look for a colour that no
// curve has.
constexpr std::uint32_t kCanvasRedRef = 0x0000FF;
constexpr gfx::Color kCanvasRed{255, 0, 0};

// A 1000 x 432 picture surface with a chart painter as the picture builders set it up.
struct CanvasSurface {
    // The order of the members matters: they are built from top to bottom, so the bitmap has to
    // exist before the context that draws on it, and the context before the canvas that takes it.
    gfx::Bitmap bitmap{1000, 432};
    gfx::Context context{bitmap};
    // The numbers are left -10, top 1, width 992 and height 332, which puts the right edge at -10
    // + 992 = 982, where the layout checks expect it. The captions come as maximum, minimum,
    // average, 95 % value and time of the maximum.
    CReportCanvas canvas{context, -10, 1, 992, 332, L"最大值", L"最小值", L"平均值", L"95%概率值", L"最大值时间"};
    // Appending to a deque leaves references to its elements valid, so a reference returned by
    // Curve survives later calls; a vector could move the curves when it grows.
    std::deque<CZVTrendCurve> curves;

    CanvasSurface()
    {
        context.FillRect(gfx::Rect{0, 0, 1000, 432}, gfx::Color{255, 255, 255});
        // The last argument is the point size of the legend, which the legend name test sets to 10
        // and 14 in turn.
        canvas.SetRect(15, 8, 8, 10);
    }
    CZVTrendCurve& Curve(std::wstring name, std::vector<float> values, float width = 1.0f)
    {
        // The colour is fixed to red so that a pixel check can look for kCanvasRed whichever curve
        // it meets. The reference is into the deque and lives as long as the surface.
        CZVTrendCurve& curve = curves.emplace_back(std::move(name), kCanvasRedRef, width, CZVTrendCurve::kMaximum);
        curve.SetValues(values, 0);
        return curve;
    }
};

TEST(ReportCanvas, PictureLayoutKeepsThePlotAndTheLegendInPlace)
{
    CanvasSurface s;
    CZVTrendPic picture(L"站点-电压有效值-L1 Voltage", L"[V]", 0, 600, 60);
    for (const wchar_t* name : {L"最大值", L"最小值", L"平均值"}) {
        picture.UpdateSummary(s.Curve(name, {1, 2, 3}));
    }
    s.canvas.SetStyle(1);
    s.canvas.SetText(L"2026/03/01 00:00:00 - 2026/03/01 00:10:00");
    const CReportCanvas::Layout layout = s.canvas.ComputeLayout(picture, 1);

    // The value labels take 90 units from the left edge of -10, so the plot begins at 80.
    EXPECT_EQ(layout.plot.left, 80.0) << "90 units of value labels";
    EXPECT_EQ(layout.plot.right, 982.0);
    EXPECT_EQ(layout.plot.Height(), 332.0);
    EXPECT_EQ(layout.title.top, -24.0) << "the band begins 25 units above the rectangle";
    ASSERT_EQ(layout.legend.size(), 3u);
    EXPECT_EQ(layout.legend[2].right, 982.0) << "the last curve's entry stands rightmost";
    // Neighbouring boxes may touch; the 1e-9 only absorbs rounding in the sums of widths.
    EXPECT_LT(layout.legend[0].right, layout.legend[1].left + 1e-9);
    EXPECT_LT(layout.legend[1].right, layout.legend[2].left + 1e-9);
    EXPECT_EQ(layout.legend[0].top, layout.legend[2].top) << "one line";
    EXPECT_FALSE(layout.note.IsEmpty());
    EXPECT_LE(layout.note.right, layout.legend[0].left) << "the note does not run into the legend";
    EXPECT_GT(layout.plot.top, layout.legend[0].bottom);
    EXPECT_FALSE(layout.summary.IsEmpty());
    EXPECT_LE(layout.summary.bottom, 432.0) << "the summary line fits the picture";
    EXPECT_TRUE(s.canvas.ComputeLayout(picture, 0).summary.IsEmpty()) << "style 0 has no summary line";
}

TEST(ReportCanvas, ALegendTooLongForOneLineWraps)
{
    CanvasSurface s;
    CZVTrendPic picture(L"t", L"", 0, 600, 60);
    // Fourteen long names are more than the 902 units between 80 and 982 can hold on one line,
    // which forces the wrap.
    for (int i = 0; i < 14; ++i) {
        picture.UpdateSummary(s.Curve(L"谐波曲线名称 H" + std::to_wstring(i), {1, 2}));
    }
    const CReportCanvas::Layout layout = s.canvas.ComputeLayout(picture, 0);
    ASSERT_EQ(layout.legend.size(), 14u);
    EXPECT_LT(layout.legend[0].top, layout.legend[13].top) << "the first curves stand on the first line";
    for (std::size_t i = 0; i < layout.legend.size(); ++i) {
        const gfx::Rect& box = layout.legend[i];
        EXPECT_GE(box.left, 80.0);
        EXPECT_LE(box.right, 982.0);
        // Equal tops mean the same line, where entries must run left to right without overlap; any
        // other top has to be a lower line. Together the two branches prove reading order without
        // fixing how many entries a line holds.
        if (i > 0 && box.top == layout.legend[i - 1].top) {
            EXPECT_GE(box.left, layout.legend[i - 1].right - 1e-9) << "a line reads in the curves' order: " << i;
        } else if (i > 0) {
            EXPECT_GT(box.top, layout.legend[i - 1].top) << "a new line goes below: " << i;
        }
    }
    EXPECT_GT(layout.plot.top, layout.legend[13].bottom) << "the plot moves down under the legend";
}

TEST(ReportCanvas, AHarmonicLegendWithoutRoomBesideTheTitleKeepsItsOrder)
{
    // A long title leaves no room beside it for H3 to H13: the legend takes a line
    // of its own under the title and still reads H3 first, never H3 under H13.
    CanvasSurface s;
    CZVTrendPic picture(L"Monitoring place of the feeder - Voltage harmonics L1 - 1", L"[V]", 0, 600, 60);
    for (const int order : {3, 5, 7, 9, 11, 13}) {
        picture.UpdateSummary(s.Curve(L"H" + std::to_wstring(order), {1, 2}));
    }
    const CReportCanvas::Layout layout = s.canvas.ComputeLayout(picture, 0);
    ASSERT_EQ(layout.legend.size(), 6u);
    for (std::size_t i = 1; i < layout.legend.size(); ++i) {
        EXPECT_EQ(layout.legend[i].top, layout.legend[0].top) << "one line: " << i;
        EXPECT_GE(layout.legend[i].left, layout.legend[i - 1].right - 1e-9) << i;
    }
    EXPECT_GE(layout.legend[0].top, layout.title.top + 25.0) << "under the title's line";
    // Even on a line of its own the legend stays flush right, its last entry ending at the plot's
    // right edge.
    EXPECT_EQ(layout.legend[5].right, 982.0);
}

// The leftmost and rightmost columns of dark ink (the black of the texts) in a band,
// or {-1, -1} without any.
std::pair<int, int> InkColumns(const gfx::Bitmap& bitmap, int left, int right, int top, int bottom)
{
    // The second member is the last inked column itself, not one past it, so a width in columns is
    // second - first + 1.
    std::pair<int, int> ink{-1, -1};
    // The range is half open and clamped to the bitmap, so callers may pass bounds that reach
    // beyond its edges; passing x and x + 1 tests a single column.
    for (int x = std::max(0, left); x < std::min(bitmap.Width(), right); ++x) {
        for (int y = std::max(0, top); y < std::min(bitmap.Height(), bottom); ++y) {
            const gfx::Color c = bitmap.PixelAt(x, y);
            // All three channels have to be dark. A pure red or blue swatch has one channel at 255
            // and is therefore not taken for text.
            if (c.r < 160 && c.g < 160 && c.b < 160) {
                ink.first = ink.first < 0 ? x : ink.first;
                ink.second = x;
                // One dark pixel settles the column, so the rest of its rows need no reading.
                break;
            }
        }
    }
    return ink;
}

TEST(ReportCanvas, LegendNamesAreDrawnWholeInsideTheirBoxes)
{
    const std::vector<std::wstring> names = {L"Maximum", L"Average", L"L3", L"H13", L"最大值", L"Minimum"};
    // The pictures' legend size and the report pages' (the painter's default).
    for (const int legendSize : {10, 14}) {
        CanvasSurface s;
        s.canvas.SetRect(15, 8, 8, legendSize);
        CZVTrendPic picture(L"t", L"[V]", 0, 600, 60);
        for (const std::wstring& name : names) {
            // Blue curves give blue swatches, which InkColumns ignores, so only the glyphs of the
            // names are measured.
            s.curves.emplace_back(name, 0xFF0000, 1.0f, CZVTrendCurve::kMaximum).SetValues({1, 2}, 0);
            picture.UpdateSummary(s.curves.back());
        }
        const CReportCanvas::Layout layout = s.canvas.ComputeLayout(picture, 0);
        s.canvas.DrawTrendChart(picture, 0);
        ASSERT_EQ(layout.legend.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            const gfx::Rect& box = layout.legend[i];
            // The same name drawn alone, far from any edge, shows the text's whole ink.
            gfx::Bitmap alone(400, 100);
            gfx::Context context(alone);
            context.FillRect(gfx::Rect{0, 0, 400, 100}, gfx::Color{255, 255, 255});
            report::TextStyle style{report::PointFont(L"黑体", legendSize)};
            // Without wrapping the name stays on one line, so its ink width can be compared with
            // the single line in the legend.
            style.wrap = false;
            report::DrawString(context, names[i], gfx::Rect{100, 20, 390, 80}, style);
            const auto whole = InkColumns(alone, 0, 400, 0, 100);
            ASSERT_GE(whole.first, 0) << i;

            // The search begins after the swatch and goes on 20 columns past the box, so that a
            // name running over its right edge is seen instead of being cut off by the search
            // itself.
            const auto drawn = InkColumns(s.bitmap, static_cast<int>(box.left + report::kSwatchWidth),
                                          static_cast<int>(box.right) + 20, static_cast<int>(box.top),
                                          static_cast<int>(std::ceil(box.bottom)));
            const std::string what = platform::WideToUtf8(names[i]) + " at " + std::to_string(legendSize) + " pt";
            ASSERT_GE(drawn.first, 0) << what;
            // Extents are compared, not positions, since the two drawings start at different
            // places. One column of slack covers glyph edges that blend differently at another
            // fractional position.
            EXPECT_NEAR(drawn.second - drawn.first, whole.second - whole.first, 1) << what << ": no glyph cut";
            EXPECT_LT(drawn.second, box.right) << what << ": the ink stays in its box";
            EXPECT_GE(drawn.first, box.left) << what;
        }
    }
}

// On a chart as narrow as a report page's, a time label as wide as a division would
// run into the last one, which ends at the plot's edge: it is left out, and the last
// label stands apart from the one before it.
TEST(ReportCanvas, NoTimeLabelRunsIntoTheLastOne)
{
    // The rectangle is 692 wide here instead of 992, so the time labels have 300 units less to
    // share and crowding shows.
    gfx::Bitmap bitmap{700, 432};
    gfx::Context context{bitmap};
    context.FillRect(gfx::Rect{0, 0, 700, 432}, gfx::Color{255, 255, 255});
    CReportCanvas canvas{context, -10, 1, 692, 332, L"最大值", L"最小值", L"平均值", L"95%概率值", L"最大值时间"};
    canvas.SetRect(15, 8, 8, 10);
    std::deque<CZVTrendCurve> curves;
    CZVTrendPic picture(L"t", L"[V]", 1772323200, 1772323200 + 86400, 60);
    curves.emplace_back(L"c", kCanvasRedRef, 1.0f, CZVTrendCurve::kMaximum).SetValues({1, 2, 3}, 0);
    picture.UpdateSummary(curves.back());
    const CReportCanvas::Layout layout = canvas.ComputeLayout(picture, 0);
    canvas.DrawTrendChart(picture, 0);

    // The runs of ink across the label band, a glyph's side bearing not parting them.
    const int top = static_cast<int>(layout.timeLabels.top);
    const int bottom = static_cast<int>(std::ceil(layout.timeLabels.bottom));
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < bitmap.Width(); ++x) {
        if (InkColumns(bitmap, x, x + 1, top, bottom).first < 0) {
            continue;
        }
        // Columns up to 3 apart belong to one run: ink at 10 and 13 joins across two empty
        // columns, while ink at 10 and 14 gives two runs.
        if (!runs.empty() && x - runs.back().second <= 3) {
            runs.back().second = x;
        } else {
            runs.emplace_back(x, x);
        }
    }
    // With fewer than two runs there would be no neighbours to keep apart, and the call to back()
    // below needs at least one.
    ASSERT_GE(runs.size(), 2u);
    const gfx::Font font = report::PointFont(report::kChartFace, 8);
    // A label holds a date and a time of day, so the wider of the two bounds an honest run. A run
    // wider than that, with 2 columns of slack, can only be labels that have merged.
    const double last = std::max(report::MeasureString(context, L"03/02", font).width,
                                 report::MeasureString(context, L"00:00:00", font).width);
    for (const auto& [left, right] : runs) {
        EXPECT_LE(right - left, last + 2) << "labels run into each other at " << left;
    }
    EXPECT_LE(runs.back().second, layout.plot.right + 1) << "the last label ends at the plot's edge";
}

// Draws a picture of one thick red curve and returns the layout used.
CReportCanvas::Layout Draw(CanvasSurface& s, const std::vector<float>& values)
{
    // The picture is local and ends with this call, while the curve stays in the surface. The
    // width of 3 gives the line a solid core, so a lookup at a truncated pixel position still
    // lands on full colour.
    CZVTrendPic picture(L"t", L"[V]", 0, 600, 60);
    picture.UpdateSummary(s.Curve(L"c", values, 3.0f));
    const CReportCanvas::Layout layout = s.canvas.ComputeLayout(picture, 0);
    s.canvas.DrawTrendChart(picture, 0);
    return layout;
}

double YOf(const CReportCanvas::Layout& layout, double value)
{
    // Maps a value linearly to a bitmap row, larger values higher up. On an axis from 0 to 100
    // with a plot 332 high, 25 gives 0.75 * 332 = 249 rows below plot.top, less 1. The axis ends
    // must differ, or this divides by zero.
    const report::TrendAxis& axis = layout.axis;
    return (1.0 - (value - axis.minimum) / (axis.maximum - axis.minimum)) * layout.plot.Height() + layout.plot.top - 1;
}

TEST(ReportCanvas, CurvesLandWhereTheAxisPutsThem)
{
    CanvasSurface s;
    // 0, 10, ..., 90: a straight rising line over the plot.
    std::vector<float> values;
    for (int i = 0; i < 10; ++i) {
        values.push_back(10.0f * i);
    }
    const CReportCanvas::Layout layout = Draw(s, values);
    const gfx::Rect& plot = layout.plot;
    for (const int i : {2, 5, 7}) {
        // Ten samples span nine intervals, the first on the left edge and the last on the right,
        // so sample i lies at i / 9 of the width.
        const double x = plot.left + plot.Width() * i / 9.0;
        EXPECT_TRUE(gfxtest::PixelNear(s.bitmap, static_cast<int>(x), static_cast<int>(YOf(layout, 10.0 * i)), kCanvasRed, 60))
            << "sample " << i;
    }
    // Halfway across, the rising line is at 45, so the height of 80 is well clear of it and should
    // still show the ground.
    EXPECT_TRUE(gfxtest::PixelNear(s.bitmap, static_cast<int>(plot.left + plot.Width() / 2), static_cast<int>(YOf(layout, 80)),
                                   gfx::Color{255, 255, 255}, 60))
        << "nothing above the line at its middle";
}

TEST(ReportCanvas, SamplesWithoutValueBreakTheLine)
{
    CanvasSurface s;
    const CReportCanvas::Layout layout = Draw(s, {5, 6, 5, 6, kNoCanvasValue, kNoCanvasValue, kNoCanvasValue, 6, 5, 6});
    const gfx::Rect& plot = layout.plot;
    // Takes a fractional sample position, so 0.5 is halfway between the first two samples, where a
    // line from 5 to 6 passes through 5.5. Samples 4 to 6 have no value, which puts position 5.0
    // in the middle of the gap.
    auto pixelAt = [&](double position, double value) {
        return s.bitmap.PixelAt(static_cast<int>(plot.left + plot.Width() * position / 9.0),
                                static_cast<int>(YOf(layout, value)));
    };
    EXPECT_EQ(pixelAt(0.5, 5.5), kCanvasRed) << "drawn between samples with value";
    EXPECT_NE(pixelAt(5.0, 5.5), kCanvasRed) << "nothing drawn across the gap";
    EXPECT_NE(pixelAt(5.0, layout.axis.minimum + 0.01), kCanvasRed) << "the no-value marker is not plotted at the bottom";
}

TEST(ReportCanvas, FlatSingleAndEmptyChartsDrawWithoutFault)
{
    {
        CanvasSurface s;
        const CReportCanvas::Layout layout = Draw(s, {7, 7, 7});
        // Equal values have no span of their own. YOf still works because the layout supplies an
        // axis around them whose ends differ.
        EXPECT_TRUE(layout.axis.flat);
        const int y = static_cast<int>(YOf(layout, 7));
        EXPECT_EQ(s.bitmap.PixelAt(static_cast<int>(layout.plot.left + layout.plot.Width() / 3), y), kCanvasRed)
            << "a level line in the middle";
    }
    {
        CanvasSurface s;
        const CReportCanvas::Layout layout = Draw(s, {42});
        const int y = static_cast<int>(YOf(layout, 42));
        // The lone sample has no neighbour to be joined to, so a point this far to the right is
        // red only if the value is carried across the whole plot.
        EXPECT_EQ(s.bitmap.PixelAt(static_cast<int>(layout.plot.left + layout.plot.Width() * 0.8), y), kCanvasRed)
            << "one sample is a level line across the plot";
    }
    {
        CanvasSurface s;
        // No curves, and a time range and interval of zero: neither drawing nor layout may depend
        // on dividing by them, and the black frame is still expected.
        CZVTrendPic empty(L"空", L"", 0, 0, 0);
        s.canvas.DrawTrendChart(empty, 1);
        const CReportCanvas::Layout layout = s.canvas.ComputeLayout(empty, 1);
        EXPECT_EQ(s.bitmap.PixelAt(static_cast<int>(layout.plot.left), static_cast<int>(layout.plot.top + 50)),
                  (gfx::Color{0, 0, 0})) << "the frame stands";
    }
}

// Whether two bitmaps hold the same pixels; the first that differs named.
::testing::AssertionResult SameCanvasPixels(const gfx::Bitmap& a, const gfx::Bitmap& b)
{
    // Sizes come first, because the loops below use the bounds of the first bitmap to read both.
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return ::testing::AssertionFailure() << "sizes differ";
    }
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (!(a.PixelAt(x, y) == b.PixelAt(x, y))) {
                // The message calls the second bitmap the one drawn alone, so callers pass the
                // stamped or repeated drawing first and the reference second.
                return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is "
                                                     << gfxtest::Describe(a.PixelAt(x, y)) << ", drawn alone "
                                                     << gfxtest::Describe(b.PixelAt(x, y));
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(ReportCanvas, AGridStampedIntoARunOfPicturesGivesThePixelsDrawingItGives)
{
    // Pictures one after another as the picture reporter draws them: alike, with other
    // titles and curves, with a legend that moves the plot down, on a ground that is
    // not the white the lines were first drawn over, and alike again.
    struct Case {
        const char* what;
        int curves;
        const wchar_t* title;
        gfx::Color ground;
    };
    // The order is part of the test, as each case meets the stamp left by the one before. The
    // fourth returns to three curves but on another ground, so matching the plot's place alone
    // would not be enough to reuse stored pixels.
    const Case cases[] = {
        {"the first", 3, L"站点-电压有效值-L1", gfx::Color{255, 255, 255}},
        {"another title and curves", 2, L"站点-频率", gfx::Color{255, 255, 255}},
        {"a legend of two lines", 14, L"站点-谐波", gfx::Color{255, 255, 255}},
        {"another ground", 3, L"站点-电压有效值-L1", gfx::Color{250, 240, 200}},
        {"the first again", 3, L"站点-电压有效值-L2", gfx::Color{255, 255, 255}},
    };
    // Lives outside the loop on purpose: a stamp made anew for each case would have nothing to
    // reuse, and the comparison would prove nothing about reuse.
    CTrendGridStamp stamp;
    for (const Case& c : cases) {
        CanvasSurface stamped;
        CanvasSurface alone;
        CZVTrendPic a(c.title, L"[V]", 0, 86400, 60);
        CZVTrendPic b(c.title, L"[V]", 0, 86400, 60);
        for (int i = 0; i < c.curves; ++i) {
            std::vector<float> values;
            for (int k = 0; k < 700; ++k) {
                // A wave between 215 and 225, shifted by the curve's index so that the curves of a
                // picture do not cover each other.
                values.push_back(static_cast<float>(220.0 + 5.0 * std::sin(k * 0.05 + i)));
            }
            a.UpdateSummary(stamped.Curve(L"曲线 " + std::to_wstring(i), values));
            b.UpdateSummary(alone.Curve(L"曲线 " + std::to_wstring(i), values));
        }
        for (CanvasSurface* s : {&stamped, &alone}) {
            // Both surfaces get the same ground before anything is drawn, since the grid lines
            // blend with what lies under them.
            s->context.FillRect(gfx::Rect{0, 100, 1000, 300}, c.ground);
            s->canvas.SetStyle(1);
            s->canvas.SetText(L"2026/03/01 00:00:00 - 2026/03/02 00:00:00");
        }
        // The stamp has to be attached before DrawTrendChart, and only to this surface; the other
        // one draws its grid directly and serves as the reference.
        stamped.canvas.StampGridWith(stamp, stamped.bitmap);
        stamped.canvas.DrawTrendChart(a, 1);
        alone.canvas.DrawTrendChart(b, 1);
        EXPECT_TRUE(SameCanvasPixels(stamped.bitmap, alone.bitmap)) << c.what;
    }

    // The stamp draws again only where the plot or the pixels under its lines changed.
    gfx::Bitmap bitmap(200, 100);
    int drawn = 0;
    const auto drawLines = [&bitmap, &drawn](const gfx::Rect& plot) {
        // The returned drawing function copies the plot, because the parameter is gone by the time
        // the stamp calls it. The bitmap and the counter are captured by reference and must
        // outlive it.
        return [&bitmap, &drawn, plot] {
            gfx::Context context(bitmap);
            // For the first plot the line lies at 10.25 + 10.3 = 20.55 with a width of 0.6, so it
            // covers only part of pixel row 20 and its colour there depends on the ground.
            report::DrawLine(context, plot.left, plot.top + 10.3, plot.right, plot.top + 10.3,
                             report::Stroke{report::Argb(255, 200, 200, 200), 0.6});
            ++drawn;
        };
    };
    bitmap.Clear(gfx::Color{255, 255, 255});
    const gfx::Rect plot{20.5, 10.25, 180.5, 90.75};
    CTrendGridStamp lines;
    lines.Draw(bitmap, plot, drawLines(plot));
    gfx::Bitmap first(200, 100);
    gfx::Context(first).DrawBitmap(bitmap, 0, 0);
    // Wiping back to white restores the ground the lines were first drawn on, which is the
    // condition for copying them.
    bitmap.Clear(gfx::Color{255, 255, 255});
    lines.Draw(bitmap, plot, drawLines(plot));
    EXPECT_EQ(drawn, 1) << "the same plot on the same ground is copied";
    EXPECT_TRUE(SameCanvasPixels(bitmap, first));
    // Row 20 is the row the line runs through, so this pixel belongs to the ground that the stored
    // lines were blended with.
    bitmap.SetPixel(100, 20, gfx::Color{0, 0, 255});
    lines.Draw(bitmap, plot, drawLines(plot));
    EXPECT_EQ(drawn, 2) << "a pixel under the lines changed";
    const gfx::Rect moved{20.5, 11.25, 180.5, 90.75};
    lines.Draw(bitmap, moved, drawLines(moved));
    EXPECT_EQ(drawn, 3) << "the plot moved";
}

TEST(ReportCanvas, SummaryJoinsTheCaptionsWithoutReadingThemAsFormats)
{
    gfx::Bitmap bitmap(10, 10);
    gfx::Context context(bitmap);
    CReportCanvas canvas(context, 0, 0, 10, 10, L"Max%s", L"Min%d", L"Avg", L"C95", L"Time%n");
    CZVTrendPic picture(L"t", L"", 0, 0, 1);
    // The summary fields are set directly, without curves. The minimum of -0.0001 rounds to zero
    // at three decimals and has to print as 0.000, without a minus sign.
    picture.summaryMax = 231.5f;
    picture.summaryMin = -0.0001f;
    picture.summaryAvg = 229.25f;
    const std::wstring text = canvas.SummaryText(picture);
    // Compares the text only up to the seven characters of the time caption, so the time after it
    // is not tested. If the caption is missing, npos + 7 wraps round to 6 and the shortened text
    // fails the comparison.
    EXPECT_EQ(text.substr(0, text.find(L"Time%n:") + 7), L"Min%d:0.000  Avg:229.250  Max%s:231.500  Time%n:");
}

TEST(ReportCanvas, SummaryLeavesOutWhatThePictureCannotGive)
{
    gfx::Bitmap bitmap(10, 10);
    gfx::Context context(bitmap);
    CReportCanvas canvas(context, 0, 0, 10, 10, L"Max", L"Min", L"Avg", L"C95", L"Time");
    // The curve's kind decides which summary values it can supply: one of maxima gives a maximum
    // and its time, but no minimum or average.
    CZVTrendCurve maxima(L"m", 0, 1, CZVTrendCurve::kMaximum);
    maxima.SetValues({1, 8}, 0);
    CZVTrendPic onlyMaxima(L"t", L"", 0, 60, 60);
    onlyMaxima.UpdateSummary(maxima);
    const std::wstring text = canvas.SummaryText(onlyMaxima);
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the maximum.
    EXPECT_EQ(text.rfind(L"Max:8.000  Time:", 0), 0u) << platform::WideToUtf8(text);
    EXPECT_EQ(text.find(L"Min"), std::wstring::npos) << "no minimum printed as 0";
    EXPECT_EQ(text.find(L"Avg"), std::wstring::npos);

    CZVTrendCurve none(L"n", 0, 1, CZVTrendCurve::kValues);
    none.SetValues({kNoCanvasValue}, 0);
    CZVTrendPic empty(L"t", L"", 0, 60, 60);
    empty.UpdateSummary(none);
    EXPECT_EQ(canvas.SummaryText(empty), L"") << "a picture without any value states none";
}

TEST(ReportCanvas, ChineseAndLatinTextsHaveEveryGlyph)
{
    for (const wchar_t* text : {L"站点-电压有效值-L1", L"最大值时间:2026/03/01 00:20:00", L"[V] 03/01 00:04:00", L"95%概率值"}) {
        EXPECT_EQ(gfx::MissingGlyphCount(text, report::PointFont(L"黑体", 12)), 0);
    }
}

}  // namespace
