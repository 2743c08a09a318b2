/*
 * Runs one table export from start to end and gathers its result in a TableExportOutcome. It first
 * checks for a lost data file, then picks the exporter by the source's kind, sets it up, lets it
 * write and reads its results back. An exception on the way is logged and becomes a failed
 * outcome.
 */
#include "export/TableExportJob.h"

#include <memory>

#include "export/ComtradeTabulist.h"
#include "export/RecordTabulist.h"
#include "platform/base/CaughtException.h"
#include "platform/base/Hourglaze.h"
#include "terminal/DataLoss.h"

namespace {

// Ends the busy indicator when the scope is left, by return or exception; its construction starts
// nothing.
class BusyRun {
public:
    BusyRun() = default;
    ~BusyRun() { EndHourglaze(); }
    BusyRun(const BusyRun&) = delete;
    BusyRun& operator=(const BusyRun&) = delete;
};

}  // namespace

TableExportOutcome RunTableExport(const ExportSource& source, int viewKind, const std::wstring& folder)
{
    const BusyRun busy;
    // A file lost is the export's to tell.
    const CDataLoss::Quiet quiet;
    TableExportOutcome outcome;
    outcome.lostFile = CDataLoss::Instance().CheckNow();
    if (outcome.lostFile) {
        return outcome;
    }
    try {
        std::unique_ptr<ITabulistEx> exporter;
        if (source.kind == 0) {
            exporter = std::make_unique<CRecordTabulist>();
        } else {
            exporter = std::make_unique<CComtradeTabulist>();
        }
        exporter->SetMode(viewKind);
        exporter->SetProgressCallback([](double percent) { UpdateHourglaze(percent); });
        outcome.code = exporter->Export(source, folder);
        // Read after a failed export too, since the files written before the failure stay.
        outcome.count = exporter->GetCount();
        outcome.name = exporter->GetName();
        outcome.error = exporter->GetError();
    } catch (...) {
        platform::LogCaughtException(L"CMainFrame::ExportTables");
        outcome.code = ITabulistEx::kFailed;
    }
    return outcome;
}
