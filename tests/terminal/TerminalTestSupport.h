#pragma once
// Shared pieces of the terminal tests: the program folder prepared once per process
// (so the log file stays where the tests read it), log-line counting, and loading a
// generated folder into a trend reader.

#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/FileWatch.h"
#include "platform/base/MemoryStatus.h"
#include "terminal/DataFileLoader.h"
#include "terminal/K7700ZVViewAnalysis.h"
#include "terminal/SOEBlock.h"
#include "terminal/SOEEventDataManager.h"
#include "tools/gen/StatisticFolder.h"

namespace terminaltest {

// Lines of the program's log written since construction.
class LogWatch {
public:
    LogWatch();
    int NewLines() const;
    std::string NewText() const;

private:
    std::size_t m_start;
};

// Query words for records [first, first + count).
std::array<std::uint32_t, 10> QueryWords(std::uint32_t first, std::uint32_t count);

// A loader whose memory figures say "no room", so it streams.
class StreamingLoader : public CDataFileLoader {
protected:
    platform::MemoryStatus QueryMemoryStatus() const override;
};

// A loader that the system gives no mapping for the cache.
class FailingAllocationLoader : public CDataFileLoader {
protected:
    platform::MappedRegion MapFilePart(const std::filesystem::path& path, std::uint64_t offset,
                                       std::uint64_t length) override;
};

// A trend reader that can be given another loader.
class TrendReader : public CK7700ZVViewAnalysis {
public:
    explicit TrendReader(std::uint32_t useDataFiles = 1, bool streaming = false);
    void UseLoader(std::unique_ptr<CDataFileLoader> loader) { SetLoader(std::move(loader)); }
    using CK7700ZVViewAnalysis::SetFigureRecordsAPiece;
    using CK7700ZVViewAnalysis::WaitForFiguresBehind;
    using CK7700ZVViewAnalysis::WaitForSeriesBehind;
};

std::wstring Wide(const std::filesystem::path& path);

// The series GetSeries gives of `series` whole (no value where a record holds none).
std::vector<double> SeriesOf(TrendReader& reader, const IDevFileAnalysis::SeriesWords& series);

// The figure of a statistic series (kind 0 maximum, 1 minimum, 2 average, 3 the 95 %
// value of the series the histograms take it over) as the harmonic histograms show it, worked out here
// from the series the reader gives value by value; nothing for a series it does not
// give or that holds no measured value.
std::optional<double> FigureOfSeries(TrendReader& reader, std::uint32_t phase, std::uint32_t kind, std::int32_t order,
                                     std::uint32_t subValue, std::uint32_t view);
// The same of a series' values (no-value markers and values that are not numbers
// take no part).
std::optional<double> FigureOfValues(const std::vector<double>& series, std::uint32_t kind);
// The figure the reader gives the histograms for the series; nothing when it gives none.
// `chart` names the series asked with it, as a chart says them up front.
std::optional<float> HistogramFigure(TrendReader& reader, std::uint32_t phase, std::uint32_t kind, std::int32_t order,
                                     std::uint32_t subValue, std::uint32_t view,
                                     std::span<const CHarmHistDataManager::Series> chart = {});
// The bars of the L1 voltage harmonics chart of effective values: orders 1 to `orders`,
// then THD, DC and KF.
std::vector<CHarmHistDataManager::Series> VoltageHarmonicChart(std::int32_t orders);
// The same asked as a chart filling a few milliseconds at a time asks, with no time
// left, of the trend reader or the item reader: the reader works one piece of records
// on and may answer that the figure is not ready yet.
struct HistogramAnswer {
    bool notReadyYet = false;
    std::optional<float> figure;
};
// `behind`: the chart lets the reader work the figures out on a thread of its own.
HistogramAnswer AskHistogramWithNoTimeLeft(IDevFileAnalysis& reader, std::uint32_t phase, std::uint32_t kind,
                                           std::int32_t order, std::uint32_t subValue, std::uint32_t view,
                                           std::span<const CHarmHistDataManager::Series> chart = {},
                                           bool behind = false);
// Asked so until it is ready; `notReadyAnswers` counts the answers before.
std::optional<float> HistogramFigureInPieces(IDevFileAnalysis& reader, std::uint32_t phase, std::uint32_t kind,
                                             std::int32_t order, std::uint32_t subValue, std::uint32_t view,
                                             std::span<const CHarmHistDataManager::Series> chart,
                                             int& notReadyAnswers, bool behind = false);
// What the tests put in a data file's place that cannot be read, and the system
// error the data files' opening meets there.
struct InPlace {
    enum Kind { Folder, Pipe, LinkToNothing };
    const char* name;
    Kind kind;
    int error;
};
inline constexpr InPlace kUnreadableInPlace[] = {
    {"a folder", InPlace::Folder, EISDIR},
    {"a pipe", InPlace::Pipe, EINVAL},
    {"a link to nothing", InPlace::LinkToNothing, ENOENT},
};
// Replaces `file` (there or not) by what `in` names.
void PutInPlace(const std::filesystem::path& file, const InPlace& in);

// A sink of the SOE reader that keeps the field data of the block it is given.
class SceneSink : public CSOEEventDataManager, public ISOESceneSink {
public:
    void SetScene(const std::uint8_t* scene) override { bytes.assign(scene, scene + kSOESceneBytes); }
    std::vector<std::uint8_t> bytes;
};

// A memory figure of this process from /proc/self/status ("VmRSS", "VmHWM",
// "RssAnon"), in bytes; 0 when the system does not give it.
std::uint64_t ProcessMemory(const char* field);
// Starts the process's peak resident memory anew from what it holds now; false
// when the system cannot.
bool ResetPeakMemory();

// A loader that sees the memory figures it is given.
class MemoryFiguresLoader : public CDataFileLoader {
public:
    explicit MemoryFiguresLoader(platform::MemoryStatus figures) : m_figures(figures) {}

protected:
    platform::MemoryStatus QueryMemoryStatus() const override { return m_figures; }

private:
    platform::MemoryStatus m_figures;
};

// A loader that holds the stretch mapped and reads its values one way: through the
// files from the system's cache (its mappings are never warmed), or through the
// mappings once they are warm (WaitUntilWarm).
class ReadPathLoader : public CDataFileLoader {
public:
    enum class Path { ThroughTheFiles, ThroughWarmMappings };
    explicit ReadPathLoader(Path path) : m_path(path) {}
    static const char* Name(Path path);
    // Waits until every mapped file of the loaded stretch is warm; false when the
    // warm-up did not end within a generous limit.
    bool WaitUntilWarm() const;

protected:
    platform::MemoryStatus QueryMemoryStatus() const override;
    bool WarmsUp() const override { return m_path == Path::ThroughWarmMappings; }

private:
    Path m_path;
};

// A system that gives no notices of changes (as of files on a share): whoever watches
// through it looks at every file or folder again each time.
const platform::FileWatch::Notices& NoNotices();

}  // namespace terminaltest
