/*
 * Keeps the waveform's time axis and what hangs on it: zoom, scroll position, view range, detail
 * view, marks, region selection and legend. The scale from GetTimePerDivision, the rate and
 * m_position together turn samples into pixels. Zooming sets a new scale, then goes through
 * UpdateScrollBars and SetScrollPosition, which clamps the position and hands it to the ruler,
 * navigator, tree and mark bar by way of InvalidatePanes. The detail view works in tenfold units,
 * while m_baseRate, m_baseLength and m_baseMin keep the values to return to. Reports to the host
 * pass through Notify.
 */
#include "lib/viewer/panes/TracelumeCtrl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "lib/viewer/data/MarkCommands.h"
#include "lib/viewer/data/RowItem.h"
#include "lib/viewer/data/TracelumeCallback.h"
#include "lib/viewer/data/TracelumeTexts.h"
#include "lib/viewer/data/XmlText.h"
#include "lib/viewer/panes/LegendWnd.h"
#include "lib/viewer/panes/TracelumeRulerCtrl.h"
#include "lib/viewer/panes/TracelumeTreeCtrl.h"
#include "lib/viewer/panes/TracelumeView.h"
#include "lib/viewer/panes/ViewPlatform.h"
#include "lib/viewer/panes/WaveMarkCtrl.h"
#include "lib/viewer/panes/WaveNavigatorCtrl.h"

namespace tracelume {

namespace {

// The rate is a divisor throughout the axis arithmetic, so zero, negative, infinite and NaN values
// are turned away here.
bool UsableRate(double rate) { return std::isfinite(rate) && rate > 0; }

// factor x value held within the 64-bit range.
std::int64_t Times(std::int64_t value, std::int64_t factor) {
    std::int64_t result = 0;
    if (__builtin_mul_overflow(value, factor, &result)) {
        // The limit is chosen by the sign of the value alone, which holds only for a positive
        // factor; the callers here pass 1 or kDetailFactor.
        return value < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    return result;
}

}  // namespace

// A function-local static returned by reference, so one value serves all controls and the caller
// can both read and set it.
int& CTracelumeCtrl::ContextMenuOption() {
    static int option = 1;
    return option;
}

CTracelumeCtrl::CTracelumeCtrl(CTracelumeView& view) : m_view(view) {
    m_font.face = L"Arial";
    m_font.height = 14;
    // The binder gets the addresses of the fields, so loading writes straight into them, past the
    // setters and their limits; LoadSettings puts the values in order afterwards.
    m_binder.Register(L"background", CXMLDataExchange::kColor, &m_background);
    m_binder.Register(L"font", CXMLDataExchange::kFont, &m_font);
    m_binder.Register(L"zoom", CXMLDataExchange::kInt32, &m_zoom);
    m_binder.Register(L"hscroll", CXMLDataExchange::kInt64, &m_position);
    m_binder.Register(L"size", CXMLDataExchange::kInt64, &m_dataLength);
    m_binder.Register(L"min", CXMLDataExchange::kInt64, &m_min);
    m_binder.Register(L"max", CXMLDataExchange::kInt64, &m_max);
}

// Defined here, where CLegendWnd is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete the legend.
CTracelumeCtrl::~CTracelumeCtrl() = default;

int CTracelumeCtrl::LoadSettings(const tinyxml2::XMLElement& element) {
    m_binder.LoadFromElement(element);
    // The order matters from here on: the length bounds the range, the range bounds the zoom
    // level, and range and zoom bound the scroll position. With size 1000, min 200 and max 5000
    // the range becomes 200 to 1000 before the level is clamped.
    m_dataLength = std::max<std::int64_t>(m_dataLength, 0);
    m_baseLength = m_dataLength;
    SetRange(m_min, m_max);
    SetZoom(m_zoom);
    UpdateScrollBars();
    SetScrollPosition(false, m_position, true);
    return 1;
}

std::wstring CTracelumeCtrl::DefaultSettings() {
    return LR"(<wavectrl background="0;0;0" font="Arial;12pt" zoom="0" hscroll="0" size="0" min="0" max="0"/>)";
}

void CTracelumeCtrl::Notify(std::uint32_t code, std::uintptr_t wParam, std::intptr_t lParam) {
    // Without a callback the report is dropped, not kept for later.
    if (ITracelumeCallback* callback = m_view.Callback()) {
        callback->Notify(code, wParam, lParam);
    }
}

// The one place that chooses between the fitted scale and the level's; the conversions between
// samples and pixels take their scale from here, so m_fitted must be right before any of them
// runs.
double CTracelumeCtrl::GetTimePerDivision() const { return m_fitted ? FitScale() : ZoomScale(m_zoom); }

// Solves range x scale / rate = width for the scale. A width of 1000, a rate of 100,000,000 and a
// range of 1,000,000 samples give 100,000, which is 0.001 pixels per sample.
double CTracelumeCtrl::FitScale() const {
    const double coarsest = ZoomScale(GetMinZoomLevel());
    const std::int64_t range = m_max - m_min;
    // An empty range or a pane without width would give a division by zero or a scale of zero, so
    // the coarsest level stands in.
    if (range <= 0 || Width() <= 0 || !(m_rate > 0.0)) {
        return coarsest;
    }
    // A record of a few values spreads over the width too: the finest level's limit
    // of pixels per sample is for zooming in, not for showing the whole.
    return std::max(static_cast<double>(Width()) * m_rate / static_cast<double>(range), coarsest);
}

bool CTracelumeCtrl::AtFinestLevel() const {
    // While fitted, m_zoom only holds the coarsest level as ZoomAll left it and says nothing of
    // what is shown, so the scales are compared instead.
    return m_fitted ? FitScale() >= ZoomScale(GetMaxZoomLevel()) : m_zoom == GetMaxZoomLevel();
}

TimeAxis CTracelumeCtrl::Axis() const { return {GetTimePerDivision(), m_rate, m_position}; }

double CTracelumeCtrl::PixelOfSample(double sample) const { return Axis().PixelOfSample(sample); }

// The pixel formula solved for x = 0: position x rate / scale. The result is fractional, as the
// left edge may fall between two samples.
double CTracelumeCtrl::FirstVisibleSample() const {
    return static_cast<double>(m_position) * m_rate / GetTimePerDivision();
}

double CTracelumeCtrl::VisibleSamples() const { return Width() * m_rate / GetTimePerDivision(); }

// Rounding down gives a pixel between two samples to the left one, also for positions before
// sample 0, where cutting off the fraction would pick the right one.
std::int64_t CTracelumeCtrl::SampleAt(int x) const { return ToPixels(std::floor(Axis().SampleAtPixel(x))); }

// The limits are worked out on each call from range, width and rate, so they move when any of
// these changes.
int CTracelumeCtrl::GetMinZoomLevel() const { return MinZoomLevel(m_max - m_min, Width(), m_rate); }

int CTracelumeCtrl::GetMaxZoomLevel() const { return MaxZoomLevel(GetMinZoomLevel(), m_rate); }

void CTracelumeCtrl::SetZoom(int level) {
    // Cleared first, because GetTimePerDivision below would otherwise still answer with the fitted
    // scale and m_range would not be the level's.
    m_fitted = false;
    m_zoom = std::clamp(level, GetMinZoomLevel(), GetMaxZoomLevel());
    // Nothing is shown anew until the next refresh, but the scroll range is the
    // level's from now on.
    m_range = HorizontalScrollRange(GetTimePerDivision(), m_rate, m_min, m_max, Width());
}

void CTracelumeCtrl::SetSampleRate(double rate) {
    if (!UsableRate(rate)) {
        return;
    }
    // In the detail view length and range are counted in tenfold samples; they must return to base
    // units before m_detail is reset, since nothing later would scale them back.
    if (m_detail == kDetailShown) {
        // The lengths go back to the host's units with the rate.
        m_dataLength = m_baseLength;
        m_max = m_baseLength;
        m_min = m_baseMin;
    }
    m_rate = rate;
    m_baseRate = rate;
    m_detail = kDetailNormal;
    m_view.MarkBar().SetPrecisionStep(rate);
    m_view.Ruler().SetSampleRate(rate);
    UpdateScrollBars();
    m_view.Ruler().Invalidate();
    Invalidate();
}

void CTracelumeCtrl::SetDataLength(std::int64_t count) {
    count = std::max<std::int64_t>(count, 0);
    m_dataLength = count;
    m_max = count;
    m_baseLength = count;
    // A start beyond the new end is pulled back to it, so the range becomes empty rather than
    // reversed: a start of 300 with a count of 200 gives 200 to 200.
    m_min = std::min(m_min, count);
    m_baseMin = m_min;
    m_detail = kDetailNormal;
    m_view.Navigator().SetDataRange(0, count);
    m_view.Navigator().SetViewRange(m_min, count);
    UpdateScrollBars();
}

void CTracelumeCtrl::SetRange(std::int64_t min, std::int64_t max) {
    // The start is settled first because it is the lower bound for the end. Reversed arguments
    // therefore give an empty range: 500 and 100 in a record of 1000 become 500 to 500.
    m_min = std::clamp<std::int64_t>(min, 0, m_dataLength);
    m_max = std::clamp<std::int64_t>(max, m_min, m_dataLength);
    // While the detail view is shown m_min counts tenfold samples, and storing it as the base
    // would multiply it again on the next entry.
    if (m_detail != kDetailShown) {
        m_baseMin = m_min;
    }
}

void CTracelumeCtrl::UpdateScrollBars() {
    // The range is kept current even without a surface, as later clamping relies on it; only the
    // bars themselves need a window.
    m_range = HorizontalScrollRange(GetTimePerDivision(), m_rate, m_min, m_max, Width());
    if (IPaneSurface* surface = Surface()) {
        surface->SetScrollBar(false, ScrollBarSpan(m_range), Width(), ThumbOf(m_position, m_range));
        CTracelumeTreeCtrl& tree = m_view.Tree();
        surface->SetScrollBar(true, tree.GetTotalHeight(), Height(), tree.GetScrollPosition());
    }
}

// Returns the position really taken, which may differ from the one asked for. The vertical branch
// moves the tree, which owns the row position, and repaints whatever redraw says.
std::int64_t CTracelumeCtrl::SetScrollPosition(bool vertical, std::int64_t position, bool redraw) {
    if (vertical) {
        CTracelumeTreeCtrl& tree = m_view.Tree();
        // Clamped while still 64-bit, so the narrowing to int cannot wrap a large request into a
        // valid-looking row position.
        const auto clamped = static_cast<int>(std::clamp<std::int64_t>(position, 0, tree.GetScrollMax()));
        tree.SetScrollPosition(clamped);
        if (IPaneSurface* surface = Surface()) {
            surface->SetScrollBar(true, tree.GetTotalHeight(), Height(), tree.GetScrollPosition());
        }
        Invalidate();
        return tree.GetScrollPosition();
    }
    const std::int64_t old = m_position;
    // The range follows the zoom even when the level was only stored.
    m_range = HorizontalScrollRange(GetTimePerDivision(), m_rate, m_min, m_max, Width());
    m_position = ClampScrollPosition(position, m_range, Width());
    if (IPaneSurface* surface = Surface()) {
        surface->SetScrollBar(false, ScrollBarSpan(m_range), Width(), ThumbOf(m_position, m_range));
    }
    InvalidatePanes();
    UpdateTime();
    // Only a real move in the detail view needs new data from the host. The timer puts the request
    // off, so a scroll step does not send one itself.
    if (m_position != old && m_detail == kDetailShown) {
        StartDetailTimer();
    }
    if (redraw) {
        Invalidate();
    }
    return m_position;
}

// Runs to its end before returning, painting each step at once with UpdateNow. The steps are
// fractions of the whole distance, small at both ends: over 1600 pixels from 0 it stops at 100,
// 200, 400, 800, 1200, 1400 and 1500, then at the target.
void CTracelumeCtrl::SmoothScrollTo(std::int64_t target) {
    const std::int64_t start = m_position;
    // Subtracted as doubles, since the difference of two 64-bit positions can overflow.
    const double distance = static_cast<double>(target) - static_cast<double>(start);
    using Clock = std::chrono::steady_clock;
    static constexpr double kSteps[] = {1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 3.0 / 4, 7.0 / 8, 15.0 / 16};
    bool first = true;
    for (double step : kSteps) {
        const auto begin = Clock::now();
        SetScrollPosition(false, start + ToPixels(distance * step), true);
        UpdateNow();
        // A slow paint shortens the glide to two steps.
        if (first && Clock::now() - begin >= std::chrono::milliseconds(100)) {
            break;
        }
        first = false;
    }
    // Reached after a shortened glide too, so the end position is the same whether painting is
    // fast or slow.
    SetScrollPosition(false, target, true);
}

void CTracelumeCtrl::ScrollRowsBy(std::int64_t delta) {
    SetScrollPosition(true, m_view.Tree().GetScrollPosition() + delta, true);
}

void CTracelumeCtrl::InvalidatePanes() {
    CTracelumeRulerCtrl& ruler = m_view.Ruler();
    // Rounds down to a multiple of the step for negative positions as well, where % alone yields a
    // negative remainder. With a step of 10, -7 leaves 3 and the origin is -10; a plain % would
    // give 0.
    ruler.SetOrigin(m_position - ((m_position % kScrollStep) + kScrollStep) % kScrollStep);
    ruler.SetPrecisionStep(GetTimePerDivision() / 1000);
    ruler.Invalidate();
    CWaveNavigatorCtrl& navigator = m_view.Navigator();
    // All three ranges are sent together because they share one unit, which changes when the
    // detail view is entered or left.
    navigator.SetDataRange(0, m_dataLength);
    navigator.SetViewRange(m_min, m_max);
    const double first = FirstVisibleSample();
    navigator.SetPageRange(ToPixels(first), ToPixels(first + VisibleSamples()));
    navigator.Invalidate();
    m_view.Tree().Invalidate();
    m_view.MarkBar().Invalidate();
}

void CTracelumeCtrl::UpdateTime() { m_view.UpdateTimeBox(); }

void CTracelumeCtrl::ZoomAt(int level, int x) {
    // Must be read before the level changes: it is the sample under x at the old scale, the point
    // that is to stay in place.
    const double sample = Axis().SampleAtPixel(x);
    m_fitted = false;
    m_zoom = std::clamp(level, GetMinZoomLevel(), GetMaxZoomLevel());
    UpdateScrollBars();
    // The scroll position that puts the sample back under x. At a rate of 1,000,000 and a new
    // scale of 100,000, sample 5000 lies at content pixel 500; with x at 100 the position is 400.
    // Clamping may still shift it near the ends.
    const double pixel = GetTimePerDivision() * sample / m_rate - x;
    SetScrollPosition(false, ToPixels(pixel), true);
    InvalidatePanes();
}

// Reaching the finest level with detail allowed only makes the detail view ready; the next zoom in
// enters it. So from one level below the finest, the first call changes the level and the second
// switches to tenfold samples.
void CTracelumeCtrl::ZoomInAt(int x) {
    // A fitted view as fine as the finest level or finer: no level shows more.
    if (!(m_fitted && AtFinestLevel())) {
        // May lie one past the finest level; ZoomAt clamps it.
        int level = m_zoom + 1;
        // From a fitted view, the first level that shows more than it does.
        while (m_fitted && level < GetMaxZoomLevel() && ZoomScale(level) <= FitScale()) {
            ++level;
        }
        ZoomAt(level, x);
    }
    if (!m_detailAllowed) {
        return;
    }
    if (m_detail == kDetailReady) {
        if (m_view.Platform() != nullptr) {
            m_view.Platform()->SetBusy(true);
        }
        SetDetailMode(2);
        m_detail = kDetailShown;
        if (m_view.Platform() != nullptr) {
            m_view.Platform()->SetBusy(false);
        }
    } else if (m_detail == kDetailNormal && AtFinestLevel()) {
        m_detail = kDetailReady;
    }
}

void CTracelumeCtrl::ZoomOutAt(int x) {
    // The first zoom out in the detail view only leaves it and keeps the state ready, so zooming
    // in again returns there directly.
    if (m_detail == kDetailShown) {
        SetDetailMode(1);
        m_detail = kDetailReady;
        return;
    }
    m_detail = kDetailNormal;
    if (m_fitted) {
        return;  // the whole range is shown already
    }
    ZoomAt(m_zoom - 1, x);
    // Where the coarsest and finest levels coincide, the level has not changed and the view is
    // still ready for detail.
    if (m_detailAllowed && AtFinestLevel()) {
        m_detail = kDetailReady;
    }
}

void CTracelumeCtrl::ZoomIn() { ZoomInAt(Width() / 2); }

void CTracelumeCtrl::ZoomOut() { ZoomOutAt(Width() / 2); }

void CTracelumeCtrl::ZoomAll() {
    // Comes before fitting, as leaving the detail view restores the range to base units and clears
    // m_fitted. SetDetailMode returns early when the rate is already the base rate, so the host
    // hears of it only if a detail view was left.
    if (m_detailAllowed || m_detail == kDetailShown) {
        // Leaving the detail view tells the host.
        SetDetailMode(1);
        m_detail = kDetailNormal;
    }
    m_zoom = GetMinZoomLevel();
    m_fitted = true;
    UpdateScrollBars();
    // Content pixel of the first sample in the range, which puts that sample at the left edge.
    SetScrollPosition(false, ToPixels(GetTimePerDivision() * static_cast<double>(m_min) / m_rate), true);
    InvalidatePanes();
    m_view.Tree().FitRowsToWindow();
    m_view.OnRefresh();
    if (m_detailAllowed && AtFinestLevel()) {
        m_detail = kDetailReady;
    }
}

void CTracelumeCtrl::SetDetailMode(int mode) {
    const bool entering = mode == 2;
    const std::int64_t factor = entering ? kDetailFactor : 1;
    // A rate that differs from the base rate is the sign that tenfold samples are in use. Entering
    // twice would request the data again, and leaving twice would send a second notice.
    if (entering == (m_rate != m_baseRate)) {
        return;  // already so
    }
    // The sample at the centre stays at its pixel: positions scale with the rate,
    // so its pixel is unchanged and only the zoom range moves.
    const int centre = Width() / 2;
    const double centreSample = Axis().SampleAtPixel(centre);
    m_rate = static_cast<double>(factor) * m_baseRate;
    // Scaled from the base values, not the current ones, so a length held at the 64-bit limit on
    // entry still comes back exactly on leaving.
    m_dataLength = Times(m_baseLength, factor);
    m_max = m_dataLength;
    m_min = Times(m_baseMin, factor);
    m_view.Ruler().SetSampleRate(m_rate);
    m_view.MarkBar().SetPrecisionStep(m_rate);
    CWaveNavigatorCtrl& navigator = m_view.Navigator();
    navigator.SetDataRange(0, m_dataLength);
    navigator.SetViewRange(m_min, m_max);
    // Sample 1234.5 becomes 12345 on entry while the rate grows tenfold as well, so sample / rate,
    // and with it the time at the centre, is unchanged.
    const double newCentre = entering ? centreSample * kDetailFactor : centreSample / kDetailFactor;
    m_fitted = false;
    m_zoom = std::clamp(m_zoom, GetMinZoomLevel(), GetMaxZoomLevel());
    UpdateScrollBars();
    SetScrollPosition(false, ToPixels(GetTimePerDivision() * newCentre / m_rate - centre), true);
    InvalidatePanes();
    if (entering) {
        // Set before the request, as RequestDetail does nothing in any other state. The scroll
        // above ran before this, so it started no timer on entry.
        m_detail = kDetailShown;
        RequestDetail();
    } else {
        m_lastRequest = -1;
        // On leaving, m_detail is still kDetailShown during the scroll above, which may have
        // started the timer; stopping it has to come after.
        if (Surface() != nullptr) {
            Surface()->KillTimer(kDetailTimer);
        }
        Notify(kNotifyDetailLeft, 0, 0);
    }
}

void CTracelumeCtrl::RequestDetail() {
    if (m_detail != kDetailShown) {
        return;
    }
    m_lastRequest = m_position;
    const std::int64_t first = ToPixels(std::floor(FirstVisibleSample()));
    const std::int64_t visible = ToPixels(std::ceil(VisibleSamples()));
    // Sends a first sample and a count, in tenfold samples, with 20 extra ahead of the screen.
    // First visible 1000 with 500 shown gives 980 and 520, which ends at 1500; near the start the
    // first is held at 0.
    Notify(kNotifyDetailRange, static_cast<std::uintptr_t>(std::max<std::int64_t>(first - 20, 0)),
           static_cast<std::intptr_t>(visible + 20));
}

void CTracelumeCtrl::StartDetailTimer() {
    if (Surface() != nullptr) {
        Surface()->SetTimer(kDetailTimer, 200);
    }
}

void CTracelumeCtrl::SetBackground(std::uint32_t colorRef) {
    // Keeps the three colour bytes and drops the top one.
    m_background = colorRef & 0xFFFFFF;
    Invalidate();
}

void CTracelumeCtrl::ShowGrid(bool horizontal, bool vertical) {
    m_horizontalGrid = horizontal;
    m_verticalGrid = vertical;
    Invalidate();
}

void CTracelumeCtrl::ShowMeasureLines(bool on, int row) {
    m_measureLines = on;
    // A negative row leaves both lines on their rows; any other puts the two on the same row.
    if (row >= 0) {
        m_lineRow[0] = row;
        m_lineRow[1] = row;
    }
    Invalidate();
}

void CTracelumeCtrl::SetMouseMode(unsigned mode) {
    // Has to run before the new mode is stored, since EndRegionMode sets the normal mode itself.
    // Other modes leave region mode on.
    if (m_regionMode && (mode == kCmdNormalMouse || mode == kCmdScreenshotMouse)) {
        EndRegionMode();
    }
    m_mouseMode = mode;
    m_gesture = kNoGesture;
    SetCursor(mode == kCmdNormalMouse ? kCursorArrow : kCursorCross);
    Invalidate();
}

// Marks.

int CTracelumeCtrl::MarkAt(int x, int y) {
    CMarkManager& marks = m_view.Marks();
    // The y at which the rows end: a total height of 300 scrolled by 120 ends at 180, and a point
    // below that hits no mark.
    const int below = m_view.Tree().GetTotalHeight() - m_view.Tree().GetScrollPosition();
    if (y > below) {
        return -1;
    }
    for (int i = marks.GetCount() - 1; i >= 0; --i) {
        std::wstring text;
        // A mark without a position has no line to hit.
        if (marks.GetMarkAttribute(i, L"position", &text) == 0) {
            continue;
        }
        const double pixel = std::round(PixelOfSample(static_cast<double>(MarkPosition(marks, i))));
        if (std::fabs(pixel - x) <= 4) {
            return i;
        }
    }
    return -1;
}

int CTracelumeCtrl::AddCursorMark() {
    // The qualifier picks the free function; unqualified, the name would find this member.
    const int index = tracelume::AddCursorMark(m_view.Marks(), SampleAt(static_cast<int>(m_lastClick.x)));
    if (index >= 0) {
        m_currentMark = index;
    }
    InvalidatePanes();
    Invalidate();
    return index;
}

bool CTracelumeCtrl::MoveMark(int index, std::int64_t position, bool group) {
    const bool moved = tracelume::MoveMark(m_view.Marks(), index, position, group, m_dataLength, m_minRegion);
    if (moved) {
        InvalidatePanes();
        Invalidate();
    }
    return moved;
}

void CTracelumeCtrl::ScrollToMark(int index) {
    if (index < 0 || index >= m_view.Marks().GetCount()) {
        return;
    }
    // Aims half a width to the left of the mark, which brings it to the centre unless the scroll
    // range ends sooner.
    const double pixel = GetTimePerDivision() * static_cast<double>(MarkPosition(m_view.Marks(), index)) / m_rate;
    SmoothScrollTo(ToPixels(pixel - Width() / 2));
}

void CTracelumeCtrl::Find(std::int64_t position) {
    CMarkManager& marks = m_view.Marks();
    int index = marks.FindMark(L"Find");
    if (index < 0) {
        marks.AddMark(L"Find");
        index = marks.FindMark(L"Find");
    }
    // Still not found after adding means the mark could not be made, so there is nothing to move
    // or scroll to.
    if (index < 0) {
        return;
    }
    marks.SetMarkAttribute(index, L"snap", L"1");
    marks.SetMarkAttribute(index, L"background", L"255;0;0");
    marks.SetMarkAttribute(index, L"foreground", L"255;255;255");
    MoveMark(index, position, true);
    // Worked out from the position asked for, not read back from the mark, so the view scrolls
    // there even if MoveMark reports no move.
    const double pixel = static_cast<double>(position) * GetTimePerDivision() / m_rate;
    SmoothScrollTo(ToPixels(pixel - Width() / 4));
}

// Regions.

void CTracelumeCtrl::EndRegionMode() {
    Notify(kNotifyRegionState, 0, 0);
    m_mouseMode = kCmdNormalMouse;
    m_regionMode = false;
    // With no selection the whole view range is reported, its end exclusive as in CommitRegion.
    // The mode is already off when the host gets this, but GetRegion still returns the old region
    // until it is cleared below.
    Notify(kNotifyRegion, static_cast<std::uintptr_t>(m_min), static_cast<std::intptr_t>(m_max));
    m_regionReset = true;
    m_region = {};
    m_workRegion = {};
    m_regionShown = false;
    m_gesture = kNoGesture;
    SetCursor(kCursorArrow);
    Invalidate();
}

void CTracelumeCtrl::ToggleRegionMode() {
    if (m_regionMode) {
        EndRegionMode();
        return;
    }
    m_regionMode = true;
    m_regionReset = false;
    m_mouseMode = kCmdRegionMouse;
    m_gesture = kNoGesture;
    SetCursor(kCursorRegion);
    Invalidate();
}

void CTracelumeCtrl::RegionCommand(std::intptr_t a, std::intptr_t b) {
    if (!m_regionMode && !m_regionShown) {
        return;
    }
    // Stored before toggling. With a region shown but the mode off, as after SelectRegion outside
    // region mode, this turns the mode on rather than off.
    m_regionFlag = a;
    m_secondRegion = b;
    ToggleRegionMode();
}

void CTracelumeCtrl::NotifyGesture(bool flag, gfx::Point client) {
    gfx::Point screen = client;
    if (Surface() != nullptr) {
        screen = Surface()->ClientToScreen(client);
    }
    // The host gets a pointer to this local, valid only during the call; a callback that needs the
    // point later must copy it.
    NotifyPoint point{static_cast<std::int32_t>(std::lround(screen.x)), static_cast<std::int32_t>(std::lround(screen.y))};
    Notify(kNotifyRegionGesture, flag ? 1 : 0, reinterpret_cast<std::intptr_t>(&point));
}

void CTracelumeCtrl::CommitRegion() {
    Notify(kNotifyRegionState, 1, 0);
    Region work = m_workRegion.Ordered();
    // A region below the minimum width changes nothing: the earlier region is sent again, so the
    // host ends up with the one still held here.
    if (work.TooNarrow(m_minRegion)) {
        Notify(kNotifyRegion, static_cast<std::uintptr_t>(m_region.start), static_cast<std::intptr_t>(m_region.end + 1));
        return;
    }
    // The last selectable sample, as region ends are inclusive. For an empty range m_max - 1 would
    // fall below m_min, and std::clamp requires its bounds in order.
    const std::int64_t last = std::max(m_min, m_max - 1);
    work.start = std::clamp(work.start, m_min, last);
    work.end = std::clamp(work.end, m_min, last);
    m_region = work;
    m_regionShown = true;
    // The end goes out exclusive: samples 100 to 199 are reported as 100 and 200.
    Notify(kNotifyRegion, static_cast<std::uintptr_t>(work.start), static_cast<std::intptr_t>(work.end + 1));
    InvalidatePanes();
    Invalidate();
}

void CTracelumeCtrl::SelectRegion(std::int64_t a, std::int64_t b) {
    const Region wanted = Region{a, b}.Ordered();
    // A selection reaching outside the view range is refused whole, not cut to fit.
    if (wanted.start < m_min || wanted.end >= m_max) {
        return;
    }
    const double scale = GetTimePerDivision();
    const double rangeWidth = scale * static_cast<double>(m_max - m_min) / m_rate;
    if (rangeWidth > Width()) {
        const std::int64_t startPixel = ToPixels(scale * static_cast<double>(wanted.start) / m_rate);
        const std::int64_t endPixel = ToPixels(scale * static_cast<double>(m_max) / m_rate);
        // Puts the region's start at the left edge unless less than a width remains after it. With
        // a width of 800, a start at pixel 5000 and the range ending at 5500, the view goes to
        // 4700 instead.
        SetScrollPosition(false, endPixel - startPixel < Width() ? endPixel - Width() : startPixel, true);
    }
    m_workRegion = wanted;
    NotifyGesture(!wanted.TooNarrow(m_minRegion), m_last);
    CommitRegion();
}

// Legend.

CLegendWnd& CTracelumeCtrl::EnsureLegend() {
    if (!m_legend) {
        m_legend = std::make_unique<CLegendWnd>();
        // The handlers hold a plain this; the legend is owned by this control and is not meant to
        // outlive it.
        m_legend->SetHeightRequest([this](int height) { OnLegendHeight(height); });
        m_legend->SetClickHandler([this](IRowItemImp* kind) { OnLegendClick(kind); });
        if (m_view.Platform() != nullptr) {
            m_view.Platform()->CreatePaneWindow(*m_legend, *this);
        }
        OnLegendHeight(m_legendHeight);
    }
    return *m_legend;
}

void CTracelumeCtrl::OnLegendHeight(int height) {
    // Kept even while there is no legend, so EnsureLegend can place a new one at this height. Zero
    // hides it.
    m_legendHeight = height;
    if (m_legend) {
        m_legend->Place(gfx::Rect::FromSize(0, Height() - height, Width(), height), height > 0 && IsVisible());
    }
}

void CTracelumeCtrl::OnLegendClick(IRowItemImp* kind) {
    if (!m_legend || m_legend->GetRow() == nullptr) {
        return;
    }
    CRowItem* row = m_legend->GetRow();
    for (int i = 0; i < row->GetImpCount(); ++i) {
        IRowItemImp* each = row->GetImp(i);
        CLineStyleInfo style;
        row->GetImpStyle(each, &style);
        // One kind at most stays highlighted, and a kind not found in the row clears the rest.
        // Styles are written back only when this value changes.
        const std::int32_t highlight = each == kind ? 1 : 0;
        if (style.m_highlight != highlight) {
            style.m_highlight = highlight;
            row->SetImpStyle(each, style);
        }
    }
    m_legend->SetHighlighted(kind);
    Invalidate();
}

void CTracelumeCtrl::OnShow(bool shown) {
    if (m_legend) {
        // Placing it again is enough, as OnLegendHeight reads the visibility from IsVisible.
        OnLegendHeight(m_legendHeight);
    }
    (void)shown;
}

void CTracelumeCtrl::OnSize(int, int) {
    UpdateScrollBars();
    // The same position is set again because the new width changes the range it must lie in and,
    // in a fitted view, the scale too.
    SetScrollPosition(false, m_position, true);
    InvalidatePanes();
    if (m_legend) {
        OnLegendHeight(m_legendHeight);
    }
}

// Properties.

void CTracelumeCtrl::ShowProperties(const std::wstring& xml) {
    if (ITracelumeCallback* callback = m_view.Callback()) {
        callback->BeginProperties();
        callback->ShowProperties(xml);
    }
}

std::wstring CTracelumeCtrl::MarkPropertiesXml(int index) {
    static const wchar_t* const kAttributes[] = {L"name", L"group", L"position", L"background", L"foreground",
                                                 L"comment"};
    std::wstring values[std::size(kAttributes)];
    CXMLDataExchange binder;
    for (std::size_t i = 0; i < std::size(kAttributes); ++i) {
        m_view.Marks().GetMarkAttribute(index, kAttributes[i], &values[i]);
        // The binder is given the address of each value, so the array must stay in place until
        // SaveToText has filled the template.
        binder.Register(kAttributes[i], CXMLDataExchange::kString, &values[i]);
    }
    std::wstring xml = Texts().GetString(kTextMarkProperties);
    binder.SaveToText(xml);
    return xml;
}

}  // namespace tracelume
