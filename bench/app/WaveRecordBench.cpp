// Times the analysis of a generated raw waveform record of 70 s (8 channels at 25600
// samples per second) as the program does it, beside the record-analysis pool alone
// on the same record in the same run:
//   - the pool alone: Sampolyx's Analyse (the reference);
//   - the analysis manager's road without a window: open and analyse, then register
//     every item of the window (CWaveAnalysisStages::Open without a viewer host);
//   - the program: the user's "open waveform record" road in a fresh process (a
//     user's first open): the ribbon's command, the record's folder shown in the
//     folder chooser and Return, where the clock starts, with the busy indicator
//     and the window's views, to two points: when the window has handled
//     everything the open left queued, and when its views are drawn (the end of the
//     frame that drew the last paint of the frame's windows, after which nothing
//     painted for 1.5 s; target 2 s).
// Before each run the record's pages are dropped from the file cache and read back
// by cat, as after an earlier copy; min / median of 5 runs. It measures the window a
// user has: run it on a 1920 x 1080 screen under openbox (it prints the desktop it
// had). Checks free disk first and removes what it writes, also when a signal ends it.
//
//   scripts/bench-desktop.sh --cores 0,1 build/bin/app_waverecord_bench [DIR] [SECONDS]
//   (DIR: where to make the record; default the system temp folder)
//
// With ONDRAVA_BENCH_PAINTS set, each run lists the paints after the open by window
// and the time they took.

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/init.h>

#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/OndravaApp.h"
#include "bench/support/FreeDisk.h"
#include "bench/support/PageCache.h"
#include "bench/support/PaintClock.h"
#include "bench/support/ProgramMessages.h"
#include "bench/support/ReferenceRead.h"
#include "bench/support/ReturnKey.h"
#include "bench/support/ScratchFolder.h"
#include "bench/support/UserDesktop.h"
#include "lib/recordpool/Sampolyx.h"
#include "platform/base/Encoding.h"
#include "platform/base/Hourglaze.h"
#include "platform/base/ProgramFolder.h"
#include "platform/gfx/FontConfig.h"
#include "platform/ui/MessageQueue.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tools/gen/WaveRecord.h"
#include "waverecord/WaveAnalysisStages.h"
#include "waverecord/ui/WaveMainView.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;
constexpr std::chrono::milliseconds kQuiet{1500};
constexpr std::chrono::milliseconds kPaintLimit{20000};

struct Spread {
    std::vector<double> ms;
    double Min() const { return *std::min_element(ms.begin(), ms.end()); }
    double Median() const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

double Time(const std::function<bool()>& work, bool& ok)
{
    const auto start = Clock::now();
    ok = work() && ok;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Handles what is queued for the windows, as the program's loop does when it is idle.
void Drain()
{
    for (int round = 0; round < 4; ++round) {
        while (wxTheApp->Pending()) {
            wxTheApp->Dispatch();
        }
        wxTheApp->ProcessIdle();
    }
}

// The program opening the record in a fresh process, as a user does: the main frame
// started and drawn, the record opened through its "open waveform record" road, and
// the window left to handle what the open queued and to draw it. Milliseconds from
// the open to both points; negative on failure.
struct ProgramOpen {
    double drained = -1.0;
    double drawn = -1.0;
    std::string desktop;
};

ProgramOpen OpenInProgram(int argc, char** argv, const std::wstring& path)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return {};
    }
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const ProgramMessages messages;
        ProgramOpen times;
        wxApp::SetInstance(new COndravaApp);
        if (wxEntryStart(argc, argv) && wxTheApp->CallOnInit()) {
            CMainFrame& frame = *static_cast<COndravaApp&>(*wxTheApp).GetMainFrame();
            Drain();
            PaintClock paints(frame.GetWx());
            paints.WaitUntilQuiet(kQuiet, kPaintLimit);
            times.desktop = DescribeDesktop(*frame.GetWx());
            paints.Reset();
            // The user's road: the ribbon's command, the record's folder shown in the
            // chooser, and Return, where the clock starts.
            const std::string folder = platform::WideToUtf8(path);
            const ReturnInNextDialog user([&folder](wxDialog& chooser) {
                const auto show = reinterpret_cast<int (*)(void*, const char*)>(
                    dlsym(RTLD_DEFAULT, "gtk_file_chooser_set_current_folder"));
                show(chooser.GetHandle(), folder.c_str());
            });
            ui::SendMessage(&frame, ui::kMsgCommand, ui::MakeWParam(kCmdOpenWaveLocal, 0), 0);
            Drain();
            const auto drained = Clock::now();
            if (!user.Pressed()) {
                std::fprintf(stderr, "the folder chooser never had the focus for its Return\n");
                _exit(1);
            }
            const auto start = *user.Pressed();
            const bool quiet = paints.WaitUntilQuiet(kQuiet, kPaintLimit);
            if (!quiet) {
                std::fprintf(stderr, "still painting (%s)\n", paints.LastPainter().c_str());
            }
            if (std::getenv("ONDRAVA_BENCH_PAINTS") != nullptr) {
                paints.PrintPaints(stderr);
            }
            if (quiet && CWaveAnalysisManager::GetInstance()->HasRecord()) {
                times.drained = std::chrono::duration<double, std::milli>(drained - start).count();
                const auto drawn = paints.Paints() == 0 ? drained : std::max(drained, paints.LastPaintEnd());
                times.drawn = std::chrono::duration<double, std::milli>(drawn - start).count();
            }
            wxTheApp->OnExit();
        }
        if (messages.Result() != 0) {
            times = ProgramOpen{};
        }
        const std::string line = std::to_string(times.drained) + " " + std::to_string(times.drawn) + " " + times.desktop;
        const bool sent = write(fds[1], line.data(), line.size()) == static_cast<ssize_t>(line.size());
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    std::string line;
    char buffer[512];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) {
        line.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    ProgramOpen times;
    std::istringstream fields(line);
    if (!(fields >> times.drained >> times.drawn) || !std::getline(fields >> std::ws, times.desktop)) {
        times = {};
    }
    int status = 0;
    waitpid(child, &status, 0);
    return times;
}

void Print(const char* what, const Spread& spread, const Spread& reference, double seconds)
{
    std::printf("%-46s %9.1f / %9.1f ms  %7.2f / %7.2f x the pool  %7.0f x real time\n", what, spread.Min(),
                spread.Median(), spread.Min() / reference.Min(), spread.Median() / reference.Median(),
                seconds * 1000.0 / spread.Median());
}

}  // namespace

int main(int argc, char** argv)
{
    const fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    const double seconds = argc > 2 ? std::atof(argv[2]) : 70.0;
    const ScratchFolder scratchFolder(base, "ondrava-waverecord-bench");
    const fs::path& scratch = scratchFolder.Path();
    const fs::path record = scratch / "record";
    const gen::WaveRecordOptions options = gen::ThreePhaseWaveRecord(25600, seconds, 0.004);
    const std::uint64_t bytes = gen::kWaveHeaderSize + options.frames * (8ull * 5120 * 2 + 4);
    if (!EnoughFreeDisk(base, bytes + bytes / 4 + (200u << 20))) {
        return 1;
    }
    std::error_code error;
    setenv(platform::kProgramFolderVariable, (scratch / "program").c_str(), 1);
    testsupport::PrepareProgramFolder();
    setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    gfx::LoadFontConfig(platform::ProgramFolder());
    std::printf("generating %.0f s of 8 channels at 25600 samples per second (%.0f MB) in %s\n", seconds, bytes / 1e6,
                record.c_str());
    if (!gen::WriteWaveRecord(record, options)) {
        std::fprintf(stderr, "cannot write the record\n");
        return 1;
    }
    const std::wstring path = platform::FromPath(record);

    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(record)) {
        files.push_back(entry.path().string());
    }
    Spread pool, manager, drained, drawn;
    bool ok = true;
    std::string desktop = OpenInProgram(argc, argv, path).desktop;  // once untimed
    double leftCached = 0.0;
    for (int run = 0; run < kRuns; ++run) {
        // As after an earlier copy of the record, before each run of the three.
        leftCached = std::max(leftCached, DropCachedPages(files));
        if (const ReadFault fault = CatFiles(files)) {
            std::fprintf(stderr, "the record's pages were not read back: %s\n", fault->c_str());
            ok = false;
        }
        pool.ms.push_back(Time(
            [&] {
                ISampolyxDataPool* alone = Sampolyx_CreateDataPool();
                const bool analysed = alone && alone->Analyse(path);
                if (alone) {
                    alone->Release();
                }
                return analysed;
            },
            ok));
        manager.ms.push_back(Time(
            [&] {
                WaveProgressBlock progress;
                CWaveAnalysisManager* instance = CWaveAnalysisManager::GetInstance();
                return instance && CWaveAnalysisStages::Open(*instance, path, nullptr, progress) == WaveRunOutcome::Done;
            },
            ok));
        const ProgramOpen times = OpenInProgram(argc, argv, path);
        ok = ok && times.drained >= 0.0 && times.drawn >= 0.0;
        drained.ms.push_back(times.drained);
        drawn.ms.push_back(times.drawn);
    }
    CWaveAnalysisManager::DestroyInstance();
    int result = 0;
    if (!ok) {
        std::fprintf(stderr, "an analysis or a read back by cat failed: none of the times count\n");
        result = 1;
    }
    std::printf("min / median of %d runs; measured on: %s; page cache: the record's pages dropped (%.1f %% left at "
                "most) and read back by cat before each run\n",
                kRuns, desktop.c_str(), leftCached * 100.0);
    Print("record-analysis pool alone (reference)", pool, pool, seconds);
    Print("analysis manager: open and register", manager, pool, seconds);
    Print("program, fresh process: events handled", drained, pool, seconds);
    Print("program, fresh process: window drawn", drawn, pool, seconds);
    std::printf("%-46s %9.1f / %9.1f ms  (from the chooser's Return; target 2000 ms)\n", "", drawn.Min(), drawn.Median());
    return result;
}
