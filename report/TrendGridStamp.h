#pragma once
// CTrendGridStamp: the grid lines of a run of trend pictures, drawn once and copied
// into each picture after it whose plot stands where the last one's stood. Lines
// blend into the pixels under them, so what they were drawn over is kept too: the
// lines are copied only onto the very pixels they were drawn over, and a picture
// gets exactly the pixels that drawing its lines would have given it, in a
// fraction of the time. Anything else (another plot, other pixels under it) draws
// them anew.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Geometry.h"

class CTrendGridStamp {
public:
    // Gives the bitmap the grid lines of the plot (in the bitmap's pixels): `drawLines`
    // draws them (touching no pixel more than a pixel beyond the plot's edges), or what
    // it drew the last time is copied.
    void Draw(gfx::Bitmap& target, const gfx::Rect& plot, const std::function<void()>& drawLines);

private:
    struct Box {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Box&) const = default;
    };
    static Box BoxAround(const gfx::Rect& plot, const gfx::Bitmap& target);
    static void Read(const gfx::Bitmap& target, const Box& box, std::vector<std::uint32_t>& pixels);
    static bool Same(const gfx::Bitmap& target, const Box& box, const std::vector<std::uint32_t>& pixels);

    gfx::Rect m_Plot;
    Box m_Box;
    std::vector<std::uint32_t> m_Under;  // the pixels the lines were drawn over
    std::vector<std::uint32_t> m_Drawn;  // and those they left
};
