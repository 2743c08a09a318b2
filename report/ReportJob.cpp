#include "report/ReportJob.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/SystemErrorText.h"
#include "core/TextJoin.h"
#include "core/ZVResourceManager.h"
#include "platform/base/CaughtException.h"
#include "platform/base/Encoding.h"
#include "platform/base/Hourglaze.h"
#include "platform/base/MemoryStatus.h"
#include "report/ReplaceQuestion.h"
#include "report/ReportStage.h"
#include "terminal/DataLoss.h"

namespace {

constexpr unsigned kStringGeneralFailure = 6294;
constexpr unsigned kStringSaveFailed = 10456;  // "保存报表失败,失败原因：", then why
constexpr unsigned kStringRecordsNotRead = 10720;  // "...已读取 %s 个（共 %s 个）..."
// What a report takes at its peak besides the data it reads from: its worker, its
// series, its pictures drawn and the document or workbook it builds.
constexpr std::uint64_t kReportMemory = std::uint64_t{128} << 20;

std::wstring GeneralFailure()
{
    return CZVResourceManager::GetResourceManager()->LoadString(kStringGeneralFailure);
}

// Ends the busy indicator however the run ends, so the user-interface thread is
// never left waiting.
class BusyRun {
public:
    BusyRun() { UpdateHourglaze(0); }
    ~BusyRun() { EndHourglaze(); }
    BusyRun(const BusyRun&) = delete;
    BusyRun& operator=(const BusyRun&) = delete;
};

// Readiness, options, output: 1 when the writer's output was made.
bool RunWriter(IReportWriter& writer, const std::wstring& path, int share, ReportOutcome& outcome)
{
    CBaseReporter& reporter = writer.GetReporter();
    if (reporter.CheckReady() == 0) {
        outcome.message = FailureText(writer);
        return false;
    }
    writer.ApplyOptions();
    if (reporter.ReportOutput(path, share) == 0) {
        outcome.message = FailureText(writer);
        return false;
    }
    return true;
}

// A writer names a file it could not write where it wrote it, in the hidden stage:
// the user hears of it where it was to be, in the report's folder.
ReportOutcome NamedInReportFolder(ReportOutcome outcome, const std::wstring& stage, const std::wstring& folder)
{
    for (std::size_t at = outcome.message.find(stage); at != std::wstring::npos;
         at = outcome.message.find(stage, at + folder.size())) {
        outcome.message.replace(at, stage.size(), folder);
    }
    return outcome;
}

// The words on the transient records the writer's report could not read; empty when
// it read every one (or counted none).
std::wstring ShortfallOf(IReportWriter* writer)
{
    if (writer == nullptr) {
        return {};
    }
    std::wstring shortfall;
    const std::optional<CBaseReporter::RecordsRead> records = writer->GetReporter().GetTransientRecordsRead();
    if (records && records->read < records->listed) {
        shortfall = FillTextFields(CZVResourceManager::GetResourceManager()->LoadString(kStringRecordsNotRead),
                                   {std::to_wstring(records->read), std::to_wstring(records->listed)});
    }
    // What it was asked for and could not make of the data.
    if (const std::wstring& leftOut = writer->GetReporter().GetLeftOut(); !leftOut.empty()) {
        shortfall += (shortfall.empty() ? L"" : L"\n\n") + leftOut;
    }
    return shortfall;
}

ReportOutcome Failed(const std::wstring& message)
{
    ReportOutcome outcome;
    outcome.message = message;
    return outcome;
}

// Nothing written, and another folder to be chosen; `message` tells why, unless the
// user's No did.
ReportOutcome Declined(const std::wstring& message = {})
{
    ReportOutcome outcome;
    outcome.declined = true;
    outcome.message = message;
    return outcome;
}

// Whether the process's limits (its control group's, its address space's) leave a
// report room: past them the process fails, so a report that will not fit is
// refused before it starts.
bool RoomForReport()
{
    const std::uint64_t room = platform::GetMemoryStatus().availableWithinLimits;
    return room == platform::kNoMemoryLimit || room >= kReportMemory;
}

}  // namespace

std::wstring FailureText(IReportWriter& writer)
{
    std::wstring text = writer.GetReporter().GetReportName();
    return text.empty() ? GeneralFailure() : text;
}

ReportOutcome RunSpreadsheetReport(const ReportRequest& request, IReportWriter* workbook, IReportWriter* pictures,
                                   const ReplaceCheck& mayReplace)
{
    const BusyRun busy;
    // A file lost while the report reads is the report's to tell.
    const CDataLoss::Quiet quiet;
    try {
        if (!RoomForReport()) {
            return Failed(JoinFailureText(kStringSaveFailed, ENOMEM));
        }
        const bool wantsWorkbook = request.workbook && workbook != nullptr;
        const bool wantsPictures = request.WantsPictures() && pictures != nullptr;
        if (!wantsWorkbook && !wantsPictures) {
            return Failed(GeneralFailure());
        }
        // The run's files appear in the report's folder together, or not at all.
        const std::filesystem::path reportFolder = platform::ToPath(request.outputPath);
        CReportStage stage(reportFolder);
        if (const std::vector<std::wstring> folders = stage.FoldersInTheWay(); !folders.empty()) {
            return Declined(FoldersInTheWayText(reportFolder, folders));
        }
        if (const int error = stage.Open(); error != 0) {
            return Failed(JoinFailureText(kStringSaveFailed, error));
        }
        const std::wstring folder = platform::FromPath(stage.Path());
        const SpreadsheetShares shares = SplitSpreadsheetShares(wantsWorkbook, wantsPictures);
        ReportOutcome outcome;
        if (wantsWorkbook && !RunWriter(*workbook, folder, shares.workbook, outcome)) {
            return NamedInReportFolder(outcome, folder, request.outputPath);
        }
        if (wantsPictures && !RunWriter(*pictures, folder, shares.pictures, outcome)) {
            return NamedInReportFolder(outcome, folder, request.outputPath);
        }
        if (const std::vector<std::wstring> replaced = stage.Replaced();
            !replaced.empty() && mayReplace && !mayReplace(ReplaceQuestion(reportFolder, replaced))) {
            return Declined();
        }
        if (const int error = stage.Commit(); error != 0) {
            return Failed(JoinFailureText(kStringSaveFailed, error));
        }
        outcome.success = true;
        outcome.output = request.outputPath;
        outcome.shortfall = ShortfallOf(wantsPictures ? pictures : nullptr);
        return outcome;
    } catch (...) {
        platform::LogCaughtException(L"CMainFrame::ExportExcel");
        return Failed(GeneralFailure());
    }
}

ReportOutcome RunDocumentReport(const ReportRequest& request, IReportWriter& document, const ReplaceCheck& mayReplace)
{
    const BusyRun busy;
    const CDataLoss::Quiet quiet;
    try {
        if (!RoomForReport()) {
            return Failed(JoinFailureText(kStringSaveFailed, ENOMEM));
        }
        const std::filesystem::path file = platform::ToPath(request.outputPath);
        const std::vector<std::wstring> name = {platform::FromPath(file.filename())};
        std::error_code error;
        if (std::filesystem::is_directory(file, error)) {
            return Declined(FoldersInTheWayText(file.parent_path(), name));
        }
        if (std::filesystem::exists(std::filesystem::symlink_status(file, error)) && mayReplace &&
            !mayReplace(ReplaceQuestion(file.parent_path(), name))) {
            return Declined();
        }
        ReportOutcome outcome;
        if (!RunWriter(document, request.outputPath, 0, outcome)) {
            return outcome;
        }
        outcome.success = true;
        outcome.output = document.GetOutputPath(request.outputPath);
        outcome.shortfall = ShortfallOf(&document);
        return outcome;
    } catch (...) {
        platform::LogCaughtException(L"CMainFrame::ExportWord");
        return Failed(GeneralFailure());
    }
}
