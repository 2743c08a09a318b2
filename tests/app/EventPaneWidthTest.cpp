// The alarm list on a laptop's screen (frames of 1366 x 768 and 1280 x 720), in each
// language, as the user reaches it: the sample opened, the All Data view, the Alarm
// Events tab clicked. The event pane widens to what the list needs, within the share
// of the frame the event lists may take; the limit values and times are whole in the
// list's own font, the names have the rest, and the columns fit the list, which shows
// no scroll bar below them. The field data beside it show their values whole within
// the pane, their names over more lines where they must; no tab of the event lists'
// group, of the field data's nor of the trends' cuts its caption. The Transient
// Events tab brought back leaves the pane as wide as it was.
//
// In a restored frame, 950 pixels wide, every tab in view shows its caption whole;
// on a laptop's screen under a window manager, driven with real clicks, the trends'
// row, too narrow for its captions, scrolls: the arrows bring every tab into view,
// and a click on a tab shows its view.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <numeric>
#include <string>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/toplevel.h>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/NewDataSelectDlg.h"
#include "app/OndravaApp.h"
#include "app/SelectBoardDlg.h"
#include "core/ZVLanguageList.h"
#include "platform/base/Encoding.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/RibbonBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollingTabs.h"
#include "tests/support/TempDir.h"
#include "tests/ui/Clicks.h"
#include "tests/ui/DesktopRun.h"
#include "tools/gen/SampleSite.h"
#include "views/SOEDMMView.h"
#include "views/SOEListView.h"
#include "views/SOEVirtualList.h"
#include "views/data/EventColumnLayout.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kTransientPane = 40001;
constexpr std::uint32_t kAlarmPane = 40004;
constexpr std::uint32_t kScenePane = 40005;
constexpr std::uint32_t kFirstTrendPane = 40006;
constexpr std::uint32_t kLastTrendPane = 40012;
// Set in the process that runs on the laptop's desktop.
constexpr char kOnTheLaptopsDesktop[] = "ONDRAVA_RESTORED_FRAME_ON_THE_DESKTOP";
constexpr int kTextMargin = 8;  // a cell's text is whole with this much room beside it

struct Setting {
    const char* language;
    wxSize frame;
};

class EventPaneWidth : public AppTest, public ::testing::WithParamInterface<Setting> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(CZVLanguageList::SaveSelectedId(std::string(GetParam().language) == "English" ? 1 : 0));
        Restart();
        ui::SetPickerResponder([this](const ui::PickerRequest&) { return platform::FromPath(m_sample); });
        ui::SetDialogResponder([](ui::Dialog& dialog) {
            if (auto* boards = dynamic_cast<CSelectBoardDlg*>(&dialog)) {
                boards->OnOK();
                return true;
            }
            if (auto* selection = dynamic_cast<CNewDataSelectDlg*>(&dialog)) {
                selection->OnOK();
                return true;
            }
            return false;
        });
    }
    void TearDown() override {
        ui::SetDialogResponder(nullptr);
        ui::SetPickerResponder(nullptr);
        AppTest::TearDown();
        // The program lets go of the data opened, in the language it was in.
        Restart();
    }

    // The sample opened from the ribbon as the user opens it, in a frame of a
    // laptop's screen.
    void OpenTheSampleOnALaptop() {
        auto* top = dynamic_cast<wxTopLevelWindow*>(Frame().GetWx());
        ASSERT_NE(top, nullptr);
        // Under a window manager the restore is a request the manager answers later, at
        // the place it keeps for the window: the laptop's size is asked once it has,
        // at the work area's corner, so that the frame lies on the screen as asked
        // and is not moved back within it afterwards.
        top->Maximize(false);
        ASSERT_TRUE(PumpUntil([&] { return !top->IsMaximized(); }));
        Drain();
        const wxRect work = ui::WorkAreaOf(*top);
        const wxSize size(std::min(GetParam().frame.x, work.width), std::min(GetParam().frame.y, work.height));
        top->SetSize(wxRect(work.GetTopLeft(), size));
        ASSERT_TRUE(PumpUntil([&] { return top->GetSize().x == size.x; }))
            << "the frame is " << top->GetSize().x << " wide, not " << size.x;
        Drain();
        m_sample = m_data.Path() / "sample";
        ASSERT_TRUE(gen::WriteSampleStatisticFolder(m_sample) && gen::WriteSampleComtrade(m_sample) &&
                    gen::WriteSampleSoe(m_sample));
        ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdOpenLocal));
        Drain();
        ASSERT_TRUE(PumpUntil([&] { return Frame().IsStatisticLoaded() != 0; }));
        Drain();
        ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdAllData));
        Drain();
    }

    static ui::DockingPaneManager& Manager() { return Frame().GetPaneManager().GetManager(); }
    static wxAuiNotebook* EventBook() { return Manager().FindPane(kAlarmPane)->GetGroup()->book; }

    // A press and release on the pane's tab, as the window system delivers them.
    static void ClickTab(std::uint32_t id) {
        wxAuiNotebook* book = EventBook();
        ASSERT_NE(book, nullptr);
        wxAuiTabCtrl* tabs = nullptr;
        for (wxWindow* child : book->GetChildren()) {
            if (auto* found = dynamic_cast<wxAuiTabCtrl*>(child)) {
                tabs = found;
            }
        }
        ASSERT_NE(tabs, nullptr);
        const int page = book->GetPageIndex(Frame().GetPaneManager().GetView(id)->GetWx());
        ASSERT_GE(page, 0);
        tabs->Refresh();
        PumpUntil([&] { return !tabs->GetPage(static_cast<size_t>(page)).rect.IsEmpty(); });
        const wxRect tab = tabs->GetPage(static_cast<size_t>(page)).rect;
        ASSERT_FALSE(tab.IsEmpty());
        for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent event(type);
            event.SetEventObject(tabs);
            event.SetPosition(wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2));
            tabs->GetEventHandler()->ProcessEvent(event);
        }
        ASSERT_TRUE(PumpUntil([id] { return Manager().IsPaneSelected(id); }));
        Drain();
        Drain();
    }

    // Every tab in view of the event lists', the field data's and the trends' groups
    // shows its caption whole.
    static void ExpectEveryTabInViewWhole() {
        for (const std::uint32_t id : {kTransientPane, kScenePane, kFirstTrendPane}) {
            const TabsInView drawn = DrawnTabs(id);
            EXPECT_FALSE(drawn.shown.empty()) << "no tab in view in the group of pane " << id;
            EXPECT_TRUE(drawn.cut.empty()) << "the tab \"" << platform::WideToUtf8(drawn.cut.front()) << "\" is cut";
        }
    }

    // The widest of the texts in the list's font.
    static int Widest(const wxWindow& list, const std::vector<std::wstring>& texts) {
        int widest = 0;
        for (const std::wstring& text : texts) {
            widest = std::max(widest, list.GetTextExtent(wxString(text)).x);
        }
        return widest;
    }

    testsupport::TempDir m_data;
    fs::path m_sample;
};

TEST_P(EventPaneWidth, TheAlarmListInFrontIsReadWholeOnALaptopsScreen) {
    ASSERT_NO_FATAL_FAILURE(OpenTheSampleOnALaptop());
    ASSERT_TRUE(Manager().IsPaneSelected(kTransientPane));
    ASSERT_NO_FATAL_FAILURE(ClickTab(kAlarmPane));

    auto* view = dynamic_cast<CSOEListView*>(Frame().GetPaneManager().GetView(kAlarmPane));
    ASSERT_NE(view, nullptr);
    CSOEVirtualList* list = view->GetList();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetItemCount(), 0);
    const int frame = Frame().GetClientSize().GetWidth();
    const int pane = EventBook()->GetSize().x;
    EXPECT_LE(pane, frame * 2 / 5) << "the trends keep less than 60 % of a frame " << frame << " wide";
    EXPECT_GE(pane, std::min(view->PreferredPaneWidth(), frame * 2 / 5) - 2)
        << "the pane did not widen for the list; it needs " << view->PreferredPaneWidth();

    // Every limit value and time the list can show, in the list's own font.
    const std::vector<std::vector<std::wstring>> texts = views::AlarmColumnTexts();
    for (const std::size_t column : {std::size_t{2}, std::size_t{3}}) {
        EXPECT_GE(list->GetColumnWidth(static_cast<int>(column)), Widest(*list, texts[column]) + kTextMargin)
            << "column " << column << " cuts its texts";
    }
    // The names shown have the rest, whole where the pane leaves them room.
    std::vector<std::wstring> names;
    for (long row = 0; row < list->GetItemCount(); ++row) {
        names.push_back(list->GetItemText(row, 1).ToStdWstring());
    }
    EXPECT_GE(list->GetColumnWidth(1), Widest(*list, names) + kTextMargin) << "the sample's names are cut";
    int columns = 0;
    for (int column = 0; column < list->GetColumnCount(); ++column) {
        columns += list->GetColumnWidth(column);
    }
    EXPECT_LE(columns, list->GetClientSize().x) << "the columns run past the list's right edge";
    EXPECT_EQ(list->GetClientSize().y, list->GetSize().y) << "a scroll bar below the columns";

    // The field data of the alarm in front: every value whole, the columns within the
    // table, no name broken inside a word.
    auto* scene = dynamic_cast<CSOEDMMView*>(Frame().GetPaneManager().GetView(kScenePane));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(Manager().IsPaneSelected(kScenePane)) << "the field data follow the alarm list";
    wxGrid* table = scene->GetReport();
    ASSERT_GT(table->GetNumberRows(), 0);
    int tableColumns = 0;
    for (int column = 0; column < table->GetNumberCols(); ++column) {
        tableColumns += table->GetColSize(column);
        if (column % 2 == 1) {
            std::vector<std::wstring> values;
            for (int row = 0; row < table->GetNumberRows(); ++row) {
                values.push_back(table->GetCellValue(row, column).ToStdWstring());
            }
            EXPECT_GE(table->GetColSize(column), Widest(*table->GetGridWindow(), values))
                << "the field data's column " << column << " cuts its values";
        }
    }
    EXPECT_LE(tableColumns, table->GetGridWindow()->GetClientSize().x) << "the field data run past the pane";
    ExpectEveryTabInViewWhole();

    // Back to the transient events: the pane does not jump back.
    ASSERT_NO_FATAL_FAILURE(ClickTab(kTransientPane));
    EXPECT_EQ(EventBook()->GetSize().x, pane);
}

INSTANTIATE_TEST_SUITE_P(Screens, EventPaneWidth,
                         ::testing::Values(Setting{"Chinese", {1366, 768}}, Setting{"English", {1366, 768}},
                                           Setting{"Chinese", {1280, 720}}, Setting{"English", {1280, 720}}),
                         [](const ::testing::TestParamInfo<Setting>& info) {
                             return std::string(info.param.language) + std::to_string(info.param.frame.x) + "x" +
                                    std::to_string(info.param.frame.y);
                         });

// In a restored frame, 950 pixels wide, with the alarm list in front: every tab in
// view shows its caption whole.
class RestoredFrameCaptions : public EventPaneWidth {};

TEST_P(RestoredFrameCaptions, EveryTabInViewShowsItsCaptionWhole) {
    ASSERT_NO_FATAL_FAILURE(OpenTheSampleOnALaptop());
    ASSERT_NO_FATAL_FAILURE(ClickTab(kAlarmPane));
    ExpectEveryTabInViewWhole();
}

INSTANTIATE_TEST_SUITE_P(Screens, RestoredFrameCaptions,
                         ::testing::Values(Setting{"Chinese", {950, 720}}, Setting{"English", {950, 720}}),
                         [](const ::testing::TestParamInfo<Setting>& info) {
                             return std::string(info.param.language);
                         });

// The restored frame's tests, in a process of their own on the laptop's desktop.
class RestoredFrame : public EventPaneWidth {
protected:
    void SetUp() override {
        if (std::getenv(kOnTheLaptopsDesktop) == nullptr) {
            GTEST_SKIP() << "runs on the laptop's desktop only";
        }
        m_setUp = true;
        EventPaneWidth::SetUp();
    }
    void TearDown() override {
        if (m_setUp) {
            EventPaneWidth::TearDown();
        }
    }

    // The trend pane whose tab shows this caption.
    static std::uint32_t TrendPaneCaptioned(const wxString& caption) {
        for (std::uint32_t id = kFirstTrendPane; id <= kLastTrendPane; ++id) {
            const ui::DockingPane* pane = Manager().FindPane(id);
            if (pane != nullptr && wxString(pane->GetTabCaption()) == caption) {
                return id;
            }
        }
        return 0;
    }

private:
    bool m_setUp = false;
};

TEST_P(RestoredFrame, EveryTrendTabIsReachedWholeThroughTheArrowsAndShowsItsView) {
    ASSERT_NO_FATAL_FAILURE(OpenTheSampleOnALaptop());
    wxAuiTabCtrl* tabs = TabRowOf(kFirstTrendPane);
    ASSERT_NE(tabs, nullptr);
    const std::size_t count = tabs->GetPageCount();
    ASSERT_EQ(count, static_cast<std::size_t>(kLastTrendPane - kFirstTrendPane + 1));
    TabsInView drawn = DrawnTabs(kFirstTrendPane);
    ASSERT_LT(drawn.shown.size(), count) << "a row " << tabs->GetClientSize().x << " wide holds every trend tab";
    std::set<std::size_t> seen(drawn.shown.begin(), drawn.shown.end());
    const auto expectWhole = [&] {
        EXPECT_FALSE(drawn.shown.empty()) << "no tab in view";
        EXPECT_TRUE(drawn.cut.empty()) << "the tab \"" << platform::WideToUtf8(drawn.cut.front()) << "\" is cut";
    };
    expectWhole();
    // A real click on the arrow that far from the row's right end; the row drawn anew.
    const auto clickArrow = [&](int fromRight) {
        const std::vector<std::size_t> before = drawn.shown;
        const wxSize row = tabs->GetClientSize();
        const wxPoint at = tabs->ClientToScreen(wxPoint(row.x - fromRight, row.y / 2));
        ASSERT_TRUE(uitest::ClickOnTheScreen(wxRect(at, wxSize(1, 1))));
        ASSERT_TRUE(PumpUntil([&] {
            drawn = DrawnTabs(kFirstTrendPane);
            return drawn.shown != before;
        })) << "the arrow " << fromRight << " pixels from the row's end did not scroll it";
        expectWhole();
        seen.insert(drawn.shown.begin(), drawn.shown.end());
    };
    const int forward = ui::kTabArrowWidth / 2;
    const int back = ui::kTabArrowWidth * 3 / 2;
    while (seen.count(count - 1) == 0 && !HasFailure()) {
        ASSERT_NO_FATAL_FAILURE(clickArrow(forward));
    }
    EXPECT_EQ(seen.size(), count) << "a tab the forward arrow passed by";

    // From the last back to the first, each tab brought into view by the back arrow
    // and clicked: its pane comes to the front and its view shows, the tab in view.
    for (std::size_t tab = count; tab-- > 0 && !HasFailure();) {
        while (std::find(drawn.shown.begin(), drawn.shown.end(), tab) == drawn.shown.end() && !HasFailure()) {
            ASSERT_NO_FATAL_FAILURE(clickArrow(back));
        }
        const std::uint32_t id = TrendPaneCaptioned(tabs->GetPage(tab).caption);
        ASSERT_NE(id, 0u) << "no trend pane has the tab " << tab;
        const wxRect place = tabs->GetPage(tab).rect;
        ASSERT_TRUE(uitest::ClickOnTheScreen(wxRect(tabs->ClientToScreen(place.GetPosition()), place.GetSize())));
        ASSERT_TRUE(PumpUntil([&] { return Manager().IsPaneSelected(id); })) << "the click on tab " << tab << " missed";
        ASSERT_TRUE(PumpUntil([&] {
            const ui::Window* view = Frame().GetPaneManager().GetView(id);
            return view != nullptr && view->GetWx() != nullptr && view->GetWx()->IsShownOnScreen();
        })) << "the view of tab " << tab << " does not show";
        Drain();
        drawn = DrawnTabs(kFirstTrendPane);
        expectWhole();
        EXPECT_NE(std::find(drawn.shown.begin(), drawn.shown.end(), tab), drawn.shown.end())
            << "the tab clicked went out of view";
    }
}

INSTANTIATE_TEST_SUITE_P(OnALaptop, RestoredFrame,
                         ::testing::Values(Setting{"Chinese", {950, 720}}, Setting{"English", {950, 720}}),
                         [](const ::testing::TestParamInfo<Setting>& info) {
                             return std::string(info.param.language);
                         });

// The restored frame's tests run on a laptop's screen, 1280 x 720 under openbox.
TEST(RestoredFrameOnALaptop, UnderAWindowManager) {
    uitest::RunUnderAWindowManager(1280, 720, "OnALaptop/RestoredFrame.*", "-restored-frame",
                                   {std::string(kOnTheLaptopsDesktop) + "=1"});
}

}  // namespace
}  // namespace apptest
