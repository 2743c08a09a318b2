/*
 * Owns the panes of the viewer, wires them to each other and carries out the host's calls. The
 * constructor connects the panes through callbacks that ask the waveform for its scale and axis
 * when needed; Create then makes the windows, and until it has succeeded Layout does nothing.
 * Changes of rows end in Refresh, which goes through the platform if there is one and otherwise
 * runs OnRefresh at once. The tree width is shared by the splitter, the limits, the host's
 * command, the settings and the resize proportion, and Layout derives the panes' positions from
 * it.
 */
#include "lib/viewer/panes/TracelumeView.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "lib/viewer/data/BufferedDataManager.h"
#include "lib/viewer/data/RowItem.h"
#include "lib/viewer/data/RowItemImp.h"
#include "lib/viewer/panes/LegendWnd.h"
#include "lib/viewer/panes/SimpleWnd.h"
#include "lib/viewer/panes/ToolBarWithTip.h"
#include "lib/viewer/panes/TracelumeCtrl.h"
#include "lib/viewer/panes/TracelumeRulerCtrl.h"
#include "lib/viewer/panes/TracelumeTreeCtrl.h"
#include "lib/viewer/panes/ViewPlatform.h"
#include "lib/viewer/panes/WaveMarkCtrl.h"
#include "lib/viewer/panes/WaveNavigatorCtrl.h"

namespace tracelume {

namespace {

constexpr gfx::Color kSplitterColor{192, 201, 206};

// Values beyond the range of int stop at its ends instead of losing their upper bits.
int ToInt(std::intptr_t value) {
    return static_cast<int>(std::clamp<std::intptr_t>(value, INT_MIN, INT_MAX));
}

// The 64-bit value of two 32-bit halves, the high one first.
std::int64_t Joined(std::intptr_t high, std::intptr_t low) {
    // Each half is made unsigned 32-bit first, so that a negative argument doesn't spread its sign
    // over the other half: high 0 and low -1 give 4294967295, not -1.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) |
                                     static_cast<std::uint32_t>(low));
}

}  // namespace

CTracelumeView::CTracelumeView(std::unique_ptr<IViewPlatform> platform)
    : m_platform(std::move(platform)),
      m_toolBar(std::make_unique<CToolBarWithTip>()),
      m_tree(std::make_unique<CTracelumeTreeCtrl>(*this)),
      m_wave(std::make_unique<CTracelumeCtrl>(*this)),
      m_ruler(std::make_unique<CTracelumeRulerCtrl>()),
      m_topCorner(std::make_unique<CSimpleWnd>()),
      m_bottomCorner(std::make_unique<CSimpleWnd>()),
      m_markBar(std::make_unique<CWaveMarkCtrl>()),
      m_navigator(std::make_unique<CWaveNavigatorCtrl>()) {
    // In spite of its name, GetTimePerDivision serves here as pixels per second: the ruler divides
    // pixels by it.
    m_ruler->SetScaleSource([this] { return m_wave->GetTimePerDivision(); });
    m_markBar->SetMarkSource(&m_marks);
    m_markBar->SetAxisSource([this] { return m_wave->Axis(); });
    // The waveform expects positions relative to its own corner. With the waveform placed at (208,
    // 60), an event at (300, 50) is passed on as (92, -10).
    m_markBar->SetMouseTarget([this](const MouseEvent& event) {
        MouseEvent moved = event;
        moved.x -= static_cast<int>(m_wave->PlacedRect().left);
        moved.y -= static_cast<int>(m_wave->PlacedRect().top);
        m_wave->OnMouse(moved);
    });
    m_navigator->SetMarkSource(&m_marks);
    m_navigator->SetWave(m_wave.get());
    m_toolBar->SetCommandHandler([this](unsigned id) { RouteCommand(id); });
    m_toolBarHeight = CToolBarWithTip::kHeight;
    // The field's address is registered, so a width read from the settings lands in it directly,
    // with no clamping or Layout at that point.
    m_binder.Register(L"splitterpos", CXMLDataExchange::kInt32, &m_treeWidth);
}

CTracelumeView::~CTracelumeView() {
    // The legend points at a row of the tree, so it has to let go before the rows are deleted.
    ClearLegendRow();
    m_tree->DeleteAllItems();
    // The windows go before the panes they show.
    m_platform.reset();
}

bool CTracelumeView::Create() {
    // A view without a platform has no windows to make and goes on. A failure leaves m_created
    // false, which keeps Layout idle.
    if (m_platform && !m_platform->CreateWindows(*this)) {
        return false;
    }
    // Must be set before the Layout call below, which returns at once without it.
    m_created = true;
    if (IPaneSurface* surface = m_wave->Surface()) {
        surface->SetTimer(CTracelumeCtrl::kToolbarTimer, 200);
    }
    Layout();
    UpdateToolBar();
    UpdateTimeBox();
    return true;
}

// The view must have been made with new, and the pointer is dead after this call.
void CTracelumeView::Release() { delete this; }

wxWindow* CTracelumeView::GetHwnd() { return m_platform ? m_platform->Handle() : nullptr; }

// With a platform the work is handed over to it, so a caller can't count on a finished layout when
// this returns.
void CTracelumeView::Refresh() {
    if (m_platform) {
        m_platform->PostRefresh();
    } else {
        OnRefresh();
    }
}

void CTracelumeView::RefreshAll() { Refresh(); }

// Finds a row by comparing addresses and does not look into the given pointer, so one that is no
// longer a row here gives null. The comparison is made on the interface pointer because that base
// may lie at another address than the CTreeItem base of the same object.
CRowItem* CTracelumeView::FindRow(IRowItem* row) {
    if (row == nullptr) {
        return nullptr;
    }
    for (CTreeItem* item : m_tree->Rows()) {
        auto* candidate = dynamic_cast<CRowItem*>(item);
        if (candidate != nullptr && static_cast<IRowItem*>(candidate) == row) {
            return candidate;
        }
    }
    return nullptr;
}

// Uses GetLegend, not EnsureLegend, so that clearing doesn't create a legend that was never shown.
void CTracelumeView::ClearLegendRow() {
    if (CLegendWnd* legend = m_wave->GetLegend()) {
        legend->RemoveAllItems();
        legend->SetRow(nullptr);
    }
}

// A null parent adds a top-level row. The tree owns the new row; the host gets a plain pointer
// that is good until the row is removed.
IRowItem* CTracelumeView::AddRow(IRowItem* parent) {
    CRowItem* parentRow = FindRow(parent);
    if (parent != nullptr && parentRow == nullptr) {
        return nullptr;  // not a row of this viewer
    }
    auto row = std::make_unique<CRowItem>();
    // Taken before the move below, which leaves the unique_ptr empty.
    CRowItem* added = row.get();
    m_tree->AddChild(parentRow, std::move(row));
    // With the option on, the legend moves to each newly added row.
    if (m_legendOption) {
        CLegendWnd& legend = m_wave->EnsureLegend();
        legend.RemoveAllItems();
        legend.SetRow(added);
    }
    Refresh();
    return added;
}

void CTracelumeView::RemoveRow(IRowItem* row) {
    CRowItem* item = FindRow(row);
    if (item == nullptr) {
        return;
    }
    if (CLegendWnd* legend = m_wave->GetLegend()) {
        // Removing a row takes its descendants along, so the legend is cleared if its row is the
        // removed one or lies anywhere below it. This has to happen while the parent links still
        // exist.
        for (const CTreeItem* up = legend->GetRow(); up != nullptr; up = up->GetParent()) {
            if (up == item) {
                ClearLegendRow();
                break;
            }
        }
    }
    m_tree->RemoveItem(item, true);
    m_tree->UpdateScrollBar();
    // A platform whose window doesn't exist has nothing to refresh; a view without a platform
    // refreshes directly.
    if (m_platform == nullptr || m_platform->Handle() != nullptr) {
        Refresh();
    }
}

void CTracelumeView::RemoveAllRows() {
    ClearLegendRow();
    m_tree->DeleteAllItems();
    if (m_platform == nullptr || m_platform->Handle() != nullptr) {
        Refresh();
    }
}

IRowItemImp* CTracelumeView::CreateRowImp(int kind) { return tracelume::CreateRowImp(kind); }

// The view keeps no pointer to the new cache, so it belongs to the caller. Without a source it is
// returned unbuilt. The callback handed over is the one set at this moment; a later SetCallback
// doesn't reach caches made earlier.
IBufferredDataManager* CTracelumeView::CreateDataManager(ISimpleDataManager* source) {
    auto* cache = new CBufferedDataManager;
    if (source != nullptr) {
        cache->SetSource(source);
        cache->SetCallback(m_callback);
        cache->Build();
    }
    return cache;
}

void CTracelumeView::ShowToolBar(int show) {
    m_showToolBar = show != 0;
    Layout();
}

void CTracelumeView::ShowNavigator(int show) {
    m_showNavigator = show != 0;
    Layout();
}

void CTracelumeView::ShowGrid(int horizontal, int vertical) { m_wave->ShowGrid(horizontal != 0, vertical != 0); }

int CTracelumeView::SetMouseMode(int mode) {
    // The three modes are consecutive command ids, so mode 2 becomes kCmdNormalMouse + 2. Other
    // values change nothing, which makes the call usable as a query.
    if (mode >= 0 && mode <= 2) {
        m_wave->SetMouseMode(kCmdNormalMouse + static_cast<unsigned>(mode));
        UpdateToolBar();
    }
    return static_cast<int>(m_wave->GetMouseMode());
}

int CTracelumeView::GetMouseMode() { return static_cast<int>(m_wave->GetMouseMode() - kCmdNormalMouse); }

void CTracelumeView::SetSampleRate(double rate) { m_wave->SetSampleRate(rate); }

double CTracelumeView::GetSampleRate() { return m_wave->GetRate(); }

void CTracelumeView::SetDataLength(std::uint32_t low, std::uint32_t high) {
    const std::uint64_t count = (static_cast<std::uint64_t>(high) << 32) | low;
    // Capped before the cast: a count with the top bit set would otherwise turn into a negative
    // length.
    m_wave->SetDataLength(static_cast<std::int64_t>(std::min<std::uint64_t>(count, INT64_MAX)));
}

std::int64_t CTracelumeView::GetDataLength() { return m_wave->GetDataLength(); }

void CTracelumeView::GetZoomRange(int* min, int* max) {
    if (min != nullptr) {
        *min = m_wave->GetMinZoomLevel();
    }
    if (max != nullptr) {
        *max = m_wave->GetMaxZoomLevel();
    }
}

void CTracelumeView::SetZoom(int level) { m_wave->SetZoom(level); }

int CTracelumeView::GetZoom() { return m_wave->GetZoom(); }

void CTracelumeView::ZoomIn() { m_wave->ZoomIn(); }

void CTracelumeView::ZoomOut() { m_wave->ZoomOut(); }

void CTracelumeView::ZoomAll() { m_wave->ZoomAll(); }

void CTracelumeView::GoTo(int where) {
    // The targets 0 to 4 are consecutive command ids from kCmdViewStart on, so their order there
    // must not change; other values are ignored.
    if (where >= 0 && where <= 4) {
        m_wave->OnCommand(kCmdViewStart + static_cast<unsigned>(where));
    }
}

void CTracelumeView::SetCallback(ITracelumeCallback* callback) {
    m_callback = callback;
    UpdateToolBar();
}

int CTracelumeView::Reserved(std::uint32_t, std::uint32_t) { return 1; }

// Carries out a numbered host command. The meaning of a and b depends on the code, and 64-bit
// values arrive as two halves, the high one in a. An unknown code changes nothing, but the time
// box and toolbar are still updated and the result is 0 as well, so the host can't tell the
// difference.
int CTracelumeView::Command(int code, std::intptr_t a, std::intptr_t b) {
    switch (code) {
        case kCommandFind: m_wave->Find(Joined(a, b)); break;
        case kCommandBackground: m_wave->SetBackground(static_cast<std::uint32_t>(a)); break;
        case kCommandTimeOrigin:
            // The origin comes in nanoseconds and the ruler counts in seconds: 1500000000 becomes
            // 1.5.
            m_ruler->SetTimeOffset(static_cast<double>(Joined(a, b)) / 1e9);
            m_ruler->Invalidate();
            break;
        case kCommandLabelStyle:
            m_ruler->SetAbsoluteTime(a != 0);
            m_ruler->Invalidate();
            break;
        // Reached through the class and not through m_wave, so the option isn't tied to this view.
        case kCommandContextMenu: CTracelumeCtrl::ContextMenuOption() = ToInt(a); break;
        case kCommandSplitterLimits: SetSplitterLimits(ToInt(a), ToInt(b)); break;
        case kCommandTreeWidth:
            m_treeWidth = std::clamp(ToInt(a), m_splitterMin, m_splitterMax);
            Layout();
            break;
        // Takes effect with the next AddRow; a legend already on display stays as it is.
        case kCommandLegend: m_legendOption = a != 0; break;
        case kCommandMinRegion: m_wave->SetMinRegionWidth(a); break;
        case kCommandRegionMode: m_wave->RegionCommand(a, b); break;
        case kCommandDetailView: m_wave->AllowDetail(a != 0); break;
        case kCommandRegionEnabled: m_wave->EnableRegionCommand(a == 0); break;
        case kCommandSelectRegion: m_wave->SelectRegion(a, b); break;
        default: break;
    }
    // The origin and the label style change the text of the time box, which doesn't follow by
    // itself.
    UpdateTimeBox();
    UpdateToolBar();
    return 0;
}

void CTracelumeView::ShowMeasureLines(int on, int row) { m_wave->ShowMeasureLines(on != 0, row); }

double CTracelumeView::SampleToTime(double value) { return value / m_wave->GetRate(); }

int CTracelumeView::SetToolStrip(wxWindow* strip) {
    if (!m_platform) {
        return 0;
    }
    const int result = m_platform->SetToolStrip(strip);
    // The toolbar's arrangement depends on the width of the strip, so it is worked out again.
    Layout();
    return result;
}

void CTracelumeView::SetSplitterLimits(int a, int b) {
    // The limits may come in either order, 300 and 100 as well as 100 and 300. Sorting them also
    // meets the demand of std::clamp that the lower bound not exceed the upper.
    m_splitterMin = std::min(a, b);
    m_splitterMax = std::max(a, b);
    m_treeWidth = std::clamp(m_treeWidth, m_splitterMin, m_splitterMax);
    Layout();
}

// Moves the width by a distance, in 64 bits so that the sum can't overflow. The order of the
// limits ranks them: the minimum is applied last and wins even where it exceeds the room in the
// view. Callers have to call Layout themselves.
void CTracelumeView::MoveSplitter(int distance) {
    std::int64_t width = static_cast<std::int64_t>(m_treeWidth) + distance;
    width = std::max<std::int64_t>(width, 0);
    width = std::min<std::int64_t>(width, Width() - kSplitterWidth);
    width = std::min<std::int64_t>(width, m_splitterMax);
    width = std::max<std::int64_t>(width, m_splitterMin);
    m_treeWidth = static_cast<int>(width);
}

int CTracelumeView::GetToolbarHeight() const { return m_showToolBar ? m_toolBarHeight : 0; }

void CTracelumeView::Layout() {
    if (!m_created) {
        return;
    }
    const double width = Width();
    const double height = Height();
    // Comes before GetToolbarHeight is read, because arranging the toolbar sets the height that
    // everything below starts from.
    ArrangeToolBar();
    const double top = GetToolbarHeight();
    const double x0 = m_treeWidth + kSplitterWidth;
    m_topCorner->Place({0, top, x0, top + kRulerHeight}, true);
    m_ruler->Place({x0, top, width, top + kRulerHeight}, true);
    m_markBar->Place({x0, top, width, top}, true);
    const double rows = top + kRulerHeight;
    // Without the navigator the tree and the waveform reach down to the lower edge.
    const double bottom = height - (m_showNavigator ? kNavigatorHeight : 0);
    m_tree->Place({0, rows, static_cast<double>(m_treeWidth), bottom}, true);
    m_wave->Place({x0, rows, width, bottom}, true);
    m_navigator->Place({x0, bottom, width, height}, m_showNavigator);
    m_bottomCorner->Place({0, bottom, x0, height}, m_showNavigator);
    Invalidate();
}

void CTracelumeView::ArrangeToolBar() {
    const double width = Width();
    // Measured here, where the box has its theme: the room it takes depends on it.
    const double timeBoxWidth =
        m_platform ? std::max<double>(kTimeBoxWidth,
                                      m_platform->TimeBoxWidth(CTracelumeRulerCtrl::kWidestDateTimeLabel))
                   : kTimeBoxWidth;
    // Arrange has to run before the rectangles of the time box and the strip are read, since it
    // decides where they stand.
    m_toolBarHeight = static_cast<int>(
        m_toolBar->Arrange(width, timeBoxWidth, m_platform ? m_platform->ToolStripWidth() : 0));
    m_toolBar->Place({0, 0, width, static_cast<double>(GetToolbarHeight())}, m_showToolBar);
    if (m_platform) {
        const gfx::Rect box = m_toolBar->ButtonRect(kCmdTimeBox);
        m_platform->PlaceTimeBox({box.left, box.top + 1, box.right, box.bottom - 1}, m_showToolBar);
        const gfx::Rect strip = m_toolBar->StripRect();
        m_platform->PlaceToolStrip({strip.left, strip.top + 1}, strip.Width(), m_showToolBar);
    }
}

void CTracelumeView::PlaceToolBarControls() {
    if (!m_created || !m_platform) {
        return;
    }
    // Remembered because ArrangeToolBar overwrites it; the full Layout is needed only if the two
    // differ.
    const int height = m_toolBarHeight;
    ArrangeToolBar();
    if (m_toolBarHeight != height) {
        // The box's margins took the toolbar onto another row: what lies below moves.
        Layout();
    }
}

void CTracelumeView::OnRefresh() {
    Layout();
    m_tree->UpdateScrollBar();
    m_tree->Invalidate();
    m_wave->UpdateScrollBars();
    m_wave->Invalidate();
    bool anyKind = false;
    // One shown row with something to draw is enough to keep the marks.
    m_tree->ForEachShownRow([&](CTreeItem& node, int) {
        if (auto* row = dynamic_cast<CRowItem*>(&node); row != nullptr && row->GetImpCount() > 0) {
            anyKind = true;
        }
    });
    if (!anyKind) {
        // Nothing is drawn, so no mark can stand anywhere.
        m_marks.RemoveAllMarks();
        m_tree->Invalidate();
        m_ruler->Invalidate();
        m_markBar->Invalidate();
        m_wave->Invalidate();
    }
    UpdateToolBar();
}

void CTracelumeView::UpdateTimeBox() {
    const double scale = m_wave->GetTimePerDivision();
    // The scroll position in pixels divided by pixels per second is the time at the left edge: 500
    // at a scale of 200 gives 2.5 seconds, to which the ruler adds its offset.
    m_timeBoxText = m_ruler->FormatDateTimeLabel(static_cast<double>(m_wave->GetScrollPosition()) / scale);
    if (m_platform) {
        m_platform->SetTimeBoxText(m_timeBoxText);
    }
}

void CTracelumeView::UpdateToolBar() {
    for (const CToolBarWithTip::Button& button : m_toolBar->Buttons()) {
        // Entries with id 0 and the time box have no command state to ask for.
        if (button.id != 0 && button.id != kCmdTimeBox) {
            bool enabled = true;
            bool checked = false;
            m_wave->GetCommandState(button.id, &enabled, &checked);
            m_toolBar->SetState(button.id, enabled, checked);
        }
    }
}

void CTracelumeView::RouteCommand(unsigned id) {
    m_wave->OnCommand(id);
    UpdateToolBar();
}

bool CTracelumeView::OnCommand(unsigned id) {
    // The tree is asked only when the waveform didn't take the command; RouteCommand, used by the
    // toolbar, stops at the waveform.
    const bool taken = m_wave->OnCommand(id) || m_tree->OnCommand(id);
    UpdateToolBar();
    return taken;
}

bool CTracelumeView::InSplitter(int x, int y) const {
    // The right edge is excluded, so the first pixel column of the waveform doesn't count as
    // splitter.
    return x >= m_treeWidth && x < m_treeWidth + kSplitterWidth && y >= GetToolbarHeight() && y < Height();
}

void CTracelumeView::OnPaint(gfx::Context& dc) {
    // Until this is set, OnSize doesn't scale the tree width, so sizes given before the first
    // painting leave it alone.
    m_paintedOnce = true;
    dc.FillRect(gfx::Rect::FromSize(0, 0, Width(), Height()), kSplitterColor);
    dc.FillRect({static_cast<double>(m_treeWidth), static_cast<double>(GetToolbarHeight()),
                 static_cast<double>(m_treeWidth + 2), static_cast<double>(Height())},
                gfx::Color{0, 0, 0});
}

void CTracelumeView::OnSize(int width, int height) {
    // A size of zero by zero is taken as minimised. The flag returns only at the end of a later
    // resize with a real size, so the restoring resize skips the proportion too and the column
    // keeps its width.
    if (width == 0 && height == 0) {
        m_notMinimised = false;
    }
    if (m_paintedOnce && m_notMinimised) {
        // A width given since the last resize (dragged, commanded, read from the
        // settings) is the one the proportion goes on from.
        if (m_treeWidth != m_sizedTreeWidth) {
            m_freeTreeWidth = m_treeWidth;
        }
        // The panes still have their old sizes here because Layout runs further down, so this is
        // the previous total. A free width of 200 in a total of 1000 becomes 300 at a new width of
        // 1500; back at 1000 it is 200 again, even if the limits held the column at 250 in
        // between.
        const int total = m_tree->Width() + kSplitterWidth + m_wave->Width();
        if (total > 0) {
            // The proportion goes on from the width before the limits: a pane made
            // narrow for a while, whose column the limits held, gets its column back
            // when it is wide again.
            const double proposed = m_freeTreeWidth * width / total;
            // A change of no more than kResizeThreshold pixels is dropped, and both widths stay as
            // they were.
            if (std::abs(static_cast<int>(proposed) - static_cast<int>(m_freeTreeWidth)) > kResizeThreshold) {
                m_freeTreeWidth = proposed;
                m_treeWidth = std::clamp(static_cast<int>(proposed), m_splitterMin, m_splitterMax);
            }
        }
        m_sizedTreeWidth = m_treeWidth;
    }
    Layout();
    // Follows Layout so that the rows are fitted to the tree's new size.
    m_tree->FitRowsToWindow();
    Refresh();
    if (width > 0 && height > 0) {
        m_notMinimised = true;
    }
}

void CTracelumeView::OnMouse(const MouseEvent& event) {
    switch (event.kind) {
        case MouseEvent::Move:
            if (m_dragging) {
                // Each step starts again from the width at the press, so overshooting a limit
                // doesn't add up. From 200 with a maximum of 300, dragging 150 to the right gives
                // 300, and coming back to 80 gives 280.
                m_treeWidth = m_dragStartWidth;
                MoveSplitter(event.x - m_dragStartX);
                Layout();
                SetCursor(kCursorSplitter);
            } else if (InSplitter(event.x, event.y)) {
                SetCursor(kCursorSplitter);
            }
            break;
        case MouseEvent::LeftDown:
            // Equal limits fix the column, so no drag starts.
            if (InSplitter(event.x, event.y) && m_splitterMax != m_splitterMin) {
                SetCapture(true);
                SetCursor(kCursorSplitter);
                m_dragging = true;
                m_dragStartX = event.x;
                m_dragStartWidth = m_treeWidth;
            }
            break;
        case MouseEvent::LeftUp:
            SetCapture(false);
            if (m_dragging) {
                m_dragging = false;
                // The release point counts as a last move, so the final width doesn't depend on a
                // Move event having arrived there.
                m_treeWidth = m_dragStartWidth;
                MoveSplitter(event.x - m_dragStartX);
                Layout();
                Invalidate();
            }
            break;
        default:
            break;
    }
}

}  // namespace tracelume
