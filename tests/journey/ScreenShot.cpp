/*
 * Picks tabs, buttons, framed boxes and known icons out of a captured part of the screen by the
 * colours of its pixels alone. A Picture loaded from a PNG, or one square tile cut from it, is
 * what ScreenShot::Find looks for; the free functions scan a shot for runs of a given colour and
 * build rectangles from them. All reading goes through ScreenShot::At, which takes the coordinates
 * of the captured area, so the rectangles found are in those coordinates too. No state is kept
 * between calls, and a search that meets nothing gives an empty result.
 */
#include "tests/journey/ScreenShot.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gfx/Bitmap.h"

namespace journey {
namespace {

// The docking tabs' colours: the top row of the tab strip and of a plain tab, of a
// tab under the mouse and of a disabled one; the front tab's light fill.
constexpr Rgb kStripTop{113, 176, 211};
constexpr Rgb kHotTop{143, 192, 218};
constexpr Rgb kDisabledFill{221, 241, 255};
constexpr Rgb kFrontFill{255, 252, 242};
// A run of the front fill shorter than this is not taken for a front tab.
constexpr int kNarrowestFront = 30;
// Narrower marks in a strip are its edges, not tabs.
constexpr int kNarrowestTab = 8;
// Compared with Distance, the sum over three channels, so 34 in each channel (102) is a letter and
// 33 (99) is not.
constexpr int kLetterContrast = 100;
// Neighbouring columns of one fill differ by a gradient step at most.
constexpr int kFillStep = 12;
// Captions of neighbouring tabs stand at least twice the tab padding apart; words of
// one caption much closer.
constexpr int kTabGap = 12;

// The tolerance holds for each channel by itself and is inclusive, unlike Distance, which adds the
// channels up: colours 10 apart in each channel pass a tolerance of 10 but have a distance of 30.
bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

int Distance(const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The front tab's fill: light yellow, never white.
bool Light(const Rgb& c) { return c.r >= 250 && c.g >= 238 && c.b >= 195 && c.b <= 246; }

bool TabTop(const Rgb& c) {
    return Near(c, kStripTop, 4) || Near(c, kHotTop, 4) || Near(c, kDisabledFill, 4) || Near(c, kFrontFill, 4);
}

// The strip and the plain and hot tabs: shades of one blue.
bool TabBlue(const Rgb& c) { return c.b - c.r >= 60 && c.b >= 140; }

}  // namespace

// Colour and alpha are filled row by row, so the pixel (x, y) lies at y * width + x in both;
// Square and ScreenShot::Find count on that order.
Picture Picture::Load(const std::filesystem::path& png) {
    const gfx::Bitmap bitmap = gfx::Bitmap::LoadPng(png);
    Picture picture;
    picture.width = bitmap.Width();
    picture.height = bitmap.Height();
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const gfx::Color c = bitmap.PixelAt(x, y);
            picture.colour.push_back({c.r, c.g, c.b});
            picture.alpha.push_back(c.a);
        }
    }
    return picture;
}

// Takes the picture as tiles side by side, each as wide as the picture is high. With a height of
// 16, index 2 copies columns 32 to 47. The caller must keep (index + 1) * height within the width,
// since the index is not checked here.
Picture Picture::Square(int index) const {
    Picture square;
    square.width = height;
    square.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < height; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * width + index * height + x);
            square.colour.push_back(colour[at]);
            square.alpha.push_back(alpha[at]);
        }
    }
    return square;
}

// Turns screen coordinates into an index: in an area at (100, 50) that is 800 wide, (103, 52) is
// pixel 2 * 800 + 3 = 1603. A point outside gives a default Rgb, which lets the scans below look
// one pixel past an edge without a test of their own.
Rgb ScreenShot::At(int x, int y) const {
    if (!m_area.Contains(x, y)) {
        return {};
    }
    return m_pixels[static_cast<std::size_t>((y - m_area.y) * m_area.width + (x - m_area.x))];
}

bool ScreenShot::Save(const std::filesystem::path& png) const {
    gfx::Bitmap bitmap(m_area.width, m_area.height);
    for (int y = 0; y < m_area.height; ++y) {
        for (int x = 0; x < m_area.width; ++x) {
            const Rgb c = At(m_area.x + x, m_area.y + y);
            bitmap.SetPixel(x, y, gfx::Color{static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                             static_cast<std::uint8_t>(c.b), 255});
        }
    }
    return bitmap.SavePng(png);
}

// Tries each position where the picture fits wholly inside the shot, from the top down and left to
// right, and returns the first that matches. Only fully opaque pixels are compared, as the others
// let the background through; a picture without any is never found.
std::optional<Rect> ScreenShot::Find(const Picture& picture) const {
    std::vector<std::pair<int, int>> opaque;  // (offset in the picture, index)
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.alpha[static_cast<std::size_t>(y * picture.width + x)] == 255) {
                opaque.emplace_back(x, y);
            }
        }
    }
    if (opaque.empty()) {
        return std::nullopt;
    }
    // Edges are smoothed against whatever lies behind: nine in ten opaque pixels
    // must match closely.
    const std::size_t allowedMisses = opaque.size() / 10;
    for (int top = m_area.y; top + picture.height <= m_area.Bottom(); ++top) {
        for (int left = m_area.x; left + picture.width <= m_area.Right(); ++left) {
            std::size_t misses = 0;
            for (const auto& [x, y] : opaque) {
                // The count goes up only on a mismatch, and the position is given up as soon as it
                // passes the limit: of 256 opaque pixels 25 may differ, the 26th ends the try.
                // Below ten opaque pixels none may differ.
                if (!Near(At(left + x, top + y), picture.colour[static_cast<std::size_t>(y * picture.width + x)], 24) &&
                    ++misses > allowedMisses) {
                    break;
                }
            }
            if (misses <= allowedMisses) {
                return Rect{left, top, picture.width, picture.height};
            }
        }
    }
    return std::nullopt;
}

// The share, from 0 to 1, of the rectangle's pixels whose summed channel difference is over 24;
// small shifts in shade do not count. Five changed pixels in a 100 by 50 rectangle give 0.001. An
// empty rectangle gives 0 rather than a division by zero.
double ScreenShot::Difference(const ScreenShot& other, const Rect& rect) const {
    if (rect.width <= 0 || rect.height <= 0) {
        return 0.0;
    }
    long differing = 0;
    for (int y = rect.y; y < rect.Bottom(); ++y) {
        for (int x = rect.x; x < rect.Right(); ++x) {
            differing += Distance(At(x, y), other.At(x, y)) > 24 ? 1 : 0;
        }
    }
    return static_cast<double>(differing) / (static_cast<double>(rect.width) * rect.height);
}

std::vector<TabRow> FindTabRows(const ScreenShot& shot) {
    std::vector<TabRow> rows;
    const Rect& area = shot.Area();
    // Starts at the second row so that the row above, which the test below reads, is still inside
    // the shot.
    for (int y = area.y + 1; y < area.Bottom(); ++y) {
        for (int x = area.x; x < area.Right();) {
            // Only the tab's top row passes: the fill must have no light pixel above it, or each
            // lower row of the same tab would be reported as another tab row.
            if (!Near(shot.At(x, y), kFrontFill, 3) || Light(shot.At(x, y - 1))) {
                ++x;
                continue;
            }
            int end = x;
            while (end < area.Right() && Near(shot.At(end, y), kFrontFill, 3)) {
                ++end;
            }
            const int left = x;
            // Moved on before the checks, so that the continue below cannot meet the same run
            // again.
            x = end;
            // A front tab sits in a strip: its neighbours in its top row are tabs or the strip.
            const bool inStrip = TabTop(shot.At(left - 1, y)) && !Near(shot.At(left - 1, y), kFrontFill, 4);
            const bool beforeStrip = TabTop(shot.At(end, y)) && !Near(shot.At(end, y), kFrontFill, 4);
            // One neighbour is enough, as a front tab may stand at either end of its strip.
            if (end - left < kNarrowestFront || (!inStrip && !beforeStrip)) {
                continue;
            }
            int bottom = y;
            // Down the tab's padding, where no letter stands.
            while (bottom < area.Bottom() && Light(shot.At(left + 2, bottom))) {
                ++bottom;
            }
            TabRow row;
            int stripLeft = left;
            while (stripLeft > area.x && TabTop(shot.At(stripLeft - 1, y))) {
                --stripLeft;
            }
            int stripRight = end;
            while (stripRight < area.Right() && TabTop(shot.At(stripRight, y))) {
                ++stripRight;
            }
            row.strip = Rect{stripLeft, y, stripRight - stripLeft, bottom - y};
            // Each tab is found by its caption's letters, on the blue of a plain tab or
            // on the light fill of the front or a disabled tab; letters of two tabs
            // stand apart by the tabs' padding or on fills of another colour.
            const int inner = std::max(1, row.strip.height / 5);
            int start = -1;
            int last = -1;
            Rgb lastFill;
            // Ends the caption begun at start and keeps it if its last letter column is at least
            // kNarrowestTab from its first. Both vectors grow together, so disabled[i] belongs to
            // tabs[i]. A call with no caption begun does nothing.
            auto close = [&] {
                if (start >= 0 && last - start >= kNarrowestTab) {
                    row.tabs.push_back(Rect{start, y, last - start + 1, bottom - y});
                    row.disabled.push_back(Near(shot.At(start, y + 1), kDisabledFill, 4));
                }
                start = -1;
            };
            for (int rx = stripLeft; rx < stripRight; ++rx) {
                const Rgb fill = shot.At(rx, y + 1);
                bool letters = false;
                for (int ry = y + inner; ry < bottom - inner && !letters; ++ry) {
                    const Rgb pixel = shot.At(rx, ry);
                    // On blue, whatever is not blue is a letter; on a light fill it takes a strong
                    // contrast to the column's own fill.
                    letters = TabBlue(fill) ? !TabBlue(pixel) : Distance(pixel, fill) > kLetterContrast;
                }
                // Compared with the column just before, not with the caption's start, so a slow
                // gradient across one tab does not split it. While no caption is begun, lastFill
                // does not matter.
                if (start >= 0 && Distance(fill, lastFill) > kFillStep) {
                    close();
                }
                lastFill = fill;
                if (!letters) {
                    continue;
                }
                // With the last letter column at 40, a letter at 52 still belongs to the caption
                // and one at 53 begins the next.
                if (start >= 0 && rx - last > kTabGap) {
                    close();
                }
                if (start < 0) {
                    start = rx;
                }
                last = rx;
            }
            close();
            for (std::size_t i = 0; i < row.tabs.size(); ++i) {
                // The front tab is the one whose caption spans the middle of the light run; if
                // none does, row.front keeps its initial value.
                if (row.tabs[i].x <= (left + end) / 2 && row.tabs[i].Right() >= (left + end) / 2) {
                    row.front = static_cast<int>(i);
                }
            }
            rows.push_back(row);
        }
    }
    return rows;
}

// Returns the widest run of warm pixels, at least 30 long, on any row of the band; the first found
// wins a tie. Only x and width are measured, while y and height are the band's own.
std::optional<Rect> FindRibbonFrontTab(const ScreenShot& shot, const Rect& band) {
    std::optional<Rect> best;
    for (int y = band.y; y < band.Bottom(); ++y) {
        for (int x = band.x; x < band.Right();) {
            auto warm = [&](int px) {
                const Rgb c = shot.At(px, y);
                return c.r >= 200 && c.r - c.b >= 30;
            };
            if (!warm(x)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < band.Right() && warm(end)) {
                ++end;
            }
            if (end - x >= 30 && (!best || end - x > best->width)) {
                best = Rect{x, band.y, end - x, band.height};
            }
            x = end;
        }
    }
    return best;
}

// Gives the lowest row holding exactly count runs of at least the shortest length; a row with more
// is passed over as well. The rectangles are one pixel high.
std::vector<Rect> FindRunsFromBottom(const ScreenShot& shot, const Rect& area, Rgb colour, int shortest, int count) {
    for (int y = area.Bottom() - 1; y >= area.y; --y) {
        std::vector<Rect> runs;
        for (int x = area.x; x < area.Right();) {
            int end = x;
            while (end < area.Right() && Near(shot.At(end, y), colour, 3)) {
                ++end;
            }
            if (end - x >= shortest) {
                runs.push_back(Rect{x, y, end - x, 1});
            }
            // Where no run began, end equals x, so the step of at least one keeps the loop going.
            x = std::max(end, x + 1);
        }
        if (static_cast<int>(runs.size()) == count) {
            return runs;
        }
    }
    return {};
}

// Reads one row across the buttons and pairs the left sides of the border marks: marks at 100 and
// 180 make a button at 100, 81 wide. An odd mark at the end is dropped. The height is not measured
// but set to 20 around y, enough for a click in the middle.
std::vector<Rect> FindButtons(const ScreenShot& shot, int y, int x0, int x1) {
    constexpr Rgb kButtonBorder{205, 199, 194};
    std::vector<int> edges;
    for (int x = x0; x < x1; ++x) {
        if (Near(shot.At(x, y), kButtonBorder, 6) && !Near(shot.At(x - 1, y), kButtonBorder, 6)) {
            edges.push_back(x);
        }
    }
    std::vector<Rect> buttons;
    for (std::size_t i = 0; i + 1 < edges.size(); i += 2) {
        buttons.push_back(Rect{edges[i], y - 10, edges[i + 1] - edges[i] + 1, 20});
    }
    return buttons;
}

int CountNear(const ScreenShot& shot, const Rect& rect, Rgb colour, int tolerance) {
    int count = 0;
    for (int y = rect.y; y < rect.Bottom(); ++y) {
        for (int x = rect.x; x < rect.Right(); ++x) {
            count += Near(shot.At(x, y), colour, tolerance) ? 1 : 0;
        }
    }
    return count;
}

// The topmost run of the colour in column x, even of a single pixel, cut off at y1, which is
// itself not read.
std::optional<Rect> FindRunDown(const ScreenShot& shot, int x, int y0, int y1, Rgb colour) {
    for (int y = y0; y < y1; ++y) {
        if (!Near(shot.At(x, y), colour, 3)) {
            continue;
        }
        int end = y;
        while (end < y1 && Near(shot.At(x, end), colour, 3)) {
            ++end;
        }
        return Rect{x, y, 1, end - y};
    }
    return std::nullopt;
}

// Looks for a top edge of at least the given width, then for a left edge of at least the given
// height; the right and bottom sides are not looked at. Both lengths are measured on the straight
// parts, without the rounded corners.
std::vector<Rect> FindFramedBoxes(const ScreenShot& shot, const Rect& area, Rgb edge, int width, int height) {
    constexpr int kCorner = 4;
    std::vector<Rect> boxes;
    for (int y = area.y; y < area.Bottom(); ++y) {
        for (int x = area.x; x < area.Right();) {
            if (!Near(shot.At(x, y), edge, 3) || Near(shot.At(x, y - 1), edge, 3)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < area.Right() && Near(shot.At(end, y), edge, 3)) {
                ++end;
            }
            if (end - x >= width) {
                // The left edge: a column of the colour a rounded corner's width to the left.
                for (int column = x - kCorner; column <= x; ++column) {
                    // A rounded corner leaves a gap between the top edge and the start of the
                    // side, so the side may begin a few rows lower.
                    int top = y + 1;
                    while (top <= y + kCorner && !Near(shot.At(column, top), edge, 3)) {
                        ++top;
                    }
                    int bottom = top;
                    while (bottom < area.Bottom() && Near(shot.At(column, bottom), edge, 3)) {
                        ++bottom;
                    }
                    if (bottom - top >= height) {
                        const int inset = x - column;
                        // The corner found at the top left is taken to repeat at the others. A top
                        // run from 103 to 196 with its side at column 100, from 3 to 36 rows below
                        // y, gives a width of 94 + 2 * 3 = 100 and a height of 37 + 3 = 40.
                        boxes.push_back(Rect{column, y, end - x + 2 * inset, bottom - y + (top - y)});
                        break;
                    }
                }
            }
            x = end;
        }
    }
    return boxes;
}

}  // namespace journey
