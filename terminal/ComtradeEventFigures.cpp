#include "terminal/ComtradeEventFigures.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <span>
#include <tuple>

#include "platform/base/Encoding.h"
#include "platform/base/FileIdentity.h"
#include "terminal/BasicInfo.h"
#include "terminal/ComtradeFile.h"
#include "terminal/K7700ComtradeAnalysis.h"
#include "terminal/UnreadableFile.h"

namespace {

constexpr int kVoltageRmsL1 = 5;  // the reader's series of the L1 voltage's cycle RMS; L2 and L3 follow

// The lowest and the highest value; not a number for none, or when one is not finite.
std::pair<float, float> ExtremesOf(std::span<const float> values)
{
    constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    if (values.empty()) {
        return {kNone, kNone};
    }
    float lowest = values.front();
    float highest = values.front();
    for (const float value : values) {
        if (!std::isfinite(value)) {
            return {kNone, kNone};
        }
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    return {lowest, highest};
}

// Why the reader did not load the record: a file that is not there or cannot be
// opened, a record too large for the memory free, or else a damaged one, with why.
CComtradeRecordFailure WhyNotRead(const CK7700ComtradeAnalysis& reader, const ComtradeRecordFiles& files)
{
    const std::filesystem::path& configuration = files.configuration;
    const std::filesystem::path data = files.data.value_or(std::filesystem::path(configuration).replace_extension(".DAT"));
    for (const std::filesystem::path& file : {configuration, data}) {
        if (!platform::FileIdentity::Of(file)) {
            return {file, ENOENT};
        }
    }
    if (const std::optional<UnreadableFile> unreadable = CComtradeFile::FindUnreadable(configuration)) {
        return {unreadable->file, unreadable->error};
    }
    const ComtradeRecordStatus& status = reader.GetStatus();
    if (const std::optional<UnreadableFile> unreadable = status.AsUnreadable()) {
        return {unreadable->file, unreadable->error};
    }
    return {status.IsRead() ? configuration : status.file, 0,
            status.state == ComtradeRecordState::Damaged ? status : ComtradeRecordStatus{}};
}

}  // namespace

CComtradeRecordFigures ReadComtradeEventFigures(CK7700ComtradeAnalysis& reader, const ComtradeRecordFiles& files)
{
    const std::filesystem::path& configuration = files.configuration;
    CComtradeRecordFigures result;
    result.record = configuration;
    const bool loaded = reader.LoadFile(platform::FromPath(configuration), 0) != 0;
    // A record loaded from a data file shorter than declared is damaged all the same:
    // its figures would be those of a part of the event.
    if (!loaded || !reader.GetStatus().IsRead()) {
        result.failure = WhyNotRead(reader, files);
        if (result.failure->error != 0) {
            LogUnreadableFile({result.failure->file, result.failure->error});
        }
        reader.ReleaseFile();
        return result;
    }
    BasicInfo info;
    reader.GetBasicInfo(&info);
    CComtradeEventFigures& figures = result.figures;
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
