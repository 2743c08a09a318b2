#pragma once
// The rows of the transient-event list and the manager through which the COMTRADE
// model delivers them. The listing gives each record's time, path, the event kind
// and the phase of its ".INF" side file (0 or -1, an empty cell, without one) and
// whether it reads; a record that is damaged or cannot be read, or reads without the
// event kind its side file should give, is marked so, with a few words of why, after
// its time.

#include <cstdint>
#include <string>
#include <vector>

#include "core/ZVTimeStamp.h"
#include "terminal/ComtradeModel.h"
#include "terminal/ZVDataManager.h"

struct CComtradeListRow {
    std::int32_t kind = 0;   // 1 swell, 2 dip, 3 interruption, 4 inrush current
    std::int32_t phase = 0;  // 1 L1, 2 L2, 3 L3
    CZVTimeStamp time;
    std::wstring timeText;   // "2023-04-05 10:15:30.123"
    std::wstring name;       // the path below the folder root, handed back to open it
    ComtradeRecordStatus status;  // read, or why not; the chosen record's as its reading found it
};

class CComtradeListManager : public IZVDataManager, public IComtradeRecordSink {
public:
    explicit CComtradeListManager(std::vector<CComtradeListRow>* rows);

    void AddRecord(const CComtradeListItem& item) override;

private:
    std::vector<CComtradeListRow>* m_pRows;
};

// Orders the rows by time, then by path, keeping the order of equal rows, so
// that a listing always shows, and opens, the same record on the same line.
void SortComtradeRows(std::vector<CComtradeListRow>& rows);

// The text of a cell: column 0 the event kind, 1 the phase, 2 the time (followed by
// the "damaged", "cannot be read" or "kind unknown" mark for such a record).
std::wstring ComtradeListCellText(const CComtradeListRow& row, int column);
