// The harmonic histogram frame in real windows: made by its pane factory, filled
// from a generated folder through the statistic model, its panel driven through its
// controls, its charts laid out and scrolled, recoloured, folded, reset and reloaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>

#include "ViewsTestSupport.h"
#include "controls/ChartContrl.h"
#include "controls/ResizeCtrl.h"
#include "platform/ui/Frame.h"
#include "platform/ui/InputMessages.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/PaneViewRegistry.h"
#include "tests/ui/Clicks.h"
#include "tests/ui/EventPump.h"
#include "tests/ui/TopLevelSize.h"
#include "views/DlgHarmMain.h"
#include "views/DlgHarmPanel.h"
#include "views/DlgHarmScrollView.h"
#include "views/VolHarmonicHistogramsFrm.h"

namespace {

using Panel = CHarmPanelState;

void Settle()
{
    int rounds = 0;
    uitest::PumpUntil([&] { return ++rounds > 20; });
}

// A box ticked or cleared by the user: the state, then the toolkit's event.
void Tick(wxCheckBox* box, bool checked)
{
    ASSERT_NE(box, nullptr);
    box->SetValue(checked);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(checked ? 1 : 0);
    box->ProcessWindowEvent(event);
}

void Choose(wxRadioButton* radio)
{
    ASSERT_NE(radio, nullptr);
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
    event.SetEventObject(radio);
    event.SetInt(1);
    radio->ProcessWindowEvent(event);
}

const controls::BarChart& Bars(const CDlgHarmScrollView& view, std::uint32_t phase)
{
    return view.Chart(phase)->GetChart()->Chart();
}

// The bars, series and value titles of the first two charts, as a user reads them.
void ExpectTheSameCharts(const CDlgHarmScrollView& got, const CDlgHarmScrollView& expected, const char* when)
{
    for (const std::uint32_t phase : {0u, 1u}) {
        const controls::BarChart& chart = Bars(got, phase);
        const controls::BarChart& reference = Bars(expected, phase);
        EXPECT_EQ(chart.Arguments(), reference.Arguments()) << when << ", phase " << phase;
        EXPECT_EQ(chart.valueTitle.text, reference.valueTitle.text) << when << ", phase " << phase;
        ASSERT_EQ(chart.Series().size(), reference.Series().size()) << when << ", phase " << phase;
        for (std::size_t s = 0; s < chart.Series().size(); ++s) {
            ASSERT_EQ(chart.Series()[s].points.size(), reference.Series()[s].points.size()) << when;
            for (std::size_t p = 0; p < chart.Series()[s].points.size(); ++p) {
                EXPECT_EQ(chart.Series()[s].points[p].value, reference.Series()[s].points[p].value)
                    << when << ", phase " << phase << ", series " << s << ", bar " << p;
            }
        }
    }
}

class HarmHistogramWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.Create(L"host"));
        const wxRect place(40, 40, 1000, 560);
        m_host.GetFrame()->SetSize(place);
        m_host.ShowWindow(ui::kShow);
        ASSERT_TRUE(uitest::PlaceTopLevel(*m_host.GetFrame(), place));
    }
    void TearDown() override
    {
        m_made.clear();
        m_host.DestroyWindow();
        Settle();
    }

    CVolHarmonicHistogramsFrm* Make(IDataModel& model)
    {
        RegisterHarmonicHistogramView();
        const ui::PaneViewFactory factory = ui::FindPaneView(40012);
        EXPECT_TRUE(static_cast<bool>(factory));
        if (!factory) {
            return nullptr;
        }
        m_made.push_back(factory(m_host.GetClientArea()));
        auto* frame = dynamic_cast<CVolHarmonicHistogramsFrm*>(m_made.back().get());
        if (frame != nullptr) {
            frame->m_pDataModel = &model;
            frame->MoveWindow(wxRect(wxPoint(0, 0), m_host.GetClientArea().GetClientSize()));
            Settle();
        }
        return frame;
    }

    ui::Frame m_host;
    std::vector<std::unique_ptr<ui::Window>> m_made;
};

TEST_F(HarmHistogramWindowTest, ThePanelChoosesTheChartsOfEachPhase)
{
    viewstest::HarmFolder folder;
    CVolHarmonicHistogramsFrm* frame = Make(folder.model);
    ASSERT_NE(frame, nullptr);
    CDlgHarmPanel* panel = frame->Panel();
    CDlgHarmScrollView* view = frame->ScrollView();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(view, nullptr);
    const wxSize client = frame->GetClientSize();
    wxScrolledWindow* holder = frame->PanelHolder();
    ASSERT_NE(holder, nullptr);
    const int side = holder->GetSize().x;
    EXPECT_GE(frame->PanelWidth(), HarmFrameLayout::kPanelWidth);
    EXPECT_GE(side, frame->PanelWidth());
    EXPECT_EQ(holder->GetRect(), wxRect(client.x - side, 0, side, client.y));
    EXPECT_EQ(panel->GetWindowRect().GetWidth(), frame->PanelWidth());
    EXPECT_EQ(view->GetWindowRect(), wxRect(0, 0, client.x - side, client.y));
    auto* list = panel->GetItem<wxChoice>(Panel::kFamilyList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 1u);
    EXPECT_FALSE(list->IsEnabled()) << "nothing loaded yet";

    frame->OnUpdate(CVolHarmonicHistogramsFrm::kEventLoaded, 0, 0);
    ASSERT_GE(list->GetCount(), 3u);
    EXPECT_EQ(list->GetString(0), wxString(L"电压谐波Harm U"));
    EXPECT_TRUE(list->IsEnabled());
    EXPECT_TRUE(panel->GetItem<wxCheckBox>(Panel::kFirstPhase)->GetValue());
    EXPECT_TRUE(panel->GetItem<wxRadioButton>(Panel::kEffective)->GetValue());
    Settle();
    ASSERT_TRUE(view->Chart(0)->IsWindowVisible());
    EXPECT_FALSE(view->Chart(1)->IsWindowVisible());
    EXPECT_EQ(view->Chart(0)->GetWindowRect(), wxRect(0, 0, view->GetClientSize().x, view->GetClientSize().y));
    EXPECT_EQ(Bars(*view, 0).Series().size(), 3u) << "maximum, minimum, average";
    EXPECT_EQ(Bars(*view, 0).Arguments().size(), 15u) << "orders 1 to 15";
    EXPECT_EQ(Bars(*view, 0).valueTitle.text, L"电压谐波[V](L1)");

    // L2 beside it, as ratios with the DC bar.
    Tick(panel->GetItem<wxCheckBox>(Panel::kFirstPhase + 1), true);
    Choose(panel->GetItem<wxRadioButton>(Panel::kRatio));
    ASSERT_TRUE(panel->GetItem<wxCheckBox>(Panel::kDc)->IsEnabled());
    Tick(panel->GetItem<wxCheckBox>(Panel::kDc), true);
    Settle();
    for (const std::uint32_t phase : {0u, 1u}) {
        const controls::BarChart& bars = Bars(*view, phase);
        EXPECT_EQ(bars.Arguments().size(), 16u) << phase;
        EXPECT_EQ(bars.Arguments().back(), L"DC") << phase;
        EXPECT_EQ(bars.valueTitle.text, phase == 0 ? L"电压谐波[%](L1)" : L"电压谐波[%](L2)");
        EXPECT_EQ(view->Chart(phase)->GetWindowRect().GetHeight(), view->GetClientSize().y / 2) << phase;
    }

    // All four in a client lower than 720: a third each, scrolled.
    Tick(panel->GetItem<wxCheckBox>(Panel::kFirstPhase + 2), true);
    Tick(panel->GetItem<wxCheckBox>(Panel::kFirstPhase + 3), true);
    Settle();
    const int third = view->GetClientSize().y / 3;
    EXPECT_EQ(view->Layout().scrollHeight, third * 4);
    EXPECT_EQ(view->Chart(3)->GetWindowRect().GetTop(), third * 3);
    view->ScrollTo(10000);
    EXPECT_EQ(view->GetScrollPosition(), third * 4 - view->GetClientSize().y);
    EXPECT_EQ(view->Chart(0)->GetWindowRect().GetTop(), -view->GetScrollPosition());
    EXPECT_EQ(Bars(*view, 3).valueTitle.text, L"电压谐波[%](LN)");

    // Alt+F4 inside a chart closes nothing.
    ui::SendMessage(view->Chart(2), ui::kMsgSysKeyDown, ui::kKeyF4, ui::kKeyFlagAlt);
    Settle();
    EXPECT_TRUE(view->Chart(2)->IsWindow());
    EXPECT_TRUE(view->IsWindow());
    EXPECT_TRUE(frame->IsWindow());

    // Colours: another view's change leaves the charts alone, this view's recolours.
    controls::ChartSeries& first = view->Chart(1)->GetChart()->Chart().Series()[0];
    const gfx::Color marker{1, 2, 3};
    first.color = marker;
    frame->OnUpdate(CVolHarmonicHistogramsFrm::kEventColors, 40006, 0);
    EXPECT_EQ(first.color, marker);
    frame->OnUpdate(CVolHarmonicHistogramsFrm::kEventColors, 40012, 0);
    EXPECT_NE(first.color, marker);

    // Export asks nothing of this view and gets nothing.
    ExportSource source;
    EXPECT_EQ(frame->FillAttributes(source), 1);
    EXPECT_TRUE(source.managers.empty());
    EXPECT_TRUE(source.keys.empty());
    EXPECT_EQ(frame->RequestRange(1001, 0, 0), 0);

    // The strip folds the panel; a second click unfolds it.
    panel->WindowProc(kMsgResizeClick, 0, 0);
    Settle();
    EXPECT_TRUE(frame->IsCollapsed());
    EXPECT_EQ(panel->GetWindowRect().GetWidth(), HarmFrameLayout::kCollapsedWidth);
    EXPECT_EQ(view->GetWindowRect().GetWidth(), client.x - HarmFrameLayout::kCollapsedWidth);
    panel->WindowProc(kMsgResizeClick, 0, 0);
    Settle();
    EXPECT_FALSE(frame->IsCollapsed());
    EXPECT_EQ(panel->GetWindowRect().GetWidth(), frame->PanelWidth());

    // A reset empties panel and charts; the next load refills every shown chart.
    frame->OnUpdate(CVolHarmonicHistogramsFrm::kEventReset, 0, 0);
    EXPECT_EQ(list->GetCount(), 1u);
    EXPECT_FALSE(list->IsEnabled());
    for (std::uint32_t phase = 0; phase < 4; ++phase) {
        EXPECT_TRUE(Bars(*view, phase).Series().empty()) << phase;
    }
    frame->OnUpdate(CVolHarmonicHistogramsFrm::kEventLoaded, 0, 0);
    Settle();
    for (std::uint32_t phase = 0; phase < 4; ++phase) {
        EXPECT_TRUE(view->Chart(phase)->IsWindowVisible()) << phase;
        EXPECT_EQ(Bars(*view, phase).Arguments().size(), 15u) << "filled again with the defaults, phase " << phase;
    }
}

// A load taken in pieces, as the tab behind the one in front takes it: the panel at
// once, then the bars a few at a time (here, where a bar takes longer than a piece may,
// one a piece), and at the end the charts a load at once draws. A load or a reset
// halfway ends the pieces with what either shows.
TEST_F(HarmHistogramWindowTest, ALoadInPiecesFetchesTheBarsAFewAtATimeAndDrawsWhatALoadAtOnceDraws)
{
    viewstest::HarmFolder folder;
    // Each statistic takes longer than a piece of a load may take: a piece fetches one bar.
    viewstest::CountingModel slow(folder.model);
    slow.readTime = std::chrono::milliseconds(4);
    CVolHarmonicHistogramsFrm* once = Make(folder.model);
    CVolHarmonicHistogramsFrm* pieces = Make(slow);
    ASSERT_NE(once, nullptr);
    ASSERT_NE(pieces, nullptr);
    for (CVolHarmonicHistogramsFrm* frame : {once, pieces}) {
        frame->OnUpdate(CVolHarmonicHistogramsFrm::kEventLoaded, 0, 0);
        Tick(frame->Panel()->GetItem<wxCheckBox>(Panel::kFirstPhase + 1), true);  // L2 beside L1
        Choose(frame->Panel()->GetItem<wxRadioButton>(Panel::kRatio));
    }
    once->OnUpdate(CVolHarmonicHistogramsFrm::kEventLoaded, 0, 0);
    const CDlgHarmScrollView& reference = *once->ScrollView();
    const std::size_t bars = Bars(reference, 0).Arguments().size() + Bars(reference, 1).Arguments().size();
    ASSERT_GT(bars, 2u);

    slow.reads = 0;
    ASSERT_TRUE(pieces->BeginLoadInSteps());
    EXPECT_EQ(slow.reads, 0) << "the first piece fetched a bar";
    EXPECT_TRUE(Bars(*pieces->ScrollView(), 0).Series().empty()) << "the first piece left the old bars";
    std::size_t steps = 0;
    for (bool more = true; more; ++steps) {
        const int before = slow.reads;
        more = pieces->NextLoadStep();
        EXPECT_EQ(slow.reads - before, 4) << "a bar's four statistics in piece " << steps;
    }
    EXPECT_EQ(steps, bars) << "a piece per bar, the last drawing the charts";
    ExpectTheSameCharts(*pieces->ScrollView(), reference, "after the pieces");

    struct Interruption {
        const char* name;
        unsigned event;
        bool shows;
    };
    const Interruption interruptions[] = {
        {"a load", CVolHarmonicHistogramsFrm::kEventLoaded, true},
        {"a reset", CVolHarmonicHistogramsFrm::kEventReset, false},
    };
    for (const Interruption& c : interruptions) {
        ASSERT_TRUE(pieces->BeginLoadInSteps()) << c.name;
        ASSERT_TRUE(pieces->NextLoadStep()) << c.name;
        pieces->OnUpdate(c.event, 0, 0);
        EXPECT_FALSE(pieces->NextLoadStep()) << c.name << " left pieces to take";
        if (c.shows) {
            ExpectTheSameCharts(*pieces->ScrollView(), reference, c.name);
        } else {
            for (std::uint32_t phase = 0; phase < 4; ++phase) {
                EXPECT_TRUE(Bars(*pieces->ScrollView(), phase).Series().empty()) << c.name << ", phase " << phase;
            }
        }
    }
}

// A reader that works the figures out a piece at a time may answer that a bar's are not
// ready yet: the piece ends there, the next asks for the same bar again, and the charts
// end as a load at once draws them.
TEST_F(HarmHistogramWindowTest, ABarNotReadyYetIsAskedForAgainInTheNextPiece)
{
    viewstest::HarmFolder folder;
    viewstest::CountingModel slow(folder.model);
    slow.readTime = std::chrono::milliseconds(4);  // a bar a piece
    CVolHarmonicHistogramsFrm* once = Make(folder.model);
    CVolHarmonicHistogramsFrm* pieces = Make(slow);
    ASSERT_NE(once, nullptr);
    ASSERT_NE(pieces, nullptr);
    once->OnUpdate(CVolHarmonicHistogramsFrm::kEventLoaded, 0, 0);
    pieces->OnUpdate(CVolHarmonicHistogramsFrm::kEventLoaded, 0, 0);
    const std::size_t bars = Bars(*once->ScrollView(), 0).Arguments().size();
    ASSERT_GT(bars, 2u);

    ASSERT_TRUE(pieces->BeginLoadInSteps());
    slow.notReadyYet = 3;
    slow.reads = 0;
    std::size_t steps = 0;
    for (bool more = true; more; ++steps) {
        const int before = slow.reads;
        more = pieces->NextLoadStep();
        EXPECT_EQ(slow.reads - before, steps < 3 ? 1 : 4) << "piece " << steps;
    }
    EXPECT_EQ(steps, bars + 3) << "a piece per answer not ready yet, then a piece per bar";
    ExpectTheSameCharts(*pieces->ScrollView(), *once->ScrollView(), "after the pieces");
}

// A pane lower than the panel's controls, as the All Data view's trend pane is on a
// laptop's screen: the panel scrolls with its bar beside it, and scrolled down its
// lowest controls (the other orders, THD, DC and KF, Defaults, Select all) come into
// sight and answer; in a pane tall enough it neither scrolls nor shows a bar.
TEST_F(HarmHistogramWindowTest, APanelLowerThanItsControlsScrollsToTheLastOfThem)
{
    viewstest::HarmFolder folder;
    ASSERT_TRUE(uitest::ResizeTopLevel(*m_host.GetFrame(), wxSize(1000, 300)));
    CVolHarmonicHistogramsFrm* frame = Make(folder.model);
    ASSERT_NE(frame, nullptr);
    frame->OnUpdate(CVolHarmonicHistogramsFrm::kEventLoaded, 0, 0);
    Settle();
    CDlgHarmPanel* panel = frame->Panel();
    wxScrolledWindow* holder = frame->PanelHolder();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(holder, nullptr);
    int lowest = 0;
    for (const wxWindow* control : panel->GetWx()->GetChildren()) {
        if (control->IsShown()) {
            lowest = std::max(lowest, control->GetRect().GetBottom());
        }
    }
    ASSERT_GT(lowest, holder->GetClientSize().y) << "the pane must be lower than the panel's controls here";
    EXPECT_GE(holder->GetClientSize().x, frame->PanelWidth()) << "the scroll bar covers the panel";
    EXPECT_LT(holder->GetClientSize().x, holder->GetSize().x) << "no scroll bar: nothing shows that it scrolls";
    EXPECT_EQ(frame->ScrollView()->GetWindowRect().GetWidth(), frame->GetClientSize().x - holder->GetSize().x);

    holder->Scroll(0, holder->GetVirtualSize().y);
    Settle();
    const wxRect sight(wxPoint(0, 0), holder->GetClientSize());
    for (const unsigned id : {Panel::kOtherOrders, Panel::kThd, Panel::kDc, Panel::kKf, Panel::kRestoreDefaults,
                              Panel::kSelectAll}) {
        wxWindow* control = panel->GetDlgItem(id);
        ASSERT_NE(control, nullptr) << id;
        const wxRect shown(holder->ScreenToClient(control->GetScreenPosition()), control->GetSize());
        EXPECT_TRUE(sight.Contains(shown)) << "control " << id << " is out of reach at " << shown.y;
    }
    // Select all ticks every order the family has.
    uitest::PressButton(panel->GetDlgItem(Panel::kSelectAll));
    Settle();
    EXPECT_EQ(panel->IsDlgButtonChecked(Panel::kFirstOrder + 24), 1) << "Select all did not answer";

    ASSERT_TRUE(uitest::ResizeTopLevel(*m_host.GetFrame(), wxSize(1000, 1000)));
    frame->MoveWindow(wxRect(wxPoint(0, 0), m_host.GetClientArea().GetClientSize()));
    Settle();
    EXPECT_EQ(panel->GetWx()->GetPosition().y, 0) << "a panel with room stays scrolled";
    EXPECT_EQ(holder->GetSize().x, frame->PanelWidth()) << "a panel with room keeps a scroll bar";
}

}  // namespace
