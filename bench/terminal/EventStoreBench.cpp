// Times the reading of a folder's transient records as the first report after the
// open reads them: the sample folder with copies of its first record (20,000 by
// default, about 40 kB each), listed once as the open lists it, then every record's
// figures read by a store that keeps none yet; and the same store asked again, as
// every later report asks it. Min / median / max of 5 fresh stores, the page cache
// warm (the open read the files). Pin it to the cores the program would have
// (taskset -c N,M): the reading runs on as many threads as it may use. Under
// `perf stat` it gives the instructions and system calls of the first reading.
//
//   terminal_event_store_bench [DIR] [RECORDS] [RUNS]
//   (DIR: where to write; default the system temp folder)
//   terminal_event_store_bench --read FOLDER [RUNS]
//   (a terminal folder on hand, every record of which reads whole; nothing written)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/FreeDisk.h"
#include "bench/support/ScratchFolder.h"
#include "platform/base/Encoding.h"
#include "terminal/ComtradeEventStore.h"
#include "terminal/ComtradeFolderListing.h"
#include "tools/gen/SampleSite.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSampleRecords = 3;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void PrintSpread(const char* what, std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    std::printf("  %-40s %8.1f / %8.1f / %8.1f ms (min / median / max of %zu)\n", what, runs.front(),
                runs[runs.size() / 2], runs.back(), runs.size());
}

// Reads the records of `folder` as the first report after the open and as a later one,
// `runs` times.
int Measure(const fs::path& folder, int runs)
{
    const std::size_t records = CComtradeEventStore().Figures(folder, 0, INT64_MAX).figures.size();
    std::printf("%zu transient records in %s\n", records, folder.c_str());
    std::vector<double> first;
    std::vector<double> again;
    for (int run = 0; run < runs; ++run) {
        CComtradeEventStore store;
        store.Keep(CComtradeFolderListing(folder));
        auto start = Clock::now();
        // Told how far it came, as a report is.
        const CComtradeEventStore::Records read = store.Figures(folder, 0, INT64_MAX, [](std::size_t, std::size_t) {});
        first.push_back(MillisecondsSince(start));
        start = Clock::now();
        const CComtradeEventStore::Records kept = store.Figures(folder, 0, INT64_MAX);
        again.push_back(MillisecondsSince(start));
        const auto whole = std::count_if(read.figures.begin(), read.figures.end(),
                                         [](const CComtradeRecordFigures& figures) { return figures.Read(); });
        if (read.figures.size() != records || kept.figures.size() != records ||
            static_cast<std::size_t>(whole) != records) {
            std::fprintf(stderr, "read %zu records, %ld of them whole, of %zu\n", read.figures.size(),
                         static_cast<long>(whole), records);
            return 1;
        }
    }
    PrintSpread("first reading after the open", first);
    PrintSpread("a reading after it (figures kept)", again);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::string(argv[1]) == "--read") {
        return Measure(platform::ToPath(std::string(argv[2])), argc > 3 ? std::max(std::atoi(argv[3]), 1) : 5);
    }
    const fs::path parent = argc > 1 ? platform::ToPath(std::string(argv[1])) : fs::temp_directory_path();
    const int records = argc > 2 ? std::max(std::atoi(argv[2]), kSampleRecords) : 20000;
    const int runs = argc > 3 ? std::max(std::atoi(argv[3]), 1) : 5;
    if (!EnoughFreeDisk(parent, static_cast<std::uint64_t>(records) * 64 * 1024)) {
        return 1;
    }
    const ScratchFolder scratch(parent, "ondrava-event-store-bench");
    const fs::path folder = scratch.Path() / "sample";
    if (!gen::WriteSampleComtrade(folder) || !gen::WriteSampleComtradeCopies(folder, records - kSampleRecords)) {
        std::fprintf(stderr, "cannot write the folder in %s\n", scratch.Path().c_str());
        return 1;
    }
    return Measure(folder, runs);
}
