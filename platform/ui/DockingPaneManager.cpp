/*
 * Keeps docking panes in groups around a client window and shows them through wxAUI, with one
 * notebook for a group once it has a shown pane. Calls on panes and groups mostly just record the
 * new state and ask for a layout, which is queued once however many calls follow; the layout then
 * compares books, pages and pane settings with that state and touches what differs. The site
 * window is told of events and asked for missing windows by messages, whose handlers run before
 * the sender goes on. Event handlers, queued work and drawing objects reach the manager through a
 * shared pointer to its own address, which its destructor clears. The docks must be installed
 * before panes can be created.
 */
#include "platform/ui/DockingPaneManager.h"

#include <algorithm>
#include <map>
#include <utility>

#include <wx/aui/auibook.h>
#include <wx/aui/dockart.h>
#include <wx/aui/framemanager.h>
#include <wx/dc.h>
#include <wx/panel.h>
#include <wx/wupdlock.h>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/PictureStore.h"
#include "platform/ui/AuiDocks.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Profile.h"
#include "platform/ui/ResizeOnlyLayout.h"
#include "platform/ui/ScrollingTabs.h"

namespace ui {
namespace {

constexpr const wchar_t* kLayoutKey = L"Layout";
// The client's name among the toolkit's panes; the layout looks it up by this name to show or hide
// it.
constexpr const char* kClientName = "client";
// Left free on both sides of a tab's content, and added once to the text height for the height of
// the tab.
constexpr int kTabPadding = 10;
constexpr int kIconGap = 4;
constexpr int kTabArrowHeight = 8;  // a tab row arrow's height
constexpr int kCaptionPadding = 3;

wxColour ToWx(gfx::Color color) { return wxColour(color.r, color.g, color.b); }

// Used where no theme is set, both for drawing and for measuring, so that widths match what is
// drawn.
gfx::Font DefaultTabFont() {
    gfx::Font font;
    font.height = -12;
    return font;
}

}  // namespace

// Tabs drawn through the theme: the strip behind them, each tab's background by
// its state (a pane whose tab may not be chosen shows disabled) and its caption,
// whole. A row too narrow for every caption scrolls (ScrollingTabs): its tabs and
// arrows stand where the row's layout puts them.
class DockingPaneManager::TabArt : public wxAuiGenericTabArt {
public:
    // Holds a pointer to the manager's pointer rather than to the manager: art can be used after
    // the manager has gone, and then finds null and draws plainly.
    explicit TabArt(std::shared_ptr<DockingPaneManager*> owner) : m_owner(std::move(owner)) {}

    // A clone shares the owner but starts with no measured captions of its own.
    wxAuiTabArt* Clone() override { return new TabArt(m_owner); }

    void DrawBorder(wxDC&, wxWindow*, const wxRect&) override {}

    void DrawBackground(wxDC& dc, wxWindow* window, const wxRect& rect) override {
        // A window that is not a row of tabs has no row layout, so it gets the background without
        // arrows.
        auto* tabs = dynamic_cast<wxAuiTabCtrl*>(window);
        const std::optional<TabRowLayout> row =
            tabs != nullptr ? std::optional(ShownTabRow(*tabs, NaturalWidths(*tabs))) : std::nullopt;
        // Drawing inside the callback uses coordinates that start at the rectangle's own corner,
        // hence the area at 0, 0.
        PaintThrough(dc, rect, [this, &rect, &row](gfx::Context& context) {
            const gfx::Rect area = gfx::Rect::FromSize(0, 0, rect.width, rect.height);
            if (DockTheme* theme = Theme()) {
                theme->FillTabArea(context, area);
            } else {
                context.FillRect(area, gfx::Brush(gfx::Color{240, 240, 240}));
            }
            // The arrows are painted as part of the background, at the places ShownTabRow keeps
            // for them, and only while the row is too narrow for its tabs.
            if (row && row->scrolls) {
                DrawArrow(context, row->back, rect.height, -1, row->canGoBack);
                DrawArrow(context, row->forward, rect.height, 1, row->canGoForward);
            }
        });
    }

    wxSize GetTabSize(wxDC&, wxWindow*, const wxString& caption, const wxBitmapBundle& bitmap, bool, int,
                      int* xExtent) override {
        const int width = NaturalWidth(caption, bitmap);
        *xExtent = width;
        // The text height loses its fraction before the padding is added: 15.6 gives 15 + 10 = 25.
        return wxSize(width, static_cast<int>(CaptionExtent(caption.ToStdWstring()).height) + kTabPadding);
    }

    // Each tab's whole width, in the row's order.
    std::vector<int> NaturalWidths(wxAuiTabCtrl& tabs) {
        // The row's layout depends on all the tabs together, so even those out of view are
        // measured.
        std::vector<int> widths;
        const wxAuiNotebookPageArray& pages = tabs.GetPages();
        for (std::size_t i = 0; i < pages.GetCount(); ++i) {
            widths.push_back(NaturalWidth(pages[i].caption, pages[i].bitmap));
        }
        return widths;
    }

    void DrawTab(wxDC& dc, wxWindow* window, const wxAuiNotebookPage& page, const wxRect& inRect, int,
                 wxRect* outTabRect, wxRect* outButtonRect, int* xExtent) override {
        int extent = 0;
        const wxSize size = GetTabSize(dc, window, page.caption, page.bitmap, page.active, 0, &extent);
        // The toolkit's own left edge counts only when the window is no tab row. In a row the
        // place comes from ShownTabRow, the same layout DrawBackground uses, so tabs and arrows
        // agree.
        std::optional<TabSpan> place = TabSpan{inRect.x, size.x};
        if (auto* tabs = dynamic_cast<wxAuiTabCtrl*>(window)) {
            const int index = tabs->GetIdxFromWindow(page.window);
            const TabRowLayout row = ShownTabRow(*tabs, NaturalWidths(*tabs));
            // Empty both for a page the row does not know and for a tab the layout leaves out of
            // view.
            place = index >= 0 ? row.tabs[static_cast<std::size_t>(index)] : std::nullopt;
        }
        // A tab out of view is neither drawn nor clicked, and takes no room.
        if (!place) {
            *outTabRect = wxRect();
            *outButtonRect = wxRect();
            *xExtent = 0;
            return;
        }
        // The row's layout has the last word on the width, which replaces the natural one measured
        // above.
        extent = place->width;
        const wxRect tab(place->left, inRect.y, place->width, inRect.height);
        // Selection goes before hovering, so the front tab looks the same under the mouse. The
        // check below can still turn either state into Disabled.
        DockTheme::TabState state = page.active  ? DockTheme::TabState::Selected
                                    : page.hover ? DockTheme::TabState::Highlighted
                                                 : DockTheme::TabState::Normal;
        if (DockingPaneManager* manager = *m_owner) {
            for (const auto& pane : manager->m_panes) {
                // The page is matched by its attached window; a pane that shows its empty page has
                // none and keeps the state chosen above.
                if (pane->m_window == page.window && (pane->m_enabled & kPaneEnableActions) == 0) {
                    state = DockTheme::TabState::Disabled;
                }
            }
        }
        const int iconWidth = page.bitmap.IsOk() ? page.bitmap.GetDefaultSize().x + kIconGap : 0;
        PaintThrough(dc, tab, [&](gfx::Context& context) {
            gfx::Rect area = gfx::Rect::FromSize(0, 0, tab.width, tab.height);
            gfx::Color text{0, 0, 0};
            if (DockTheme* theme = Theme()) {
                text = theme->DrawTab(context, area, state);
            } else {
                context.FillRect(area,
                                 gfx::Brush(page.active ? gfx::Color{255, 255, 255} : gfx::Color{220, 220, 220}));
            }
            // The caption starts after the icon's room. With an icon 16 wide the text begins at 10
            // + 16 + 4 = 30; without one, at 10.
            area.left += kTabPadding + iconWidth;
            area.right -= kTabPadding;
            context.SetFont(Font());
            context.SetTextColor(text);
            context.DrawText(page.caption.ToStdWstring(), area,
                             gfx::TextFormat::Left | gfx::TextFormat::VCenter | gfx::TextFormat::SingleLine |
                                 gfx::TextFormat::EndEllipsis);
        });
        // Drawn after the background, which would otherwise cover it. It is centred in height: an
        // icon of 16 in a tab of 30 stands 7 below the top.
        if (page.bitmap.IsOk()) {
            const wxBitmap icon = page.bitmap.GetBitmap(page.bitmap.GetDefaultSize());
            dc.DrawBitmap(icon, tab.x + kTabPadding, tab.y + (tab.height - icon.GetHeight()) / 2, true);
        }
        *outTabRect = tab;
        *outButtonRect = wxRect();
        *xExtent = extent;
    }

private:
    // Null when the manager has gone or has no theme; callers then draw in plain colours.
    DockTheme* Theme() const {
        DockingPaneManager* manager = *m_owner;
        return manager != nullptr ? manager->m_theme.get() : nullptr;
    }
    gfx::Font Font() const {
        DockTheme* theme = Theme();
        return theme != nullptr ? theme->TabFont() : DefaultTabFont();
    }
    // Tabs are measured many times a paint; their captions change seldom.
    gfx::Size CaptionExtent(const std::wstring& caption) {
        // Measured sizes hold for the font of one theme, so a change of theme empties them.
        if (m_measuredWith != Theme()) {
            m_measuredWith = Theme();
            m_extents.clear();
        }
        const auto found = m_extents.find(caption);
        if (found != m_extents.end()) {
            return found->second;
        }
        // Nothing is drawn on this bitmap; it only provides a context to measure text in.
        gfx::Bitmap scratch(1, 1);
        gfx::Context context(scratch);
        context.SetFont(Font());
        return m_extents[caption] = context.TextExtent(caption);
    }

    // The room a tab's caption and icon need.
    int NaturalWidth(const wxString& caption, const wxBitmapBundle& bitmap) {
        // A caption 60 wide with an icon of 16 needs 60 + 2 * 10 + 16 + 4 = 100; without the icon,
        // 80. TabRowWidth must use the same sum for captions, or its answer will not match the
        // tabs.
        int width = static_cast<int>(CaptionExtent(caption.ToStdWstring()).width) + 2 * kTabPadding;
        if (bitmap.IsOk()) {
            width += bitmap.GetDefaultSize().x + kIconGap;
        }
        return width;
    }

    // A triangle pointing back (-1) or forward (1) in the arrow's box, grey where
    // the row can go no further that way.
    static void DrawArrow(gfx::Context& context, const TabSpan& box, int height, int direction, bool enabled) {
        // For a box at 0 of width 20 in a row 30 high, pointing forward: the middle is 10, half is
        // 4, the tip is at 12 and the base at 8, which gives the points (12, 15), (8, 11) and (8,
        // 19). Pointing back swaps tip and base.
        const double middle = box.left + box.width / 2.0;
        const double half = kTabArrowHeight / 2.0;
        const double tip = middle + direction * half / 2.0;
        const double base = middle - direction * half / 2.0;
        const double y = height / 2.0;
        const gfx::Point points[] = {{tip, y}, {base, y - half}, {base, y + half}};
        const gfx::Color colour = enabled ? gfx::Color{40, 40, 40} : gfx::Color{150, 150, 150};
        context.SetPen(gfx::Pen{colour, 1.0});
        context.SetBrush(gfx::Brush(colour));
        context.Polygon(points);
    }

    std::shared_ptr<DockingPaneManager*> m_owner;
    const DockTheme* m_measuredWith = nullptr;
    std::map<std::wstring, gfx::Size> m_extents;
};

// Captions drawn by the theme when it wants to, and reported to the program's hook
// with their rectangle, so that it can place windows of its own in them.
class DockingPaneManager::CaptionArt : public wxAuiDefaultDockArt {
public:
    explicit CaptionArt(std::shared_ptr<DockingPaneManager*> owner) : m_owner(std::move(owner)) {}

    void DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect,
                     wxAuiPaneInfo& pane) override {
        DockingPaneManager* manager = *m_owner;
        // Without a theme, or once the manager has gone, the toolkit draws its usual caption.
        if (manager == nullptr || !manager->m_theme) {
            wxAuiDefaultDockArt::DrawCaption(dc, window, text, rect, pane);
        } else {
            DockTheme& theme = *manager->m_theme;
            const bool active = (pane.state & wxAuiPaneInfo::optionActive) != 0;
            int buttons = 0;
            buttons += pane.HasCloseButton() ? 1 : 0;
            buttons += pane.HasMaximizeButton() ? 1 : 0;
            buttons += pane.HasPinButton() ? 1 : 0;
            // The text must end before the buttons. In a caption 200 wide with two buttons of 14
            // it ends at 200 - 3 - 28 = 169.
            const int textRight = rect.width - kCaptionPadding - buttons * GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE);
            PaintThrough(dc, rect, [&](gfx::Context& context) {
                const gfx::Rect area = gfx::Rect::FromSize(0, 0, rect.width, rect.height);
                const std::wstring title = text.ToStdWstring();
                // A theme that returns true has drawn the whole caption itself; otherwise the
                // gradient and title below are drawn for it.
                if (theme.DrawCaption(context, area, title, active)) {
                    return;
                }
                // One gradient fill, left to right, in the theme's caption colours.
                const DockTheme::CaptionColours colours = theme.Caption(active);
                context.FillRect(area, gfx::Brush::Linear({area.left, area.top}, {area.right, area.top},
                                                          colours.start, colours.end));
                context.SetFont(theme.TabFont());
                context.SetTextColor(colours.text);
                // In a caption too narrow for its buttons the right edge would fall left of the
                // text's start; the maximum makes the area empty instead of reversed.
                gfx::Rect textArea{static_cast<double>(kCaptionPadding), 0.0,
                                   static_cast<double>(std::max(kCaptionPadding, textRight)),
                                   static_cast<double>(rect.height)};
                context.DrawText(title, textArea,
                                 gfx::TextFormat::Left | gfx::TextFormat::VCenter | gfx::TextFormat::SingleLine |
                                     gfx::TextFormat::EndEllipsis);
            });
        }
        // Runs after the drawing, with or without a theme. Only a group's book with a front pane
        // is reported, so the client's pane is passed over.
        if (manager != nullptr && manager->m_captionHook) {
            for (const auto& group : manager->m_groups) {
                if (group->book != nullptr && group->book == pane.window && group->selected != nullptr) {
                    manager->m_captionHook(*group->selected, rect);
                }
            }
        }
    }

private:
    std::shared_ptr<DockingPaneManager*> m_owner;
};

// --- DockingPane ---

void DockingPane::Select() {
    // A closed pane is not opened by selecting it; ShowPane does that.
    if (m_group == nullptr || m_closed) {
        return;
    }
    // Set before Activate, so that the site's handler already finds the pane at the front of its
    // group.
    m_group->selected = this;
    m_manager.Activate(this);
    m_manager.Changed();
}

void DockingPane::Close() {
    if (m_closed) {
        return;
    }
    m_closed = true;
    if (m_group != nullptr && m_group->selected == this) {
        // The next shown tab comes to the front, as closing a tab does.
        m_group->selected = nullptr;
        // The first shown pane in tab order is taken, not the neighbour: of A, B and C with B in
        // front, closing B brings A forward. With none left shown the group has no front pane.
        // This pane is skipped because it is already marked closed.
        for (DockingPane* other : m_group->panes) {
            if (!other->m_closed) {
                m_group->selected = other;
                break;
            }
        }
    }
    // The site gets no message here; the user's closing by the caption button is reported by that
    // button's handler.
    if (m_manager.m_active == this) {
        m_manager.m_active = nullptr;
    }
    m_manager.Changed();
}

bool DockingPane::IsSelected() const { return !m_closed && m_group != nullptr && m_group->selected == this; }

void DockingPane::Attach(wxWindow* window) {
    if (m_window == window) {
        return;
    }
    // Null is allowed and leaves the pane without a window. A former window still in the book is
    // taken out by the next layout.
    m_window = window;
    if (window != nullptr) {
        m_manager.Park(window);
        const auto owner = m_manager.m_self;
        // The handler stays bound after the pane is given another window. That does no harm, as
        // WindowGoing looks for panes that hold this window at that moment and finds none.
        window->Bind(wxEVT_DESTROY, [owner, window](wxWindowDestroyEvent& event) {
            event.Skip();
            // Destroy events of child windows travel up to their parents, so the event's object
            // must be compared with the window itself.
            if (*owner != nullptr && event.GetEventObject() == window) {
                (*owner)->WindowGoing(window);
            }
        });
    }
    // A window given when the manager asked for the pane's page is laid out by that
    // same pass.
    if (m_manager.m_pageAsked != this) {
        m_manager.Changed();
    }
}

void DockingPane::SetTitle(const std::wstring& title) {
    m_title = title;
    m_manager.Changed();
}

void DockingPane::SetTabCaption(const std::wstring& caption) {
    m_tabCaption = caption;
    m_manager.Changed();
}

// Takes effect at the next layout, where a group's limits are combined from those of its shown
// panes.
void DockingPane::SetMinTrackSize(const wxSize& size) {
    m_minSize = size;
    m_manager.Changed();
}

void DockingPane::SetMaxTrackSize(const wxSize& size) {
    m_maxSize = size;
    m_manager.Changed();
}

void DockingPane::SetClosable(bool closable) {
    // Setting the same value again asks for no layout.
    if (m_closable != closable) {
        m_closable = closable;
        m_manager.Changed();
    }
}

void DockingPane::SetEnabled(int enabled) {
    if (m_enabled != enabled) {
        m_enabled = enabled;
        // Only the tab's look changes.
        if (m_group != nullptr && m_group->book != nullptr) {
            m_group->book->Refresh();
        }
    }
}

// --- DockingPaneManager ---

DockingPaneManager::DockingPaneManager() : m_self(std::make_shared<DockingPaneManager*>(this)) {}

// The shared pointer is cleared first, so that handlers and queued layouts still holding it find
// no manager. The toolkit's manager is then detached from the body, if it still has one.
DockingPaneManager::~DockingPaneManager() {
    *m_self = nullptr;
    if (m_aui && m_aui->GetManagedWindow() != nullptr) {
        m_aui->UnInit();
    }
}

bool DockingPaneManager::InstallDockingPanes(Frame& site) {
    return InstallDockingPanes(site, site.GetBody(), site.GetClientArea());
}

// Installs once: a second call returns false and changes nothing, as does a call before the body
// and client windows have been created.
bool DockingPaneManager::InstallDockingPanes(Window& site, Window& bodyWindow, Window& clientWindow) {
    wxWindow* body = bodyWindow.GetWx();
    if (m_aui || body == nullptr || clientWindow.GetWx() == nullptr) {
        return false;
    }
    m_site = &site;
    m_aui = std::make_unique<AuiDocks>(body, wxAUI_MGR_LIVE_RESIZE);
    // The toolkit's manager owns its art provider and deletes it.
    m_aui->SetArtProvider(new CaptionArt(m_self));
    LayOutOnResizeOnly(*m_aui);
    m_aui->AddPane(clientWindow.GetWx(), wxAuiPaneInfo().Name(kClientName).CenterPane());
    const auto owner = m_self;
    body->Bind(wxEVT_DESTROY, [owner, body](wxWindowDestroyEvent& event) {
        event.Skip();
        // The frame went: its windows are gone, so nothing is laid out any more.
        if (*owner != nullptr && event.GetEventObject() == body) {
            DockingPaneManager& self = **owner;
            self.m_aui->UnInit();
            // Books and empty pages are children of the body and go with it, so their pointers are
            // dropped rather than destroyed here. The panes themselves stay, without windows.
            for (auto& group : self.m_groups) {
                group->book = nullptr;
            }
            self.m_placeholders.clear();
            for (auto& pane : self.m_panes) {
                pane->m_window = nullptr;
            }
        }
    });
    body->Bind(wxEVT_AUI_PANE_CLOSE, [owner](wxAuiManagerEvent& event) {
        // The caption's close button closes the group's front pane, not the group.
        event.Veto();
        DockingPaneManager* self = *owner;
        if (self == nullptr || event.GetPane() == nullptr) {
            return;
        }
        DockingPane* closed = nullptr;
        for (auto& group : self->m_groups) {
            if (group->book == event.GetPane()->window && group->selected != nullptr) {
                closed = group->selected;
            }
        }
        // Checked again at the click, since the button shows the state of the last layout and the
        // pane may have been changed since.
        if (closed == nullptr || !closed->m_closable) {
            return;
        }
        // Closed before the site is told, so its handler sees the pane closed and the next one in
        // front.
        closed->Close();
        // Sent for a click on the caption's button; DockingPane::Close called by the program sends
        // no such message. After ReleaseSite there is no site to tell.
        if (self->m_site != nullptr) {
            SendMessage(self->m_site, kMsgDockingPaneNotify, static_cast<WParam>(kDockNotifyPaneClosed),
                        reinterpret_cast<LParam>(closed));
        }
    });
    Changed();
    return true;
}

// Ends both messages and layouts from here on. Clearing the pending flag also stops a layout that
// is already queued, which tests the flag when it runs.
void DockingPaneManager::ReleaseSite() {
    m_released = true;
    m_pending = false;
    m_site = nullptr;
}

void DockingPaneManager::SetTheme(std::shared_ptr<DockTheme> theme) {
    m_theme = std::move(theme);
    // The toolkit's art takes the colours here, so the docks must be installed first. Setting a
    // null theme leaves the colours last given to the art.
    if (m_aui && m_theme) {
        wxAuiDockArt* art = m_aui->GetArtProvider();
        const DockTheme::CaptionColours active = m_theme->Caption(true);
        const DockTheme::CaptionColours inactive = m_theme->Caption(false);
        art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, ToWx(active.start));
        art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_GRADIENT_COLOUR, ToWx(active.end));
        art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR, ToWx(active.text));
        art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, ToWx(inactive.start));
        art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR, ToWx(inactive.end));
        art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, ToWx(inactive.text));
        art->SetColour(wxAUI_DOCKART_BACKGROUND_COLOUR, ToWx(m_theme->Background()));
        art->SetColour(wxAUI_DOCKART_SASH_COLOUR, ToWx(m_theme->Background()));
        art->SetMetric(wxAUI_DOCKART_GRADIENT_TYPE, wxAUI_GRADIENT_HORIZONTAL);
        m_aui->GetManagedWindow()->SetBackgroundColour(ToWx(m_theme->Background()));
    }
    // A layout compares pane settings, not colours, so without this flag it could find nothing
    // changed and repaint nothing.
    m_layoutStale = true;
    Changed();
}

void DockingPaneManager::HideClient(bool hide) {
    m_hideClient = hide;
    Changed();
}

void DockingPaneManager::HideLonePaneTabs() {
    m_hideLonePaneTabs = true;
    Changed();
}

void DockingPaneManager::SetIcons(int picture, const std::vector<unsigned>& ids, gfx::Color transparent) {
    const gfx::Bitmap strip = gfx::LoadPicture(picture);
    // The picture is a strip of squares whose side is its height, in the order of the ids: in a
    // strip of 48 by 16 the icons of three ids start at 0, 16 and 32. An empty picture gives a
    // side of 0 and the loop does not run.
    const int side = strip.IsEmpty() ? 0 : strip.Height();
    for (std::size_t i = 0; i < ids.size() && side > 0; ++i) {
        const wxBitmap icon = ToWxBitmap(strip, wxRect(static_cast<int>(i) * side, 0, side, side), transparent);
        if (icon.IsOk()) {
            // Kept by pane id, so icons may be set before their panes exist, and a pane made anew
            // under the same id gets the icon again.
            m_icons[ids[i]] = icon;
        }
    }
    Changed();
}

const wxBitmap* DockingPaneManager::IconOf(unsigned id) const {
    const auto found = m_icons.find(id);
    return found != m_icons.end() ? &found->second : nullptr;
}

void DockingPaneManager::OpenAtLeast(DockingPane* pane, int size) {
    DockGroup* group = pane != nullptr ? pane->GetGroup() : nullptr;
    // The opening size is handed to the toolkit when the group's book is made, so a later change
    // of it would have no effect. WidenTo handles groups that have a book.
    if (group == nullptr || group->book != nullptr) {
        return;
    }
    const bool across = group->place == DockPlace::Top || group->place == DockPlace::Bottom;
    int& opening = across ? group->bestSize.y : group->bestSize.x;
    // Raises the opening size and does not lower it: with 200 recorded, 260 makes it 260 and 150
    // leaves it at 200.
    opening = std::max(opening, size);
}

void DockingPaneManager::LetDocksTakeTheirSize() {
    if (m_aui) {
        // The constraint is the share of the body a new dock may take. At 1.0 a dock opens at its
        // best size even where the toolkit's smaller default share would cut it.
        m_aui->SetDockSizeConstraint(1.0, 1.0);
    }
}

void DockingPaneManager::WidenTo(DockingPane* pane, int size) {
    DockGroup* group = pane != nullptr ? pane->GetGroup() : nullptr;
    if (group == nullptr || m_released) {
        return;
    }
    if (group->book == nullptr) {
        OpenAtLeast(pane, size);
        return;
    }
    const bool across = group->place == DockPlace::Top || group->place == DockPlace::Bottom;
    const wxSize now = group->book->GetSize();
    // Grows a dock and does not shrink it: asked for 300 while the book is 240 wide, it adds 60;
    // asked for 200, it does nothing.
    const int more = size - (across ? now.y : now.x);
    // GrowDock stands last because it acts: it must not run for a hidden book or for a dock the
    // user has sized.
    if (more > 0 && group->book->IsShown() && !m_aui->SizedByUser(group->book) && m_aui->GrowDock(group->book, more)) {
        // RealizeGroup does not compare dock sizes, so the growth reaches the screen only through
        // a forced update.
        m_layoutStale = true;
        Changed();
    }
}

int DockingPaneManager::TabRowWidth(const std::vector<std::wstring>& captions) const {
    gfx::Bitmap scratch(1, 1);
    gfx::Context context(scratch);
    context.SetFont(m_theme != nullptr ? m_theme->TabFont() : DefaultTabFont());
    int width = 0;
    for (const std::wstring& caption : captions) {
        // Each caption counts as a tab without an icon: captions of 50 and 70 give 70 + 90 = 160.
        // Callers whose panes have icons must add room for them.
        width += static_cast<int>(context.TextExtent(caption).width) + 2 * kTabPadding;
    }
    return width;
}

DockGroup* DockingPaneManager::NewGroup(DockPlace place, const wxSize& best) {
    auto group = std::make_unique<DockGroup>();
    group->place = place;
    group->bestSize = best;
    // The number goes up with each group and is not reused, so a new group cannot take the name of
    // one the toolkit still knows.
    group->name = "group" + std::to_string(m_nextGroup++);
    m_groups.push_back(std::move(group));
    // The list holds owning pointers, so the address returned stays good while other groups come
    // and go.
    return m_groups.back().get();
}

DockingPane* DockingPaneManager::CreatePane(unsigned id, const wxRect& rect, DockDirection direction,
                                            DockingPane* neighbour) {
    // Nothing is created before the docks are installed, or for an id already in use, as panes,
    // icons and empty pages are all found by id.
    if (!m_aui || FindPane(id) != nullptr) {
        return nullptr;
    }
    DockPlace place = DockPlace::Left;
    switch (direction) {
    case DockDirection::Left:
        place = DockPlace::Left;
        break;
    case DockDirection::Right:
        // Beside a neighbour, right means filling what the sides leave. For the other directions
        // the neighbour makes no difference.
        place = neighbour != nullptr ? DockPlace::Fill : DockPlace::Right;
        break;
    case DockDirection::Top:
        place = DockPlace::Top;
        break;
    case DockDirection::Bottom:
        place = DockPlace::Bottom;
        break;
    }
    // Each new pane starts with a group of its own; AttachPane moves it into another's group
    // afterwards.
    DockGroup* group = NewGroup(place, rect.GetSize());
    m_panes.push_back(std::make_unique<DockingPane>(*this, id));
    DockingPane* pane = m_panes.back().get();
    pane->m_group = group;
    group->panes.push_back(pane);
    group->selected = pane;
    // Asks the site whether the group may be dragged. The pane is already listed and in its group,
    // so the handler can look it up; a nonzero cancel on return makes the group fixed.
    DockingPaneAction dragging{kPaneActionDragging, 0, pane};
    SendAction(dragging);
    group->movable = dragging.cancel == 0;
    Changed();
    return pane;
}

void DockingPaneManager::RemoveFromGroup(DockingPane* pane) {
    DockGroup* group = pane->m_group;
    if (group == nullptr) {
        return;
    }
    auto& members = group->panes;
    // Taken out first, so that the search for a new front pane and the test for an empty group
    // below see the remaining panes.
    members.erase(std::remove(members.begin(), members.end(), pane), members.end());
    // Whichever is its page leaves the book: its window, or its empty page, which stays
    // the page until the next layout even once the window has come.
    if (group->book != nullptr) {
        const auto placeholder = m_placeholders.find(pane->m_id);
        TakeOutOfBook(*group->book, pane->m_window);
        TakeOutOfBook(*group->book, placeholder != m_placeholders.end() ? placeholder->second : nullptr);
    }
    if (group->selected == pane) {
        group->selected = nullptr;
        for (DockingPane* other : members) {
            if (!other->m_closed) {
                group->selected = other;
                break;
            }
        }
    }
    pane->m_group = nullptr;
    // A group does not outlive its last pane: its book is taken from the toolkit and destroyed,
    // then the group is freed. Callers must not use the pane's old group after this.
    if (members.empty()) {
        if (group->book != nullptr) {
            m_aui->DetachPane(group->book);
            m_aui->Forget(group->book);
            // The next layout goes over the remaining groups and cannot notice the one that went,
            // so the update is forced.
            m_layoutStale = true;
            // Windows in the book (pages once shown, windows parked for its panes) must
            // outlive it: all but its rows of tabs.
            const std::vector<wxWindow*> children(group->book->GetChildren().begin(), group->book->GetChildren().end());
            // Goes over a copy of the list, because Reparent takes each window out of the book's
            // own list of children.
            for (wxWindow* child : children) {
                if (dynamic_cast<wxAuiTabCtrl*>(child) == nullptr) {
                    child->Reparent(m_aui->GetManagedWindow());
                    child->Hide();
                }
            }
            group->book->Destroy();
        }
        m_groups.erase(
            std::remove_if(m_groups.begin(), m_groups.end(), [group](const auto& item) { return item.get() == group; }),
            m_groups.end());
    }
}

void DockingPaneManager::AttachPane(DockingPane* pane, DockingPane* target) {
    // A pane already in the target's group is left alone: removing it could free the very group it
    // is to join.
    if (pane == nullptr || target == nullptr || target->m_group == nullptr || pane->m_group == target->m_group) {
        return;
    }
    // Read before the removal. That can free the pane's old group, which differs from this one.
    DockGroup* destination = target->m_group;
    RemoveFromGroup(pane);
    pane->m_group = destination;
    destination->panes.push_back(pane);
    // A shown pane comes to the front of its new group but does not become the active pane; a
    // closed one joins without changing the front.
    if (!pane->m_closed) {
        destination->selected = pane;
    }
    Changed();
}

DockingPane* DockingPaneManager::FindPane(unsigned id) const {
    for (const auto& pane : m_panes) {
        if (pane->m_id == id) {
            return pane.get();
        }
    }
    return nullptr;
}

void DockingPaneManager::ShowPane(DockingPane* pane, bool select) {
    if (pane == nullptr) {
        return;
    }
    const bool wasClosed = pane->m_closed;
    pane->m_closed = false;
    // Without select, a reopened pane stays behind the group's present front pane and comes
    // forward only where no shown pane is in front.
    if (select || (wasClosed && (pane->m_group->selected == nullptr || pane->m_group->selected->m_closed))) {
        pane->m_group->selected = pane;
    }
    if (select) {
        Activate(pane);
    }
    Changed();
}

bool DockingPaneManager::IsPaneSelected(unsigned id) const {
    const DockingPane* pane = FindPane(id);
    return pane != nullptr && pane->IsSelected();
}

void DockingPaneManager::DestroyPane(DockingPane* pane) {
    // Looks for the address among the panes without reading through it, so null or a pane already
    // destroyed is ignored.
    const auto found =
        std::find_if(m_panes.begin(), m_panes.end(), [pane](const auto& item) { return item.get() == pane; });
    if (found == m_panes.end()) {
        return;
    }
    // Must come before the empty page is destroyed below, as this step takes that page out of the
    // book.
    RemoveFromGroup(pane);
    if (m_active == pane) {
        m_active = nullptr;
    }
    const auto placeholder = m_placeholders.find(pane->m_id);
    if (placeholder != m_placeholders.end()) {
        placeholder->second->Destroy();
        m_placeholders.erase(placeholder);
    }
    // Frees the pane but not its attached window, which belongs to whoever made it.
    m_panes.erase(found);
    Changed();
}

void DockingPaneManager::CloseAll() {
    for (auto& pane : m_panes) {
        // Each Close just changes the state and asks for a layout, so the whole loop ends in a
        // single one.
        pane->Close();
    }
}

void DockingPaneManager::Activate(DockingPane* pane) {
    // Recorded before the message, so the site's handler already finds the pane active.
    m_active = pane;
    DockingPaneAction activated{kPaneActionActivated, 0, pane};
    SendAction(activated);
}

void DockingPaneManager::SendAction(DockingPaneAction& action) {
    if (m_site != nullptr) {
        // The action goes by address and the handler may write to it, which is how cancel comes
        // back to CreatePane and SetLayout. Without a site cancel keeps its 0, and groups stay
        // movable.
        SendMessage(m_site, kMsgDockingPaneNotify, static_cast<WParam>(kDockNotifyAction),
                    reinterpret_cast<LParam>(&action));
    }
}

DockLayout DockingPaneManager::GetLayout() const {
    DockLayout layout;
    for (const auto& group : m_groups) {
        DockLayout::Group saved;
        saved.place = group->place;
        wxSize size = group->bestSize;
        // A hidden book's size says nothing of the dock, so a group not on show is saved with its
        // opening size.
        if (group->book != nullptr && group->book->IsShown()) {
            size = group->book->GetSize();
        }
        const bool across = group->place == DockPlace::Top || group->place == DockPlace::Bottom;
        // Side groups save their width, top and bottom groups their height: a left group of 240 by
        // 600 gives 240. At least 1 is written, because reading refuses a size of 0.
        saved.size = std::max(1, across ? size.y : size.x);
        saved.selected = group->selected != nullptr ? group->selected->m_id : 0;
        for (const DockingPane* pane : group->panes) {
            saved.panes.push_back({pane->m_id, !pane->m_closed});
        }
        layout.groups.push_back(std::move(saved));
    }
    return layout;
}

void DockingPaneManager::SetLayout(const DockLayout& layout) {
    while (!m_panes.empty()) {
        DockingPane* pane = m_panes.back().get();
        // Comes before the pane is freed, as it still reads the pane's id and window. Attached
        // windows are let go and not destroyed; the new panes start without windows and the layout
        // asks the site for them.
        RemoveFromGroup(pane);
        m_panes.pop_back();
    }
    m_active = nullptr;
    for (const DockLayout::Group& saved : layout.groups) {
        const bool across = saved.place == DockPlace::Top || saved.place == DockPlace::Bottom;
        // Only the size across the dock is saved, so 600 merely fills the other side: 240 on the
        // left becomes 240 by 600, and 120 at the top becomes 600 by 120.
        DockGroup* group = NewGroup(saved.place, across ? wxSize(600, saved.size) : wxSize(saved.size, 600));
        for (const DockLayout::Pane& item : saved.panes) {
            m_panes.push_back(std::make_unique<DockingPane>(*this, item.id));
            DockingPane* pane = m_panes.back().get();
            pane->m_group = group;
            pane->m_closed = !item.shown;
            group->panes.push_back(pane);
            if (item.id == saved.selected) {
                group->selected = pane;
            }
        }
        // Needs at least one pane in each group. FromText ensures this; a layout built by hand
        // must do the same.
        DockingPaneAction dragging{kPaneActionDragging, 0, group->panes.front()};
        SendAction(dragging);
        group->movable = dragging.cancel == 0;
    }
    Changed();
}

bool DockingPaneManager::SaveLayout(const std::wstring& name) const {
    return WriteProfileString(name, kLayoutKey, GetLayout().ToText());
}

std::optional<DockLayout> DockingPaneManager::LoadLayout(const std::wstring& name, std::wstring& problem) {
    const std::wstring text = GetProfileString(name, kLayoutKey, std::wstring());
    // Nothing saved is not an error: the result is empty and so is the problem, which tells this
    // case from a text that was refused.
    if (text.empty()) {
        problem.clear();
        return std::nullopt;
    }
    return DockLayout::FromText(text, problem);
}

void DockingPaneManager::Changed() {
    // A layout already pending covers this change too, since it reads the state when it runs.
    if (m_pending || !m_aui || m_released) {
        return;
    }
    m_pending = true;
    if (m_holds > 0) {
        return;  // laid out once the hold ends
    }
    const auto owner = m_self;
    // Queued, so that a run of calls ends in one layout. When the work cannot be posted the layout
    // is done at once.
    if (!PostToUiThread([owner] {
            // By now the layout may have been done already, by a click on a tab, or a hold may
            // have begun; the end of that hold then does it.
            if (*owner != nullptr && (*owner)->m_pending && (*owner)->m_holds == 0) {
                (*owner)->Realize();
            }
        })) {
        Realize();
    }
}

std::optional<wxRect> DockingPaneManager::TabScreenRect(unsigned id) const {
    const DockingPane* pane = FindPane(id);
    wxAuiNotebook* book = pane != nullptr && pane->GetGroup() != nullptr ? pane->GetGroup()->book : nullptr;
    if (book == nullptr || !book->IsShownOnScreen()) {
        return std::nullopt;
    }
    for (size_t page = 0; page < book->GetPageCount(); ++page) {
        wxAuiTabCtrl* tabs = nullptr;
        int index = 0;
        // FindTab gives the row that holds the page and the index within that row, which need not
        // be the page's index in the book.
        if (PaneOfPage(book, static_cast<int>(page)) == pane && book->FindTab(book->GetPage(page), &tabs, &index)) {
            const wxRect tab = tabs->GetPage(static_cast<size_t>(index)).rect;
            // DrawTab reports an empty rectangle for a tab that is out of view.
            if (tab.IsEmpty()) {
                return std::nullopt;  // scrolled out of view
            }
            return wxRect(tabs->ClientToScreen(tab.GetPosition()), tab.GetSize());
        }
    }
    return std::nullopt;
}

wxWindow* DockingPaneManager::PageOf(DockingPane& pane) {
    if (pane.m_window == nullptr && m_site != nullptr) {
        // Marks the pane while the site is asked, so that a window attached in answer does not
        // queue another layout: this pass uses it straight away.
        m_pageAsked = &pane;
        SendMessage(m_site, kMsgDockingPaneNotify, static_cast<WParam>(kDockNotifyShowWindow),
                    reinterpret_cast<LParam>(&pane));
        m_pageAsked = nullptr;
    }
    if (pane.m_window != nullptr) {
        return pane.m_window;
    }
    // Made at most once for an id and reused by later layouts until the pane gets a window or
    // goes.
    wxWindow*& placeholder = m_placeholders[pane.m_id];
    if (placeholder == nullptr) {
        placeholder = new wxPanel(m_aui->GetManagedWindow());
        if (m_theme) {
            placeholder->SetBackgroundColour(ToWx(m_theme->Background()));
        }
    }
    return placeholder;
}

DockingPane* DockingPaneManager::PaneOfPage(const wxAuiNotebook* book, int page) const {
    // Covers the toolkit's "not found" index of -1, so callers may pass a selection unchecked.
    if (page < 0 || static_cast<size_t>(page) >= book->GetPageCount()) {
        return nullptr;
    }
    wxWindow* window = book->GetPage(static_cast<size_t>(page));
    for (const auto& group : m_groups) {
        if (group->book != book) {
            continue;
        }
        for (DockingPane* pane : group->panes) {
            // The empty page is tried too, because the book keeps it until the next layout even
            // after the pane has got its window.
            if (pane->m_window == window ||
                (m_placeholders.count(pane->m_id) != 0 && m_placeholders.at(pane->m_id) == window)) {
                return pane;
            }
        }
    }
    return nullptr;
}

void DockingPaneManager::BindBook(DockGroup& group) {
    wxAuiNotebook* book = group.book;
    const auto owner = m_self;
    // A click on a tab asks the tab row first, and the notebook switches pages only
    // when that request goes on to it; the notebook's own request can be refused.
    book->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGING, [owner, book](wxAuiNotebookEvent& event) {
        event.Skip();
        DockingPaneManager* self = *owner;
        // Changes made by the layout itself are not the user's choice, and requests from the tab
        // row pass through here as well; neither is judged.
        if (self == nullptr || self->m_realizing || event.GetEventObject() != book) {
            return;
        }
        const DockingPane* pane = self->PaneOfPage(book, event.GetSelection());
        if (pane != nullptr && (pane->m_enabled & kPaneEnableActions) == 0) {
            event.Veto();
        }
    });
    book->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, [owner, book](wxAuiNotebookEvent& event) {
        event.Skip();
        DockingPaneManager* self = *owner;
        if (self == nullptr || self->m_realizing || event.GetEventObject() != book) {
            return;
        }
        if (DockingPane* pane = self->PaneOfPage(book, event.GetSelection())) {
            pane->Select();
            // Read before the layout, which may ask the site for the window and so fill it in.
            const bool waiting = pane->m_window == nullptr;
            // The page and the group's caption show in the frame drawn next: a queued
            // layout would bring them in a frame after it, and a window moved into a
            // book on screen is shown by the toolkit only once the program is idle,
            // after a frame of the old page.
            if (self->m_holds == 0) {
                // Also clears the pending flag, so the layout queued by Select finds nothing left
                // to do. LayOut is called rather than Realize, which would destroy the empty page
                // while the book is still leaving it.
                self->LayOut();
                if (wxWindow* page = book->GetCurrentPage()) {
                    page->GTKShowFromOnIdle();
                }
            }
            // A tab whose window waited out of sight has shown it now. Its empty page
            // goes later: the book still holds its address while it changes pages.
            if (waiting && self->m_holds == 0) {
                PostToUiThread([owner] {
                    if (*owner != nullptr) {
                        (*owner)->DropEmptyPages();
                    }
                });
            }
        }
    });
    book->Bind(wxEVT_CHILD_FOCUS, [owner, book](wxChildFocusEvent& event) {
        event.Skip();
        DockingPaneManager* self = *owner;
        if (self == nullptr || self->m_realizing) {
            return;
        }
        DockingPane* pane = self->PaneOfPage(book, book->GetSelection());
        // Focus moves often within one pane; the site is told only when it goes to a different
        // one.
        if (pane != nullptr && pane != self->m_active) {
            self->Activate(pane);
        }
    });
}

void DockingPaneManager::WindowGoing(wxWindow* window) {
    for (auto& pane : m_panes) {
        if (pane->m_window != window) {
            continue;
        }
        if (pane->m_group != nullptr && pane->m_group->book != nullptr) {
            const int page = pane->m_group->book->GetPageIndex(window);
            if (page != wxNOT_FOUND) {
                // The page is removed and not deleted, since the window is already being
                // destroyed. The next layout asks the site for a new window or puts in an empty
                // page.
                pane->m_group->book->RemovePage(static_cast<size_t>(page));
            }
        }
        pane->m_window = nullptr;
        Changed();
    }
}

void DockingPaneManager::Park(wxWindow* window) {
    if (!m_aui || m_aui->GetManagedWindow() == nullptr) {
        return;
    }
    // A window that is a page of some book is on duty there and must not be hidden or moved.
    for (const auto& group : m_groups) {
        if (group->book != nullptr && group->book->GetPageIndex(window) != wxNOT_FOUND) {
            return;
        }
    }
    // Out of sight in the body until a shown tab takes it: wherever its owner made
    // it, it must not stand over the frame meanwhile. One parked in a book stays
    // there (ParkForPane).
    window->Hide();
    // Moving a window is left out where the body or a book is already its parent.
    if (window->GetParent() != m_aui->GetManagedWindow() && !IsBook(window->GetParent())) {
        window->Reparent(m_aui->GetManagedWindow());
    }
}

bool DockingPaneManager::IsBook(const wxWindow* window) const {
    return window != nullptr && std::any_of(m_groups.begin(), m_groups.end(),
                                            [window](const auto& group) { return group->book == window; });
}

void DockingPaneManager::TakeOutOfBook(wxAuiNotebook& book, wxWindow* window) {
    // Null and windows that are not pages of this book are ignored, so RemoveFromGroup can offer
    // both the pane's window and its empty page.
    const int page = window != nullptr ? book.GetPageIndex(window) : wxNOT_FOUND;
    if (page == wxNOT_FOUND) {
        return;
    }
    // The book brings another page to the front: its own doing, not the user's choice.
    const bool realizing = std::exchange(m_realizing, true);
    book.RemovePage(static_cast<size_t>(page));
    // Put back to what it was and not simply cleared: during a layout the flag must stay set after
    // this call.
    m_realizing = realizing;
    window->Hide();
    // RemovePage leaves the window a child of the book; moved to the body, it no longer goes when
    // the book is destroyed.
    window->Reparent(m_aui->GetManagedWindow());
}

void DockingPaneManager::ParkForPane(wxWindow& window, const DockingPane& pane) {
    const DockGroup* group = pane.GetGroup();
    // Without a page on show there is no size to copy, so the window waits in the body instead.
    if (group == nullptr || group->book == nullptr || group->book->GetCurrentPage() == nullptr) {
        Park(&window);
        return;
    }
    window.Hide();
    if (window.GetParent() != group->book && group->book->GetPageIndex(&window) == wxNOT_FOUND) {
        window.Reparent(group->book);
    }
    // Given the size of the page on show, so the window is already laid out at that size when its
    // tab is chosen.
    window.SetSize(group->book->GetCurrentPage()->GetSize());
}

void DockingPaneManager::BodyPaints::Hold() {
    // Taken at the first real change and kept as long as this object lives. A layout that changes
    // nothing does not get here and leaves the body's painting alone.
    if (!m_held) {
        m_held.emplace(&m_body);
    }
}

// Brings one group's book in line with its panes: makes the book if needed, matches its pages,
// then sets captions, icons, limits and position. The result tells LayOut what is left to do: a
// full update, a redrawn caption, or nothing.
DockingPaneManager::GroupChange DockingPaneManager::RealizeGroup(DockGroup& group, BodyPaints& paints) {
    std::vector<DockingPane*> shown;
    for (DockingPane* pane : group.panes) {
        if (!pane->m_closed) {
            shown.push_back(pane);
        }
    }
    wxWindow* body = m_aui->GetManagedWindow();
    bool changed = false;
    if (group.book == nullptr) {
        // A group with all its panes closed gets no book until one is shown. A book once made is
        // kept and merely hidden when its panes close.
        if (shown.empty()) {
            return GroupChange::None;
        }
        paints.Hold();
        long style = wxAUI_NB_TOP;
        if (group.movable) {
            style |= wxAUI_NB_TAB_MOVE;
        }
        group.book = new wxAuiNotebook(body, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
        group.book->SetArtProvider(new TabArt(m_self));
        // A notebook arranges its rows of tabs with an inner manager of its own, which gets the
        // same treatment as the body's.
        if (wxAuiManager* tabs = wxAuiManager::GetManager(group.book)) {
            LayOutOnResizeOnly(*tabs);
        }
        BindBook(group);
        // The opening size is passed here and not again later, so OpenAtLeast must have been
        // called before this.
        m_aui->AddPane(group.book, wxAuiPaneInfo()
                                       .Name(group.name)
                                       .BestSize(group.bestSize)
                                       .Floatable(group.movable)
                                       .Movable(group.movable)
                                       .Dockable(group.movable)
                                       .MaximizeButton(false)
                                       .PinButton(false));
        changed = true;
    }
    wxAuiNotebook* book = group.book;
    // Pages: the shown panes in tab order, nothing else.
    std::vector<wxWindow*> wanted;
    for (DockingPane* pane : shown) {
        wanted.push_back(PageOf(*pane));
    }
    // Runs backwards because removing a page moves those after it down by one.
    for (size_t page = book->GetPageCount(); page-- > 0;) {
        wxWindow* window = book->GetPage(page);
        if (std::find(wanted.begin(), wanted.end(), window) == wanted.end()) {
            paints.Hold();
            TakeOutOfBook(*book, window);
        }
    }
    // Pages already in place are left alone. With B and C in the book and A, B, C wanted, A goes
    // in at 0, and B and C are then found at 1 and 2. A page at a wrong index is taken out and put
    // in again.
    for (size_t i = 0; i < wanted.size(); ++i) {
        const int at = book->GetPageIndex(wanted[i]);
        if (at == static_cast<int>(i)) {
            continue;
        }
        paints.Hold();
        if (at != wxNOT_FOUND) {
            book->RemovePage(static_cast<size_t>(at));
        }
        // With its caption and icon: set afterwards, each would draw the tab row at once.
        const wxBitmap* icon = IconOf(shown[i]->m_id);
        wanted[i]->Reparent(book);
        book->InsertPage(i, wanted[i], wxString(shown[i]->m_tabCaption), false,
                         icon != nullptr ? wxBitmapBundle(*icon) : wxBitmapBundle());
        // Remembered so that the comparison below sees the icon as already set.
        shown[i]->m_tabIcon = icon != nullptr ? *icon : wxBitmap();
    }
    // The book makes its row of tabs with its first page.
    for (wxWindow* child : book->GetChildren()) {
        if (auto* tabs = dynamic_cast<wxAuiTabCtrl*>(child)) {
            MakeTabsScroll(*tabs, [](wxAuiTabCtrl& row) {
                auto* art = dynamic_cast<TabArt*>(row.GetArtProvider());
                // A row drawn by other art is given a width of 0 for each tab.
                return art != nullptr ? art->NaturalWidths(row) : std::vector<int>(row.GetPageCount(), 0);
            });
        }
    }
    const bool tabRowHidden = m_hideLonePaneTabs && shown.size() == 1;
    if (group.tabRowHidden != tabRowHidden) {
        group.tabRowHidden = tabRowHidden;
        paints.Hold();
        // A height of 0 takes the tab row away; -1 returns it to the height the toolkit works out.
        book->SetTabCtrlHeight(tabRowHidden ? 0 : -1);
        changed = true;
    }
    // Only what differs is set: each setting repaints the tab row at once.
    wxSize minimum(0, 0);
    wxSize maximum(-1, -1);
    for (size_t i = 0; i < shown.size(); ++i) {
        DockingPane& pane = *shown[i];
        const wxString caption(pane.m_tabCaption);
        if (book->GetPageText(i) != caption) {
            paints.Hold();
            book->SetPageText(i, caption);
        }
        const wxBitmap* icon = IconOf(pane.m_id);
        // Covers both directions: an icon that differs from the one last set, and a tab that still
        // has an icon although the pane no longer does.
        if (icon != nullptr ? !pane.m_tabIcon.IsSameAs(*icon) : pane.m_tabIcon.IsOk()) {
            paints.Hold();
            book->SetPageBitmap(i, icon != nullptr ? wxBitmapBundle(*icon) : wxBitmapBundle());
            pane.m_tabIcon = icon != nullptr ? *icon : wxBitmap();
        }
        // The group must satisfy all its shown panes, so each side takes the largest minimum: 100
        // by 50 and 80 by 90 give 100 by 90.
        minimum.IncTo(pane.m_minSize);
        // The smallest limit given wins, and 0 sets none: widths of 0, 400 and 300 give 300. If no
        // pane limits the side it stays -1, the toolkit's value for no limit.
        if (pane.m_maxSize.x > 0) {
            maximum.x = maximum.x < 0 ? pane.m_maxSize.x : std::min(maximum.x, pane.m_maxSize.x);
        }
        if (pane.m_maxSize.y > 0) {
            maximum.y = maximum.y < 0 ? pane.m_maxSize.y : std::min(maximum.y, pane.m_maxSize.y);
        }
        if (&pane == group.selected && book->GetSelection() != static_cast<int>(i)) {
            paints.Hold();
            // ChangeSelection sends no page-changing events, unlike a click on a tab.
            book->ChangeSelection(i);
        }
    }
    wxAuiPaneInfo& info = m_aui->GetPane(book);
    // A copy, because info refers to the toolkit's own record, which the calls below change in
    // place.
    const wxAuiPaneInfo before = info;
    const bool closable = group.selected == nullptr || group.selected->m_closable;
    info.Show(!shown.empty())
        .CloseButton(closable)
        .Caption(wxString(group.selected != nullptr ? group.selected->m_title : std::wstring()))
        .MinSize(minimum)
        .MaxSize(maximum);
    if (IsFilling(group)) {
        info.Centre().Layer(0);
    } else {
        // Side groups lie in layer 1, outside the top and bottom ones in layer 0, so they run the
        // full height of the body.
        switch (group.place) {
        case DockPlace::Left:
            info.Left().Layer(1);
            break;
        case DockPlace::Right:
            info.Right().Layer(1);
            break;
        case DockPlace::Top: {
            // Groups docked at the top stack downwards, the newest at the top.
            int later = 0;
            // Counts the top groups made after this one, going back from the newest: of three, the
            // first made gets row 2, the second row 1 and the newest row 0.
            for (auto other = m_groups.rbegin(); other != m_groups.rend() && other->get() != &group; ++other) {
                later += (*other)->place == DockPlace::Top ? 1 : 0;
            }
            info.Top().Layer(0).Row(later);
            break;
        }
        case DockPlace::Bottom:
        // A filling group comes here only with all its panes closed, since IsFilling is true
        // otherwise; it is hidden then, and the side matters little.
        case DockPlace::Fill:
            info.Bottom().Layer(0);
            break;
        }
    }
    // Any of these differences moves or resizes something, so the body must be laid out again. A
    // changed caption alone needs only its own strip redrawn.
    if (changed || before.IsShown() != info.IsShown() || before.HasCloseButton() != info.HasCloseButton() ||
        before.min_size != info.min_size || before.max_size != info.max_size ||
        before.dock_direction != info.dock_direction || before.dock_layer != info.dock_layer ||
        before.dock_row != info.dock_row) {
        return GroupChange::Layout;
    }
    return before.caption != info.caption ? GroupChange::Caption : GroupChange::None;
}

bool DockingPaneManager::IsFilling(const DockGroup& group) const {
    auto isShown = [](const DockGroup& g) {
        return std::any_of(g.panes.begin(), g.panes.end(), [](const DockingPane* p) { return !p->m_closed; });
    };
    // A group without shown panes takes no room, so it must not claim the middle.
    if (!isShown(group)) {
        return false;
    }
    if (group.place == DockPlace::Fill) {
        return true;
    }
    if (!m_hideClient) {
        return false;
    }
    // With the client hidden one group must take the middle: a filling group when
    // one is shown, else the first shown of the right, bottom, top, left ones.
    for (const DockPlace place :
         {DockPlace::Fill, DockPlace::Right, DockPlace::Bottom, DockPlace::Top, DockPlace::Left}) {
        // Groups are listed in the order they were made, so among several at one place the first
        // made is chosen. With left and bottom groups shown, the bottom one takes the middle.
        for (const auto& other : m_groups) {
            if (other->place == place && isShown(*other)) {
                return other.get() == &group;
            }
        }
    }
    return false;
}

bool DockingPaneManager::IsClientShown() const {
    const bool anyShown = std::any_of(m_panes.begin(), m_panes.end(), [](const auto& p) { return !p->m_closed; });
    // The client comes back when no pane is shown, so that the body is not left empty.
    return !(m_hideClient && anyShown);
}

void DockingPaneManager::Realize() {
    // Must come first: it takes the empty pages out of the books, and they can then be destroyed.
    LayOut();
    DropEmptyPages();
}

void DockingPaneManager::DropEmptyPages() {
    // Released, the body's windows (these pages too) go with it.
    if (!m_aui || m_released || m_aui->GetManagedWindow() == nullptr) {
        return;
    }
    // A pane that got its window no longer needs its empty page (no book holds it now).
    for (auto it = m_placeholders.begin(); it != m_placeholders.end();) {
        const DockingPane* pane = FindPane(it->first);
        // Pages of ids that no longer exist go too, as after a new layout was set.
        if (pane == nullptr || pane->m_window != nullptr) {
            it->second->Destroy();
            it = m_placeholders.erase(it);
        } else {
            ++it;
        }
    }
}

void DockingPaneManager::LayOut() {
    // Cleared at the start, so that a change made while the layout runs can queue another.
    m_pending = false;
    if (!m_aui || m_released || m_aui->GetManagedWindow() == nullptr) {
        return;
    }
    // Tells the books' handlers that page changes from here on are the layout's own doing.
    m_realizing = true;
    // Each page a book takes and each book made lays the book out and paints the
    // body at once.
    BodyPaints paints(*m_aui->GetManagedWindow());
    bool changed = false;
    std::vector<const wxWindow*> captions;
    // The groups must stay as they are during this loop, since the site is sent messages from
    // inside it when a pane needs a window.
    for (auto& group : m_groups) {
        switch (RealizeGroup(*group, paints)) {
        case GroupChange::Layout:
            changed = true;
            break;
        case GroupChange::Caption:
            captions.push_back(group->book);
            break;
        case GroupChange::None:
            break;
        }
    }
    wxAuiPaneInfo& client = m_aui->GetPane(kClientName);
    if (client.IsShown() != IsClientShown()) {
        client.Show(IsClientShown());
        changed = true;
    }
    // Laying the body out repaints all of it: only when the layout is not what it was.
    // A new caption alone is drawn where it stands.
    changed = changed || !std::all_of(captions.begin(), captions.end(),
                                      [this](const wxWindow* book) { return m_aui->RefreshCaption(book); });
    // When a full update is due it draws the captions as well. It also stands in when a caption
    // could not be redrawn on its own.
    if (changed || m_layoutStale) {
        m_layoutStale = false;
        // Held here too, because a stale layout or a change of the client alone gets this far
        // without a group having taken the hold.
        paints.Hold();
        m_aui->Update();
    }
    m_realizing = false;
}

// Holds count, so they may be nested; until the last one ends, Changed just marks the layout as
// pending.
DockingPaneManager::LayoutHold::LayoutHold(DockingPaneManager& manager) : m_manager(manager) { ++manager.m_holds; }

DockingPaneManager::LayoutHold::~LayoutHold() {
    // Lays out at once and not through the queue, so the new arrangement is in place when the
    // outermost hold ends. Without a change meanwhile nothing is done.
    if (--m_manager.m_holds == 0 && m_manager.m_pending) {
        m_manager.Realize();
    }
}

}  // namespace ui
