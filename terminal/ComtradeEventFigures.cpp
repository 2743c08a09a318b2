#include "terminal/ComtradeEventFigures.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <span>
#include <tuple>
#include <utility>

#include "platform/base/Encoding.h"
#include "terminal/BasicInfo.h"
#include "terminal/K7700ComtradeAnalysis.h"

namespace {

constexpr int kVoltageRmsL1 = 5;  // the reader's series of the L1 voltage's cycle RMS; L2 and L3 follow

// The lowest and the highest of the values measured (those that are numbers); not a
// number for none, or when one is infinite.
std::pair<float, float> ExtremesOf(std::span<const float> values)
{
    constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    float lowest = kNone;
    float highest = kNone;
    for (const float value : values) {
        if (std::isinf(value)) {
            return {kNone, kNone};
        }
        if (std::isnan(value)) {
            continue;
        }
        lowest = std::isnan(lowest) ? value : std::min(lowest, value);
        highest = std::isnan(highest) ? value : std::max(highest, value);
    }
    return {lowest, highest};
}

}  // namespace

CComtradeRecordFigures ReadComtradeEventFigures(CK7700ComtradeAnalysis& reader, const ComtradeRecordFiles& files)
{
    const std::filesystem::path& configuration = files.configuration;
    CComtradeRecordFigures result;
    result.record = configuration;
    const bool loaded = reader.LoadRecord(files) != 0;
    result.status = reader.GetStatus();
    if (!loaded && result.status.IsRead()) {
        // A refusal always says why; should one not, the record is still not counted read.
        result.status = ComtradeRecordStatus::Unreadable({configuration, EIO});
    }
    // A record loaded from a data file shorter than declared is damaged all the same:
    // its figures would be those of a part of the event. One with samples not measured
    // gives the figures of those measured, is counted read, and says which are not.
    const bool unmeasured = result.status.damage == ComtradeDamage::SamplesMissing;
    if (!result.status.IsRead() && !unmeasured) {
        reader.ReleaseFile();
        return result;
    }
    BasicInfo info;
    reader.GetBasicInfo(&info);
    CComtradeEventFigures& figures = result.figures;
    if (unmeasured) {
        figures.unmeasured = std::exchange(result.status, ComtradeRecordStatus{});
    }
    figures.kind = info.value2;
    figures.phase = info.value1;
    figures.duration = info.value3;
    for (std::size_t phase = 0; phase < CComtradeEventFigures::kPhases; ++phase) {
        std::tie(figures.lowest[phase], figures.highest[phase]) =
            ExtremesOf(reader.GetSeries(kVoltageRmsL1 + static_cast<int>(phase)));
    }
    reader.ReleaseFile();
    return result;
}
