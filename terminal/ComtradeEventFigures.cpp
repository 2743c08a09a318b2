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
    // A record read in part (a data file shorter than declared, samples not measured)
    // gives the figures of the samples it holds, is counted read, and says why it is
    // read in part, as the list that draws it does.
    const bool partial = result.status.IsReadInPart();
    if (!result.status.IsRead() && !partial) {
        reader.ReleaseFile();
        return result;
    }
    BasicInfo info;
    reader.GetBasicInfo(&info);
    CComtradeEventFigures& figures = result.figures;
    if (partial) {
        figures.partial = std::exchange(result.status, ComtradeRecordStatus{});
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
