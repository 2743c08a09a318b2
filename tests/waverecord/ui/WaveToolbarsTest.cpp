// The waveform-record window on a laptop's screen (1366 x 768), in English and in
// Chinese, with the record's views and a harmonic trend view added: every control of
// the viewers' toolbars (the time box, the raw pane's channel boxes) lies inside its
// pane, and each time box is wide enough for its text. The raw pane's toolbar had its
// boxes after L1 cut off at the pane's edge and the statistic views' time boxes cut.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "tests/ui/EventPump.h"
#include "tests/waverecord/WaveRecordFixture.h"
#include "waverecord/ui/WaveHarmHistogramsStatisticView.h"
#include "waverecord/ui/WaveHarmonicWaveStatisticView.h"
#include "waverecord/ui/WaveMainView.h"
#include "waverecord/ui/WaveOrginalViewFrame.h"
#include "waverecord/ui/WavePaneLite.h"
#include "waverecord/ui/WaveStatisticMainFrame.h"
#include "waverecord/ui/WaveStatisticView.h"
#include "waverecord/ui/WaveStatisticViews.h"
#include "waverecord/ui/WaveViewHost.h"

namespace {

void SettleWindow()
{
    int rounds = 0;
    uitest::PumpUntil([&rounds] { return ++rounds > 30; });
}

wxRect ScreenRect(const wxWindow* window) { return wxRect(window->GetScreenPosition(), window->GetSize()); }

std::string LabelOf(const wxWindow* window) { return std::string(window->GetLabel().utf8_str()); }

class WaveToolbarsTest : public testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { s_record = std::make_unique<wavetest::GeneratedRecord>(wavetest::ShortRecord()); }
    static void TearDownTestSuite() { s_record.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(CZVResourceManager::SetResourceFile(platform::FromPath(
            std::filesystem::path(ONDRAVA_BUILD_PROGRAM_DIR) / "Language" / GetParam() / "Ondrava.xml")));
        wavetest::SetWaveSystemIni("");
        platform::SetHourglaze(&m_indicator);
        ui::SetMessageBoxResponder([](const ui::MessageBoxRequest&) { return ui::kIdNo; });
        // The record's own views, whatever other tests registered for their kinds.
        RegisterWaveTrendViews();
        RegisterWaveView(CWaveHarmHistogramsStatisticView::kKind,
                         [] { return std::make_unique<CWaveHarmHistogramsStatisticView>(); });
        RegisterHarmonicTrendView();
        ASSERT_TRUE(m_frame.Create(L"Ondrava"));
        m_frame.GetFrame()->SetSize(kLaptop);
        m_frame.ShowWindow(ui::kShow);
        m_view = std::make_unique<CWaveMainView>();
        ASSERT_TRUE(m_view->CreateChild(&m_frame.GetClientArea(), CWaveMainView::kControlId,
                                        ui::kStyleChild | ui::kStyleVisible,
                                        wxRect(wxPoint(0, 0), m_frame.GetClientArea().GetWx()->GetClientSize())));
        ASSERT_TRUE(m_view->Initialise());
        ASSERT_TRUE(uitest::PumpUntil([this] { return m_view->GetStatisticFrame() != nullptr; }));
    }

    void TearDown() override
    {
        m_view->DestroyWindow();
        m_view.reset();
        m_frame.DestroyWindow();
        ui::SetMessageBoxResponder({});
        platform::SetHourglaze(nullptr);
        CZVResourceManager::SetResourceFile(L"");
    }

    // Gives the frame the laptop's size again where it has another, and the view the
    // client area's size where it has another; whether both had theirs already.
    bool HoldLaptopSize()
    {
        bool held = true;
        if (m_frame.GetFrame()->GetSize() != kLaptop) {
            m_frame.GetFrame()->SetSize(kLaptop);
            held = false;
        }
        const wxRect area(wxPoint(0, 0), m_frame.GetClientArea().GetWx()->GetClientSize());
        if (m_view->GetWindowRect().GetSize() != area.GetSize()) {
            m_view->MoveWindow(area);
            held = false;
        }
        return held;
    }

    // The viewer's time box, inside the pane and wide enough for what it shows.
    static void CheckTimeBox(wxWindow* viewer, const wxRect& pane, const std::string& where)
    {
        auto* box = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("Edit", viewer));
        ASSERT_NE(box, nullptr) << where;
        const wxString shown = box->GetValue();
        EXPECT_FALSE(shown.empty()) << where;
        EXPECT_TRUE(box->IsShownOnScreen()) << where;
        EXPECT_TRUE(pane.Contains(ScreenRect(box))) << where << ": the time box reaches past the pane";
        EXPECT_LE(box->GetSizeFromTextSize(box->GetTextExtent(shown)).x, box->GetSize().x)
            << where << ": the time box cuts \"" << shown << "\"";
    }

    static inline const wxSize kLaptop{1366, 768};
    static std::unique_ptr<wavetest::GeneratedRecord> s_record;
    ui::BusyIndicator m_indicator;
    ui::Frame m_frame;
    std::unique_ptr<CWaveMainView> m_view;
};

std::unique_ptr<wavetest::GeneratedRecord> WaveToolbarsTest::s_record;

TEST_P(WaveToolbarsTest, OnALaptopsScreenEveryToolbarControlLiesInItsPaneAndTheTimeBoxesReadWhole)
{
    const std::wstring path = s_record->Folder();
    ASSERT_EQ(ui::SendMessage(m_view.get(), CWaveMainView::kMsgOpenRecord, reinterpret_cast<ui::WParam>(&path), 0),
              1);
    CWaveStatisticMainFrame* area = m_view->GetStatisticFrame();
    ASSERT_TRUE(uitest::PumpUntil([area] { return area->Panes().GetPaneCount() == 2; }));
    ASSERT_EQ(ui::SendMessage(area, CWaveStatisticMainFrame::kMsgAddView, CWaveHarmonicWaveStatisticView::kKind, 2),
              1);
    SettleWindow();

    // The raw pane: its time box and all four channel boxes, each whole.
    CWaveOrginalViewFrame* raw = m_view->GetRawFrame();
    ASSERT_NE(raw->GetHost()->GetViewerWindow(), nullptr);
    // The frame's size can change after it was shown: the window manager reports it
    // at the size it was made, and the toolkit adds the decorations to it once it
    // learns them, which on a busy machine may come seconds later. The checks hold
    // the frame at the laptop's size, the view filling its client area, until the
    // raw pane's toolbar is laid out in it.
    wxWindow* box = nullptr;
    const bool laidOut = uitest::PumpUntil([this, raw, &box] {
        const bool held = HoldLaptopSize();
        box = wxWindow::FindWindowByName("Edit", raw->GetHost()->GetViewerWindow());
        return held && box != nullptr && box->IsShownOnScreen();
    });
    ASSERT_TRUE(laidOut) << "the frame is " << m_frame.GetFrame()->GetSize().x << " x "
                         << m_frame.GetFrame()->GetSize().y << ", the raw pane's time box "
                         << (box == nullptr ? "missing" : "hidden");
    const wxRect rawPane = ScreenRect(raw->GetWx());
    ASSERT_LT(rawPane.width, 700) << "the pane has room for every tool on one row: nothing is tried here";
    CheckTimeBox(raw->GetHost()->GetViewerWindow(), rawPane, "raw pane");
    for (unsigned id : CWavePaneLite::kBoxes) {
        wxWindow* box = raw->GetChannels()->GetDlgItem(id);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->IsShownOnScreen()) << LabelOf(box);
        EXPECT_TRUE(rawPane.Contains(ScreenRect(box))) << "the box " << LabelOf(box) << " is out of reach";
        EXPECT_GE(box->GetSize().x, box->GetBestSize().x) << "the box " << LabelOf(box) << " is cut";
    }

    // Each statistic view with a waveform viewer: its time box inside the viewer's
    // part of the view, left of the view's panel.
    int checked = 0;
    CWavePaneManager& panes = area->Panes();
    for (int id = panes.GetFirstPaneId(); id >= 0; id = panes.GetNextPaneId(id)) {
        auto* view = dynamic_cast<CWaveStatisticView*>(panes.GetView(id));
        wxWindow* viewer = view && view->GetHost() ? view->GetHost()->GetViewerWindow() : nullptr;
        if (viewer == nullptr) {
            continue;
        }
        const std::string where = "view " + std::to_string(id);
        const wxRect shown = ScreenRect(viewer).Intersect(ScreenRect(view->GetWx()));
        EXPECT_EQ(shown.width, ScreenRect(viewer).width) << where << ": its viewer reaches past the view";
        CheckTimeBox(viewer, shown, where);
        ++checked;
    }
    EXPECT_EQ(checked, 2) << "the voltage and current view and the harmonic trend view";
}

INSTANTIATE_TEST_SUITE_P(Languages, WaveToolbarsTest, testing::Values("English", "Chinese"));

}  // namespace
