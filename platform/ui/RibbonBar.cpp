/*
 * Puts a ribbon along the top of a Frame: tabs with groups of command buttons, an application
 * button at the left of the tab row and small buttons at its right. Create makes the wx bar; tabs
 * and buttons are then added, and Realize lays them out. A button click goes through Issue to the
 * frame's OnCmdMsg, and UpdateCommandUI asks the same route for the states the buttons show. The
 * wx window and the RibbonBar object can end in either order, so handlers reach the object through
 * the shared m_self, which the destructor clears, and m_bar turns null with the window.
 */
#include "platform/ui/RibbonBar.h"

#include <algorithm>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/weakref.h>

#include "platform/gfx/Context.h"
#include "platform/gfx/PictureStore.h"
#include "platform/ui/CommandUI.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/OwnerDrawButton.h"
#include "platform/ui/Picture.h"

namespace ui {
namespace {

constexpr int kIconSide = 32;
constexpr int kTabRowIconSide = 16;
constexpr int kTabRowButtonWidth = 24;
// Added to kTabRowButtonWidth for a button that opens a menu, which is thus 34 pixels wide.
constexpr int kMenuArrowWidth = 10;
constexpr int kApplicationPadding = 8;
constexpr int kDefaultTabRowHeight = 24;
// How far a disabled caption goes from the text colour towards the face.
constexpr double kDisabledTextShare = 0.6;

wxColour ToWx(gfx::Color color) { return wxColour(color.r, color.g, color.b); }

gfx::Color FromWx(const wxColour& colour) {
    return {static_cast<std::uint8_t>(colour.Red()), static_cast<std::uint8_t>(colour.Green()),
            static_cast<std::uint8_t>(colour.Blue())};
}

// A share of 0 gives a, a share of 1 gives b. The channels are subtracted as int, so a falling
// channel works too, and 0.5 rounds to the nearest value: from 200 to 100 with a share of 0.6 is
// 140.
gfx::Color Mix(gfx::Color a, gfx::Color b, double share) {
    auto channel = [share](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(x + (y - x) * share + 0.5);
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

// A negative height is taken as the pixel size itself, so -12 gives 12 pixels; any other height is
// scaled to 80 percent, so 20 gives 16, with 1 pixel as the least. Weights from 700 up become
// bold.
wxFont ToWxFont(const gfx::Font& font) {
    const int pixels =
        font.height < 0 ? static_cast<int>(-font.height) : std::max(1, static_cast<int>(font.height * 0.8));
    wxFontInfo info(wxSize(0, pixels > 0 ? pixels : 12));
    info.FaceName(wxString(font.face)).Bold(font.weight >= 700).Italic(font.italic).Underlined(font.underline);
    return wxFont(info);
}

// The icon at `index` of a strip of square icons; a blank one when it is missing,
// since a ribbon button needs some picture.
wxBitmap StripIcon(const gfx::Bitmap& strip, int index, int side) {
    // Icon 2 of a strip with 32-pixel icons is cut from x = 64. Both sides of the result are
    // checked, so a cut that comes back smaller than the square counts as missing as well.
    const wxBitmap icon = ToWxBitmap(strip, wxRect(index * side, 0, side, side));
    if (icon.IsOk() && icon.GetWidth() == side && icon.GetHeight() == side) {
        return icon;
    }
    gfx::Bitmap blank(side, side);
    return ToWxBitmap(blank);
}

// Walks the tree depth first, a pop-up's own caption before those of its children, and appends to
// what the list already holds. Nodes without a caption add nothing themselves, but their children
// are still visited.
void Collect(const std::vector<MenuNode>& nodes, std::vector<std::wstring>& captions) {
    for (const MenuNode& node : nodes) {
        if (!node.caption.empty()) {
            captions.push_back(node.caption);
        }
        Collect(node.children, captions);
    }
}

}  // namespace

// Null when the frame has no window yet. The bar is a child of the frame's window, which destroys
// it; the returned object merely steers it. The handlers are bound in the constructor before
// SetTopBar, so sizes the frame gives the bar from then on pass through them.
std::unique_ptr<RibbonBar> RibbonBar::Create(Frame& frame) {
    if (frame.GetFrame() == nullptr) {
        return nullptr;
    }
    auto* bar = new wxRibbonBar(frame.GetFrame(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                static_cast<long>(wxRIBBON_BAR_FLOW_HORIZONTAL | wxRIBBON_BAR_SHOW_PAGE_LABELS));
    bar->SetArtProvider(new wxRibbonMSWArtProvider);
    std::unique_ptr<RibbonBar> ribbon(new RibbonBar(frame, bar));
    frame.SetTopBar(bar);
    return ribbon;
}

// m_self is a shared cell holding this object's address. The handlers below keep copies of the
// cell instead of `this`, so one that runs after the object has gone finds null in it and does
// nothing.
RibbonBar::RibbonBar(Frame& frame, wxRibbonBar* bar)
    : m_frame(frame), m_bar(bar), m_self(std::make_shared<RibbonBar*>(this)) {
    const auto self = m_self;
    bar->Bind(wxEVT_DESTROY, [self, bar](wxWindowDestroyEvent& event) {
        event.Skip();
        // Destroy events travel up from child windows too, so the end of a page or button must not
        // be mistaken for the end of the bar itself.
        if (*self != nullptr && event.GetEventObject() == bar) {
            (*self)->m_bar = nullptr;
        }
    });
    // Bound on the bar, which the click events of the button bars on all pages reach by travelling
    // up through their parents. The event carries a menu id, which CommandForMenuId turns back
    // into the command that AddTab gave to MenuIdForCommand.
    bar->Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, [self](wxRibbonButtonBarEvent& event) {
        if (*self == nullptr) {
            return;
        }
        // The command may end the window (a close it ran): what is touched after it
        // must still be there.
        const wxWeakRef<wxRibbonButtonBar> buttons(event.GetBar());
        (*self)->Issue(CommandForMenuId(event.GetId()));
        // A dialog the command ran took the pointer: the button and its group heard
        // nothing of it leaving and would stay lit.
        if (*self != nullptr && (*self)->m_bar != nullptr && buttons) {
            const wxPoint pointer = buttons->ScreenToClient(wxGetMousePosition());
            // With the pointer still over the button bar the lit state is right and stays.
            // Otherwise a leave event is made up and sent, with the position the pointer really
            // has, so that the toolkit clears the state by its own handler.
            if (!wxRect(buttons->GetClientSize()).Contains(pointer)) {
                wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
                leave.SetEventObject(buttons);
                leave.SetPosition(pointer);
                buttons->ProcessWindowEvent(leave);
            }
        }
    });
    bar->Bind(wxEVT_IDLE, [self](wxIdleEvent& event) {
        event.Skip();
        if (*self != nullptr) {
            (*self)->UpdateCommandUI();
        }
    });
    // The frame lays its bars out again whenever a page below changes its size, and
    // the ribbon draws its whole tab row again on every size event, in a frame of its
    // own after the page's: a size it already has changes nothing.
    bar->Bind(wxEVT_SIZE, [self, laidOut = wxSize()](wxSizeEvent& event) mutable {
        // Returning without Skip keeps the event from the ribbon's own size handler, which is what
        // saves the redraw. laidOut starts at 0 by 0, so the first real size gets through. Skip
        // has to be called for a new size, or the ribbon would not lay out its pages.
        if (event.GetSize() == laidOut) {
            return;
        }
        laidOut = event.GetSize();
        event.Skip();
        if (*self != nullptr) {
            (*self)->LayoutTabRow();
        }
    });
}

// Clearing the cell disarms the handlers and posted updates that still hold it. The wx bar is not
// deleted here, since it belongs to its parent window.
RibbonBar::~RibbonBar() { *m_self = nullptr; }

// Adds one page with a panel for each group, and refuses a tab without a caption. The new windows
// get their places from Realize, which has to be called after the tabs are added.
bool RibbonBar::AddTab(const RibbonTabSpec& spec) {
    if (m_bar == nullptr || spec.caption.empty()) {
        return false;
    }
    auto* page = new wxRibbonPage(m_bar, wxID_ANY, wxString(spec.caption));
    Tab tab{spec.id, spec.caption, {}};
    for (const RibbonGroupSpec& group : spec.groups) {
        // Without this style the toolkit folds a panel into a single drop-down button when the
        // window gets narrow.
        auto* panel = new wxRibbonPanel(page, wxID_ANY, wxString(group.caption), wxNullBitmap, wxDefaultPosition,
                                        wxDefaultSize, wxRIBBON_PANEL_NO_AUTO_MINIMISE);
        auto* buttons = new wxRibbonButtonBar(panel);
        // One picture serves the whole group: its button i shows the i-th square of the strip, so
        // the order of the buttons must match that of the icons.
        const gfx::Bitmap strip = gfx::LoadPicture(group.picture);
        for (std::size_t i = 0; i < group.buttons.size(); ++i) {
            const RibbonButtonSpec& button = group.buttons[i];
            const int id = MenuIdForCommand(button.command);
            // Toggle buttons, so that an update handler can show any of them checked.
            // A disabled button shows its icon faded (the toolkit's own grey copy of a
            // grey icon looks enabled).
            const wxBitmap icon = StripIcon(strip, static_cast<int>(i), kIconSide);
            buttons->AddButton(id, wxString(button.caption), icon, wxNullBitmap, icon.ConvertToDisabled(),
                               wxNullBitmap, wxRIBBON_BUTTON_TOGGLE, wxString(button.caption));
            // Large is set as the smallest size class, so the toolkit does not shrink the buttons
            // to small ones to save room.
            buttons->SetButtonMinSizeClass(id, wxRIBBON_BUTTONBAR_BUTTON_LARGE);
            // The tab itself is pushed after this loop, so m_tabs.size() is still the index it
            // will get. The button starts as enabled and unchecked, until UpdateCommandUI first
            // asks the handlers.
            m_buttons.push_back({{button.command, button.caption, m_tabs.size(), group.id, true, false}, buttons});
        }
        tab.groups.emplace_back(group.id, group.caption);
    }
    m_tabs.push_back(std::move(tab));
    return true;
}

// Makes the window and its painting, shared by plain and menu buttons; the caller binds the click
// and records the button in m_tabRow. The place given here is provisional, as LayoutTabRow sets
// position and size.
OwnerDrawButton* RibbonBar::MakeTabRowButton(int icon, const std::wstring& tooltip, bool arrow) {
    auto* button = new OwnerDrawButton(m_bar, wxString(), wxRect(0, 0, kTabRowButtonWidth, kDefaultTabRowHeight));
    button->SetToolTip(wxString(tooltip));
    const auto self = m_self;
    // Read once: a paint only draws it.
    const auto picture = std::make_shared<const gfx::Bitmap>(gfx::LoadPicture(icon));
    button->SetPaintHandler([self, picture, arrow](cairo_t* target, int width, int height,
                                                   const OwnerDrawButton::State& state) {
        RibbonBar* ribbon = *self;
        if (ribbon == nullptr || ribbon->m_bar == nullptr) {
            return;
        }
        gfx::Context context(target);
        wxRibbonArtProvider* art = ribbon->m_bar->GetArtProvider();
        const gfx::Rect area = gfx::Rect::FromSize(0, 0, width, height);
        // The button paints the tab row's own gradient first, taken from the art provider at each
        // paint, so that it blends with the row and follows a change of style.
        context.FillRect(area,
                         gfx::Brush::Linear({0, 0}, {0, static_cast<double>(height)},
                                            FromWx(art->GetColour(wxRIBBON_ART_TAB_CTRL_BACKGROUND_COLOUR)),
                                            FromWx(art->GetColour(wxRIBBON_ART_TAB_CTRL_BACKGROUND_GRADIENT_COLOUR))));
        if (state.hot || state.pressed) {
            const gfx::Color hot = ribbon->m_style.highlight;
            // The outline goes 30 percent towards black and a pressed face 15 percent: a highlight
            // channel of 200 gives 140 for the outline and 170 for the pressed face.
            context.SetPen(gfx::Pen{Mix(hot, gfx::Color{0, 0, 0}, 0.3), 1});
            context.SetBrush(gfx::Brush(state.pressed ? Mix(hot, gfx::Color{0, 0, 0}, 0.15) : hot));
            context.RoundRectangle(gfx::Rect::FromSize(1, 2, width - 2, height - 4), 4, 4);
        }
        // The icon is centred in what the arrow leaves free. A menu button 34 wide keeps 24 for
        // the icon, which then starts at x = 4, just as in a plain button.
        const int iconWidth = arrow ? width - kMenuArrowWidth : width;
        if (!picture->IsEmpty()) {
            context.DrawBitmap(*picture, gfx::Rect::FromSize(0, 0, picture->Width(), picture->Height()),
                               gfx::Rect::FromSize((iconWidth - kTabRowIconSide) / 2.0,
                                                   (height - kTabRowIconSide) / 2.0, kTabRowIconSide, kTabRowIconSide),
                               state.enabled ? 1.0 : 0.4);
        }
        if (arrow) {
            // For a button 34 wide and 24 high the triangle runs from x = 26 to 32 at y = 11, with
            // its tip at (29, 14).
            const double x = width - kMenuArrowWidth + 2;
            const double y = height / 2.0 - 1;
            const gfx::Point triangle[] = {{x, y}, {x + 6, y}, {x + 3, y + 3}};
            context.SetPen(gfx::Pen::Null());
            context.SetBrush(gfx::Brush(ribbon->m_style.text));
            context.Polygon(triangle);
        }
    });
    return button;
}

// The button gets its place at the next LayoutTabRow, which is not called here; Realize does so.
void RibbonBar::AddTabRowButton(unsigned command, int icon, const std::wstring& tooltip) {
    if (m_bar == nullptr) {
        return;
    }
    OwnerDrawButton* button = MakeTabRowButton(icon, tooltip, false);
    const auto self = m_self;
    button->Bind(wxEVT_BUTTON, [self, command](wxCommandEvent&) {
        if (*self != nullptr) {
            (*self)->Issue(command);
        }
    });
    m_tabRow.push_back({command, icon, false, {}, button});
}

// The id serves to find the button again (HasTabRowButton, GetTabRowMenu) and is not issued as a
// command; a click opens the menu.
void RibbonBar::AddTabRowMenu(unsigned id, int icon, const std::wstring& tooltip, const MenuTemplate& menu) {
    if (m_bar == nullptr) {
        return;
    }
    OwnerDrawButton* button = MakeTabRowButton(icon, tooltip, true);
    button->SetSize(kTabRowButtonWidth + kMenuArrowWidth, kDefaultTabRowHeight);
    std::vector<MenuNode> items = ParseMenu(menu);
    // A menu resource holds one pop-up: its items are the menu.
    if (items.size() == 1 && items[0].kind == MenuNode::Kind::Popup) {
        items = items[0].children;
    }
    const auto self = m_self;
    // The handler takes its own copy of the items. It must be bound before the push below, which
    // moves them into m_tabRow for GetTabRowMenu and GetCaptions.
    button->Bind(wxEVT_BUTTON, [self, button, items](wxCommandEvent&) {
        if (*self != nullptr) {
            (*self)->PopupMenu(button, items, {});
        }
    });
    m_tabRow.push_back({id, icon, true, std::move(items), button});
}

// May be called again to change the caption, icon or menu: the window and its handlers are made
// once, and they read the members at the time of the click or paint, so they pick up the new
// values. The first parameter is not used.
void RibbonBar::SetApplicationButton(unsigned, const std::wstring& caption, int icon, const MenuTemplate& menu,
                                     const std::map<unsigned, int>& menuIcons) {
    if (m_bar == nullptr) {
        return;
    }
    m_applicationCaption = caption;
    m_applicationIcon = icon;
    m_applicationPicture = gfx::LoadPicture(icon);
    m_menuIcons = menuIcons;
    // Cleared first, so that a resource without a pop-up leaves an empty menu and not the previous
    // one.
    m_applicationMenu.clear();
    // The first pop-up of the menu resource is the application menu.
    for (MenuNode& node : ParseMenu(menu)) {
        if (node.kind == MenuNode::Kind::Popup) {
            m_applicationMenu = std::move(node.children);
            break;
        }
    }
    if (m_applicationButton == nullptr) {
        m_applicationButton = new OwnerDrawButton(m_bar, wxString(), wxRect(0, 0, 60, kDefaultTabRowHeight));
        const auto self = m_self;
        OwnerDrawButton* button = m_applicationButton;
        button->Bind(wxEVT_BUTTON, [self, button](wxCommandEvent&) {
            if (*self != nullptr) {
                RibbonBar& ribbon = **self;
                // The icon lookup may hold a plain reference to the ribbon because the menu is
                // built within this call. A command without an entry in m_menuIcons gets an empty
                // bitmap.
                ribbon.PopupMenu(button, ribbon.m_applicationMenu, [&ribbon](unsigned command) {
                    const auto found = ribbon.m_menuIcons.find(command);
                    return found != ribbon.m_menuIcons.end() ? PictureBitmap(found->second) : wxBitmap();
                });
            }
        });
        button->SetPaintHandler([self](cairo_t* target, int width, int height, const OwnerDrawButton::State& state) {
            RibbonBar* ribbon = *self;
            if (ribbon == nullptr) {
                return;
            }
            const RibbonStyle& style = ribbon->m_style;
            gfx::Context context(target);
            gfx::Color face = style.applicationButton;
            // A pressed button is usually under the pointer as well, so pressed is tested before
            // hot: darker wins over lighter.
            if (state.pressed) {
                face = Mix(face, gfx::Color{0, 0, 0}, 0.2);
            } else if (state.hot) {
                face = Mix(face, gfx::Color{255, 255, 255}, 0.15);
            }
            context.FillRect(gfx::Rect::FromSize(0, 0, width, height), gfx::Brush(face));
            double x = kApplicationPadding;
            const gfx::Bitmap& picture = ribbon->m_applicationPicture;
            if (!picture.IsEmpty()) {
                const double side = kTabRowIconSide;
                context.DrawBitmap(picture, gfx::Rect::FromSize(0, 0, picture.Width(), picture.Height()),
                                   gfx::Rect::FromSize(x, (height - side) / 2, side, side));
                x += side + 4;
            }
            // The caption starts at x = 8, or at 8 + 16 + 4 = 28 after a picture. LayoutTabRow
            // reckons the button's width from the same paddings, so the two have to change
            // together.
            gfx::Rect text{x, 0, static_cast<double>(width), static_cast<double>(height)};
            context.SetFont(style.font);
            context.SetTextColor(style.applicationText);
            context.DrawText(ribbon->m_applicationCaption, text,
                             gfx::TextFormat::Left | gfx::TextFormat::VCenter | gfx::TextFormat::SingleLine);
        });
    }
    m_applicationButton->SetToolTip(wxString(caption));
    // The width follows from the caption, and the tabs start to the right of the button, so a new
    // caption moves the row.
    LayoutTabRow();
}

// To be called once tabs and buttons have been added. The order counts: the bar places its pages
// first, LayoutTabRow reads the row's height from the first page's position, and the frame then
// fits its layout around the bar.
void RibbonBar::Realize() {
    if (m_bar == nullptr) {
        return;
    }
    m_bar->Realize();
    LayoutTabRow();
    m_frame.RecalcLayout();
}

// The tabs end where the first page begins, so its top gives the height: a page at y = 27 means
// 26. A top of 4 or less is taken as a page not yet placed, and the default is used.
int RibbonBar::TabRowHeight() const {
    if (m_bar != nullptr && m_bar->GetPageCount() > 0) {
        const int top = m_bar->GetPage(0)->GetPosition().y;
        if (top > 4) {
            return top - 1;
        }
    }
    return kDefaultTabRowHeight;
}

// Places the application button at the left edge and the small buttons at the right, then tells
// the bar to keep its tabs between them. It runs again whenever the bar's size, the font or the
// application caption changes.
void RibbonBar::LayoutTabRow() {
    if (m_bar == nullptr) {
        return;
    }
    const int height = TabRowHeight();
    int left = 0;
    if (m_applicationButton != nullptr) {
        // A bitmap of one pixel is enough, as the context is needed for measuring text and nothing
        // is drawn.
        gfx::Bitmap scratch(1, 1);
        gfx::Context context(scratch);
        context.SetFont(m_style.font);
        const int textWidth = static_cast<int>(context.TextExtent(m_applicationCaption).width);
        const int iconWidth = m_applicationIcon != 0 ? kTabRowIconSide + 4 : 0;
        // A caption 50 wide with an icon gives 50 + 20 + 16 = 86: the text runs from 28 to 78 and
        // leaves the padding of 8 at its right.
        left = textWidth + iconWidth + 2 * kApplicationPadding;
        m_applicationButton->SetSize(0, 0, left, height);
    }
    int right = 0;
    // Goes backwards from the right edge, so the buttons read from left to right in the order they
    // were added. In a bar 800 wide, two plain buttons and then a menu button land at x = 718, 742
    // and 766, and right ends at 82.
    for (auto it = m_tabRow.rbegin(); it != m_tabRow.rend(); ++it) {
        const int width = kTabRowButtonWidth + (it->menu ? kMenuArrowWidth : 0);
        right += width;
        it->window->SetSize(m_bar->GetClientSize().x - right, 0, width, height);
    }
    m_bar->SetTabCtrlMargins(left + 2, right + 2);
}

void RibbonBar::SetStyle(const RibbonStyle& style) {
    // Kept even without a bar, and before anything is laid out: the paint handlers and
    // LayoutTabRow read colours and font from m_style.
    m_style = style;
    if (m_bar == nullptr) {
        return;
    }
    // This pointer is good until the clone is installed below: the bar owns its art provider and
    // deletes the one it replaces.
    wxRibbonArtProvider* art = m_bar->GetArtProvider();
    // The scheme derives the provider's colours from these three, so a colour set singly, like the
    // disabled caption's below, has to come after it.
    art->SetColourScheme(ToWx(style.face), ToWx(style.highlight), ToWx(style.text));
    // A disabled button's caption between the text and the face, as it is drawn
    // nowhere else.
    art->SetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_DISABLED_COLOUR, ToWx(Mix(style.text, style.face, kDisabledTextShare)));
    const wxFont font = ToWxFont(style.font);
    art->SetFont(wxRIBBON_ART_TAB_LABEL_FONT, font);
    art->SetFont(wxRIBBON_ART_BUTTON_BAR_LABEL_FONT, font);
    art->SetFont(wxRIBBON_ART_PANEL_LABEL_FONT, font);
    // The art provider is shared by reference with every part of the bar.
    m_bar->SetArtProvider(art->Clone());
    // The new fonts change the sizes of tabs, buttons and captions, so everything is measured
    // again, from the bar inwards to the tab row and, at the end, out to the frame.
    m_bar->Realize();
    LayoutTabRow();
    m_bar->Refresh();
    for (const TabRowItem& item : m_tabRow) {
        item.window->Refresh();
    }
    if (m_applicationButton != nullptr) {
        m_applicationButton->Refresh();
    }
    m_frame.RecalcLayout();
}

// Command 0 stands for no command and is dropped. The null second argument makes OnCmdMsg run the
// command, where UpdateCommandUI passes a CommandUI to ask about its state.
void RibbonBar::Issue(unsigned command) {
    if (command == 0) {
        return;
    }
    m_frame.OnCmdMsg(command, nullptr);
    // A toggle button flips itself when clicked; the handlers say what it shows.
    const auto self = m_self;
    // Posted, not called directly, so that it runs after the toolkit has finished with the click
    // and flipped the button. The ribbon may be gone by then, hence the copy of m_self.
    PostToUiThread([self] {
        if (*self != nullptr) {
            (*self)->UpdateCommandUI();
        }
    });
}

// While a hold exists UpdateCommandUI does nothing. Holds are counted, so they may nest, and the
// update comes once, when the last one ends. A hold keeps a reference and must not outlive its
// ribbon.
RibbonBar::StateHold::StateHold(RibbonBar& bar) : m_bar(bar) { ++bar.m_stateHolds; }

RibbonBar::StateHold::~StateHold() {
    if (--m_bar.m_stateHolds == 0) {
        m_bar.UpdateCommandUI();
    }
}

// Runs at idle time, after an issued command and when the last hold ends. The answers are also
// stored in m_buttons, where GetButtons, FindButton and ClickButton read them, so those show the
// state as of the latest update.
void RibbonBar::UpdateCommandUI() {
    if (m_bar == nullptr || m_stateHolds > 0) {
        return;
    }
    auto ask = [this](unsigned command, bool& enabled, bool& checked) {
        CommandUI update(command);
        if (m_frame.OnCmdMsg(command, &update) && update.IsHandled()) {
            enabled = update.IsEnabled();
            checked = update.IsChecked();
        } else {
            // No update handler answered: the button is enabled if the frame has a handler for the
            // command at all, and unchecked.
            enabled = m_frame.HasCommandHandler(command);
            checked = false;
        }
    };
    for (Placed& placed : m_buttons) {
        ask(placed.button.command, placed.button.enabled, placed.button.checked);
        const int id = MenuIdForCommand(placed.button.command);
        placed.bar->EnableButton(id, placed.button.enabled);
        placed.bar->ToggleButton(id, placed.button.checked);
    }
    for (const TabRowItem& item : m_tabRow) {
        // Menu buttons carry an id that is no command to ask about, so they are left as they are.
        // For the others the checked answer is not used, since these buttons show no checked
        // state.
        if (!item.menu) {
            bool enabled = true;
            bool checked = false;
            ask(item.id, enabled, checked);
            // The button's own state: a modal dialog disables the frame, and every
            // window in it reads as disabled meanwhile, which the handlers' answer
            // does not change (enabling and drawing it again at every idle time).
            if (item.window->IsThisEnabled() != enabled) {
                item.window->Enable(enabled);
                item.window->Refresh();
            }
        }
    }
}

// Pairs of group id and caption in the order they were added; empty for a tab index out of range.
std::vector<std::pair<unsigned, std::wstring>> RibbonBar::GetGroups(std::size_t tab) const {
    return tab < m_tabs.size() ? m_tabs[tab].groups : std::vector<std::pair<unsigned, std::wstring>>();
}

std::vector<RibbonBar::Button> RibbonBar::GetButtons() const {
    std::vector<Button> buttons;
    for (const Placed& placed : m_buttons) {
        buttons.push_back(placed.button);
    }
    return buttons;
}

// The first button with that command, or null. The pointer goes into m_buttons, so a later AddTab
// can invalidate it.
const RibbonBar::Button* RibbonBar::FindButton(unsigned command) const {
    for (const Placed& placed : m_buttons) {
        if (placed.button.command == command) {
            return &placed.button;
        }
    }
    return nullptr;
}


// AddTab makes one page for each entry of m_tabs, so the index of the tab is also that of the
// page.
bool RibbonBar::SelectTab(std::size_t tab) { return m_bar != nullptr && m_bar->SetActivePage(tab); }

// Gathers tabs with their groups, then ribbon buttons, the application caption and the menus.
// Equal captions are not merged, and tooltips of tab-row buttons are not included. Plain tab-row
// buttons have no items and so add nothing.
std::vector<std::wstring> RibbonBar::GetCaptions() const {
    std::vector<std::wstring> captions;
    for (const Tab& tab : m_tabs) {
        captions.push_back(tab.caption);
        for (const auto& group : tab.groups) {
            captions.push_back(group.second);
        }
    }
    for (const Placed& placed : m_buttons) {
        captions.push_back(placed.button.caption);
    }
    if (!m_applicationCaption.empty()) {
        captions.push_back(m_applicationCaption);
    }
    Collect(m_applicationMenu, captions);
    for (const TabRowItem& item : m_tabRow) {
        Collect(item.items, captions);
    }
    return captions;
}

// True for plain buttons and menu buttons alike, whereas GetTabRowMenu answers for menu buttons
// alone and returns an empty list for a plain or unknown id.
bool RibbonBar::HasTabRowButton(unsigned id) const {
    return std::any_of(m_tabRow.begin(), m_tabRow.end(), [id](const TabRowItem& item) { return item.id == id; });
}

std::vector<MenuNode> RibbonBar::GetTabRowMenu(unsigned id) const {
    for (const TabRowItem& item : m_tabRow) {
        if (item.id == id && item.menu) {
            return item.items;
        }
    }
    return {};
}

// Sends the event a user's click would send, so the command takes the same way through the handler
// bound in the constructor. True means that the click was sent, not that the command succeeded; a
// disabled or unknown button gives false.
bool RibbonBar::ClickButton(unsigned command) {
    for (Placed& placed : m_buttons) {
        if (placed.button.command != command) {
            continue;
        }
        if (!placed.button.enabled || m_bar == nullptr) {
            return false;
        }
        wxRibbonButtonBarEvent click(wxEVT_RIBBONBUTTONBAR_CLICKED, MenuIdForCommand(command), placed.bar);
        click.SetEventObject(placed.bar);
        placed.bar->ProcessWindowEvent(click);
        return true;
    }
    return false;
}

bool RibbonBar::ClickTabRowButton(unsigned command) {
    for (const TabRowItem& item : m_tabRow) {
        // IsEnabled also counts the parents, so while a modal dialog disables the frame this
        // reports false, unlike the button's own state that UpdateCommandUI compares. Menu buttons
        // are passed over, as a click on one would open a menu and wait for the user.
        if (item.id == command && !item.menu && item.window->IsEnabled()) {
            wxCommandEvent click(wxEVT_BUTTON, item.window->GetId());
            click.SetEventObject(item.window);
            item.window->ProcessWindowEvent(click);
            return true;
        }
    }
    return false;
}

void RibbonBar::PopupMenu(wxWindow* owner, const std::vector<MenuNode>& items, const MenuIcons& icons) {
    // The call below returns when the menu has closed, so the menu can be freed at the end of this
    // function. The choice is not handled here: wx sends its menu event to the owner, from where
    // it can travel up to the frame.
    const std::unique_ptr<wxMenu> menu(BuildPopupMenu(items, icons));
    // At x = 0 and y = the owner's height, the menu opens right beneath the button, flush with its
    // left edge.
    owner->PopupMenu(menu.get(), 0, owner->GetSize().y);
}

}  // namespace ui
