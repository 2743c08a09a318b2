// Times the statistic trend reader on a generated folder of 7 days of all items at a
// one-minute interval: one trend series, and all series of one item, in cache mode
// and in streaming mode, with a warm page cache, beside the time `cat` takes to read
// the block files that hold them. Checks free disk first and removes what it writes.
//
//   terminal_trend_bench [DIR]     (DIR: where to make the folder; default the system temp folder)

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/FreeDisk.h"
#include "bench/support/ReferenceRead.h"
#include "bench/support/ScratchFolder.h"
#include "platform/base/Encoding.h"
#include "platform/base/MemoryStatus.h"
#include "terminal/DataFileLoader.h"
#include "terminal/K7700ZVViewAnalysis.h"
#include "terminal/RecordDataManager.h"
#include "tools/gen/StatisticFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Comes to 10080 records, one a minute. The same number sizes the generated folder, fills the
// query and is the count a complete series must reach, so the three cannot drift apart.
constexpr std::uint32_t kRecords = 7 * 24 * 60;
constexpr int kRuns = 5;

// A loader that never caches, to time streaming mode on a machine with memory to spare.
class StreamingLoader : public CDataFileLoader {
protected:
    // A fixed answer instead of the machine's real figures, so the mode chosen does not depend on
    // the host the bench runs on.
    platform::MemoryStatus QueryMemoryStatus() const override { return {1, 100}; }
};

class Reader : public CK7700ZVViewAnalysis {
public:
    // The loader is swapped while the reader is being built, so it is in place before any
    // LoadFile. With streaming false the base class keeps the loader it has.
    explicit Reader(bool streaming)
    {
        if (streaming) {
            SetLoader(std::make_unique<StreamingLoader>());
        }
    }
};

// Gives the smallest of the timed runs in milliseconds, the one least disturbed by other work on
// the machine. Whatever the callable creates is also destroyed inside the timed span, so teardown
// counts too.
double Best(const std::function<void()>& run)
{
    run();  // once untimed, so every case starts from the same warm state
    // Larger than any real time, so the first timed run replaces it.
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        run();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

// Walks all levels below the folder and keeps the paths ending in .data. A missing folder throws
// from the iterator, so the folder must be written first.
std::vector<std::string> BlockFiles(const fs::path& statistic)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(statistic)) {
        if (entry.path().extension() == ".data") {
            files.push_back(entry.path().string());
        }
    }
    // Directory iteration has no specified order; sorting gives the reference the same file
    // sequence in every run.
    std::sort(files.begin(), files.end());
    return files;
}

std::array<std::uint32_t, 10> Query()
{
    return {0, 0, kRecords, 0, kRecords, 0, 0, 0, 0, 0};
}

// Holds only a pointer to its label, which works because the labels are string literals.
struct Result {
    const char* what;
    double ms;
};

}  // namespace

int main(int argc, char** argv)
{
    const fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    const ScratchFolder scratch(base, "ondrava-trend-bench");
    // A reference into scratch, so scratch has to outlive every use of it.
    const fs::path& folder = scratch.Path();

    gen::StatisticFolderOptions options;
    options.items = gen::AllStatisticItems();
    options.records = kRecords;
    options.blockCountPerFile = 300;
    options.filesPerFolder = 100;
    options.indexFiles = false;
    // The cast comes before the multiplications so that the product is formed in 64 bits.
    const std::uint64_t bytes =
        static_cast<std::uint64_t>(gen::BlockSizeOf(options.items)) * options.blockTypeCount * kRecords;
    // Asks for a quarter more than the blocks themselves: 1000 MB of blocks needs 1250 MB free.
    if (!EnoughFreeDisk(base, bytes + bytes / 4)) {
        return 1;
    }
    std::error_code error;
    std::printf("generating %u records of all 461 items (%.0f MB) in %s\n", kRecords, bytes / 1e6, folder.c_str());
    if (!gen::WriteStatisticFolder(folder, options)) {
        std::fprintf(stderr, "cannot write the folder\n");
        return 1;
    }
    const std::vector<std::string> files = BlockFiles(folder / "Statistic");
    const std::wstring path = platform::FromPath(folder);

    TimedReference cat("cat of the block files");
    // Must precede the timed passes and the reader cases, which would otherwise pay for disk
    // reads.
    cat.RunUntimed([&] { return CatFiles(files); });  // warms the page cache
    for (int i = 0; i < kRuns; ++i) {
        cat.Run([&] { return CatFiles(files); });
    }

    std::vector<Result> results;
    for (bool streaming : {false, true}) {
        // One series: voltage L1 maximum, to a data manager.
        results.push_back({streaming ? "one series, GetData, streaming" : "one series, GetData, cache", Best([&] {
                               // A new reader in every run, so each time includes loading the
                               // folder and nothing carries over from the previous run.
                               Reader reader(streaming);
                               reader.SetQueryParams(Query());
                               reader.LoadFile(path, 0);
                               CRecordDataManager manager;
                               reader.GetSeries(0, 0, 0, 0, 1, &manager);
                               // A reader that stopped early would look fast, so the count is
                               // compared with the full record number.
                               if (manager.GetCount() != kRecords) {
                                   std::fprintf(stderr, "incomplete series\n");
                               }
                           })});
        results.push_back({streaming ? "one series, GetItemData, streaming" : "one series, GetItemData, cache",
                           Best([&] {
                               Reader reader(streaming);
                               reader.SetQueryParams(Query());
                               reader.LoadFile(path, 0);
                               ItemRequest request;
                               request.phase = 0;
                               request.viewId = 1;
                               // The list holds pointers only; request stays alive on the stack
                               // until GetItemData returns.
                               std::vector<ItemRequest*> list = {&request};
                               reader.GetItemData(list);
                           })});
        // All series of one item: voltage harmonic 1, 4 phases x 3 block types x 3 kinds.
        results.push_back({streaming ? "all series of one item, streaming" : "all series of one item, cache",
                           Best([&] {
                               Reader reader(streaming);
                               reader.SetQueryParams(Query());
                               reader.LoadFile(path, 0);
                               std::vector<ItemRequest> requests;
                               for (std::uint32_t phase = 0; phase < 4; ++phase) {
                                   for (std::uint32_t type = 0; type < 3; ++type) {
                                       // Counts from 1, unlike phase and type, which start at 0.
                                       // The three loops make 4 x 3 x 3 = 36 requests.
                                       for (std::uint32_t sub = 1; sub <= 3; ++sub) {
                                           ItemRequest request;
                                           request.phase = phase;
                                           request.blockType = type;
                                           request.subValue = sub;
                                           request.viewId = 2000;
                                           requests.push_back(request);
                                       }
                                   }
                               }
                               // Pointers are taken only once requests is full, because a
                               // push_back that reallocates would leave earlier ones dangling.
                               std::vector<ItemRequest*> list;
                               for (auto& request : requests) {
                                   list.push_back(&request);
                               }
                               reader.GetItemData(list);
                           })});
    }
    // All reading is done by now; below, only the number of files is still used. The error_code
    // form keeps a failed removal from throwing before the results are printed.
    fs::remove_all(folder, error);

    std::printf("%zu block files, best of %d runs, warm page cache\n", files.size(), kRuns);
    std::printf("%s\n", cat.Status().c_str());
    for (const Result& result : results) {
        // Without a valid reference a ratio means nothing, so only the case's own time is shown.
        if (cat.Failed()) {
            std::printf("%-40s %9.1f ms  FAILED: its reference, cat, failed\n", result.what, result.ms);
        } else {
            // The ratio is best against best: 30 ms beside a cat of 20 ms prints 1.50 x.
            std::printf("%-40s %9.1f ms  %5.2f x cat (best %.1f ms)\n", result.what, result.ms, result.ms / cat.Min(),
                        cat.Min());
        }
    }
    return cat.Failed() ? 1 : 0;
}
