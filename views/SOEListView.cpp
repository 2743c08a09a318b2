/*
 * Shows alarm events in a virtual list whose rows come from the block manager this pane owns. An
 * open notification makes Load take the alarms from the model, rebuild the visible rows, set the
 * caption and select the first row. Selections from the user and from the code both end in
 * OnSelected, which passes a newly selected event on to the controller. Column widths are measured
 * once, then fitted to the pane at each layout, with the user's own widths respected.
 */
#include "views/SOEListView.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <wx/window.h>

#include "core/ZVResourceManager.h"
#include "platform/ui/ScrollBars.h"
#include "terminal/Controller.h"
#include "terminal/DataModel.h"
#include "terminal/SOEModel.h"
#include "terminal/CtrlItem.h"
#include "views/SOEListImages.h"
#include "views/EventListColumns.h"
#include "views/data/EventColumnLayout.h"
#include "views/SOEVirtualList.h"
#include "views/ViewMessages.h"
#include "views/data/ViewTexts.h"

CSOEListView::CSOEListView()
    : CEventView(kTemplateId)
{
    m_Items.Release();
    // The list is handed over as a function because m_pList is still null here and is set only in
    // OnInitDialog.
    views::HandleListMessages(*this, [this](int width) { Layout(width); }, [this] { return m_pList; });
}

bool CSOEListView::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    auto* list = new CSOEVirtualList(GetWx());
    if (!ReplaceDlgItem(kListId, list)) {
        // The control is already a window but did not get its place in the dialog, so it is
        // destroyed here and m_pList stays null for the checks elsewhere.
        list->Destroy();
        return false;
    }
    m_pList = list;
    // Columns wider than the pane show so: the list's scroll bar stays in sight.
    ui::ShowScrollBarsBesideContent(*m_pList);
    m_pImages = MakeSoeListImages();
    // SetImageList leaves ownership with the caller, so m_pImages has to keep the images while the
    // list uses them.
    m_pList->SetImageList(m_pImages.get(), wxIMAGE_LIST_SMALL);
    m_pList->AppendColumn(wxString(), wxLIST_FORMAT_LEFT, 16);
    m_pList->AppendColumn(viewtext::Load(viewtext::kName), wxLIST_FORMAT_LEFT, 100);
    m_pList->AppendColumn(viewtext::Load(viewtext::kLimitValue), wxLIST_FORMAT_LEFT, 100);
    m_pList->AppendColumn(viewtext::Load(viewtext::kTime), wxLIST_FORMAT_LEFT, 100);
    m_pList->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) { OnSelected(event.GetIndex()); });
    m_pList->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) {
        if (event.GetColumn() == 0) {
            ToggleAll();
        }
    });
    m_pList->Bind(wxEVT_LIST_COL_END_DRAG, [this](wxListEvent& event) {
        const int column = event.GetColumn();
        if (column >= 0 && column < 4) {
            // A stored width of 0 or more marks the column as set by the user; -1 means it is
            // still fitted automatically.
            m_UserWidths[column] = m_pList->GetColumnWidth(column);
        }
        event.Skip();
    });
    // A click in the first column opens or closes a block; the rows are drawn by a
    // child window of the list.
    for (wxWindow* rows : m_pList->GetChildren()) {
        rows->Bind(wxEVT_LEFT_DOWN, [this, rows](wxMouseEvent& event) {
            // Lets the control go on to handle the click itself, so the row is also selected.
            event.Skip();
            // The event's position is relative to the child window, while HitTest and
            // GetSubItemRect work in the list's coordinates.
            const wxPoint inList = m_pList->ScreenToClient(rows->ClientToScreen(event.GetPosition()));
            int flags = 0;
            const long row = m_pList->HitTest(inList, flags);
            wxRect first;
            if (row >= 0 && m_pList->GetSubItemRect(row, 0, first) && first.Contains(inList)) {
                // Put off until the mouse event is finished, because toggling changes the number
                // of rows in the control that is still handling the click.
                GetWx()->CallAfter([this, row] { ToggleRow(row); });
            }
        });
    }
    m_pList->SetItems(&m_Items);
    m_TextWidths = views::AlarmListColumns(*m_pList);
    m_NameLeast = views::AlarmNameLeast(*m_pList);
    Layout(GetClientSize().GetWidth());
    return true;
}

void CSOEListView::Layout(int width)
{
    // A size message can come before the list is made and its texts are measured; there is nothing
    // to fit then.
    if (m_pList == nullptr || m_TextWidths.empty()) {
        return;
    }
    m_pList->SetSize(GetClientSize());
    // The limit values and times are read whole; the name takes what the pane has
    // beside them, its longest texts cut only where the pane has no more room.
    std::vector<int> needed = m_TextWidths;
    // Starts at 1: the image column takes its computed width at each layout, even after a drag.
    for (std::size_t column = 1; column < needed.size(); ++column) {
        if (m_UserWidths[column] >= 0) {
            needed[column] = m_UserWidths[column];
        }
    }
    const std::vector<int> widths = views::FitColumns(needed, views::kAlarmNameColumn, m_NameLeast,
                                                      width - views::ListWidth(*m_pList, {}));
    m_pList->SetColumnWidth(0, widths[0]);
    for (int column = 1; column < 4; ++column) {
        // Columns the user has dragged are left alone; their widths only entered the calculation
        // above.
        if (m_UserWidths[column] < 0) {
            m_pList->SetColumnWidth(column, widths[static_cast<std::size_t>(column)]);
        }
    }
}

int CSOEListView::PreferredPaneWidth() const
{
    return m_pList != nullptr ? views::ListWidth(*m_pList, m_TextWidths) : 0;
}

int CSOEListView::OnUpdate(std::uint32_t event, std::uintptr_t, std::uintptr_t)
{
    if (event == ctrl::kOpenSoe && m_pDataModel != nullptr) {
        Load();
    } else if (event == ctrl::kCloseAll) {
        Clear();
    }
    return 1;
}

void CSOEListView::Load()
{
    auto* model = dynamic_cast<CSOEModel*>(m_pDataModel);
    if (model == nullptr) {
        return;
    }
    // The program's load read them behind the window; elsewhere they are read here.
    std::optional<CSOEModel::ListedAlarms> read = model->TakeListedAlarms();
    CSOEModel::ListedAlarms alarms = read ? std::move(*read) : model->ReadListedAlarms();
    m_Items = std::move(alarms.blocks);
    // Forgets the last event, since one in the new file may have the same id and would otherwise
    // not be sent.
    m_LastId = -1;
    // Must come before SetItems, which takes its row count from the manager.
    m_Items.RebuildVisible();
    if (m_pList != nullptr) {
        m_pList->SetItems(&m_Items);
    }
    views::SendCaption(views::kCaptionSoeList, Caption(alarms.count));
    if (m_Items.GetCount() > 0) {
        SelectRow(0);
    } else {
        // With no alarm to select, -1 is sent so that the scene view drops the scene of the file
        // before.
        SendSelection(-1, -1);
    }
    WindowProc(views::kMsgViewCommand, views::kViewRepaintList, 0);
}

std::wstring CSOEListView::Caption(std::uint32_t count) const
{
    // A file that could not be read leaves the alarms unknown: no count of none. One
    // found damaged shows what was read before the damage, as that. Misdated alarms,
    // not listed, are said after the count.
    const auto* model = dynamic_cast<const CSOEModel*>(m_pDataModel);
    if (model != nullptr && model->GetUnreadableFile()) {
        return viewtext::Load(viewtext::kAlarmEvents) + viewtext::Load(viewtext::kUnreadableSuffix);
    }
    const std::uint32_t misdated = model != nullptr ? model->GetMisdatedAlarms() : 0;
    const std::wstring notListed =
        misdated != 0 ? viewtext::Fill(viewtext::Load(viewtext::kMisdatedSuffix), std::to_wstring(misdated)) : L"";
    if (model != nullptr && model->GetDamage()) {
        return viewtext::Load(viewtext::kAlarmEvents) +
               viewtext::Fill(viewtext::Load(viewtext::kIncompleteSuffix), std::to_wstring(count)) + notListed;
    }
    return viewtext::CountCaption(viewtext::kAlarmEvents, count) + notListed;
}

void CSOEListView::Clear()
{
    // No selection is sent on closing: the scene view clears its rows on the same event by itself.
    m_Items.Release();
    m_LastId = -1;
    m_Items.RebuildVisible();
    if (m_pList != nullptr) {
        m_pList->SetItems(&m_Items);
    }
    views::SendCaption(views::kCaptionSoeList, viewtext::CountCaption(viewtext::kAlarmEvents, 0));
}

void CSOEListView::SelectRow(long row)
{
    if (m_pList == nullptr || row < 0 || row >= m_pList->GetItemCount()) {
        return;
    }
    m_pList->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    // Called directly for a row that was selected already and so raises no event; if the line
    // above did raise one, the id check in OnSelected drops the second call.
    OnSelected(row);
}

void CSOEListView::OnSelected(long row)
{
    SOERow event;
    if (m_pList == nullptr || row < 0 || !m_pList->RowAt(row, event)) {
        return;
    }
    const std::int64_t id = event.dataPosition;
    if (id == m_LastId) {
        return;
    }
    m_LastId = id;
    // A row whose first word is 0, drawn as a block head, sends -1. Other rows send word 4 as an
    // unsigned 32-bit number, so a word with all bits set becomes 4294967295 and stays distinct
    // from -1.
    SendSelection(id, event.record.w[0] != 0 ? static_cast<std::int64_t>(static_cast<std::uint32_t>(event.record.w[4])) : -1);
}

void CSOEListView::SendSelection(std::int64_t id, std::int64_t value)
{
    if (m_pController == nullptr) {
        return;
    }
    CCtrlItem item;
    item.code = ctrl::kSoeEvent;
    // An id of -1 becomes all bits set, which the scene view casts back to a signed number and
    // recognises as no selection.
    item.param1 = static_cast<std::uintptr_t>(id);
    item.param2 = static_cast<std::uintptr_t>(value);
    m_pController->Notify(&item);
}

bool CSOEListView::ToggleRow(long row)
{
    if (m_pList == nullptr || row < 0 || m_Items.SetVisible(row) == 0) {
        return false;
    }
    // Without this the control would keep the old row count and could draw a cached row that has
    // since moved.
    m_pList->Reload();
    return true;
}

void CSOEListView::ToggleAll()
{
    m_Items.ToggleAllExpanded();
    if (m_pList != nullptr) {
        m_pList->Reload();
    }
}
