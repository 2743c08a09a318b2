#pragma once
// The report worker's part of a report run: the writers' readiness checks, options
// and outputs in order, under the busy indicator, which is set to 0 first and
// ended on every way out. The outcome is what the user is told: success with the
// real output path, or the failing writer's own reason.

#include <functional>
#include <string>
#include <vector>

#include "report/ReportRequest.h"
#include "report/ReportWriter.h"

struct ReportOutcome {
    bool success = false;
    std::wstring output;   // success: the folder or file written
    std::wstring message;  // failure: why
    // Success over transient records that could not be read: how many of how many
    // were, which the user is told with the success (the report names them).
    std::wstring shortfall;
    // The user would not have files of the folder replaced: nothing was written, and
    // nothing more is to be told.
    bool declined = false;
};

// Asked with the names of the files the run would replace (never empty), on the
// report's worker, before any is: whether they may be.
using ReplaceCheck = std::function<bool(const std::vector<std::wstring>& names)>;

// The spreadsheet report: the workbook (when the request wants it), then the
// pictures (when it wants any), made beside the request's folder and moved into it
// together once both are done (CReportStage). A writer that is not ready or fails
// ends the run with its reason, and nothing of the run appears; so does a request
// that wants nothing, with the general failure text. Pictures that would replace
// files of the folder are put in place only when `mayReplace` agrees (once, for them
// all); without it they replace them.
ReportOutcome RunSpreadsheetReport(const ReportRequest& request, IReportWriter* workbook, IReportWriter* pictures,
                                   const ReplaceCheck& mayReplace = {});

// Both refuse a report that the process's limits leave no room for before it starts,
// in words (memory ran out).

// The RTF report into the request's file.
ReportOutcome RunDocumentReport(const ReportRequest& request, IReportWriter& document);

// The reason a writer failed: its reporter's message text, or the general failure
// text when it left none.
std::wstring FailureText(IReportWriter& writer);
