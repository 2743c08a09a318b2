#include "platform/ui/ScrollingTabs.h"

#include <wx/aui/auibook.h>
#include <wx/aui/tabart.h>
#include <wx/clntdata.h>

namespace ui {
namespace {

// What a scrolling row keeps beside its tabs.
class ScrollingTabsState : public wxClientData {
public:
    explicit ScrollingTabsState(TabWidthsOf widthsOf) : widths(std::move(widthsOf)) {}

    TabWidthsOf widths;
    std::size_t first = 0;
    // The tab in front and the row's width when the row last brought that tab into view.
    const wxWindow* broughtIntoView = nullptr;
    int widthThen = -1;
};

ScrollingTabsState* StateOfTabs(wxAuiTabCtrl& tabs) {
    return dynamic_cast<ScrollingTabsState*>(tabs.GetClientObject());
}

TabRow RowOfTabs(wxAuiTabCtrl& tabs, std::vector<int> widths) {
    wxAuiTabArt* art = tabs.GetArtProvider();
    return TabRow(std::move(widths), tabs.GetClientSize().x, kTabArrowWidth, art != nullptr ? art->GetIndentSize() : 0);
}

void ShowTabsFrom(wxAuiTabCtrl& tabs, ScrollingTabsState& state, std::size_t first) {
    if (first != state.first) {
        state.first = first;
        tabs.Refresh();
    }
}

// Before the row is drawn: the tab in front in view when it is new or the row's width is.
void BringFrontTabIntoView(wxAuiTabCtrl& tabs, ScrollingTabsState& state) {
    const TabRow row = RowOfTabs(tabs, state.widths(tabs));
    const int active = tabs.GetActivePage();
    const wxWindow* front = active >= 0 ? tabs.GetWindowFromIdx(static_cast<std::size_t>(active)) : nullptr;
    const int width = tabs.GetClientSize().x;
    if (front != nullptr && (front != state.broughtIntoView || width != state.widthThen)) {
        state.first = row.BringingIntoView(state.first, static_cast<std::size_t>(active));
    }
    state.broughtIntoView = front;
    state.widthThen = width;
    state.first = row.From(state.first).first;
}

// A click on an arrow scrolls the row (where it can) and goes no further: it is no
// click on a tab.
void ClickOnTabs(wxAuiTabCtrl& tabs, wxMouseEvent& event) {
    ScrollingTabsState* state = StateOfTabs(tabs);
    if (state == nullptr) {
        event.Skip();
        return;
    }
    const TabRow row = RowOfTabs(tabs, state->widths(tabs));
    const TabRowLayout layout = row.From(state->first);
    const int x = event.GetX();
    if (!layout.scrolls || !(layout.back.Contains(x) || layout.forward.Contains(x))) {
        event.Skip();
        return;
    }
    if (const int step = layout.ArrowStepAt(x); step != 0) {
        ShowTabsFrom(tabs, *state, row.Scrolled(state->first, step));
    }
}

void WheelOverTabs(wxAuiTabCtrl& tabs, wxMouseEvent& event) {
    ScrollingTabsState* state = StateOfTabs(tabs);
    if (state == nullptr || event.GetWheelRotation() == 0) {
        event.Skip();
        return;
    }
    const TabRow row = RowOfTabs(tabs, state->widths(tabs));
    if (!row.From(state->first).scrolls) {
        event.Skip();
        return;
    }
    // The wheel turned away from the user (up, or left) goes back.
    ShowTabsFrom(tabs, *state, row.Scrolled(state->first, event.GetWheelRotation() > 0 ? -1 : 1));
}

}  // namespace

void MakeTabsScroll(wxAuiTabCtrl& tabs, TabWidthsOf widths) {
    if (StateOfTabs(tabs) != nullptr) {
        return;
    }
    tabs.SetClientObject(new ScrollingTabsState(std::move(widths)));
    wxAuiTabCtrl* row = &tabs;
    tabs.Bind(wxEVT_PAINT, [row](wxPaintEvent& event) {
        event.Skip();
        if (ScrollingTabsState* state = StateOfTabs(*row)) {
            BringFrontTabIntoView(*row, *state);
        }
    });
    // A quick second click on an arrow comes as a double click.
    tabs.Bind(wxEVT_LEFT_DOWN, [row](wxMouseEvent& event) { ClickOnTabs(*row, event); });
    tabs.Bind(wxEVT_LEFT_DCLICK, [row](wxMouseEvent& event) { ClickOnTabs(*row, event); });
    tabs.Bind(wxEVT_MOUSEWHEEL, [row](wxMouseEvent& event) { WheelOverTabs(*row, event); });
}

TabRowLayout ShownTabRow(wxAuiTabCtrl& tabs, std::vector<int> widths) {
    const ScrollingTabsState* state = StateOfTabs(tabs);
    return RowOfTabs(tabs, std::move(widths)).From(state != nullptr ? state->first : 0);
}

}  // namespace ui
