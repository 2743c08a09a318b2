#pragma once
// CSOEListView: the alarm-event list pane (view 40004). It shows the events of the
// opened ".soe" file in blocks that open and close, and tells the controller which
// event is selected, so the scene view shows its field data.

#include <memory>

#include <wx/imaglist.h>

#include <vector>

#include "views/EventView.h"
#include "views/PaneWidth.h"
#include "terminal/SOEListItemsMgr.h"

class CSOEVirtualList;

class CSOEListView : public CEventView, public IPaneWidth {
public:
    static constexpr unsigned kTemplateId = 103;
    static constexpr unsigned kListId = 8805;

    CSOEListView();

    bool OnInitDialog() override;
    // Wide enough for every column's heading and longest text.
    int PreferredPaneWidth() const override;
    int OnUpdate(std::uint32_t event, std::uintptr_t param1, std::uintptr_t param2) override;

    // Selects a row as the user would; its event goes to the controller.
    void SelectRow(long row);
    // Opens or closes the block whose head stands on the row (a click on its first
    // column); false for any other row.
    bool ToggleRow(long row);
    // Opens every block when all are closed, else closes all (a click on the first
    // column's heading).
    void ToggleAll();

    CSOEVirtualList* GetList() const { return m_pList; }
    CSOEListItemsMgr& GetItems() { return m_Items; }

private:
    void Load();
    void Clear();
    // The pane's caption over `count` alarms read.
    std::wstring Caption(std::uint32_t count) const;
    void Layout(int width);
    void OnSelected(long row);
    void SendSelection(std::int64_t id, std::int64_t value);

    CSOEVirtualList* m_pList = nullptr;
    CSOEListItemsMgr m_Items;
    std::unique_ptr<wxImageList> m_pImages;
    std::int64_t m_LastId = -1;
    // Each column's width for its texts, measured once the list is made.
    std::vector<int> m_TextWidths;
    int m_NameLeast = 0;  // the name's heading
    int m_UserWidths[4] = {-1, -1, -1, -1};
};
