// The trend pictures of ImageReporter: one chart per configured trend item and
// phase (or one per item for the flicker charts), drawn from the data model's series.

#include "report/ImageReporter.h"
#include "report/ReportItemName.h"
#include "report/RtfReportText.h"
#include "report/TrendItemSeries.h"
#include "report/TrendPictureJob.h"
#include "terminal/DataModel.h"
#include "platform/base/Encoding.h"

namespace {

// The fourth "phase" of the power and energy items: their total.
constexpr std::uint32_t kImageTotalPhase = 3;

// Power and energy units of an analysed waveform record, which are not in kilo.
std::wstring UnitFor(std::uint32_t id, const std::wstring& unit, std::int32_t dataSet)
{
    // Data set 0 keeps the configured unit. With any other data set, item 15 is labelled "W"
    // whatever its configured unit, while an item not listed below keeps its own.
    if (dataSet == 0) {
        return unit;
    }
    switch (id) {
        case 15: return L"W";
        case 16: return L"VA";
        case 17: return L"VAR";
        case 20: return L"Wh";
        case 21: return L"VAh";
        case 22: return L"VARh";
        default: return unit;
    }
}

}  // namespace

CZVTrendPic ImageReporter::NewPicture(const std::wstring& title, const std::wstring& unit, std::uint32_t id) const
{
    // A missing start or end time is passed on as 0.
    return CZVTrendPic(title, unit, GetStartTime().value_or(0), GetEndTime().value_or(0),
                       GetPhaseValue(IsItemSupported(id)));
}

// Packs the picture and its wording into a job that no longer depends on the caller's objects,
// then queues it under a name fixed here. True means that the picture was accepted; while a report
// is made, a write failure can still show up later.
bool ImageReporter::DrawTrendAndSave(const CZVTrendPic& picture, int style, const std::wstring& text,
                                     const std::wstring& fallback)
{
    // After the first failed picture no further one is queued, nor is a name used up for it.
    if (!m_FailedFile.empty()) {
        return false;
    }
    // Drawn on the writer's threads while the next picture's series are read.
    auto job = std::make_shared<const CTrendPictureJob>(
        picture, style,
        CTrendPictureTexts{GraphText("MaxValue"), GraphText("MinValue"), GraphText("AvgValue"), GraphText("C95Value"),
                           GraphText("MaxValueTime"), GetPeriodLabel()});
    // The name is settled on the calling thread, before queueing, so names are given out in the
    // order of the calls and not in the order in which the drawings finish.
    const std::wstring file = PicturePath(text, fallback) + L".png";
    // The outer lambda may capture by reference because it is used during this call. The inner one
    // can run after the return, so it holds the job by value through the shared pointer.
    return QueuePicture([&](CPictureWriter& writer) {
        writer.Draw(kSurfaceWidth, kSurfaceHeight, [job](gfx::Bitmap& surface) { job->Draw(surface); }, file);
    });
}

std::wstring ImageReporter::TrendTitle(const std::wstring& name, const std::wstring& label, std::uint32_t phase) const
{
    // The total's label already names the quantity ("Total power factor"): the title
    // says it once.
    return phase == kImageTotalPhase ? PictureTitle({label}) : PictureTitle({name, label});
}

bool ImageReporter::GetPhaseLabel(std::uint32_t phase, std::uint32_t count, const std::wstring& name,
                                 std::int32_t& entryKind, std::wstring& label) const
{
    // The total's label is put together here from the "Sum" wording and the quantity's name; the
    // choice by phase and count is left to TrendPhaseLabel.
    return TrendPhaseLabel(phase, count, name, GraphText("Sum") + name, entryKind, label);
}

// Finds each item's record by key and lets its chart kind choose the builder. Items with an
// unknown key or another kind draw nothing.
void ImageReporter::BuildTrendPictures(const std::vector<CReportTrendItem>& items)
{
    for (const CReportTrendItem& item : items) {
        CReportItemName record;
        if (FindTrendItem(item.GetKey(), record) == 0) {
            continue;
        }
        // A name the wording lacks gives way to the item's key.
        const std::wstring key = platform::Utf8ToWide(item.GetKey());
        // The readable name may change with the wording, so the key is also kept in `m_ItemKey`
        // for the fallback file names.
        const std::wstring name = CPictureNames::IsMissingText(record.name) ? key : record.name;
        int built = 0;
        m_ItemKey = key;
        switch (record.chartKind) {
            case 1:
            case 3:
            case 4:
                ProgressStep();
                // For kinds 1, 3 and 4 the chart kind is at the same time the number of phases,
                // which is why it is passed as the count.
                built = BuildStatTrendPicture(item, record.itemId, name, record.unit, record.chartKind);
                break;
            case 10:
            case 1200:
                ProgressStep();
                built = BuildPhaseTrendPicture(item, record.itemId, name, record.unit);
                break;
            case 84: built = BuildEnergyTrendPicture(item, record.itemId, name, record.unit); break;
            case 1400: built = BuildSignedTrendPicture(item, record.itemId, name, record.unit); break;
            default: break;
        }
        // Counts items whose builder reported 1, not pictures: a three-phase item with three
        // charts adds one.
        if (built == 1) {
            IncCounter();
        }
    }
}

int ImageReporter::BuildStatTrendPicture(const CReportTrendItem& item, std::uint32_t id, const std::wstring& name,
                                         const std::wstring& unit, std::uint32_t count)
{
    return BuildStatCurves(item, id, name, unit, count, false);
}

int ImageReporter::BuildSignedTrendPicture(const CReportTrendItem& item, std::uint32_t id, const std::wstring& name,
                                           const std::wstring& unit)
{
    return BuildStatCurves(item, id, name, unit, 3, true);
}

// Draws one picture per phase, with a curve for each statistic that is switched on and has data.
// The result is 0 only for a disabled item; an enabled one gives 1 even when no phase had anything
// to draw.
int ImageReporter::BuildStatCurves(const CReportTrendItem& item, std::uint32_t id, const std::wstring& name,
                                   const std::wstring& unit, std::uint32_t count, bool signedMaximum)
{
    if (item.Enabled == 0) {
        return 0;
    }
    const std::int32_t dataSet = GetSetting6();
    for (std::uint32_t phase = 0; phase < count; ++phase) {
        std::int32_t entryKind = 0;
        std::wstring label;
        CReportTrendPhase entry;
        // The label call also sets `entryKind`, which PresentEntry needs, so the two conditions
        // must stay in this order.
        if (!GetPhaseLabel(phase, count, name, entryKind, label) || !PresentEntry(item, entryKind, entry)) {
            continue;
        }
        std::deque<CZVTrendCurve> curves;
        CPicOutputDataMgr sink;
        for (const TrendStatistic& statistic : kTrendStatistics) {
            // `flag` is a pointer to a member of the phase entry, so the table of statistics
            // decides which switch belongs to which curve.
            if (entry.*statistic.flag != 1) {
                continue;
            }
            // The channel is the entry kind set by GetPhaseLabel, not the loop's phase index,
            // which the energy pictures use.
            const StatRequest request{static_cast<std::uint32_t>(entryKind), statistic.kind, 0,
                                      static_cast<std::uint32_t>(dataSet), id};
            if (!Query(request, sink)) {
                continue;
            }
            curves.emplace_back(GraphText(statistic.caption), statistic.color, 1.0f, statistic.kind)
                .SetValues(sink.GetValues(), 0.0f);
        }
        if (curves.empty()) {
            continue;
        }
        // An item with a single phase needs no label in its title; signed items keep theirs in any
        // case.
        const bool withLabel = signedMaximum || count != 1;
        CZVTrendPic picture = NewPicture(TrendTitle(name, withLabel ? label : L"", phase), UnitFor(id, unit, dataSet), id);
        // Signed peaks state their extremes by magnitude, as the RTF report does.
        picture.SetSignedPeaks(signedMaximum);
        for (const CZVTrendCurve& curve : curves) {
            picture.UpdateSummary(curve);
        }
        // A label equal to the name is left out, so that the file name does not repeat itself.
        // Name "P" with label "L1" gives "P_L1", and the fallback made of the key gets the same
        // suffix.
        const std::wstring suffix = withLabel && label != name ? L"_" + label : L"";
        DrawTrendAndSave(picture, 1, name + suffix, m_ItemKey + suffix);
    }
    return 1;
}

// Puts all three phases into one picture, unlike the statistic charts with their picture per
// phase. A phase without samples is left out.
int ImageReporter::BuildPhaseTrendPicture(const CReportTrendItem& item, std::uint32_t id, const std::wstring& name,
                                          const std::wstring& unit)
{
    const std::array<std::vector<float>, 3> series = QueryPhaseSeries(*this, item, id);
    std::deque<CZVTrendCurve> curves;
    for (std::uint32_t phase = 0; phase < 3; ++phase) {
        // Label and colour come from the phase index, so when L2 is empty, L3 still appears as
        // "L3" in the third colour.
        if (series[phase].empty()) {
            continue;
        }
        // Samples without value stay gaps of the curve. Each phase's curve holds the
        // quantity's own values: the summary is over all phases.
        curves.emplace_back(L"L" + std::to_wstring(phase + 1), kTrendPhaseColors[phase], 1.0f, CZVTrendCurve::kValues)
            .SetValues(series[phase], 0.0f);
    }
    if (curves.empty()) {
        ComputeItemStats(2);
        return 0;
    }
    CZVTrendPic picture = NewPicture(PictureTitle({name}), UnitFor(id, unit, GetSetting6()), id);
    for (const CZVTrendCurve& curve : curves) {
        picture.UpdateSummary(curve);
    }
    // One picture stands for the whole item here, so its outcome is the item's result, and the
    // item is not counted when the picture was refused.
    return DrawTrendAndSave(picture, 1, name, m_ItemKey) ? 1 : 0;
}

// Draws a picture with a single curve for each of the three phases and the total.
int ImageReporter::BuildEnergyTrendPicture(const CReportTrendItem& item, std::uint32_t id, const std::wstring& name,
                                           const std::wstring& unit)
{
    if (item.Enabled == 0) {
        return 0;
    }
    const std::int32_t dataSet = GetSetting6();
    for (std::uint32_t phase = 0; phase < 4; ++phase) {
        std::int32_t entryKind = 0;
        std::wstring label;
        CReportTrendPhase entry;
        // The result needs no check: the count is fixed at 4 and `phase` stays below it, a
        // combination that has a label.
        GetPhaseLabel(phase, 4, name, entryKind, label);
        // Only the first flag of the entry decides, since there is one curve and no choice of
        // statistics.
        if (!PresentEntry(item, entryKind, entry) || entry.flag1 != 1) {
            continue;
        }
        CPicOutputDataMgr sink;
        // The channel is the phase index itself, 0 to 2 for the phases and 3 for the total.
        if (!Query(StatRequest{phase, 0, 0, static_cast<std::uint32_t>(dataSet), id}, sink)) {
            continue;
        }
        CZVTrendCurve curve(GraphText("Value"), kTrendRed, 1.0f, CZVTrendCurve::kMaximum);
        curve.SetValues(sink.GetValues(), 0.0f);
        CZVTrendPic picture = NewPicture(TrendTitle(name, label, phase), UnitFor(id, unit, dataSet), id);
        picture.UpdateSummary(curve);
        // The file name joins name and label for the total too, although TrendTitle shows the
        // total's label alone.
        DrawTrendAndSave(picture, 0, name + L"_" + label, m_ItemKey + L"_" + label);
    }
    return 1;
}
