#pragma once
// Docking panes around a frame's client area, on wxAUI. Panes are kept by id in
// groups; a group shows its shown panes as tabs (at the top) under a caption that
// carries the front pane's title, and docks along a side of the frame's body or
// fills what the sides leave. With the client hidden, the shown groups fill the
// body and the client area appears only while no pane is shown.
//
// The manager's state (panes, groups, front panes, what is shown) changes at once
// with every call; the windows follow at the next turn of the event loop, or at
// once with Realize, so that a run of calls is laid out once. A window attached to
// a pane is taken out of sight at once, wherever it was made, and shows only in its
// pane's tab.
//
// The frame hears of the panes through kMsgDockingPaneNotify, sent with a code in
// wParam and, in lParam, the pane or an action record that lives while the send
// runs:
//   kDockNotifyShowWindow  a pane is about to be shown without a window (lParam:
//                          the DockingPane); attaching one now shows it at once;
//   kDockNotifyPaneClosed  the user closed a pane with its caption's close button
//                          (lParam: the DockingPane, closed by then);
//   kDockNotifyAction      (lParam: DockingPaneAction) kPaneActionActivated when a
//                          pane became the active one (selected by the program or
//                          the user, or the focus went into it), and
//                          kPaneActionDragging when a group appears: setting
//                          cancel keeps the user from dragging its panes about.
//
// The panes usually dock around a frame's client area; any window can hold them,
// with a client window of its own (InstallDockingPanes with a site).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/wupdlock.h>

#include "platform/gfx/Color.h"
#include "platform/ui/DockLayout.h"
#include "platform/ui/DockTheme.h"
#include "platform/ui/DockingPane.h"

class wxAuiManager;
class wxAuiNotebook;
class wxWindow;
class wxBitmap;

namespace ui {

class AuiDocks;
class Frame;
class Window;

inline constexpr unsigned kMsgDockingPaneNotify = 0x2AAD;
inline constexpr int kDockNotifyShowWindow = 1;
inline constexpr int kDockNotifyPaneClosed = 3;
inline constexpr int kDockNotifyAction = 4;
inline constexpr int kPaneActionActivated = 14;
inline constexpr int kPaneActionDragging = 17;

struct DockingPaneAction {
    int action = 0;
    int cancel = 0;
    DockingPane* pane = nullptr;  // the activated pane; for dragging, the group's first pane
};

enum class DockDirection { Left, Right, Top, Bottom };

// A group of panes shown as tabs; internal to the manager but named by panes.
struct DockGroup {
    DockPlace place = DockPlace::Left;
    wxSize bestSize{200, 200};
    std::vector<DockingPane*> panes;  // every member, in tab order
    DockingPane* selected = nullptr;
    bool movable = true;
    wxAuiNotebook* book = nullptr;
    std::string name;  // the wxAUI pane's name
    bool tabRowHidden = false;
};

class DockingPaneManager {
public:
    DockingPaneManager();
    ~DockingPaneManager();
    DockingPaneManager(const DockingPaneManager&) = delete;
    DockingPaneManager& operator=(const DockingPaneManager&) = delete;

    // Takes over the frame's body: its client area becomes the middle, panes dock
    // around it. False when the frame has no window or panes are installed already.
    bool InstallDockingPanes(Frame& site);
    // The same in any window: the panes dock inside `body` around `client` (a child
    // of body), and the site hears of them.
    bool InstallDockingPanes(Window& site, Window& body, Window& client);
    // The site is going: from now on nothing is laid out and the site hears nothing
    // (windows still leave their tabs as their owners destroy them).
    void ReleaseSite();
    void SetTheme(std::shared_ptr<DockTheme> theme);
    void HideClient(bool hide);
    // A group of one pane shows no row of tabs, its caption naming it (panes that
    // are never grouped); by default every group shows its tabs.
    void HideLonePaneTabs();
    // Docked groups open at the size they ask for, however much of the body that
    // is: by default one takes at most a third of the body's height or width, which
    // squeezes the groups of a body made as tall as all of them together (a column
    // that scrolls) while it grows.
    void LetDocksTakeTheirSize();
    // The picture is a strip of square images (as wide as it is high), one per id
    // in order; pixels of the key colour are transparent. A pane whose id is among
    // them shows its image in its tab.
    void SetIcons(int picture, const std::vector<unsigned>& ids, gfx::Color transparent);

    // A new shown pane in a group of its own: along the direction's side, or, with
    // a neighbour, beside the neighbour's group (to its right it fills what the
    // sides leave). Null when the id exists already or panes are not installed.
    DockingPane* CreatePane(unsigned id, const wxRect& rect, DockDirection direction, DockingPane* neighbour);
    // Moves the pane into the target's group as its last tab; a pane attached to
    // itself or to its own group stays where it is.
    void AttachPane(DockingPane* pane, DockingPane* target);
    DockingPane* FindPane(unsigned id) const;
    // The pane's group opens at least this wide when it first shows (this high, for a
    // group along the top or bottom); a group already on screen keeps what it has.
    void OpenAtLeast(DockingPane* pane, int size);
    // The same for a group on screen too: it widens now (grows, along the top or
    // bottom), the body's middle giving up the room. A group the user has sized
    // with its splitter keeps the size the user gave it; no group is made smaller.
    void WidenTo(DockingPane* pane, int size);
    // The width a row of tabs with these captions needs to show each whole.
    int TabRowWidth(const std::vector<std::wstring>& captions) const;
    // Takes the pane away for good; its window (not the manager's) is left hidden
    // in the body, for its owner to destroy.
    void DestroyPane(DockingPane* pane);
    // Keeps a window made ahead for a pane that is not in front out of sight in the
    // book of the pane's group (in the body while the group has none), as large as
    // the page in front: attached when its tab comes to the front, it is not laid out
    // again unless the page's size changed, and keeps what the toolkit made of it
    // (RealizeOutOfSight), which a move to another parent would lose.
    void ParkForPane(wxWindow& window, const DockingPane& pane);
    // Called with a group's front pane and its caption's rectangle (in the body's
    // pixels) each time the caption is drawn, so that the program can put windows
    // of its own into the caption.
    using CaptionHook = std::function<void(DockingPane& pane, const wxRect& caption)>;
    void SetCaptionHook(CaptionHook hook) { m_captionHook = std::move(hook); }
    // Shows a closed pane again in its group (brought to the front when asked).
    void ShowPane(DockingPane* pane, bool select);
    bool IsPaneSelected(unsigned id) const;
    // Where the pane's tab is on the screen while its group shows, for whatever
    // clicks it as the user does (the benchmarks); nothing otherwise.
    std::optional<wxRect> TabScreenRect(unsigned id) const;
    void CloseAll();
    std::size_t GetPaneCount() const { return m_panes.size(); }
    DockingPane* GetActivePane() const { return m_active; }

    DockLayout GetLayout() const;
    // Replaces every pane by the layout's, made without windows and not active.
    void SetLayout(const DockLayout& layout);
    // Under the name in the user's profile.
    bool SaveLayout(const std::wstring& name) const;
    // Nothing when no layout is stored under the name (the reason left empty) or
    // when it cannot be read (the reason said).
    static std::optional<DockLayout> LoadLayout(const std::wstring& name, std::wstring& problem);

    // Lays the windows out now.
    void Realize();
    // While one lives, changes wait: the windows follow once, when the last hold
    // ends (a load that shows, closes and captions many panes lays them out once).
    class LayoutHold {
    public:
        explicit LayoutHold(DockingPaneManager& manager);
        ~LayoutHold();
        LayoutHold(const LayoutHold&) = delete;
        LayoutHold& operator=(const LayoutHold&) = delete;

    private:
        DockingPaneManager& m_manager;
    };
    bool IsClientShown() const;
    // The group's wxAUI pane is shown and takes what the sides leave.
    bool IsFilling(const DockGroup& group) const;

private:
    friend class DockingPane;
    class TabArt;
    class CaptionArt;

    void Changed();
    // Realize but for DropEmptyPages, which must wait while a book may still hold
    // one of them (a click on its tab).
    void LayOut();
    // The empty pages of panes that got their windows go.
    void DropEmptyPages();
    void Activate(DockingPane* pane);
    void SendAction(DockingPaneAction& action);
    DockGroup* NewGroup(DockPlace place, const wxSize& best);
    void RemoveFromGroup(DockingPane* pane);
    // What realizing a group changed around its book: nothing (its pages, which
    // the book lays out itself), its caption alone, or what the body is laid out by
    // (the book made, its place, size limits, buttons or row of tabs).
    enum class GroupChange { None, Caption, Layout };
    // Holds the body's paints from a layout's first change to its end, so that the
    // body is drawn once, when it is all laid out. A layout that changes nothing (a
    // tab brought to the front) holds nothing: the body's release sizes every page of
    // its books again and draws all of it.
    class BodyPaints {
    public:
        explicit BodyPaints(wxWindow& body) : m_body(body) {}
        void Hold();

    private:
        wxWindow& m_body;
        std::optional<wxWindowUpdateLocker> m_held;
    };
    GroupChange RealizeGroup(DockGroup& group, BodyPaints& paints);
    // Puts a pane's window out of sight in the body until a tab shows it (one
    // parked in a book stays there).
    void Park(wxWindow* window);
    bool IsBook(const wxWindow* window) const;
    // A page of the book (a pane's window or its empty page) leaves it for the body,
    // out of sight; a window that is no page of it is left as it is.
    void TakeOutOfBook(wxAuiNotebook& book, wxWindow* window);
    wxWindow* PageOf(DockingPane& pane);
    void WindowGoing(wxWindow* window);
    DockingPane* PaneOfPage(const wxAuiNotebook* book, int page) const;
    void BindBook(DockGroup& group);
    const wxBitmap* IconOf(unsigned id) const;

    Window* m_site = nullptr;
    CaptionHook m_captionHook;
    std::unique_ptr<AuiDocks> m_aui;
    std::shared_ptr<DockTheme> m_theme;
    bool m_hideClient = false;
    bool m_hideLonePaneTabs = false;
    std::vector<std::unique_ptr<DockingPane>> m_panes;
    std::vector<std::unique_ptr<DockGroup>> m_groups;
    std::map<unsigned, wxWindow*> m_placeholders;
    std::map<unsigned, wxBitmap> m_icons;
    DockingPane* m_active = nullptr;
    int m_nextGroup = 1;
    bool m_pending = false;
    bool m_realizing = false;
    bool m_layoutStale = false;  // the body must be laid out again whatever the groups say
    bool m_released = false;
    DockingPane* m_pageAsked = nullptr;  // whose page the site is asked for (PageOf)
    int m_holds = 0;
    // What queued layouts capture, so that one arriving after the manager went does nothing.
    std::shared_ptr<DockingPaneManager*> m_self;
};

}  // namespace ui
