#pragma once
// The report worker's part of a report run: the writers' readiness checks, options
// and outputs in order, under the busy indicator, which is set to 0 first and
// ended on every way out. The outcome is what the user is told: success with the
// real output path, or the failing writer's own reason.
//
// This is the one place that decides what a report may do to what its folder holds
// already: a folder of the user's where a file of the report goes is named before
// any writer runs, and the user asked for another folder (it is never replaced); a
// file of the user's is replaced only once the user said Yes to the one question
// that names it (ReplaceQuestion), asked before the RTF report is written and, for
// the spreadsheet report, whose pictures' names are known only once they are made,
// before they are put in place.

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
    // Nothing was written, and the user is to choose another folder: after No to the
    // question (with no message), or with `message` naming folders of the user's
    // that stand where the report's files go.
    bool declined = false;
};

// Asked with the question that names the files the run would replace, on the
// report's worker, before any is: whether they may be (the user's Yes).
using ReplaceCheck = std::function<bool(const std::wstring& question)>;

// The spreadsheet report: the workbook (when the request wants it), then the
// pictures (when it wants any), made beside the request's folder and moved into it
// together once both are done (CReportStage). A writer that is not ready or fails
// ends the run with its reason, and nothing of the run appears; so does a request
// that wants nothing, with the general failure text. Pictures that would replace
// files of the folder are put in place only when `mayReplace` agrees (once, for them
// all); without it they replace them. A folder named like a picture in the report's
// folder declines the run before any writer starts.
ReportOutcome RunSpreadsheetReport(const ReportRequest& request, IReportWriter* workbook, IReportWriter* pictures,
                                   const ReplaceCheck& mayReplace = {});

// Both refuse a report that the process's limits leave no room for before it starts,
// in words (memory ran out).

// The RTF report into the request's file. A file of its name is replaced only when
// `mayReplace` agrees, asked before the report is written; without it, it is.
ReportOutcome RunDocumentReport(const ReportRequest& request, IReportWriter& document,
                                const ReplaceCheck& mayReplace = {});

// The reason a writer failed: its reporter's message text, or the general failure
// text when it left none.
std::wstring FailureText(IReportWriter& writer);
