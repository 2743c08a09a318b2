// Times the open's look at ASCII transient records as the open takes each record whose
// files its listing found (the side file read, then CK7700ComtradeAnalysis::CheckRecord:
// the configuration parsed, the data file's size, and its sample lines checked and
// scanned for the missing-value code in one pass), in MB of ".DAT" per second with a
// warm page cache, beside two references measured in the same run on the same files:
// `cat` of the data files (what reading them costs) and a scan of the same files for
// the missing-value code alone, read the way the look reads them (64 KiB at a time),
// which is what the look did of ASCII data before its lines were checked. Two sizes:
// records of the sample's transient (1280 samples, about 70 kB), 2000 of them as a
// folder of a busy site holds, and one record of about 120 MB, whose time stamps hold
// the code's digits, so that its samples are parsed besides (as before). Min / median
// of 5 runs. Run it pinned to one core (taskset -c N). Removes what it writes.
//
//   terminal_comtrade_look_bench [DIR]   (DIR: where to write; default the system temp folder)

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/FreeDisk.h"
#include "bench/support/ReferenceRead.h"
#include "bench/support/ScratchFolder.h"
#include "platform/base/Encoding.h"
#include "terminal/ComtradeFile.h"
#include "terminal/K7700ComtradeAnalysis.h"
#include "tools/gen/ComtradeRecord.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;

struct Spread {
    double min = 0.0;
    double median = 0.0;
};

template <class Work>
Spread Seconds(Work work)
{
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = Clock::now();
        work();
        runs.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(runs.begin(), runs.end());
    return {runs.front(), runs[runs.size() / 2]};
}

// The files scanned for the missing-value code's digits, 64 KiB a read, as the look
// scanned ASCII data before: the files that hold them.
std::size_t ScanForCode(const std::vector<fs::path>& files)
{
    std::string text(65536, '\0');
    std::size_t holding = 0;
    for (const fs::path& file : files) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        bool found = false;
        for (off_t at = 0;;) {
            const ssize_t got = ::pread(fd, text.data(), text.size(), at);
            if (got <= 0) {
                break;
            }
            found = found || std::string_view(text.data(), static_cast<std::size_t>(got)).find("99999") !=
                                 std::string_view::npos;
            at += got;
        }
        holding += found ? 1 : 0;
        ::close(fd);
    }
    return holding;
}

struct Result {
    const char* what;
    std::size_t records;
    double megabytes;
    Spread cat, scan, look;
    std::size_t holdingCode;  // the data files in which the code's digits stand (time stamps)
    std::string catStatus;    // the reference's figure and whether it read the files whole
};

bool Measure(const fs::path& folder, const char* what, std::size_t records, std::uint32_t samples, Result& result)
{
    gen::ComtradeOptions options;
    options.format = gen::ComtradeFormat::Ascii;
    options.digitalChannels = 0;
    options.samples = samples;
    std::vector<fs::path> configurations;
    std::vector<std::string> dataFiles;
    std::vector<fs::path> dataPaths;
    double bytes = 0.0;
    for (std::size_t i = 0; i < records; ++i) {
        const fs::path base = folder / (std::string(what) + "_" + std::to_string(i));
        if (!gen::WriteComtradeRecord(base, options)) {
            std::fprintf(stderr, "cannot write %s\n", base.c_str());
            return false;
        }
        configurations.push_back(fs::path(base).concat(".CFG"));
        dataPaths.push_back(fs::path(base).concat(".DAT"));
        dataFiles.push_back(platform::PathToUtf8(dataPaths.back()));
        bytes += static_cast<double>(fs::file_size(dataPaths.back()));
    }
    result = {what, records, bytes / 1e6, {}, {}, {}, 0, {}};
    TimedReference cat("cat of the data files");
    cat.RunUntimed([&] { return CatFiles(dataFiles); });  // the page cache warm
    for (int run = 0; run < kRuns; ++run) {
        cat.Run([&] { return CatFiles(dataFiles); });
    }
    result.catStatus = cat.Status();
    if (cat.Failed()) {
        // The rates beside a reference that read nothing would mean nothing.
        std::fprintf(stderr, "%s: %s\n", what, result.catStatus.c_str());
        return false;
    }
    result.cat = {cat.Min() / 1000.0, cat.Median() / 1000.0};
    result.scan = Seconds([&] { result.holdingCode = ScanForCode(dataPaths); });
    result.look = Seconds([&] {
        for (std::size_t i = 0; i < configurations.size(); ++i) {
            const fs::path& cfg = configurations[i];
            CComtradeFile::ReadSideValues(fs::path(cfg).replace_extension(".INF"), fs::path(cfg).replace_extension(".INF"));
            if (!CK7700ComtradeAnalysis::CheckRecord(cfg, dataPaths[i]).IsRead()) {
                std::fprintf(stderr, "the look found %s damaged\n", cfg.c_str());
            }
        }
    });
    for (const fs::path& cfg : configurations) {
        for (const char* extension : {".CFG", ".DAT", ".INF"}) {
            fs::remove(fs::path(cfg).replace_extension(extension));
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const fs::path parent = argc > 1 ? platform::ToPath(std::string(argv[1])) : fs::temp_directory_path();
    if (!EnoughFreeDisk(parent, 400'000'000)) {
        return 1;
    }
    const ScratchFolder scratch(parent, "ondrava-comtrade-look-bench");
    const fs::path& folder = scratch.Path();
    fs::create_directories(folder);
    std::vector<Result> results(2);
    if (!Measure(folder, "transients", 2000, 1280, results[0]) ||
        !Measure(folder, "large", 1, 2'000'000, results[1])) {
        return 1;
    }
    std::printf("min / median of %d runs, warm page cache, ASCII data of 8 analog channels\n", kRuns);
    std::printf("%-11s %7s %8s %9s %20s %20s %20s %16s\n", "records", "count", "DAT MB", "with code", "cat MB/s",
                "code scan MB/s", "look MB/s", "look / cat");
    for (const Result& r : results) {
        std::printf("%-11s %7zu %8.1f %9zu %9.0f / %8.0f %9.0f / %8.0f %9.0f / %8.0f %7.2f / %5.2f\n", r.what,
                    r.records, r.megabytes, r.holdingCode, r.megabytes / r.cat.min, r.megabytes / r.cat.median,
                    r.megabytes / r.scan.min, r.megabytes / r.scan.median, r.megabytes / r.look.min,
                    r.megabytes / r.look.median, r.look.min / r.cat.min, r.look.median / r.cat.median);
        std::printf("  %s\n", r.catStatus.c_str());
    }
    return 0;
}
