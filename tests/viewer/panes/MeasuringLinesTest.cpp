// The measuring lines of a trend row, as a statistic frame lays its viewer out (one
// row filling the waveform's height, a value range in volts): switched on by their
// toolbar command, each lies inside the row's plot and inside the window, its label
// shows the row's value at its level, and a flat series of exactly that value is
// drawn on the line; a second command takes them away again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/viewer/data/BufferredDataManager.h"
#include "lib/viewer/data/RowItem.h"
#include "lib/viewer/panes/ToolBarWithTip.h"
#include "lib/viewer/panes/TracelumeCtrl.h"
#include "lib/viewer/panes/TracelumeTreeCtrl.h"
#include "tests/viewer/data/ViewerDataTestSupport.h"
#include "tests/viewer/panes/PanesTestSupport.h"

namespace {

using namespace tracelume;

constexpr std::int64_t kTrendSamples = 4320;  // three days of one-minute values
constexpr double kRangeLow = 200.0;
constexpr double kRangeHigh = 250.0;
constexpr int kVolts = 3;
constexpr double kLevels[2] = {0.1, 0.9};  // where the lines first stand

// The raw sample at a level of the row's full scale (32 bits), as the lines place it.
std::int64_t RawAt(double level) { return static_cast<std::int64_t>(std::round(4294967295.0 * level)); }

// A pixel of the series' colour (pure blue) in the column, within a pixel of y.
bool SeriesAt(const gfx::Bitmap& picture, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        const gfx::Color pixel = picture.PixelAt(x, y + dy);
        if (pixel.b > 200 && pixel.r < 80 && pixel.g < 80) {
            return true;
        }
    }
    return false;
}

// The viewer of a trend pane: one row filling the waveform's height with two flat
// series, each at the value one line shows at its first level.
struct TrendViewer {
    TrendViewer(int width, int height) : viewer(width, height) {
        row = viewer.view().AddRow(nullptr);
        row->SetRange(kRangeLow, kRangeHigh, kVolts, 3);
        for (int n = 0; n < 2; ++n) {
            sources.emplace_back(std::vector<std::int64_t>(kTrendSamples, RawAt(kLevels[n])));
        }
        for (viewertest::VectorSource& source : sources) {
            IBufferredDataManager* cache = viewer.view().CreateDataManager(&source);
            caches.push_back(cache);
            IRowItemImp* kind = viewer.view().CreateRowImp(kRowKindAnalog);
            kind->SetData(cache);
            row->AddImp(kind);
            CLineStyleInfo style;
            style.m_lineColor = 0xFF0000;  // blue
            row->SetImpStyle(kind, style);
        }
        viewer.view().ShowGrid(0, 0);
        viewer.view().SetDataLength(static_cast<std::uint32_t>(kTrendSamples), 0);
        viewer.view().SetSampleRate(1.0 / 60);
        viewer.view().ZoomAll();
        FillHeight();
    }
    ~TrendViewer() {
        viewer.view().RemoveAllRows();
        for (IBufferredDataManager* cache : caches) {
            cache->Release();
        }
    }
    // The frame gives its row the waveform's whole height after every layout.
    void FillHeight() { row->SetHeight(viewer.wave().Height()); }

    panestest::HeadlessViewer viewer;
    IRowItem* row = nullptr;
    std::vector<viewertest::VectorSource> sources;
    std::vector<IBufferredDataManager*> caches;
};

struct LinesCase {
    const char* name;
    int width;
    int height;
    int zoomSteps;       // zoomed in this many levels after the fit
    int scrollPercent;   // then scrolled along time to this share of the record
    int rowScroll;       // and the rows scrolled down by this many pixels
};

TEST(MeasuringLinesTest, TheToolbarCommandShowsLinesInsideThePlotCarryingTheRowsValues) {
    const LinesCase cases[] = {
        {"first show", 800, 600, 0, 0, 0},
        {"zoomed in and scrolled along time", 800, 600, 3, 50, 0},
        {"the rows scrolled down to their end", 800, 600, 0, 0, 20},
        {"the narrow pane of a 1280 x 720 screen", 975, 520, 0, 0, 0},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        TrendViewer t(c.width, c.height);
        CTracelumeCtrl& wave = t.viewer.wave();
        for (int i = 0; i < c.zoomSteps; ++i) {
            wave.ZoomIn();
        }
        if (c.scrollPercent > 0) {
            wave.SetScrollPosition(false, wave.GetScrollPosition() + (wave.GetTimePerDivision() * kTrendSamples * 60 *
                                                                      c.scrollPercent / 100));
            ASSERT_GT(wave.GetScrollPosition(), 0);
        }
        t.FillHeight();
        if (c.rowScroll > 0) {
            wave.SetScrollPosition(true, c.rowScroll);
        }
        ASSERT_EQ(t.viewer.view().Tree().GetScrollPosition(), c.rowScroll);
        ASSERT_FALSE(wave.MeasureLinesShown());
        const gfx::Bitmap series = wave.Render();
        ASSERT_TRUE(wave.OnCommand(kCmdMeasureLines));
        ASSERT_TRUE(wave.MeasureLinesShown());
        const gfx::Bitmap picture = wave.Render();
        ASSERT_FALSE(picture.IsEmpty());

        const int rowTop = -t.viewer.view().Tree().GetScrollPosition();
        const int plotTop = rowTop + 4;
        const int plotBottom = rowTop + t.row->GetHeight() - 4;
        const std::wstring values[2] = {L"205.000 V", L"245.000 V"};
        for (int n = 0; n < 2; ++n) {
            const int y = wave.MeasureLinePixel(n);
            EXPECT_GE(y, std::max(plotTop, 0)) << "line " << n + 1 << " above the plot or the window";
            EXPECT_LE(y, std::min(plotBottom, wave.Height() - 1))
                << "line " << n + 1 << " below the plot or the window";
            EXPECT_EQ(wave.MeasureLineValue(n), values[n]) << "line " << n + 1;
            if (y < 0 || y >= wave.Height()) {
                continue;
            }
            // The dashed line across the width, drawn over the series it measures.
            int lineDots = 0;
            for (int x = 0; x < wave.Width(); ++x) {
                const gfx::Color pixel = picture.PixelAt(x, y);
                lineDots += pixel.r < 40 && pixel.g < 40 && pixel.b < 40 ? 1 : 0;
            }
            EXPECT_GT(lineDots, wave.Width() / 4) << "line " << n + 1 << " is not drawn across the waveform";
            // The series of the line's value, drawn before the lines, lies on it.
            int onLine = 0;
            int columns = 0;
            for (int x = 10; x < wave.Width() - 10; x += 7) {
                ++columns;
                onLine += SeriesAt(series, x, y) ? 1 : 0;
            }
            EXPECT_GT(onLine, columns * 3 / 4) << "line " << n + 1 << " does not lie on the data of its value";
        }
        EXPECT_LT(wave.MeasureLinePixel(1), wave.MeasureLinePixel(0)) << "the upper line measures the higher value";

        ASSERT_TRUE(wave.OnCommand(kCmdMeasureLines));
        EXPECT_FALSE(wave.MeasureLinesShown());
        const gfx::Bitmap without = wave.Render();
        int dark = 0;
        const int y = wave.MeasureLinePixel(1);
        for (int x = 0; x < wave.Width(); ++x) {
            const gfx::Color pixel = without.PixelAt(x, y >= 0 ? y : 0);
            dark += pixel.r < 40 && pixel.g < 40 && pixel.b < 40 ? 1 : 0;
        }
        EXPECT_EQ(dark, 0) << "the lines stay after the second command";
    }
}

// Two clicks on the button in quick succession come as a press and a double click:
// each one answers, the lines shown and taken away again.
TEST(MeasuringLinesTest, AQuickSecondClickOnTheButtonTakesTheLinesAway) {
    TrendViewer t(800, 600);
    CToolBarWithTip& toolbar = t.viewer.view().ToolBar();
    const gfx::Rect button = toolbar.ButtonRect(kCmdMeasureLines);
    ASSERT_FALSE(button.IsEmpty());
    MouseEvent event;
    event.x = static_cast<int>(button.left + button.Width() / 2);
    event.y = static_cast<int>(button.top + button.Height() / 2);
    const MouseEvent::Kind clicks[][2] = {{MouseEvent::LeftDown, MouseEvent::LeftUp},
                                          {MouseEvent::LeftDouble, MouseEvent::LeftUp}};
    const bool shownAfter[] = {true, false};
    for (int click = 0; click < 2; ++click) {
        for (const MouseEvent::Kind kind : clicks[click]) {
            event.kind = kind;
            toolbar.OnMouse(event);
        }
        EXPECT_EQ(t.viewer.wave().MeasureLinesShown(), shownAfter[click]) << "after click " << click + 1;
    }
}

}  // namespace
