/*
 * Runs the record window around two panes, the raw waveforms first and the statistics second, and
 * passes messages between them. Opening, re-analysing and exporting go through RunBusy, which lets
 * events run while the work is under way; m_busy keeps a second such job from starting in between.
 * The analysis lives in the CWaveAnalysisManager singleton that the views read from. Views are
 * therefore told to let go before its data is replaced or destroyed, and told to load again only
 * after the work has succeeded.
 */
#include "waverecord/ui/WaveMainView.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include <wx/window.h>

#include "core/SystemErrorText.h"
#include "platform/base/Encoding.h"
#include "platform/base/Hourglaze.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "terminal/DataLoss.h"
#include "waverecord/WaveAnalysisStages.h"
#include "waverecord/WaveExportFolder.h"
#include "waverecord/WaveRecordFault.h"
#include "waverecord/WaveText.h"
#include "waverecord/ui/WaveAnalysisSetupDlg.h"
#include "waverecord/ui/WaveHarmHistogramsStatisticView.h"
#include "waverecord/ui/WaveOrginalViewFrame.h"
#include "waverecord/ui/WaveStartAndEndTimeDlg.h"
#include "waverecord/ui/WaveStatisticMainFrame.h"
#include "waverecord/ui/WaveViewHost.h"

namespace {

constexpr unsigned kTextOpenFailed = 10870;  // "打开录波记录失败", the title of the box that says why
constexpr unsigned kTextOutOfMemory = 10156;
constexpr unsigned kTextAnalysisError = 10490;
constexpr unsigned kTextConfigUnusual = 10237;
// "录波数据读取": the title of what the opening of a record tells besides its failure.
constexpr unsigned kTextWaveReading = 6092;
constexpr unsigned kTextFolderFailed = 10214;
constexpr unsigned kTextExportFailedCaption = 10215;
constexpr unsigned kTextExported = 10216;
constexpr unsigned kTextExportFailedBecause = 10458;  // "导出失败，失败原因：", then why
constexpr unsigned kTextViewFailed = 10218;
constexpr unsigned kTextNoTable = 10500;
// The busy indicator's titles.
constexpr unsigned kTextReading = 6092;      // "读取录波数据"
constexpr unsigned kTextDataExport = 32766;  // "数据导出"
constexpr unsigned kTextExportCaption = 32766;
constexpr unsigned kMsgRawRequest = 0x723;
constexpr unsigned kMsgRawSelection = 0x725;
// Statistic views join their column at the top.
constexpr ui::LParam kTopOfStatistics = 2;

void RegisterFrames()
{
    // The static's initialiser runs once per program, so further main views do not register the
    // kinds a second time.
    static const bool registered = [] {
        RegisterWaveView(CWavePaneManager::kRawKind, [] { return std::make_unique<CWaveOrginalViewFrame>(); });
        RegisterWaveView(CWavePaneManager::kStatisticKind, [] { return std::make_unique<CWaveStatisticMainFrame>(); });
        CWaveHarmHistogramsStatisticView::Register();
        return true;
    }();
    (void)registered;
}

}  // namespace

CWaveMainView::CWaveMainView()
    : m_panes(std::make_unique<CWavePaneManager>()), m_viewerHost(std::make_unique<CWaveViewHost>())
{
    // The kinds have to be known before Initialise asks for the panes, because the panes create
    // their views from them.
    RegisterFrames();
}

CWaveMainView::~CWaveMainView()
{
    // The panes go first, as their views use the manager's results. The viewer host goes last,
    // because the manager's opening stages were given a pointer to it.
    m_panes.reset();
    CWaveAnalysisManager::DestroyInstance();
    m_viewerHost.reset();
}

// Makes the panes by posted messages, so they do not exist yet when this returns true. The raw
// pane is posted first; FirstPane and SecondPane rely on that order. A viewer that fails to load
// does not make the start fail.
bool CWaveMainView::Initialise()
{
    if (!IsWindow() || !m_panes->Install(*this, true)) {
        return false;
    }
    ui::PostMessage(this, kMsgAddPane, CWavePaneManager::kRawKind, 0);
    ui::PostMessage(this, kMsgAddPane, CWavePaneManager::kStatisticKind, 1);
    // The host that builds the raw waveforms' summaries while a record opens; its
    // viewer is never shown.
    if (m_viewerHost->LoadViewer(GetWx())) {
        m_viewerHost->GetViewerWindow()->Hide();
    }
    return true;
}

int CWaveMainView::FirstPane() const { return m_panes ? m_panes->GetFirstPaneId() : -1; }

// The ids are asked for on each call instead of being kept, so a pane closed meanwhile is not
// addressed by an old id.
int CWaveMainView::SecondPane() const { return m_panes ? m_panes->GetNextPaneId(FirstPane()) : -1; }

// The cast gives null when the pane is missing or holds another kind of view, so callers have to
// test the result.
CWaveOrginalViewFrame* CWaveMainView::GetRawFrame() const
{
    return m_panes ? dynamic_cast<CWaveOrginalViewFrame*>(m_panes->GetView(FirstPane())) : nullptr;
}

CWaveStatisticMainFrame* CWaveMainView::GetStatisticFrame() const
{
    return m_panes ? dynamic_cast<CWaveStatisticMainFrame*>(m_panes->GetView(SecondPane())) : nullptr;
}

ui::LResult CWaveMainView::WindowProc(unsigned message, ui::WParam wParam, ui::LParam lParam)
{
    switch (message) {
    case ui::kMsgDockingPaneNotify:
        return m_panes ? m_panes->OnPaneNotify(wParam, lParam) : 0;
    case kMsgAddPane: {
        const int kind = static_cast<int>(wParam);
        // Only the two frame kinds become panes here. Another kind is a statistic view and goes on
        // to the statistic frame, with lParam as its place there.
        if (kind == CWavePaneManager::kRawKind || kind == CWavePaneManager::kStatisticKind) {
            return m_panes->CreatePane(kind, static_cast<int>(lParam));
        }
        return m_panes->SendToPane(SecondPane(), CWaveStatisticMainFrame::kMsgAddView, wParam, lParam);
    }
    case kMsgToStatistics:
        return m_panes->SendToPane(SecondPane(), CWaveStatisticMainFrame::kMsgEvent, wParam, lParam);
    case kMsgOpenRecord:
        // The path is read through a pointer, so this message has to be sent, not posted, unless
        // the string outlives the handling. The same holds for kMsgExport.
        return wParam != 0 ? OnOpenRecord(*reinterpret_cast<const std::wstring*>(wParam)) : 0;
    case kMsgClearRecord:
        return OnClearRecord();
    case CWavePaneManager::kMsgPaneClosed:
        return m_panes->RemovePane(static_cast<int>(wParam)) ? 1 : 0;
    case kMsgRawRequest:
        // Answers -1 while there is no raw view, so the sender can tell that nobody took the
        // request.
        return m_panes->GetView(FirstPane()) ? m_panes->SendToPane(FirstPane(), message, wParam, lParam) : -1;
    case kMsgRawSelection:
        return m_panes->SendToPane(FirstPane(), message, wParam, lParam);
    case kMsgExport:
        return wParam != 0 ? OnExport(*reinterpret_cast<const std::wstring*>(wParam)) : 0;
    case kMsgRecordPath:
        if (wParam != 0) {
            *reinterpret_cast<std::wstring*>(wParam) = m_recordPath;
        }
        return 1;
    default:
        return ui::Window::WindowProc(message, wParam, lParam);
    }
}

// Runs the work behind the busy indicator, then the steps DeferWhileBusy collected meanwhile.
// Those steps run before this returns, so before the caller looks at its own outcome.
BusyJobResult CWaveMainView::RunBusy(const std::wstring& name, unsigned titleText, const std::function<void()>& work)
{
    m_busy = true;
    const BusyJobResult result = RunBusyJob(GetWx(), name, WaveText(titleText), work);
    // Cleared before the deferred steps run, or they would find the view still busy and be put off
    // again.
    m_busy = false;
    std::vector<std::function<void()>> after;
    // The list is moved out first: a step may start another busy job, and whatever is deferred
    // then goes into a fresh list instead of the one being walked.
    after.swap(m_afterBusy);
    for (const auto& then : after) {
        then();
    }
    return result;
}

// True means the step was stored and the caller should return; false means nothing is running and
// the caller does the work itself.
bool CWaveMainView::DeferWhileBusy(std::function<void()> then)
{
    if (!m_busy) {
        return false;
    }
    m_afterBusy.push_back(std::move(then));
    return true;
}

// Opens a record and shows it in the raw pane. Answers 1 only when the analysis is done, and 0
// when busy or failed. The path is kept even if opening fails.
ui::LResult CWaveMainView::OnOpenRecord(const std::wstring& path)
{
    if (m_busy) {
        return 0;
    }
    m_recordPath = path;
    // The worker reads its own copy: the caller's string may change or go while the
    // busy indicator lets the program's events run.
    const std::wstring record = path;
    WaveRunOutcome outcome = WaveRunOutcome::Failed;
    std::wstring reason;
    // The first opening has nothing to clear. The flag is dropped before the job starts, so a
    // failed first attempt is cleared by the next one too.
    const bool clear = !m_firstOpen;
    m_firstOpen = false;
    CWaveViewHost* host = m_viewerHost.get();
    const BusyJobResult job = RunBusy(L"CWaveMainView::OnOpenRecord", kTextReading, [&] {
        NotifyHourglaze(WaveText(CWaveAnalysisStages::kTextInitialising).c_str());
        if (clear) {
            ui::SendMessage(this, kMsgClearRecord, 0, 0);
        }
        // The instance is fetched only here because clearing destroys the old one; a pointer taken
        // before the job would be left dangling.
        outcome = CWaveAnalysisStages::Open(*CWaveAnalysisManager::GetInstance(), record, host, m_progress, &reason);
    });
    // A job that did not run to its end may leave outcome at its starting value, so the job's own
    // text replaces whatever the work had set.
    if (!job.Done()) {
        outcome = WaveRunOutcome::Error;
        reason = job.Text();
    }
    // The failures part here: a record that cannot be opened only brings a message and leaves the
    // window for another try, while a failed analysis goes to GiveUpAnalysis, which closes it.
    switch (outcome) {
    case WaveRunOutcome::Done:
        m_panes->SendToPane(FirstPane(), CWaveOrginalViewFrame::kMsgLoad, 0, 0);
        // The record is shown, but the user hears that its values may be off.
        if (CWaveAnalysisManager::GetInstance()->GetConfigGrade() == kSampolyxConfigUnusual) {
            ui::MessageBox(this, WaveText(kTextConfigUnusual), WaveText(kTextWaveReading),
                           ui::kMbOk | ui::kMbIconExclamation);
        }
        return 1;
    case WaveRunOutcome::OpenFailed:
    case WaveRunOutcome::ConfigDamaged:
        // The file at fault and why.
        ui::MessageBox(this, WaveRecordFaultText(CWaveAnalysisManager::GetInstance()->GetOpenFault()),
                       WaveText(kTextOpenFailed), ui::kMbOk | ui::kMbIconExclamation);
        return 0;
    case WaveRunOutcome::Failed:
    case WaveRunOutcome::Error:
        GiveUpAnalysis(outcome, reason);
        return 0;
    }
    return 0;
}

// Only Error carries a reason, put into the field of its text; Failed is reported as lack of
// memory.
void CWaveMainView::GiveUpAnalysis(WaveRunOutcome outcome, const std::wstring& reason)
{
    const std::wstring text =
        outcome == WaveRunOutcome::Error ? WaveFillField(WaveText(kTextAnalysisError), reason) : WaveText(kTextOutOfMemory);
    ui::MessageBox(this, text, WaveText(kTextWaveReading), ui::kMbOk | ui::kMbIconExclamation);
    if (m_mainWindow) {
        // Posted, not sent, so the caller returns before the window begins to close.
        ui::PostMessage(m_mainWindow, ui::kMsgClose, kCloseReasonAnalysisFailed, 0);
    }
}

// Both panes drop what they show before the manager is destroyed, since their views read its
// results. The command lies on the stack and is passed by address, so it has to be handled before
// this returns.
ui::LResult CWaveMainView::OnClearRecord()
{
    m_panes->SendToPane(FirstPane(), CWaveOrginalViewFrame::kMsgReset, 0, 0);
    WavePaneCommand clear{CWaveStatisticMainFrame::kCommandClear, 0, 0, 4};
    m_panes->SendToPane(SecondPane(), CWaveStatisticMainFrame::kMsgEvent, reinterpret_cast<ui::WParam>(&clear), 0);
    CWaveAnalysisManager::DestroyInstance();
    m_panes->LockPaneSize(FirstPane());
    m_panes->LockPaneSize(SecondPane());
    return 1;
}

// Writes the statistic views' tables into a new folder made from the record's path and the current
// time. Answers what the statistic frame returned, or 0 when refused, when the folder could not be
// made or when the disk was full.
ui::LResult CWaveMainView::OnExport(const std::wstring& baseFolder)
{
    if (m_busy) {
        return 0;
    }
    // A record whose data file changed since it was analysed is not exported.
    if (const std::optional<std::wstring> refusal = LostDataRefusal()) {
        ui::MessageBox(this, *refusal, WaveText(kTextExportFailedCaption), ui::kMbOk | ui::kMbIconExclamation);
        return 0;
    }
    const std::optional<std::wstring> folder = CWaveExportFolder::Create(baseFolder, m_recordPath, std::time(nullptr));
    if (!folder) {
        ui::MessageBox(this, WaveText(kTextFolderFailed), WaveText(kTextExportFailedCaption),
                       ui::kMbOk | ui::kMbIconExclamation);
        return 0;
    }
    // Kept in a member because its address goes to the statistic frame and the folder is needed
    // again for clean-up and opening.
    m_exportDir = *folder;
    CWaveStatisticMainFrame* statistics = GetStatisticFrame();
    ui::LResult written = 0;
    RunBusy(L"CWaveMainView::OnExport", kTextDataExport, [&] {
        written = ui::SendMessage(statistics, CWaveStatisticMainFrame::kMsgExport,
                                  reinterpret_cast<ui::WParam>(&m_exportDir), 0);
    });
    // A full disk leaves no part of the export: the folder and what it holds are all
    // this export's own.
    const int error = statistics ? statistics->ExportError() : 0;
    if (platform::KindOfSystemError(error) == platform::SystemErrorKind::DiskFull) {
        // The error code keeps remove_all from throwing; if the removal fails, the user is still
        // told of the full disk.
        std::error_code ignored;
        std::filesystem::remove_all(platform::ToPath(m_exportDir), ignored);
        ui::MessageBox(this, JoinFailureText(kTextExportFailedBecause, error), WaveText(kTextExportFailedCaption),
                       ui::kMbOk | ui::kMbIconExclamation);
        return 0;
    }
    // The user hears which views could not be written (one failure is not a success)
    // and which have no table to write.
    std::wstring failed;
    std::wstring skipped;
    if (statistics) {
        for (const std::wstring& title : statistics->ExportFailures()) {
            // Every title brings its own line break, so failures A and B read as two lines
            // straight below the heading text.
            failed += L"\n" + title;
        }
        for (const std::wstring& title : statistics->ExportSkipped()) {
            skipped += L"\n" + title;
        }
    }
    if (!skipped.empty()) {
        skipped = WaveText(kTextNoTable) + skipped;
    }
    // Nothing written counts as a failure even when no title is listed. Views without a table do
    // not by themselves make one; they are only named in whichever box appears.
    if (written == 0 || !failed.empty()) {
        if (error != 0) {
            failed += L"\n\n" + SystemErrorText(error);
        }
        ui::MessageBox(this, WaveText(kTextViewFailed) + failed + (skipped.empty() ? L"" : L"\n\n" + skipped),
                       WaveText(kTextExportFailedCaption), ui::kMbOk | ui::kMbIconExclamation);
    } else {
        // The skipped views come before the question here, but after the failures in the box
        // above. The folder is opened only on Yes and when m_openFolder is set.
        if (ui::MessageBox(this, (skipped.empty() ? L"" : skipped + L"\n\n") + WaveText(kTextExported),
                           WaveText(kTextExportCaption),
                           ui::kMbYesNo | ui::kMbIconQuestion) == ui::kIdYes &&
            m_openFolder) {
            m_openFolder(m_exportDir);
        }
    }
    return written;
}

bool CWaveMainView::SecondPaneHasViews()
{
    return m_panes && m_panes->SendToPane(SecondPane(), CWaveStatisticMainFrame::kMsgHasViews, 0, 0) > 0;
}

void CWaveMainView::BroadcastRefresh()
{
    if (!m_panes) {
        return;
    }
    m_panes->SendToPane(FirstPane(), kMsgRefreshViews, 1000, 0);
    m_panes->SendToPane(SecondPane(), kMsgRefreshViews, 0, 0);
}

// The view is added by a posted message, so it appears after the current handling, while the
// statistic pane's size is locked at once if it was free.
void CWaveMainView::AddStatisticView(int kind)
{
    if (!m_panes) {
        return;
    }
    ui::PostMessage(this, kMsgAddPane, static_cast<ui::WParam>(kind), kTopOfStatistics);
    if (m_panes->IsPaneSizeFree(SecondPane())) {
        m_panes->LockPaneSize(SecondPane());
    }
}

// Locks the pane if its size is free, and frees it only while the other pane is locked, so
// toggling never leaves both free. With both locked, the first toggle frees the first pane;
// toggling the second pane then does nothing until the first is locked again.
void CWaveMainView::ToggleFirstPane()
{
    if (m_panes->IsPaneSizeFree(FirstPane())) {
        m_panes->LockPaneSize(FirstPane());
    } else if (!m_panes->IsPaneSizeFree(SecondPane())) {
        m_panes->UnlockPaneSize(FirstPane());
    }
}

void CWaveMainView::ToggleSecondPane()
{
    if (m_panes->IsPaneSizeFree(SecondPane())) {
        m_panes->LockPaneSize(SecondPane());
    } else if (!m_panes->IsPaneSizeFree(FirstPane())) {
        m_panes->UnlockPaneSize(SecondPane());
    }
}

// A missing pane is not reported as locked: its id is -1, which the test excludes before asking
// the pane manager.
bool CWaveMainView::IsFirstPaneLocked() const
{
    return m_panes && FirstPane() >= 0 && !m_panes->IsPaneSizeFree(FirstPane());
}

bool CWaveMainView::IsSecondPaneLocked() const
{
    return m_panes && SecondPane() >= 0 && !m_panes->IsPaneSizeFree(SecondPane());
}

// The dialog opens with the manager's present interval count and frequency. Cancel answers false
// with nothing touched; otherwise the answer is Reanalyse's, so true means that new results are in
// place.
bool CWaveMainView::OnAnalysisSetup()
{
    if (m_busy) {
        return false;
    }
    CWaveAnalysisManager* manager = CWaveAnalysisManager::GetInstance();
    CWaveAnalysisSetupDlg dialog(manager->GetIntervalCount(), manager->GetNominalFrequency());
    if (dialog.DoModal(this) != ui::kIdOk) {
        return false;
    }
    return Reanalyse();
}

// Runs the analysis again on the record already open. The statistic views get one command before
// the run, to let go, and another after it, to fetch; the second is sent only on success.
bool CWaveMainView::Reanalyse()
{
    if (m_busy || !CWaveAnalysisManager::GetInstance()->HasRecord()) {
        return false;
    }
    // The views let go of the series the analysis is about to replace. Only now: a
    // dialog the user cancels changes nothing.
    WavePaneCommand replacing{5, 0, 0, 4};
    m_panes->SendToPane(SecondPane(), CWaveStatisticMainFrame::kMsgEvent, reinterpret_cast<ui::WParam>(&replacing), 0);
    WaveRunOutcome outcome = WaveRunOutcome::Failed;
    std::wstring reason;
    const BusyJobResult job = RunBusy(L"CWaveMainView::Reanalyse", kTextReading, [&] {
        outcome = CWaveAnalysisStages::Reanalyse(*CWaveAnalysisManager::GetInstance(), m_progress, &reason);
    });
    if (!job.Done()) {
        outcome = WaveRunOutcome::Error;
        reason = job.Text();
    }
    // On failure the views have already let go and get no new series; GiveUpAnalysis tells the
    // user and asks the main window to close.
    if (outcome != WaveRunOutcome::Done) {
        GiveUpAnalysis(outcome, reason);
        return false;
    }
    // The raw pane takes over the new windows before the statistic views are told to fetch their
    // results.
    m_panes->SendToPane(FirstPane(), CWaveOrginalViewFrame::kMsgApplyWindows, 0, 0);
    WavePaneCommand started{4, 0, 0, 4};
    m_panes->SendToPane(SecondPane(), CWaveStatisticMainFrame::kMsgEvent, reinterpret_cast<ui::WParam>(&started), 0);
    return true;
}

// Hides the range dialog without destroying it. The dialog may not exist, or may exist without a
// window, so both are tested first.
void CWaveMainView::HideFloating()
{
    CWaveOrginalViewFrame* raw = GetRawFrame();
    if (raw && raw->GetRangeDialog() && raw->GetRangeDialog()->IsWindow()) {
        raw->GetRangeDialog()->ShowWindow(ui::kShowHide);
    }
}
