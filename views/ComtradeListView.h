#pragma once
// CComtradeListView: the transient-event list pane (view 40001). It lists the
// COMTRADE records of the opened folder by time and opens the record of every
// line the user or the program selects. A record that is damaged or cannot be read is
// marked so in its line with a few words of why, as the open found it and, once
// chosen, as its reading found it; the user is told which file and why: at once when
// he chose it, in the one box after the load (by the main window) for those the open
// found and for the one the listing chose. The list follows the folder while it is
// open (kComtradeListFollowed): it shows the records where they are now, the one
// chosen still chosen.

#include <vector>

#include "views/EventView.h"
#include "views/PaneWidth.h"
#include "views/data/ComtradeListManager.h"

namespace ui {
class ListView;
}

class CComtradeListView : public CEventView, public IPaneWidth {
public:
    static constexpr unsigned kTemplateId = 103;
    static constexpr unsigned kListId = 8805;

    CComtradeListView();

    bool OnInitDialog() override;
    // Wide enough for every column's heading and longest text.
    int PreferredPaneWidth() const override;
    int OnUpdate(std::uint32_t event, std::uintptr_t param1, std::uintptr_t param2) override;

    // Selects a line as the user would, opening its record; nothing outside the rows.
    void SelectRow(long row);
    long GetSelectedRow() const { return m_Selected; }
    const CComtradeListManager& GetRows() const { return m_Rows; }
    ui::ListView* GetList() const { return m_pList; }

private:
    void Load();
    // The records as the folder holds them now, the one chosen still chosen.
    void Follow();
    // The time column as wide as its times and the marks they carry.
    void FitTimeColumn();
    void Clear();
    void Show();
    void Layout(int width);
    void OpenRecord(long row);

    ui::ListView* m_pList = nullptr;
    CComtradeListManager m_Rows;
    long m_Selected = -1;
    // The listing is choosing its first line, during the load.
    bool m_Listing = false;
    // Each column's width for its texts, measured once the list is made.
    std::vector<int> m_TextWidths;
    int m_UserWidths[3] = {-1, -1, -1};
};
