/*
 * Fills a three-column list with the record rows the data model supplies and tells the controller
 * which record is selected. OnUpdate drives the loading, following and clearing, while selections
 * come in through the list's own event or SelectRow, and both end in OpenRecord. m_Rows, the
 * list's row count and m_Selected have to change together: Load and Clear reset the selection
 * before Show hands the new count to the control. m_Selected also serves as the guard that keeps a
 * repeated selection from notifying the controller twice.
 */
#include "views/ComtradeListView.h"

#include <algorithm>
#include <set>
#include <string>

#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ScrollBars.h"
#include "terminal/ComtradeModel.h"
#include "terminal/Controller.h"
#include "terminal/CtrlItem.h"
#include "views/EventListColumns.h"
#include "views/ViewMessages.h"
#include "views/data/ViewTexts.h"

CComtradeListView::CComtradeListView()
    : CEventView(kTemplateId)
{
    // The list is handed over as a lambda because m_pList is still null here; it is only set in
    // OnInitDialog.
    views::HandleListMessages(*this, [this](int width) { Layout(width); }, [this] { return m_pList; });
}

bool CComtradeListView::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    m_pList = GetItem<ui::ListView>(kListId);
    if (m_pList == nullptr) {
        return false;
    }
    // Columns wider than the pane show so: the list's scroll bar stays in sight.
    ui::ShowScrollBarsBesideContent(*m_pList);
    m_pList->AppendColumn(viewtext::Load(viewtext::kName), wxLIST_FORMAT_LEFT, 100);
    m_pList->AppendColumn(viewtext::Load(viewtext::kChannel), wxLIST_FORMAT_LEFT, 50);
    m_pList->AppendColumn(viewtext::Load(viewtext::kTime), wxLIST_FORMAT_LEFT, 100);
    // The control asks for texts by row number whenever it draws. The range check matters because
    // Load replaces m_Rows before Show gives the control its new count, so a row of the former
    // list may still be asked for; it gets an empty text.
    m_pList->SetTextProvider([this](long row, long column) {
        return row >= 0 && static_cast<std::size_t>(row) < m_Rows.Count()
                   ? ComtradeListCellText(m_Rows.Row(static_cast<std::size_t>(row)), static_cast<int>(column))
                   : std::wstring();
    });
    // Clicks, keys and the program's own selections all arrive here.
    m_pList->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) { OpenRecord(event.GetIndex()); });
    m_pList->Bind(wxEVT_LIST_COL_END_DRAG, [this](wxListEvent& event) {
        const int column = event.GetColumn();
        if (column >= 0 && column < 3) {
            // A dragged width is stored per column, and from then on Layout leaves that column
            // alone, also after another folder is loaded.
            m_UserWidths[column] = m_pList->GetColumnWidth(column);
        }
        event.Skip();
    });
    // Must come before the Layout call below, which returns at once while m_TextWidths is empty.
    m_TextWidths = views::TransientListColumns(*m_pList);
    Layout(GetClientSize().GetWidth());
    return true;
}

void CComtradeListView::Layout(int width)
{
    if (m_pList == nullptr || m_TextWidths.empty()) {
        return;
    }
    m_pList->SetSize(GetClientSize());
    // Each column holds its texts; the time takes what the pane has beyond that.
    std::vector<int> widths = m_TextWidths;
    // If the text widths end in 100 and ListWidth gives 260, a pane of 400 makes the last column
    // 400 - 260 + 100 = 240. A pane of 200 would give 40, so the maximum keeps it at 100.
    widths.back() = std::max(widths.back(), width - views::ListWidth(*m_pList, widths) + widths.back());
    for (int column = 0; column < 3; ++column) {
        if (m_UserWidths[column] < 0) {
            m_pList->SetColumnWidth(column, widths[static_cast<std::size_t>(column)]);
        }
    }
}

int CComtradeListView::PreferredPaneWidth() const
{
    // Uses the measured text widths, not the dragged ones, so a drag does not change the width the
    // pane asks for.
    return m_pList != nullptr ? views::ListWidth(*m_pList, m_TextWidths) : 0;
}

int CComtradeListView::OnUpdate(std::uint32_t event, std::uintptr_t, std::uintptr_t)
{
    switch (event) {
    case ctrl::kOpenComtrade:
        Load();
        break;
    case ctrl::kComtradeListReady:
        if (m_pDataModel != nullptr && m_Rows.Count() != 0) {
            // The flag is up only while SelectRow runs; it keeps OpenRecord from sending the
            // status for this choice, while later clicks send theirs.
            m_Listing = true;
            SelectRow(0);
            m_Listing = false;
        }
        break;
    case ctrl::kComtradeListFollowed:
        Follow();
        break;
    case ctrl::kCloseAll:
        Clear();
        break;
    default:
        break;
    }
    return 1;
}

void CComtradeListView::Load()
{
    m_Rows.Clear();
    m_Selected = -1;
    if (m_pDataModel != nullptr) {
        // The model writes the rows straight into m_Rows through this pointer. It travels as a
        // plain integer, so it is first converted to the interface type: the integer itself
        // carries no type to adjust the address by later.
        m_pDataModel->GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(static_cast<IZVDataManager*>(&m_Rows)));
    }
    // Needs the new rows, since it measures their marks.
    FitTimeColumn();
    Show();
}

void CComtradeListView::Follow()
{
    Load();
    const auto* model = dynamic_cast<const CComtradeModel*>(m_pDataModel);
    // A path no longer than the root names no record below it, so there is nothing to select
    // again. Otherwise the part after the root is compared with the rows' paths: with a root of 8
    // characters and a path of 20, the last 12.
    if (model == nullptr || m_pList == nullptr || model->GetCurrentPath().size() <= model->GetRoot().size()) {
        return;
    }
    // The record chosen stays chosen where it is now, and is not opened again.
    const std::string chosen = platform::WideToUtf8(model->GetCurrentPath().substr(model->GetRoot().size()));
    std::size_t line = 0;
    while (line < m_Rows.Count() && m_Rows.Record(line).path != chosen) {
        ++line;
    }
    // The chosen record is no longer listed: m_Selected stays at the -1 that Load set, and no row
    // is highlighted.
    if (line == m_Rows.Count()) {
        return;
    }
    // Set before the item state changes, because that change raises the selection event;
    // OpenRecord then finds the row already selected and returns without notifying the controller.
    m_Selected = static_cast<long>(line);
    m_pList->SetItemState(m_Selected, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_pList->EnsureVisible(m_Selected);
}

void CComtradeListView::FitTimeColumn()
{
    if (m_pList == nullptr || m_TextWidths.empty()) {
        return;
    }
    // A set, so a mark shared by many records is measured once.
    std::set<std::wstring> marks;
    for (std::size_t line = 0; line < m_Rows.Count(); ++line) {
        if (const ComtradeRecordStatus& status = m_Rows.Status(line); status.HasWords()) {
            marks.insert(ComtradeRecordStatusMark(status));
        }
    }
    // Replaces the former width instead of taking the larger one, so the column can shrink again
    // when the long marks are gone.
    m_TextWidths.back() = views::TransientTimeColumn(*m_pList, {marks.begin(), marks.end()});
    Layout(GetClientSize().GetWidth());
}

void CComtradeListView::Clear()
{
    m_Rows.Clear();
    m_Selected = -1;
    Show();
}

void CComtradeListView::Show()
{
    if (m_pList != nullptr) {
        // The highlight of a former line must not stand on a new record.
        for (long row = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
             row = m_pList->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
            m_pList->SetItemState(row, 0, wxLIST_STATE_SELECTED);
        }
        // Follows the loop above, which clears the highlights while the old row numbers still
        // exist in the control.
        m_pList->SetRowCount(static_cast<long>(m_Rows.Count()));
    }
    // The texts are pulled from m_Rows on drawing, so a repaint is needed even when the new list
    // has as many rows as the old one.
    WindowProc(views::kMsgViewCommand, views::kViewRepaintList, 0);
    views::SendCaption(views::kCaptionComtradeList,
                       viewtext::CountCaption(viewtext::kTransientEvents, static_cast<std::int64_t>(m_Rows.Count())));
}

void CComtradeListView::SelectRow(long row)
{
    if (m_pList == nullptr || row < 0 || static_cast<std::size_t>(row) >= m_Rows.Count()) {
        return;
    }
    m_pList->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_pList->EnsureVisible(row);
    // Opens the row whether or not the state change above raised an event; if it did, m_Selected
    // already equals the row and this call does nothing.
    OpenRecord(row);
}

void CComtradeListView::OpenRecord(long row)
{
    // A selection that does not change the line opens nothing again.
    if (row < 0 || static_cast<std::size_t>(row) >= m_Rows.Count() || row == m_Selected) {
        return;
    }
    // Recorded before Notify, so a selection event for the same row arriving during the
    // notification is ignored.
    m_Selected = row;
    const auto line = static_cast<std::size_t>(row);
    if (m_pController != nullptr) {
        CCtrlItem item;
        item.code = ctrl::kComtradeRecord;
        item.text = platform::Utf8ToWide(m_Rows.Record(line).path);
        m_pController->Notify(&item);
    }
    const auto* model = dynamic_cast<const CComtradeModel*>(m_pDataModel);
    if (model == nullptr) {
        return;
    }
    // As the choice and the reading found it: its files may have gone or changed since
    // the open, and only a reading finds some damage.
    const ComtradeRecordStatus& status = model->GetRecordStatus();
    if (m_Rows.Status(line) != status) {
        m_Rows.SetStatus(line, status);
        if (m_pList != nullptr) {
            m_pList->RefreshItem(row);
        }
        // The changed mark may be wider or narrower than those measured at the load.
        FitTimeColumn();
    }
    // The box after the load names the record the listing chose; a data file that
    // changed while open is named by the notice of lost data.
    if (!m_Listing && !status.IsRead() && status.damage != ComtradeDamage::DataChanged) {
        views::SendRecordStatus(status);
    }
}
