/*
 * Keeps the statistic views in a child window, the column, which can be taller than the frame and
 * is moved up behind it by m_scroll pixels. WindowProc receives each request and either handles it
 * here, relays it to the panes or passes it to the owner window. The pane manager holds the views
 * and m_limits counts them, so adding, closing and clearing must update both. Column height,
 * scroll bar and m_scroll meet in Layout, which has to run after a change to the number of panes,
 * the scroll position or the frame size.
 */
#include "waverecord/ui/WaveStatisticMainFrame.h"

#include <algorithm>

#include <wx/scrolbar.h>
#include <wx/window.h>

#include "platform/base/Hourglaze.h"
#include "platform/base/SystemError.h"
#include "platform/ui/DockingPane.h"
#include "platform/ui/InputMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ScrollBarMoves.h"
#include "waverecord/WaveText.h"

namespace {

constexpr unsigned kTextTooMany = 10230;
constexpr unsigned kTextKindFull = 10232;
constexpr unsigned kTextCaption = 10231;
constexpr unsigned kTextUnknown = 10233;
constexpr int kViewHeight = 300;
constexpr int kWheelStep = 25;
constexpr int kDockBottom = 3;

}  // namespace

CWaveStatisticMainFrame::CWaveStatisticMainFrame()
{
    SetPaintHandler([](cairo_t* target, int width, int height) {
        cairo_set_source_rgb(target, 232 / 255.0, 236 / 255.0, 236 / 255.0);
        cairo_rectangle(target, 0, 0, width, height);
        cairo_fill(target);
    });
}

void CWaveStatisticMainFrame::OnViewCreated()
{
    m_column = std::make_unique<ui::Window>();
    if (!m_column->CreateChild(this, 0, ui::kStyleChild | ui::kStyleVisible, wxRect(0, 0, 10, 10))) {
        // m_bar is still null here, so later Layout calls return at once and the frame stays
        // without a column.
        return;
    }
    m_panes.Install(*this, *m_column, false);
    // Each view keeps its height in the column, which grows by that height.
    m_panes.Docking().LetDocksTakeTheirSize();
    m_bar = new wxScrollBar(GetWx(), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
    ui::OnScrollBarMoves(*m_bar, [this](int position) { ScrollTo(position); });
    ui::RouteInputMessages(*this);
    ui::RouteInputMessages(*m_column);
    // The wheel message reaches the column when the pointer is over it, so it is handed to the
    // frame, which owns the scroll position.
    m_column->OnMessage(ui::kMsgMouseWheel, [this](ui::WParam wParam, ui::LParam lParam) {
        return WindowProc(ui::kMsgMouseWheel, wParam, lParam);
    });
    Layout();
}

// With a 700 pixel client area, two views need 600 and the column stays at 700, while three views
// make it 900. With no views it is as high as the client area.
int CWaveStatisticMainFrame::ColumnHeight(int views) const
{
    const int client = IsWindow() ? GetClientSize().y : 0;
    return std::max(client, kViewHeight * views);
}

// The position is limited to the part of the column that does not fit: a 900 pixel column in a 700
// pixel area accepts 0 to 200, so 250 becomes 200 and a negative value becomes 0.
void CWaveStatisticMainFrame::ScrollTo(int position)
{
    const int room = GetColumnHeight() - (IsWindow() ? GetClientSize().y : 0);
    m_scroll = std::clamp(position, 0, std::max(room, 0));
    Layout();
}

void CWaveStatisticMainFrame::Layout(int views)
{
    if (!m_column || !m_column->IsWindow() || !m_bar) {
        return;
    }
    const wxSize client = GetClientSize();
    const int barWidth = m_bar->GetBestSize().x;
    // AddView passes a count that is one ahead of the panes, to make room before the new pane
    // exists. A negative count means the panes there now.
    const int height = ColumnHeight(views < 0 ? m_panes.GetPaneCount() : views);
    // A larger frame or a closed view shortens the scroll range, so an old position could lie past
    // the new end.
    m_scroll = std::clamp(m_scroll, 0, std::max(height - client.y, 0));
    m_column->GetWx()->SetSize(0, -m_scroll, std::max(client.x - barWidth, 0), height);
    m_bar->SetSize(client.x - barWidth, 0, barWidth, client.y);
    // Shown but still when there is nothing to scroll.
    m_bar->SetScrollbar(m_scroll, client.y, height, client.y);
    m_bar->Enable(height > client.y);
    // The docks are laid out last because they fill the column, which must have its new size by
    // then.
    m_panes.Docking().Realize();
}

ui::LResult CWaveStatisticMainFrame::WindowProc(unsigned message, ui::WParam wParam, ui::LParam lParam)
{
    switch (message) {
    case ui::kMsgSize:
        Layout();
        return CWavePaneView::WindowProc(message, wParam, lParam);
    case ui::kMsgMouseWheel: {
        // The turn is the signed upper half of the low 32 bits: 0xFF88 there reads as -120 and
        // scrolls down. Its size is not used, so each message moves one step.
        const auto turn = static_cast<std::int16_t>((wParam >> 16) & 0xFFFF);
        ScrollTo(m_scroll + (turn > 0 ? -kWheelStep : kWheelStep));
        return 0;
    }
    case kMsgAddView:
        return AddView(static_cast<int>(wParam), static_cast<int>(lParam));
    case kMsgEvent: {
        // A null record does not count as a clear command and is relayed like the others; the
        // statistic views answer it with -1.
        const auto* command = reinterpret_cast<const WavePaneCommand*>(wParam);
        if (command && command->command == kCommandClear) {
            Clear();
            return 0;
        }
        // Every view hears of the change, whatever another view answered.
        for (int id = m_panes.GetFirstPaneId(); id >= 0; id = m_panes.GetNextPaneId(id)) {
            m_panes.SendToPane(id, kMsgViewEvent, wParam, lParam);
        }
        return 0;
    }
    case kMsgHasViews:
        return m_panes.HasNonHistogramPane() ? 1 : 0;
    case CWavePaneManager::kMsgPaneClosed: {
        const int kind = static_cast<int>(lParam);
        // The counters go down only when a pane was really removed, which keeps them in step with
        // the pane manager.
        const bool removed = m_panes.RemovePane(static_cast<int>(wParam));
        if (removed) {
            m_limits.ViewGone();
            m_limits.KindGone(kind);
            Layout();
        }
        return removed ? 1 : 0;
    }
    // The parameters pass through unchanged. They may hold addresses of the asking view's
    // variables, so the message is sent, not posted, and the answer is there when the view goes
    // on.
    case kMsgOwnerRequest:
    case kMsgSelectionRequest:
        return ui::SendMessage(GetOwnerWindow(), message, wParam, lParam);
    case kMsgRefresh:
        for (int id = m_panes.GetFirstPaneId(); id >= 0; id = m_panes.GetNextPaneId(id)) {
            m_panes.SendToPane(id, message, wParam, lParam);
        }
        return 0;
    case kMsgRetitle:
        // The request was posted by the view, so its pane may have closed since; it is looked up
        // by id and left alone when not found.
        if (ui::DockingPane* pane = m_panes.Docking().FindPane(static_cast<unsigned>(wParam)); pane && pane->IsValid()) {
            pane->SetTitle(WaveText(static_cast<unsigned>(lParam)));
        }
        return 0;
    case kMsgExport:
        return Export(wParam);
    case ui::kMsgDockingPaneNotify:
        return m_panes.OnPaneNotify(wParam, lParam);
    default:
        return CWavePaneView::WindowProc(message, wParam, lParam);
    }
}

// The limits are checked before anything changes, and the steps after that are undone on failure.
// The answer is 1 only when the view is in the column and counted.
ui::LResult CWaveStatisticMainFrame::AddView(int kind, int direction)
{
    switch (m_limits.CanAdd(kind)) {
    case WaveViewRefusal::TooManyViews:
        ui::MessageBox(this, WaveText(kTextTooMany), WaveText(kTextCaption), ui::kMbOk | ui::kMbIconExclamation);
        return 0;
    case WaveViewRefusal::TooManyOfKind:
        ui::MessageBox(this, WaveFillField(WaveText(kTextKindFull), WaveText(CWaveViewLimits::NameText(kind))),
                       WaveText(kTextCaption), ui::kMbOk | ui::kMbIconExclamation);
        return 0;
    case WaveViewRefusal::None:
        break;
    }
    if (!FindWaveView(kind)) {
        return 0;  // no view of that kind in this program
    }
    // The column grows first: the new view is laid out at its height, the others
    // keep theirs.
    Layout(m_panes.GetPaneCount() + 1);
    const int id = m_panes.CreatePane(kind, direction);
    // A pane can exist without a view in it. It is removed again, and Layout takes back the extra
    // height.
    if (!m_panes.GetView(id)) {
        m_panes.RemovePane(id);
        Layout();
        ui::MessageBox(this, WaveText(kTextUnknown), WaveText(kTextCaption), ui::kMbOk | ui::kMbIconExclamation);
        return 0;
    }
    // Counted only now, so that the failing paths above need not correct the counters.
    m_limits.Added(kind);
    // The new view is scrolled into sight: it joins the column at the top (or the
    // bottom), where the user may not be looking.
    m_scroll = direction == kDockBottom ? GetColumnHeight() : 0;
    // Layout cuts the column height set above down to the last valid position: with three views in
    // a 700 pixel area, 900 becomes 200.
    Layout();
    return 1;
}

void CWaveStatisticMainFrame::Clear()
{
    m_panes.CloseAll();
    m_panes.RemoveAllPanes();
    // The counters are reset as a whole once the panes are gone, and Layout then returns the
    // column to the height of the client area.
    m_limits.Reset();
    m_scroll = 0;
    Layout();
    Invalidate();
}

// The lists and the error are emptied before the count is checked, so an export with no views does
// not leave the previous results standing.
ui::LResult CWaveStatisticMainFrame::Export(ui::WParam folder)
{
    m_failures.clear();
    m_skipped.clear();
    m_exportError = 0;
    const int count = m_panes.GetPaneCount();
    if (count == 0) {
        return 0;
    }
    // A view is named by its caption, or by its kind while it has none.
    const auto nameOf = [this](int id) {
        ui::DockingPane* pane = m_panes.Docking().FindPane(static_cast<unsigned>(id));
        std::wstring name = pane ? pane->GetTitle() : std::wstring();
        return name.empty() ? WaveText(CWaveViewLimits::NameText(m_panes.GetKind(id))) : name;
    };
    const double step = 100.0 / count;
    double reached = 0.0;
    ui::LResult written = 0;
    // Counts every pane, written or not, so a bit stands for a place in the pane order: if the
    // second of three views fails, the answer is binary 101, or 5.
    int index = 0;
    for (int id = m_panes.GetFirstPaneId(); id >= 0; id = m_panes.GetNextPaneId(id), ++index) {
        if (m_panes.SendToPane(id, kMsgExport, folder, 0) != 0) {
            // Panes from index 62 on share bit 62, which keeps the shift within range.
            written |= ui::LResult{1} << std::min(index, 62);
        } else if (CWavePaneView* view = m_panes.GetView(id); view && !view->HasTableExport()) {
            m_skipped.push_back(nameOf(id));
        } else if (view) {
            m_failures.push_back(nameOf(id));
            // Keeps the first error that is not 0; a failing view that reports 0 leaves the place
            // to a later one.
            if (m_exportError == 0) {
                m_exportError = view->GetExportError();
            }
            // The views after it would find the disk as full.
            if (platform::KindOfSystemError(view->GetExportError()) == platform::SystemErrorKind::DiskFull) {
                // The views after this one appear in neither list and get no bit.
                break;
            }
        }
        reached += step;
        UpdateHourglaze(reached);
    }
    // Completes the progress display also after an early end or when the added steps do not sum to
    // exactly 100.
    UpdateHourglaze(100.0);
    return written;
}
