// The harmonic pictures of ImageReporter: the course of chosen harmonic orders over
// time (harmonic trend charts) and, per phase, the bars of every order's maximum,
// minimum, average and 95 % value (harmonic bar charts).

#include <algorithm>
#include <cwchar>
#include <deque>

#include "core/ColorPicker.h"
#include "platform/base/Encoding.h"
#include "platform/base/Hourglaze.h"
#include "report/ImageReporter.h"
#include "report/ReportChartPainter.h"
#include "report/RtfReportText.h"
#include "report/ZVHarmPic.h"

namespace {

// Colours of the curves of one harmonic trend chart, by position in its order list.
constexpr std::uint32_t RGB(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    // Red goes into the lowest byte and blue into the third, so RGB(0, 180, 0) gives 0x00B400, the
    // byte order of the literal bar colours in BuildHarmBars.
    return r | (g << 8) | (b << 16);
}
// BuildHarmTrendPicture picks from this table with `j % 6`, so its length and that modulus must
// change together. A seventh order in a list gets the first colour again.
constexpr std::uint32_t kOrderColors[] = {RGB(255, 0, 0),   RGB(0, 180, 0),    RGB(0, 0, 255),
                                          RGB(29, 122, 87), RGB(133, 64, 208), RGB(181, 163, 91)};
// Bars need this many orders before a phase's chart is drawn.
constexpr std::size_t kMinBarOrders = 24;
// No terminal measures beyond this order; a reader answering further is not believed.
constexpr std::uint32_t kMaxBarOrder = 64;

}  // namespace

// Looks each item up by its key and skips unknown keys before the progress step, so they neither
// move the progress nor draw anything.
void ImageReporter::BuildHarmTrendPictures(const std::vector<CHarmTrendItem>& items)
{
    for (const CHarmTrendItem& item : items) {
        CReportItemDef def;
        if (FindHarmTrendItem(item.GetKey(), def) == 0) {
            continue;
        }
        ProgressStep();
        // Set before the item is built, because BuildHarmTrendPicture makes its fallback file
        // names from this member.
        m_ItemKey = platform::Utf8ToWide(item.GetKey());
        BuildHarmTrendItem(item, def);
    }
}

// Splits the item's groups into batches of three and draws one chart per group. `chartNumber`
// lives here and is passed by reference, so numbering runs on from one batch to the next. The
// result is 0 only for an item without groups.
int ImageReporter::BuildHarmTrendItem(const CHarmTrendItem& item, const CReportItemDef& def)
{
    // The order given here is only a starting value; BuildHarmTrendPicture works on its own copy
    // and sets the order for each curve.
    const StatRequest request{def.phase, 2, 0, def.kind, def.itemId};
    const std::wstring name = CPictureNames::IsMissingText(def.name) ? platform::Utf8ToWide(item.GetKey()) : def.name;
    std::uint32_t chartNumber = 1;
    const std::vector<OrderGroup>& groups = item.GetGroups();
    std::array<std::vector<std::int32_t>, 3> lists;
    std::size_t filled = 0;
    auto hand = [&] {
        if (BuildHarmTrendPicture(lists, request, name, def.unit, chartNumber) == 1) {
            IncCounter();
        }
        lists = {};
        filled = 0;
    };
    for (const OrderGroup& group : groups) {
        // With four groups, the first three fill `lists` and are handed over together, which also
        // empties it; the fourth goes out with the call after the loop.
        lists[filled++] = GetGroupOrders(group);
        if (filled == 3) {
            hand();
        }
    }
    hand();  // the remainder: one or two selections, or none
    return groups.empty() ? 0 : 1;
}

// Draws one chart per non-empty list, with a curve for each order that can be queried. The number
// advances only past charts that have curves, so a list without data leaves no gap: if the second
// of three lists yields nothing, the charts are numbered 1 and 2.
int ImageReporter::BuildHarmTrendPicture(const std::array<std::vector<std::int32_t>, 3>& lists, StatRequest request,
                                         const std::wstring& name, const std::wstring& unit,
                                         std::uint32_t& chartNumber)
{
    for (const std::vector<std::int32_t>& orders : lists) {
        if (orders.empty()) {
            continue;
        }
        std::deque<CZVTrendCurve> curves;
        CPicOutputDataMgr sink;
        for (std::size_t j = 0; j < orders.size(); ++j) {
            // Orders count from 1 in the item and from 0 in the query: order 5 is asked for as 4
            // and labelled "H5".
            request.order = static_cast<std::uint32_t>(orders[j] - 1);
            if (!Query(request, sink)) {
                continue;
            }
            // The colour follows the position in the list, not the number of curves so far, so an
            // order that could not be queried does not shift the colours of those after it.
            CZVTrendCurve& curve = curves.emplace_back(L"H" + std::to_wstring(orders[j]), kOrderColors[j % 6], 1.0f,
                                                       CZVTrendCurve::kMaximum);
            curve.SetValues(sink.GetValues(), 0.0f);
        }
        if (curves.empty()) {
            continue;
        }
        const std::wstring number = std::to_wstring(chartNumber);
        CZVTrendPic picture = NewPicture(PictureTitle({name, number}), unit, request.itemCode);
        for (const CZVTrendCurve& curve : curves) {
            picture.UpdateSummary(curve);
        }
        DrawTrendAndSave(picture, 0, name + L"_" + number, m_ItemKey + L"_" + number);
        ++chartNumber;
    }
    return 1;
}

void ImageReporter::BuildHarmBarPictures()
{
    // Percentages of this reporter's share, one for each of the six charts below; another chart
    // needs another entry. With a start of 20 and a share of 50, the first step shows 20 + 0.5 *
    // 66 = 53 and the last 68.
    static constexpr double kSteps[] = {66, 72, 78, 84, 90, 96};
    int step = 0;
    auto advance = [&] { UpdateHourglaze(m_StartPos + m_Share / 100.0 * kSteps[step++]); };
    for (const wchar_t* phase : {L"1", L"2", L"3"}) {
        BuildVoltageHarmBars(phase, L"[%]", std::wstring(L"L") + phase);
        advance();
    }
    for (const wchar_t* phase : {L"1", L"2", L"3"}) {
        BuildCurrentHarmBars(phase, L"[A]", std::wstring(L"L") + phase);
        advance();
    }
}

int ImageReporter::BuildCurrentHarmBars(const std::wstring& phaseNumber, const std::wstring& unit,
                                        const std::wstring& label)
{
    return BuildHarmBars(true, phaseNumber, unit, label);
}

int ImageReporter::BuildVoltageHarmBars(const std::wstring& phaseNumber, const std::wstring& unit,
                                        const std::wstring& label)
{
    return BuildHarmBars(false, phaseNumber, unit, label);
}

// Gathers four statistics per order for one phase and draws them as bars. Voltage and current
// differ only in texts, query words and the percent flag.
int ImageReporter::BuildHarmBars(bool current, const std::wstring& phaseNumber, const std::wstring& unit,
                                 const std::wstring& label)
{
    const CRtfReportText& texts = CRtfReportText::Instance();
    const RtfSection section = current ? RtfSection::AHarm : RtfSection::VHarm;
    const char* const titleKey = current ? "HarmARms" : "HarmVRms";
    const char* const fileKey = current ? "HarmARms_I" : "HarmVRms_I";

    std::uint32_t maxColor = 0x0000FF;
    std::uint32_t minColor = 0x00B400;
    std::uint32_t avgColor = 0xFF0000;
    CColorPicker colors;
    // All three colours are set back together, so that a lookup failing halfway cannot leave a
    // mixture of configured and default colours.
    if (colors.Open(L"Harmonic") == 0 || colors.GetHarmColors(maxColor, minColor, avgColor) == 0) {
        maxColor = 0x0000FF;
        minColor = 0x00B400;
        avgColor = 0xFF0000;
    }
    const std::vector<CZVPicItem> items = {{maxColor, texts.Text(section, "MaxValue")},
                                           {minColor, texts.Text(section, "MinValue")},
                                           {avgColor, texts.Text(section, "AvgValue")},
                                           {RGB(185, 122, 87), texts.Text(section, "C95Value")}};
    // A title or name the wording lacks gives way to its key.
    auto wording = [&](const char* key) {
        const std::wstring text = texts.Text(RtfSection::Global, key);
        return CPictureNames::IsMissingText(text) ? platform::Utf8ToWide(key) : text;
    };
    // The phase belongs to the title: the three phases' pictures are otherwise alike.
    CZVHarmPic picture(PictureTitle({wording(titleKey), label}), unit, items);

    // The phase text counts from 1; the query's channel from 0.
    const std::uint32_t channel = static_cast<std::uint32_t>(std::max(1L, std::wcstol(phaseNumber.c_str(), nullptr, 10))) - 1;
    // Order and statistic are overwritten in the loops below; channel, value kind and item code
    // stay the same for the whole chart.
    StatRequest request{channel, 0, 0, current ? 1u : 2u, current ? 10000u : 5000u};
    // Orders from 1 until the first order of which a statistic cannot be had.
    for (std::uint32_t order = 1; order <= kMaxBarOrder; ++order) {
        CZVHarmSeries series(std::to_wstring(order));
        request.order = order - 1;
        // The request's own field is the loop counter, so it has to start from 0 again for each
        // order.
        for (request.statistic = 0; request.statistic < 4; ++request.statistic) {
            const std::optional<float> value = QuerySummary(request);
            if (!value) {
                break;
            }
            series.AddValue(*value, request.statistic);
        }
        // An order with fewer than four values is dropped whole and ends the search, which keeps
        // the bars contiguous from order 1. If order 30 lacks one statistic, the chart shows
        // orders 1 to 29.
        if (series.values.size() < 4) {
            break;
        }
        picture.AddValues(series);
    }
    // 23 orders are too few and 24 are enough. A chart left out is remembered by its file name and
    // label, and the result is 0 as for a failed write.
    if (picture.series.size() < kMinBarOrders) {
        m_BarsNotMade.push_back(wording(fileKey) + L"_" + label);
        return 0;
    }
    return DrawHarmBarsAndSave(picture, current ? 0 : 1, wording(fileKey) + L"_" + label,
                               platform::Utf8ToWide(fileKey) + L"_" + label)
               ? 1
               : 0;
}

// Draws at once on the reporter's single surface, unlike the trend pictures, which are handed over
// as jobs.
bool ImageReporter::DrawHarmBarsAndSave(const CZVHarmPic& picture, int percent, const std::wstring& text,
                                        const std::wstring& fallback)
{
    // Once a picture has failed, the later ones are given up before a surface is made for them.
    if (!m_FailedFile.empty() || NewChartSurface() == 0) {
        return false;
    }
    CReportChartPainter painter;
    // The painter works on the context owned by this reporter, so the drawing has to be complete
    // before SavePicture is called.
    painter.Set(m_Graphics.get(), -10, 992, 1, 332);
    painter.DrawHarmBarChart(picture, percent);
    return SavePicture(text, fallback);
}
