#pragma once
// The part of the screen a window's picture is taken from. A maximized window fills
// the screen's work area; the window manager may place its frame's outer border just
// off the screen (at -1, -1), and a picture of that outer rectangle would start with a
// row and a column of nothing and lose the screen's last row and column. Any other
// window is taken as its outer rectangle, the part off the screen left out.

#include <algorithm>

namespace screenshot {

struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

inline ScreenArea PictureArea(const ScreenArea& window, const ScreenArea& workArea, bool maximized) {
    if (maximized) {
        return workArea;
    }
    const int left = std::max(window.x, workArea.x);
    const int top = std::max(window.y, workArea.y);
    const int right = std::min(window.x + window.width, workArea.x + workArea.width);
    const int bottom = std::min(window.y + window.height, workArea.y + workArea.height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace screenshot
