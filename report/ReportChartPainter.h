#pragma once
// CReportChartPainter: the painter of the bar charts of a report: the harmonic bar
// chart (one group of bars per harmonic order, one coloured bar per statistic) and
// the statistic bar chart of the alarm counts (eight intervals of the report
// period, a bar per curve in each, with a line of totals).
// It draws on a context it is given into its chart rectangle and owns nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Context.h"
#include "report/ZVHarmPic.h"
#include "report/ZVTrendPic.h"

class CReportChartPainter {
public:
    // The computed harmonic chart: axis, plot and every bar.
    struct HarmBar {
        gfx::Rect rect;
        gfx::Color color;
        std::size_t group = 0;
        std::size_t bar = 0;
    };
    struct HarmLayout {
        gfx::Rect title;
        std::vector<gfx::Rect> legend;  // one box per legend item
        gfx::Rect unit;
        gfx::Rect plot;
        double maximum = 0.0;
        double minimum = 0.0;
        double step = 0.0;
        int upperDecimals = 2;  // of the six upper labels; the bottom one has one decimal
        std::vector<gfx::Rect> groups;  // the plot's share of each group
        std::vector<HarmBar> bars;
    };

    void Set(gfx::Context* graphics, double x, double width, double y, double height);
    void Reset() { m_Graphics = nullptr; }
    bool IsSet() const { return m_Graphics != nullptr; }

    // --- The harmonic bar chart; a non-zero percent flag fixes the axis to 0-120
    HarmLayout ComputeHarmLayout(const CZVHarmPic& chart, int percent);
    void DrawHarmBarChart(const CZVHarmPic& chart, int percent);
    // The texts of the value labels, top to bottom (seven).
    static std::vector<std::wstring> HarmAxisLabels(const HarmLayout& layout, int percent);

    // --- The statistic bar chart of counts (the alarms of each eighth of the report
    // period): one bar per curve in each interval, side by side, on a whole-number
    // axis from 0 that just holds the highest count; the totals of the curves on a
    // line of their own under the time labels.
    struct BarAxis {
        double top = 1.0;   // the highest label
        int divisions = 1;  // whole steps of top / divisions from 0
    };
    struct CountBar {
        gfx::Rect rect;
        gfx::Color color;
        std::size_t curve = 0;
        std::size_t interval = 0;
    };
    struct BarLayout {
        gfx::Rect title;
        std::vector<gfx::Rect> legend;  // one box per curve: swatch, name and the gap after it
        gfx::Rect unit;
        gfx::Rect plot;
        BarAxis axis;
        std::vector<gfx::Rect> valueLabels;  // bottom up, one per division line
        gfx::Rect timeLabels;                // the band under the plot
        gfx::Rect totals;
        std::vector<CountBar> bars;
    };
    static constexpr std::size_t kBarIntervals = 8;

    // Returns 1 when drawn, 0 without a surface.
    int DrawBarChart(const CZVTrendPic& picture);
    BarLayout ComputeBarLayout(const CZVTrendPic& picture);
    static void GetChartExtremes(const CZVTrendPic& picture, double& maximum, double& minimum,
                                 std::size_t& longest);
    // The axis of counts up to `maximum`: a whole step, at most six of them, the top
    // above the highest count.
    static BarAxis BarCountAxis(double maximum);
    // "name:total " of every curve, each value truncated toward zero before it is added.
    static std::wstring BarTotalsText(const CZVTrendPic& picture);

private:
    gfx::Context* m_Graphics = nullptr;
    double m_X = 0.0;
    double m_Width = 0.0;
    double m_Y = 0.0;
    double m_Height = 0.0;
};
