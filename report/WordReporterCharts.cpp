// The chart pages of CWordReporter: the harmonic bar chart pages, and the trend
// section with one page per configured trend item and pages of three harmonic trend
// charts per configured harmonic trend item.

#include <array>

#include "core/ColorPicker.h"
#include "platform/base/Encoding.h"
#include "platform/base/Hourglaze.h"
#include "report/PicOutputDataMgr.h"
#include "report/ReportConfig.h"
#include "report/ReportPageCanvas.h"
#include "report/SeriesStatistics.h"
#include "report/TrendItemSeries.h"
#include "report/WordReporter.h"
#include "report/ZVHarmPic.h"
#include "terminal/DataModel.h"

namespace {

// The statistic word of a query for the item's own value (no maximum, minimum or average).
constexpr std::uint32_t kOwnStatistic = 4;
// Used for the harmonic trend curves: each of them queries the average of its order, not the
// order's own value.
constexpr std::uint32_t kAverageStatistic = 2;

// Packs a colour with red in the lowest byte, then green, then blue: RGB(29, 122, 87) gives
// 0x577A1D. Nothing masks the arguments, so a component above 255 would spill into its neighbour.
constexpr std::uint32_t RGB(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return r | (g << 8) | (b << 16);
}
// Curves of a harmonic trend chart, by position of the order in its list.
constexpr std::uint32_t kOrderColors[] = {kTrendRed,        kTrendGreen,       kTrendBlue,
                                          RGB(29, 122, 87), RGB(133, 64, 208), RGB(181, 163, 91)};

std::wstring GraphText(const char* key)
{
    return CRtfReportText::Instance().Text(RtfSection::TrendGraph, key);
}

std::wstring MakingText(const char* key, const std::wstring& name)
{
    return CRtfReportText::Instance().Text(RtfSection::Global, key) + L":" + name + L".";
}

}  // namespace

// --- Harmonic bar chart pages

bool CWordReporter::HarmonicsAvailable(bool current) const
{
    // Looks at the source that belongs to the quantity, index 1 for current and 0 for voltage, so
    // one page can be available while the other is not.
    return HoldsHarmonicOrders(GetCurrentModel(), m_HarmSources[current ? 1 : 0]);
}

std::wstring CWordReporter::HarmPageHeading(bool current, const std::wstring& title) const
{
    if (!HarmonicsFromHarmonicItems(current)) {
        return title;
    }
    const RtfSection section = current ? RtfSection::AHarm : RtfSection::VHarm;
    // The note on a line of its own under the title.
    return title + L"\n" + CRtfReportText::Instance().Text(section, "FromHarmonics");
}

// Builds the bar chart of one phase, counted from 0 and labelled from L1. Each harmonic order
// becomes one group of four bars, and each bar condenses a whole series of the period into a
// single number.
CZVHarmPic CWordReporter::BuildHarmChart(bool current, int phase) const
{
    std::uint32_t maxColor = kTrendRed;
    std::uint32_t minColor = kTrendGreen;
    std::uint32_t avgColor = kTrendBlue;
    CColorPicker colors;
    // All three colours are set back together when either call fails, so a read that stopped
    // halfway cannot leave configured and default colours mixed.
    if (colors.Open(L"Harmonic") == 0 || colors.GetHarmColors(maxColor, minColor, avgColor) == 0) {
        maxColor = kTrendRed;
        minColor = kTrendGreen;
        avgColor = kTrendBlue;
    }
    // The positions in this list, 0 to 3, are the ones handed to AddValue below. Reordering the
    // entries without changing those numbers would put bars under the wrong caption and colour.
    std::vector<CZVPicItem> items = {{maxColor, GraphText("MaxValue")},
                                     {minColor, GraphText("MinValue")},
                                     {avgColor, GraphText("AvgValue")},
                                     {RGB(185, 122, 87), GraphText("C95Value")}};
    CZVHarmPic picture(L"L" + std::to_wstring(phase + 1), current ? L"[A]" : L"[%]", std::move(items));
    // This check has to come before the phase is converted to an unsigned list index: a phase of
    // -1 would wrap and select the list before the intended one. The caller gets a chart without
    // values instead.
    if (phase < 0 || phase > 2) {
        return picture;
    }
    const std::size_t list = (current ? kHarmCurrent : kHarmVoltage) + static_cast<std::size_t>(phase);
    for (int i = 0; i < kHarmOrders; ++i) {
        // A list holds three series per order, in the sequence maximum, minimum, average. For i =
        // 4, the bar group labelled 5, these are series 12, 13 and 14.
        const std::size_t first = 3 * static_cast<std::size_t>(i);
        const std::vector<float>& average = Series(list, first + 2);
        CZVHarmSeries series(std::to_wstring(i + 1));
        series.AddValue(SeriesMax(Series(list, first)), 0);
        series.AddValue(SeriesMin(Series(list, first + 1)), 1);
        series.AddValue(SeriesMean(average), 2);
        // The 95 % value is taken from the same series as the mean, the averages, and not from the
        // maxima. It can therefore lie well below the first bar.
        series.AddValue(GetCP95(average), 3);
        picture.AddValues(series);
    }
    return picture;
}

int CWordReporter::WriteHarmChartPage(bool current, const std::wstring& caption)
{
    // Tested before BeginPage, so missing harmonics leave no empty page behind and do not set
    // m_PageFailed.
    if (!HarmonicsAvailable(current)) {
        return 0;
    }
    if (m_Canvas->BeginPage(static_cast<std::uint32_t>(GetCounter()), PageHeader(HarmPageHeading(current, caption))) ==
        0) {
        m_PageFailed = true;
        return 0;
    }
    for (int phase = 0; phase < 3; ++phase) {
        const CZVHarmPic chart = BuildHarmChart(current, phase);
        // The axis follows the values: a fixed 0-120 % axis would flatten the small
        // ratios of the harmonic groups to nothing.
        if (!Placed(m_Canvas->DrawHarmonicPage({&chart}, 0, phase + 1))) {
            return 0;
        }
    }
    return FinishPage(true) ? 1 : 0;
}

int CWordReporter::WriteHarmVoltageChartPage(const std::wstring& caption)
{
    return WriteHarmChartPage(false, caption);
}

int CWordReporter::WriteHarmCurrentChartPage(const std::wstring& caption)
{
    return WriteHarmChartPage(true, caption);
}

// --- Trend pages

CZVTrendPic CWordReporter::NewTrendPicture(const std::wstring& title, const std::wstring& unit, std::uint32_t id) const
{
    return CZVTrendPic(title, unit, GetStartTime().value_or(0), GetEndTime().value_or(0),
                       GetPhaseValue(IsItemSupported(id)));
}

// Runs one query and appends its values as a curve. On any failure, including a successful query
// without values, the container is left as it was. Callers rely on this: they compare its size
// before and after, or take the last element once the call has returned true.
bool CWordReporter::MakeCurve(std::uint32_t channel, std::uint32_t statistic, std::uint32_t order,
                              std::uint32_t valueKind, std::uint32_t itemCode, const std::wstring& curveName,
                              std::uint32_t color, std::uint32_t kind, std::deque<CZVTrendCurve>& curves) const
{
    IDataModel* model = GetCurrentModel();
    CPicOutputDataMgr sink;
    if (model == nullptr ||
        model->GetData(channel, statistic, order, valueKind, itemCode, reinterpret_cast<QueryWord>(&sink)) != 1 ||
        sink.GetValues().empty()) {
        return false;
    }
    curves.emplace_back(curveName, color, 1.0f, kind).SetValues(sink.GetValues(), 0.0f);
    return true;
}

// Writes one whole page from finished charts. The two calls at the end run in order and stop at
// the first failure, so a page whose drawing was not placed is not finished here.
bool CWordReporter::WriteTrendPage(const std::wstring& name, const std::vector<const CZVTrendPic*>& pictures, int style,
                                   int layout)
{
    if (m_Canvas->BeginPage(static_cast<std::uint32_t>(GetCounter()), PageHeader(name)) == 0) {
        m_PageFailed = true;
        return false;
    }
    return Placed(m_Canvas->DrawTrendPage(pictures, style, layout)) && FinishPage(true);
}

bool CWordReporter::GetPhaseLabel(std::uint32_t phase, std::uint32_t count, const std::wstring& name,
                                 std::int32_t& entryKind, std::wstring& label) const
{
    return TrendPhaseLabel(phase, count, name, GraphText("Sum"), entryKind, label);
}

// The result is 1 even without a configuration or when pages could not be written, so it says
// nothing about how many pages there are.
int CWordReporter::WriteTrendSection()
{
    const CReportConfig* config = GetModel();
    if (config == nullptr) {
        return 1;
    }
    WriteTrendPages(config->GetTrendPart());
    WriteHarmTrendPages(config->GetHarmPart().GetTrendItems());
    return 1;
}

void CWordReporter::WriteTrendPages(const std::vector<CReportTrendItem>& items)
{
    for (const CReportTrendItem& item : items) {
        CReportItemName record;
        // The failure state is tested again for each item, because a page written for the previous
        // one may have failed. The remaining items are then passed over without a lookup or a
        // notice.
        if (Failed() || FindTrendItem(item.GetKey(), record) == 0) {
            continue;
        }
        NotifyHourglaze(MakingText("MakingTrend", record.name).c_str());
        // For kinds 1, 3 and 4 the kind is also the number of phase entries handed on, so a
        // further kind must not join that group unless its number is a valid count. The other page
        // kinds fix their own number of phases.
        switch (record.chartKind) {
            case 1:
            case 3:
            case 4: WriteStatTrendPage(item, record.itemId, record.name, record.unit, record.chartKind); break;
            case 10:
            case 1200: WritePhaseTrendPage(item, record.itemId, record.name, record.unit); break;
            case 84: WriteEnergyTrendPage(item, record.itemId, record.name, record.unit); break;
            case 1400: WriteSignedTrendPage(item, record.itemId, record.name, record.unit); break;
            default: break;
        }
    }
}

// The pointers lead into this object's own pictures. Take the list after the last picture has been
// added, and keep the object alive until the page is drawn.
std::vector<const CZVTrendPic*> CTrendCharts::List() const
{
    std::vector<const CZVTrendPic*> list;
    for (const CZVTrendPic& picture : pictures) {
        list.push_back(&picture);
    }
    return list;
}

// Makes one chart per phase entry, holding a curve for each statistic switched on there. The
// curves of all the charts share one container, and a start index marks where each chart's own
// begin.
void CWordReporter::BuildStatTrendCharts(const CReportTrendItem& item, std::uint32_t id, const std::wstring& name,
                                         const std::wstring& unit, std::uint32_t count, bool signedPeaks,
                                         CTrendCharts& charts) const
{
    const auto dataSet = static_cast<std::uint32_t>(GetSetting6());
    std::deque<CZVTrendCurve>& curves = charts.curves;
    for (std::uint32_t phase = 0; phase < count; ++phase) {
        std::int32_t entryKind = 0;
        std::wstring label;
        CReportTrendPhase entry;
        if (!GetPhaseLabel(phase, count, name, entryKind, label) || !PresentEntry(item, entryKind, entry)) {
            continue;
        }
        // If the first phase added three curves and the second adds two, the second starts at 3
        // and its summary covers curves 3 and 4 only.
        const std::size_t first = curves.size();
        // Each row of the table carries a pointer to the member of the entry that switches its
        // statistic on, so a further statistic needs a row and no new branch here.
        for (const TrendStatistic& s : kTrendStatistics) {
            // The statistic word of the query is the curve's kind.
            if (entry.*s.flag == 1) {
                // The channel is the entry kind that GetPhaseLabel returned, not the loop counter.
                MakeCurve(static_cast<std::uint32_t>(entryKind), s.kind, 0, dataSet, id, GraphText(s.caption), s.color,
                          s.kind, curves);
            }
        }
        // A phase with no statistic switched on, or whose queries all came back empty, gets no
        // chart at all.
        if (curves.size() == first) {
            continue;
        }
        CZVTrendPic& picture = charts.pictures.emplace_back(NewTrendPicture(label, unit, id));
        // With signed peaks, the peak of largest magnitude, with its sign, is the
        // chart's maximum, and that of smallest magnitude its minimum.
        picture.SetSignedPeaks(signedPeaks);
        for (std::size_t c = first; c < curves.size(); ++c) {
            picture.UpdateSummary(curves[c]);
        }
    }
}

// Returns 1 only when a page was really written. A disabled item and one without any data both
// give 0 and do not begin a page.
int CWordReporter::WriteStatTrendPage(const CReportTrendItem& item, std::uint32_t id, const std::wstring& name,
                                      const std::wstring& unit, std::uint32_t count)
{
    if (item.Enabled == 0) {
        return 0;
    }
    CTrendCharts charts;
    BuildStatTrendCharts(item, id, name, unit, count, false, charts);
    return !charts.pictures.empty() && WriteTrendPage(name, charts.List(), 1, 0) ? 1 : 0;
}

int CWordReporter::WriteSignedTrendPage(const CReportTrendItem& item, std::uint32_t id, const std::wstring& name,
                                        const std::wstring& unit)
{
    if (item.Enabled == 0) {
        return 0;
    }
    CTrendCharts charts;
    BuildStatTrendCharts(item, id, name, unit, 3, true, charts);
    return !charts.pictures.empty() && WriteTrendPage(name, charts.List(), 1, 0) ? 1 : 0;
}

void CWordReporter::BuildEnergyTrendCharts(const CReportTrendItem& item, std::uint32_t id, const std::wstring& name,
                                           const std::wstring& unit, CTrendCharts& charts) const
{
    const auto dataSet = static_cast<std::uint32_t>(GetSetting6());
    for (std::uint32_t phase = 0; phase < 4; ++phase) {
        std::int32_t entryKind = 0;
        std::wstring label;
        CReportTrendPhase entry;
        GetPhaseLabel(phase, 4, name, entryKind, label);
        // MakeCurve stands last because it appends to the container: an entry that is absent or
        // switched off must not leave a curve without a chart.
        if (!PresentEntry(item, entryKind, entry) || entry.flag1 != 1 ||
            !MakeCurve(phase, kOwnStatistic, 0, dataSet, id, GraphText("Value"), kTrendRed, CZVTrendCurve::kMaximum,
                       charts.curves)) {
            continue;
        }
        // The last curve is the one just added, since MakeCurve returned true. Each energy chart
        // therefore sums up exactly one curve.
        charts.pictures.emplace_back(NewTrendPicture(label, unit, id)).UpdateSummary(charts.curves.back());
    }
}

int CWordReporter::WriteEnergyTrendPage(const CReportTrendItem& item, std::uint32_t id, const std::wstring& name,
                                        const std::wstring& unit)
{
    if (item.Enabled == 0) {
        return 0;
    }
    CTrendCharts charts;
    BuildEnergyTrendCharts(item, id, name, unit, charts);
    return !charts.pictures.empty() && WriteTrendPage(name, charts.List(), 0, 0) ? 1 : 0;
}

int CWordReporter::WritePhaseTrendPage(const CReportTrendItem& item, std::uint32_t id, const std::wstring& name,
                                       const std::wstring& unit)
{
    const std::array<std::vector<float>, 3> series = QueryPhaseSeries(*this, item, id);
    CTrendCharts charts;
    // All phases share a single chart. The name and colour follow the phase number and not the
    // position among the curves, so L3 keeps its own colour when L2 has no data.
    for (std::uint32_t phase = 0; phase < 3; ++phase) {
        if (!series[phase].empty()) {
            // Each phase's curve holds the quantity's own values.
            charts.curves.emplace_back(L"L" + std::to_wstring(phase + 1), kTrendPhaseColors[phase], 1.0f,
                                       CZVTrendCurve::kValues)
                .SetValues(series[phase], 0.0f);
        }
    }
    int written = 0;
    if (!charts.curves.empty()) {
        CZVTrendPic& picture = charts.pictures.emplace_back(NewTrendPicture(name, unit, id));
        for (const CZVTrendCurve& curve : charts.curves) {
            picture.UpdateSummary(curve);
        }
        // Its footer sums the phases up, as every statistic chart's does.
        written = WriteTrendPage(name, charts.List(), 1, 0) ? 1 : 0;
    }
    // Runs whether or not a page was written, so an item without any values still reaches it.
    ComputeItemStats(2);
    return written;
}

// --- Harmonic trend pages

void CWordReporter::WriteHarmTrendPages(const std::vector<CHarmTrendItem>& items)
{
    for (const CHarmTrendItem& item : items) {
        CReportItemDef def;
        // An item the user switched off is not drawn.
        if (Failed() || item.Enabled == 0 || FindHarmTrendItem(item.GetKey(), def) == 0) {
            continue;
        }
        NotifyHourglaze(MakingText("MakingHarmTrend", def.name).c_str());
        WriteHarmTrendItem(item, def);
    }
}

// Spreads the item's order groups over pages of three: seven groups give pages of three, three and
// one. The result is 1 as soon as there are groups, even if no page came out.
int CWordReporter::WriteHarmTrendItem(const CHarmTrendItem& item, const CReportItemDef& def)
{
    const std::vector<OrderGroup>& groups = item.GetGroups();
    if (groups.empty()) {
        return 0;
    }
    // Passed by reference to each page, so the chart numbers run on through all pages of the item
    // and start at 1 again for the next item.
    std::uint32_t chartNumber = 1;
    std::array<std::vector<std::int32_t>, 3> lists;
    std::size_t filled = 0;
    for (const OrderGroup& group : groups) {
        lists[filled++] = GetGroupOrders(group);
        if (filled == 3) {
            WriteHarmTrendPage(def, chartNumber, lists);
            // Without this reset, a last page with only the seventh group would show groups five
            // and six again.
            lists = {};
            filled = 0;
        }
    }
    if (filled != 0) {
        WriteHarmTrendPage(def, chartNumber, lists);
    }
    return 1;
}

void CWordReporter::BuildHarmTrendCharts(const CReportItemDef& def, std::uint32_t& chartNumber,
                                         const std::array<std::vector<std::int32_t>, 3>& lists,
                                         CTrendCharts& charts) const
{
    for (const std::vector<std::int32_t>& orders : lists) {
        const std::size_t first = charts.curves.size();
        for (std::size_t j = 0; j < orders.size(); ++j) {
            // Orders count from 1 but the query counts from 0, so order 5 is asked for as 4. An
            // order of 0 would wrap to a huge unsigned number.
            if (orders[j] < 1) {
                continue;
            }
            // The colour goes by position in the list, so an order that is skipped or has no data
            // does not shift the colours of those after it. The seventh order repeats the first
            // colour.
            MakeCurve(def.phase, kAverageStatistic, static_cast<std::uint32_t>(orders[j] - 1), def.kind, def.itemId,
                      L"H" + std::to_wstring(orders[j]), kOrderColors[j % 6], CZVTrendCurve::kMaximum, charts.curves);
        }
        // A chart without curves is dropped and takes no number.
        if (charts.curves.size() == first) {
            continue;
        }
        CZVTrendPic& picture = charts.pictures.emplace_back(
            NewTrendPicture(GraphText("GraphName") + std::to_wstring(chartNumber), def.unit, def.itemId));
        for (std::size_t c = first; c < charts.curves.size(); ++c) {
            picture.UpdateSummary(charts.curves[c]);
        }
        ++chartNumber;
    }
}

// The chart numbers are used up while the charts are built, before the page is begun, so a page
// that then fails does not give its numbers back.
int CWordReporter::WriteHarmTrendPage(const CReportItemDef& def, std::uint32_t& chartNumber,
                                      const std::array<std::vector<std::int32_t>, 3>& lists)
{
    CTrendCharts charts;
    BuildHarmTrendCharts(def, chartNumber, lists, charts);
    return !charts.pictures.empty() && WriteTrendPage(def.name, charts.List(), 0, 2) ? 1 : 0;
}
