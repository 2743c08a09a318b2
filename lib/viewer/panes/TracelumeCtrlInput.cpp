// The waveform control's input: mouse gestures, keys, timers, scroll bars, the
// context menu and the commands.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "lib/viewer/data/BitmapFile.h"
#include "lib/viewer/data/MarkCommands.h"
#include "lib/viewer/data/RowItem.h"
#include "lib/viewer/data/TracelumeCallback.h"
#include "lib/viewer/data/TracelumeTexts.h"
#include "lib/viewer/panes/TracelumeCtrl.h"
#include "lib/viewer/panes/TracelumeRulerCtrl.h"
#include "lib/viewer/panes/TracelumeTreeCtrl.h"
#include "lib/viewer/panes/TracelumeView.h"
#include "lib/viewer/panes/ViewPlatform.h"
#include "platform/base/Encoding.h"

namespace tracelume {

namespace {

// Distance in pixels on either side of a region edge that still grabs the edge. UpdateCursor and
// OnLeftDown both test with it, so the resize cursor shows where a press would start an edge drag.
constexpr int kEdgeReach = 3;
// The same kind of reach for the measuring lines and the arrow between them, used by LineHit.
constexpr int kLineReach = 3;

}  // namespace

// With the mouse captured, x can lie outside the pane. Clamping it makes a drag past an edge
// select up to the last visible pixel. The inner max keeps the upper bound at 0 or more, because
// std::clamp needs its bounds in order even when the pane has no width.
std::int64_t CTracelumeCtrl::VisibleSampleAt(int x) const { return SampleAt(std::clamp(x, 0, std::max(Width() - 1, 0))); }

// Clearing comes first, so a click where RowAt finds no row leaves nothing selected.
void CTracelumeCtrl::SelectRowAt(int y) {
    CTracelumeTreeCtrl& tree = m_view.Tree();
    tree.ClearSelection();
    if (CRowItem* row = RowAt(y)) {
        row->m_flags |= CTreeItem::kSelected;
    }
    // The selected flag sits on the row item that the tree and this pane share, so both are asked
    // to repaint.
    tree.Invalidate();
    Invalidate();
}

// Finds the shown row that carries the measuring line and gives its top in pane pixels, with the
// tree's scroll offset taken off. When the row isn't shown the result is false and both outputs
// keep the caller's values.
bool CTracelumeCtrl::LineRowBand(int line, int* top, int* height) {
    bool found = false;
    CTracelumeTreeCtrl& tree = m_view.Tree();
    tree.ForEachShownRow([&](CTreeItem& row, int logicalTop) {
        if (!found && row.m_rowNumber == m_lineRow[line]) {
            *top = logicalTop - tree.GetScrollPosition();
            *height = row.m_height;
            found = true;
        }
    });
    return found;
}

int CTracelumeCtrl::LineHit(int x, int y) const {
    for (int n = 0; n < 2; ++n) {
        if (m_linePixel[n] >= 0 && std::abs(y - m_linePixel[n]) <= kLineReach) {
            return n == 0 ? kLine1Drag : kLine2Drag;
        }
    }
    // The arrow is drawn just when both lines lie on the same row, so it can be hit under that
    // condition alone, and only between the two lines.
    if (m_lineRow[0] == m_lineRow[1] && m_linePixel[0] >= 0 && m_linePixel[1] >= 0 &&
        std::abs(x - m_arrowX) <= kLineReach && y >= std::min(m_linePixel[0], m_linePixel[1]) &&
        y <= std::max(m_linePixel[0], m_linePixel[1])) {
        return kArrowDrag;
    }
    return kNoGesture;
}

void CTracelumeCtrl::UpdateCursor(const MouseEvent& event) {
    // Control takes precedence in each mouse mode, because a left click with it held zooms instead
    // of starting a gesture.
    if (event.Control()) {
        SetCursor(kCursorZoomKey);
        return;
    }
    switch (m_mouseMode) {
        case kCmdNormalMouse: {
            const int hit = m_measureLines ? LineHit(event.x, event.y) : kNoGesture;
            SetCursor(hit == kArrowDrag ? kCursorSizeWE : hit != kNoGesture ? kCursorSizeNS : kCursorArrow);
            break;
        }
        case kCmdRegionMouse: {
            bool edge = false;
            if (m_regionShown) {
                const double left = PixelOfSample(static_cast<double>(m_region.start));
                // The region's end is its last sample, inclusive, so the right edge is where the
                // next sample begins: a region of 10 to 19 has its edge at sample 20.
                const double right = PixelOfSample(static_cast<double>(m_region.end) + 1);
                edge = std::fabs(event.x - left) <= kEdgeReach || std::fabs(event.x - right) <= kEdgeReach;
            }
            SetCursor(edge ? kCursorSizeWE : kCursorRegion);
            break;
        }
        default:
            SetCursor(kCursorCross);
            break;
    }
}

// Records where the press happened and picks a gesture from the mouse mode and what lies under the
// pointer. OnMove and OnLeftUp then act on m_gesture alone, measuring from the pixel, sample and
// scroll position stored here.
void CTracelumeCtrl::OnLeftDown(const MouseEvent& event) {
    if (Surface() != nullptr) {
        Surface()->SetFocus();
    }
    // Capture keeps moves and the release coming after the pointer has left the pane. OnLeftUp
    // gives it back.
    SetCapture(true);
    SetTipText({});
    m_down = {static_cast<double>(event.x), static_cast<double>(event.y)};
    m_last = m_down;
    m_lastClick = m_down;
    m_downSample = SampleAt(event.x);
    m_downPosition = m_position;
    m_gesture = kNoGesture;
    // No gesture is set, so if Control is let go before the button, the release finds nothing to
    // finish.
    if (event.Control()) {
        return;  // the release zooms in
    }
    switch (m_mouseMode) {
        case kCmdNormalMouse: {
            const int mark = MarkAt(event.x, event.y);
            const int line = m_measureLines ? LineHit(event.x, event.y) : kNoGesture;
            // The order decides what an overlapping press means: a mark first, then a measuring
            // line or the arrow, and panning for the remaining area of the pane.
            if (mark >= 0) {
                m_currentMark = mark;
                m_gesture = kMarkDrag;
            } else if (line != kNoGesture) {
                m_gesture = line;
                m_reuseLastPicture = true;
            } else if (event.x >= 0 && event.x < Width() && event.y >= 0 && event.y < Height()) {
                m_gesture = kPanning;
                SetCursor(kCursorPan);
            }
            SelectRowAt(event.y);
            break;
        }
        case kCmdScreenshotMouse:
            m_gesture = kRectangle;
            break;
        case kCmdRegionMouse: {
            const double left = PixelOfSample(static_cast<double>(m_region.start));
            const double right = PixelOfSample(static_cast<double>(m_region.end) + 1);
            // The drag edits this copy. m_region keeps the region as it was at the press, which
            // kRegionMove needs as its fixed starting point.
            m_workRegion = m_region;
            // The left edge is tested first, so it wins in a region narrower than the two reaches
            // together. With edges at 100 and 104, a press at 102 is within 3 of both and moves
            // the start.
            if (m_regionShown && std::fabs(event.x - left) <= kEdgeReach) {
                m_gesture = kRegionStart;
            } else if (m_regionShown && std::fabs(event.x - right) <= kEdgeReach) {
                m_gesture = kRegionEnd;
            } else if (m_regionShown && event.x > left && event.x < right) {
                m_gesture = kRegionMove;
            } else {
                m_gesture = kRectangle;
                // A new selection begins as a single sample, and OnMove then moves its end.
                // Dragging to the left leaves end below start, which DrawRegion puts in order for
                // display.
                m_workRegion = {VisibleSampleAt(event.x), VisibleSampleAt(event.x)};
            }
            break;
        }
        default:
            break;
    }
}

void CTracelumeCtrl::OnMove(const MouseEvent& event) {
    m_last = {static_cast<double>(event.x), static_cast<double>(event.y)};
    switch (m_gesture) {
        case kPanning:
            // Calculated from the values at the press, not from the previous move, so dragging
            // back to the start returns to the same position. With a position of 1000, a press at
            // x 300 and the pointer now at 250, the target is 1050 and the content follows the
            // pointer.
            SetScrollPosition(false, m_downPosition + static_cast<std::int64_t>(m_down.x) - event.x, true);
            break;
        case kMarkDrag:
            MoveMark(m_currentMark, SampleAt(event.x), true);
            break;
        case kLine1Drag:
        case kLine2Drag: {
            // Gives 0 or 1, which relies on kLine2Drag directly following kLine1Drag.
            const int line = m_gesture - kLine1Drag;
            int top = 0;
            int height = 0;
            // Four pixels are kept free above and below, so the usable height is height - 8. The
            // test also keeps the division below away from zero.
            if (LineRowBand(line, &top, &height) && height > 8) {
                // Turns the pointer's y into a level, 1 at the upper margin and 0 at the lower.
                // For a row at top 100 with height 48, y 114 gives 1 - 10/40 = 0.75, and
                // DrawMeasureLines turns 0.75 back into 114. The two formulas must change
                // together.
                m_lineLevel[line] = std::clamp(1.0 - static_cast<double>(event.y - top - 4) / (height - 8), 0.0, 1.0);
            }
            // Just the overlay has moved, so OnPaint may show the curves it already has. OnPaint
            // clears the flag after each paint, which is why each move sets it again.
            m_reuseLastPicture = true;
            Invalidate();
            break;
        }
        case kArrowDrag:
            m_arrowX = std::clamp(event.x, 0, std::max(Width() - 1, 0));
            m_reuseLastPicture = true;
            Invalidate();
            break;
        case kRectangle:
            // In screenshot mode the same gesture needs no region, because DrawGesture builds its
            // rectangle from m_down and m_last.
            if (m_mouseMode == kCmdRegionMouse) {
                m_workRegion.end = VisibleSampleAt(event.x);
            }
            Invalidate();
            break;
        case kRegionStart:
            m_workRegion.start = VisibleSampleAt(event.x);
            Invalidate();
            break;
        case kRegionEnd:
            m_workRegion.end = VisibleSampleAt(event.x);
            Invalidate();
            break;
        case kRegionMove: {
            // Limits the shift so that the whole region stays inside the data and keeps its
            // length. m_max is one past the last sample. With data 0 to 1000 and a region of 100
            // to 299, the shift runs from -100 to 700, so a drag of 900 ends at 800 to 999. The
            // std::max keeps the bounds in order for a region longer than the data, which then
            // starts at m_min.
            const std::int64_t shift = std::clamp(SampleAt(event.x) - m_downSample, m_min - m_region.start,
                                                  std::max(m_max - 1 - m_region.end, m_min - m_region.start));
            m_workRegion = {m_region.start + shift, m_region.end + shift};
            Invalidate();
            break;
        }
        default:
            UpdateCursor(event);
            SetTipText(TipTextAt(event.x, event.y));
            // The lens and the region cross are drawn at m_last, so they need a repaint on each
            // move even without a gesture.
            if (m_mouseMode == kCmdMagnifier || m_regionMode) {
                Invalidate();
            }
            break;
    }
}

// m_pictureRect has to be set before this call, because both commands read it through
// ExportPicture. A result of 0 from the menu runs no command.
void CTracelumeCtrl::ShowPictureMenu(int x, int y) {
    std::vector<MenuItem> menu = {{kCmdSavePicture, MenuText(kCmdSavePicture)},
                                  {kCmdCopyPicture, MenuText(kCmdCopyPicture)}};
    if (Surface() != nullptr) {
        if (const unsigned chosen = Surface()->TrackMenu(menu, x, y)) {
            OnCommand(chosen);
        }
    }
}

// The gesture is copied and cleared before anything else. Paints and tip texts that follow,
// including those while the picture menu is open, then no longer treat the drag as running.
void CTracelumeCtrl::OnLeftUp(const MouseEvent& event) {
    SetCapture(false);
    const int gesture = m_gesture;
    m_gesture = kNoGesture;
    m_last = {static_cast<double>(event.x), static_cast<double>(event.y)};
    // Control is judged at the release, so a drag that ends with Control held zooms in and is
    // dropped without being committed.
    if (event.Control()) {
        ZoomInAt(event.x);
        return;
    }
    // A press with Control leaves no gesture, so its release must not be taken for a selection in
    // region mode.
    if (m_mouseMode == kCmdRegionMouse && gesture != kNoGesture) {
        const std::int64_t sample = VisibleSampleAt(event.x);
        switch (gesture) {
            case kRegionStart: m_workRegion.start = sample; break;
            case kRegionEnd: m_workRegion.end = sample; break;
            case kRegionMove: break;  // the last move placed it
            default:
                m_workRegion.end = sample;
                // Only the horizontal distance counts, since a region spans time: 3 pixels is
                // still a click, 4 is a selection. A click leaves m_region as it was.
                if (std::abs(event.x - static_cast<int>(m_down.x)) < 4) {
                    Invalidate();
                    return;  // a click, not a selection
                }
                // The new region is fitted using the visible samples, the data's first and last
                // samples and the least width. The last sample is m_max - 1, and std::max keeps it
                // from falling below m_min when there is no data.
                m_workRegion =
                    FitNewRegion(m_workRegion, ToPixels(std::floor(FirstVisibleSample())),
                                 VisibleSampleAt(Width() - 1), m_min, std::max(m_min, m_max - 1), m_minRegion);
                break;
        }
        // A move keeps the region's length and so counts as successful without a width check. The
        // other gestures succeed only if the region isn't too narrow. The notification is sent
        // before the region is committed.
        NotifyGesture(gesture == kRegionMove || !m_workRegion.TooNarrow(m_minRegion), m_last);
        CommitRegion();
        Invalidate();
        return;
    }
    switch (gesture) {
        case kPanning:
            // The view has come to rest, so the detail is requested now. Stopping the timer first
            // keeps it from asking for the same position again.
            if (Surface() != nullptr) {
                Surface()->KillTimer(kDetailTimer);
            }
            RequestDetail();
            SetCursor(kCursorArrow);
            break;
        case kLine1Drag:
        case kLine2Drag:
        case kArrowDrag:
            Invalidate();
            break;
        case kRectangle:
            if (m_mouseMode == kCmdScreenshotMouse &&
                std::abs(event.x - static_cast<int>(m_down.x)) + std::abs(event.y - static_cast<int>(m_down.y)) > 3) {
                // Capture lets the release fall outside the pane, so the end point is held within
                // it. The rectangle stays stored after the menu closes, and the zoom, save and
                // copy commands can use it later.
                const double x = std::clamp<double>(event.x, 0, Width());
                const double y = std::clamp<double>(event.y, 0, Height());
                m_pictureRect = {std::min(m_down.x, x), std::min(m_down.y, y), std::max(m_down.x, x),
                                 std::max(m_down.y, y)};
                Invalidate();
                ShowPictureMenu(static_cast<int>(x), static_cast<int>(y));
            }
            Invalidate();
            break;
        default:
            break;
    }
}

// m_mouseInside is updated before the handlers run, because the lens and the region cross are
// painted only while it is true. The ruler is told -1 when the pointer has left.
void CTracelumeCtrl::OnMouse(const MouseEvent& event) {
    m_mouseInside = event.kind != MouseEvent::Leave;
    m_view.Ruler().SetMouseX(m_mouseInside ? event.x : -1);
    switch (event.kind) {
        case MouseEvent::LeftDown:
            OnLeftDown(event);
            break;
        case MouseEvent::Move:
            OnMove(event);
            break;
        case MouseEvent::LeftUp:
            OnLeftUp(event);
            break;
        case MouseEvent::RightDown:
            m_lastClick = {static_cast<double>(event.x), static_cast<double>(event.y)};
            SelectRowAt(event.y);
            break;
        case MouseEvent::RightUp:
            // Pairs with the zoom in on a left release. OnContextMenu declines while Control is
            // down, so the same click does not open a menu too.
            if (event.Control()) {
                ZoomOutAt(event.x);
            }
            break;
        case MouseEvent::LeftDouble:
            if (!event.Control()) {
                const std::int64_t sample = SampleAt(event.x);
                // The 64-bit sample is handed over in two values, its upper 32 bits first, so that
                // it survives where a pointer has only 32 bits. Sample 4294967301 gives 1 and, on
                // such a platform, 5. Shifting it as unsigned keeps the sign of a negative sample
                // from spreading into the upper part.
                Notify(kNotifyDoubleClick, static_cast<std::uintptr_t>(static_cast<std::uint64_t>(sample) >> 32),
                       static_cast<std::intptr_t>(sample));
            }
            break;
        case MouseEvent::Wheel:
            if (m_mouseMode == kCmdMagnifier) {
                // The lens may go beyond the pane's zoom by at most the levels still left: at
                // level 5 of 8 the extra zoom runs from 0 to 3. The max keeps the range valid for
                // std::clamp.
                const int most = std::max(GetMaxZoomLevel() - m_zoom, 0);
                m_magnifierZoom = std::clamp(m_magnifierZoom + (event.wheel > 0 ? 1 : -1), 0, most);
                Invalidate();
            } else {
                // The wheel moves along time, not through the rows, and turning it down goes
                // towards later samples. Each event counts as one step, however large its wheel
                // value.
                SetScrollPosition(false, m_position + (event.wheel < 0 ? kLineScroll : -kLineScroll), true);
            }
            break;
        case MouseEvent::Leave:
            SetTipText({});
            // Repaints so that the lens or the cross disappears, as both are skipped once
            // m_mouseInside is false.
            if (m_mouseMode == kCmdMagnifier || m_regionMode) {
                Invalidate();
            }
            break;
    }
}

void CTracelumeCtrl::OnKey(const KeyEvent& event) {
    if (!event.down) {
        // Puts back the mode's own cursor, which pressing Control had replaced with the zoom
        // cursor.
        if (event.key == kKeyControl || m_mouseMode == kCmdScreenshotMouse || m_mouseMode == kCmdMagnifier) {
            SetCursor(m_mouseMode == kCmdNormalMouse ? kCursorArrow
                      : m_mouseMode == kCmdRegionMouse ? kCursorRegion
                                                       : kCursorCross);
        }
        return;
    }
    switch (event.key) {
        case kKeyControl: SetCursor(kCursorZoomKey); break;
        case kKeyPageUp: SetScrollPosition(false, m_position - Width(), true); break;
        case kKeyPageDown: SetScrollPosition(false, m_position + Width(), true); break;
        case kKeyHome: SetScrollPosition(false, m_range.start, true); break;
        case kKeyEnd:
            // End moves in both directions, to the last rows and to the end of the range, whereas
            // Home changes the time position alone.
            SetScrollPosition(true, m_view.Tree().GetScrollMax(), true);
            SetScrollPosition(false, m_range.end, true);
            break;
        case kKeyLeft: SetScrollPosition(false, m_position - kLineScroll, true); break;
        case kKeyRight: SetScrollPosition(false, m_position + kLineScroll, true); break;
        case kKeyUp: ScrollRowsBy(-kRowLineScroll); break;
        case kKeyDown: ScrollRowsBy(kRowLineScroll); break;
        case kKeyAdd: ZoomIn(); break;
        case kKeySubtract: ZoomOut(); break;
        default: break;
    }
}

void CTracelumeCtrl::OnTimer(unsigned id) {
    m_view.UpdateToolBar();
    // Comparing with m_lastRequest avoids asking again while the view has not moved since then.
    // The tool bar is refreshed on each tick, whichever timer fired.
    if (id == kDetailTimer && m_position != m_lastRequest) {
        RequestDetail();
    }
}

void CTracelumeCtrl::OnScroll(bool vertical, int code, int position) {
    if (vertical) {
        // The vertical position belongs to the tree, so rows and curves share one offset. The
        // thumb position is used directly here, as it already is in row pixels.
        const std::int64_t current = m_view.Tree().GetScrollPosition();
        std::int64_t target = current;
        switch (code) {
            case kScrollLineUp: target -= kRowLineScroll; break;
            case kScrollLineDown: target += kRowLineScroll; break;
            case kScrollPageUp: target -= Height(); break;
            case kScrollPageDown: target += Height(); break;
            case kScrollTop: target = 0; break;
            case kScrollBottom: target = m_view.Tree().GetScrollMax(); break;
            case kScrollThumbPosition:
            case kScrollThumbTrack: target = position; break;
            default: return;
        }
        SetScrollPosition(true, target, true);
        return;
    }
    std::int64_t target = m_position;
    switch (code) {
        case kScrollLineUp: target -= kLineScroll; break;
        case kScrollLineDown: target += kLineScroll; break;
        case kScrollPageUp: target -= Width(); break;
        case kScrollPageDown: target += Width(); break;
        case kScrollTop: target = m_range.start; break;
        case kScrollBottom: target = m_range.end; break;
        case kScrollThumbPosition:
        // m_position is 64 bits wide while the scroll bar reports an int, so the thumb's position
        // has to be converted for the current range.
        case kScrollThumbTrack: target = PositionOfThumb(position, m_range); break;
        // Scrolling has ended without a new target, so this fetches the detail at once and returns
        // before SetScrollPosition.
        case kScrollEnd:
            if (Surface() != nullptr) {
                Surface()->KillTimer(kDetailTimer);
            }
            RequestDetail();
            return;
        default: return;
    }
    SetScrollPosition(false, target, true);
}

void CTracelumeCtrl::OnKillFocus() { SetTipText({}); }

// An id without a case is enabled and unchecked, which is how the entries for single marks in the
// context menu get their state. Either output pointer may be null.
void CTracelumeCtrl::GetCommandState(unsigned id, bool* enabled, bool* checked) {
    bool on = true;
    bool check = false;
    switch (id) {
        case kCmdNormalMouse:
        case kCmdScreenshotMouse:
        case kCmdMagnifier:
        case kCmdRegionMouse: check = m_mouseMode == id; break;
        // Shown detail counts as one more step inwards. Zooming out is therefore possible from it
        // even at the lowest level, and zooming in stays possible at the finest level while detail
        // is ready.
        case kCmdZoomOut: on = (!m_fitted && m_zoom > GetMinZoomLevel()) || m_detail == kDetailShown; break;
        case kCmdZoomIn: on = !AtFinestLevel() || m_detail == kDetailReady; break;
        case kCmdTrigger: on = false; break;
        case kCmdWindowProperties:
        case kCmdMarkProperties: on = m_view.Callback() != nullptr; break;
        case kCmdRemoveMark:
        case kCmdMarkToBottom: on = m_currentMark >= 0 && m_currentMark < m_view.Marks().GetCount(); break;
        case kCmdLowerRows: on = m_view.Tree().CanDecreaseHeight(); break;
        case kCmdTallerRows: on = m_view.Tree().CanIncreaseHeight(); break;
        case kCmdMeasureLines: check = m_measureLines; break;
        case kCmdGrid: check = m_horizontalGrid || m_verticalGrid; break;
        case kCmdRegion:
            on = m_regionEnabled;
            check = m_regionMode;
            break;
        default: break;
    }
    if (enabled != nullptr) {
        *enabled = on;
    }
    if (checked != nullptr) {
        *checked = check;
    }
}

void CTracelumeCtrl::OnContextMenu(int x, int y) {
    // The menu is suppressed when its option is 0, and while Control is down, since that right
    // click has already zoomed out.
    if (ContextMenuOption() == 0 || (Surface() != nullptr && Surface()->IsControlDown())) {
        return;
    }
    OpenContextMenu(x, y);
}

// Offers commands for a mark when one lies under the point and for the view otherwise, then adds
// the two mark lists. The point is stored in m_lastClick before the menu opens, so moving a mark
// here uses the clicked place and not where the menu entry was chosen.
void CTracelumeCtrl::OpenContextMenu(int x, int y) {
    SetTipText({});
    m_lastClick = {static_cast<double>(x), static_cast<double>(y)};
    CMarkManager& marks = m_view.Marks();
    const auto item = [&](unsigned id, std::wstring text) {
        MenuItem entry{id, std::move(text)};
        GetCommandState(id, &entry.enabled, &entry.checked);
        return entry;
    };
    // The marks by name, to go to them or to move one to the click.
    const auto markList = [&](std::uint32_t caption, unsigned more, unsigned first) {
        MenuItem popup{0, Texts().GetString(caption)};
        popup.children.push_back(item(more, MenuText(more)));
        popup.children.push_back(MenuItem::Separator());
        // Lists no more than kMenuMarks marks, and the entry above them opens the full choice. An
        // entry's id is first plus the mark's index, which OnCommand subtracts again.
        for (int i = 0; i < std::min(marks.GetCount(), kMenuMarks); ++i) {
            std::wstring name;
            marks.GetMarkAttribute(i, L"name", &name);
            popup.children.push_back(item(first + static_cast<unsigned>(i), name));
        }
        // Two children mean there were no marks, so the separator would have nothing below it.
        if (popup.children.size() == 2) {
            popup.children.pop_back();
        }
        return popup;
    };
    std::vector<MenuItem> menu;
    const int mark = MarkAt(x, y);
    if (mark >= 0) {
        // Must come before the entries are built, because GetCommandState enables removing and
        // lowering a mark according to m_currentMark.
        m_currentMark = mark;
        menu = {item(kCmdAddMark, MenuText(kCmdAddMark)),
                item(kCmdRemoveMark, MenuText(kCmdRemoveMark)),
                item(kCmdRemoveAllMarks, MenuText(kCmdRemoveAllMarks)),
                MenuItem::Separator(),
                item(kCmdViewStart, MenuText(kTextDataStart)),
                item(kCmdViewEnd, MenuText(kTextDataEnd)),
                MenuItem::Separator(),
                item(kCmdMarkToBottom, MenuText(kCmdMarkToBottom)),
                item(kCmdMarkProperties, MenuText(kCmdMarkProperties))};
    } else {
        menu = {item(kCmdZoomIn, MenuText(kCmdZoomIn)),
                item(kCmdZoomOut, MenuText(kCmdZoomOut)),
                item(kCmdZoomFit, MenuText(kCmdZoomFit)),
                MenuItem::Separator(),
                item(kCmdViewStart, MenuText(kCmdViewStart)),
                item(kCmdViewEnd, MenuText(kCmdViewEnd)),
                MenuItem::Separator(),
                item(kCmdAddMark, MenuText(kCmdAddMark))};
    }
    menu.push_back(MenuItem::Separator());
    menu.push_back(markList(kTextGoToMark, kCmdMoreMarks, kCmdGoToMark));
    menu.push_back(markList(kTextMoveMarkHere, kCmdMoreMarksMove, kCmdMoveMark));
    if (Surface() != nullptr) {
        if (const unsigned chosen = Surface()->TrackMenu(menu, x, y)) {
            OnCommand(chosen);
        }
    }
}

// The picture is drawn before the dialog asks for a file name, so it shows the view as it was when
// the command was given. An empty rectangle gives an empty picture, and then no dialog appears.
void CTracelumeCtrl::SavePicture() {
    IViewPlatform* platform = m_view.Platform();
    const gfx::Bitmap picture = ExportPicture(m_pictureRect);
    if (platform == nullptr || picture.IsEmpty()) {
        return;
    }
    const std::wstring file = platform->AskSaveFile(DialogTitle(kCmdSavePicture), L"bitmap files(*.bmp)|*.bmp|All Files(*.*)|*.*||", L"*.bmp");
    // An empty name ends the command silently. An error is shown just for a failed write.
    if (file.empty()) {
        return;
    }
    if (!SaveBitmapFile(picture, platform::ToPath(std::wstring_view(file)))) {
        platform->ShowError(DialogTitle(kCmdSavePicture), Texts().GetString(kTextSaveFailed));
    }
}

void CTracelumeCtrl::CopyPicture() {
    IViewPlatform* platform = m_view.Platform();
    const gfx::Bitmap picture = ExportPicture(m_pictureRect);
    if (platform != nullptr && !picture.IsEmpty()) {
        platform->CopyToClipboard(picture);
    }
    Invalidate();
}

// Returns true for an id this control owns, even if there was nothing to do, and false for others.
// Single marks have no case of their own and are recognised by id range after the switch.
bool CTracelumeCtrl::OnCommand(unsigned id) {
    CMarkManager& marks = m_view.Marks();
    IViewPlatform* platform = m_view.Platform();
    switch (id) {
        case kCmdNormalMouse:
        case kCmdScreenshotMouse:
        case kCmdMagnifier: SetMouseMode(id); return true;
        case kCmdZoomOut: ZoomOut(); return true;
        case kCmdZoomIn: ZoomIn(); return true;
        case kCmdZoomFit: ZoomAll(); return true;
        case kCmdViewStart: SetScrollPosition(false, m_range.start, true); return true;
        case kCmdPreviousPage: SetScrollPosition(false, m_position - Width(), true); return true;
        case kCmdNextPage: SetScrollPosition(false, m_position + Width(), true); return true;
        case kCmdViewEnd: SetScrollPosition(false, m_range.end, true); return true;
        case kCmdTrigger:
        case 32809:
        case 32811:
        case 32812: return true;
        case kCmdAddMark: AddCursorMark(); return true;
        case kCmdWindowProperties: {
            std::wstring xml = Texts().GetString(kTextWindowProperties);
            m_binder.SaveToText(xml);
            ShowProperties(xml);
            return true;
        }
        case kCmdZoomRectangle: {
            if (m_pictureRect.IsEmpty()) {
                return true;
            }
            // The centre and the width are taken in samples before the level changes, since pixel
            // positions mean something else afterwards. Width over GetTimePerDivision is used as
            // seconds, so that value acts as pixels per second: 200 pixels at 100 are 2 seconds,
            // or 2000 samples at a rate of 1000.
            const double centre = Axis().SampleAtPixel((m_pictureRect.left + m_pictureRect.right) / 2);
            const double samples = m_pictureRect.Width() * m_rate / GetTimePerDivision();
            int level = m_zoom;
            // Raises the level while the rectangle would still fit the pane. If 2 seconds are
            // selected in a pane 1000 wide and the next scales are 200, 400 and 1000, it stops at
            // 400, where they take 800 pixels. Starting from m_zoom means the command never zooms
            // out.
            while (level < GetMaxZoomLevel() && ZoomScale(level + 1) * samples / m_rate <= Width()) {
                ++level;
            }
            m_fitted = false;
            m_zoom = level;
            UpdateScrollBars();
            // Reads the scale again, now for the new level, and puts the centre in the middle of
            // the pane. At 400 pixels per second, sample 3000 at a rate of 1000 lies at 1200, so a
            // pane 1000 wide scrolls to 700.
            SetScrollPosition(false, ToPixels(GetTimePerDivision() * centre / m_rate - Width() / 2), true);
            return true;
        }
        case kCmdSavePicture: SavePicture(); return true;
        case kCmdCopyPicture: CopyPicture(); return true;
        case kCmdRemoveMark:
            if (marks.RemoveMark(m_currentMark) != 0) {
                // Marks are addressed by index, and the old index no longer stands for the removed
                // mark.
                m_currentMark = -1;
                InvalidatePanes();
                Invalidate();
            }
            return true;
        case kCmdRemoveAllMarks:
            // Without a platform nobody can be asked, so the marks are kept.
            if (platform != nullptr && platform->AskYesNo(DialogTitle(kCmdRemoveAllMarks), Texts().GetString(kTextDeleteAllMarks))) {
                marks.RemoveAllMarks();
                m_currentMark = -1;
                InvalidatePanes();
                Invalidate();
            }
            return true;
        case kCmdMarkToBottom:
            // DrawClient draws mark lines in index order, so the first mark lies beneath the
            // others. m_currentMark becomes 0 to stay on the same mark.
            if (marks.MoveMarkFirst(m_currentMark) != 0) {
                m_currentMark = 0;
                Invalidate();
            }
            return true;
        case kCmdMarkProperties:
            if (m_currentMark >= 0 && m_currentMark < marks.GetCount()) {
                ShowProperties(MarkPropertiesXml(m_currentMark));
            }
            return true;
        case kCmdLowerRows: m_view.Tree().DecreaseRowHeights(); return true;
        case kCmdTallerRows: m_view.Tree().IncreaseRowHeights(); return true;
        case kCmdMeasureLines: ShowMeasureLines(!m_measureLines, -1); return true;
        case kCmdGrid: {
            // One command serves both grids: if either is on, both go off, otherwise both come on.
            const bool on = !(m_horizontalGrid || m_verticalGrid);
            ShowGrid(on, on);
            return true;
        }
        case kCmdRegion:
            if (m_regionEnabled) {
                ToggleRegionMode();
            }
            return true;
        case kCmdMoreMarks:
        case kCmdMoreMarksMove: {
            // A negative result means no mark was chosen, and it also stands in when there is no
            // platform to ask.
            const int chosen = platform != nullptr ? platform->ChooseMark(marks, m_rate) : -1;
            if (chosen >= 0 && id == kCmdMoreMarks) {
                ScrollToMark(chosen);
            } else if (chosen >= 0) {
                MoveMark(chosen, SampleAt(static_cast<int>(m_lastClick.x)), false);
            }
            return true;
        }
        default:
            break;
    }
    // Reverses the ids given out in OpenContextMenu. Ids between the two "more" commands go to a
    // mark, those after the second one move a mark, and subtracting the base gives the index.
    if (id > kCmdMoreMarks && id < kCmdMoreMarksMove) {
        ScrollToMark(static_cast<int>(id - kCmdGoToMark));
        return true;
    }
    if (id > kCmdMoreMarksMove && id <= kCmdMoreMarksMove + 1000) {
        MoveMark(static_cast<int>(id - kCmdMoveMark), SampleAt(static_cast<int>(m_lastClick.x)), false);
        return true;
    }
    return false;
}

}  // namespace tracelume
