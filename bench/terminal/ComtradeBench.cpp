// Times reading a generated 100 MB COMTRADE record, BINARY and ASCII: the parser
// alone (CComtradeFile into the float buffer) and the whole reader (phase arrays and
// RMS), in MB of ".DAT" per second with a warm page cache, beside the speed of
// mapping the file and copying it (what memory gives), measured in the same run.
// Each row is measured in processes of its own (`--measure WHAT BASE RUNS`), so that
// its first run is a first in a process as the reader's first reading is in the
// program; every row writes into memory made in each run as the reader makes its
// values (platform::BulkVector: no zero-fill, large pages, a block given back taken
// again by the next run), so the copy and the reader start alike. Beside it, the copy
// into one buffer touched before the runs, the reference of earlier rounds: it never
// meets fresh memory. Each process waits a few seconds before its first run, so that
// each first run meets memory as a program started a while after the last one does
// (a virtual machine may give memory freed back to its host, which then backs it
// anew on first touch, at a cost that depends on what the machine did before). So
// the copy into fresh memory and the reader take turns, three processes each. Per
// row: the first runs (min / median / max of the processes), the later runs (min /
// median / max), and the page faults and system time of the first runs (what the
// kernel spent giving them memory, the median); and the reader's time as a multiple
// of the copy's, first runs and later runs apart (target: at most 4, the first run
// included). Run it pinned to one core (taskset -c N). Checks free disk
// first and removes what it writes.
//
//   terminal_comtrade_bench [DIR] [MB]   (DIR: where to write; default the system temp folder)

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/FreeDisk.h"
#include "bench/support/ScratchFolder.h"
#include "bench/support/SelfChild.h"
#include "platform/base/BulkAllocator.h"
#include "platform/base/Encoding.h"
#include "terminal/ComtradeFile.h"
#include "terminal/K7700ComtradeAnalysis.h"
#include "terminal/MappedFile.h"
#include "tools/gen/ComtradeRecord.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;
// Processes of the copy into fresh memory and of the reader, taking turns.
constexpr int kTurns = 3;
// The pause before a row's first run.
constexpr std::chrono::seconds kPauseBeforeFirst{5};

// One run: its seconds, the page faults it took and the system time it spent.
struct Run {
    double seconds = 0.0;
    long faults = 0;
    double systemSeconds = 0.0;
};

struct Usage {
    long faults;
    double systemSeconds;
};

Usage UsageNow()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {usage.ru_minflt + usage.ru_majflt,
            static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) / 1e6};
}

// The rows, each a process of its own.
enum class What { CopyFresh, CopyTouched, Parser, Reader };
constexpr const char* kWhatNames[] = {"copy-fresh", "copy-touched", "parser", "reader"};

// The child of one row: `runs` runs of it over the record at `base`, each printed as
// "run SECONDS FAULTS SYSTEM_SECONDS"; false when one failed.
bool MeasureInChild(What what, const fs::path& base, int runs)
{
    const fs::path dat = fs::path(base).concat(".DAT");
    const std::uint64_t bytes = fs::file_size(dat);
    // Only the touched copy's buffer is made before the runs.
    platform::BulkVector<std::uint8_t> touched;
    if (what == What::CopyTouched) {
        touched.assign(bytes, 0);
    }
    std::this_thread::sleep_for(kPauseBeforeFirst);
    for (int run = 0; run < runs; ++run) {
        const Usage before = UsageNow();
        const auto start = Clock::now();
        bool done = false;
        switch (what) {
            case What::CopyFresh:
            case What::CopyTouched: {
                CMappedFile mapped;
                const std::uint8_t* data =
                    mapped.Open(dat) && mapped.Size() == bytes ? mapped.Map(0, bytes) : nullptr;
                if (data != nullptr) {
                    platform::BulkVector<std::uint8_t> fresh;
                    if (what == What::CopyFresh) {
                        fresh.resize(bytes);
                    }
                    std::memcpy(what == What::CopyFresh ? fresh.data() : touched.data(), data, bytes);
                    done = mapped.Holds(0, bytes);
                }
                break;
            }
            case What::Parser: {
                CComtradeFile file;
                std::uint64_t samples = 0;
                if (file.Open(base) != 0 && file.BeginSamples(file.GetSampleRates().front().rate, &samples)) {
                    const std::size_t width =
                        static_cast<std::size_t>(file.GetAnalogCount()) + static_cast<std::size_t>(file.GetDigitalCount());
                    platform::BulkVector<float> buffer;
                    buffer.resize(static_cast<std::size_t>(samples) * width);
                    done = file.ReadMore(buffer.data(), samples) == samples;
                }
                break;
            }
            case What::Reader: {
                CK7700ComtradeAnalysis reader;
                done = reader.LoadFile(platform::FromPath(fs::path(base).concat(".CFG")), 0) != 0;
                break;
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const Usage after = UsageNow();
        if (!done) {
            std::fprintf(stderr, "%s failed on %s\n", kWhatNames[static_cast<int>(what)], base.c_str());
            return false;
        }
        std::printf("run %.6f %ld %.6f\n", seconds, after.faults - before.faults,
                    after.systemSeconds - before.systemSeconds);
        std::fflush(stdout);
    }
    return true;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Spread {
    double min = 0.0;
    double median = 0.0;
    double max = 0.0;
};

Spread SpreadOf(const std::vector<double>& values)
{
    return {*std::min_element(values.begin(), values.end()), Median(values),
            *std::max_element(values.begin(), values.end())};
}

// The runs of a row's processes: the first of each, and those after it.
struct Row {
    std::vector<Run> firsts;
    std::vector<Run> later;

    Spread First() const { return SpreadOf(Seconds(firsts)); }
    Spread Later() const { return SpreadOf(Seconds(later)); }
    double FirstFaults() const
    {
        std::vector<double> faults;
        for (const Run& run : firsts) {
            faults.push_back(static_cast<double>(run.faults));
        }
        return Median(faults);
    }
    double FirstSystemSeconds() const
    {
        std::vector<double> seconds;
        for (const Run& run : firsts) {
            seconds.push_back(run.systemSeconds);
        }
        return Median(seconds);
    }

private:
    static std::vector<double> Seconds(const std::vector<Run>& runs)
    {
        std::vector<double> seconds;
        for (const Run& run : runs) {
            seconds.push_back(run.seconds);
        }
        return seconds;
    }
};

// One more process of the row; false when it failed.
bool MeasureRow(const char* self, What what, const fs::path& base, Row& row)
{
    const SelfChildRun child =
        RunSelfChild(self, {"--measure", kWhatNames[static_cast<int>(what)], base.string(), std::to_string(kRuns)});
    std::vector<Run> runs;
    std::istringstream lines(child.output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string word;
        Run run;
        if (fields >> word >> run.seconds >> run.faults >> run.systemSeconds && word == "run") {
            runs.push_back(run);
        }
    }
    if (!child.succeeded || runs.size() != static_cast<std::size_t>(kRuns)) {
        std::fprintf(stderr, "%s failed on %s\n", kWhatNames[static_cast<int>(what)], base.c_str());
        return false;
    }
    row.firsts.push_back(runs.front());
    row.later.insert(row.later.end(), runs.begin() + 1, runs.end());
    return true;
}

struct Result {
    const char* format;
    double megabytes;
    Row copyFresh, copyTouched, parser, reader;
};

bool Measure(const char* self, const fs::path& folder, gen::ComtradeFormat format, double targetMegabytes,
             Result& result)
{
    gen::ComtradeOptions options;
    options.format = format;
    options.digitalChannels = 16;
    options.samples = 1000;
    const double perSample = static_cast<double>(gen::ComtradeDatBytes(options).size()) / options.samples;
    options.samples = static_cast<std::uint32_t>(targetMegabytes * 1e6 / perSample);
    const fs::path base = folder / (format == gen::ComtradeFormat::Binary ? "binary" : "ascii");
    if (!gen::WriteComtradeRecord(base, options)) {
        std::fprintf(stderr, "cannot write %s\n", base.c_str());
        return false;
    }
    result.megabytes = static_cast<double>(fs::file_size(fs::path(base).concat(".DAT"))) / 1e6;
    bool measured = true;
    for (int turn = 0; measured && turn < kTurns; ++turn) {
        measured = MeasureRow(self, What::CopyFresh, base, result.copyFresh) &&
                   MeasureRow(self, What::Reader, base, result.reader);
    }
    measured = measured && MeasureRow(self, What::CopyTouched, base, result.copyTouched) &&
               MeasureRow(self, What::Parser, base, result.parser);
    for (const char* extension : {".CFG", ".DAT", ".INF"}) {
        fs::remove(fs::path(base).concat(extension));
    }
    return measured;
}

void PrintRow(const char* name, double megabytes, const Row& row)
{
    const Spread first = row.First();
    const Spread later = row.Later();
    std::printf("  %-36s %6.1f / %6.1f / %6.1f  %6.1f / %6.1f / %6.1f  %6.0f %7.1f  %6.0f\n", name, first.min * 1e3,
                first.median * 1e3, first.max * 1e3, later.min * 1e3, later.median * 1e3, later.max * 1e3,
                row.FirstFaults(), row.FirstSystemSeconds() * 1e3, megabytes / later.median);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--measure") == 0) {
        const auto name = std::find_if(std::begin(kWhatNames), std::end(kWhatNames),
                                       [&](const char* known) { return std::strcmp(known, argv[2]) == 0; });
        if (name == std::end(kWhatNames)) {
            return 2;
        }
        const auto what = static_cast<What>(name - std::begin(kWhatNames));
        return MeasureInChild(what, platform::ToPath(std::string(argv[3])), std::atoi(argv[4])) ? 0 : 1;
    }
    const fs::path parent = argc > 1 ? platform::ToPath(std::string(argv[1])) : fs::temp_directory_path();
    const double megabytes = argc > 2 ? std::atof(argv[2]) : 100.0;
    if (!EnoughFreeDisk(parent, static_cast<std::uint64_t>(2.5 * megabytes * 1e6))) {
        return 1;
    }
    const ScratchFolder scratch(parent, "ondrava-comtrade-bench");
    const fs::path& folder = scratch.Path();
    fs::create_directories(folder);
    std::vector<Result> results;
    for (const auto format : {gen::ComtradeFormat::Binary, gen::ComtradeFormat::Ascii}) {
        Result result{format == gen::ComtradeFormat::Binary ? "BINARY" : "ASCII", 0.0, {}, {}, {}, {}};
        if (!Measure(argv[0], folder, format, megabytes, result)) {
            return 1;
        }
        results.push_back(result);
    }
    fs::remove_all(folder);
    std::printf("warm page cache; each row in processes of its own, the first run of each %lld s after its start "
                "(the copy into fresh memory and the reader in turns, %d processes each); ms: min / median / max of "
                "the first runs, then of the %d runs after them in each; page faults and system ms: median of the "
                "first runs; MB/s: median of the later runs\n",
                static_cast<long long>(kPauseBeforeFirst.count()), kTurns, kRuns - 1);
    for (const Result& r : results) {
        std::printf("%s, %.1f MB of DAT %30s %28s  %6s %7s  %6s\n", r.format, r.megabytes, "first runs ms",
                    "later runs ms", "faults", "sys ms", "MB/s");
        PrintRow("map+copy into fresh memory", r.megabytes, r.copyFresh);
        PrintRow("map+copy into memory touched before", r.megabytes, r.copyTouched);
        PrintRow("parser", r.megabytes, r.parser);
        PrintRow("reader", r.megabytes, r.reader);
        const auto ratios = [](const Spread& reader, const Spread& copy) {
            char text[64];
            std::snprintf(text, sizeof text, "%.2f / %.2f / %.2f", reader.min / copy.min, reader.median / copy.median,
                          reader.max / copy.max);
            return std::string(text);
        };
        std::printf("  reader / map+copy into fresh memory (min / median / max): first runs %s, later runs %s "
                    "(target: 4)\n",
                    ratios(r.reader.First(), r.copyFresh.First()).c_str(),
                    ratios(r.reader.Later(), r.copyFresh.Later()).c_str());
        // Each turn's processes ran one after the other, the nearest to alike that the
        // machine's memory allows.
        std::printf("  first runs turn by turn, map+copy into fresh memory and reader (ms):");
        for (std::size_t turn = 0; turn < r.reader.firsts.size(); ++turn) {
            std::printf(" %.1f and %.1f (%.2f x)%s", r.copyFresh.firsts[turn].seconds * 1e3,
                        r.reader.firsts[turn].seconds * 1e3,
                        r.reader.firsts[turn].seconds / r.copyFresh.firsts[turn].seconds,
                        turn + 1 < r.reader.firsts.size() ? ";" : "\n");
        }
        std::printf("  reader / map+copy into memory touched before: first runs %s, later runs %s\n",
                    ratios(r.reader.First(), r.copyTouched.First()).c_str(),
                    ratios(r.reader.Later(), r.copyTouched.Later()).c_str());
    }
    return 0;
}
