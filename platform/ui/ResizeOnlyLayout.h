#pragma once
// wxAUI lays its window out again and repaints it whole, at once, on every size
// event, also one that brings the size the window already has. The toolkit sends
// such events to every window above a control whose style it has just worked out
// (each control made while a folder opens), so that a frame full of views painted
// its panes two and three times over after each open. A manager given to
// LayOutOnResizeOnly lays its window out only when the window's size changed; its
// own Update lays it out for every other change.

class wxAuiManager;

namespace ui {

void LayOutOnResizeOnly(wxAuiManager& manager);

}  // namespace ui
