#pragma once
// The lines of the transient-event list and the manager through which the COMTRADE
// model delivers them. The model hands its listing over whole and shared: the manager
// keeps it as long as the list shows it, copies nothing of it and orders its lines by
// time, then by path, so that a listing always shows, and opens, the same record on
// the same line; a folder's tens of thousands of records are listed in the time it
// takes to order them. A line shows its record's time, the event kind and the phase of
// its ".INF" side file (0 or -1, an empty cell, without one) and whether it reads; a
// record that is damaged or cannot be read, or reads without the event kind its side
// file should give, is marked so, with a few words of why, after its time. A record
// chosen since the listing shows its status as its reading found it.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ZVTimeStamp.h"
#include "terminal/ComtradeModel.h"
#include "terminal/ZVDataManager.h"

// A line as the list shows it, made when asked for.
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
    // Shows these records, in order, from now on; what was shown before goes.
    void TakeRecords(std::shared_ptr<const std::vector<CComtradeListItem>> records) override;
    // Shows nothing.
    void Clear();

    std::size_t Count() const { return m_Lines.size(); }
    // The record of a line (line < Count()), as listed.
    const CComtradeListItem& Record(std::size_t line) const;
    // Its status: as its reading found it once it was chosen, else as listed.
    const ComtradeRecordStatus& Status(std::size_t line) const;
    void SetStatus(std::size_t line, const ComtradeRecordStatus& status);
    CComtradeListRow Row(std::size_t line) const;

private:
    std::shared_ptr<const std::vector<CComtradeListItem>> m_Records;
    std::vector<std::uint32_t> m_Lines;  // the records' places in m_Records, in the order shown
    std::map<std::size_t, ComtradeRecordStatus> m_ReadStatuses;  // by line
};

// The time of a line: "2023-04-05 10:15:30.123".
std::wstring ComtradeListTimeText(const CZVTimeStamp& time);

// The text of a cell: column 0 the event kind, 1 the phase, 2 the time (followed by
// the "damaged", "cannot be read" or "kind unknown" mark for such a record).
std::wstring ComtradeListCellText(const CComtradeListRow& row, int column);
