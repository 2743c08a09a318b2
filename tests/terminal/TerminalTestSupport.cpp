/*
 * Gives the terminal tests their shared tools: loaders with fixed memory figures or a failing
 * allocation, a measure of new log text, process memory figures, and two independent ways to a
 * statistic. One way reads a series value by value and works its figure out here; the other asks
 * the reader for the figure through a histogram sink, in one go or piece by piece. Tests compare
 * the two, so the local arithmetic must stay separate from the reader's. The piecewise helpers
 * make a new sink for each request, so progress between requests has to live in the reader.
 */
#include "TerminalTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <new>
#include <sstream>
#include <thread>

#include "platform/base/Encoding.h"
#include "platform/base/ProgramFolder.h"
#include "terminal/ComtradeDataManager.h"
#include "terminal/HarmHistDataManager.h"
#include "terminal/Percentile95.h"
#include "terminal/ZVDataManager.h"
#include "tests/support/ProgramFolderEnvironment.h"
#include "tests/support/WaitUntil.h"

namespace terminaltest {

namespace {

// itemInfo.ini and the language files come from the program folder.
[[maybe_unused]] ::testing::Environment* const g_environment = testsupport::AddProgramFolderEnvironment();

std::string LogText()
{
    // Binary mode keeps the length equal to the file's bytes, which LogWatch uses as an offset. A
    // file that cannot be opened reads as empty text.
    std::ifstream in(platform::ProgramFolder() / "OndravaLog.log", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

LogWatch::LogWatch() : m_start(LogText().size()) {}

std::string LogWatch::NewText() const
{
    const std::string text = LogText();
    // A log that is now shorter than at construction gives empty text, where substr alone would
    // throw.
    return text.size() > m_start ? text.substr(m_start) : std::string();
}

int LogWatch::NewLines() const
{
    int lines = 0;
    for (char c : NewText()) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

std::array<std::uint32_t, 10> QueryWords(std::uint32_t first, std::uint32_t count)
{
    // Word 2 is the end, one past the last record: first 2 and count 9 give {2, 0, 11, 0, 9, 0,
    // ...}.
    return {first, 0, first + count, 0, count, 0, 0, 0, 0, 0};
}

const char* ReadPathLoader::Name(Path path)
{
    return path == Path::ThroughTheFiles ? "read through the files" : "read through the warm mappings";
}

bool ReadPathLoader::WaitUntilWarm() const
{
    // A null warm-up counts as not warm yet, so the wait goes on until there is one or the limit
    // passes.
    return testsupport::WaitUntil([this] { return Warmup() != nullptr && Warmup()->AllWarm(); });
}

platform::MemoryStatus ReadPathLoader::QueryMemoryStatus() const
{
    // Fixed at 64 GiB total and available, so the loader's choice does not hang on the machine
    // running the tests.
    return {std::uint64_t{64} << 30, std::uint64_t{64} << 30};
}

platform::MemoryStatus StreamingLoader::QueryMemoryStatus() const
{
    platform::MemoryStatus status;
    status.availablePhysical = 1;
    status.totalPhysical = 100;
    return status;
}

platform::MappedRegion FailingAllocationLoader::MapFilePart(const std::filesystem::path&, std::uint64_t,
                                                            std::uint64_t)
{
    throw std::bad_alloc();
}

TrendReader::TrendReader(std::uint32_t useDataFiles, bool streaming) : CK7700ZVViewAnalysis(useDataFiles)
{
    if (streaming) {
        SetLoader(std::make_unique<StreamingLoader>());
    }
}

std::uint64_t ProcessMemory(const char* field)
{
    std::ifstream status("/proc/self/status");
    // The colon makes the whole field name match, not just the start of a longer one.
    const std::string key = std::string(field) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, key.size(), key) == 0) {
            std::istringstream value(line.substr(key.size()));
            std::uint64_t kilobytes = 0;
            value >> kilobytes;
            // The system reports these figures in kB: a value of 2048 returns 2097152.
            return kilobytes * 1024;
        }
    }
    return 0;
}

bool ResetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    // On Linux, writing 5 here resets the peak resident size (VmHWM) to the current one.
    clear << "5";
    // The write is buffered, so a refusal by the system shows in the stream state only after the
    // flush.
    clear.flush();
    return static_cast<bool>(clear);
}

std::wstring Wide(const std::filesystem::path& path)
{
    return platform::FromPath(path);
}

std::vector<double> SeriesOf(TrendReader& reader, const IDevFileAnalysis::SeriesWords& series)
{
    CComtradeDataManager values;
    // EXPECT, since ASSERT cannot be used in a function that returns a value; after a failure the
    // caller still gets whatever the sink holds.
    EXPECT_EQ(reader.GetSeries(series.phase, series.blockType, series.order, series.subValue, series.viewId, &values),
              1);
    return values.GetSeries();
}

std::optional<double> FigureOfSeries(TrendReader& reader, std::uint32_t phase, std::uint32_t kind, std::int32_t order,
                                     std::uint32_t subValue, std::uint32_t view)
{
    CComtradeDataManager series;
    // Block type 3 would make GetSeries answer with the 95 % value itself, so kind 3 asks for the
    // series that value is taken over.
    if (reader.GetSeries(phase, kind == 3 ? CHarmHistDataManager::Percentile95BlockType(view) : kind, order, subValue, view,
                         &series) != 1) {
        return std::nullopt;
    }
    return FigureOfValues(series.GetSeries(), kind);
}

std::optional<double> FigureOfValues(const std::vector<double>& series, std::uint32_t kind)
{
    std::vector<double> values;
    for (const double v : series) {
        if (!IsNoValue(v) && !std::isnan(v)) {
            values.push_back(v);
        }
    }
    // Also guards back(), front() and the division below against an empty list.
    if (values.empty()) {
        return std::nullopt;
    }
    std::sort(values.begin(), values.end());
    double sum = 0.0;
    for (const double v : values) {
        sum += v;
    }
    // Needs the sorted order. The 95 % index follows the count of values left after the gaps: 40
    // records with 3 gaps leave 37 values and index 34. `kind` must be 0 to 3, as it indexes this
    // array unchecked.
    const double figures[] = {values.back(), values.front(), sum / static_cast<double>(values.size()),
                              values[Percentile95Index(values.size())]};
    return figures[kind];
}

std::optional<float> HistogramFigure(TrendReader& reader, std::uint32_t phase, std::uint32_t kind, std::int32_t order,
                                     std::uint32_t subValue, std::uint32_t view,
                                     std::span<const CHarmHistDataManager::Series> chart)
{
    CHarmHistDataManager histogram;
    histogram.WantFigureOnly();
    histogram.WillAskFor(chart);
    float figure = 0.0f;
    if (reader.GetSeries(phase, kind, order, subValue, view, &histogram) != 1 || !histogram.GetStatistic(kind, &figure)) {
        return std::nullopt;
    }
    return figure;
}

std::vector<CHarmHistDataManager::Series> VoltageHarmonicChart(std::int32_t orders)
{
    std::vector<CHarmHistDataManager::Series> bars;
    for (std::int32_t order = 0; order < orders; ++order) {
        // Orders count from 0 here, so harmonic 1 is order 0; 15 orders give 18 bars with the
        // three below.
        bars.push_back({0, order, 1, 2000});
    }
    for (const std::uint32_t view : {24u, 25u, 23u}) {
        bars.push_back({0, 0, 1, view});
    }
    return bars;
}

HistogramAnswer AskHistogramWithNoTimeLeft(IDevFileAnalysis& reader, std::uint32_t phase, std::uint32_t kind,
                                           std::int32_t order, std::uint32_t subValue, std::uint32_t view,
                                           std::span<const CHarmHistDataManager::Series> chart, bool behind)
{
    CHarmHistDataManager histogram;
    histogram.WantFigureOnly();
    histogram.WillAskFor(chart);
    // A deadline already past, so a request gets no time beyond the piece it works on.
    histogram.WorkUntil(std::chrono::steady_clock::time_point::min());
    if (behind) {
        histogram.WorkBehind();
    }
    HistogramAnswer answer;
    float figure = 0.0f;
    if (reader.GetData(phase, kind, static_cast<std::uint32_t>(order), subValue, view,
                       reinterpret_cast<QueryWord>(&histogram)) != 1) {
        // A refused request leaves notReadyYet false with no figure, which ends the polling in
        // HistogramFigureInPieces instead of repeating it.
        return answer;
    }
    answer.notReadyYet = histogram.NotReadyYet();
    if (!answer.notReadyYet && histogram.GetStatistic(kind, &figure)) {
        answer.figure = figure;
    }
    return answer;
}

std::optional<float> HistogramFigureInPieces(IDevFileAnalysis& reader, std::uint32_t phase, std::uint32_t kind,
                                             std::int32_t order, std::uint32_t subValue, std::uint32_t view,
                                             std::span<const CHarmHistDataManager::Series> chart,
                                             int& notReadyAnswers, bool behind)
{
    // A reader that started the pass again at every request would never be ready.
    for (int asked = 0; asked < 100000; ++asked) {
        const HistogramAnswer answer =
            AskHistogramWithNoTimeLeft(reader, phase, kind, order, subValue, view, chart, behind);
        if (!answer.notReadyYet) {
            return answer.figure;
        }
        // Adds to the caller's count without resetting it. With 40 records and 7 a piece, five
        // answers come before the sixth request gives the figure.
        ++notReadyAnswers;
        if (behind) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));  // the other thread works meanwhile
        }
    }
    ADD_FAILURE() << "the figure was never ready";
    return std::nullopt;
}

void PutInPlace(const std::filesystem::path& file, const InPlace& in)
{
    // mkfifo and create_symlink fail on an existing name, so the place is emptied first. A link is
    // removed itself, not its target.
    std::filesystem::remove_all(file);
    switch (in.kind) {
    case InPlace::Folder:
        std::filesystem::create_directory(file);
        break;
    case InPlace::Pipe:
        // On failure this returns from PutInPlace only; the calling test runs on.
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << file;
        break;
    case InPlace::LinkToNothing:
        // The link dangles only as long as the folder holds nothing called "gone".
        std::filesystem::create_symlink(file.parent_path() / "gone", file);
        break;
    }
}

const platform::FileWatch::Notices& NoNotices()
{
    // Static, so the returned reference stays valid for any watcher that keeps it. The entries are
    // positional and must follow the order of the members of Notices.
    static const platform::FileWatch::Notices notices = {
        [] {
            errno = ENOSYS;
            return -1;
        },
        [](int, const char*, std::uint32_t) {
            errno = ENOSYS;
            return -1;
        },
        [](int, int) {},
        [](int, void*, std::size_t) -> long {
            // The answer of a non-blocking read with nothing waiting.
            errno = EAGAIN;
            return -1;
        },
    };
    return notices;
}

}  // namespace terminaltest
