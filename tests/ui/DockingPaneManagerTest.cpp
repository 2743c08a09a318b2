// Docking panes on a real frame: a pane's window shows only in its tab (never where
// its owner made it), a click on a tab brings that pane to the front unless its tab
// may not be chosen, and the body is laid out only when the layout changed, once
// for a run of changes made under a hold, as the hold ends. A size event that brings the size the body
// and its tabs already have (the toolkit sends them once it has styled a new control)
// neither lays them out nor paints them again; a real resize does. A group on screen
// widens when asked, unless the user has sized it with its splitter. A pane destroyed
// in any state leaves its group's book holding only pages that live.
#include <algorithm>
#include <iterator>
#include <memory>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/aui/dockart.h>
#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "platform/ui/DockingPaneManager.h"
#include "platform/ui/Frame.h"
#include "platform/ui/OutOfSightRealize.h"
#include "platform/ui/ScrollingTabs.h"
#include "tests/ui/EventPump.h"
#include "tests/ui/TopLevelSize.h"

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
    // A press and release on a tab; settled, the program is idle afterwards and the
    // panes laid out.
    void ClickTab(ui::DockingPane* anyInGroup, int index, bool settle = true) {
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
        if (settle) {
            uitest::PumpUntil([&] { return true; });
            m_panes.Realize();
        }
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
    ASSERT_TRUE(uitest::ResizeTopLevel(*m_frame.GetFrame(), wxSize(1900, 700)));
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
    ASSERT_TRUE(uitest::ResizeTopLevel(*m_frame.GetFrame(), wxSize(needed + 60, 700)));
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

// A row too narrow for its captions (the trends of a restored frame): the tabs in
// view show their captions whole and the others none; the arrows at the row's end
// and the wheel over it bring each tab into view, and a pane brought to the front
// comes into view itself. Widened until every caption fits, the row shows them all.
TEST_F(DockingPanes, ARowTooNarrowScrollsWithEveryCaptionInViewWhole) {
    const wchar_t* captions[] = {L"Voltage & Current Trend", L"Power & Energy Trend", L"Unbalance Trend", L"Harmonic"};
    std::vector<ui::DockingPane*> panes;
    for (unsigned id = 1; id <= 4; ++id) {
        panes.push_back(AddPane(id, panes.empty() ? nullptr : panes.front()));
        panes.back()->SetTabCaption(captions[id - 1]);
    }
    panes.front()->Select();
    m_panes.Realize();
    wxAuiTabCtrl* tabs = TabsOf(panes.front());
    ASSERT_NE(tabs, nullptr);
    // The tabs as drawn now, in a frame of that width when one is given.
    const auto drawn = [&](int width) {
        if (width > 0) {
            EXPECT_TRUE(uitest::ResizeTopLevel(*m_frame.GetFrame(), wxSize(width, 700))) << width;
            m_panes.Realize();
        }
        for (std::size_t i = 0; i < 4; ++i) {
            tabs->GetPage(i).rect = wxRect(-1, -1, 1, 1);
        }
        tabs->Refresh();
        EXPECT_TRUE(uitest::PumpUntil([&] { return tabs->GetPage(0).rect != wxRect(-1, -1, 1, 1); }));
        std::vector<wxRect> rects;
        for (std::size_t i = 0; i < 4; ++i) {
            rects.push_back(tabs->GetPage(i).rect);
        }
        return rects;
    };
    std::vector<int> natural;
    for (const wxRect& tab : drawn(1900)) {
        natural.push_back(tab.width);
    }
    const std::vector<wxRect> narrow = drawn(420);
    ASSERT_LT(tabs->GetClientSize().x, std::accumulate(natural.begin(), natural.end(), 0)) << "the row holds all";
    // What the row shows: the tabs in view whole and left of the arrows.
    std::vector<bool> seen(4, false);
    const auto expectWhole = [&](const std::vector<wxRect>& rects) {
        int inView = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            if (rects[i].IsEmpty()) {
                EXPECT_FALSE(m_panes.TabScreenRect(i + 1).has_value()) << captions[i] << " is out of view";
                continue;
            }
            ++inView;
            seen[i] = true;
            EXPECT_EQ(rects[i].width, natural[i]) << "the tab \"" << captions[i] << "\" is cut";
            EXPECT_LE(rects[i].GetRight(), tabs->GetClientSize().x - 2 * ui::kTabArrowWidth) << captions[i];
        }
        EXPECT_GE(inView, 1);
        return inView;
    };
    EXPECT_LT(expectWhole(narrow), 4) << "every tab in view in a row too narrow";
    EXPECT_TRUE(seen[0]) << "the tab in front is in view";

    const auto mouse = [&](wxEventType type, int x, int rotation) {
        wxMouseEvent event(type);
        event.SetEventObject(tabs);
        event.SetPosition(wxPoint(x, tabs->GetClientSize().y / 2));
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        tabs->GetEventHandler()->ProcessEvent(event);
    };
    const int forward = tabs->GetClientSize().x - ui::kTabArrowWidth / 2;
    const int back = forward - ui::kTabArrowWidth;
    // Forward to the last tab: each tab comes into view on the way, the front stays.
    for (int click = 0; click < 4 && !seen[3]; ++click) {
        mouse(wxEVT_LEFT_DOWN, forward, 0);
        mouse(wxEVT_LEFT_UP, forward, 0);
        expectWhole(drawn(0));
    }
    EXPECT_EQ(seen, std::vector<bool>(4, true)) << "a tab the arrows never brought into view";
    EXPECT_TRUE(panes.front()->IsSelected()) << "a click on an arrow chose a tab";
    EXPECT_TRUE(drawn(0)[0].IsEmpty()) << "scrolled forward, the first tab is out of view";
    // The wheel turned up goes back to the first tab, the back arrow's clicks too.
    for (int turn = 0; turn < 4; ++turn) {
        mouse(wxEVT_MOUSEWHEEL, 40, 120);
    }
    EXPECT_FALSE(drawn(0)[0].IsEmpty()) << "the wheel did not bring the first tab back";
    mouse(wxEVT_MOUSEWHEEL, 40, -120);
    EXPECT_TRUE(drawn(0)[0].IsEmpty()) << "the wheel turned down did not scroll forward";
    mouse(wxEVT_LEFT_DOWN, back, 0);
    mouse(wxEVT_LEFT_UP, back, 0);
    EXPECT_FALSE(drawn(0)[0].IsEmpty()) << "the back arrow did not bring the first tab back";

    // A pane brought to the front comes into view, and a click on it keeps it there.
    panes[3]->Select();
    m_panes.Realize();
    ASSERT_FALSE(drawn(0)[3].IsEmpty()) << "the tab in front is out of view";
    expectWhole(drawn(0));
    ClickTab(panes.front(), 3);
    EXPECT_TRUE(panes[3]->IsSelected());

    const std::vector<wxRect> wide = drawn(1900);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(wide[i].width, natural[i]) << captions[i] << " is not in view in a row that holds all";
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

// Another tab brought to the front changes the group's caption alone: the body is
// not laid out and drawn all over for it (the caption alone is drawn again).
TEST_F(DockingPanes, ANewCaptionAloneIsDrawnWithoutLayingTheBodyOut) {
    ui::DockingPane* first = AddPane(1, nullptr);
    ui::DockingPane* second = AddPane(2, first);
    first->Select();
    m_panes.Realize();
    uitest::PumpUntil([&] { return first->GetWindow()->IsShownOnScreen(); });
    wxWindow* body = m_frame.GetBody().GetWx();
    int layouts = 0;
    body->Bind(wxEVT_AUI_RENDER, [&layouts](wxAuiManagerEvent& event) {
        ++layouts;
        event.Skip();
    });
    second->Select();
    m_panes.Realize();
    EXPECT_EQ(layouts, 0) << "the body was laid out for a caption";
    wxAuiManager* aui = wxAuiManager::GetManager(body);
    ASSERT_NE(aui, nullptr);
    EXPECT_EQ(aui->GetPane(first->GetGroup()->book).caption, wxString(L"title 2"));
    EXPECT_EQ(first->GetGroup()->book->GetCurrentPage(), second->GetWindow());
}

// A pane shown without a window asks the frame for it when its page is needed. A
// click on its tab takes the window in at once: the tab shows it when the click has
// been handled, in the frame drawn next, with no empty page meanwhile and no second
// layout after it.
TEST_F(DockingPanes, AClickOnATabWhoseWindowWaitsShowsThatWindowAtOnce) {
    ui::DockingPane* first = AddPane(1, nullptr);
    ui::DockingPane* waiting = m_panes.CreatePane(2, wxRect(0, 0, 300, 300), ui::DockDirection::Left, nullptr);
    m_panes.AttachPane(waiting, first);
    waiting->SetTabCaption(L"pane 2");
    wxWindow* window = new wxPanel(m_frame.GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(200, 200));
    window->Hide();
    int asked = 0;
    m_frame.OnMessage(ui::kMsgDockingPaneNotify, [&](ui::WParam code, ui::LParam data) -> ui::LResult {
        auto* pane = reinterpret_cast<ui::DockingPane*>(data);
        if (code == static_cast<ui::WParam>(ui::kDockNotifyShowWindow) && pane == waiting) {
            ++asked;
            // Given only once its tab is in front, as views made ahead are.
            if (pane->IsSelected()) {
                pane->Attach(window);
            }
        }
        return 1;
    });
    first->Select();
    m_panes.Realize();
    ASSERT_EQ(waiting->GetWindow(), nullptr);
    wxAuiNotebook* book = first->GetGroup()->book;
    ASSERT_EQ(book->GetPageCount(), 2u);
    const wxWeakRef<wxWindow> emptyPage = book->GetPage(1);
    const int asksBefore = asked;

    wxAuiTabCtrl* tabs = TabsOf(first);
    ASSERT_NE(tabs, nullptr);
    tabs->Refresh();
    ASSERT_TRUE(uitest::PumpUntil([&] { return !tabs->GetPage(1).rect.IsEmpty(); }));
    const wxRect tab = tabs->GetPage(1).rect;
    int layouts = 0;
    m_frame.GetBody().GetWx()->Bind(wxEVT_AUI_RENDER, [&layouts](wxAuiManagerEvent& event) {
        ++layouts;
        event.Skip();
    });
    for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetEventObject(tabs);
        event.SetPosition(wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2));
        tabs->GetEventHandler()->ProcessEvent(event);
    }
    EXPECT_TRUE(waiting->IsSelected());
    EXPECT_EQ(waiting->GetWindow(), window);
    EXPECT_EQ(book->GetCurrentPage(), window) << "the tab showed an empty page";
    EXPECT_FALSE(window->GTKShowFromOnIdle()) << "the window showed only once the program was idle";
    EXPECT_EQ(book->GetPageText(1), wxString(L"pane 2"));
    EXPECT_EQ(asked, asksBefore + 1);
    EXPECT_EQ(layouts, 0) << "the body was laid out for a page of its book";
    EXPECT_TRUE(uitest::PumpUntil([&] { return window->IsShownOnScreen(); }));
    EXPECT_TRUE(uitest::PumpUntil([&] { return !emptyPage; })) << "the empty page stayed";
    m_panes.Realize();
    EXPECT_EQ(book->GetCurrentPage(), window);
    EXPECT_EQ(book->GetPageCount(), 2u);
}

// What a hold kept back is laid out as the hold ends, before whatever its owner does
// next (a load ends its hold and the frame is painted): the panes shown under it
// are on show at once, and no paint of what they cover comes between.
// A window made ahead for a pane behind waits hidden in its group's book, as large as
// the page in front. When its tab takes it, it keeps what the toolkit made of it
// there (a move to another parent would lose it); one still waiting outlives the
// book when the group goes.
TEST_F(DockingPanes, AWindowParkedForAPaneWaitsInItsBookAndKeepsItsNativeParts) {
    ui::DockingPane* first = AddPane(1, nullptr);
    ui::DockingPane* waiting = m_panes.CreatePane(2, wxRect(0, 0, 300, 300), ui::DockDirection::Left, nullptr);
    m_panes.AttachPane(waiting, first);
    waiting->SetTitle(L"waiting");
    ui::DockingPane* later = m_panes.CreatePane(3, wxRect(0, 0, 300, 300), ui::DockDirection::Left, nullptr);
    m_panes.AttachPane(later, first);
    first->Select();
    m_panes.Realize();
    ASSERT_TRUE(uitest::PumpUntil([&] { return first->GetWindow()->IsShownOnScreen(); }));
    wxAuiNotebook* book = first->GetGroup()->book;
    const auto madeAhead = [this] {
        auto* window = new wxPanel(m_frame.GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(200, 200));
        const wxString items[] = {"one", "two"};
        new wxListBox(window, wxID_ANY, wxPoint(0, 0), wxSize(100, 80), 2, items);
        return window;
    };

    wxPanel* window = madeAhead();
    m_panes.ParkForPane(*window, *waiting);
    EXPECT_EQ(window->GetParent(), book);
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(window->GetSize(), book->GetCurrentPage()->GetSize());
    ASSERT_TRUE(ui::RealizeOutOfSight(*window));
    waiting->Attach(window);
    m_panes.Realize();
    EXPECT_EQ(book->GetPageIndex(window), 1);
    EXPECT_FALSE(ui::RealizeOutOfSight(*window)) << "the window lost what the toolkit made of it";
    // The click shows the window and the group's caption in the frame drawn next, not
    // in one after the program was idle.
    ClickTab(first, 1, false);
    EXPECT_FALSE(window->GTKShowFromOnIdle()) << "the window showed only once the program was idle";
    wxAuiManager* aui = wxAuiManager::GetManager(m_frame.GetBody().GetWx());
    ASSERT_NE(aui, nullptr);
    EXPECT_EQ(aui->GetPane(book).caption, wxString(L"waiting")) << "the caption followed only later";
    EXPECT_TRUE(uitest::PumpUntil([&] { return window->IsShownOnScreen(); }));

    const wxWeakRef<wxPanel> parked = madeAhead();
    m_panes.ParkForPane(*parked, *later);
    for (ui::DockingPane* pane : {first, waiting, later}) {
        m_panes.DestroyPane(pane);
    }
    uitest::PumpUntil([] { return true; });
    ASSERT_TRUE(parked) << "the window went with the book";
    EXPECT_EQ(parked->GetParent(), m_frame.GetBody().GetWx());
    EXPECT_FALSE(parked->IsShown());
}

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

// A pane is destroyed in each state it can be in (its empty page or its view in
// front or behind, a view attached since its empty page was shown, closed before or
// after the layout followed, its group floating): the book keeps the other panes'
// pages, each a live window, and goes on laying out, taking pages away and closing
// with the frame. The destroyed pane's view is left hidden in the body.
TEST_F(DockingPanes, APaneDestroyedInAnyStateLeavesItsBookOnlyLivePages) {
    enum class Before { Nothing, Select, AttachView, Close, CloseAndLayOut, Float };
    struct Case {
        const char* what;
        bool withView;  // its view attached before the book showed it
        Before before;
    };
    const Case cases[] = {
        {"its empty page behind", false, Before::Nothing},
        {"its empty page in front", false, Before::Select},
        {"its view behind", true, Before::Nothing},
        {"its view in front", true, Before::Select},
        {"a view attached in place of its empty page", false, Before::AttachView},
        {"its empty page closed, not yet laid out", false, Before::Close},
        {"its empty page closed and laid out", false, Before::CloseAndLayOut},
        {"its empty page in a floating group", false, Before::Float},
    };
    wxWindow* body = m_frame.GetBody().GetWx();
    wxAuiManager* aui = wxAuiManager::GetManager(body);
    ASSERT_NE(aui, nullptr);
    unsigned nextId = 1;
    std::size_t booksGone = 0;
    int activated = 0;
    m_frame.OnMessage(ui::kMsgDockingPaneNotify, [&activated](ui::WParam code, ui::LParam data) -> ui::LResult {
        activated += code == static_cast<ui::WParam>(ui::kDockNotifyAction) &&
                     reinterpret_cast<ui::DockingPaneAction*>(data)->action == ui::kPaneActionActivated;
        return 1;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::DockingPane* viewed = AddPane(nextId++, nullptr);
        ui::DockingPane* doomed = m_panes.CreatePane(nextId++, wxRect(0, 0, 300, 300), ui::DockDirection::Left, nullptr);
        m_panes.AttachPane(doomed, viewed);
        ui::DockingPane* empty = m_panes.CreatePane(nextId++, wxRect(0, 0, 300, 300), ui::DockDirection::Left, nullptr);
        m_panes.AttachPane(empty, viewed);
        empty->SetTabCaption(L"empty " + std::to_wstring(empty->GetId()));
        wxWindow* view = nullptr;
        if (c.withView) {
            view = new wxPanel(m_frame.GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(200, 200));
            doomed->Attach(view);
        }
        viewed->Select();
        m_panes.Realize();
        wxAuiNotebook* book = viewed->GetGroup()->book;
        ASSERT_NE(book, nullptr);
        ASSERT_EQ(book->GetPageCount(), 3u);
        book->Bind(wxEVT_DESTROY, [&booksGone, book](wxWindowDestroyEvent& event) {
            event.Skip();
            booksGone += event.GetEventObject() == book ? 1 : 0;
        });
        switch (c.before) {
        case Before::Nothing:
            break;
        case Before::Select:
            doomed->Select();
            m_panes.Realize();
            ASSERT_EQ(book->GetSelection(), 1);
            break;
        case Before::AttachView:
            view = new wxPanel(m_frame.GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(200, 200));
            doomed->Attach(view);
            ASSERT_EQ(book->GetPageIndex(view), wxNOT_FOUND);
            break;
        case Before::Close:
            doomed->Close();
            break;
        case Before::CloseAndLayOut:
            doomed->Close();
            m_panes.Realize();
            ASSERT_EQ(book->GetPageCount(), 2u);
            break;
        case Before::Float:
            aui->GetPane(book).Float();
            aui->Update();
            m_panes.Realize();
            ASSERT_TRUE(aui->GetPane(book).IsFloating());
            break;
        }

        const unsigned doomedId = doomed->GetId();
        activated = 0;
        m_panes.DestroyPane(doomed);
        EXPECT_EQ(activated, 0) << "the book's next page in front is no choice of the user's";
        EXPECT_EQ(m_panes.FindPane(doomedId), nullptr);
        EXPECT_EQ(book->GetPageCount(), 2u);
        m_panes.Realize();
        ASSERT_EQ(book->GetPageCount(), 2u);
        EXPECT_EQ(book->GetPage(0), viewed->GetWindow());
        for (size_t page = 0; page < book->GetPageCount(); ++page) {
            wxWindow* window = book->GetPage(page);
            EXPECT_EQ(window->GetParent(), book) << "page " << page;
            EXPECT_EQ(book->GetPageText(page), wxString(page == 0 ? viewed->GetTabCaption() : empty->GetTabCaption()));
        }
        if (view != nullptr) {
            EXPECT_FALSE(view->IsShown());
            EXPECT_EQ(view->GetParent(), body) << "the view is left in the body for its owner";
        }
        // The book shows what is left, takes a page away and lays out again.
        body->Refresh();
        uitest::PumpUntil([] { return true; });
        empty->Select();
        m_panes.Realize();
        EXPECT_EQ(book->GetCurrentPage(), book->GetPage(1));
        m_panes.DestroyPane(empty);
        m_panes.Realize();
        ASSERT_EQ(book->GetPageCount(), 1u);
        EXPECT_EQ(book->GetCurrentPage(), viewed->GetWindow());
        delete view;
    }
    // The frame takes the books with it, and the manager what is left.
    m_frame.DestroyWindow();
    EXPECT_TRUE(uitest::PumpUntil([&] {
        wxTheApp->ProcessIdle();
        return booksGone == std::size(cases);
    }));
}

}  // namespace
