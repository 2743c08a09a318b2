#include "terminal/ComtradeEventFigures.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <span>
#include <tuple>

#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "terminal/BasicInfo.h"
#include "terminal/ComtradeFile.h"
#include "terminal/K7700ComtradeAnalysis.h"
#include "terminal/UnreadableFile.h"

namespace {

constexpr int kVoltageRmsL1 = 5;  // the reader's series of the L1 voltage's cycle RMS; L2 and L3 follow

enum RecordFile { kConfiguration, kData, kSideFile };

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

// Why the reader did not load the record: a file that is not there or cannot be
// opened, a record too large for the memory free, or else a damaged one, with why.
CComtradeRecordFailure WhyNotRead(const CK7700ComtradeAnalysis& reader, const std::filesystem::path& configuration)
{
    const CComtradeRecordFiles files = CComtradeRecordFiles::Of(configuration);
    for (const RecordFile file : {kConfiguration, kData}) {
        if (!files.identities[file]) {
            return {platform::ToPath(files.paths[file]), ENOENT};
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

CComtradeRecordFiles CComtradeRecordFiles::Of(const std::filesystem::path& configuration)
{
    CComtradeRecordFiles files;
    const std::filesystem::path folder = configuration.has_parent_path() ? configuration.parent_path() : ".";
    const std::wstring stem = platform::FromPath(configuration.stem());
    const std::filesystem::path usual[] = {configuration, folder / platform::ToPath(stem + L".DAT"),
                                           folder / platform::ToPath(stem + L".INF")};
    for (std::size_t i = 0; i < files.paths.size(); ++i) {
        std::filesystem::path file = usual[i];
        files.identities[i] = platform::FileIdentity::Of(file);
        // A name spelled in another case is looked for only when the usual one is not there.
        if (!files.identities[i] && i != kConfiguration) {
            if (const auto found = platform::FindNoCase(folder, platform::FromPath(file.filename()))) {
                file = *found;
                files.identities[i] = platform::FileIdentity::Of(file);
            }
        }
        files.paths[i] = platform::PathToUtf8(file);
    }
    return files;
}

bool CComtradeRecordFiles::Unchanged() const
{
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (platform::FileIdentity::Of(platform::ToPath(paths[i])) != identities[i]) {
            return false;
        }
    }
    return true;
}

CComtradeRecordFigures ReadComtradeEventFigures(CK7700ComtradeAnalysis& reader,
                                                const std::filesystem::path& configuration)
{
    CComtradeRecordFigures result;
    result.record = configuration;
    const bool loaded = reader.LoadFile(platform::FromPath(configuration), 0) != 0;
    // A record loaded from a data file shorter than declared is damaged all the same:
    // its figures would be those of a part of the event. One with samples not measured
    // gives the figures of those measured, and says which are not.
    const ComtradeRecordStatus& status = reader.GetStatus();
    if (!loaded || !(status.IsRead() || status.damage == ComtradeDamage::SamplesMissing)) {
        result.failure = WhyNotRead(reader, configuration);
        if (result.failure->error != 0) {
            LogUnreadableFile({result.failure->file, result.failure->error});
        }
        reader.ReleaseFile();
        return result;
    }
    BasicInfo info;
    reader.GetBasicInfo(&info);
    CComtradeEventFigures& figures = result.figures;
    figures.unmeasured = status;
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
