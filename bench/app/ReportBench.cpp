// Times the two reports over the transient records of a folder as the user waits for
// them: the sample folder (three days of a K7700) with its 3 transient records, and
// with 1000, 5000, 20,000 and 50,000 (copies of its first, as a terminal's folder holds
// after weeks or months in the field, and a busy site's after a year). The program opens the folder first, as the user does (its
// files read then, so in the page cache); then the RTF report with its event section
// and the spreadsheet report with its ITIC picture are each made five times through
// their wizards, in turn. Each is timed from the click on the wizard's Finish button
// (the click that starts the report) to the box that says it was made. The minimum
// and median of the five are reported, the first run apart (the first report reads
// the records' figures, the ones after it find them kept), with the process's private
// memory (RssAnon, what is not the page cache's) after each pair of reports and after
// all of them, and at its most during each report (looked at every 2 ms by a thread
// of its own; target 150 MB), and each folder
// held to its target: within 1 s of the 3-record folder's median. From 5000 records
// on, the RTF report's time per record (whole, and less the 3-record folder's
// median) is printed beside that of each such folder before (target: within 1.3 x of
// the first's). Over the sample
// with its 3 records, the spreadsheet report is made besides with every part on (the
// workbook, the trend, histogram and ITIC pictures) and with each part alone, five
// times each in a child of its own (`--parts FOLDER RUNS`): where its time goes; beside
// them, the compression alone of the pictures of the report with every part, read
// back from its files and encoded again as the report encodes them (its filter and
// level, on as many threads as its writer has): the bound of the report's pictures.
// For each part, the processor time its picture writer's workers spent drawing and
// encoding, and the time they spent staging the pictures (each written and flushed to
// the disk); the report with every part is held to twice that compression plus its
// drawing, spread over the workers.
// Checks free disk first and removes what it writes, also when a signal ends it.
//
//   scripts/bench-desktop.sh --cores 0,1 build/bin/app_report_bench [DIR [RECORDS...]]
//   (DIR: where to make the folders, default the system temp folder; RECORDS: 3, 1000,
//   5000, 20000 or 50000, default all)
//
// Each folder is measured in a child process of this program (`--report FOLDER RUNS`).

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/OndravaApp.h"
#include "bench/support/FreeDisk.h"
#include "bench/support/PaintClock.h"
#include "bench/support/ProgramMessages.h"
#include "bench/support/ReturnKey.h"
#include "bench/support/ScratchFolder.h"
#include "bench/support/SelfChild.h"
#include "bench/support/UserDesktop.h"
#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "platform/base/PrivateProfile.h"
#include "platform/base/ProgramFolder.h"
#include "platform/base/UsableCores.h"
#include "platform/gfx/FontConfig.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/RibbonBar.h"
#include "platform/gfx/Bitmap.h"
#include "report/PictureWriter.h"
#include "report/ReportWizardSettings.h"
#include "report/ui/ReportSheet.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tools/gen/SampleSite.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;
constexpr int kSampleTransients = 3;
constexpr double kTargetMarginMs = 1000.0;
constexpr double kFirstTargetMs = 1500.0;
constexpr double kPrivateTargetMb = 100.0;
constexpr double kPeakTargetMb = 150.0;
// From this many records on, the RTF report's cost per record stays within this
// multiple of the first such folder's.
constexpr int kFlatFrom = 5000;
constexpr double kFlatRatio = 1.3;
// How often the private memory is looked at while a report is made.
constexpr std::chrono::milliseconds kPeakInterval{2};
constexpr std::chrono::milliseconds kQuiet{1500};
constexpr std::chrono::milliseconds kPaintLimit{20000};
// The caption of each report's wizard, its Finish button and its boxes.
constexpr unsigned kTextDocumentReport = 6093;
constexpr unsigned kTextSpreadsheetReport = 6096;
// The last words of the box that says the report was made.
constexpr unsigned kTextDocumentDone = 10046;
constexpr unsigned kTextSpreadsheetDone = 6097;

std::wstring Text(unsigned id) { return CZVResourceManager::GetResourceManager()->LoadString(id); }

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

// The most private memory (RssAnon) the process held since the last Restart, looked
// at every kPeakInterval on a thread of its own while the reports are made.
class PrivatePeak {
public:
    PrivatePeak() : m_Thread([this] { Watch(); }) {}
    ~PrivatePeak() {
        m_Stop = true;
        m_Thread.join();
    }
    PrivatePeak(const PrivatePeak&) = delete;
    PrivatePeak& operator=(const PrivatePeak&) = delete;

    void Restart() { m_PeakKb = 0.0; }
    double Megabytes() const { return std::max(m_PeakKb.load(), StatusMegabytes("RssAnon") * 1024.0) / 1024.0; }

private:
    void Watch() {
        while (!m_Stop) {
            const double now = StatusMegabytes("RssAnon") * 1024.0;
            for (double peak = m_PeakKb.load(); now > peak && !m_PeakKb.compare_exchange_weak(peak, now);) {
            }
            std::this_thread::sleep_for(kPeakInterval);
        }
    }

    std::atomic<bool> m_Stop{false};
    std::atomic<double> m_PeakKb{0.0};
    std::thread m_Thread;
};

wxButton* FindButtonIn(wxWindow& window, const std::wstring& label) {
    for (wxWindow* child : window.GetChildren()) {
        if (auto* button = dynamic_cast<wxButton*>(child); button != nullptr && button->GetLabel() == label) {
            return button;
        }
        if (wxButton* found = FindButtonIn(*child, label)) {
            return found;
        }
    }
    return nullptr;
}

wxDialog* OpenModalDialog() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog != nullptr && dialog->IsModal() && !dialog->IsBeingDeleted()) {
            return dialog;
        }
    }
    return nullptr;
}

// In place of the user: the report wizard is finished as soon as its Finish button
// takes a click (the clock starts at that click), the report's folder chosen where
// asked; a question whether to replace an earlier report is answered Yes; the box
// that says the report was made stops the clock and is answered No (not opened).
// Anything else is printed, and the wizard that comes back after it is cancelled.
class ReportUser {
public:
    explicit ReportUser(const fs::path& output) {
        ui::SetPickerResponder([output](const ui::PickerRequest&) { return platform::FromPath(output); });
        ui::SetDialogResponder([this](ui::Dialog& dialog) {
            // A wizard back after its report failed is cancelled.
            if (dynamic_cast<CReportSheet*>(&dialog) != nullptr) {
                if (m_Failed) {
                    return true;
                }
                ui::PostToUiThread([this] { FinishWhenReady(); });
            }
            return false;
        });
        ui::SetMessageBoxResponder([this](const ui::MessageBoxRequest& request) {
            if (request.text.ends_with(m_Done)) {
                m_End = Clock::now();
                return ui::kIdNo;
            }
            if ((request.flags & ui::kMbYesNo) == ui::kMbYesNo) {
                return ui::kIdYes;
            }
            std::fprintf(stderr, "message: %s\n", platform::WideToUtf8(request.text).c_str());
            m_Failed = true;
            return ui::kIdOk;
        });
    }
    ~ReportUser() {
        ui::SetPickerResponder(nullptr);
        ui::SetDialogResponder(nullptr);
        ui::SetMessageBoxResponder(nullptr);
    }
    ReportUser(const ReportUser&) = delete;
    ReportUser& operator=(const ReportUser&) = delete;

    // Makes the report of the command; the milliseconds from the Finish click to the
    // box that says it was made, or nothing when it was not.
    std::optional<double> Make(CMainFrame& frame, unsigned command, unsigned caption, unsigned done) {
        m_Finish = Text(caption);
        m_Done = Text(done);
        m_Start.reset();
        m_End.reset();
        m_Failed = false;
        // The command runs its wizard, the report and its last box before it returns.
        frame.GetRibbonBar()->ClickButton(command);
        if (!m_Start || !m_End || m_Failed) {
            return std::nullopt;
        }
        return std::chrono::duration<double, std::milli>(*m_End - *m_Start).count();
    }

private:
    void FinishWhenReady() {
        wxDialog* dialog = OpenModalDialog();
        wxButton* finish = dialog != nullptr ? FindButtonIn(*dialog, m_Finish) : nullptr;
        if (finish == nullptr || !finish->IsEnabled()) {
            ui::PostToUiThread([this] { FinishWhenReady(); });
            return;
        }
        wxCommandEvent click(wxEVT_BUTTON, finish->GetId());
        click.SetEventObject(finish);
        m_Start = Clock::now();
        finish->ProcessWindowEvent(click);
    }

    std::wstring m_Finish;
    std::wstring m_Done;
    std::optional<Clock::time_point> m_Start;
    std::optional<Clock::time_point> m_End;
    bool m_Failed = false;
};

// The child: starts the program, opens the folder, makes each report `runs` times and
// prints one line per report made, then the private memory after them.
int ReportInChild(int argc, char** argv, const fs::path& folder, int runs) {
    wxApp::SetInstance(new COndravaApp);
    int result = 0;
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "the program did not start\n");
        result = 2;
    } else {
        COndravaApp& app = static_cast<COndravaApp&>(*wxTheApp);
        CMainFrame& frame = *app.GetMainFrame();
        const auto settle = [&frame] {
            while (frame.IsCollecting()) {
                wxYield();
                wxMilliSleep(5);
            }
            wxYield();
        };
        PaintClock paints(frame.GetWx());
        {
            ui::SetMessageBoxResponder([](const ui::MessageBoxRequest& request) {
                std::fprintf(stderr, "message: %s\n", platform::WideToUtf8(request.text).c_str());
                return ui::kIdOk;
            });
            const ReturnInNextDialog user;
            frame.OpenStatistic(platform::FromPath(folder));
            settle();
            ui::SetMessageBoxResponder(nullptr);
        }
        paints.WaitUntilQuiet(kQuiet, kPaintLimit);
        std::printf("desktop %s\n", DescribeDesktop(*frame.GetWx()).c_str());
        if (frame.IsStatisticLoaded() == 0) {
            std::fprintf(stderr, "the folder did not load\n");
            result = 1;
        }
        ReportUser user(folder.parent_path() / "reports");
        PrivatePeak peak;
        for (int i = 0; result == 0 && i < runs; ++i) {
            peak.Restart();
            const std::optional<double> word =
                user.Make(frame, kCmdWordReport, kTextDocumentReport, kTextDocumentDone);
            const double wordPeak = peak.Megabytes();
            paints.WaitUntilQuiet(std::chrono::milliseconds(300), kPaintLimit);
            peak.Restart();
            const std::optional<double> sheet =
                user.Make(frame, kCmdExcelReport, kTextSpreadsheetReport, kTextSpreadsheetDone);
            const double sheetPeak = peak.Megabytes();
            paints.WaitUntilQuiet(std::chrono::milliseconds(300), kPaintLimit);
            if (!word || !sheet) {
                std::fprintf(stderr, "a report was not made\n");
                result = 1;
                break;
            }
            std::printf("run %.3f %.3f %.1f %.1f %.1f\n", *word, *sheet, StatusMegabytes("RssAnon"), wordPeak,
                        sheetPeak);
            std::fflush(stdout);
        }
        std::printf("memory %.1f\n", StatusMegabytes("RssAnon"));
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    return result;
}

struct Runs {
    std::vector<double> word;
    std::vector<double> sheet;
    std::vector<double> privateByRun;  // after each pair of reports
    std::vector<double> wordPeak;      // the most during each RTF report
    std::vector<double> sheetPeak;     // the most during each spreadsheet report
    double privateMb = 0.0;
    std::string desktop;
};

Runs Child(const char* self, const fs::path& folder, int runs) {
    Runs result;
    const SelfChildRun child = RunSelfChild(self, {"--report", folder.string(), std::to_string(runs)});
    const std::string& output = child.output;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        double a = 0.0, b = 0.0, memory = 0.0, wordPeak = 0.0, sheetPeak = 0.0;
        if (word == "run" && fields >> a >> b >> memory >> wordPeak >> sheetPeak) {
            result.word.push_back(a);
            result.sheet.push_back(b);
            result.privateByRun.push_back(memory);
            result.wordPeak.push_back(wordPeak);
            result.sheetPeak.push_back(sheetPeak);
        } else if (word == "memory") {
            fields >> result.privateMb;
        } else if (word == "desktop") {
            result.desktop = line.substr(word.size() + 1);
        }
    }
    if (!child.succeeded) {
        std::fprintf(stderr, "the report process failed\n");
        return {};
    }
    return result;
}

double Min(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }
double Max(const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); }
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The spreadsheet report with every part on, and with each part alone, over one
// folder: where the time of the whole goes.
struct SheetParts {
    const char* name;
    ExcelReportParts parts;
};
constexpr SheetParts kSheetParts[] = {
    {"every part (workbook, trends, histograms, ITIC)", {1, 1, 1, 1}},
    {"the workbook alone", {1, 0, 0, 0}},
    {"the trend pictures alone", {0, 1, 0, 0}},
    {"the histogram pictures alone", {0, 0, 1, 0}},
    {"the ITIC picture alone", {0, 0, 0, 1}},
};

// The processor time the process has spent so far, in milliseconds.
double ProcessMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The pictures (PNG files) below `folder`, read back.
std::vector<gfx::Bitmap> PicturesBelow(const fs::path& folder) {
    std::vector<gfx::Bitmap> pictures;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".png") {
            pictures.push_back(gfx::Bitmap::LoadPng(entry.path()));
        }
    }
    return pictures;
}

// Milliseconds to encode the pictures as a report writes them, on as many threads as
// its writer has, each taking the next picture left.
double CompressionMs(const std::vector<gfx::Bitmap>& pictures) {
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> bytes{0};
    const auto start = Clock::now();
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < CPictureWriter::Workers(); ++i) {
        workers.emplace_back([&] {
            for (std::size_t at = next++; at < pictures.size(); at = next++) {
                bytes += CPictureWriter::Encode(pictures[at]).size();
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    return bytes != 0 ? std::chrono::duration<double, std::milli>(Clock::now() - start).count() : 0.0;
}

// The child of the parts' row (`--parts FOLDER RUNS`): opens the folder, makes the
// spreadsheet report `runs` times with each choice of parts, as the wizard keeps it,
// and prints "part INDEX MS PROCESS DRAWING ENCODING STAGING" for each: the milliseconds
// of processor time the process spent, and of it its writer's workers drawing and
// encoding, and the milliseconds they spent staging; after the report with every part,
// encodes its pictures again `runs` times and prints "compression COUNT MS" for each.
int SheetPartsInChild(int argc, char** argv, const fs::path& folder, int runs) {
    wxApp::SetInstance(new COndravaApp);
    const bool started = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    int result = started ? 0 : 2;
    if (started) {
        CMainFrame& frame = *static_cast<COndravaApp&>(*wxTheApp).GetMainFrame();
        {
            const ProgramMessages messages;
            const ReturnInNextDialog user;
            frame.OpenStatistic(platform::FromPath(folder));
            while (frame.IsCollecting()) {
                wxYield();
                wxMilliSleep(5);
            }
            result = frame.IsStatisticLoaded() == 0 ? 1 : messages.Result();
        }
        ReportUser user(folder.parent_path() / "reports");
        // The other rows' choice is put back after these.
        const ExcelReportParts chosen = CReportWizardSettings::ReadExcelParts();
        for (std::size_t part = 0; result == 0 && part < std::size(kSheetParts); ++part) {
            CReportWizardSettings::WriteExcelParts(kSheetParts[part].parts);
            for (int i = 0; result == 0 && i < runs; ++i) {
                const CPictureWriter::Spent before = CPictureWriter::SpentSoFar();
                const double processBefore = ProcessMs();
                const std::optional<double> ms =
                    user.Make(frame, kCmdExcelReport, kTextSpreadsheetReport, kTextSpreadsheetDone);
                if (!ms) {
                    std::fprintf(stderr, "the spreadsheet report with %s was not made\n", kSheetParts[part].name);
                    result = 1;
                    break;
                }
                const CPictureWriter::Spent after = CPictureWriter::SpentSoFar();
                const auto millis = [](std::chrono::nanoseconds spent) {
                    return std::chrono::duration<double, std::milli>(spent).count();
                };
                std::printf("part %zu %.3f %.3f %.3f %.3f %.3f\n", part, *ms, ProcessMs() - processBefore,
                            millis(after.drawing - before.drawing), millis(after.encoding - before.encoding),
                            millis(after.staging - before.staging));
                std::fflush(stdout);
            }
            if (part == 0 && result == 0) {
                const std::vector<gfx::Bitmap> pictures = PicturesBelow(folder.parent_path() / "reports");
                for (int i = 0; i < runs; ++i) {
                    std::printf("compression %zu %.3f\n", pictures.size(), CompressionMs(pictures));
                }
            }
        }
        CReportWizardSettings::WriteExcelParts(chosen);
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    return result;
}

// Runs the parts' child on the folder and prints its row: min / median / max of each
// choice of parts; false when the child failed.
bool ReportSheetParts(const char* self, const fs::path& folder, int runs) {
    const SelfChildRun child = RunSelfChild(self, {"--parts", folder.string(), std::to_string(runs)});
    // Each choice of parts: its milliseconds, the process's processor time, and of it
    // the writer's workers drawing and encoding; the time they spent staging.
    struct Measured {
        std::vector<double> ms, process, drawing, encoding, staging;
    };
    std::vector<Measured> measured(std::size(kSheetParts));
    std::vector<double> compression;
    std::size_t pictures = 0;
    std::istringstream lines(child.output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string word;
        std::size_t part = 0;
        double value = 0.0;
        double process = 0.0;
        double drawn = 0.0;
        double encoded = 0.0;
        double staged = 0.0;
        fields >> word >> part >> value;
        if (word == "part" && part < measured.size() && fields >> process >> drawn >> encoded >> staged) {
            measured[part].ms.push_back(value);
            measured[part].process.push_back(process);
            measured[part].drawing.push_back(drawn);
            measured[part].encoding.push_back(encoded);
            measured[part].staging.push_back(staged);
        } else if (word == "compression" && value > 0.0) {
            pictures = part;
            compression.push_back(value);
        }
    }
    const bool whole = child.succeeded && compression.size() == static_cast<std::size_t>(runs) &&
                       std::all_of(measured.begin(), measured.end(), [runs](const Measured& one) {
                           return one.ms.size() == static_cast<std::size_t>(runs);
                       });
    std::printf("spreadsheet report over the sample, by its parts (min / median / max of %d, from the wizard's "
                "Finish to its last box; processor time of all the program's threads, and of it its picture "
                "writer's workers):\n",
                runs);
    if (!whole) {
        std::printf("  failed\n");
        return false;
    }
    const auto row = [](const char* indent, const std::string& name, const std::vector<double>& ms) {
        std::printf("%s%-*s %8.1f / %8.1f / %8.1f ms", indent, static_cast<int>(56 - std::strlen(indent)),
                    name.c_str(), Min(ms), Median(ms), Max(ms));
    };
    const unsigned workers = CPictureWriter::Workers();
    for (std::size_t part = 0; part < measured.size(); ++part) {
        const Measured& one = measured[part];
        row("  ", kSheetParts[part].name, one.ms);
        std::printf("\n");
        row("      ", "processor time", one.process);
        std::printf("\n");
        if (Max(one.encoding) > 0.0) {
            row("        ", "drawing on the writer's workers", one.drawing);
            std::printf("\n");
            row("        ", "encoding on the writer's workers", one.encoding);
            std::printf("\n");
            row("      ", "staging on the writer's workers (by the clock)", one.staging);
            std::printf("\n");
        }
        if (part == 0) {
            row("  ", "its " + std::to_string(pictures) + " pictures' compression alone, " + std::to_string(workers) +
                          " threads",
                compression);
            std::printf("; the report's median is %.1f x its median\n", Median(one.ms) / Median(compression));
            // The drawing is spread over the cores the writer's workers share, as the compression is.
            const unsigned cores = std::min(workers, platform::UsableCores());
            const double bound = 2.0 * Median(compression) + Median(one.drawing) / cores;
            std::printf("  %-56s %8.1f ms = 2 x %.1f + %.1f / %u; the report's median %.1f ms: %s\n",
                        "bound: 2 x compression + drawing per core", bound, Median(compression),
                        Median(one.drawing), cores, Median(one.ms), Median(one.ms) <= bound ? "holds" : "MISSED");
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--report") == 0) {
        return ReportInChild(argc, argv, fs::path(argv[2]), std::atoi(argv[3]));
    }
    if (argc == 4 && std::strcmp(argv[1], "--parts") == 0) {
        return SheetPartsInChild(argc, argv, fs::path(argv[2]), std::atoi(argv[3]));
    }
    const fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i) {
        counts.push_back(std::atoi(argv[i]));
    }
    if (counts.empty()) {
        counts = {kSampleTransients, 1000, 5000, 20000, 50000};
    }
    // The sample's statistic data and the records of about 40 kB (48 kB of the disk),
    // the reports beside them.
    const int most = *std::max_element(counts.begin(), counts.end());
    if (!EnoughFreeDisk(base, (std::uintmax_t{48} << 10) * static_cast<std::uintmax_t>(std::max(most, 0)) +
                                  (std::uintmax_t{500} << 20))) {
        return 1;
    }
    const ScratchFolder scratchFolder(base, "ondrava-report-bench");
    const fs::path& scratch = scratchFolder.Path();
    setenv(platform::kProgramFolderVariable, (scratch / "program").c_str(), 1);
    testsupport::PrepareProgramFolder();
    setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    gfx::LoadFontConfig(platform::ProgramFolder());
    // The event section of the RTF report alone besides its tables; the workbook and the
    // ITIC picture of the spreadsheet report; both into one folder.
    const fs::path settings = platform::ProgramFolder() / "Ondrava.ini";
    const fs::path output = scratch / "reports";
    fs::create_directories(output);
    const std::pair<const wchar_t*, const wchar_t*> options[] = {
        {L"RtfReport", L"IsEvent=1"}, {L"RtfReport", L"IsTrend=0"},     {L"Report", L"IsExcel=1"},
        {L"Report", L"IsTrend=0"},    {L"Report", L"IsHistograms=0"}, {L"Report", L"IsITIC=1"},
    };
    for (const auto& [section, pair] : options) {
        const std::wstring text = pair;
        const std::size_t equals = text.find(L'=');
        platform::ProfileWriteString(settings, section, text.substr(0, equals), text.substr(equals + 1));
    }
    platform::ProfileWriteString(settings, L"Position", L"ReportLocal", platform::FromPath(output));

    int result = 0;
    std::optional<double> wordSample;
    std::optional<double> sheetSample;
    struct PerRecord {
        int records;
        double medianMs, firstMs;
    };
    std::vector<PerRecord> wordPerRecord;  // of each folder of kFlatFrom records or more, in order
    for (const int count : counts) {
        const fs::path data = scratch / "sample";
        std::error_code error;
        fs::remove_all(data, error);
        std::printf("generating the sample folder with %d transient records in %s\n", count, data.c_str());
        if (!gen::WriteSampleStatisticFolder(data) || !gen::WriteSampleComtrade(data) || !gen::WriteSampleSoe(data) ||
            !gen::WriteSampleComtradeCopies(data, count - kSampleTransients)) {
            std::fprintf(stderr, "cannot write the folder\n");
            result = 1;
            break;
        }
        const Runs runs = Child(argv[0], data, kRuns);
        fs::remove_all(output, error);
        fs::create_directories(output, error);
        if (runs.word.size() != static_cast<std::size_t>(kRuns)) {
            std::printf("%d transient records: failed\n", count);
            result = 1;
            continue;
        }
        std::printf("measured on: %s; the folder's files read by the open before the reports\n", runs.desktop.c_str());
        if (count == kSampleTransients) {
            wordSample = Median(runs.word);
            sheetSample = Median(runs.sheet);
        }
        const auto line = [&](const char* what, const std::vector<double>& ms, const std::optional<double>& sample) {
            char target[96] = "none, the reference of the folders with more";
            if (count != kSampleTransients && sample) {
                std::snprintf(target, sizeof target, "%.0f ms = the 3-record median + 1 s", *sample + kTargetMarginMs);
            } else if (count != kSampleTransients) {
                std::snprintf(target, sizeof target, "within 1 s of the 3-record folder (not measured)");
            }
            std::printf("  %-44s %8.1f / %8.1f / %8.1f ms (min / median / max of %d), first %8.1f ms (target %.0f), "
                        "target %s\n",
                        what, Min(ms), Median(ms), Max(ms), kRuns, ms.front(), kFirstTargetMs, target);
        };
        std::printf("sample, %d transient records:\n", count);
        line("RTF report with its event section", runs.word, wordSample);
        line("spreadsheet report with the ITIC picture", runs.sheet, sheetSample);
        std::printf("  private memory (RssAnon) after both reports %.0f / %.0f / %.0f MB (min / median / max of the "
                    "%d pairs), %.0f MB after all of them (target %.0f MB)\n",
                    Min(runs.privateByRun), Median(runs.privateByRun), Max(runs.privateByRun), kRuns,
                    runs.privateMb, kPrivateTargetMb);
        const auto peakLine = [](const char* what, const std::vector<double>& peaks) {
            std::printf("  private memory (RssAnon) at its most during the %-21s %.0f / %.0f / %.0f MB (min / median / "
                        "max of %d, looked at every %lld ms; target %.0f MB): %s\n",
                        what, Min(peaks), Median(peaks), Max(peaks), kRuns,
                        static_cast<long long>(kPeakInterval.count()), kPeakTargetMb,
                        Max(peaks) <= kPeakTargetMb ? "holds" : "MISSED");
        };
        peakLine("RTF report", runs.wordPeak);
        peakLine("spreadsheet report", runs.sheetPeak);
        // The cost per record, beside that of the folders of kFlatFrom records or more before.
        if (count >= kFlatFrom) {
            wordPerRecord.push_back({count, Median(runs.word), runs.word.front()});
            // Microseconds a record, of the whole report or less the 3-record folder's median.
            const auto row = [&wordPerRecord](const char* what, double PerRecord::*ms, double lessMs) {
                const auto cost = [&](const PerRecord& one) { return (one.*ms - lessMs) * 1000.0 / one.records; };
                std::printf("  RTF report per record, %-34s", what);
                for (const PerRecord& one : wordPerRecord) {
                    std::printf(" %6d: %6.1f us", one.records, cost(one));
                }
                const double ratio = cost(wordPerRecord.back()) / cost(wordPerRecord.front());
                std::printf("; %.2f x the first (target at most %.1f x): %s\n", ratio, kFlatRatio,
                            ratio <= kFlatRatio ? "holds" : "MISSED");
            };
            row("median", &PerRecord::medianMs, 0.0);
            row("first", &PerRecord::firstMs, 0.0);
            if (wordSample) {
                row("median, less the 3-record median", &PerRecord::medianMs, *wordSample);
            }
        }
        if (count == kSampleTransients && !ReportSheetParts(argv[0], data, kRuns)) {
            result = 1;
        }
        std::fflush(stdout);
        fs::remove_all(data, error);
    }
    return result;
}
