/*
 * Gives the statistic views their common frame: a viewer on the left, an optional quantity list on
 * the right and the result record behind the chart. The record belongs to m_store, while the
 * viewer's row gets only a plain pointer to it, so the row must be unbound before the record is
 * freed. Window messages are either answered here or handed to virtual handlers, and what the view
 * needs from outside, such as channels and the selected range, it asks of its owner window by
 * message. Zooming is posted rather than called, so that it follows the messages already queued.
 */
#include "waverecord/ui/WaveStatisticView.h"

#include <algorithm>

#include <wx/window.h>

#include "controls/CurrentViewList.h"
#include "lib/viewer/data/RowItem.h"
#include "platform/ui/MessageQueue.h"
#include "waverecord/WaveAnalysisManager.h"
#include "waverecord/WaveResultStore.h"
#include "waverecord/WaveSelection.h"
#include "waverecord/WaveTableExport.h"
#include "waverecord/ui/WaveViewHost.h"

CWaveStatisticView::CWaveStatisticView(int listKind, std::uint32_t firstItem)
    : m_itemId(firstItem), m_listKind(listKind)
{
}

// The order matters: the row is cleared while the host and the record both exist, and the host
// goes before the record that its row points to.
CWaveStatisticView::~CWaveStatisticView()
{
    if (m_list && m_list->IsWindow()) {
        m_list->DestroyWindow();
    }
    m_list.reset();
    if (m_host && m_row) {
        m_host->ClearRow(m_row);
    }
    m_host.reset();
    m_store.reset();
}

void CWaveStatisticView::OnViewCreated()
{
    if (m_listKind >= 0) {
        m_list = std::make_unique<CCurrentViewList>(this);
        m_list->SetKind(m_listKind);
        m_list->SetOwner(this);
        if (m_list->Create()) {
            // Stays hidden until LayoutView has given it its place, which also shows it.
            m_list->ShowWindow(ui::kShowHide);
        } else {
            // Without a list window the view still works; LayoutView then gives the viewer the
            // full width.
            m_list.reset();
        }
    }
    OnCreateView();
    m_firstSizePending = true;
    LayoutView();
    ZoomWhenShown();
}

void CWaveStatisticView::ZoomWhenShown()
{
    // The pane may have given the view its size already: no later size event would
    // fit the new display.
    if (m_host && m_host->GetViewerWindow()) {
        ui::PostMessage(this, kMsgFitAll);
    }
}

ui::LResult CWaveStatisticView::WindowProc(unsigned message, ui::WParam wParam, ui::LParam lParam)
{
    switch (message) {
    case ui::kMsgSize: {
        const ui::LResult result = CWavePaneView::WindowProc(message, wParam, lParam);
        LayoutView();
        // The flag stays set while there is no viewer window, so an early size event does not use
        // up the one zoom to fit.
        if (m_firstSizePending && m_host && m_host->GetViewerWindow()) {
            m_firstSizePending = false;
            ui::PostMessage(this, kMsgFitAll);
        }
        return result;
    }
    case kMsgFitAll:
        if (m_host) {
            m_host->Refresh();
            m_host->ZoomAll();
        }
        return 0;
    case kMsgCurrentItem:
        if (wParam != 0) {
            *reinterpret_cast<std::uint32_t*>(wParam) = m_itemId;
        }
        return 0;
    case kMsgToggleList:
        m_listCollapsed = !m_listCollapsed;
        LayoutView();
        return 0;
    case kMsgApply:
        return OnApply(static_cast<std::uint32_t>(wParam), static_cast<std::uint32_t>(lParam));
    case kMsgPaneCommand:
        return wParam != 0 ? OnPaneCommand(*reinterpret_cast<const WavePaneCommand*>(wParam)) : -1;
    case kMsgRefresh:
        return OnColoursChanged();
    case kMsgExport:
        // Emptied before the handler runs, so that a view that writes nothing does not report the
        // file or error of an earlier export.
        m_exported = {};
        return wParam != 0 ? OnExport(*reinterpret_cast<const std::wstring*>(wParam)) : 0;
    default:
        return CWavePaneView::WindowProc(message, wParam, lParam);
    }
}

void CWaveStatisticView::LayoutView()
{
    if (!IsWindow()) {
        return;
    }
    const wxSize client = GetClientSize();
    int listWidth = 0;
    if (m_list && m_list->IsWindow()) {
        // As wide as its longest quantity needs, but leaving the chart half the view.
        const int open = std::max(kListWidth, std::min(m_list->WidthForLongestQuantity(), client.x / 2));
        // In a 1000 pixel view, a list that needs 300 gets 300 and one that needs 700 gets 500. In
        // a 400 pixel view the minimum of 220 wins over the half, and in a 150 pixel view the list
        // takes all 150 and the viewer gets 0.
        listWidth = std::min(m_listCollapsed ? kCollapsedListWidth : open, client.x);
        m_list->MoveWindow(wxRect(client.x - listWidth, 0, listWidth, client.y));
        m_list->ShowWindow(ui::kShow);
    }
    if (wxWindow* viewer = m_host ? m_host->GetViewerWindow() : nullptr) {
        viewer->SetSize(0, 0, std::max(client.x - listWidth, 0), client.y);
    }
}

std::uint32_t CWaveStatisticView::AskPhases()
{
    // Stays 0, meaning no channels, when the owner does not answer. The address of this local is
    // valid because SendMessage returns only after the message was handled.
    std::int32_t phases = 0;
    ui::SendMessage(GetOwnerWindow(), kMsgPhases, reinterpret_cast<ui::WParam>(&phases), 0);
    return static_cast<std::uint32_t>(phases);
}

void CWaveStatisticView::AskRange(std::int64_t& first, std::int64_t& end)
{
    // Set before asking, so the caller can tell an unanswered request from a selection that starts
    // at sample 0.
    first = -1;
    end = -1;
    ui::SendMessage(GetOwnerWindow(), kMsgRange, reinterpret_cast<ui::WParam>(&first),
                    reinterpret_cast<ui::LParam>(&end));
}

void CWaveStatisticView::PostRetitle(unsigned textId)
{
    // Carries the pane id instead of a pointer, since the pane may be gone when the posted message
    // is handled.
    ui::PostMessage(GetOwnerWindow(), kMsgRetitle, static_cast<ui::WParam>(GetPaneId()),
                    static_cast<ui::LParam>(textId));
}

// The host is kept when loading the viewer fails, and the next call tries again. A non-null m_host
// therefore does not prove that there is a viewer.
bool CWaveStatisticView::EnsureHost()
{
    if (!m_host) {
        m_host = std::make_unique<CWaveViewHost>();
    }
    if (m_host->GetViewer()) {
        return true;
    }
    if (!m_host->LoadViewer(GetWx())) {
        return false;
    }
    // The viewer window is new and has no size from this view yet.
    LayoutView();
    return true;
}

// The row itself is kept for the next record; only its series and its pointer to the record are
// taken off before the record is freed.
void CWaveStatisticView::DropStore()
{
    if (m_host && m_row) {
        m_host->ClearRow(m_row);
        m_host->SetRowStore(m_row, nullptr);
    }
    m_store.reset();
}

// The item counts as the current one even when no record is found; the row is then bound to null.
void CWaveStatisticView::FetchStore(std::uint32_t item)
{
    DropStore();
    m_itemId = item;
    CWaveAnalysisManager* manager = CWaveAnalysisManager::GetInstance();
    if (manager) {
        m_store = manager->GetResult(static_cast<int>(item));
    }
    if (m_host && m_row) {
        m_host->SetRowStore(m_row, m_store.get());
    }
}

IRowItem* CWaveStatisticView::EnsureRow()
{
    if (!m_host) {
        return nullptr;
    }
    if (!m_row) {
        // A row is added once and afterwards only bound to the current record, so repeated
        // displays do not pile up rows.
        m_row = m_host->AddRow(nullptr, m_store.get());
    } else {
        m_host->SetRowStore(m_row, m_store.get());
    }
    return m_row;
}

// Works on a record of its own that is freed on return, so m_store and the range set on it for the
// display are not touched. The masks come from the host, so the table follows what is switched on
// in the chart.
bool CWaveStatisticView::ExportTable(const std::wstring& folder, const std::wstring& title,
                                     const std::wstring& tableName, const std::wstring& fourthPrefix,
                                     double secondsPerRow)
{
    if (!m_host) {
        return false;
    }
    WaveTableRequest request;
    m_host->GetMasks(request.phaseMask, request.kindMask);
    request.folder = folder;
    request.title = title;
    request.tableName = tableName;
    request.fourthPrefix = fourthPrefix;
    std::int64_t endMs = 0;
    CWaveSelection::Instance().GetSelectedTimeRange(request.startMs, endMs);
    // A step of 0 or less means the caller has no rate, and the spacing of the viewer's positions
    // is used instead.
    request.stepNs = CWaveTableExport::StepFromSeconds(secondsPerRow > 0.0 ? secondsPerRow : m_host->SampleToTime(1.0));
    CWaveAnalysisManager* manager = CWaveAnalysisManager::GetInstance();
    // Without a manager a null record goes to the export, whose answer is then returned like any
    // other.
    std::unique_ptr<CWaveResultStore> store = manager ? manager->GetResult(static_cast<int>(m_itemId)) : nullptr;
    return CWaveTableExport::Export(request, store.get(), &m_exported);
}
