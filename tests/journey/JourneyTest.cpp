// The main road as a user walks it, on a desktop with a window manager and with
// real mouse clicks and keys only: the built program started from its program
// folder, a generated folder opened through the folder chooser and the data
// selection, the trend pane's own item list and phase boxes used (the chart's
// pixels change), the event data's first transient drawn and exported, the second
// one clicked, another alarm's field data shown, every docking tab clicked, a table
// exported from a clicked trend pane, the RTF and the spreadsheet report made
// through their wizard, the main window closed while a report runs; then started
// again (the start page, an earlier crash named over the frame), a waveform record
// opened, and the program closed through the window manager. Beside it, the other
// ways out: SIGTERM and a lost display.
//
// What is checked is what a user sees: no top-level window but the frame and the
// dialogs the road opens (the X window tree), the ribbon as on the start page (no
// window of a hidden pane over it), buttons that need data drawn disabled without
// it, the clicked tab in front with its pane's title in the caption, curves in the
// waveform panes' phase colours, whole output files, dialogs in their order, and
// the process gone soon after it is told to go, without a crash dump. A failing
// step leaves a picture of the screen in the test's folder.

#include <signal.h>

#include <gtest/gtest.h>

#include "tests/journey/JourneyFixture.h"

namespace journey {
namespace {

TEST_F(Journey, FromTheStartPageToTheViewsTheReportsAndOut) {
    const std::vector<fs::path> dumpsBefore = CrashDumps();
    const fs::path data = m_temp / "sample";
    const fs::path wave = m_temp / "wave";
    Generate({"sample", data.string()}, m_logs / "gen.log");
    Generate({"waverecord", wave.string(), "--seconds", "4", "--rate", "6400"}, m_logs / "gen.log");
    for (const char* folder : {"tables", "rtf", "xlsx"}) {
        fs::create_directories(m_temp / folder);
    }
    RememberScratchFolder();

    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::optional<Rect> openIcon = FindIcon(4132, 0);
    ASSERT_TRUE(openIcon);
    AwayFromButtons();
    const ScreenShot startPage = m_desktop->Grab(m_frame->rect);
    EXPECT_EQ(StrayWindows(), std::vector<std::string>{}) << "on the start page";
    // What lies below the ribbon and above the status bar.
    const Rect client{m_frame->rect.x, openIcon->y + 80, m_frame->rect.width,
                      m_frame->rect.Bottom() - 30 - (openIcon->y + 80)};

    // Open the folder: chooser, data selection, load.
    ASSERT_NO_FATAL_FAILURE(OpenFolder(data));
    ASSERT_TRUE(WaitForNoDialog());
    AwayFromButtons();
    m_desktop->Settle(1s);
    EXPECT_EQ(StrayWindows(), std::vector<std::string>{}) << "after the load";
    const ScreenShot loaded = m_desktop->Grab(m_frame->rect);
    for (const Rect& band : RibbonBands(*openIcon)) {
        if (loaded.Difference(startPage, band) >= 0.002) {
            ADD_FAILURE() << "the ribbon at " << band.x << "," << band.y << " " << band.width << "x" << band.height
                          << " is not as on the start page after the load (start.png, loaded.png)";
            startPage.Save(m_logs / "start.png");
            loaded.Save(m_logs / "loaded.png");
        }
    }
    // The captions of the report and export buttons: drawn disabled on the start
    // page, enabled with data.
    const std::optional<Rect> excelIcon = FindIcon(4125, 0);
    const std::optional<Rect> exportIcon = FindIcon(4125, 2);
    ASSERT_TRUE(excelIcon && exportIcon) << "the report and export buttons after the load";
    const Rect captions{excelIcon->x - 12, excelIcon->Bottom() + 2, exportIcon->Right() - excelIcon->x + 24, 14};
    EXPECT_GT(loaded.Difference(startPage, captions), kCaptionsChange)
        << "the report and export buttons look the same without data and with it";

    // Inside the trend pane: its item list and phase and kind boxes.
    ASSERT_NO_FATAL_FAILURE(UseTheTrendPanel());
    // Inside the event data: the waveforms, the lists and the field data.
    ASSERT_NO_FATAL_FAILURE(UseTheEventViews());

    // Every pane of all three groups, every tab clicked.
    ASSERT_NO_FATAL_FAILURE(ClickIcon(4126, 2));
    m_desktop->Settle(1s);
    ASSERT_NO_FATAL_FAILURE(ClickEveryTab());
    EXPECT_EQ(StrayWindows(), std::vector<std::string>{}) << "after the tabs";

    // Table export of the power trend, chosen by a click on its tab while another
    // exportable view (the voltage waveform) stands in front of its own group.
    ASSERT_NO_FATAL_FAILURE(ClickIcon(4126, 2));
    m_desktop->Settle(1s);
    std::vector<TabRow> rows = TabRows();
    ASSERT_EQ(rows.size(), 3u);
    const TabRow& trends = rows.back();
    ASSERT_GE(trends.tabs.size(), 2u);
    m_desktop->Click(trends.tabs[1].CentreX(), trends.tabs[1].CentreY());
    AwayFromButtons();
    const std::map<std::string, long> tables = ExportThePaneInFront(m_temp / "tables");
    ASSERT_EQ(tables.size(), 1u) << "one table";
    EXPECT_EQ(tables.begin()->first.rfind("有功功率", 0), 0u) << "the power trend's table, not " << tables.begin()->first;
    EXPECT_GT(tables.begin()->second, 100) << "rows of the three days";
    EXPECT_TRUE(ReadFile(m_temp / "tables" / tables.begin()->first).ends_with("\r\n"))
        << "the table ends with a whole row";
    // Inside the power trend, whose load was taken behind the tab in front while the
    // program was idle: the reactive power after the active, then phase L2 ticked.
    const Rect power{trends.strip.x, trends.strip.Bottom(), trends.strip.width,
                     m_frame->rect.Bottom() - trends.strip.Bottom() - 30};
    ASSERT_NO_FATAL_FAILURE(UseATrendPanel(power, 1, 6, {{1, "L2"}}));

    // The RTF report and the spreadsheet report through the wizard: its finish
    // button is the one before Cancel, then the output folder.
    const std::pair<int, const char*> reports[] = {{1, "rtf"}, {0, "xlsx"}};
    for (const auto& [button, folder] : reports) {
        const std::optional<TopWindow> wizard = StartReport(button, folder, m_temp / folder);
        ASSERT_TRUE(wizard);
        ASSERT_TRUE(WaitForDialog(std::string("the result of the ") + folder + " report", {*wizard}, 180s));
        m_desktop->Key("Escape");  // do not open it
        ASSERT_TRUE(WaitForNoDialog());
    }
    std::vector<fs::path> documents;
    for (const char* folder : {"rtf", "xlsx"}) {
        for (const auto& entry : fs::recursive_directory_iterator(m_temp / folder)) {
            if (entry.path().extension() == ".rtf" || entry.path().extension() == ".xlsx") {
                documents.push_back(entry.path());
            }
        }
    }
    ASSERT_EQ(documents.size(), 2u) << "an RTF and a spreadsheet report";
    for (const fs::path& document : documents) {
        const std::string bytes = ReadFile(document);
        if (document.extension() == ".rtf") {
            EXPECT_TRUE(bytes.starts_with("{\\rtf") && bytes.ends_with("}")) << document;
        } else {
            // A zip whose central directory was written to the end.
            EXPECT_TRUE(bytes.starts_with("PK\x03\x04") && bytes.find("PK\x05\x06") != std::string::npos) << document;
        }
    }

    // The main window closed while the next report runs.
    ASSERT_NO_FATAL_FAILURE(CloseDuringAReport());
    ExpectAQuietEnd(dumpsBefore);

    // Started again, with a dump of an earlier run: the notice over the frame, then
    // the start page, whatever was shown at the close, and the buttons that need
    // data drawn disabled.
    const fs::path earlierDump = kProgramFolder / EarlierDumpName();
    std::ofstream(earlierDump) << "dump";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::optional<TopWindow> notice = WaitForDialog("the notice of the earlier crash");
    ASSERT_TRUE(notice);
    EXPECT_LT(std::abs(notice->rect.CentreX() - m_frame->rect.CentreX()), 40) << "the crash notice is not over the frame";
    EXPECT_LT(std::abs(notice->rect.CentreY() - m_frame->rect.CentreY()), 60) << "the crash notice is not over the frame";
    m_desktop->Key("Return");
    ASSERT_TRUE(WaitForNoDialog());
    AwayFromButtons();
    m_desktop->Settle(1s);
    const ScreenShot again = m_desktop->Grab(m_frame->rect);
    if (again.Difference(startPage, client) >= 0.01 || again.Difference(startPage, captions) >= 0.01) {
        ADD_FAILURE() << "the next start does not show the start page with the data buttons disabled (start.png, "
                         "again.png)";
        startPage.Save(m_logs / "start.png");
        again.Save(m_logs / "again.png");
    }

    // The waveform record: its analysis, the window.
    Rect statisticTab;
    ASSERT_NO_FATAL_FAILURE(OpenWaveRecord(wave, statisticTab));
    ASSERT_TRUE(WaitForTitleWith(wave)) << "the waveform record did not open";
    ASSERT_TRUE(WaitForTheAnalysis()) << "the analysis did not end";
    AwayFromButtons();
    m_desktop->Settle(1s);
    ASSERT_TRUE(WaitForNoDialog(180s)) << "the analysis did not end";
    EXPECT_EQ(StrayWindows(), std::vector<std::string>{}) << "with the waveform record";
    // The statistic tab's reports need statistic data: drawn disabled.
    m_desktop->Click(statisticTab.CentreX(), statisticTab.CentreY());
    AwayFromButtons();
    // The tab comes to the front once the program has drawn the record's views.
    ScreenShot waveOnly;
    m_desktop->WaitUntil(
        [&] {
            waveOnly = m_desktop->Grab(m_frame->rect);
            return waveOnly.Difference(startPage, captions) < 0.01;
        },
        20s);
    EXPECT_LT(waveOnly.Difference(startPage, captions), 0.01)
        << "with only a waveform record the statistic reports look enabled (wave.png)";
    if (HasFailure()) {
        waveOnly.Save(m_logs / "wave.png");
    }

    // Out through the window manager (Alt+F4 in openbox), the exit question
    // answered OK.
    m_desktop->Key("alt+F4");
    ASSERT_TRUE(WaitForDialog("the exit question"));
    m_desktop->Key("Return");
    EXPECT_TRUE(m_program->WaitForExit(10s)) << "the program still runs 10 s after the close";
    std::vector<fs::path> known = dumpsBefore;
    known.push_back(earlierDump);
    ExpectAQuietEnd(known);
}

// Files cut under the program while their folder is open, as a card pulled out or
// a drive rewritten meets a user: the SOE file of one folder, the statistic block
// files of a K7900's, each cut before an RTF report with its event and trend sections.
// A view redrawn after the cut may find the cut files first and tell of them. Each
// report is refused in a message before its wizard asks for anything, and leaves
// nothing in its folder; the program goes
// on: a third folder opens, and the program ends as always, quietly and without a
// crash dump.
TEST_F(Journey, FilesCutUnderTheProgramFailTheReportAndTheProgramGoesOn) {
    const std::vector<fs::path> dumpsBefore = CrashDumps();
    const fs::path output = m_temp / "rtf";
    fs::create_directories(output);
    std::ofstream(kProgramFolder / "Ondrava.ini", std::ios::trunc) << "[RtfReport]\nIsEvent=1\nIsTrend=1\n";
    const auto cutSoe = [](const fs::path& folder) { fs::resize_file(folder / "SOE" / "K7700.soe", 0); };
    const auto cutBlocks = [](const fs::path& folder) {
        for (const auto& entry : fs::recursive_directory_iterator(folder / "Statistic")) {
            if (entry.path().extension() == ".data") {
                fs::resize_file(entry.path(), entry.file_size() / 3);
            }
        }
    };
    const std::pair<const char*, std::function<void(const fs::path&)>> cuts[] = {{"soe", cutSoe},
                                                                                 {"blocks", cutBlocks}};
    for (const char* folder : {"soe", "blocks", "whole"}) {
        Generate({"sample", (m_temp / folder).string()}, m_logs / "gen.log");
    }
    // A K7900's statistic data are read where they lie, block file by block file.
    std::string description = ReadFile(m_temp / "blocks" / "recordinfo.cfg");
    const std::size_t model = description.find("DeviceType=K7700");
    ASSERT_NE(model, std::string::npos);
    description.replace(model, 16, "DeviceType=K7900");
    std::ofstream(m_temp / "blocks" / "recordinfo.cfg", std::ios::binary | std::ios::trunc) << description;

    ASSERT_NO_FATAL_FAILURE(StartProgram());
    for (const auto& [what, cut] : cuts) {
        SCOPED_TRACE(what);
        ASSERT_NO_FATAL_FAILURE(OpenFolder(m_temp / what));
        ASSERT_TRUE(WaitForNoDialog());
        AwayFromButtons();
        cut(m_temp / what);
        ASSERT_NO_FATAL_FAILURE(ExpectReportRefusedBeforeItsWizard(1, "the RTF report"));
        EXPECT_TRUE(m_program->Running()) << "the program ended";
        EXPECT_TRUE(fs::is_empty(output)) << "the report left a file";
    }

    ASSERT_NO_FATAL_FAILURE(OpenFolder(m_temp / "whole"));
    ASSERT_TRUE(WaitForNoDialog());
    m_desktop->Key("alt+F4");
    ASSERT_TRUE(WaitForDialog("the exit question"));
    m_desktop->Key("Return");
    EXPECT_TRUE(m_program->WaitForExit(10s)) << "the program still runs 10 s after the close";
    ExpectAQuietEnd(dumpsBefore);
}

// The other ways out, with data loaded: SIGTERM (a session's end) and the display
// going away. Either way the program is gone in a few seconds and leaves no dump.
TEST_F(Journey, SigtermAndALostDisplayEndTheProgramWithDataLoaded) {
    const std::vector<fs::path> dumpsBefore = CrashDumps();
    const fs::path data = m_temp / "sample";
    Generate({"sample", data.string()}, m_logs / "gen.log");
    for (const char* way : {"SIGTERM", "lost display"}) {  // the display last: it goes for good
        ASSERT_NO_FATAL_FAILURE(StartProgram()) << way;
        ASSERT_NO_FATAL_FAILURE(OpenFolder(data)) << way;
        ASSERT_TRUE(WaitForNoDialog()) << way;
        if (std::string(way) == "SIGTERM") {
            m_program->Signal(SIGTERM);
        } else {
            m_desktop->EndServer();
        }
        EXPECT_TRUE(m_program->WaitForExit(10s)) << way << ": the program still runs 10 s after";
    }
    EXPECT_EQ(CrashDumps(), dumpsBefore) << "a crash dump was left";
}

}  // namespace
}  // namespace journey
