// Saving a table of 10^6 rows by 8 columns through the table library, beside a
// plain buffered writer (stdio, one fwrite per line) writing the very same bytes.
// Rows 1 ms apart (waveform exports) and 1 s apart (statistic exports, every row a
// new calendar second). Files go to a temporary folder that is removed at the end;
// the benchmark refuses to run without 2 GB of free disk.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "bench/support/FreeDisk.h"
#include "bench/support/ScratchFolder.h"
#include "lib/tables/Tabulist.h"
#include "platform/base/Encoding.h"

namespace {

constexpr int kRows = 1'000'000;
constexpr int kColumns = 8;
// 2 * 2^30 = 2,147,483,648 bytes.
constexpr std::uintmax_t kNeededDisk = 2ull << 30;

// SkipWithError marks the run as failed but does not leave the function, so on false the caller
// must return before its timing loop.
bool EnoughDisk(benchmark::State& state, const std::filesystem::path& folder) {
    if (!EnoughFreeDisk(folder, kNeededDisk)) {
        state.SkipWithError("not enough free disk (2 GB) in the temporary folder");
        return false;
    }
    return true;
}

ITable* MakeTable(std::int64_t stepNanoseconds) {
    std::vector<std::wstring> columns;
    for (int c = 0; c < kColumns; ++c) {
        columns.push_back(L"L" + std::to_wstring(c + 1) + L"_AVG");
    }
    ITable* table = Tabulist_CreateTable(L"电压有效值( 单位:V)", columns);
    const std::int64_t start = 1'709'618'829'120'000'000;  // 2024-03-05
    std::vector<float> values(kColumns);
    for (int row = 0; row < kRows; ++row) {
        for (int c = 0; c < kColumns; ++c) {
            // The values are the same on every run and stay between 220.0 and about 256.96: row 1,
            // column 2 gives 7 + 26 = 33, so about 221.221. The largest product, 999,999 * 7,
            // still fits an int.
            values[c] = 220.0f + static_cast<float>((row * 7 + c * 13) % 1000) * 0.037f;
        }
        // The 64-bit step makes the product 64-bit; at 1 s a row the last offset is almost 10^15
        // ns, far beyond a 32-bit int.
        table->AddRow(start + row * stepNanoseconds, values);
    }
    return table;
}

// Saves once through the library and returns the file's bytes (for the reference).
std::string SaveOnce(ITabulist* writer, const std::filesystem::path& folder, int format) {
    if (!writer->Save(platform::FromPath(folder / "bench"), format)) {
        return {};
    }
    // The path passed to Save is only a base name in the folder, so the writer is asked which file
    // it wrote.
    const std::filesystem::path file = platform::ToPath(std::wstring_view(writer->GetSavedPath()));
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(file);
    return bytes.str();
}

void ReportRates(benchmark::State& state, std::size_t bytes) {
    // `bytes` is the size of one saved file, so the total is that size times the iterations.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRows,
                                                  benchmark::Counter::kIsRate);
}

// Arguments: row step in milliseconds, format (0 csv, 1 txt).
void BM_TabulistSave(benchmark::State& state) {
    const ScratchFolder folder(std::filesystem::temp_directory_path(), "tabulist-bench");
    if (!EnoughDisk(state, folder.Path())) {
        return;
    }
    ITabulist* writer = Tabulist_CreateTabulist();
    // Milliseconds to nanoseconds: an argument of 1000 becomes 10^9, one second between rows.
    ITable* table = MakeTable(state.range(0) * 1'000'000);
    writer->AddTable(table);
    table->Release();
    const int format = static_cast<int>(state.range(1));
    std::size_t bytes = 0;
    for (auto _ : state) {
        if (!writer->Save(platform::FromPath(folder.Path() / "bench"), format)) {
            state.SkipWithError("save failed");
            break;
        }
        // Measuring and removing the file stay off the clock, and the next save does not find the
        // file of the one before.
        state.PauseTiming();
        const std::filesystem::path file = platform::ToPath(std::wstring_view(writer->GetSavedPath()));
        bytes = std::filesystem::file_size(file);
        std::filesystem::remove(file);
        state.ResumeTiming();
    }
    writer->Release();
    ReportRates(state, bytes);
}

void BM_PlainBufferedWriter(benchmark::State& state) {
    const ScratchFolder folder(std::filesystem::temp_directory_path(), "tabulist-bench");
    if (!EnoughDisk(state, folder.Path())) {
        return;
    }
    // Filled before the timing loop: the library saves the table once, and only the resulting
    // bytes are kept for the plain writer.
    std::string content;
    {
        ITabulist* writer = Tabulist_CreateTabulist();
        ITable* table = MakeTable(state.range(0) * 1'000'000);
        writer->AddTable(table);
        table->Release();
        content = SaveOnce(writer, folder.Path(), static_cast<int>(state.range(1)));
        writer->Release();
    }
    std::vector<std::size_t> lineEnds;
    for (std::size_t at = content.find('\n'); at != std::string::npos; at = content.find('\n', at + 1)) {
        // Each entry is the offset just past a newline: two lines of 3 bytes give 3 and 6, so the
        // timed loop writes 3 bytes from 0 and 3 from 3 without searching.
        lineEnds.push_back(at + 1);
    }
    const std::string file = (folder.Path() / "plain.csv").string();
    for (auto _ : state) {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        std::size_t start = 0;
        for (const std::size_t end : lineEnds) {
            std::fwrite(content.data() + start, 1, end - start, out);
            start = end;
        }
        // fclose writes out what stdio still buffers, so it belongs to the measured time.
        std::fclose(out);
        state.PauseTiming();
        std::filesystem::remove(file);
        state.ResumeTiming();
    }
    ReportRates(state, content.size());
}

void Arguments(benchmark::internal::Benchmark* benchmark) {
    // Three cases for each benchmark: csv at 1 ms and at 1 s, txt at 1 s only.
    benchmark->ArgNames({"step_ms", "txt"})->Args({1, 0})->Args({1000, 0})->Args({1000, 1});
    // Wall time is used, since time spent waiting for the disk would not show as CPU time; the
    // library repeats each case until about 2 seconds are measured.
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
}

BENCHMARK(BM_TabulistSave)->Apply(Arguments);
BENCHMARK(BM_PlainBufferedWriter)->Apply(Arguments);

}  // namespace

BENCHMARK_MAIN();
