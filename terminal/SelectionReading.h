#pragma once
// SelectionReading: what the data selection needs of a statistic folder, read in one
// go before the dialog shows: the record's description, the records really present,
// what the block files lack and the first data file that cannot be read. It touches
// files only, never a window and never the user: it runs behind the busy indicator,
// and the dialog then asks and tells from what it holds, on the window thread.

#include <optional>
#include <string>

#include "terminal/DataSelection.h"
#include "terminal/UnreadableFile.h"

struct SelectionReading {
    CDataSelection record;
    CDataSelection::Description description = CDataSelection::Description::Damaged;
    // Whether the load reads the block files (else the item files).
    bool readsBlockFiles = true;
    // The first data file that cannot be read; the folder is refused then.
    std::optional<UnreadableFile> unreadable;
};

// Reads `folder` for the data selection. A damaged description ends the reading
// there: nothing else is looked at. `progressBudget`: the share of the busy
// indicator's bar the reading moves it by, a step per file counted.
SelectionReading ReadForSelection(const std::wstring& folder, double progressBudget = 0.0);
