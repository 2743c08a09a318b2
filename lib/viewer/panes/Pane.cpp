/*
 * Keeps a pane's placement, size and repaint flag, and passes window requests on to the surface,
 * which is tested for null each time because a pane may run without one. SizeChanged calls OnSize
 * just for a real change of size, and Render draws through OnPaint into a bitmap.
 */
#include "lib/viewer/panes/Pane.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tracelume {

void CPane::Place(const gfx::Rect& rect, bool visible) {
    m_rect = rect;
    const bool shown = visible != m_visible;
    m_visible = visible;
    // With a surface the size stays as it was until the window reports its client area through
    // SizeChanged; headless, the rounded rect gives the size, so a width of 99.6 becomes 100.
    if (m_surface != nullptr) {
        m_surface->Place(rect, visible);
    } else {
        SizeChanged(static_cast<int>(std::lround(rect.Width())), static_cast<int>(std::lround(rect.Height())));
    }
    if (shown) {
        OnShow(visible);
    }
}

void CPane::SizeChanged(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == m_width && height == m_height) {
        return;
    }
    m_width = width;
    m_height = height;
    OnSize(width, height);
}

void CPane::Invalidate() {
    m_invalidated = true;
    if (m_surface != nullptr) {
        m_surface->Invalidate();
    }
}

bool CPane::TakeInvalidation() {
    return std::exchange(m_invalidated, false);
}

void CPane::UpdateNow() {
    if (m_surface != nullptr) {
        m_surface->UpdateNow();
    }
}

gfx::Bitmap CPane::Render() {
    gfx::Bitmap picture(m_width, m_height);
    // A pane without width or height gives back the empty bitmap, and OnPaint is not run.
    if (!picture.IsEmpty()) {
        gfx::Context dc(picture);
        OnPaint(dc);
    }
    return picture;
}

void CPane::SetCursor(int cursor) {
    if (m_surface != nullptr) {
        m_surface->SetCursor(cursor);
    }
}

void CPane::SetCapture(bool capture) {
    if (m_surface != nullptr) {
        m_surface->SetCapture(capture);
    }
}

void CPane::SetTipText(const std::wstring& html) {
    if (m_surface != nullptr) {
        m_surface->SetTipText(html);
    }
}

}  // namespace tracelume
