// The alarm list on a laptop's screen (frames of 1366 x 768 and 1280 x 720), in each
// language, as the user reaches it: the sample opened, the All Data view, the Alarm
// Events tab clicked. The event pane widens to what the list needs, within the share
// of the frame the event lists may take; the limit values and times are whole in the
// list's own font, the names have the rest, and the columns fit the list, which shows
// no scroll bar below them. The field data beside it show their values whole within
// the pane, their names over more lines where they must; no tab of the event lists'
// group, of the field data's nor of the trends' cuts its caption. The Transient
// Events tab brought back leaves the pane as wide as it was.
#include <algorithm>
#include <filesystem>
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
#include "tests/support/TempDir.h"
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
        top->Maximize(false);
        top->SetSize(GetParam().frame);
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
    // Every tab caption of the event lists', the field data's and the trends' groups
    // whole: a cut one would name itself in its tooltip.
    for (const std::uint32_t id : {kTransientPane, kScenePane, kFirstTrendPane}) {
        wxAuiNotebook* book = Manager().FindPane(id)->GetGroup()->book;
        book->Refresh();
        Drain();
        for (std::size_t page = 0; page < book->GetPageCount(); ++page) {
            EXPECT_EQ(book->GetPageToolTip(page), wxString()) << "the tab \"" << book->GetPageText(page) << "\" is cut";
        }
    }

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

}  // namespace
}  // namespace apptest
