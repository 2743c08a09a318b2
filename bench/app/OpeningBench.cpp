// Times the program's open road on generated K7900 folders (all statistic items at a
// one-minute interval, which need no conversion) of 7, 30 and 90 days, from the Return
// key in the data selection to two points: when the open returns (the frame's title
// and status show the data) and when the views are drawn (the end of the frame that
// drew the last paint of the frame's windows, after which nothing painted for 1.5 s).
// Each length comes twice: with block files only (read by the trend reader) and with
// the item files beside the block files (a K7900 keeps them in its statistic folder, and the item
// reader reads them instead). Beside both points, the time `cat` takes to read the
// files the open reads (the block files, or the item files), measured in the same
// run right before each open, in as many runs of cat as the paths need: a cat that
// fails fails the row, which prints that cat read the files whole beside its figures
// otherwise. Each folder is opened warm (a program that opened it
// once already) and fresh (the first open in a new process, what a user does), five
// times each; the minimum and median are reported, with the process's resident
// memory before the open and its peak after it. Before each fresh open the folder's
// pages are dropped from the file cache and read back by cat, as after an earlier
// copy of the folder. It measures the window a user has: run it on a 1920 x 1080
// screen under openbox, which maximizes the frame (it prints the desktop it had).
// Each open also tells when the busy window first painted after the Return key and
// the longest it then went without a paint until the open returned; the 90-day
// folders are held to no turn of the user's thread longer than 250 ms besides.
// After the fresh opens of the 7- and 30-day folders, each trend tab behind the one in front is clicked (the X
// server's pointer, through XTEST) 0.1, 0.2, 0.3 and 0.5 s after the open's last
// paint (a tenth of a second without a paint), five times each, each in a fresh
// process of its own, while the tabs behind are still being made ready: the time
// from the press to its drawn view is held to 100 ms, every one of them. The 7-day folders are also opened from a slow drive
// the system has not read (40 MB/s, 2 ms an open of a data file and 1 ms a read):
// the longest stretch without a paint of the busy window, from the Return key to the
// open's return, is held to 250 ms.
// Besides, the sample folder (three days of a K7700 with its three transient records)
// is opened as it is and with 1000, 5000, 20,000 and 50,000 transient records, as a terminal
// holds after a month in the field (and a busy site's after a year): the open looks at every record, and the folders with
// more are held to open within 0.5 s of the first. From 5000 records on, the open's
// cost per record (whole, and less the 3-record open) is printed beside that of the
// folders before, held to within 1.3 x of the 5000-record folder's. For these, each open also tells
// the longest the user's thread went without handling its events after the Return
// key (a timer of a few milliseconds notes each of its turns): as long, no window of
// the program could repaint.
// Each open is also timed from outside the user's thread, as the window manager's
// ping sees it: a probe thread posts a call to the thread's main loop and times its
// answer, from the folder chosen (the chooser's Return, where the data selection is
// made ready) until the window is quiet (1.5 s after its last paint); the longest
// wait is printed beside the longest turn, with how long the data selection took to
// come. The 90-day folders and the 50,000 transient records are opened again with
// four busy loops on cores outside the benchmark's, as on a user's machine where
// other work runs (the rows say which cores).
// Checks free disk first and removes what it writes, also when a signal ends it.
//
//   scripts/bench-desktop.sh --cores 0,1 build/bin/app_opening_bench [DIR [FOLDER...]]
//   (DIR: where to make the folders, default the system temp folder; FOLDER: "7-day",
//   "7-day, item files", "30-day", "30-day, item files", "90-day", "90-day, item files",
//   "7-day, slow drive", "7-day, item files, slow drive", "sample, 3 transient records",
//   "sample, 1000 transient records", "sample, 5000 transient records", "sample, 20000
//   transient records", "sample, 50000 transient records", default all)
//
// With ONDRAVA_BENCH_CHILD naming another build's app_opening_bench, the opens run in
// that program (an earlier version's, for figures before and after in one session);
// one that does not tell the longest turn of the user's thread leaves it out. The
// slow drive's opens and the clicks after an open run in this program only.
//
// Each measurement runs in a child process of this program (`--open FOLDER RUNS
// warm|fresh|slow`, `--open FOLDER 1 click TAB DELAY`), so that a fresh open is
// really the process's first. With
// ONDRAVA_BENCH_PAINTS set, each open (and each click after one) lists its paints by
// window and the time they took; a click also tells when it was pressed on the steady
// clock, to find it in a profile of the process.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/init.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "app/DockPaneMgr.h"
#include "app/MainFrame.h"
#include "app/OndravaApp.h"
#include "platform/ui/BusyIndicator.h"
#include "bench/support/FreeDisk.h"
#include "bench/support/PageCache.h"
#include "bench/support/ReferenceRead.h"
#include "bench/support/ReturnKey.h"
#include "bench/support/ScratchFolder.h"
#include "bench/support/SelfChild.h"
#include "bench/support/UserDesktop.h"
#include "bench/support/PaintClock.h"
#include "bench/support/PointerClick.h"
#include "bench/support/ProgramMessages.h"
#include "bench/support/BusyLoops.h"
#include "bench/support/WindowAnswers.h"
#include "platform/base/Encoding.h"
#include "platform/base/ProgramFolder.h"
#include "platform/base/SlowDrive.h"
#include "platform/gfx/FontConfig.h"
#include "terminal/DataFileLoader.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tools/gen/ItemFiles.h"
#include "tools/gen/SampleSite.h"
#include "tools/gen/StatisticFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;
// The busy loops on the other cores of the opens that have them.
constexpr int kBusyLoops = 4;
// When the tabs behind are clicked after an open's last paint, each so many times.
constexpr int kClickDelaysMs[] = {100, 200, 300, 500};
constexpr int kClickRepeats = 5;
// The trend and histogram panes, which share one tab group.
constexpr std::uint32_t kFirstTrendPane = 40006;
constexpr std::uint32_t kLastTrendPane = 40012;
// The views count as drawn when nothing has painted for this long.
constexpr std::chrono::milliseconds kQuiet{1500};
constexpr std::chrono::milliseconds kPaintLimit{20000};

// Whether a path lies in a numbered block folder ("Statistic/001").
bool InBlockFolder(const fs::path& file) {
    const std::string folder = file.parent_path().filename().string();
    return !folder.empty() && folder.find_first_not_of("0123456789") == std::string::npos;
}

// The files an open of the folder reads: all of them, less the block files where the
// item files beside them are read instead.
std::vector<std::string> DataFiles(const fs::path& folder, bool itemFiles) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && !(itemFiles && InBlockFolder(entry.path()))) {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Times cat of the files; `fault` tells why it did not read them all.
double Cat(const std::vector<std::string>& files, ReadFault& fault) {
    const auto start = Clock::now();
    fault = CatFiles(files);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A field of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double StatusMegabytes(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(name) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, key.size(), key) == 0) {
            return std::strtod(line.c_str() + key.size(), nullptr) / 1024.0;
        }
    }
    return 0.0;
}

gen::StatisticFolderOptions FolderOptions(std::uint64_t records) {
    gen::StatisticFolderOptions options;
    options.deviceType = L"K7900";
    options.items = gen::AllStatisticItems();
    options.records = records;
    options.blockCountPerFile = 1440;
    options.filesPerFolder = 100;
    return options;
}

std::uint64_t FolderBytes(std::uint64_t records) {
    const gen::StatisticFolderOptions options = FolderOptions(records);
    return static_cast<std::uint64_t>(gen::BlockSizeOf(options.items)) * options.blockTypeCount * records;
}

// The block files of the sample folder.
std::uint64_t SampleBytes() {
    const gen::StatisticFolderOptions options = gen::SampleStatisticOptions();
    return static_cast<std::uint64_t>(gen::BlockSizeOf(options.items)) * options.blockTypeCount * options.records;
}

// The turns of the user's thread: a timer of a few milliseconds notes each, so that
// the longest stretch between two is the longest the thread handled no event.
class ThreadTurns : public wxTimer {
public:
    ThreadTurns() { Start(2); }
    void Notify() override { m_Turns.push_back(Clock::now()); }
    void Reset() { m_Turns.assign(1, Clock::now()); }
    // The longest stretch without a turn from `from` to `to`: where it began and ended.
    std::pair<Clock::time_point, Clock::time_point> LongestWithout(Clock::time_point from,
                                                                   Clock::time_point to) const {
        std::pair<Clock::time_point, Clock::time_point> longest{from, from};
        Clock::time_point last = from;
        for (const Clock::time_point turn : m_Turns) {
            if (turn <= from) {
                continue;
            }
            const Clock::time_point end = std::min(turn, to);
            if (end - last > longest.second - longest.first) {
                longest = {last, end};
            }
            last = end;
            if (turn >= to) {
                break;
            }
        }
        if (to - last > longest.second - longest.first) {
            longest = {last, to};
        }
        return longest;
    }

private:
    std::vector<Clock::time_point> m_Turns;
};

// One open of the child: the open until it returned and until the views were drawn,
// cat right before it, and the resident memory before the open and the peak after
// it (MB).
struct Run {
    double open = 0.0;
    double drawn = 0.0;
    double cat = 0.0;
    double rssBefore = 0.0;
    double peak = 0.0;
    double privateAfter = 0.0;  // RssAnon after the open: memory that is not the file cache's
    double leftCached = 0.0;    // the share of the folder's pages the drop before a fresh open left cached
    double longestTurn = -1.0;  // the longest stretch the user's thread handled no event; < 0: not told
    double busyShown = -1.0;    // the busy window's first paint after the Return key; < 0: none told
    double busyStill = -1.0;    // the longest stretch without a paint of it until the open returned
    double unanswered = -1.0;   // the longest a call to the user's thread waited, folder chosen to quiet; < 0: not told
    double toSelection = -1.0;  // from the folder chosen to the data selection's Return
    ReadFault catFault;         // why cat did not read the files (before the open or to time it)
};

// How a child opens its folder: in a process that opened it once already (warm), as
// the process's first open (fresh), from a slow drive, or as the first open with a
// click on a tab behind after it.
struct ChildMode {
    enum class Kind { Warm, Fresh, SlowDrive, Click } kind = Kind::Fresh;
    std::uint32_t tab = 0;                // Click: the tab's pane
    std::chrono::milliseconds delay{0};  // Click: after the open's last paint
};

// The slow drive the "slow drive" folders are read from: a busy or slow USB disk.
constexpr platform::SlowDrive kSlowDrive{std::chrono::milliseconds(2), std::chrono::milliseconds(1), 40e6};
// The open's views count as drawn, for a click after them, when nothing painted for this long.
constexpr std::chrono::milliseconds kDrawnForClick{100};

// The longest stretch without a paint of the busy window while an open ran: between
// the Return key, each paint of the window and the open's return (ms).
double LongestStill(Clock::time_point pressed, std::vector<Clock::time_point> paints, Clock::time_point returned) {
    paints.insert(paints.begin(), pressed);
    paints.push_back(returned);
    double longest = 0.0;
    for (std::size_t i = 1; i < paints.size(); ++i) {
        longest = std::max(longest, std::chrono::duration<double, std::milli>(paints[i] - paints[i - 1]).count());
    }
    return longest;
}

// After an open: a click on the tab `mode.delay` after the views were drawn, and the
// time from the press to the end of the frame that drew the last paint it brought;
// nothing when the tab could not be clicked.
std::optional<double> ClickTab(CMainFrame& frame, PaintClock& paints, const ChildMode& mode, double& delayMs) {
    paints.WaitUntilQuiet(kDrawnForClick, kPaintLimit);
    const Clock::time_point drawn = paints.LastPaintEnd();
    if (mode.delay > kDrawnForClick) {
        paints.WaitUntilQuiet(mode.delay - kDrawnForClick, kPaintLimit);
    }
    const std::optional<wxRect> tab = frame.GetPaneManager().GetManager().TabScreenRect(mode.tab);
    if (!tab) {
        return std::nullopt;
    }
    paints.Reset();
    const Clock::time_point pressed = ClickInTheMiddle(*tab);
    delayMs = std::chrono::duration<double, std::milli>(pressed - drawn).count();
    paints.WaitUntilQuiet(kQuiet, kPaintLimit);
    if (std::getenv("ONDRAVA_BENCH_PAINTS") != nullptr) {
        std::fprintf(stderr, "  pressed at %.6f s of the steady clock\n",
                     std::chrono::duration<double>(pressed.time_since_epoch()).count());
        paints.PrintPaints(stderr);
    }
    if (!frame.GetPaneManager().GetManager().IsPaneSelected(mode.tab) || paints.Paints() == 0) {
        return std::nullopt;
    }
    return std::chrono::duration<double, std::milli>(paints.LastPaintEnd() - pressed).count();
}

// The child: starts the program, opens FOLDER RUNS times (after one untimed open when
// warm) and prints one line per run.
int OpenInChild(int argc, char** argv, const fs::path& folder, int runs, const ChildMode& mode) {
    const bool warm = mode.kind == ChildMode::Kind::Warm;
    std::error_code error;
    const bool itemFiles = fs::exists(folder / "Statistic" / "ESIN_VRMS.data", error);
    const std::vector<std::string> files = DataFiles(folder, itemFiles);
    const ProgramMessages messages;
    wxApp::SetInstance(new COndravaApp);
    int result = 0;
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "the program did not start\n");
        result = 2;
    } else {
        COndravaApp& app = static_cast<COndravaApp&>(*wxTheApp);
        CMainFrame& frame = *app.GetMainFrame();
        const std::wstring path = platform::FromPath(folder);
        // The harmonic collection that follows a load runs on; it is let finish
        // before the next measurement so that it does not run beside it.
        const auto settle = [&frame] {
            while (frame.IsCollecting()) {
                wxYield();
                wxMilliSleep(5);
            }
            wxYield();
        };
        settle();
        // The start page drawn (and, warm, the first open's views) before the clock runs,
        // as a user sees them before choosing the folder.
        PaintClock paints(frame.GetWx());
        ThreadTurns turns;
        const WindowAnswers answers;
        if (warm) {
            const ReturnInNextDialog user;
            frame.OpenStatistic(path);
            settle();
        }
        paints.WaitUntilQuiet(kQuiet, kPaintLimit);
        std::printf("desktop %s\n", DescribeDesktop(*frame.GetWx()).c_str());
        std::vector<Clock::time_point> busyPaints;
        app.GetBusyIndicator()->SetPaintListener([&busyPaints] { busyPaints.push_back(Clock::now()); });
        if (mode.kind == ChildMode::Kind::SlowDrive) {
            platform::SetSlowDrive(kSlowDrive);
        }
        for (int i = 0; i < runs; ++i) {
            Run run;
            if (!warm && mode.kind != ChildMode::Kind::SlowDrive) {
                run.leftCached = DropCachedPages(files);
                run.catFault = CatFiles(files);
            }
            ReadFault timedCat;
            run.cat = Cat(files, timedCat);
            run.catFault = run.catFault ? run.catFault : timedCat;
            if (run.catFault) {
                std::printf("catfault %s\n", run.catFault->c_str());
            }
            busyPaints.clear();
            run.rssBefore = StatusMegabytes("VmRSS");
            paints.Reset();
            turns.Reset();
            const ReturnInNextDialog user;
            const Clock::time_point chosen = Clock::now();
            frame.OpenStatistic(path);
            if (!user.Pressed()) {
                std::fprintf(stderr, "the data selection never had the focus for its Return\n");
                result = 1;
                break;
            }
            const Clock::time_point okPressed = *user.Pressed();
            const Clock::time_point returned = Clock::now();
            // The load's busy window: the folder's reading before the data selection
            // shows one of its own.
            std::erase_if(busyPaints, [okPressed](Clock::time_point paint) { return paint < okPressed; });
            run.open = std::chrono::duration<double, std::milli>(returned - okPressed).count();
            run.busyStill = LongestStill(okPressed, busyPaints, returned);
            run.busyShown = busyPaints.empty()
                                ? -1.0
                                : std::chrono::duration<double, std::milli>(busyPaints.front() - okPressed).count();
            if (mode.kind == ChildMode::Kind::SlowDrive) {
                std::printf("slow %.3f %.3f\n", run.busyStill, run.open);
                std::fflush(stdout);
                settle();
                continue;
            }
            if (mode.kind == ChildMode::Kind::Click) {
                double delay = 0.0;
                if (const std::optional<double> switched = ClickTab(frame, paints, mode, delay)) {
                    std::printf("click %u %.0f %.3f\n", mode.tab, delay, *switched);
                } else {
                    std::fprintf(stderr, "tab %u could not be clicked\n", mode.tab);
                    result = 1;
                }
                std::fflush(stdout);
                settle();
                continue;
            }
            if (!paints.WaitUntilQuiet(kQuiet, kPaintLimit)) {
                std::fprintf(stderr, "still painting after %lld ms (%s)\n",
                             static_cast<long long>(kPaintLimit.count()), paints.LastPainter().c_str());
                result = 1;
            }
            const WindowAnswers::Wait unanswered = answers.LongestWait(chosen, Clock::now());
            run.unanswered = unanswered.Ms();
            run.toSelection = std::chrono::duration<double, std::milli>(okPressed - chosen).count();
            if (std::getenv("ONDRAVA_BENCH_PAINTS") != nullptr) {
                paints.PrintPaints(stderr);
            }
            run.drawn = paints.Paints() == 0
                            ? run.open
                            : std::chrono::duration<double, std::milli>(paints.LastPaintEnd() - okPressed).count();
            const auto [still, stirred] = turns.LongestWithout(
                okPressed, okPressed + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double, std::milli>(run.drawn)));
            run.longestTurn = std::chrono::duration<double, std::milli>(stirred - still).count();
            if (std::getenv("ONDRAVA_BENCH_PAINTS") != nullptr) {
                std::fprintf(stderr, "  the longest turn from %.6f to %.6f s of the steady clock (%.1f to %.1f ms "
                             "after the Return key)\n",
                             std::chrono::duration<double>(still.time_since_epoch()).count(),
                             std::chrono::duration<double>(stirred.time_since_epoch()).count(),
                             std::chrono::duration<double, std::milli>(still - okPressed).count(),
                             std::chrono::duration<double, std::milli>(stirred - okPressed).count());
                std::fprintf(stderr, "  the longest unanswered call from %.6f to %.6f s of the steady clock (%.1f to "
                             "%.1f ms after the Return key)\n",
                             std::chrono::duration<double>(unanswered.asked.time_since_epoch()).count(),
                             std::chrono::duration<double>(unanswered.answered.time_since_epoch()).count(),
                             std::chrono::duration<double, std::milli>(unanswered.asked - okPressed).count(),
                             std::chrono::duration<double, std::milli>(unanswered.answered - okPressed).count());
            }
            run.peak = StatusMegabytes("VmHWM");
            run.privateAfter = StatusMegabytes("RssAnon");
            std::printf("run %.3f %.3f %.3f %.1f %.1f %.1f %.4f %.3f %.3f %.3f %.3f %.3f\n", run.open, run.drawn,
                        run.cat, run.rssBefore, run.peak, run.privateAfter, run.leftCached, run.longestTurn,
                        run.busyShown, run.busyStill, run.unanswered, run.toSelection);
            std::fflush(stdout);
            settle();
        }
        // A fresh process's first look at each trend tab behind the one in front, as a
        // click on its tab brings it: its view is made and drawn then.
        for (std::uint32_t pane = kFirstTrendPane; mode.kind == ChildMode::Kind::Fresh && result == 0 &&
                                                   pane <= kLastTrendPane;
             ++pane) {
            CDockPaneMgr& panes = frame.GetPaneManager();
            if (panes.IsPaneHidden(pane) != 0 || panes.GetManager().IsPaneSelected(pane)) {
                continue;
            }
            paints.Reset();
            const auto start = Clock::now();
            panes.SelectPane(pane);
            paints.WaitUntilQuiet(kQuiet, kPaintLimit);
            const auto drawn = paints.Paints() == 0 ? Clock::now() : paints.LastPaintEnd();
            std::printf("tab %u %.3f\n", pane, std::chrono::duration<double, std::milli>(drawn - start).count());
        }
        if (frame.IsStatisticLoaded() == 0 || frame.GetSelection().BlockNum == 0) {
            std::fprintf(stderr, "the folder did not load\n");
            result = 1;
        }
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    return result != 0 ? result : messages.Result();
}

// The first switch to each trend tab after a fresh open, by pane: milliseconds to the drawn view.
using TabTimes = std::map<std::uint32_t, std::vector<double>>;

// What the children of a folder told besides their runs.
struct Heard {
    std::string desktop;  // the desktop they measured on
    TabTimes tabs;        // first switches once the tabs behind were made ready
    TabTimes clicks;      // first switches clicked 0.1 to 0.5 s after the open
    std::map<std::uint32_t, std::map<int, double>> slowestClicks;  // by tab and delay asked: the longest
    std::vector<double> clickDelays;  // when those clicks came after the open's last paint (ms)
    std::vector<double> stillest;     // slow drive: the longest stretch without a busy-window paint
};

// Runs this program as a child opening `folder` as `mode` ("warm", "fresh", "slow" or
// "click TAB DELAY") says; its runs, or none when it failed.
std::vector<Run> Child(const char* self, const fs::path& folder, int runs, const std::vector<std::string>& mode,
                       Heard& heard) {
    const char* other = std::getenv("ONDRAVA_BENCH_CHILD");
    const bool plainOpen = mode.size() == 1 && (mode.front() == "warm" || mode.front() == "fresh");
    std::vector<std::string> arguments{"--open", folder.string(), std::to_string(runs)};
    arguments.insert(arguments.end(), mode.begin(), mode.end());
    const SelfChildRun child = RunSelfChild(self, arguments,
                                            other != nullptr && *other != '\0' && plainOpen ? other : "/proc/self/exe");
    if (!child.succeeded) {
        std::fprintf(stderr, "the opening process failed: none of its times count\n");
        return {};
    }
    const std::string& output = child.output;
    std::vector<Run> result;
    std::istringstream lines(output);
    std::string word;
    ReadFault catFault;  // told before the run it belongs to
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        Run run;
        run.catFault = catFault;
        std::uint32_t pane = 0;
        double delay = 0.0;
        double ms = 0.0;
        if (!(fields >> word)) {
            continue;
        }
        if (word == "catfault") {
            catFault = line.substr(word.size() + 1);
            continue;
        }
        catFault.reset();
        if (word == "tab" && fields >> pane >> ms) {
            heard.tabs[pane].push_back(ms);
        } else if (word == "click" && fields >> pane >> delay >> ms) {
            heard.clicks[pane].push_back(ms);
            double& slowest = heard.slowestClicks[pane][std::atoi(mode.at(2).c_str())];
            slowest = std::max(slowest, ms);
            heard.clickDelays.push_back(delay);
            result.push_back(run);
        } else if (word == "slow" && fields >> ms >> run.open) {
            heard.stillest.push_back(ms);
            result.push_back(run);
        } else if (word == "desktop") {
            heard.desktop = line.substr(word.size() + 1);
        } else if (word == "run" && fields >> run.open >> run.drawn >> run.cat >> run.rssBefore >> run.peak >>
                                        run.privateAfter >> run.leftCached) {
            // A build that does not tell the longest turn, or the busy window's paints, leaves them out.
            if (!(fields >> run.longestTurn)) {
                run.longestTurn = -1.0;
            }
            if (!(fields >> run.busyShown >> run.busyStill)) {
                run.busyShown = run.busyStill = -1.0;
            }
            if (!(fields >> run.unanswered >> run.toSelection)) {
                run.unanswered = run.toSelection = -1.0;
            }
            result.push_back(run);
        }
    }
    return result;
}

double Min(std::vector<double> values) { return *std::min_element(values.begin(), values.end()); }
double Max(std::vector<double> values) { return *std::max_element(values.begin(), values.end()); }
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Prints a row of opens; false when it has none or its reference, cat, failed.
// `estimateMb`: the memory the data selection says the open needs; `target`: what the
// open is held to, when not 2 x cat (+ extraMs); `besides`: what else the row is held to.
bool Report(const char* what, const std::vector<Run>& runs, double extraMs, double estimateMb,
            const char* target = nullptr, const char* besides = nullptr) {
    if (runs.empty()) {
        std::printf("%-34s failed\n", what);
        return false;
    }
    TimedReference reference("cat of the files the open reads");
    std::vector<double> open, drawn, cat, peak, privateAfter, leftCached;
    for (const Run& run : runs) {
        reference.Add(run.cat, run.catFault);
        leftCached.push_back(run.leftCached * 100.0);
        open.push_back(run.open);
        drawn.push_back(run.drawn);
        cat.push_back(run.cat);
        peak.push_back(run.peak - run.rssBefore);
        privateAfter.push_back(run.privateAfter);
    }
    if (reference.Failed()) {
        std::printf("%s: FAILED, its reference failed: %s\n", what, reference.Status().c_str());
        return false;
    }
    if (target != nullptr) {
        std::printf("%s (min / median / max), cat %.1f / %.1f ms (read whole), target %s%s%s\n", what, Min(cat),
                    Median(cat), target, besides != nullptr ? "; " : "", besides != nullptr ? besides : "");
    } else {
        std::printf("%s (min / median / max), cat %.1f / %.1f ms (read whole), target %.1f ms = 2 x cat%s%s%s\n",
                    what, Min(cat), Median(cat), 2.0 * Median(cat) + extraMs, extraMs > 0.0 ? " + 100 ms" : "",
                    besides != nullptr ? "; " : "", besides != nullptr ? besides : "");
    }
    const auto line = [&](const char* point, const std::vector<double>& ms) {
        std::printf("  %-28s %8.1f / %8.1f / %8.1f ms   %5.2f / %5.2f x cat\n", point, Min(ms), Median(ms), Max(ms),
                    Min(ms) / Min(cat), Median(ms) / Median(cat));
    };
    line("to the open's return", open);
    line("to the drawn views", drawn);
    std::vector<double> turns;
    for (const Run& run : runs) {
        if (run.longestTurn >= 0.0) {
            turns.push_back(run.longestTurn);
        }
    }
    if (turns.size() == runs.size()) {
        std::printf("  %-28s %8.1f / %8.1f / %8.1f ms   (the longest the user's thread handled no event)\n",
                    "longest turn of the thread", Min(turns), Median(turns), Max(turns));
    }
    std::vector<double> unanswered, toSelection;
    for (const Run& run : runs) {
        if (run.unanswered >= 0.0) {
            unanswered.push_back(run.unanswered);
            toSelection.push_back(run.toSelection);
        }
    }
    if (unanswered.size() == runs.size()) {
        std::printf("  %-28s %8.1f / %8.1f / %8.1f ms   (the longest a call posted to the user's thread waited, "
                    "from the folder chosen until the window was quiet, timed off the thread; beside the longest "
                    "turn above)\n",
                    "longest unanswered call", Min(unanswered), Median(unanswered), Max(unanswered));
        std::printf("  %-28s %8.1f / %8.1f / %8.1f ms   (from the folder chosen to the data selection's Return)\n",
                    "to the data selection", Min(toSelection), Median(toSelection), Max(toSelection));
    }
    std::vector<double> busyShown, busyStill;
    for (const Run& run : runs) {
        if (run.busyStill >= 0.0) {
            busyShown.push_back(run.busyShown);
            busyStill.push_back(run.busyStill);
        }
    }
    if (busyStill.size() == runs.size()) {
        const auto shown = std::count_if(busyShown.begin(), busyShown.end(), [](double ms) { return ms >= 0.0; });
        std::printf("  %-28s %8.1f / %8.1f / %8.1f ms   (the longest it did not paint until the open returned; "
                    "it painted in %lld of %zu opens, first %.1f ms after the Return key at the latest)\n",
                    "busy window, still", Min(busyStill), Median(busyStill), Max(busyStill),
                    static_cast<long long>(shown), runs.size(), shown > 0 ? Max(busyShown) : -1.0);
        std::vector<double> painted;
        std::copy_if(busyShown.begin(), busyShown.end(), std::back_inserter(painted),
                     [](double ms) { return ms >= 0.0; });
        if (!painted.empty()) {
            std::printf("  %-28s %8.1f / %8.1f / %8.1f ms   (after the Return key, over the %zu opens it painted in)\n",
                        "busy window, first paint", Min(painted), Median(painted), Max(painted), painted.size());
        }
    }
    std::printf("  peak resident - resident before the open %.0f / %.0f MB (the data selection's estimate %.0f MB), "
                "private (not file cache) after it %.0f / %.0f MB\n",
                Min(peak), Median(peak), estimateMb, Min(privateAfter), Median(privateAfter));
    if (*std::max_element(leftCached.begin(), leftCached.end()) > 0.0) {
        std::printf("  the drop before the open left %.1f %% of the folder's pages cached at most\n",
                    *std::max_element(leftCached.begin(), leftCached.end()));
    }
    return true;
}

// The slow drive's opens: the longest stretch without a paint of the busy window, and
// how long the opens took.
// The open's median time to its return over a folder of many transient records.
struct OpenPerRecord {
    int records = 0;
    double warmMs = 0.0;
    double freshMs = 0.0;
};
// From this many transient records on, the open's cost per record stays within
// kFlatRatio of the first such folder's.
constexpr int kFlatFrom = 5000;
constexpr double kFlatRatio = 1.3;

double MedianOpen(const std::vector<Run>& runs) {
    std::vector<double> open;
    for (const Run& run : runs) {
        open.push_back(run.open);
    }
    return Median(open);
}

// The open's cost per record of each folder measured so far, beside each other, the
// last held to the first: whole (the open's median over its records) and net of the
// open of the sample with its own 3 records (the median of the fresh processes), which
// the records beside it add to.
void ReportOpenPerRecord(const std::vector<OpenPerRecord>& measured, const std::optional<double>& sampleOpenMs) {
    const auto row = [&](const char* what, double OpenPerRecord::*ms, bool net) {
        const auto cost = [&](const OpenPerRecord& one) {
            return ((one.*ms) - (net ? *sampleOpenMs : 0.0)) * 1000.0 / one.records;
        };
        std::printf("  open per record, %-32s", what);
        for (const OpenPerRecord& one : measured) {
            std::printf(" %6d: %6.1f us", one.records, cost(one));
        }
        const double ratio = cost(measured.back()) / cost(measured.front());
        std::printf("; %.2f x the first (target at most %.1f x): %s\n", ratio, kFlatRatio,
                    ratio <= kFlatRatio ? "holds" : "MISSED");
    };
    row("warm, whole", &OpenPerRecord::warmMs, false);
    row("fresh process, whole", &OpenPerRecord::freshMs, false);
    if (sampleOpenMs) {
        row("fresh, less the 3-record open", &OpenPerRecord::freshMs, true);
    }
}

void ReportSlowDrive(const char* what, const std::vector<Run>& runs, const Heard& heard) {
    if (runs.empty() || heard.stillest.size() != runs.size()) {
        std::printf("%s failed\n", what);
        return;
    }
    std::vector<double> open;
    for (const Run& run : runs) {
        open.push_back(run.open);
    }
    using Ms = std::chrono::duration<double, std::milli>;
    std::printf("%s (min / median of %zu opens in one process, %.0f MB/s, %.0f ms an open of a data file, %.0f ms a "
                "read), target 250 ms\n",
                what, runs.size(), kSlowDrive.bytesPerSecond / 1e6, Ms(kSlowDrive.openDelay).count(),
                Ms(kSlowDrive.readDelay).count());
    std::printf("  longest stretch without a paint of the busy window %8.1f / %8.1f ms\n", Min(heard.stillest),
                Median(heard.stillest));
    std::printf("  to the open's return                              %8.1f / %8.1f ms\n", Min(open), Median(open));
}

// The first switches clicked after the open, by tab: min / median / max over the delays.
void ReportClicks(const Heard& heard) {
    if (heard.clickDelays.empty()) {
        return;
    }
    std::printf("  clicked %.0f to %.0f ms after the open's last paint (a process each):\n", Min(heard.clickDelays),
                *std::max_element(heard.clickDelays.begin(), heard.clickDelays.end()));
    for (const auto& [pane, ms] : heard.clicks) {
        std::printf("  first switch to trend tab %u, from the click to its drawn view %8.1f / %8.1f / %8.1f ms "
                    "(min / median / max, target 100 ms), %zu of %zu over it\n",
                    pane, Min(ms), Median(ms), *std::max_element(ms.begin(), ms.end()),
                    static_cast<std::size_t>(std::count_if(ms.begin(), ms.end(), [](double one) { return one > 100.0; })),
                    ms.size());
        std::printf("    the longest by the delay asked:");
        for (const auto& [delay, slowest] : heard.slowestClicks.at(pane)) {
            std::printf(" %d ms: %.1f ms;", delay, slowest);
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::strcmp(argv[1], "--open") == 0) {
        ChildMode mode;
        const std::string kind = argv[4];
        mode.kind = kind == "warm"   ? ChildMode::Kind::Warm
                    : kind == "slow" ? ChildMode::Kind::SlowDrive
                    : kind == "click" && argc == 7 ? ChildMode::Kind::Click
                                                   : ChildMode::Kind::Fresh;
        if (mode.kind == ChildMode::Kind::Click) {
            mode.tab = static_cast<std::uint32_t>(std::atoi(argv[5]));
            mode.delay = std::chrono::milliseconds(std::atoi(argv[6]));
        }
        return OpenInChild(argc, argv, fs::path(argv[2]), std::atoi(argv[3]), mode);
    }
    const fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    const std::vector<std::string> chosen(argv + std::min(argc, 2), argv + argc);
    const ScratchFolder scratchFolder(base, "ondrava-opening-bench");
    const fs::path& scratch = scratchFolder.Path();
    struct Folder {
        const char* name;
        std::uint64_t records;
        double extraMs;      // the target is 2 x cat plus this
        bool itemFiles;      // the item files beside the block files
        int transients = 0;  // not 0: the sample folder with this many transient records
        bool slowDrive = false;  // opened from the slow drive, for the busy window's stillest stretch
        bool clicks = true;      // the tabs behind clicked after the open (statistic folders)
        bool turnsHeld = false;  // held besides to no turn of the user's thread over kLongestTurnMs
        bool alsoBusy = false;   // opened again with busy loops on the other cores
    };
    constexpr int kSampleTransients = 3;
    constexpr double kTransientsMarginMs = 500.0;
    constexpr double kLongestTurnMs = 250.0;
    const Folder folders[] = {{"7-day", 7ull * 24 * 60, 100.0, false},
                              {"7-day, item files", 7ull * 24 * 60, 100.0, true},
                              {"30-day", 30ull * 24 * 60, 0.0, false},
                              {"30-day, item files", 30ull * 24 * 60, 0.0, true},
                              {"90-day", 90ull * 24 * 60, 0.0, false, 0, false, false, true, true},
                              {"90-day, item files", 90ull * 24 * 60, 0.0, true, 0, false, false, true, true},
                              {"7-day, slow drive", 7ull * 24 * 60, 0.0, false, 0, true},
                              {"7-day, item files, slow drive", 7ull * 24 * 60, 0.0, true, 0, true},
                              {"sample, 3 transient records", 0, 0.0, false, kSampleTransients},
                              {"sample, 1000 transient records", 0, 0.0, false, 1000},
                              {"sample, 5000 transient records", 0, 0.0, false, 5000},
                              {"sample, 20000 transient records", 0, 0.0, false, 20000},
                              {"sample, 50000 transient records", 0, 0.0, false, 50000, false, true, false, true}};
    std::uint64_t bytes = 0;
    for (const Folder& folder : folders) {
        // The item files hold what the block files hold; one folder is kept at a time.
        bytes = std::max(bytes, FolderBytes(folder.records) * (folder.itemFiles ? 2 : 1));
        // A transient record's three files take some 40 KB of the disk.
        bytes = std::max(bytes, SampleBytes() + static_cast<std::uint64_t>(folder.transients) * (48u << 10));
    }
    if (!EnoughFreeDisk(base, bytes + bytes / 4 + (200u << 20))) {
        return 1;
    }
    std::error_code error;
    setenv(platform::kProgramFolderVariable, (scratch / "program").c_str(), 1);
    testsupport::PrepareProgramFolder();
    setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    gfx::LoadFontConfig(platform::ProgramFolder());

    int result = 0;
    // The open of the sample with its own transient records (median of the fresh
    // processes), which the sample with many more is held to.
    std::optional<double> sampleOpenMs;
    // The open's cost per record of the folders of kFlatFrom records or more, in order.
    std::vector<OpenPerRecord> perRecord;
    for (const Folder& folder : folders) {
        if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), folder.name) == chosen.end()) {
            continue;
        }
        const fs::path data = scratch / (folder.transients > 0 ? "sample" : folder.itemFiles ? "items" : "blocks");
        bool written = false;
        if (folder.transients > 0) {
            std::printf("generating the sample folder with %d transient records in %s\n", folder.transients,
                        data.c_str());
            written = gen::WriteSampleStatisticFolder(data) && gen::WriteSampleComtrade(data) &&
                      gen::WriteSampleSoe(data) &&
                      gen::WriteSampleComtradeCopies(data, folder.transients - kSampleTransients);
        } else {
            std::printf("generating %llu records of all 461 items (%.0f MB)%s in %s\n",
                        static_cast<unsigned long long>(folder.records), FolderBytes(folder.records) / 1e6,
                        folder.itemFiles ? " with the item files beside the block files" : "", data.c_str());
            written = gen::WriteStatisticFolder(data, FolderOptions(folder.records)) &&
                      (!folder.itemFiles || gen::WriteItemFiles(data / "Statistic", FolderOptions(folder.records)));
        }
        if (!written) {
            std::fprintf(stderr, "cannot write the folder\n");
            result = 1;
            break;
        }
        Heard heard;
        if (folder.slowDrive) {
            const std::vector<Run> slow = Child(argv[0], data, kRuns, {"slow"}, heard);
            ReportSlowDrive(folder.name, slow, heard);
            result = slow.size() == kRuns ? result : 1;
            std::fflush(stdout);
            fs::remove_all(data, error);
            continue;
        }
        Heard heardBusy;  // of the opens with the other cores busy
        for (const bool busy : {false, true}) {
            if (busy && !folder.alsoBusy) {
                break;
            }
            // The other cores busy or not, from before the first open to after the last.
            std::optional<BusyLoops> loops;
            if (busy) {
                loops.emplace(kBusyLoops);
            }
            Heard& told = busy ? heardBusy : heard;
            const std::string load =
                busy ? "; " + std::to_string(loops->Count()) + " busy loops on cores " + loops->Cores() : "";
            const std::vector<Run> warm = Child(argv[0], data, kRuns, {"warm"}, told);
            std::printf("measured on: %s; page cache: warm opens after an open in the same process, %s%s\n",
                        told.desktop.c_str(), kDroppedAndReadBack, load.c_str());
            std::vector<Run> fresh;
            for (int i = 0; i < kRuns; ++i) {
                const std::vector<Run> one = Child(argv[0], data, 1, {"fresh"}, told);
                if (one.size() != 1) {
                    fresh.clear();
                    break;
                }
                fresh.push_back(one.front());
            }
            if (warm.size() != kRuns || fresh.size() != kRuns) {
                result = 1;
            }
            const std::string name = std::string(folder.name) + (busy ? ", four busy loops" : "");
            const std::string warmName = name + " warm";
            const std::string freshName = name + " fresh process";
            const std::uint64_t dataBytes = folder.transients > 0 ? SampleBytes() : FolderBytes(folder.records);
            const double estimateMb =
                CDataFileLoader::MemoryNeeded(static_cast<double>(dataBytes)) / (1024.0 * 1024.0);
            if (folder.transients > 0) {
                std::vector<double> opens;
                for (const Run& run : fresh) {
                    opens.push_back(run.open);
                }
                char target[256] = "none, the reference of the folder with more";
                if (folder.transients == kSampleTransients && !busy) {
                    sampleOpenMs = opens.empty() ? std::nullopt : std::optional<double>(Median(opens));
                } else if (sampleOpenMs) {
                    std::snprintf(target, sizeof target,
                                  "%.1f ms to the open's return = the %d-record folder's fresh median %.1f ms + "
                                  "%.0f ms; no turn of the user's thread longer than %.0f ms",
                                  *sampleOpenMs + kTransientsMarginMs, kSampleTransients, *sampleOpenMs,
                                  kTransientsMarginMs, kLongestTurnMs);
                } else {
                    std::snprintf(target, sizeof target, "within %.0f ms of the %d-record folder (not measured)",
                                  kTransientsMarginMs, kSampleTransients);
                }
                result = Report(warmName.c_str(), warm, 0.0, estimateMb, target) ? result : 1;
                result = Report(freshName.c_str(), fresh, 0.0, estimateMb, target) ? result : 1;
                if (folder.transients >= kFlatFrom && !busy && !warm.empty() && !fresh.empty()) {
                    perRecord.push_back({folder.transients, MedianOpen(warm), MedianOpen(fresh)});
                    ReportOpenPerRecord(perRecord, sampleOpenMs);
                }
            } else {
                char besides[160];
                std::snprintf(besides, sizeof besides,
                              "the busy window painting and no turn of the user's thread longer than %.0f ms",
                              kLongestTurnMs);
                const char* held = folder.turnsHeld ? besides : nullptr;
                result = Report(warmName.c_str(), warm, folder.extraMs, estimateMb, nullptr, held) ? result : 1;
                result = Report(freshName.c_str(), fresh, folder.extraMs, estimateMb, nullptr, held) ? result : 1;
            }
            for (const auto& [pane, ms] : told.tabs) {
                std::printf("  first switch to trend tab %u, to its drawn view %8.1f / %8.1f ms (target 100 ms)\n",
                            pane, Min(ms), Median(ms));
            }
        }
        if (folder.transients == 0 && folder.clicks) {
            for (const auto& [pane, ms] : heard.tabs) {
                for (const int delay : kClickDelaysMs) {
                    const std::vector<std::string> click{"click", std::to_string(pane), std::to_string(delay)};
                    for (int repeat = 0; repeat < kClickRepeats; ++repeat) {
                        const std::vector<Run> clicked = Child(argv[0], data, 1, click, heard);
                        if (clicked.size() != 1) {
                            result = 1;
                        } else if (clicked.front().catFault) {
                            std::printf("  a click's open FAILED: the folder's pages were not read back: %s\n",
                                        clicked.front().catFault->c_str());
                            result = 1;
                        }
                    }
                }
            }
            ReportClicks(heard);
        }
        std::fflush(stdout);
        fs::remove_all(data, error);
    }
    return result;
}
