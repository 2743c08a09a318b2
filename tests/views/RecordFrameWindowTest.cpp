// The statistic record frames in real windows: made by their pane factories, the
// viewer loaded from the program folder, the panel driven through its controls.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>

#include "ViewsTestSupport.h"
#include "core/ZVResourceManager.h"
#include "lib/viewer/data/LineStyleInfo.h"
#include "lib/viewer/data/RowItem.h"
#include "lib/viewer/data/RowItemImp.h"
#include "lib/viewer/data/Tracelume.h"
#include "platform/base/Encoding.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/ColorChooser.h"
#include "platform/ui/Frame.h"
#include "platform/ui/InputMessages.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaneViewRegistry.h"
#include "terminal/PaneManager.h"
#include "terminal/ZVController.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/ui/EventPump.h"
#include "tests/ui/TopLevelSize.h"
#include "controls/ResizeCtrl.h"
#include "views/RecordAttribDlg.h"
#include "views/RecordFrameWnd.h"
#include "views/RecordViews.h"
#include "views/HarmTrendNewDlg.h"
#include "views/RecordHarmTrendFrm.h"

namespace {

void SettleFrame()
{
    int rounds = 0;
    uitest::PumpUntil([&] { return ++rounds > 20; });
}

// A check box or list changed by the user: the state, then the toolkit's event.
void TickBox(wxCheckBox* box, bool checked)
{
    box->SetValue(checked);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(checked ? 1 : 0);
    box->ProcessWindowEvent(event);
}

void Press(wxRadioButton* button)
{
    button->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, button->GetId());
    event.SetEventObject(button);
    event.SetInt(1);
    button->ProcessWindowEvent(event);
}

void Choose(wxChoice* list, int index)
{
    list->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, list->GetId());
    event.SetEventObject(list);
    event.SetInt(index);
    list->ProcessWindowEvent(event);
}

// A series that draws nothing and keeps the row height its last drawing used, which
// is the height every curve of the row was drawn with in the same pass.
class DrawnHeightProbe final : public IRowItemImp {
public:
    void Release() override {}
    void SetData(IBufferredDataManager*) override {}
    int GetValueAt(IRowItem*, std::int64_t, std::int64_t*, std::int64_t*, std::wstring*) override { return 0; }
    void DrawLabels(IRowItem*, gfx::Context&, double, double, double, double) override {}
    void DrawRow(IRowItem* row, gfx::Context&, const gfx::Rect&, double, double) override
    {
        drawnHeight = row->GetHeight();
        ++draws;
    }
    int draws = 0;
    int drawnHeight = 0;
};

class RecordFrameWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewstest::WriteColorScheme();
        ASSERT_TRUE(m_host.Create(L"host"));
        const wxRect place(60, 60, 900, 420);
        m_host.GetFrame()->SetSize(place);
        m_host.ShowWindow(ui::kShow);
        ASSERT_TRUE(uitest::PlaceTopLevel(*m_host.GetFrame(), place));
    }
    void TearDown() override
    {
        ui::SetMessageBoxResponder(nullptr);
        ui::SetColorChooserResponder(nullptr);
        m_host.DestroyWindow();
        SettleFrame();
    }
    ui::Window& Host() { return m_host.GetClientArea(); }

    // The frame of the profile made by its pane factory, laid out in the host and
    // loaded from the models, with the probe among its series once the load is drawn.
    // `made` holds the frame; the probe must outlive it.
    void LoadFrame(std::unique_ptr<ui::Window>& made, const RecordFrameProfile& profile, IDataModel* model,
                   IDataModel* second, DrawnHeightProbe& probe)
    {
        made = CRecordFrameWnd::CreateObject(profile, Host());
        auto* frame = dynamic_cast<CRecordFrameWnd*>(made.get());
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->Viewer(), nullptr);
        frame->m_pDataModel = model;
        frame->m_pSecondDataModel = second;
        frame->MoveWindow(wxRect(wxPoint(0, 0), Host().GetClientSize()));
        SettleFrame();
        frame->OnUpdate(0x8, 0, 0);
        IRowItem* root = frame->Frame().Root();
        ASSERT_NE(root, nullptr);
        ASSERT_GE(root->GetImpCount(), 1) << "the loaded series";
        root->AddImp(&probe);
        ASSERT_TRUE(uitest::PumpUntil([&] { return probe.draws > 0; })) << "the load's curves are drawn";
    }

    ui::Frame m_host;
};

TEST_F(RecordFrameWindowTest, ThePanelsControlsChooseTheSeries)
{
    const gen::StatisticFolderOptions options = viewstest::FrameFolder(40, {});
    viewstest::LoadedFolder folder(options);

    std::unique_ptr<ui::Window> made = CRecordFrameWnd::CreateObject(VolAndCurProfile(), Host());
    auto* frame = dynamic_cast<CRecordFrameWnd*>(made.get());
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->Viewer(), nullptr);
    ASSERT_NE(frame->Panel(), nullptr);
    frame->m_pDataModel = &folder.model;
    frame->m_pSecondDataModel = &folder.second;
    frame->MoveWindow(wxRect(wxPoint(0, 0), Host().GetClientSize()));
    SettleFrame();
    EXPECT_GE(frame->PanelWidth(), CRecordFrameWnd::kPanelWidth);
    EXPECT_EQ(frame->Panel()->GetWindowRect().GetWidth(), frame->PanelWidth());
    EXPECT_EQ(frame->Viewer()->GetHwnd()->GetSize().x, Host().GetClientSize().x - frame->PanelWidth());
    EXPECT_TRUE(frame->Panel()->IsWindowVisible());

    frame->OnUpdate(0x8, 0, 0);
    auto* list = frame->Panel()->GetItem<wxChoice>(6500);
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->GetCount(), 1u);
    EXPECT_EQ(list->GetString(0), wxString(L"电压有效值U rms"));
    auto* l1 = frame->Panel()->GetItem<wxCheckBox>(6508);
    auto* avg = frame->Panel()->GetItem<wxCheckBox>(6504);
    ASSERT_NE(l1, nullptr);
    ASSERT_NE(avg, nullptr);
    EXPECT_TRUE(l1->GetValue());
    EXPECT_TRUE(avg->GetValue());
    EXPECT_FALSE(frame->Panel()->GetItem<wxCheckBox>(6505)->IsShown()) << "CP95 is never offered";
    EXPECT_EQ(frame->Frame().ShownKeys().size(), 1u);
    EXPECT_EQ(frame->Viewer()->GetDataLength(), 40);

    TickBox(frame->Panel()->GetItem<wxCheckBox>(6509), true);
    TickBox(frame->Panel()->GetItem<wxCheckBox>(6502), true);
    EXPECT_EQ(frame->Frame().ShownKeys().size(), 4u) << "L1 and L2, maximum and average";
    TickBox(frame->Panel()->GetItem<wxCheckBox>(6502), false);
    EXPECT_EQ(frame->Frame().ShownKeys().size(), 2u);

    ASSERT_GE(list->GetCount(), 2u);
    Choose(list, 1);
    EXPECT_EQ(frame->Frame().CurrentItem(), frame->Frame().Panel().Entries()[1].code);
    EXPECT_EQ(frame->Frame().ShownKeys().size(), 2u) << "the same boxes for the new item";

    // The collapse strip folds the panel to its edge and the viewer takes the room.
    frame->Panel()->WindowProc(kMsgResizeClick, 0, 0);
    SettleFrame();
    EXPECT_TRUE(frame->Frame().PanelCollapsed());
    EXPECT_EQ(frame->Panel()->GetWindowRect().GetWidth(), CRecordFrameWnd::kCollapsedWidth);
    EXPECT_EQ(frame->Viewer()->GetHwnd()->GetSize().x, Host().GetClientSize().x - CRecordFrameWnd::kCollapsedWidth);

    EXPECT_EQ(frame->RequestRange(1001, 0, 0), 0);
    frame->OnUpdate(0x200, 0, 0);
    EXPECT_EQ(frame->Frame().Grid().ManagerCount(), 0u);
    EXPECT_EQ(list->GetCount(), 1u);
    EXPECT_FALSE(list->IsEnabled());
}

// In English, in a frame as wide as a laptop's trend pane beside the alarm list, the
// panel's quantity list reads its longest quantity whole ("Positive-sequence
// voltage U pos", not "Positive-sequence…"): the panel widens for it, leaving the
// viewer at least half the frame; the list never runs past the panel.
TEST_F(RecordFrameWindowTest, ThePanelsListReadsItsLongestQuantityWhole)
{
    ASSERT_TRUE(CZVResourceManager::SetResourceFile(
        platform::FromPath(std::filesystem::path(ONDRAVA_BUILD_PROGRAM_DIR) / "Language" / "English" / "Ondrava.xml")));
    const gen::StatisticFolderOptions options = viewstest::FrameFolder(40, {});
    viewstest::LoadedFolder folder(options);
    struct Case {
        const char* row;
        const RecordFrameProfile& profile;
    };
    const Case cases[] = {{"voltage and current", VolAndCurProfile()}, {"unbalance", UnbalanceProfile()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(uitest::ResizeTopLevel(*m_host.GetFrame(), wxSize(820, 500)));
        std::unique_ptr<ui::Window> made = CRecordFrameWnd::CreateObject(c.profile, Host());
        auto* frame = dynamic_cast<CRecordFrameWnd*>(made.get());
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->Panel(), nullptr);
        frame->m_pDataModel = &folder.model;
        frame->m_pSecondDataModel = &folder.second;
        frame->MoveWindow(wxRect(wxPoint(0, 0), Host().GetClientSize()));
        SettleFrame();
        const int held = frame->PanelWidth();
        frame->OnUpdate(0x8, 0, 0);
        SettleFrame();
        auto* list = frame->Panel()->GetItem<wxChoice>(c.profile.comboId);
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->GetCount(), 1u);
        EXPECT_GE(list->GetSize().x, list->GetBestSize().x) << "the longest quantity is cut";
        EXPECT_LE(list->GetRect().GetRight(), frame->Panel()->GetWindowRect().GetWidth()) << "the list runs past the panel";
        EXPECT_GE(frame->Viewer()->GetHwnd()->GetSize().x, Host().GetClientSize().x / 2) << "the viewer is squeezed";

        // A frame too narrow for it (half of it less than the panel's own width): the
        // panel goes back to its own width, and the list stays inside it.
        ASSERT_TRUE(uitest::ResizeTopLevel(*m_host.GetFrame(), wxSize(420, 500)));
        frame->MoveWindow(wxRect(wxPoint(0, 0), Host().GetClientSize()));
        SettleFrame();
        EXPECT_EQ(frame->PanelWidth(), held) << "narrow: the panel kept the room of the wide frame";
        EXPECT_LE(list->GetRect().GetRight(), frame->Panel()->GetWindowRect().GetWidth()) << "narrow: past the panel";
    }
    CZVResourceManager::SetResourceFile(L"");
}

// A trend pane lower than its side panel, as a pane of the All Data view is: the
// panel scrolls, with its bar beside it, and scrolled down its lowest control comes
// into sight; in a pane tall enough it neither scrolls nor shows a bar.
TEST_F(RecordFrameWindowTest, APanelLowerThanItsControlsScrollsToTheLastOfThem)
{
    RegisterRecordViews();
    for (const std::uint32_t pane : {40006u, 40011u}) {
        SCOPED_TRACE(pane);
        ASSERT_TRUE(uitest::ResizeTopLevel(*m_host.GetFrame(), wxSize(900, 260)));
        std::unique_ptr<ui::Window> made = ui::FindPaneView(pane)(Host());
        auto* frame = dynamic_cast<CRecordFrameWndBase*>(made.get());
        ASSERT_NE(frame, nullptr);
        wxScrolledWindow* holder = frame->PanelHolder();
        ASSERT_NE(holder, nullptr);
        frame->MoveWindow(wxRect(wxPoint(0, 0), Host().GetClientSize()));
        SettleFrame();
        wxWindow* panel = holder->GetChildren().front();
        int lowest = 0;
        for (const wxWindow* control : panel->GetChildren()) {
            if (control->IsShown()) {
                lowest = std::max(lowest, control->GetRect().GetBottom());
            }
        }
        ASSERT_GT(lowest, holder->GetClientSize().y) << "the panel must be lower than its controls here";
        EXPECT_GE(holder->GetClientSize().x, frame->PanelWidth()) << "the scroll bar covers the panel";
        EXPECT_LT(holder->GetClientSize().x, holder->GetSize().x) << "no scroll bar: nothing shows that it scrolls";
        EXPECT_EQ(frame->Viewer()->GetHwnd()->GetSize().x, Host().GetClientSize().x - holder->GetSize().x);
        holder->Scroll(0, holder->GetVirtualSize().y);
        SettleFrame();
        EXPECT_LE(panel->GetPosition().y + lowest, holder->GetClientSize().y) << "the last control is out of reach";

        ASSERT_TRUE(uitest::ResizeTopLevel(*m_host.GetFrame(), wxSize(900, 900)));
        frame->MoveWindow(wxRect(wxPoint(0, 0), Host().GetClientSize()));
        SettleFrame();
        EXPECT_EQ(panel->GetPosition().y, 0) << "a panel with room stays scrolled";
        EXPECT_EQ(holder->GetSize().x, frame->PanelWidth()) << "a panel with room keeps a scroll bar";
    }
}

// The chart keeps a picture of its curves and draws them again only when asked or
// resized, while the value labels follow the row's height at every paint. The load's
// zoom fits the row to the tree, the frame's next layout stretches it over the chart:
// unless the curves are drawn again then, they stay squeezed into the first height
// and the value axis beside them reads wrong values.
TEST_F(RecordFrameWindowTest, TheCurvesAreDrawnAtTheHeightOfTheirValueAxis)
{
    viewstest::LoadedFolder folder(viewstest::FrameFolder(40, {}));
    DrawnHeightProbe probe;  // outlives the frame, whose row lets it go without freeing it
    std::unique_ptr<ui::Window> made;
    ASSERT_NO_FATAL_FAILURE(LoadFrame(made, VolAndCurProfile(), &folder.model, &folder.second, probe));
    auto* frame = dynamic_cast<CRecordFrameWnd*>(made.get());
    IRowItem* root = frame->Frame().Root();
    wxWindow* chart = wxWindow::FindWindowByName("CTracelumeCtrl", frame->Viewer()->GetHwnd());
    ASSERT_NE(chart, nullptr);
    // The load's zoom and drawing once more, when what the load set off has settled:
    // scroll bars that come or go with the data lay the frame out again, before or
    // after the load's first paint as the window system orders its events.
    frame->Viewer()->ZoomAll();
    frame->Viewer()->Refresh();
    ASSERT_TRUE(uitest::PumpUntil([&] { return probe.drawnHeight == root->GetHeight(); }));
    ASSERT_LT(probe.drawnHeight, chart->GetClientSize().y) << "the load's zoom fitted the row to the tree";

    struct Step {
        const char* name;
        wxSize host;
    };
    const wxSize size = m_host.GetFrame()->GetSize();
    for (const Step& step : {Step{"laid out again at its size", size}, Step{"taller", size + wxSize(0, 120)}}) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(uitest::ResizeTopLevel(*m_host.GetFrame(), step.host));
        frame->MoveWindow(wxRect(wxPoint(0, 0), Host().GetClientSize()));
        frame->GetWx()->SendSizeEvent();
        SettleFrame();
        EXPECT_TRUE(uitest::PumpUntil([&] { return probe.drawnHeight == root->GetHeight(); }))
            << "curves drawn " << probe.drawnHeight << " high beside a value axis " << root->GetHeight() << " high";
    }
}

// A frame that has loaded a record, laid itself out and drawn it takes another load,
// which fits its row to the viewer again: whatever height the row ends at, the
// curves are drawn again at that height, not left as the first record's picture
// beside a value axis that has moved on. The second load comes as the program
// brings it: in front, in pieces while the frame's tab is behind another, when its
// tab comes to the front, or while the pane is being resized.
TEST_F(RecordFrameWindowTest, ASecondLoadDrawsTheCurvesAtTheRowsNewHeight)
{
    gen::StatisticFolderOptions single = viewstest::FrameFolder(40, {});
    single.wiringCategory = 1;
    single.wiringSubtype = 2;
    viewstest::LoadedFolder first(viewstest::FrameFolder(40, {}));
    viewstest::LoadedFolder longer(viewstest::FrameFolder(4000, {}));
    viewstest::LoadedFolder onePhase(single);
    enum class Way { InFront, InPiecesBehind, AsItsTabComesUp, DuringAResize };
    struct Case {
        const char* name;
        viewstest::LoadedFolder& second;
        Way way;
    };
    const wxSize size = m_host.GetFrame()->GetSize();
    for (const Case& c : {Case{"the same record again", first, Way::InFront},
                          Case{"a longer record", longer, Way::InFront},
                          Case{"a record of one phase", onePhase, Way::InFront},
                          Case{"in pieces behind another tab", onePhase, Way::InPiecesBehind},
                          Case{"as its tab comes to the front", longer, Way::AsItsTabComesUp},
                          Case{"while the pane is resized", first, Way::DuringAResize}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(uitest::ResizeTopLevel(*m_host.GetFrame(), size));
        DrawnHeightProbe probe;  // outlives the frame, whose row lets it go without freeing it
        std::unique_ptr<ui::Window> made;
        ASSERT_NO_FATAL_FAILURE(LoadFrame(made, VolAndCurProfile(), &first.model, &first.second, probe));
        auto* frame = dynamic_cast<CRecordFrameWnd*>(made.get());
        IRowItem* root = frame->Frame().Root();
        // The pane laid out once more after the load, as the dock does.
        frame->GetWx()->SendSizeEvent();
        SettleFrame();
        ASSERT_TRUE(uitest::PumpUntil([&] { return probe.drawnHeight == root->GetHeight(); }))
            << "the first load settles: curves " << probe.drawnHeight << " high, axis " << root->GetHeight();
        const int settled = root->GetHeight();

        frame->m_pDataModel = &c.second.model;
        frame->m_pSecondDataModel = &c.second.second;
        switch (c.way) {
        case Way::InFront:
            frame->OnUpdate(0x8, 0, 0);
            break;
        case Way::InPiecesBehind:
            frame->ShowWindow(ui::kShowHide);
            SettleFrame();
            for (bool more = frame->BeginLoadInSteps(); more; more = frame->NextLoadStep()) {
                SettleFrame();
            }
            frame->ShowWindow(ui::kShow);
            break;
        case Way::AsItsTabComesUp:
            frame->ShowWindow(ui::kShowHide);
            SettleFrame();
            frame->ShowWindow(ui::kShow);
            frame->OnUpdate(0x8, 0, 0);
            break;
        case Way::DuringAResize:
            m_host.GetFrame()->SetSize(size + wxSize(0, 90));
            frame->MoveWindow(wxRect(wxPoint(0, 0), Host().GetClientSize()));
            frame->OnUpdate(0x8, 0, 0);
            break;
        }
        ASSERT_GE(root->GetImpCount(), 1) << "the second load's series";
        ASSERT_NE(root->GetHeight(), settled) << "the load left the row as high as it was";
        probe.draws = 0;
        root->AddImp(&probe);
        SettleFrame();
        EXPECT_TRUE(uitest::PumpUntil([&] { return probe.draws > 0 && probe.drawnHeight == root->GetHeight(); }))
            << "row " << settled << " high before the load, " << root->GetHeight() << " after; curves drawn "
            << probe.draws << " times since, last " << probe.drawnHeight << " high";
    }
}

// The flicker frame's value axis, as its labels read after the load is drawn: a Pst
// between 0.27 and 0.45 starts at 0, no label below it.
TEST_F(RecordFrameWindowTest, ThePstAxisReadsFromZero)
{
    viewstest::FakeModel model;
    model.info.viewIds = {13000};
    model.info.startText = L"2026-03-01 00:00:00.000";
    model.info.interval = 600;
    model.series[{0, 2, 13000}] = {0.27, 0.45, 0.31};
    model.series[{0, 0, 13000}] = {0.30, 0.45, 0.35};
    DrawnHeightProbe probe;  // outlives the frame, whose row lets it go without freeing it
    std::unique_ptr<ui::Window> made;
    ASSERT_NO_FATAL_FAILURE(LoadFrame(made, FluctAndFlickerProfile(), &model, &model, probe));
    IRowItem* root = dynamic_cast<CRecordFrameWnd*>(made.get())->Frame().Root();
    SettleFrame();
    std::vector<std::wstring> labels;
    double position = 0.0;
    std::wstring text;
    for (int k = 0; root->GetScaleLabel(k, &position, &text) != 0; ++k) {
        labels.push_back(text);
    }
    ASSERT_GE(labels.size(), 2u);
    for (const std::wstring& label : labels) {
        EXPECT_EQ(label.find(L'-'), std::wstring::npos) << "a label below 0: " << platform::WideToUtf8(label);
    }
    EXPECT_EQ(labels.front().rfind(L"0.00", 0), 0u) << platform::WideToUtf8(labels.front());
}

// The harmonic trend frame made by its pane factory, driven through its panel's
// controls over a generated folder: quantities, orders, phases, value type, the
// K factor, a swatch's colour, the collapse strip; Esc, Enter and Alt+F4 leave it.
TEST_F(RecordFrameWindowTest, HarmonicTrendFrameFollowsItsPanelsControls)
{
    viewstest::HarmTrendFolder folder;
    RegisterRecordViews();
    const ui::PaneViewFactory factory = ui::FindPaneView(40011);
    ASSERT_TRUE(factory) << "the harmonic trend pane is registered";
    std::unique_ptr<ui::Window> made = factory(Host());
    auto* frame = dynamic_cast<CRecordHarmTrendFrm*>(made.get());
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->Viewer(), nullptr);
    CHarmTrendNewDlg* panel = frame->Panel();
    ASSERT_NE(panel, nullptr);
    frame->m_pDataModel = &folder.model;
    frame->m_pSecondDataModel = &folder.second;
    frame->MoveWindow(wxRect(wxPoint(0, 0), Host().GetClientSize()));
    SettleFrame();
    EXPECT_TRUE(panel->IsWindowVisible());
    EXPECT_EQ(frame->Viewer()->GetHwnd()->GetSize().x, Host().GetClientSize().x - frame->PanelHolder()->GetSize().x);

    frame->OnUpdate(0x8, 0, 0);
    CHarmTrendFrame& trend = frame->Frame();
    auto* list = panel->GetItem<wxChoice>(6701);
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->GetCount(), 9u);
    EXPECT_EQ(list->GetString(0), wxString(L"电压谐波总畸变率THD U"));
    EXPECT_TRUE(panel->GetItem<wxRadioButton>(6692)->GetValue()) << "THD is a content ratio";
    EXPECT_FALSE(panel->GetItem<wxRadioButton>(6691)->IsEnabled());
    EXPECT_FALSE(panel->GetItem<wxChoice>(6694)->IsEnabled()) << "no orders for THD";
    ASSERT_NE(trend.Row(0), nullptr);
    EXPECT_EQ(trend.Row(0)->GetImpCount(), 1);

    int current = -1;
    for (unsigned i = 0; i < list->GetCount(); ++i) {
        if (list->GetString(i) == wxString(L"电流谐波Harm I")) {
            current = static_cast<int>(i);
        }
    }
    ASSERT_GE(current, 0);
    Choose(list, current);
    EXPECT_EQ(trend.Items(), std::vector<std::uint32_t>{7000});
    auto* second = panel->GetItem<wxChoice>(6695);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsEnabled());
    EXPECT_EQ(second->GetStringSelection(), wxString(L"3"));
    EXPECT_EQ(trend.Row(0)->GetImpCount(), 4) << "the four preset orders";
    auto* group = panel->GetItem<wxWindow>(6839);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetLabel(), wxString(L"电流谐波次数"));

    // Order 9 in the first list, phase N beside L1, the maximum, the K factor.
    auto* first = panel->GetItem<wxChoice>(6694);
    Choose(first, first->FindString(L"9"));
    EXPECT_EQ(trend.OrderSlots()[0], 9u);
    TickBox(panel->GetItem<wxCheckBox>(6881), true);
    Press(panel->GetItem<wxRadioButton>(9529));
    TickBox(panel->GetItem<wxCheckBox>(6700), true);
    EXPECT_EQ(trend.Items(), (std::vector<std::uint32_t>{7000, 23}));
    EXPECT_EQ(trend.KindMask(), 1u);
    ASSERT_NE(trend.Row(3), nullptr);
    EXPECT_EQ(trend.Row(0)->GetImpCount(), 6) << "five orders and the K factor";
    EXPECT_EQ(trend.Row(3)->GetImpCount(), 6);
    EXPECT_EQ(trend.Row(3)->GetName(), L"N");

    // The content ratio takes the K factor away.
    Press(panel->GetItem<wxRadioButton>(6692));
    EXPECT_EQ(trend.ValueTypeMask(), 2u);
    EXPECT_FALSE(panel->GetItem<wxCheckBox>(6700)->IsEnabled());
    EXPECT_EQ(trend.Items(), std::vector<std::uint32_t>{7000});

    // A swatch's colour: chosen, stored in the scheme, and the first slot's series take it.
    std::vector<ui::ColorChooserRequest> asked;
    ui::SetColorChooserResponder([&](const ui::ColorChooserRequest& request) -> std::optional<std::uint32_t> {
        asked.push_back(request);
        return 0x00C0FFu;
    });
    ui::SendMessage(panel, ui::kMsgCommand, ui::MakeWParam(32887, ui::kNotifyClicked), 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].initial, viewstest::HarmSchemeColor(1));
    EXPECT_EQ(trend.OrderSlotColor(1), 0x00C0FFu);
    bool recoloured = false;
    for (int i = 0; i < trend.Row(0)->GetImpCount(); ++i) {
        CLineStyleInfo style;
        trend.Row(0)->GetImpStyle(trend.Row(0)->GetImp(i), &style);
        if (style.m_hostWord == 1) {
            EXPECT_EQ(style.m_lineColor, 0x00C0FFu);
            recoloured = true;
        }
    }
    EXPECT_TRUE(recoloured);
    EXPECT_EQ(panel->Swatch(0)->GetBackgroundColour(), wxColour(0xFF, 0xC0, 0x00));

    // Esc, Enter and Alt+F4 inside the frame leave it and its panel.
    ui::SendMessage(panel, ui::kMsgCommand, ui::MakeWParam(static_cast<unsigned>(ui::kIdCancel), ui::kNotifyClicked), 0);
    ui::SendMessage(panel, ui::kMsgCommand, ui::MakeWParam(static_cast<unsigned>(ui::kIdOk), ui::kNotifyClicked), 0);
    ui::SendMessage(panel, ui::kMsgSysKeyDown, ui::kKeyF4, ui::kKeyFlagAlt);
    ui::SendMessage(frame, ui::kMsgSysKeyDown, ui::kKeyF4, ui::kKeyFlagAlt);
    SettleFrame();
    EXPECT_TRUE(frame->IsWindow());
    EXPECT_TRUE(panel->IsWindowVisible());

    // The collapse strip folds the panel to its edge.
    panel->WindowProc(kMsgResizeClick, 0, 0);
    SettleFrame();
    EXPECT_TRUE(trend.PanelCollapsed());
    EXPECT_EQ(panel->GetWindowRect().GetWidth(), CRecordFrameWnd::kCollapsedWidth);

    EXPECT_EQ(frame->RequestRange(1001, 0, 0), 3);
    frame->OnUpdate(0x200, 0, 0);
    EXPECT_EQ(trend.Row(0), nullptr);
    EXPECT_EQ(trend.Grid().ManagerCount(), 0u);
    EXPECT_EQ(list->GetCount(), 1u);
    EXPECT_FALSE(list->IsEnabled());
    ui::RegisterPaneView(40011, nullptr);
}

// The pane table of the controller's pane manager, as the shell uses it.
class FactoryPanes final : public IPaneManager {
public:
    explicit FactoryPanes(ui::Window& host) : m_host(host) {}
    IObserverViewBase* ShowPane(std::uint32_t id) override
    {
        const ui::PaneViewFactory factory = ui::FindPaneView(id);
        if (!factory) {
            return nullptr;
        }
        views.push_back(factory(m_host));
        return dynamic_cast<IObserverViewBase*>(views.back().get());
    }
    int SelectPane(std::uint32_t) override { return 1; }
    void ClosePane(std::uint32_t) override {}
    std::vector<std::unique_ptr<ui::Window>> views;

private:
    ui::Window& m_host;
};

// A file of the program folder moved aside while it lives, and put back at its end.
class LibraryAside {
public:
    explicit LibraryAside(std::filesystem::path file) : m_file(std::move(file)), m_aside(m_file.string() + ".aside")
    {
        std::filesystem::rename(m_file, m_aside);
    }
    ~LibraryAside()
    {
        std::error_code ignored;
        std::filesystem::rename(m_aside, m_file, ignored);
    }
    LibraryAside(const LibraryAside&) = delete;
    LibraryAside& operator=(const LibraryAside&) = delete;

private:
    std::filesystem::path m_file;
    std::filesystem::path m_aside;
};

TEST_F(RecordFrameWindowTest, WithoutTheViewerLibraryTheVoltageFrameTellsAndIsNotBound)
{
    // The library is taken out of this test's own program folder, never the build's,
    // which other tests and the benchmarks load it from meanwhile.
    ASSERT_NE(std::filesystem::weakly_canonical(platform::ProgramFolder()),
              std::filesystem::weakly_canonical(testsupport::BuildProgramFolder()));
    const LibraryAside aside(platform::ProgramFolder() / "libTracelume.so");
    std::vector<ui::MessageBoxRequest> boxes;
    ui::SetMessageBoxResponder([&](const ui::MessageBoxRequest& request) {
        boxes.push_back(request);
        return ui::kIdOk;
    });

    RegisterRecordViews();
    CGlobalModel model;
    CZVController controller;
    controller.SetStatisticModel(&model);
    FactoryPanes panes(Host());
    controller.SetPaneManager(&panes);
    controller.BindView(panes.ShowPane(40006), 40006);
    ASSERT_EQ(panes.views.size(), 1u);
    EXPECT_EQ(panes.views[0], nullptr) << "no frame without its viewer";
    EXPECT_EQ(model.ObserverCount(), 0u) << "nothing bound";
    ASSERT_EQ(boxes.size(), 1u);
    auto* resources = CZVResourceManager::GetResourceManager();
    EXPECT_EQ(boxes[0].text, resources->LoadString(6122));
    EXPECT_EQ(boxes[0].caption, resources->LoadString(6123));

    // The other frames open empty and quietly, and take the model's events.
    controller.BindView(panes.ShowPane(40009), 40009);
    ASSERT_EQ(panes.views.size(), 2u);
    auto* frequency = dynamic_cast<CRecordFrameWnd*>(panes.views[1].get());
    ASSERT_NE(frequency, nullptr);
    EXPECT_EQ(frequency->Viewer(), nullptr);
    EXPECT_EQ(model.ObserverCount(), 1u);
    frequency->OnUpdate(0x8, 0, 0);
    EXPECT_EQ(boxes.size(), 1u);
    for (const RecordFrameProfile* profile : RecordFrameProfiles()) {
        ui::RegisterPaneView(profile->viewId, nullptr);
    }
    ui::RegisterPaneView(40011, nullptr);
}

}  // namespace
