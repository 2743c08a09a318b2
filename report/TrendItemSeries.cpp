/*
 * Reads the phases of one trend item for the reporters. PresentEntry decides whether a phase
 * counts, TrendPhaseLabel turns a phase number into entry kind and caption, and QueryPhaseSeries
 * asks the reporter's current model for the samples of each present phase.
 */
#include "report/TrendItemSeries.h"

#include "report/BaseReporter.h"
#include "terminal/ComtradeDataManager.h"
#include "terminal/DataModel.h"
#include "terminal/ItemNoValue.h"

namespace {

// Narrowed in the same way as the samples, so a gap marked here and a kNoValue sample end up as
// the same float.
const float kNoValueSample = static_cast<float>(kNoValue);

}  // namespace

bool PresentEntry(const CReportTrendItem& item, std::int32_t entryKind, CReportTrendPhase& entry)
{
    return item.GetPhase(entryKind, entry) != 0 && entry.enabled != 0;
}

bool TrendPhaseLabel(std::uint32_t phase, std::uint32_t count, const std::wstring& name, const std::wstring& sumLabel,
                     std::int32_t& entryKind, std::wstring& label)
{
    if (count == 1) {
        entryKind = CReportTrendPhase::kDefault;
        label = name;
        return true;
    }
    if (count == 3 || count == 4) {
        // With three or four phases the number is itself the entry kind: phase 1 gives kind 1 and
        // "L2".
        entryKind = static_cast<std::int32_t>(phase);
        label = phase == 3 ? sumLabel : L"L" + std::to_wstring(phase + 1);
        return true;
    }
    return false;
}

std::array<std::vector<float>, 3> QueryPhaseSeries(const CBaseReporter& reporter, const CReportTrendItem& item,
                                                   std::uint32_t id)
{
    std::array<std::vector<float>, 3> series;
    IDataModel* model = reporter.GetCurrentModel();
    if (item.Enabled == 0 || model == nullptr) {
        return series;
    }
    for (std::uint32_t phase = 0; phase < 3; ++phase) {
        CReportTrendPhase entry;
        CComtradeDataManager manager;
        // PresentEntry comes first, so the model is not asked for a phase that is absent or
        // switched off. The manager's address is passed as an integer for GetData to fill, with a
        // new manager for each phase.
        if (PresentEntry(item, static_cast<std::int32_t>(phase), entry) &&
            model->GetData(phase, 4, 0, static_cast<std::uint32_t>(reporter.GetSetting6()), id,
                           reinterpret_cast<QueryWord>(&manager)) != 0) {
            // What the tables show as "no value" (a flicker of 0: the meter settling)
            // is a gap of the chart, not a value.
            for (const double sample : manager.GetSeries()) {
                series[phase].push_back(IsItemNoValue(id, sample) ? kNoValueSample : static_cast<float>(sample));
            }
        }
    }
    return series;
}
