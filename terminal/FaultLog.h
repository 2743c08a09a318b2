#pragma once
// The log's lines of the faults an open meets: a damaged or unreadable record is met
// again and again after the open looked at it (the list's look that follows the
// folder, the read-ahead, each view that reads it, the reports), yet its fault is
// one line in the log for each open. Safe from any thread.

#include <string>

// Writes `line` to the log unless it was written since the last open.
void LogFaultOnce(const std::wstring& line);
// A new open: each fault it meets is logged again, once.
void ForgetLoggedFaults();
