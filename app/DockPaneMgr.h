#pragma once
// CDockPaneMgr: the one place where the record panes (ids 40001 to 40012) are
// created, shown, selected, closed, captioned and saved. A pane is made on its
// first ShowPane; its view is the one the view's area registered with
// ui::RegisterPaneView (an empty placeholder view until then). The controller
// reaches the view through IObserverViewBase: an event pane's view is made with
// its pane and bound itself; a trend pane (40006 to 40012) is bound through its
// CPaneObserver, and its view is made when its tab first comes to the front (after
// every change of the panes in front, or UpdateFrontViews), where it also takes
// the load it missed while its tab was hidden; after a load, the trend tabs behind
// the one in front get both ahead of time, when the program is idle
// (PrepareHiddenViews). Panes come in three tab groups:
// the event lists on the left (40001, 40004), the waveform and field-data views
// beside them (40002, 40003, 40005) and the trend and histogram views below those
// (40006 to 40012). Tabs sit at the top and the panes fill the frame: the client
// area (the start page) shows only while no pane is shown.
//
// The layout is saved under "NormalLayout" when the frame closes and put back by
// RestoreLayout at the next start: the same panes in the same groups and places,
// every one closed until data show it (the start page shows meanwhile), with their
// views made only when they are asked for.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/IdleSteps.h"
#include "app/PaneObserver.h"
#include "platform/ui/DockingPaneManager.h"
#include "platform/ui/Message.h"
#include "terminal/PaneManager.h"
#include "views/ObserverView.h"

namespace ui {
class Frame;
class Window;
}  // namespace ui

class CDockPaneMgr : public IPaneManager {
public:
    static constexpr std::uint32_t kFirstPane = 40001;
    static constexpr std::uint32_t kLastPane = 40012;
    static constexpr const wchar_t* kLayoutName = L"NormalLayout";

    CDockPaneMgr();
    ~CDockPaneMgr() override;

    // Installs the panes in the frame and gives them the program's look; 1.
    int Install(ui::Frame* frame);

    IObserverViewBase* ShowPane(std::uint32_t id) override;
    int SelectPane(std::uint32_t id) override;
    void ClosePane(std::uint32_t id) override;
    // 1 when there is no such pane or it is closed; else 0.
    int IsPaneHidden(std::uint32_t id) const;
    // 1, or 0 when there is no such pane.
    int SetPaneCaption(std::uint32_t id, const std::wstring& text);
    // The views whose data can be exported as a table (40002, 40003 and 40006 to
    // 40011): the one the user activated last when its pane is in front, else the
    // first of them in front in this order; null when none is (or its view is not
    // made yet).
    IObserverView* GetActiveObserver() const;
    // The caption of the view in front that the user chose last, when it has no
    // table to export (the harmonic histogram), or of a view in front when none
    // there has one (empty when no view is in front at all); nothing when a view
    // with a table is there to export.
    std::optional<std::wstring> FrontViewWithoutTable() const;
    // The captions of the views that export tables, in the order of the panes.
    static std::vector<std::wstring> TableViewNames();
    // The event list in front widens its pane to what it needs (FitEventPane), and
    // each trend pane in front gets its view, made now if it has none, and the view
    // the load it missed; the load waits while a busy job runs (the models may be
    // loading), until the next call. Runs by itself after every change of the panes
    // in front.
    void UpdateFrontViews();
    // Once the trend view in front has painted, each trend tab behind it gets its
    // view, made out of sight at the size of the page it will show in, and the load
    // it missed, a view or a piece of a load at a time when the program is idle
    // (CIdleSteps; a view that takes its load in pieces, ILoadInSteps, reads a few
    // milliseconds of it a piece). A view made before the load waits hidden in its
    // tab from the load on, one made after it hidden in its tab's book (where it
    // draws nothing meanwhile), and last the native parts of each are made there:
    // bringing the tab to the front then only shows it, and a tab brought to the
    // front halfway takes the rest of its load alone. Stops by itself when every tab
    // is ready, and at StopPreparing, CloseAll and when the views go. A made view
    // whose pieces set work off on a thread of their own takes its first pieces at
    // once, before the views in front are drawn.
    void PrepareHiddenViews();
    // Once the frame has painted after the program started, the panes a load shows
    // are made, closed, with the views of the event panes, a pane at a time when the
    // program is idle (CIdleSteps): the first load then only shows them, where making
    // them (the transient records' waveform viewers above all) held it up. Stops as
    // PrepareHiddenViews does, and at the start of a load.
    void PrepareLoadPanes();
    void StopPreparing();
    bool IsPreparing() const { return m_Preparation.IsRunning(); }
    int SaveLayout();
    void CloseAll();
    // The frame's handler of ui::kMsgDockingPaneNotify; 1 when handled.
    ui::LResult OnPaneNotify(ui::WParam code, ui::LParam data);
    // Which of the right-hand panes may be used goes with the event list that was
    // activated: the waveform panes with 40001, the field data with 40004.
    void SwitchPaneGroup(std::uint32_t id);

    // Puts back the arrangement saved under kLayoutName, every pane closed. False
    // when none is saved (the reason left empty) or it does not describe these panes
    // (the reason said); nothing changes then.
    bool RestoreLayout(std::wstring& problem);

    ui::DockingPaneManager& GetManager() { return m_Manager; }
    // The view made for the pane; null before its first showing (for a trend pane,
    // before its tab first came to the front).
    ui::Window* GetView(std::uint32_t id) const;
    // What the controller binds for a trend pane; null for other panes and before
    // the pane's first showing.
    CPaneObserver* GetPaneObserver(std::uint32_t id) const;

private:
    ui::DockingPane* Find(std::uint32_t id) const { return m_Manager.FindPane(id); }
    void Describe(ui::DockingPane& pane) const;
    // `attach`: the pane shows the view now; else the view waits out of sight until
    // its tab comes to the front.
    ui::Window* MakeView(ui::DockingPane& pane, bool attach = true);
    // One step of PrepareHiddenViews; false when nothing is left to prepare.
    bool PrepareNextHiddenView();
    // One step of PrepareLoadPanes; false when nothing is left to prepare.
    bool PrepareNextLoadPane();
    // A new pane, shown, in the place and the group a load gives it.
    ui::DockingPane* NewPane(std::uint32_t id);
    // A hidden window in the frame, made on first asking, that views made ahead are
    // made in; null when it cannot be made.
    ui::Window* Cradle();
    // A view that tells the width its texts need widens its pane's group before the
    // group first shows.
    void OpenWideEnough(ui::DockingPane& pane, const ui::Window& view);
    // The group of an event list may be made as wide as the widest its lists asked for.
    void AllowListWidth(std::uint32_t paneId, int preferred);
    // The event list in front widens its group to what its texts need, within the
    // share of the frame the event lists may take (the trends beside them keep the
    // rest); the group does not narrow for a list that needs less, nor change a
    // width the user gave it.
    void FitEventPane();
    IObserverViewBase* ObserverOf(std::uint32_t id) const;
    // The trend pane's observer, made on first asking.
    CPaneObserver& PaneObserver(std::uint32_t id);
    // UpdateFrontViews at the next turn of the event loop, once however often asked.
    void ScheduleFrontViews();
    // Every view goes; the observers let go of them first.
    void DropViews();

    ui::Frame* m_pFrame = nullptr;
    ui::DockingPaneManager m_Manager;
    std::unique_ptr<ui::Window> m_Cradle;
    std::map<std::uint32_t, std::unique_ptr<ui::Window>> m_Views;
    std::map<std::uint32_t, std::unique_ptr<CPaneObserver>> m_Observers;
    CIdleSteps m_Preparation;
    // The trend tab last brought to the front.
    std::uint32_t m_FrontTrend = 0;
    bool m_FrontViewsQueued = false;
    bool m_UpdatingFrontViews = false;
    // The widest an event list asked to be, which its group may be made.
    int m_WidestList = 0;
    // The event list in front, its group shown again but not laid out yet, is fitted
    // again at the next turn (once for each showing).
    bool m_RefitAsked = false;
    // What queued calls capture, so that one arriving after the manager went does nothing.
    std::shared_ptr<CDockPaneMgr*> m_Self;
};
