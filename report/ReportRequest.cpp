/*
 * Turns the wizard's answers and the data record into one self-contained request.
 * BuildReportRequest makes the report's name with MakeReportName, sets the output path with
 * JoinOutputPath and then fills in only the options of the kind asked for. Only text and copied
 * values are handled; no folder is looked at or created.
 */
#include "report/ReportRequest.h"

#include <filesystem>

namespace {

// Pads but never cuts: 7 gives "07" and 2024 stays "2024".
std::wstring TwoDigits(int value)
{
    std::wstring text = std::to_wstring(value);
    return text.size() < 2 ? L"0" + text : text;
}

bool IsSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

// The last component of the data path.
std::wstring DataName(const std::wstring& dataPath)
{
    // Separators at the end are skipped first, so a path ending in "site1/" still gives "site1". A
    // path of separators alone gives an empty name.
    std::size_t end = dataPath.size();
    while (end > 0 && IsSeparator(dataPath[end - 1])) {
        --end;
    }
    std::size_t start = end;
    while (start > 0 && !IsSeparator(dataPath[start - 1])) {
        --start;
    }
    return dataPath.substr(start, end - start);
}

}  // namespace

std::wstring MakeReportName(const std::wstring& dataPath, const CalendarDate& date)
{
    return DataName(dataPath) + L"_" + TwoDigits(date.year) + L"-" + TwoDigits(date.month) + L"-" +
           TwoDigits(date.day);
}

std::wstring JoinOutputPath(const std::wstring& folder, const std::wstring& name)
{
    // An empty folder gives the bare name; a separator put before it would point to the root.
    if (folder.empty() || IsSeparator(folder.back())) {
        return folder + name;
    }
    return folder + static_cast<wchar_t>(std::filesystem::path::preferred_separator) + name;
}

ReportRequest BuildReportRequest(ReportKind kind, const ReportWizardResult& wizard, const BasicInfo& record,
                                 const std::wstring& dataPath, const CalendarDate& today)
{
    ReportRequest request;
    request.kind = kind;
    request.dataPath = dataPath;
    request.name = MakeReportName(dataPath, today);
    request.outputPath = JoinOutputPath(wizard.outputFolder, request.name + (kind == ReportKind::Document ? L".rtf" : L""));
    request.levelCode = wizard.levelCode;
    request.record = record;
    // An empty answer keeps the capacity the record already has.
    if (!wizard.minCapacity.empty()) {
        request.record.mvaText = wizard.minCapacity;
    }
    // Set in both cases, so a mode word in the record never outlives a filter turned off.
    request.record.tail2 = wizard.filter ? 1 : 0;
    if (wizard.filter) {
        request.record.tailValue1 = wizard.filterUpper;
        request.record.tailValue2 = wizard.filterLower;
    }
    if (kind == ReportKind::Spreadsheet) {
        request.workbook = wizard.excel.workbook != 0;
        request.trendPictures = wizard.excel.trend;
        request.histogramPictures = wizard.excel.histograms;
        request.iticPicture = wizard.excel.itic;
    } else {
        // The spreadsheet options keep their defaults, so WantsPictures is false for a document.
        request.trendSection = wizard.rtf.trend;
        request.eventSection = wizard.rtf.event;
    }
    return request;
}

SpreadsheetShares SplitSpreadsheetShares(bool workbook, bool pictures)
{
    // Together the writers get 60 percent, however it is split; pictures alone get 100.
    if (workbook) {
        return pictures ? SpreadsheetShares{30, 30} : SpreadsheetShares{60, 0};
    }
    return {0, pictures ? 100 : 0};
}
