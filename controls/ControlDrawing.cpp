/*
 * Draws the faces of the small controls through a context the caller supplies, with sizes and
 * colours passed in, so nothing is kept between calls. The banner builds on FillPolygon, and the
 * banner, the label and the label's measuring share CaptionFont, so a change of font moves them
 * together.
 */
#include "controls/ControlDrawing.h"

#include <cmath>

namespace controls {

gfx::Font CaptionFont() {
    gfx::Font font;
    font.face = L"仿宋体";
    font.height = 16;
    font.weight = 500;
    return font;
}

void FillPolygon(gfx::Context& dc, std::span<const gfx::Point> points, gfx::Color fill) {
    if (points.size() < 3) {
        return;
    }
    dc.Save();
    // A filled region: whole pixels whose centres lie inside, no blended edges.
    dc.SetAntialias(false);
    dc.SetPen(gfx::Pen::Null());
    dc.SetBrush(fill);
    dc.Polygon(points);
    dc.Restore();
}

void DrawBanner(gfx::Context& dc, std::span<const gfx::Point> points, gfx::Color fill, const std::wstring& caption,
                gfx::Color textColor) {
    FillPolygon(dc, points, fill);
    // The caption needs points[3] for its right end, so a triangle is filled but stays without
    // text.
    if (points.size() < 4 || caption.empty()) {
        return;
    }
    dc.Save();
    dc.SetFont(CaptionFont());
    dc.SetTextColor(textColor);
    const gfx::Size extent = dc.TextExtent(caption);
    const int width = static_cast<int>(std::ceil(extent.width));
    const int height = static_cast<int>(std::ceil(extent.height));
    // With the first point at x = 10, the fourth at 110 and a caption 40 wide, the text starts at
    // 10 + (100 - 40) / 2 = 40. A caption wider than the span starts left of the first point.
    const int x = static_cast<int>(points[0].x) + (static_cast<int>(points[3].x - points[0].x) - width) / 2;
    const int y = static_cast<int>(points[0].y) + (kBannerHeight - height) / 2;
    dc.TextOut(x, y, caption);
    dc.Restore();
}

void DrawTextLabel(gfx::Context& dc, int width, int height, gfx::Color background, gfx::Color textColor,
                   const std::wstring& text) {
    dc.Save();
    dc.FillRect(gfx::Rect::FromSize(0, 0, width, height), background);
    dc.SetFont(CaptionFont());
    dc.SetTextColor(textColor);
    dc.SetBackgroundColor(background);
    gfx::Rect box = gfx::Rect::FromSize(0, 0, width, height);
    // A line wider than the label goes on below, not past its edge.
    dc.DrawText(text, box, gfx::TextFormat::Left | gfx::TextFormat::Top | gfx::TextFormat::WordBreak);
    dc.Restore();
}

gfx::Size TextLabelExtent(const std::wstring& text) {
    gfx::Bitmap scratch(1, 1);
    gfx::Context dc(scratch);
    dc.SetFont(CaptionFont());
    gfx::Rect box;
    // CalcRect makes DrawText write the needed size into the empty box, so the one-pixel bitmap
    // only has to carry a context.
    dc.DrawText(text, box, gfx::TextFormat::Left | gfx::TextFormat::Top | gfx::TextFormat::CalcRect);
    return {box.Width(), box.Height()};
}

void DrawStretched(gfx::Context& dc, const gfx::Bitmap& picture, int width, int height) {
    if (picture.IsEmpty()) {
        return;
    }
    dc.DrawBitmap(picture, gfx::Rect::FromSize(0, 0, picture.Width(), picture.Height()),
                  gfx::Rect::FromSize(0, 0, width, height));
}

void DrawCollapseStrip(gfx::Context& dc, const gfx::Bitmap& picture, int width, int height) {
    // Returns before the fill, so without a picture the background is not painted either.
    if (picture.IsEmpty()) {
        return;
    }
    dc.FillRect(gfx::Rect::FromSize(0, 0, width, height), kStripBackground);
    // A height of 200 gives 100 - 40 = 60; below 80 the top turns negative and the picture
    // overhangs the area.
    const int top = height / 2 - kStripHeight / 2;
    dc.DrawBitmap(picture, gfx::Rect::FromSize(0, 0, picture.Width(), picture.Height()),
                  gfx::Rect::FromSize(0, top, kStripWidth, kStripHeight));
}

}  // namespace controls
