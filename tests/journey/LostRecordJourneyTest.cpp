// Transient records whose data files go after they were shown, as a card pulled out
// or a drive rewritten meets a user: the first record's ".DAT" removed and the
// second's cut to nothing while the folder is open, then each clicked again in the
// event list. Each click names its file in a message, the record is not drawn, and
// the table export that follows names the loss in a message before it asks for a
// folder and writes no table. The program goes on and ends as always, quietly and
// without a crash dump.

#include <gtest/gtest.h>

#include "tests/journey/JourneyFixture.h"

namespace journey {
namespace {

// The records' data files of a generated folder, in the order the event list shows
// them (by their time, which their names carry).
std::vector<fs::path> RecordDataFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder / "COMTRADE")) {
        if (entry.path().extension() == ".DAT") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return files;
}

TEST_F(Journey, TransientRecordsWhoseDataFilesWentAfterTheyWereShownAreNamedAndNotExported) {
    const std::vector<fs::path> dumpsBefore = CrashDumps();
    const fs::path data = m_temp / "sample";
    Generate({"sample", data.string()}, m_logs / "gen.log");
    const std::vector<fs::path> records = RecordDataFiles(data);
    ASSERT_GE(records.size(), 2u) << "the sample's transient records";
    RememberScratchFolder();

    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenFolder(data));
    ASSERT_TRUE(WaitForNoDialog());
    AwayFromButtons();

    // The event data: the first record drawn by itself, then the second clicked. Its
    // button is drawn enabled once the load is done.
    ASSERT_TRUE(m_desktop->WaitUntil([&] { return FindIcon(4126, 1).has_value(); }, 60s))
        << "the event data's button is not drawn enabled";
    ASSERT_NO_FATAL_FAILURE(ClickIcon(4126, 1));
    m_desktop->Settle(1s);
    std::vector<TabRow> rows = TabRows();
    ASSERT_EQ(rows.size(), 2u) << "the event lists' and the waveforms' tab rows";
    std::sort(rows.begin(), rows.end(), [](const TabRow& a, const TabRow& b) { return a.strip.x < b.strip.x; });
    const Rect& frame = m_frame->rect;
    const int bottom = frame.Bottom() - 30;
    const Rect list{rows[0].strip.x, rows[0].strip.Bottom(), rows[0].strip.width, bottom - rows[0].strip.Bottom()};
    const Rect pane{rows[1].strip.x, rows[1].strip.Bottom(), frame.Right() - rows[1].strip.x,
                    bottom - rows[1].strip.Bottom()};
    const Rect waves{pane.x + 120, pane.y + 90, pane.width - 130, (bottom - pane.y - 90) / 2 - 20};
    ScreenShot shot = m_desktop->Grab(frame);
    ASSERT_GT(CurvePixels(shot, waves), 2000) << "the first record's waveform is not drawn";
    const std::optional<Rect> first = HighlightedLine(shot, list);
    ASSERT_TRUE(first) << "no line of the transient list is highlighted";
    const int firstY = first->CentreY();
    const int secondY = first->Bottom() + first->height / 2 + 1;
    m_desktop->Click(list.x + 30, secondY);
    AwayFromButtons();
    ASSERT_TRUE(WaitForChange(shot, waves)) << "the second record was not drawn";

    // Both records' data files go; each record clicked again is named and not drawn.
    fs::remove(records[0]);
    fs::resize_file(records[1], 0);
    const std::pair<int, fs::path> clicks[] = {{firstY, records[0]}, {secondY, records[1]}};
    for (const auto& [y, lost] : clicks) {
        SCOPED_TRACE(lost.filename().string());
        const std::size_t logged = ReadFile(kProgramFolder / "OndravaLog.log").size();
        m_desktop->Click(list.x + 30, y);
        AwayFromButtons();
        const std::optional<TopWindow> message = WaitForDialog("the message naming the lost file", {}, 20s);
        ASSERT_TRUE(message);
        EXPECT_EQ(StrayWindows({message->title}), std::vector<std::string>{});
        m_desktop->Key("Return");
        ASSERT_TRUE(WaitForNoDialog());
        EXPECT_NE(ReadFile(kProgramFolder / "OndravaLog.log").substr(logged).find(lost.string()), std::string::npos)
            << "the log does not name the file";
        m_desktop->Settle(1s);
        EXPECT_LT(CurvePixels(m_desktop->Grab(frame), waves), 100) << "a record whose data went is drawn";
    }

    // The export of the record in front ends in a message, before any folder is
    // asked for, and writes nothing.
    fs::create_directories(m_temp / "tables");
    ASSERT_NO_FATAL_FAILURE(ClickIcon(4125, 2));
    const std::optional<TopWindow> refusal = WaitForDialog("the export's message", {}, 20s);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->title, "数据导出") << "the export's message, not the folder chooser";
    EXPECT_EQ(StrayWindows({refusal->title}), std::vector<std::string>{});
    m_desktop->Key("Return");
    ASSERT_TRUE(WaitForNoDialog());
    EXPECT_TRUE(fs::is_empty(m_temp / "tables")) << "the export left a file";

    EXPECT_TRUE(m_program->Running()) << "the program ended";
    m_desktop->Key("alt+F4");
    ASSERT_TRUE(WaitForDialog("the exit question"));
    m_desktop->Key("Return");
    EXPECT_TRUE(m_program->WaitForExit(10s)) << "the program still runs 10 s after the close";
    ExpectAQuietEnd(dumpsBefore);
}

}  // namespace
}  // namespace journey
