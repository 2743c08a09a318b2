#pragma once
// The pixels of a part of the screen as the X server holds them: what a user sees of
// the windows there, for tests that check what a control really drew.

#include <cstdint>
#include <vector>

class wxRect;

namespace uitest {

struct ScreenPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row

    std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

// The area (screen positions) as it stands once the toolkit's drawing reached the
// server; empty without a display or outside the screen.
ScreenPixels GrabTheScreen(const wxRect& area);

}  // namespace uitest
