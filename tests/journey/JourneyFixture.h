// The journey's desktop and what it does there as a user: the built program started
// from a copy of its program folder, found on screen by its ribbon's pictures, dialogs
// waited for and answered, folders typed into the chooser, tabs and views clicked.
// Every journey test derives its fixture from Journey.

#pragma once

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/journey/ChildProcess.h"
#include "tests/journey/Desktop.h"
#include "tests/journey/ScreenShot.h"
#include "tests/support/LanguageChoice.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/TempDir.h"

namespace journey {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Where the test leaves its pictures and logs: its own folder of the build.
inline fs::path TestFolder() {
    const char* folder = std::getenv("ONDRAVA_PROGRAM_DIR");
    fs::path path = folder != nullptr && *folder != '\0' ? fs::path(folder) : fs::temp_directory_path();
    fs::create_directories(path);
    return path;
}

// The program folder the journey starts the program from: a copy of the build's,
// made afresh for each test, so that what the program writes there (its settings,
// its log, the language chosen, crash dumps) never reaches build/bin.
inline const fs::path kProgramFolder = TestFolder() / "program-folder-copy";
// The title of the program's own boxes: questions and notices.
const std::string kProgramName = "Ondrava";
// The screens the program meets: a desktop's and the laptops'.
struct ScreenSize {
    int width = 0;
    int height = 0;
};
constexpr ScreenSize kDesktopScreen{1600, 1000};
constexpr ScreenSize kLaptopScreen{1366, 768};
constexpr ScreenSize kSmallLaptopScreen{1280, 720};
// The languages of the program's language list, by their place in it.
enum class Language { Chinese = 0, English = 1 };
// The program's own title, in each language.
inline std::string FrameTitle(Language language) {
    return language == Language::English ? "Ondrava Power Quality Analysis" : "Ondrava电能质量分析软件";
}
// The toolkit theme's check boxes, ticked (filled in its blue) or not, and the
// frame of its drop-down lists.
constexpr Rgb kTickedBox{53, 132, 228};
constexpr Rgb kClearBox{191, 184, 177};
constexpr Rgb kDropDownFrame{205, 199, 194};
// A chart changed: this share of its pixels at least.
constexpr double kChartChange = 0.002;
// The highlighted line of a list, in the toolkit theme's blue.
constexpr Rgb kSelectedLine{53, 132, 228};
// The waveform panes' phases L1, L2 and L3, as they draw them.
constexpr Rgb kPhaseColours[] = {{180, 180, 0}, {0, 180, 0}, {220, 0, 0}};
// A caption drawn enabled differs from one drawn disabled in this share of its band.
constexpr double kCaptionsChange = 0.03;

struct CheckBox {
    Rect rect;
    bool ticked = false;
};

// The check boxes in the area, top to bottom, then left to right.
inline std::vector<CheckBox> CheckBoxes(const ScreenShot& shot, const Rect& area) {
    std::vector<CheckBox> boxes;
    for (const bool ticked : {true, false}) {
        for (const Rect& rect : FindFramedBoxes(shot, area, ticked ? kTickedBox : kClearBox, 8, 8)) {
            if (rect.width <= 24 && rect.height <= 24) {
                boxes.push_back({rect, ticked});
            }
        }
    }
    std::sort(boxes.begin(), boxes.end(), [](const CheckBox& a, const CheckBox& b) {
        return a.rect.y != b.rect.y ? a.rect.y < b.rect.y : a.rect.x < b.rect.x;
    });
    return boxes;
}

// Pixels of the rectangle in the waveform panes' phase colours.
inline int CurvePixels(const ScreenShot& shot, const Rect& rect) {
    int count = 0;
    for (const Rgb& colour : kPhaseColours) {
        count += CountNear(shot, rect, colour, 40);
    }
    return count;
}

inline std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}


// A dump of an earlier run, named as the program names its dumps after the time: a
// name no run before has seen, so that the next start names it.
inline std::string EarlierDumpName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "Ondrava_%Y_%m_%d_%H_%M_%S.dmp", &local);
    return name;
}

// Every crash dump in the program folder.
inline std::vector<fs::path> CrashDumps() {
    std::vector<fs::path> dumps;
    for (const auto& entry : fs::directory_iterator(kProgramFolder)) {
        if (entry.path().extension() == ".dmp") {
            dumps.push_back(entry.path());
        }
    }
    return dumps;
}

// The lines of every ".csv" file of the folder, by file name.
inline std::map<std::string, long> TableLines(const fs::path& folder) {
    std::map<std::string, long> lines;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".csv") {
            const std::string table = ReadFile(entry.path());
            lines[entry.path().filename().string()] = std::count(table.begin(), table.end(), '\n');
        }
    }
    return lines;
}

// The running test's name as a file name: a parameterised test's "/" becomes "-".
inline std::string PictureName() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

inline void Generate(const std::vector<std::string>& arguments, const fs::path& log) {
    ChildProcess generator(kProgramFolder / "ondrava-gen", arguments, {}, log);
    ASSERT_EQ(generator.WaitForExit(60s), 0) << "ondrava-gen " << arguments.front();
}

class Journey : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::CopyProgramFolder(kProgramFolder, testsupport::Programs::Included);
        m_logs = TestFolder();
        const std::string test = PictureName();
        for (const fs::path& picture : {m_logs / (test + "-failure.png"), m_logs / "program.log"}) {
            std::error_code ignored;
            fs::remove(picture, ignored);
        }
        m_desktop = std::make_unique<Desktop>(m_screen.width, m_screen.height, m_logs);
    }

    void TearDown() override {
        if (HasFailure() && m_desktop) {
            const std::string test = PictureName();
            m_desktop->GrabScreen().Save(m_logs / (test + "-failure.png"));
        }
        m_program.reset();
        m_desktop.reset();
    }

    // Starts the program in the fixture's language: the choice the language dialog
    // stores in the program folder's language list. A fixture that gives the user's
    // locale leaves the list as it is instead.
    void StartProgram() {
        const fs::path languages = kProgramFolder / "Language" / "Language.xml";
        if (!m_locale) {
            const std::string list = testsupport::WithLanguageChosen(ReadFile(languages), static_cast<int>(m_language));
            ASSERT_FALSE(list.empty()) << "no language list in " << languages;
            std::ofstream(languages, std::ios::binary | std::ios::trunc) << list;
        }
        // Its own program folder; the user's settings in a folder of the test's.
        m_program = std::make_unique<ChildProcess>(
            kProgramFolder / "ondrava", std::vector<std::string>{},
            std::vector<std::string>{"DISPLAY=" + m_desktop->DisplayName(), "LANG=" + m_locale.value_or("C.UTF-8"),
                                     "LC_ALL=", "LC_MESSAGES=", "LANGUAGE=",
                                     "XDG_CONFIG_HOME=" + (m_temp / "config").string(), "ONDRAVA_PROGRAM_DIR=",
                                     "NO_AT_BRIDGE=1"},
            m_logs / "program.log");
        m_frame = m_desktop->WaitForWindow([&](const TopWindow& w) { return w.title.rfind(FrameTitle(m_language), 0) == 0; },
                                           30s);
        ASSERT_TRUE(m_frame) << "the main window never showed";
        // Maximised by the program, drawn once the start page is up.
        ASSERT_TRUE(m_desktop->WaitUntil([&] { return FindIcon(4132, 0).has_value(); }, 30s))
            << "the ribbon never showed its buttons";
        m_frame = m_desktop->FindWindow([&](const TopWindow& w) { return w.id == m_frame->id; });
        ASSERT_TRUE(m_frame);
    }

    // A ribbon button's icon on screen: the square `index` of picture strip `id`.
    std::optional<Rect> FindIcon(int id, int index) {
        const Picture strip = Picture::Load(kProgramFolder / "Pictures" / (std::to_string(id) + ".png"));
        const std::optional<TopWindow> frame =
            m_desktop->FindWindow([&](const TopWindow& w) { return w.title.rfind(FrameTitle(m_language), 0) == 0; });
        if (!frame || strip.width == 0) {
            return std::nullopt;
        }
        const Rect ribbon{frame->rect.x, frame->rect.y, frame->rect.width, 140};
        return m_desktop->Grab(ribbon).Find(strip.Square(index));
    }

    // Waits for the icon: after a dialog closed, a slow build may not have drawn the
    // ribbon under it again yet.
    void ClickIcon(int id, int index) {
        std::optional<Rect> icon;
        m_desktop->WaitUntil([&] { return (icon = FindIcon(id, index)).has_value(); }, 15s);
        ASSERT_TRUE(icon) << "no ribbon button with picture " << id << "/" << index;
        m_desktop->Click(icon->CentreX(), icon->CentreY());
        AwayFromButtons();
    }

    // The program folder remembers the scratch folder, so that the choosers start in
    // a folder (not in the recent files) before the program has remembered one itself.
    void RememberScratchFolder() {
        std::ofstream(kProgramFolder / "Ondrava.ini", std::ios::trunc)
            << "[Position]\nStatisticDataPath=" << m_temp.Path().string() << "\n";
    }

    // Opens a waveform record as a user does: the ribbon's next tab, its open button,
    // the record's folder in the chooser. The ribbon's tab in front before, the
    // statistic one, is kept in statisticTab.
    void OpenWaveRecord(const fs::path& record, Rect& statisticTab) {
        ASSERT_NO_FATAL_FAILURE(ClickOpenWaveRecord(statisticTab));
        ASSERT_NO_FATAL_FAILURE(ChooseFolder(record));
    }

    // The ribbon's next tab and its open button, which brings the folder chooser up.
    void ClickOpenWaveRecord(Rect& statisticTab) {
        const std::optional<Rect> front =
            FindRibbonFrontTab(m_desktop->Grab(m_frame->rect), Rect{m_frame->rect.x, m_frame->rect.y, 400, 24});
        ASSERT_TRUE(front) << "no ribbon tab in front";
        statisticTab = *front;
        m_desktop->Click(front->Right() + front->width / 2 + 8, front->CentreY());
        AwayFromButtons();
        ASSERT_NO_FATAL_FAILURE(ClickIcon(4133, 0));
    }

    // The mouse rests where it shows no tooltip and highlights nothing.
    void AwayFromButtons() {
        m_desktop->MoveTo(m_frame->rect.Right() - 5, m_frame->rect.Bottom() - 5);
        m_desktop->Settle();
    }

    // Shown top-level windows that are neither the frame nor among the dialogs
    // allowed now (titles), nor tooltips.
    std::vector<std::string> StrayWindows(const std::vector<std::string>& allowed = {}) {
        std::vector<std::string> stray;
        for (const TopWindow& window : m_desktop->ShownWindows()) {
            const bool expected = window.id == m_frame->id || window.type == "TOOLTIP" ||
                                  std::find(allowed.begin(), allowed.end(), window.title) != allowed.end();
            if (!expected) {
                stray.push_back("'" + window.title + "' " + window.type + " at " + std::to_string(window.rect.x) +
                                "," + std::to_string(window.rect.y) + " " + std::to_string(window.rect.width) + "x" +
                                std::to_string(window.rect.height));
            }
        }
        return stray;
    }

    // A new dialog over the frame and the dialogs already up (`open`).
    std::optional<TopWindow> WaitForDialog(const std::string& what, const std::vector<TopWindow>& open = {},
                                           std::chrono::milliseconds limit = 60s) {
        const std::optional<TopWindow> dialog = NextDialog(open, limit);
        EXPECT_TRUE(dialog) << "no dialog for " << what;
        return dialog;
    }

    // A new dialog over the frame and the dialogs already up (`open`), if one comes
    // within the limit; it has the keys.
    std::optional<TopWindow> NextDialog(const std::vector<TopWindow>& open, std::chrono::milliseconds limit) {
        // The busy indicator is no dialog to answer.
        auto dialog = m_desktop->WaitForWindow(
            [&](const TopWindow& w) {
                return w.id != m_frame->id && w.managed && w.type != "TOOLTIP" && !w.Busy() &&
                       std::none_of(open.begin(), open.end(), [&](const TopWindow& o) { return o.id == w.id; });
            },
            limit);
        if (dialog) {
            // Keys go to it once its title bar was clicked, as a user makes sure.
            m_desktop->Settle();
            m_desktop->Click(dialog->rect.CentreX(), dialog->rect.y - 8);
            m_desktop->Settle();
        }
        return dialog;
    }

    // The waveform record's analysis, which runs under the busy indicator after the
    // frame's title names the record: the indicator may be shown a moment after the
    // title changed, so it is awaited first (a quick analysis may end unseen), and
    // then its end. A click meanwhile would go to windows the busy work holds.
    bool WaitForTheAnalysis() {
        m_desktop->WaitUntil(
            [&] { return m_desktop->FindWindow([](const TopWindow& w) { return w.Busy(); }).has_value(); }, 15s);
        return WaitForNoDialog(180s);
    }

    bool WaitForNoDialog(std::chrono::milliseconds limit = 60s) {
        return m_desktop->WaitUntil(
            [&] {
                return !m_desktop->FindWindow(
                    [&](const TopWindow& w) { return w.id != m_frame->id && w.managed && w.type != "TOOLTIP"; });
            },
            limit);
    }

    // Types a folder into the folder chooser that comes up (over the dialogs `open`)
    // and takes it.
    void ChooseFolder(const fs::path& folder, const std::vector<TopWindow>& open = {}) {
        const std::optional<TopWindow> chooser = WaitForDialog("a folder", open);
        ASSERT_TRUE(chooser);
        std::vector<std::string> allowed{chooser->title};
        for (const TopWindow& dialog : open) {
            allowed.push_back(dialog.title);
        }
        EXPECT_EQ(StrayWindows(allowed), std::vector<std::string>{});
        m_desktop->Key("ctrl+l");
        m_desktop->Type(folder.string() + "/");
        m_desktop->Settle();
        m_desktop->Key("Return");
        ASSERT_TRUE(m_desktop->WaitUntil([&] { return !m_desktop->FindWindow([&](const TopWindow& w) {
                                                  return w.id == chooser->id;
                                              }); },
                                         20s))
            << "the folder chooser did not take " << folder;
    }

    // The ribbon's tab row and its group captions: nothing the program shows or
    // enables changes them.
    std::vector<Rect> RibbonBands(const Rect& openIcon) const {
        return {Rect{m_frame->rect.x, m_frame->rect.y, m_frame->rect.width, openIcon.y - m_frame->rect.y - 6},
                Rect{m_frame->rect.x, openIcon.y + 66, m_frame->rect.width, 10}};
    }

    // The open button, the folder typed into the chooser, OK on the data selection
    // (its buttons are painted in its own grey-blue), and the load of the folder or
    // of the data folder `shown` that it lies in.
    void OpenFolder(const fs::path& folder, const fs::path& shown = {}) {
        ASSERT_NO_FATAL_FAILURE(ClickIcon(4132, 0));
        ASSERT_NO_FATAL_FAILURE(ChooseFolder(folder));
        ASSERT_NO_FATAL_FAILURE(AcceptTheDataSelection());
        ASSERT_TRUE(WaitForTitleWith(shown.empty() ? folder : shown)) << "the folder did not load";
    }

    void AcceptTheDataSelection() {
        const std::optional<TopWindow> selection = WaitForDialog("the data selection");
        ASSERT_TRUE(selection);
        const std::vector<Rect> buttons =
            FindRunsFromBottom(m_desktop->Grab(selection->rect), selection->rect, Rgb{182, 194, 205}, 30, 2);
        ASSERT_EQ(buttons.size(), 2u) << "the data selection's OK and Cancel";
        m_desktop->Click(buttons[0].CentreX(), buttons[0].y);
    }

    // The frame's title names the folder or record it shows.
    bool WaitForTitleWith(const fs::path& shown) {
        return m_desktop->WaitUntil(
            [&] {
                const auto frame = m_desktop->FindWindow([&](const TopWindow& w) { return w.id == m_frame->id; });
                return frame && frame->title.find(shown.string()) != std::string::npos;
            },
            60s);
    }

    std::vector<TabRow> TabRows() { return FindTabRows(m_desktop->Grab(m_frame->rect)); }

    // Clicks every tab of every row and sees each come to the front with its title
    // in the group's caption; disabled tabs stay behind.
    void ClickEveryTab() {
        std::vector<TabRow> rows = TabRows();
        ASSERT_GE(rows.size(), 1u) << "no tab row on screen";
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t t = 0; t < rows[r].tabs.size(); ++t) {
                const TabRow row = rows[r];
                const Rect caption{row.strip.x, row.strip.y - 18, row.strip.width, 16};
                const ScreenShot before = m_desktop->Grab(m_frame->rect);
                m_desktop->Click(row.tabs[t].CentreX(), row.tabs[t].CentreY());
                AwayFromButtons();
                // A view made when its tab first comes to the front paints its group
                // anew, the tab row a moment later.
                const auto same = [&](const TabRow& other) {
                    return other.strip.y == row.strip.y && other.strip.x == row.strip.x;
                };
                m_desktop->WaitUntil(
                    [&] {
                        rows = TabRows();
                        return std::find_if(rows.begin(), rows.end(), same) != rows.end();
                    },
                    5s);
                const auto now = std::find_if(rows.begin(), rows.end(), same);
                ASSERT_NE(now, rows.end()) << "the tab row at " << row.strip.x << "," << row.strip.y << " went";
                if (row.disabled[t]) {
                    EXPECT_EQ(now->front, row.front) << "a disabled tab came to the front, row " << r << " tab " << t;
                    continue;
                }
                EXPECT_EQ(now->front, static_cast<int>(t)) << "row " << r << " tab " << t << " not in front";
                if (static_cast<int>(t) != row.front) {
                    const ScreenShot after = m_desktop->Grab(m_frame->rect);
                    EXPECT_GT(after.Difference(before, caption), 0.002)
                        << "row " << r << " tab " << t << ": the caption still names the pane before";
                }
            }
        }
    }

    // Waits until the area looks other than in `before` (a chart redrawn).
    bool WaitForChange(const ScreenShot& before, const Rect& area, double share = kChartChange) {
        return m_desktop->WaitUntil([&] { return m_desktop->Grab(m_frame->rect).Difference(before, area) > share; },
                                    20s);
    }

    // The trend pane in front after a load, with its side panel at the right: another
    // item chosen from its drop-down list, then phase L2 and the maxima ticked, each
    // redraws the chart.
    void UseTheTrendPanel() {
        const std::vector<TabRow> rows = TabRows();
        ASSERT_EQ(rows.size(), 1u) << "the trends' tab row alone";
        const Rect& frame = m_frame->rect;
        const Rect pane{frame.x, rows[0].strip.Bottom(), frame.width, frame.Bottom() - rows[0].strip.Bottom() - 30};
        // Seven items down the list: the current's RMS values after the voltage's.
        UseATrendPanel(pane, 7, 7, {{1, "L2"}, {4, "MAX"}});
    }

    // A trend pane with its side panel in its right third: `itemsDown` items down its
    // drop-down list, then the boxes of `ticks` (by their place among the panel's
    // `boxes` boxes) ticked; each redraws the chart.
    void UseATrendPanel(const Rect& pane, int itemsDown, std::size_t boxCount,
                        const std::vector<std::pair<std::size_t, const char*>>& ticks) {
        const Rect& frame = m_frame->rect;
        const Rect panel{pane.x + pane.width * 2 / 3, pane.y, pane.width / 3, pane.height};
        ScreenShot shot = m_desktop->Grab(frame);
        const std::vector<Rect> lists = FindFramedBoxes(shot, panel, kDropDownFrame, 100, 16);
        ASSERT_FALSE(lists.empty()) << "no item list in the trend panel";
        const Rect list = lists.front();
        const Rect chart{pane.x + 80, pane.y + 80, list.x - 40 - pane.x - 80, pane.height - 120};

        m_desktop->Click(list.CentreX(), list.CentreY());
        m_desktop->Settle();
        for (int item = 0; item < itemsDown; ++item) {
            m_desktop->Key("Down");
        }
        m_desktop->Key("Return");
        AwayFromButtons();
        EXPECT_TRUE(WaitForChange(shot, chart)) << "the chart stayed as it was after another item was chosen";

        shot = m_desktop->Grab(frame);
        std::vector<CheckBox> boxes = CheckBoxes(shot, panel);
        ASSERT_EQ(boxes.size(), boxCount) << "the phase and kind boxes of the trend panel";
        for (const auto& [index, name] : ticks) {
            EXPECT_FALSE(boxes[index].ticked) << name;
            m_desktop->Click(boxes[index].rect.CentreX(), boxes[index].rect.CentreY());
            AwayFromButtons();
            EXPECT_TRUE(WaitForChange(shot, chart)) << "the chart stayed as it was after " << name << " was ticked";
            // The box's tick is drawn over a moment.
            EXPECT_TRUE(m_desktop->WaitUntil(
                [&, index = index] {
                    shot = m_desktop->Grab(frame);
                    boxes = CheckBoxes(shot, panel);
                    return boxes.size() == boxCount && boxes[index].ticked;
                },
                5s))
                << name << " is not ticked after a click on it";
            ASSERT_EQ(boxes.size(), boxCount) << name;
        }
    }

    // The export button with the pane in front, into the folder; the result is not
    // opened. The tables written, with their lines.
    std::map<std::string, long> ExportThePaneInFront(const fs::path& folder) {
        fs::create_directories(folder);
        ClickIcon(4125, 2);
        ChooseFolder(folder);
        const std::optional<TopWindow> result = WaitForDialog("the export's result");
        if (result) {
            m_desktop->Key("Escape");  // do not open it
            EXPECT_TRUE(WaitForNoDialog());
        }
        return TableLines(folder);
    }

    // The highlighted line of the list: the highest run of its colour near the
    // list's left edge (its text may stand in some columns).
    static std::optional<Rect> HighlightedLine(const ScreenShot& shot, const Rect& list) {
        std::optional<Rect> line;
        for (int x = list.x; x < list.x + 8; ++x) {
            const std::optional<Rect> run = FindRunDown(shot, x, list.y, list.Bottom(), kSelectedLine);
            if (run && (!line || run->height > line->height)) {
                line = run;
            }
        }
        return line;
    }

    // The event data: the first transient, which the list selects by itself, drawn
    // with its effective values and exported whole; the second one clicked, drawn
    // instead; then the alarm list, and another alarm's field data shown.
    void UseTheEventViews() {
        ASSERT_NO_FATAL_FAILURE(ClickIcon(4126, 1));
        m_desktop->Settle(1s);
        std::vector<TabRow> rows = TabRows();
        ASSERT_EQ(rows.size(), 2u) << "the event lists' and the waveforms' tab rows";
        std::sort(rows.begin(), rows.end(), [](const TabRow& a, const TabRow& b) { return a.strip.x < b.strip.x; });
        const TabRow lists = rows[0];
        const Rect& frame = m_frame->rect;
        const int bottom = frame.Bottom() - 30;
        const Rect list{lists.strip.x, lists.strip.Bottom(), lists.strip.width, bottom - lists.strip.Bottom()};
        const Rect pane{rows[1].strip.x, rows[1].strip.Bottom(), frame.Right() - rows[1].strip.x,
                        bottom - rows[1].strip.Bottom()};
        // Below the viewer's toolbar and ruler, right of the channel names: the
        // waveform row over the effective-value row, which starts near the middle.
        // Effective values near the nominal voltage lie close to the top of their
        // row, the waveform's peaks well inside theirs.
        const int top = pane.y + 90;
        const Rect waves{pane.x + 120, top, pane.width - 130, (bottom - top) / 2 - 20};
        const Rect values{waves.x, waves.Bottom() + 8, waves.width, bottom - waves.Bottom() - 18};

        ScreenShot shot = m_desktop->Grab(frame);
        EXPECT_GT(CurvePixels(shot, waves), 2000) << "the first transient's waveform is not drawn";
        EXPECT_GT(CurvePixels(shot, values), 500) << "the first transient's effective values are not drawn";
        const std::map<std::string, long> first = ExportThePaneInFront(m_temp / "first event");
        ASSERT_EQ(first.size(), 2u) << "the waveform and its effective values";
        for (const auto& [name, lines] : first) {
            EXPECT_GT(lines, 10) << name << ": the first transient's rows";
        }

        // The line below the highlighted one.
        shot = m_desktop->Grab(frame);
        std::optional<Rect> line = HighlightedLine(shot, list);
        ASSERT_TRUE(line) << "no line of the transient list is highlighted";
        m_desktop->Click(list.x + 30, line->Bottom() + line->height / 2 + 1);
        AwayFromButtons();
        EXPECT_TRUE(WaitForChange(shot, waves)) << "the waveform stayed as it was after the second transient was clicked";
        shot = m_desktop->Grab(frame);
        EXPECT_GT(CurvePixels(shot, waves), 2000) << "the second transient's waveform is not drawn";
        const std::map<std::string, long> second = ExportThePaneInFront(m_temp / "second event");
        ASSERT_EQ(second.size(), 2u) << "the waveform and its effective values";
        for (const auto& [name, lines] : second) {
            EXPECT_GT(lines, 10) << name << ": the second transient's rows";
        }

        // The alarms: their list's tab brings the field data; the line two below
        // the highlighted one is the next alarm's.
        ASSERT_GE(lists.tabs.size(), 2u);
        m_desktop->Click(lists.tabs[1].CentreX(), lists.tabs[1].CentreY());
        AwayFromButtons();
        m_desktop->Settle(1s);
        shot = m_desktop->Grab(frame);
        line = HighlightedLine(shot, list);
        ASSERT_TRUE(line) << "no line of the alarm list is highlighted";
        const Rect table{pane.x, pane.y + 40, pane.width / 2, pane.height - 40};
        m_desktop->Click(list.x + 30, line->Bottom() + line->height * 3 / 2 + 1);
        AwayFromButtons();
        EXPECT_TRUE(WaitForChange(shot, table, 0.001)) << "the field data stayed as they were for another alarm";
    }

    // A report through its wizard: the ribbon button (0 the spreadsheet, 1 the RTF
    // report), the wizard's finish button (the one before Cancel), then the output
    // folder. The wizard, whose window may stay up while the report runs.
    std::optional<TopWindow> StartReport(int button, const std::string& what, const fs::path& folder) {
        ClickIcon(4125, button);
        const std::optional<TopWindow> wizard = WaitForDialog(what);
        if (!wizard) {
            return std::nullopt;
        }
        return FinishReportWizard(*wizard, folder);
    }

    // A report whose data lost a file since they were read is refused before its
    // wizard: each message that comes (a view may have told of the lost file first)
    // goes with Return, which a wizard would take as its next page, and nothing asks
    // further (no wizard, no folder).
    void ExpectReportRefusedBeforeItsWizard(int button, const std::string& what) {
        ClickIcon(4125, button);
        int messages = 0;
        for (std::optional<TopWindow> dialog = NextDialog({}, 60s); dialog; dialog = NextDialog({}, 5s)) {
            ++messages;
            m_desktop->Key("Return");
            ASSERT_TRUE(WaitForNoDialog(20s)) << what << ": \"" << dialog->title
                                              << "\" stayed after Return (a wizard, not a message)";
        }
        EXPECT_GE(messages, 1) << what << " was not refused in a message";
    }

    // The wizard up: its finish button (the one before Cancel), then the output folder.
    std::optional<TopWindow> FinishReportWizard(const TopWindow& wizard, const fs::path& folder) {
        EXPECT_EQ(StrayWindows({wizard.title}), std::vector<std::string>{});
        const std::vector<Rect> buttons =
            FindButtons(m_desktop->Grab(wizard.rect), wizard.rect.Bottom() - 25, wizard.rect.x, wizard.rect.Right());
        if (buttons.size() < 2) {
            ADD_FAILURE() << "the wizard's buttons";
            return std::nullopt;
        }
        const Rect finish = buttons[buttons.size() - 2];
        m_desktop->Click(finish.CentreX(), finish.CentreY());
        ChooseFolder(folder, {wizard});
        return wizard;
    }

    // The spreadsheet report, and the main window's close button clicked while it
    // runs: its result comes first (answered No), then the exit question (OK), and
    // the process ends cleanly.
    void CloseDuringAReport() {
        fs::create_directories(m_temp / "closing");
        ASSERT_TRUE(StartReport(0, "the spreadsheet report", m_temp / "closing"));
        // The busy indicator over the frame, named after the report, then the frame's
        // own close button at the right end of its title bar.
        const std::optional<TopWindow> busy = m_desktop->WaitForWindow(
            [&](const TopWindow& w) { return w.id != m_frame->id && w.managed && w.Busy(); }, 60s);
        ASSERT_TRUE(busy) << "the report showed no busy indicator";
        EXPECT_FALSE(busy->title.empty()) << "the busy indicator has no title";
        m_desktop->Click(m_frame->rect.Right() - 9, m_frame->rect.y / 2);
        const std::optional<TopWindow> result = WaitForDialog("the report's result", {}, 180s);
        ASSERT_TRUE(result);
        EXPECT_NE(result->title, kProgramName) << "the exit question came before the report's result";
        m_desktop->Settle(1s);
        EXPECT_EQ(StrayWindows({result->title}), std::vector<std::string>{}) << "over the report's result";
        m_desktop->Key("Escape");  // do not open it
        const std::optional<TopWindow> question = WaitForDialog("the exit question", {*result}, 30s);
        ASSERT_TRUE(question);
        EXPECT_EQ(question->title, kProgramName);
        m_desktop->Key("Return");
        const std::optional<int> status = m_program->WaitForExit(10s);
        ASSERT_TRUE(status) << "the program still runs 10 s after the close";
        EXPECT_EQ(*status, 0) << "the program did not end cleanly";
    }

    // The terminal stayed quiet: no toolkit diagnostics, no warnings; and no crash
    // dump was left beside those there were before.
    void ExpectAQuietEnd(const std::vector<fs::path>& dumpsBefore) {
        std::istringstream output(ReadFile(m_logs / "program.log"));
        for (std::string line; std::getline(output, line);) {
            EXPECT_TRUE(line.find("Debug:") == std::string::npos && line.find("CRITICAL") == std::string::npos &&
                        line.find("WARNING") == std::string::npos && line.find("Warning:") == std::string::npos)
                << "the program said: " << line;
        }
        for (const fs::path& dump : CrashDumps()) {
            if (std::find(dumpsBefore.begin(), dumpsBefore.end(), dump) == dumpsBefore.end()) {
                ADD_FAILURE() << "the program left a crash dump, moved to " << (m_logs / dump.filename());
                fs::rename(dump, m_logs / dump.filename());
            }
        }
    }

    // The screen and the language: a fixture of a laptop or of the English texts sets
    // them in its constructor.
    ScreenSize m_screen = kDesktopScreen;
    Language m_language = Language::Chinese;
    // The user's locale (LANG): given, the program starts in it with the language
    // list as the program folder holds it; else in C.UTF-8 with m_language chosen.
    std::optional<std::string> m_locale;
    testsupport::TempDir m_temp;
    fs::path m_logs;
    std::unique_ptr<Desktop> m_desktop;
    std::unique_ptr<ChildProcess> m_program;
    std::optional<TopWindow> m_frame;
};
}  // namespace journey
