#include "report/ComtradeEvents.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "platform/base/Hourglaze.h"
#include "report/BaseReporter.h"
#include "report/ReportFormat.h"
#include "terminal/ComtradeEventStore.h"

namespace {

constexpr unsigned kListingComtrade = 6292;  // "正获取Comtrade文件列表.."
constexpr unsigned kCountingEvents = 6293;   // "统计暂态告警信息:%d / %d"

// Event kinds of a record's side file.
constexpr std::int32_t kSwell = 1;
constexpr std::int32_t kDip = 2;
constexpr std::int32_t kInterruption = 3;
constexpr std::int32_t kInrush = 4;

constexpr std::uint32_t kPhaseBits = 0x7;  // L1, L2, L3

}  // namespace

std::optional<CIticEvent> IticPointOf(const CComtradeEventFigures& figures, double nominal, std::uint32_t phaseMask)
{
    if (figures.kind == kInrush) {
        return std::nullopt;
    }
    CIticEvent event;
    event.duration = figures.duration;
    event.kind = figures.kind == kSwell          ? CIticEvent::Kind::Swell
                 : figures.kind == kDip          ? CIticEvent::Kind::Dip
                 : figures.kind == kInterruption ? CIticEvent::Kind::Interruption
                                                 : CIticEvent::Kind::Other;
    // Phases the wiring does not have record no voltage: they are not the event's worst.
    const std::uint32_t phases = (phaseMask & kPhaseBits) != 0 ? phaseMask & kPhaseBits : kPhaseBits;
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    bool known = false;
    for (std::size_t phase = 0; phase < CComtradeEventFigures::kPhases; ++phase) {
        // A phase none of whose cycles was measured whole holds no value to judge by.
        if ((phases & (1u << phase)) == 0 || !std::isfinite(figures.lowest[phase]) ||
            !std::isfinite(figures.highest[phase])) {
            continue;
        }
        known = true;
        lowest = std::min<double>(lowest, figures.lowest[phase]);
        highest = std::max<double>(highest, figures.highest[phase]);
    }
    double worst = std::nan("");
    if (known) {
        switch (event.kind) {
        case CIticEvent::Kind::Swell:
            worst = highest;
            break;
        case CIticEvent::Kind::Dip:
        case CIticEvent::Kind::Interruption:
            worst = lowest;
            break;
        case CIticEvent::Kind::Other:
            worst = std::abs(highest - nominal) > std::abs(nominal - lowest) ? highest : lowest;
            break;
        }
    }
    // Without a nominal voltage the magnitude is no number; the chart leaves it out.
    event.magnitude = static_cast<float>(nominal != 0.0 ? worst / nominal * 100.0 : std::nan(""));
    return event;
}

void CollectComtradeEvents(const CBaseReporter& reporter, CComtradeEvents& events)
{
    CZVResourceManager* resources = CZVResourceManager::GetResourceManager();
    NotifyHourglaze(resources->LoadString(kListingComtrade).c_str());
    const std::wstring counting = resources->LoadString(kCountingEvents);
    CComtradeEventStore here;
    CComtradeEventStore& store = reporter.GetComtradeEventStore() != nullptr ? *reporter.GetComtradeEventStore() : here;
    const double nominal = reporter.GetFloatField();
    const std::uint32_t phaseMask = reporter.GetPhaseMask();
    // Each record is counted as it is handed over; of its path, only a point that cannot
    // be placed keeps it.
    const auto count = [&events, nominal, phaseMask](CComtradeRecordFigures&& record) {
        ++events.listed;
        if (!record.Read()) {
            events.notRead.push_back(std::move(record.status));
            return;
        }
        if (record.status.HasWords()) {
            events.noted.push_back(record.status);
        }
        const std::int32_t kind = record.figures.kind;
        if (kind >= kSwell && kind <= kInrush) {
            ++events.counts[static_cast<std::size_t>(kind - 1)];
        } else {
            ++events.unknownKind;
        }
        if (!record.figures.partial.IsRead()) {
            events.partial.push_back(record.figures.partial);
        }
        if (const std::optional<CIticEvent> point = IticPointOf(record.figures, nominal, phaseMask)) {
            events.points.push_back(*point);
            if (!CITICImpl::CanPlace(*point)) {
                events.unplacedRecords.push_back(std::move(record.record));
            }
        }
    };
    const std::vector<UnreadableFile> unlisted = store.EachFigures(
        platform::ToPath(reporter.GetDataPath()), reporter.GetStartTime().value_or(0),
        reporter.GetEndTime().value_or(0), count, [&counting](std::size_t done, std::size_t total) {
            NotifyHourglaze(
                report::FormatCounts(counting, {static_cast<long long>(done), static_cast<long long>(total)}).c_str());
        });
    // The folders whose records cannot be known are not left out without a word.
    events.listed += unlisted.size();
    for (const UnreadableFile& folder : unlisted) {
        events.notRead.push_back(ComtradeRecordStatus::Unreadable({folder.file, folder.error}));
    }
    // Named in the order of their names, which is their time's within a folder.
    std::stable_sort(events.notRead.begin(), events.notRead.end(),
                     [](const ComtradeRecordStatus& a, const ComtradeRecordStatus& b) {
                         return a.file.parent_path() < b.file.parent_path() ||
                                (a.file.parent_path() == b.file.parent_path() && a.file.stem() < b.file.stem());
                     });
}
