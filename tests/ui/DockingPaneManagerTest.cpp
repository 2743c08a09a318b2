// Docking panes on a real frame: a pane's window shows only in its tab (never where
// its owner made it), a click on a tab brings that pane to the front unless its tab
// may not be chosen, and the body is laid out only when the layout changed, once
// for a run of changes made under a hold, as the hold ends. A size event that brings the size the body
// and its tabs already have (the toolkit sends them once it has styled a new control)
// neither lays them out nor paints them again; a real resize does. A group on screen
// widens when asked, unless the user has sized it with its splitter.
#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/aui/dockart.h>
#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include "platform/ui/DockingPaneManager.h"
#include "platform/ui/Frame.h"
#include "tests/ui/EventPump.h"

namespace {

class DockingPanes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_frame.Create(L"panes"));
        m_frame.GetFrame()->SetSize(900, 700);
        m_frame.GetFrame()->Show();
        ASSERT_TRUE(m_panes.InstallDockingPanes(m_frame));
        m_panes.HideClient(true);
    }
    void TearDown() override { m_frame.DestroyWindow(); }

    // A shown pane in the group of `neighbour` (a new group at the left without one),
    // with a window made where views are made: a visible child of the frame itself.
    ui::DockingPane* AddPane(unsigned id, ui::DockingPane* group) {
        ui::DockingPane* pane = m_panes.CreatePane(id, wxRect(0, 0, 300, 300), ui::DockDirection::Left, nullptr);
        if (group != nullptr) {
            m_panes.AttachPane(pane, group);
        }
        pane->SetTabCaption(L"pane " + std::to_wstring(id));
        pane->SetTitle(L"title " + std::to_wstring(id));
        pane->Attach(new wxPanel(m_frame.GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(200, 200)));
        return pane;
    }

    wxAuiTabCtrl* TabsOf(ui::DockingPane* pane) const {
        for (wxWindow* child : pane->GetGroup()->book->GetChildren()) {
            if (auto* tabs = dynamic_cast<wxAuiTabCtrl*>(child)) {
                return tabs;
            }
        }
        return nullptr;
    }

    // A press and release on the tab at `index`, as the window system delivers them.
    void ClickTab(ui::DockingPane* anyInGroup, int index) {
        wxAuiTabCtrl* tabs = TabsOf(anyInGroup);
        ASSERT_NE(tabs, nullptr);
        // The tabs learn their places when they are drawn.
        tabs->Refresh();
        uitest::PumpUntil([&] { return !tabs->GetPage(static_cast<size_t>(index)).rect.IsEmpty(); });
        const wxRect tab = tabs->GetPage(static_cast<size_t>(index)).rect;
        ASSERT_FALSE(tab.IsEmpty());
        for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent event(type);
            event.SetEventObject(tabs);
            event.SetPosition(wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2));
            tabs->GetEventHandler()->ProcessEvent(event);
        }
        uitest::PumpUntil([&] { return true; });
        m_panes.Realize();
    }

    ui::Frame m_frame;
    ui::DockingPaneManager m_panes;
};

TEST_F(DockingPanes, AWindowShowsOnlyInItsPanesTab) {
    ui::DockingPane* shown = AddPane(1, nullptr);
    ui::DockingPane* closed = AddPane(2, shown);
    closed->Close();
    // Before any layout: neither window stands over the frame where it was made.
    EXPECT_FALSE(shown->GetWindow()->IsShown());
    EXPECT_FALSE(closed->GetWindow()->IsShown());
    m_panes.Realize();
    EXPECT_TRUE(shown->GetWindow()->IsShownOnScreen());
    EXPECT_EQ(shown->GetWindow()->GetParent(), shown->GetGroup()->book);
    EXPECT_FALSE(closed->GetWindow()->IsShown()) << "the window of a closed pane stays out of sight";
    EXPECT_NE(closed->GetWindow()->GetParent(), m_frame.GetFrame());
    // Attached once its pane is shown: out of sight until the tab shows it.
    ui::DockingPane* late = m_panes.CreatePane(3, wxRect(0, 0, 300, 300), ui::DockDirection::Left, nullptr);
    m_panes.AttachPane(late, shown);
    late->Close();
    m_panes.Realize();
    late->Attach(new wxPanel(m_frame.GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(200, 200)));
    EXPECT_FALSE(late->GetWindow()->IsShown());
}

TEST_F(DockingPanes, AClickOnATabBringsItsPaneToTheFront) {
    ui::DockingPane* first = AddPane(1, nullptr);
    ui::DockingPane* second = AddPane(2, first);
    ui::DockingPane* refused = AddPane(3, first);
    first->Select();
    m_panes.Realize();
    ASSERT_TRUE(first->IsSelected());

    ClickTab(first, 1);
    EXPECT_TRUE(second->IsSelected());
    EXPECT_EQ(m_panes.GetActivePane(), second);
    EXPECT_EQ(first->GetGroup()->book->GetCurrentPage(), second->GetWindow());
    wxAuiManager* aui = wxAuiManager::GetManager(m_frame.GetBody().GetWx());
    ASSERT_NE(aui, nullptr);
    EXPECT_EQ(aui->GetPane(first->GetGroup()->book).caption, wxString(L"title 2")) << "the caption follows";

    refused->SetEnabled(ui::kPaneEnableClient);  // its tab may not be chosen
    ClickTab(first, 2);
    EXPECT_TRUE(second->IsSelected());
    EXPECT_EQ(first->GetGroup()->book->GetCurrentPage(), second->GetWindow());
}

// The trend panes' tabs in a group wide enough for every caption, though not for
// seven even shares of the longest (a laptop's All Data view): no caption is cut.
TEST_F(DockingPanes, ARowWithRoomForEveryCaptionCutsNone) {
    const wchar_t* captions[] = {L"Voltage & Current Trend", L"Power & Energy Trend",
                                 L"Fluctuation & Flicker Trend", L"Unbalance Trend", L"Frequency Trend",
                                 L"Harmonic Trend", L"Harmonic Histogram"};
    ui::DockingPane* first = nullptr;
    for (unsigned id = 1; id <= 7; ++id) {
        ui::DockingPane* pane = AddPane(id, first);
        pane->SetTabCaption(captions[id - 1]);
        first = first != nullptr ? first : pane;
    }
    m_panes.Realize();
    wxAuiTabCtrl* tabs = TabsOf(first);
    ASSERT_NE(tabs, nullptr);
    // Each caption's own width, measured where the row is far too wide to cut any.
    m_frame.GetFrame()->SetSize(1900, 700);
    m_panes.Realize();
    tabs->Refresh();
    ASSERT_TRUE(uitest::PumpUntil([&] { return !tabs->GetPage(6).rect.IsEmpty(); }));
    std::vector<int> natural;
    for (std::size_t i = 0; i < 7; ++i) {
        natural.push_back(tabs->GetPage(i).rect.width);
    }
    const int needed = std::accumulate(natural.begin(), natural.end(), 0);
    const int longest = *std::max_element(natural.begin(), natural.end());
    ASSERT_LT(needed, 7 * longest);
    // A group that holds every caption but not seven shares of the longest.
    m_frame.GetFrame()->SetSize(needed + 60, 700);
    m_panes.Realize();
    ASSERT_TRUE(uitest::PumpUntil([&] { return tabs->GetSize().x >= needed && tabs->GetSize().x < 7 * longest; }))
        << "the tab row is " << tabs->GetSize().x << " wide";
    for (std::size_t i = 0; i < 7; ++i) {
        tabs->GetPage(i).rect = wxRect();
    }
    tabs->Refresh();
    ASSERT_TRUE(uitest::PumpUntil([&] { return !tabs->GetPage(6).rect.IsEmpty(); }));
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(tabs->GetPage(i).rect.width, natural[i]) << "the tab \"" << tabs->GetPage(i).caption << "\" is cut";
    }
}

// A row too narrow for its captions (a laptop's trends beside the alarm list): a tab
// cut short names its whole caption as its tooltip, a whole one has none; widened
// until every caption is whole again, the tooltips go.
TEST_F(DockingPanes, ACutCaptionHasItsWholeNameAsItsTooltip) {
    const wchar_t* captions[] = {L"Voltage & Current Trend", L"Power & Energy Trend", L"Unbalance Trend", L"Harmonic"};
    ui::DockingPane* first = nullptr;
    for (unsigned id = 1; id <= 4; ++id) {
        ui::DockingPane* pane = AddPane(id, first);
        pane->SetTabCaption(captions[id - 1]);
        first = first != nullptr ? first : pane;
    }
    m_panes.Realize();
    wxAuiTabCtrl* tabs = TabsOf(first);
    ASSERT_NE(tabs, nullptr);
    wxAuiNotebook* book = first->GetGroup()->book;
    // The tabs as drawn in a frame of that width.
    const auto drawnAt = [&](int width) {
        m_frame.GetFrame()->SetSize(width, 700);
        m_panes.Realize();
        for (std::size_t i = 0; i < 4; ++i) {
            tabs->GetPage(i).rect = wxRect();
        }
        tabs->Refresh();
        return uitest::PumpUntil([&] { return !tabs->GetPage(3).rect.IsEmpty(); });
    };
    ASSERT_TRUE(drawnAt(1900));
    std::vector<int> natural;
    for (std::size_t i = 0; i < 4; ++i) {
        natural.push_back(tabs->GetPage(i).rect.width);
        EXPECT_EQ(book->GetPageToolTip(i), wxString()) << captions[i] << " is whole";
    }
    ASSERT_TRUE(drawnAt(420));
    int cut = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const wxAuiNotebookPage& page = tabs->GetPage(i);
        const bool whole = page.rect.width >= natural[i];
        cut += whole ? 0 : 1;
        EXPECT_EQ(book->GetPageToolTip(i), whole ? wxString() : wxString(captions[i])) << captions[i];
        EXPECT_EQ(page.tooltip, book->GetPageToolTip(i)) << captions[i] << ": the row shows another tooltip";
    }
    EXPECT_GE(cut, 2) << "the row must cut captions";
    EXPECT_EQ(book->GetPageToolTip(3), wxString()) << "the short caption stays whole";

    ASSERT_TRUE(drawnAt(1900));
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(book->GetPageToolTip(i), wxString()) << captions[i] << " is whole again";
    }
}

// A group on screen widens when asked, the middle giving up the room, and never
// narrows that way; once the user has dragged its splitter, the width the user gave
// it stays, whatever is asked later.
TEST_F(DockingPanes, AGroupOnScreenWidensUnlessTheUserSizedIt) {
    ui::DockingPane* left = AddPane(1, nullptr);
    ui::DockingPane* middle = m_panes.CreatePane(2, wxRect(0, 0, 300, 300), ui::DockDirection::Right, left);
    middle->Attach(new wxPanel(m_frame.GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(200, 200)));
    m_panes.Realize();
    wxAuiNotebook* book = left->GetGroup()->book;
    ASSERT_NE(book, nullptr);
    const int opened = book->GetSize().x;
    const int body = m_frame.GetBody().GetWx()->GetClientSize().x;

    m_panes.WidenTo(left, opened + 120);
    m_panes.Realize();
    EXPECT_EQ(book->GetSize().x, opened + 120);
    EXPECT_LE(book->GetSize().x + middle->GetGroup()->book->GetSize().x, body) << "the groups overlap";
    m_panes.WidenTo(left, opened);
    m_panes.Realize();
    EXPECT_EQ(book->GetSize().x, opened + 120) << "the group narrowed";

    // The user drags the splitter at the group's right edge 60 pixels to the left.
    wxWindow* frameBody = m_frame.GetBody().GetWx();
    wxAuiManager* aui = wxAuiManager::GetManager(frameBody);
    ASSERT_NE(aui, nullptr);
    const int border = aui->GetArtProvider()->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
    const int sash = aui->GetArtProvider()->GetMetric(wxAUI_DOCKART_SASH_SIZE);
    const wxRect rect = aui->GetPane(book).rect;
    const wxPoint grip(rect.GetRight() + border + sash / 2 + 1, rect.y + rect.height / 2);
    const auto mouse = [&](wxEventType type, wxPoint at) {
        wxMouseEvent event(type);
        event.SetEventObject(frameBody);
        event.SetPosition(at);
        event.SetLeftDown(type != wxEVT_LEFT_UP);
        frameBody->GetEventHandler()->ProcessEvent(event);
    };
    mouse(wxEVT_LEFT_DOWN, grip);
    mouse(wxEVT_MOTION, grip - wxPoint(30, 0));
    mouse(wxEVT_MOTION, grip - wxPoint(60, 0));
    mouse(wxEVT_LEFT_UP, grip - wxPoint(60, 0));
    if (frameBody->HasCapture()) {
        frameBody->ReleaseMouse();
    }
    uitest::PumpUntil([] { return true; });
    const int dragged = book->GetSize().x;
    ASSERT_NEAR(dragged, opened + 60, 2) << "the drag did not size the group";
    m_panes.WidenTo(left, opened + 200);
    m_panes.Realize();
    EXPECT_EQ(book->GetSize().x, dragged) << "the width the user gave the group was not kept";
}

TEST_F(DockingPanes, TheBodyIsLaidOutOnlyWhenItsLayoutChanged) {
    ui::DockingPane* first = AddPane(1, nullptr);
    AddPane(2, first);
    m_panes.Realize();
    int layouts = 0;
    m_frame.GetBody().GetWx()->Bind(wxEVT_AUI_RENDER, [&layouts](wxAuiManagerEvent& event) {
        ++layouts;
        event.Skip();
    });
    m_panes.Realize();
    first->SetTabCaption(L"pane 1");  // as it was
    m_panes.Realize();
    EXPECT_EQ(layouts, 0) << "nothing changed";

    {
        const ui::DockingPaneManager::LayoutHold hold(m_panes);
        m_panes.ShowPane(first, true);
        first->SetTitle(L"another title");
        uitest::PumpUntil([&] { return true; });
        EXPECT_FALSE(first->GetWindow()->IsShown()) << "the layout waits for the hold";
    }
    EXPECT_TRUE(uitest::PumpUntil([&] { return first->GetWindow()->IsShownOnScreen(); }));
}

// What a hold kept back is laid out as the hold ends, before whatever its owner does
// next (a load ends its hold and the frame is painted): the panes shown under it
// are on show at once, and no paint of what they cover comes between.
TEST_F(DockingPanes, TheLayoutAHoldKeptBackFollowsAsTheHoldEnds) {
    ui::DockingPane* first = AddPane(1, nullptr);
    AddPane(2, first);
    m_panes.Realize();
    ASSERT_FALSE(first->GetWindow()->IsShown());
    {
        const ui::DockingPaneManager::LayoutHold hold(m_panes);
        m_panes.ShowPane(first, true);
    }
    EXPECT_TRUE(first->GetWindow()->IsShown()) << "laid out only at the next turn of the event loop";
    EXPECT_EQ(first->GetGroup()->book->GetCurrentPage(), first->GetWindow());
}

TEST_F(DockingPanes, TheBodyAndItsTabsAreLaidOutAgainOnlyWhenTheirSizeChanged) {
    ui::DockingPane* first = AddPane(1, nullptr);
    AddPane(2, first);
    first->Select();
    m_panes.Realize();
    wxWindow* page = first->GetWindow();
    int paints = 0;
    page->Bind(wxEVT_PAINT, [&paints, page](wxPaintEvent&) {
        wxPaintDC dc(page);
        ++paints;
    });
    page->Refresh();
    ASSERT_TRUE(uitest::PumpUntil([&] { return paints > 0; }));
    const auto settle = [] {
        for (int turn = 0; turn < 20; ++turn) {
            uitest::PumpUntil([] { return true; });
            wxMilliSleep(5);
        }
    };
    settle();

    struct Case {
        const char* what;
        wxWindow* window;
    };
    for (const Case& c : {Case{"the frame", m_frame.GetFrame()}, Case{"the body", m_frame.GetBody().GetWx()},
                          Case{"the tabs", first->GetGroup()->book}}) {
        paints = 0;
        c.window->SendSizeEvent();
        settle();
        EXPECT_EQ(paints, 0) << c.what << " at the size it has painted the pane again";
    }

    const wxSize before = page->GetSize();
    m_frame.GetFrame()->SetSize(1000, 760);
    EXPECT_TRUE(uitest::PumpUntil([&] { return page->GetSize() != before && paints > 0; }))
        << "a real resize lays the tabs out and paints them";
}

}  // namespace
