#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "ReportTestSupport.h"
#include "core/TextJoin.h"
#include "platform/base/Encoding.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/VectorDrawing.h"
#include "report/ITICImpl.h"
#include "report/ImageReporter.h"
#include "report/ReportConfig.h"
#include "report/RtfReportText.h"
#include "tests/gfx/PixelAssert.h"
#include "tests/support/TempDir.h"
#include "tools/gen/ComtradeRecord.h"
#include "tools/gen/SampleSite.h"

namespace {

using Region = CITICImpl::Region;

constexpr gfx::Color kRed{255, 0, 0};
constexpr gfx::Color kYellow{255, 255, 0};
constexpr gfx::Color kBlue{0, 0, 255};

CITICImpl MakeChart()
{
    return CITICImpl(L"持续时间(ms)", L"电压幅值(%)", L"事件数", L"越限数");
}

TEST(ITIC, RegionsOfTheToleranceCurveAreClosedAtTheirLimits)
{
    struct Case {
        std::int32_t duration;
        float magnitude;
        Region region;
    };
    const Case cases[] = {
        {100, 125, Region::Above},   {1000, 115, Region::Above}, {1000, 105, Region::Inside},
        {100, 60, Region::Below},    {2, 161, Region::Above},    {2, 159, Region::Inside},
        {1, 179, Region::Inside},    {3, 121, Region::Above},    {3, 119, Region::Inside},
        {500, 111, Region::Above},   {499, 115, Region::Inside}, {500, 79, Region::Below},
        {499, 75, Region::Inside},   {20, 69, Region::Below},    {19, 1, Region::Inside},
        {10000, 85, Region::Below},  {9999, 85, Region::Inside}, {86400000, 89, Region::Below},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CITICImpl::Classify(c.duration, c.magnitude), c.region) << c.duration << " ms at " << c.magnitude;
    }
    const CITICImpl chart = MakeChart();
    const std::vector<std::int32_t> durations = {100, 1000, 1000, 100, 3, 500};
    const std::vector<float> magnitudes = {125, 115, 105, 60, 130, 112};
    EXPECT_EQ(chart.CountEvents(1, durations, magnitudes), 6);
    EXPECT_EQ(chart.CountEvents(2, durations, magnitudes), 4) << "3 ms and 500 ms count";
    EXPECT_EQ(chart.CountEvents(3, durations, magnitudes), 0);
    EXPECT_EQ(chart.CountEvents(1, {}, {}), 0);
    EXPECT_EQ(chart.CountEvents(1, {1, 2}, {1}), 0) << "lists of other lengths";
}

TEST(ITIC, TheTimeAxisReachesTheLongestEvent)
{
    struct Case {
        std::int32_t longest;
        int decades;
        bool widened;
    };
    for (const Case c : {Case{100, 4, false}, Case{9999, 4, false}, Case{10000, 4, true}, Case{10001, 5, true},
                         Case{123456, 6, true}, Case{0, 4, false}, Case{-5, 4, false},
                         Case{std::numeric_limits<std::int32_t>::max(), 10, true}}) {
        CITICImpl chart = MakeChart();
        EXPECT_EQ(chart.GetDecade(c.longest), c.widened) << c.longest;
        EXPECT_EQ(chart.GetDecades(), c.decades) << c.longest;
        const gfx::Rect plot = CITICImpl::PlotArea(700, 500);
        if (c.longest > 0) {
            EXPECT_LE(chart.EventPosition(plot, c.longest, 100).x, plot.right) << c.longest << " lies on the axis";
        }
    }
}

TEST(ITIC, EventsAreKeptOneByOneAndUnplaceableOnesLeftOut)
{
    CITICImpl chart = MakeChart();
    EXPECT_FALSE(chart.AddEvents({}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(chart.AddEvents({{100, 125}, {100, 60}, {0, 50}, {-80, 50}, {200, nan},
                                 {200, std::numeric_limits<float>::infinity()}, {1000, 115}}));
    EXPECT_EQ(chart.GetDurations(), (std::vector<std::int32_t>{100, 100, 1000})) << "equal durations are two events";
    EXPECT_EQ(chart.GetLeftOutCount(), 4u);
    // The legend counts the events placed and, beside them, those read but not
    // placed: those left out and those counted without being handed over.
    EXPECT_EQ(chart.LegendText(), L"事件数:3 越限数:2 ");
    chart.SetNotPlacedText(L"已读未标示数");
    EXPECT_EQ(chart.LegendText(), L"事件数:3 越限数:2 已读未标示数:4 ");
    chart.AddNotPlaced(2);
    EXPECT_EQ(chart.LegendText(), L"事件数:3 越限数:2 已读未标示数:6 ");
    EXPECT_EQ(chart.GetLongestDuration(), 1000);
    EXPECT_EQ(chart.Release(), 1);
    EXPECT_TRUE(chart.GetDurations().empty());
    EXPECT_EQ(chart.LegendText(), L"事件数:0 越限数:0 已读未标示数:0 ");
}

TEST(ITIC, EventsAreDrawnInTheColourOfTheirRegion)
{
    CITICImpl chart = MakeChart();
    const std::vector<CIticEvent> events = {{100, 125}, {1000, 105}, {100, 60}, {15000, 85}, {2, 170}, {50, 400}};
    chart.AddEvents(events);
    chart.SetShowLabels(1);
    chart.GetDecade(15000);
    gfx::Bitmap bitmap(700, 500);
    {
        gfx::Context dc(bitmap);
        EXPECT_EQ(chart.Draw(dc, 700, 500), 1);
    }
    const gfx::Rect plot = CITICImpl::PlotArea(700, 500);
    const std::vector<gfx::Color> colors = {kRed, kBlue, kYellow, kYellow, kRed, kRed};
    for (std::size_t i = 0; i < events.size(); ++i) {
        const gfx::Point p = chart.EventPosition(plot, events[i].duration, events[i].magnitude);
        EXPECT_TRUE(gfxtest::PixelNear(bitmap, static_cast<int>(p.x), static_cast<int>(p.y), colors[i], 0))
            << events[i].duration << " ms at " << events[i].magnitude << " %";
    }
    EXPECT_EQ(chart.EventPosition(plot, 50, 400).y, plot.top) << "held to the plot";
    EXPECT_TRUE(gfxtest::PixelNear(bitmap, 5, 250, gfx::Color{229, 229, 229}, 0)) << "the ground";
    EXPECT_EQ(gfx::MissingGlyphCount(chart.LegendText() + L"持续时间(ms) 电压幅值(%) X:(ms)", gfx::Font{L"宋体", 14}), 0);

    // Without labels neither the legend nor the events are drawn.
    CITICImpl bare = MakeChart();
    bare.AddEvents(events);
    bare.SetShowLabels(0);
    gfx::Bitmap plain(700, 500);
    {
        gfx::Context dc(plain);
        bare.Draw(dc, 700, 500);
    }
    const gfx::Point p = bare.EventPosition(plot, 100, 60);
    EXPECT_FALSE(gfxtest::PixelNear(plain, static_cast<int>(p.x), static_cast<int>(p.y), kYellow, 0));
}

// Events whose marks fall on one another exactly (a site's repeated event) are drawn
// once, the first event's on top as when each is drawn: the chart of tens of thousands
// of records holds no more drawing than that of the marks seen.
TEST(ITIC, EqualMarksAreDrawnOnceWithTheFirstOnTop)
{
    // The first and last events are one mark inside the curve; the second, 2 % higher,
    // lies above it, a few pixels up, under the first.
    const CIticEvent inside{1000, 110.0f, CIticEvent::Kind::Swell};
    const CIticEvent above{1000, 112.0f, CIticEvent::Kind::Swell};
    std::vector<CIticEvent> repeated = {inside, above};
    repeated.insert(repeated.end(), 2000, inside);
    struct Case {
        const char* name;
        std::vector<CIticEvent> events;
    };
    const Case cases[] = {{"each once", {inside, above}}, {"the first repeated 2000 times", repeated}};
    std::vector<std::size_t> operations;
    for (const Case& c : cases) {
        CITICImpl chart = MakeChart();
        chart.AddEvents(c.events);
        chart.SetShowLabels(1);
        gfx::Bitmap bitmap(700, 500);
        {
            gfx::Context dc(bitmap);
            chart.Draw(dc, 700, 500);
        }
        const gfx::Rect plot = CITICImpl::PlotArea(700, 500);
        const gfx::Point first = chart.EventPosition(plot, inside.duration, inside.magnitude);
        ASSERT_NE(first.y, chart.EventPosition(plot, above.duration, above.magnitude).y) << c.name;
        EXPECT_TRUE(gfxtest::PixelNear(bitmap, static_cast<int>(first.x), static_cast<int>(first.y), kBlue, 0))
            << c.name << ": the first event's mark, inside the curve, is on top";
        EXPECT_EQ(chart.GetDurations().size(), c.events.size()) << c.name << ": every event is kept and counted";
        const gfx::Recording picture = chart.DrawPicture(700, 500);
        operations.push_back(picture.Vectors()->Ops().size());
    }
    EXPECT_EQ(operations[1], operations[0]) << "2000 equal marks are drawn as one";
}

// Each kind of event has a mark of its own shape, 10 pixels across (more than 7 at any
// scale the reports print it), in its region's colour with a dark outline, and the
// key above the plot names the shapes.
TEST(ITIC, EachKindOfEventHasAMarkOfItsOwnShape)
{
    using Kind = CIticEvent::Kind;
    constexpr gfx::Color kGround{229, 229, 229};
    // Where the mark's corners and the middle of its sides lie (the pixels 4 from its
    // centre): inked or the chart's ground.
    struct Case {
        Kind kind;
        const char* name;
        bool topCorners;
        bool bottomCorners;
        bool middleOfSides;
    };
    const Case cases[] = {
        {Kind::Swell, "swell (a triangle pointing up)", false, true, false},
        {Kind::Dip, "dip (a triangle pointing down)", true, false, false},
        {Kind::Interruption, "interruption (a square)", true, true, true},
        {Kind::Other, "other (a diamond)", false, false, true},
    };
    for (const Case& c : cases) {
        CITICImpl chart = MakeChart();
        chart.AddEvents({{1000, 150, c.kind}});
        gfx::Bitmap bitmap(700, 500);
        {
            gfx::Context dc(bitmap);
            chart.Draw(dc, 700, 500);
        }
        const gfx::Point p = chart.EventPosition(CITICImpl::PlotArea(700, 500), 1000, 150);
        const int x = static_cast<int>(p.x);
        const int y = static_cast<int>(p.y);
        const auto inked = [&](int dx, int dy) { return !(bitmap.PixelAt(x + dx, y + dy) == kGround); };
        EXPECT_TRUE(gfxtest::PixelNear(bitmap, x, y, kRed, 0)) << c.name << ": above the curve";
        EXPECT_EQ(inked(-4, -4) && inked(4, -4), c.topCorners) << c.name;
        EXPECT_EQ(inked(-4, 4) && inked(4, 4), c.bottomCorners) << c.name;
        EXPECT_EQ(inked(-4, 0) && inked(4, 0), c.middleOfSides) << c.name;
        int widest = 0;
        for (int dy = -6; dy <= 6; ++dy) {
            int row = 0;
            for (int dx = -6; dx <= 6; ++dx) {
                row += inked(dx, dy) ? 1 : 0;
            }
            widest = std::max(widest, row);
        }
        EXPECT_GE(widest, 7) << c.name;
        EXPECT_FALSE(inked(-6, 0) || inked(6, 0) || inked(0, -6) || inked(0, 6)) << c.name << ": its box, no more";
    }

    // With the names of the kinds, a key shows them above the plot.
    CITICImpl chart = MakeChart();
    chart.SetKindNames({L"电压暂升", L"电压暂降", L"短时中断", L"其他事件"});
    gfx::Bitmap keyed(700, 500);
    gfx::Bitmap bare(700, 500);
    {
        gfx::Context dc(keyed);
        chart.Draw(dc, 700, 500);
        gfx::Context plain(bare);
        MakeChart().Draw(plain, 700, 500);
    }
    const int top = static_cast<int>(CITICImpl::PlotArea(700, 500).top);
    const auto differing = [&](int fromY, int toY) {
        int count = 0;
        for (int y = fromY; y < toY; ++y) {
            for (int x = 0; x < 700; ++x) {
                count += keyed.PixelAt(x, y) == bare.PixelAt(x, y) ? 0 : 1;
            }
        }
        return count;
    };
    EXPECT_GT(differing(top + 18, top + 39), 300) << "the key's marks and names";
    EXPECT_EQ(differing(0, top + 18) + differing(top + 39, 500), 0) << "the key stands in its row alone";
    EXPECT_EQ(gfx::MissingGlyphCount(L"电压暂升电压暂降短时中断其他事件", gfx::Font{L"宋体", 14}), 0);
}

// Records of transient events whose L1 voltage RMS is `magnitude` % of a 100 V nominal.
struct EventRecord {
    int kind;
    int duration;
    double magnitude;
};

void WriteEvents(const std::filesystem::path& folder, const std::vector<EventRecord>& records, int hour)
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        const gen::DateTime first{2023, 4, 5, hour, 15, static_cast<int>(i), 0};
        ASSERT_TRUE(gen::WriteComtradeEvent(folder / "COMTRADE" / "001" / gen::ComtradeRecordName("TR", first),
                                            records[i].kind, records[i].duration, records[i].magnitude, first));
    }
}

struct IticFixture {
    testsupport::TempDir dir;
    CReportConfig config;
    reporttest::FixedModel model;
    ImageReporter reporter;

    explicit IticFixture(const wchar_t* nominal, const wchar_t* start = L"2023-04-05 10:00:00.000",
                         const wchar_t* end = L"2023-04-05 11:00:00.000")
    {
        BasicInfo record;
        record.startText = start;
        record.endText = end;
        record.voltageText = nominal;
        EXPECT_EQ(reporter.Init(platform::FromPath(dir.Path()), 1, &record, &config, &model, &model, &model, 0), 1);
    }
};

TEST(ITIC, EventsOfAGeneratedComtradeSetLandInTheirRegions)
{
    IticFixture f(L"100");
    const std::vector<EventRecord> inside = {
        {1, 100, 125},  // swell: its highest RMS, above the curve
        {1, 1000, 115}, // above
        {1, 1000, 105}, // inside
        {2, 100, 60},   // dip: its lowest RMS, below
        {2, 100, 90},   // the same duration again: a point of its own, inside
        {3, 1000, 5},   // interruption, below
        {2, 15000, 85}, // beyond 10 s: below the 90 % line
        {2, -80, 50},   // a record shorter than the cycles around an event: no usable duration
        {4, 100, 100},  // inrush current: not a voltage event
    };
    WriteEvents(f.dir.Path(), inside, 10);
    WriteEvents(f.dir.Path(), {{1, 100, 200}}, 12);  // outside the report's span

    const std::vector<CIticEvent> events = f.reporter.CollectIticEvents();
    ASSERT_EQ(events.size(), 8u) << "the inrush record and the record out of span give no event";
    const std::vector<std::int32_t> durations = {100, 1000, 1000, 100, 100, 1000, 15000, -80};
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].duration, durations[i]) << i;
        EXPECT_NEAR(events[i].magnitude, inside[i].magnitude, 0.2) << i;
    }

    CITICImpl chart = MakeChart();
    chart.AddEvents(events);
    EXPECT_EQ(chart.GetLeftOutCount(), 1u);
    EXPECT_EQ(chart.CountEvents(1, chart.GetDurations(), chart.GetMagnitudes()), 7);
    EXPECT_EQ(chart.CountEvents(2, chart.GetDurations(), chart.GetMagnitudes()), 2);
    std::vector<Region> regions;
    for (std::size_t i = 0; i < chart.GetDurations().size(); ++i) {
        regions.push_back(CITICImpl::Classify(chart.GetDurations()[i], chart.GetMagnitudes()[i]));
    }
    EXPECT_EQ(regions, (std::vector<Region>{Region::Above, Region::Above, Region::Inside, Region::Below,
                                            Region::Inside, Region::Below, Region::Below}));

    // The saved picture shows them, with the time axis widened to 100 s.
    const std::filesystem::path file = f.dir.Path() / "out" / "itic.png";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(f.reporter.BuildIticPicture(platform::FromPath(file)), 1);
    const gfx::Bitmap picture = gfx::Bitmap::LoadPng(file);
    ASSERT_EQ(picture.Width(), 700);
    // The event it could not place is named below the chart.
    const std::wstring note = f.reporter.GetIticNote();
    EXPECT_NE(note.find(L"TR_20230405_101507_000.CFG"), std::wstring::npos) << platform::WideToUtf8(note);
    ASSERT_EQ(picture.Height(), 500 + CITICImpl::NoteHeight(note, 700));
    chart.GetDecade(15000);
    EXPECT_EQ(chart.GetDecades(), 5);
    const gfx::Rect plot = CITICImpl::PlotArea(700, 500);
    const gfx::Point swell = chart.EventPosition(plot, 100, events[0].magnitude);
    EXPECT_TRUE(gfxtest::PixelNear(picture, static_cast<int>(swell.x), static_cast<int>(swell.y), kRed, 0));
    const gfx::Point longDip = chart.EventPosition(plot, 15000, events[6].magnitude);
    EXPECT_TRUE(gfxtest::PixelNear(picture, static_cast<int>(longDip.x), static_cast<int>(longDip.y), kYellow, 0));
}

TEST(ITIC, WithoutANominalVoltageNoEventIsPlaced)
{
    IticFixture f(L"0");
    WriteEvents(f.dir.Path(), {{2, 100, 60}, {1, 100, 125}}, 10);
    const std::vector<CIticEvent> events = f.reporter.CollectIticEvents();
    ASSERT_EQ(events.size(), 2u);
    CITICImpl chart = MakeChart();
    EXPECT_FALSE(chart.AddEvents(events));
    EXPECT_EQ(chart.GetLeftOutCount(), 2u) << "never plotted at infinity";
}

// The sample folder's two voltage events: a dip on L2 to about 138 V (63 % of its
// 220 V) and a swell on L3 to about 249 V (113 %), while L1 stays near 220 V. Each
// lies where its worst phase puts it, in its region's colour; none lies near 100 %,
// where the L1 voltage would have put both.
TEST(ITIC, TheSamplesVoltageEventsLieWhereTheirWorstPhasePutsThem)
{
    IticFixture f(L"220", L"2026-11-02 00:00:00.000", L"2026-11-05 00:00:00.000");
    ASSERT_TRUE(gen::WriteSampleComtrade(f.dir.Path()));
    const std::vector<CIticEvent> events = f.reporter.CollectIticEvents();
    ASSERT_EQ(events.size(), 2u) << "the inrush current is no voltage event";
    struct Case {
        const char* name;
        CIticEvent::Kind kind;
        std::int32_t duration;
        double percent;
        gfx::Color color;
    };
    const Case cases[] = {
        {"the L2 dip to 138 V", CIticEvent::Kind::Dip, 120, 63.0, kYellow},
        {"the L3 swell to 249 V", CIticEvent::Kind::Swell, 40, 113.0, kBlue},
    };
    const std::filesystem::path file = f.dir.Path() / "out" / "itic.png";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(f.reporter.BuildIticPicture(platform::FromPath(file)), 1);
    // Every record read and every voltage event placed: the note names the inrush
    // current, read but not placed, alone.
    EXPECT_EQ(f.reporter.GetIticNote(), FillCountedText(CRtfReportText::Instance().Text(RtfSection::ComtradeEvent,
                                                                                        "CurrentNotPlaced"),
                                                        1, {L"1"}));
    const gfx::Bitmap picture = gfx::Bitmap::LoadPng(file);
    const CITICImpl chart = MakeChart();
    const gfx::Rect plot = CITICImpl::PlotArea(700, 500);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(events[i].kind, c.kind) << c.name;
        EXPECT_EQ(events[i].duration, c.duration) << c.name;
        EXPECT_NEAR(events[i].magnitude, c.percent, 1.0) << c.name;
        const gfx::Point mark = chart.EventPosition(plot, c.duration, static_cast<float>(c.percent));
        EXPECT_TRUE(gfxtest::PixelNear(picture, static_cast<int>(mark.x), static_cast<int>(mark.y), c.color, 0))
            << c.name;
        for (const float l1 : {99.0f, 100.0f, 101.0f, 102.0f}) {
            const gfx::Point wrong = chart.EventPosition(plot, c.duration, l1);
            EXPECT_FALSE(gfxtest::PixelNear(picture, static_cast<int>(wrong.x), static_cast<int>(wrong.y), c.color, 0))
                << c.name << " at " << l1 << " %";
        }
    }
}

}  // namespace
