/*
 * Shows the stored scene of the selected alarm in a read-only grid. OnInitDialog builds the row
 * descriptions and an empty grid; each alarm notification then clears the grid, queries the data
 * model and, if a scene is found, lets Fill write it as three name and value pairs per row. Fill
 * also measures the texts, and FitColumns reuses those measurements whenever the pane is resized.
 * Clearing and repainting around a fill go through the view command message handled in the
 * constructor.
 */
#include "views/SOEDMMView.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>

#include "core/ZVResourceManager.h"
#include "terminal/CtrlItem.h"
#include "terminal/DataModel.h"
#include "views/ViewMessages.h"
#include "views/data/EventColumnLayout.h"
#include "views/data/SOESceneDataManager.h"
#include "views/data/ViewTexts.h"

namespace {

constexpr int kColumns = 6;
// The names stand in the even columns, each beside its value.
bool IsNameColumn(int column) { return column % 2 == 0; }
const wxColour kLabelBackground(0xE6, 0xE8, 0xEB);  // COLORREF 0xEBE8E6

}  // namespace

CSOEDMMView::CSOEDMMView()
    : CEventView(kTemplateId)
{
    OnMessage(ui::kMsgSize, [this](ui::WParam, ui::LParam size) {
        // The width is in the low 16 bits and the height in the next 16: 0x00C80140 means 320 by
        // 200.
        Layout(static_cast<int>(size & 0xFFFF), static_cast<int>((size >> 16) & 0xFFFF));
        return 0;
    });
    OnMessage(views::kMsgViewCommand, [this](ui::WParam which, ui::LParam) {
        if (which == views::kViewClearRows) {
            ClearRows();
        } else if (which == views::kViewPopulate && m_pReport != nullptr) {
            m_pReport->ForceRefresh();
        }
        return 0;
    });
}

bool CSOEDMMView::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    m_Rows = BuildSoeSceneRows();
    m_pReport = new wxGrid(GetWx(), static_cast<int>(kReportId));
    m_pReport->CreateGrid(0, kColumns, wxGrid::wxGridSelectRows);
    m_pReport->EnableEditing(false);
    m_pReport->EnableDragColMove(false);
    m_pReport->EnableDragRowSize(false);
    m_pReport->HideRowLabels();
    m_pReport->SetDefaultCellBackgroundColour(*wxWHITE);
    m_pReport->SetGridLineColour(wxColour(0xA0, 0xA0, 0xA0));
    const unsigned titles[kColumns] = {6178, 0, 6152, 0, 6153, 0};
    const int widths[kColumns] = {80, 60, 80, 60, 80, 60};
    for (int column = 0; column < kColumns; ++column) {
        // A title of 0 leaves the heading blank, which is the case for the value columns at odd
        // positions.
        m_pReport->SetColLabelValue(column, titles[column] != 0 ? wxString(viewtext::Load(titles[column])) : wxString());
        m_pReport->SetColSize(column, widths[column]);
    }
    m_pReport->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    for (int column = 0; column < kColumns; column += 2) {
        // The grid takes over the attribute it is given, so each name column gets a new one.
        auto* names = new wxGridCellAttr;
        names->SetRenderer(new wxGridCellAutoWrapStringRenderer);
        m_pReport->SetColAttr(column, names);
    }
    // A child of the grid's cell window, so the text stands over the empty cell area and moves
    // with the grid.
    m_pEmpty = new wxStaticText(m_pReport->GetGridWindow(), wxID_ANY, viewtext::Load(viewtext::kNoSceneData));
    const wxSize size = GetClientSize();
    Layout(size.GetWidth(), size.GetHeight());
    if (wxWindow* caption = GetDlgItem(kCaptionId)) {
        caption->SetLabel(SoeFrequencyCaption(nullptr));
    }
    return true;
}

void CSOEDMMView::Layout(int width, int height)
{
    if (m_pReport != nullptr) {
        // The caption has the top 15 pixels and the grid the rest; a pane 10 pixels high gives the
        // grid height 0, not -5.
        m_pReport->SetSize(0, 15, width, std::max(height - 15, 0));
    }
    if (wxWindow* caption = GetDlgItem(kCaptionId)) {
        caption->SetSize(0, 0, width, 15);
    }
    if (m_pEmpty != nullptr) {
        m_pEmpty->Move(8, 8);
    }
    FitColumns();
}

void CSOEDMMView::FitColumns()
{
    // The measurements are empty until Fill has run once; until then the widths set in
    // OnInitDialog stay.
    if (m_pReport == nullptr || m_Needed.size() != kColumns) {
        return;
    }
    // Beside the vertical scroll bar, which the toolkit may lay over the cells: a
    // click on a value at the right edge then scrolls nothing out of sight.
    const int inner = m_pReport->GetGridWindow()->GetClientSize().GetWidth() -
                      std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_pReport));
    std::vector<bool> wraps;
    for (int column = 0; column < kColumns; ++column) {
        wraps.push_back(IsNameColumn(column));
    }
    const std::vector<int> widths = views::FitWrappingColumns(m_Needed, wraps, m_Least, inner);
    for (int column = 0; column < kColumns; ++column) {
        m_pReport->SetColSize(column, widths[static_cast<std::size_t>(column)]);
    }
    // Row heights depend on where the names wrap, so they are computed after the widths. Passing
    // false keeps them from becoming minimum heights, and rows can shrink again in a wider pane.
    m_pReport->AutoSizeRows(false);
}

std::wstring CSOEDMMView::GetCaption() const
{
    const wxWindow* caption = GetDlgItem(kCaptionId);
    return caption != nullptr ? caption->GetLabel().ToStdWstring() : std::wstring();
}

void CSOEDMMView::ClearRows()
{
    if (m_pReport != nullptr && m_pReport->GetNumberRows() > 0) {
        m_pReport->DeleteRows(0, m_pReport->GetNumberRows());
    }
    if (m_pEmpty != nullptr) {
        m_pEmpty->Show();
    }
}

void CSOEDMMView::Fill(const CSoeScene& scene)
{
    if (m_pReport == nullptr) {
        return;
    }
    // The rows are appended but written from index 0, so the grid must be empty on entry; OnUpdate
    // clears it before each call.
    m_pReport->AppendRows(static_cast<int>(m_Rows.size()));
    for (std::size_t r = 0; r < m_Rows.size(); ++r) {
        for (int c = 0; c < 3; ++c) {
            const CSoeSceneCell& cell = m_Rows[r].cells[static_cast<std::size_t>(c)];
            const int row = static_cast<int>(r);
            // Cell c takes columns 2c and 2c + 1, so the third cell of a row lands in columns 4
            // and 5.
            m_pReport->SetCellValue(row, 2 * c, cell.label);
            m_pReport->SetCellBackgroundColour(row, 2 * c, kLabelBackground);
            m_pReport->SetCellValue(row, 2 * c + 1, SoeSceneValueText(cell, scene, m_RecordInfo.phaseMask));
        }
    }
    // The values as wide as they are; the names as wide as they are on one line and no
    // narrower than their longest word.
    m_Needed.assign(kColumns, 0);
    m_Least.assign(kColumns, 0);
    wxClientDC cells(m_pReport->GetGridWindow());
    cells.SetFont(m_pReport->GetDefaultCellFont());
    wxClientDC headings(m_pReport->GetGridColLabelWindow());
    headings.SetFont(m_pReport->GetLabelFont());
    for (int column = 0; column < kColumns; ++column) {
        if (!IsNameColumn(column)) {
            // The grid measures a value column itself and the result is read back; FitColumns sets
            // the final width below.
            m_pReport->AutoSizeColumn(column, false);
            m_Needed[static_cast<std::size_t>(column)] = m_pReport->GetColSize(column);
            continue;
        }
        int& needed = m_Needed[static_cast<std::size_t>(column)];
        int& least = m_Least[static_cast<std::size_t>(column)];
        // Starts from the heading and grows to the widest name: a heading of 40 and names of 90
        // and 120 pixels give 120 before padding.
        needed = headings.GetTextExtent(m_pReport->GetColLabelValue(column)).GetWidth();
        for (int row = 0; row < m_pReport->GetNumberRows(); ++row) {
            const wxString name = m_pReport->GetCellValue(row, column);
            needed = std::max(needed, cells.GetTextExtent(name).GetWidth());
            wxStringTokenizer words(name, L" ");
            while (words.HasMoreTokens()) {
                // A name can break only between words, so its widest word sets the limit: words of
                // 50 and 60 pixels give 60.
                least = std::max(least, cells.GetTextExtent(words.GetNextToken()).GetWidth());
            }
        }
        needed += views::kCellPadding;
        least += views::kCellPadding;
    }
    FitColumns();
    if (m_pEmpty != nullptr) {
        m_pEmpty->Hide();
    }
    WindowProc(views::kMsgViewCommand, views::kViewPopulate, 0);
}

int CSOEDMMView::OnUpdate(std::uint32_t event, std::uintptr_t param1, std::uintptr_t)
{
    if (event == ctrl::kSoeEvent && m_pDataModel != nullptr) {
        // Cleared before any query, so a selection without a scene leaves the empty-table text and
        // not the values of the previous alarm.
        WindowProc(views::kMsgViewCommand, views::kViewClearRows, 0);
        // All four low bits are set beforehand, which is what remains if the query does not write
        // the mask.
        m_RecordInfo.phaseMask = 15;
        m_pDataModel->QueryBasicInfo(&m_RecordInfo);
        CSOESceneDataManager manager;
        CSoeScene scene{};
        bool found = false;
        // No selection (all bits set) has no scene.
        if (static_cast<std::intptr_t>(param1) >= 0) {
            // The manager's address travels as a plain integer that carries no type, so it is
            // converted to the interface pointer first; the interface part of an object need not
            // start at the object's own address.
            found = m_pDataModel->GetData(0, 0, static_cast<QueryWord>(param1), 0, 1,
                                          reinterpret_cast<QueryWord>(static_cast<IZVDataManager*>(&manager))) != 0;
        }
        if (found) {
            manager.GetScene(0, &scene);
            Fill(scene);
        }
        if (wxWindow* caption = GetDlgItem(kCaptionId)) {
            // Passing null when nothing was found replaces the frequency of the alarm shown
            // before.
            caption->SetLabel(SoeFrequencyCaption(found ? &scene : nullptr));
        }
    } else if (event == ctrl::kCloseAll) {
        ClearRows();
    }
    return 1;
}
