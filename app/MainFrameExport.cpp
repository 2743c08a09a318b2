// The main frame's export and report commands: the spreadsheet report with its
// pictures, the RTF report, and the table export of the view in front. What each
// needs is gathered on the user-interface thread (the data record, the report
// wizard's answers, the request the workers read); the output runs on a worker
// behind the busy indicator, and the user is told the result: success with where
// it went, or the failing writer's own reason, after which the report's wizard
// comes back as the user left it. An earlier report in the report's place is
// replaced only after the user agreed; a table exported from the index files says
// that it holds one value in ten intervals.
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <system_error>

#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/ReportWriters.h"
#include "controls/BusyJob.h"
#include "waverecord/ui/WaveMainView.h"
#include "core/Ini.h"
#include "core/ProgramPaths.h"
#include "core/SystemErrorText.h"
#include "core/TextJoin.h"
#include "core/TypedFolder.h"
#include "core/ZVResourceManager.h"
#include "export/TableExportJob.h"
#include "export/TabulistEx.h"
#include "platform/base/Encoding.h"
#include "platform/base/FreedMemory.h"
#include "platform/base/LocalTime.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "report/ReportConfig.h"
#include "report/ReportJob.h"
#include "report/ReportRequest.h"
#include "report/ReportWizardSettings.h"
#include "terminal/DataLoss.h"
#include "report/ui/BasicPage.h"
#include "report/ui/BasicPage2.h"
#include "report/ui/ReportSheet.h"
#include "views/ObserverView.h"

namespace {

constexpr unsigned kTextDataNotRight = 6094;
constexpr unsigned kTextGenerateReport = 6093;
constexpr unsigned kTextNoRecordData = 6095;
constexpr unsigned kTextExportReport = 6096;
constexpr unsigned kTextExportReportDone = 6097;
constexpr unsigned kTextChooseTableFolder = 6098;
constexpr unsigned kTextOpenFile = 6116;
constexpr unsigned kTextOpenFolder = 6117;
constexpr unsigned kTextExportFailed = 6119;
constexpr unsigned kTextNoData = 6120;
constexpr unsigned kTextNoView = 6121;
constexpr unsigned kTextNoViewOpen = 10691;          // "…no view whose data…: %s"
constexpr unsigned kTextDataExport = 32766;
constexpr unsigned kTextReportDone = 10046;
constexpr unsigned kTextGeneralFailure = 6294;
constexpr unsigned kTextReportsNeedStatistics = 6296;
constexpr unsigned kTextExportFailedBecause = 10458;  // "导出失败，失败原因：", then why
constexpr unsigned kTextExportedFromIndexFiles = 10542;  // one value in ten intervals
constexpr unsigned kTextChooseReportFolder = 6229;
constexpr unsigned kTextListSeparator = 10477;       // "，", ", "
constexpr unsigned kTextNoTable = 10523;             // "%s没有可导出的数据表。可导出数据表的视图：%s。"

// The export-done codes of an export that a system error stopped and of one on data
// that lost a file (beside the exporters' own results and -1 for no view).
constexpr int kExportDoneSystemError = 3;
constexpr int kExportDoneDataLost = 4;

constexpr int kModeRtf = 0;
constexpr int kModeSpreadsheet = 1;

std::wstring Text(unsigned id) { return CZVResourceManager::GetResourceManager()->LoadString(id); }

// The report's name, on its wizard and its messages.
unsigned ReportCaption(int mode) { return mode == kModeSpreadsheet ? kTextExportReport : kTextGenerateReport; }

CalendarDate Today() {
    CalendarDate date;
    if (const auto now = platform::ToLocalTime(std::time(nullptr))) {
        date = {now->tm_year + 1900, now->tm_mon + 1, now->tm_mday};
    }
    return date;
}

// The report's folder chosen again after the user would not have files replaced, and
// made when typed new: the wizard's answer follows it. Nothing when one was chosen
// (the report is tried there); else how the report ends: Ended when the user chose
// none, Failed when it cannot be made (which is told).
std::optional<ReportEnd> ChooseReportFolderAgain(ui::Window* owner, ReportWizardResult& wizard, unsigned caption) {
    const std::wstring folder = ui::BrowseForFolder(Text(kTextChooseReportFolder), owner, wizard.outputFolder, L"");
    if (folder.empty()) {
        return ReportEnd::Ended;
    }
    if (const std::optional<std::wstring> failure = CReportWizardSettings::TakeOutputFolder(folder)) {
        ui::MessageBox(owner, *failure, Text(caption), ui::kMbIconExclamation);
        return ReportEnd::Failed;
    }
    wizard.outputFolder = folder;
    return std::nullopt;
}

// Puts a report's question to replace files to the user: only Yes replaces; Return,
// Escape and closing the box keep them.
ReplaceCheck AskBeforeReplacing(ui::Window* owner, unsigned caption) {
    return [owner, caption](const std::wstring& question) {
        return ui::MessageBox(owner, question, Text(caption),
                              ui::kMbYesNo | ui::kMbIconQuestion | ui::kMbDefButton2) == ui::kIdYes;
    };
}

// The setting a table export starts from and keeps its folder in.
struct FolderSetting {
    std::wstring file;
    const wchar_t* section;
    const wchar_t* key;
    std::wstring fallback;
};

// What a report took and gave back goes back to the system once its writers and all
// they read are gone.
class ReportMemoryReturned {
public:
    ReportMemoryReturned() = default;
    ~ReportMemoryReturned() { platform::ReturnFreedMemory(); }
    ReportMemoryReturned(const ReportMemoryReturned&) = delete;
    ReportMemoryReturned& operator=(const ReportMemoryReturned&) = delete;
};

}  // namespace

void CMainFrame::SetReportWriters(std::unique_ptr<IReportWriterFactory> writers) {
    m_Writers = writers ? std::move(writers) : std::make_unique<CReportWriters>();
    if (m_Writers->CanCreate(ReportWriterKind::Workbook) || m_Writers->CanCreate(ReportWriterKind::Pictures)) {
        for (const unsigned id : {kCmdExcelReport, kCmdWaveExcelReport}) {
            OnCommand(id, [this] { OnExportData(); });
        }
    }
    if (m_Writers->CanCreate(ReportWriterKind::Document)) {
        for (const unsigned id : {kCmdWordReport, kCmdWaveWordReport}) {
            OnCommand(id, [this] { OnExportReport(); });
        }
    }
}

void CMainFrame::InstallExportCommands() {
    SetReportWriters(nullptr);
    for (const unsigned id : {kCmdTableExport, kCmdExportData, kCmdWaveExportData}) {
        OnCommand(id, [this] { OnExportTable(); });
    }
    OnMessage(kMsgExportDone, [this](ui::WParam code, ui::LParam) {
        OnExportDone(static_cast<int>(static_cast<std::intptr_t>(code)));
        return 0;
    });
}

RecordCoverage CMainFrame::ReportCoverage() const {
    // A waveform record shown in front is reported whole.
    return (m_IsWaveShown != 0 || m_StatisticPath.empty()) ? RecordCoverage() : m_Coverage;
}

std::wstring CMainFrame::ReportDataPath() const {
    return (m_IsWaveShown != 0 || m_StatisticPath.empty()) ? m_WavePath : m_StatisticPath;
}

bool CMainFrame::RefuseLostData(unsigned caption) {
    const std::optional<std::wstring> refusal = LostDataRefusal();
    if (refusal) {
        UpdateStatusText();
        ui::MessageBox(this, *refusal, Text(caption), ui::kMbIconExclamation);
    }
    return refusal.has_value();
}

bool CMainFrame::QueryReportRecord(BasicInfo& record, unsigned caption) {
    if (m_StatisticModel.QueryBasicInfo(&record) == 0) {
        // With only a waveform record open the data are not wrong: reports are made
        // from statistic data, which the user has not opened.
        const bool onlyWaveform = m_StatisticPath.empty() && !m_WavePath.empty();
        ui::MessageBox(this, Text(onlyWaveform ? kTextReportsNeedStatistics : kTextDataNotRight), Text(caption),
                       ui::kMbIconExclamation);
        return false;
    }
    return record.recordCount != 0 ||
           ui::MessageBox(this, Text(kTextNoRecordData), Text(caption), ui::kMbOkCancel | ui::kMbIconQuestion) ==
               ui::kIdOk;
}

bool CMainFrame::RunReportWizard(int mode, CReportConfig& config, const BasicInfo& record, ReportWizardResult& result,
                                 std::optional<ui::ControlValues>& answers) {
    CReportSheet sheet(Text(ReportCaption(mode)), mode, &config, m_Writers->CanCreate(ReportWriterKind::Workbook));
    sheet.SetRowInfo(record);
    if (answers) {
        sheet.GetFirstPage()->PresetAnswers(*answers);
    }
    if (sheet.DoModal(this) != static_cast<int>(ui::kIdWizardFinish)) {
        return false;
    }
    const CReportFirstPage& first = *sheet.GetFirstPage();
    answers = first.GetAnswers();
    result.levelCode = first.GetVoltageLevel();
    result.outputFolder = first.GetOutputDir();
    result.minCapacity = first.GetMinCapacity();
    result.filter = first.GetFilter() != 0;
    result.filterUpper = first.GetFilterUpper();
    result.filterLower = first.GetFilterLower();
    if (const CBasicPage2* page = sheet.GetExcelPage()) {
        result.excel = {page->GetWorkbook(), page->GetTrend(), page->GetSpectrum(), page->GetItic()};
    }
    if (const CBasicPage* page = sheet.GetRtfPage()) {
        result.rtf = {page->GetEvent(), page->GetTrend()};
    }
    return true;
}

void CMainFrame::OnExportData() { ReportThroughWizard(kModeSpreadsheet); }

void CMainFrame::OnExportReport() { ReportThroughWizard(kModeRtf); }

void CMainFrame::ReportThroughWizard(int mode) {
    // Last to go, after the writers and all they read.
    const ReportMemoryReturned returned;
    m_ReportResult = 0;
    const unsigned caption = ReportCaption(mode);
    // Data that lost a file are not reported: the user hears it before the wizard asks
    // for anything, a folder among it, as Export Data tells it before its folder.
    BasicInfo record;
    if (RefuseLostData(caption) || !QueryReportRecord(record, caption)) {
        return;
    }
    // A report that failed brings its wizard back as the user left it, over the same
    // configuration, so that the user can mend the cause and finish again, or cancel.
    CReportConfig config;
    ReportWizardResult wizard;
    std::optional<ui::ControlValues> answers;
    ReportEnd end = ReportEnd::Failed;
    while (end == ReportEnd::Failed && RunReportWizard(mode, config, record, wizard, answers)) {
        Invalidate();
        end = MakeReport(mode, config, record, wizard);
        // Data that lost a file on the way are not reported again.
        if (end == ReportEnd::Failed && RefuseLostData(caption)) {
            return;
        }
    }
}

ReportEnd CMainFrame::MakeReport(int mode, CReportConfig& config, const BasicInfo& record,
                                 ReportWizardResult& wizard) {
    // Files of the user's that the report would replace are asked of, a folder of the
    // user's where its file goes is named, and either way the choice of folder is
    // offered again (No keeps every byte).
    for (;;) {
        const ReportEnd end = mode == kModeSpreadsheet ? MakeSpreadsheetReport(config, record, wizard)
                                                       : MakeDocumentReport(config, record, wizard);
        if (end != ReportEnd::Declined) {
            return end;
        }
        if (const std::optional<ReportEnd> stop = ChooseReportFolderAgain(this, wizard, ReportCaption(mode))) {
            return *stop;
        }
    }
}

ReportEnd CMainFrame::MakeSpreadsheetReport(CReportConfig& config, const BasicInfo& record,
                                            const ReportWizardResult& wizard) {
    ReportRequest request = BuildReportRequest(ReportKind::Spreadsheet, wizard, record, ReportDataPath(), Today());
    request.coverage = ReportCoverage();
    std::unique_ptr<IReportWriter> workbook;
    std::unique_ptr<IReportWriter> pictures;
    if (request.workbook) {
        workbook = m_Writers->CreateWorkbookWriter();
    }
    if (request.WantsPictures()) {
        pictures = m_Writers->CreatePictureWriter(request.trendPictures, request.histogramPictures, request.iticPicture);
    }
    for (IReportWriter* writer : {workbook.get(), pictures.get()}) {
        if (writer != nullptr && !InitReportWriter(writer, request, config, kTextExportReport)) {
            return ReportEnd::Failed;
        }
    }
    const ReplaceCheck mayReplace = AskBeforeReplacing(this, kTextExportReport);
    return RunReport(request, [&] { return RunSpreadsheetReport(request, workbook.get(), pictures.get(), mayReplace); },
                     kTextExportReport, kTextExportReportDone);
}

ReportEnd CMainFrame::MakeDocumentReport(CReportConfig& config, const BasicInfo& record,
                                         const ReportWizardResult& wizard) {
    ReportRequest request = BuildReportRequest(ReportKind::Document, wizard, record, ReportDataPath(), Today());
    request.coverage = ReportCoverage();
    std::unique_ptr<IReportWriter> document = m_Writers->CreateDocumentWriter(request.trendSection, request.eventSection);
    if (!InitReportWriter(document.get(), request, config, kTextGenerateReport)) {
        return ReportEnd::Failed;
    }
    const ReplaceCheck mayReplace = AskBeforeReplacing(this, kTextGenerateReport);
    return RunReport(request, [&] { return RunDocumentReport(request, *document, mayReplace); }, kTextGenerateReport,
                     kTextReportDone);
}

bool CMainFrame::InitReportWriter(IReportWriter* writer, const ReportRequest& request, CReportConfig& config,
                                  unsigned caption) {
    if (writer != nullptr && writer->GetReporter().Init(request.dataPath, request.levelCode, &request.record, &config,
                                                        &m_StatisticModel, &m_SecondStatisticModel, &m_SOEModel,
                                                        0) != 0) {
        writer->GetReporter().SetCoverage(request.coverage);
        writer->GetReporter().SetComtradeEventStore(&m_ComtradeModel.GetEventStore());
        return true;
    }
    ui::MessageBox(this, writer != nullptr ? FailureText(*writer) : Text(kTextGeneralFailure), Text(caption),
                   ui::kMbIconExclamation);
    return false;
}

ReportEnd CMainFrame::RunReport(const ReportRequest& request, const std::function<ReportOutcome()>& run,
                               unsigned caption, unsigned question) {
    m_ReportPath = request.outputPath;
    ReportOutcome outcome;
    if (const BusyJobResult job = RunBusyJob(GetWx(), L"CMainFrame::RunReport", Text(caption), [&] { outcome = run(); });
        !job.Done()) {
        outcome = ReportOutcome();
        outcome.message = job.Text();
    }
    m_ReportResult = outcome.success ? 1 : 0;
    if (outcome.declined) {
        if (!outcome.message.empty()) {
            ui::MessageBox(this, outcome.message, Text(caption), ui::kMbIconExclamation);
        }
        return ReportEnd::Declined;
    }
    if (!outcome.success) {
        UpdateStatusText();  // a file the report found lost
        ui::MessageBox(this, outcome.message, Text(caption), ui::kMbIconExclamation);
        return ReportEnd::Failed;
    }
    if (ui::MessageBox(this,
                       // Never "generated" over records it could not read without a word of them.
                       outcome.shortfall.empty() ? Text(question) : outcome.shortfall + L"\n\n" + Text(question),
                       Text(caption), ui::kMbYesNo | ui::kMbIconQuestion) == ui::kIdYes) {
        // The spreadsheet report is a folder of files, the RTF report one document.
        if (request.kind == ReportKind::Spreadsheet) {
            m_Launcher.OpenFolder(outcome.output);
        } else {
            m_Launcher.OpenFile(outcome.output);
        }
    }
    return ReportEnd::Ended;
}

static_assert(kMsgWaveExportTables == CWaveMainView::kMsgExport, "the frame and the waveform-record window name one export message");

void CMainFrame::OnExportTable() {
    // Data that lost a file are not exported: the user hears it before choosing a folder.
    if (RefuseLostData(kTextDataExport)) {
        return;
    }
    const bool wave = !m_WavePath.empty() && m_IsWaveShown != 0;
    // A waveform record's tables start in the last export folder, else beside the record.
    const FolderSetting setting = wave ? FolderSetting{GetExeDirectory() + L"WaveSystem.ini", L"WAVE_CONFIG",
                                                       L"WaveDataPath", m_WavePath}
                                       : FolderSetting{GetExeDirectory() + L"Ondrava.ini", L"Position",
                                                       L"StatisticDataPath", L""};
    // A view without a table is told at once, before a folder is asked for.
    if (const std::optional<std::wstring> shown = wave ? std::nullopt : m_PaneMgr.FrontViewWithoutTable()) {
        std::wstring views;
        for (const std::wstring& name : CDockPaneMgr::TableViewNames()) {
            views += (views.empty() ? L"" : Text(kTextListSeparator)) + name;
        }
        const std::wstring text = FillTextFields(Text(shown->empty() ? kTextNoViewOpen : kTextNoTable),
                                                 shown->empty() ? std::initializer_list<std::wstring>{views}
                                                                : std::initializer_list<std::wstring>{*shown, views});
        ui::MessageBox(this, text, Text(kTextDataExport), shown->empty() ? ui::kMbIconExclamation : ui::kMbIconInformation);
        return;
    }
    std::wstring start = CIni(setting.file).GetString(setting.section, setting.key, setting.fallback.c_str());
    std::error_code missing;
    if (!std::filesystem::is_directory(platform::ToPath(start), missing)) {
        start = setting.fallback;  // the last folder has gone since
    }
    const std::wstring folder = ui::BrowseForFolder(Text(kTextChooseTableFolder), this, start, L"");
    if (folder.empty()) {
        return;
    }
    m_TableFolder = folder;
    // A new folder typed into the chooser is made, as the reports make theirs.
    if (const std::optional<std::wstring> failure = MakeTypedFolder(folder, kTextExportFailedBecause)) {
        ui::MessageBox(this, *failure, Text(kTextDataExport), ui::kMbIconExclamation);
        return;
    }
    CIni(setting.file).WriteString(setting.section, setting.key, folder.c_str());
    if (wave) {
        std::wstring folderCopy = folder;
        std::wstring pathCopy = m_WavePath;
        ui::SendMessage(m_WaveView.get(), kMsgWaveExportTables, reinterpret_cast<ui::WParam>(&folderCopy),
                        reinterpret_cast<ui::LParam>(&pathCopy));
        UpdateStatusText();
        return;
    }
    // The request is filled here, from the view in front; the worker only reads it.
    // A trend tab that came to the front since the event loop last turned gets its
    // view and its data first.
    m_PaneMgr.UpdateFrontViews();
    IObserverView* view = m_PaneMgr.GetActiveObserver();
    ExportSource source;
    if (view == nullptr || view->FillAttributes(source) == 0) {
        ui::PostMessage(this, kMsgExportDone, static_cast<ui::WParam>(-1), 0);
        return;
    }
    const int kind = static_cast<int>(view->RequestRange(IObserverView::kQueryKind, 0, 0));
    // The result is told once the busy indicator is gone: posted from the worker it
    // came while the indicator still stood, and its untitled window stayed behind
    // the message until the user answered it.
    int code = ITabulistEx::kFailed;
    const BusyJobResult job = RunBusyJob(GetWx(), L"CMainFrame::OnExportTable", Text(kTextDataExport), [&] {
        const TableExportOutcome outcome = RunTableExport(source, kind, m_TableFolder);
        if (outcome.code == 0) {
            if (outcome.count == 1) {
                m_OpenQuestion = Text(kTextOpenFile);
                m_OpenTarget = outcome.name + L".csv";  // the exporter names its file by its full path
            } else {
                m_OpenQuestion =
                    FillCountedText(Text(kTextOpenFolder), outcome.count, {std::to_wstring(outcome.count)});
                m_OpenTarget = m_TableFolder;
            }
        }
        if (outcome.code == 0 && source.fromIndexFiles) {
            // Told before the question, as the file's first line tells it.
            m_OpenQuestion = Text(kTextExportedFromIndexFiles) + L"\n" + m_OpenQuestion;
        }
        m_ExportError = outcome.error;
        code = outcome.code == ITabulistEx::kFailed && outcome.error != 0 ? kExportDoneSystemError : outcome.code;
        if (outcome.lostFile) {
            m_ExportLostFile = *outcome.lostFile;
            code = kExportDoneDataLost;
        }
    });
    if (!job.Done()) {
        m_ExportError = job.error;
        code = job.error != 0 ? kExportDoneSystemError : ITabulistEx::kFailed;
    }
    ui::PostMessage(this, kMsgExportDone, static_cast<ui::WParam>(static_cast<std::intptr_t>(code)), 0);
}

void CMainFrame::OnExportDone(int code) {
    const std::wstring caption = Text(kTextDataExport);
    switch (code) {
    case 0:
        if (ui::MessageBox(this, m_OpenQuestion, caption, ui::kMbYesNo | ui::kMbIconQuestion) == ui::kIdYes) {
            if (m_OpenTarget == m_TableFolder) {
                m_Launcher.OpenFolder(m_OpenTarget);
            } else {
                m_Launcher.OpenFile(m_OpenTarget);
            }
        }
        break;
    case 1:
        ui::MessageBox(this, Text(kTextNoData), caption, ui::kMbIconExclamation);
        break;
    case 2:
        ui::MessageBox(this, Text(kTextExportFailed), caption, ui::kMbIconExclamation);
        break;
    case kExportDoneSystemError:
        ui::MessageBox(this, JoinFailureText(kTextExportFailedBecause, m_ExportError), caption,
                       ui::kMbIconExclamation);
        break;
    case kExportDoneDataLost:
        UpdateStatusText();
        ui::MessageBox(this, DataLossText({m_ExportLostFile}), caption, ui::kMbIconExclamation);
        break;
    case -1:
        ui::MessageBox(this, Text(kTextNoView), caption, ui::kMbIconExclamation);
        break;
    default:
        break;
    }
}
