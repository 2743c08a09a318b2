#pragma once
// Scroll bars a user sees. The toolkit's theme draws a scrolled window's bars as
// thin indicators over the content that show only while the pointer moves over
// them or the content scrolls: a page larger than its window then looks whole, and
// what lies below it is found only by chance with the wheel. Windows that hold a
// page larger than themselves keep real bars instead, beside the content and in
// sight whenever there is more to see.

class wxWindow;

namespace ui {

// The window's scroll bars (it was made with wxVSCROLL or wxHSCROLL) stand beside
// its content whenever it scrolls. Nothing for a window without scroll bars.
void ShowScrollBarsBesideContent(wxWindow& window);

// The room a vertical scroll bar takes beside the content.
int ScrollBarWidth(wxWindow& window);

}  // namespace ui
