// Times a whole harmonic collection over a generated 30-day folder of item files
// (every harmonic item, one record per 10 minutes), with a warm page cache, beside
// a plain read of the same item files into one reused buffer (the reference, target:
// at most 3 times it) and beside `cat` of them, measured in the same run: min /
// median of 5 runs each. Counts the file reads the collection made against the
// number of item files. Run it pinned to one core (taskset -c N). Checks free disk
// first and removes what it writes.
//
//   terminal_harm_collect_bench [DIR]   (DIR: where to write; default the system temp folder)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/FreeDisk.h"
#include "bench/support/ReferenceRead.h"
#include "bench/support/ScratchFolder.h"
#include "platform/base/Encoding.h"
#include "terminal/HarmDataCollector.h"
#include "terminal/StatCube.h"
#include "tools/gen/ItemFiles.h"
#include "tools/gen/StatisticFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kRecords = 30 * 24 * 6;  // 30 days at 10 minutes
constexpr int kRuns = 5;

struct Spread {
    double min = 0.0;
    double median = 0.0;
};

template <class Work>
Spread Ms(Work work)
{
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = Clock::now();
        work();
        runs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(runs.begin(), runs.end());
    return {runs.front(), runs[runs.size() / 2]};
}

// A row beside the plain read: its figures and the reference's.
void Print(const char* what, const Spread& spread, const TimedReference& reference)
{
    std::printf("%-40s %9.1f / %9.1f ms  %6.2f / %6.2f x the plain read\n", what, spread.min, spread.median,
                spread.min / reference.Min(), spread.median / reference.Median());
}

}  // namespace

int main(int argc, char** argv)
{
    const fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    const ScratchFolder scratch(base, "ondrava-harm-bench");
    const fs::path& folder = scratch.Path();

    gen::StatisticFolderOptions options;
    options.items.clear();
    for (std::uint32_t item = 22; item <= 448; ++item) {  // K factor, THD, DC and every order family
        options.items.push_back(item);
    }
    options.records = kRecords;
    options.timePlot = 600;
    std::uint64_t floats = 0;
    for (const std::uint32_t item : options.items) {
        floats += gen::ItemFloats(item);
    }
    const std::uint64_t bytes = floats * 3 * 4 * kRecords;
    if (!EnoughFreeDisk(base, bytes + bytes / 4)) {
        return 1;
    }
    std::error_code error;
    std::printf("generating %llu records of %zu harmonic items (%.0f MB) in %s\n",
                static_cast<unsigned long long>(kRecords), options.items.size(), bytes / 1e6, folder.c_str());
    if (!gen::WriteItemFiles(folder, options)) {
        std::fprintf(stderr, "cannot write the folder\n");
        return 1;
    }
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files.push_back(entry.path().string());
    }

    std::vector<char> buffer;
    std::uint64_t bytesRead = 0;
    TimedReference plain("plain read into one buffer (reference)");
    TimedReference cat("cat of the item files");
    cat.RunUntimed([&] { return CatFiles(files); });  // warms the page cache
    for (int run = 0; run < kRuns; ++run) {
        plain.Run([&] { return ReadFilesInto(files, buffer, &bytesRead); });
        cat.Run([&] { return CatFiles(files); });
    }

    CHarmDataCollector collector;
    collector.SetDataFolder(platform::FromPath(folder) + L"/");
    CRecordRange range;
    range.EndBlock = range.BlockNum = kRecords;
    collector.SetQuery(range);
    const Spread collect = Ms([&] { collector.CollectItems(nullptr, {}); });
    const bool published = collector.GetCube() != nullptr;
    const std::uint64_t reads = collector.GetFileReads() / kRuns;

    fs::remove_all(folder, error);
    std::printf("min / median of %d runs, warm page cache, %.0f MB\n", kRuns, bytesRead / 1e6);
    std::printf("%s\n%s\n", plain.Status().c_str(), cat.Status().c_str());
    if (plain.Failed()) {
        std::printf("%-40s %9.1f / %9.1f ms  FAILED: its reference failed\n", "harmonic collection", collect.min,
                    collect.median);
    } else {
        Print("harmonic collection", collect, plain);
    }
    std::printf("%-40s %9llu (item files: %zu)%s\n", "file reads per collection",
                static_cast<unsigned long long>(reads), files.size(), published ? "" : "  NOT PUBLISHED");
    return published && reads == files.size() && !plain.Failed() && !cat.Failed() ? 0 : 1;
}
