#include "app/OndravaApp.h"

#include <atomic>
#include <new>
#include <utility>

#include <wx/frame.h>
#include <wx/timer.h>

#include "app/AppText.h"
#include "app/MainFrame.h"
#include "app/ToolkitLog.h"
#include "core/CrashDump.h"
#include "core/LanguageFileCheck.h"
#include "core/LanguageInfo.h"
#include "core/OndravaLog.h"
#include "core/TextJoin.h"
#include "core/ZVLanguageList.h"
#include "core/ZVResourceManager.h"
#include "platform/base/MessageLanguage.h"
#include "platform/base/ProgramFolder.h"
#include "platform/base/StaleTemporaries.h"
#include "platform/base/TerminationCleanup.h"
#include "platform/ui/ColorChooser.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Profile.h"
#include "terminal/ConvertedFolder.h"
#include "views/RecordViews.h"
#include "views/RegisterEventViews.h"
#include "waverecord/ui/WaveHarmonicWaveStatisticView.h"
#include "waverecord/ui/WaveStatisticViews.h"
#include "views/VolHarmonicHistogramsFrm.h"

namespace {

std::atomic<std::uint16_t> g_threadLocale{0};

}  // namespace

COndravaApp::COndravaApp() = default;
COndravaApp::~COndravaApp() = default;

std::uint16_t COndravaApp::GetThreadLocale() { return g_threadLocale.load(); }

bool COndravaApp::InitInstance() {
    CToolkitLog::Install();
    // A signal that ends the program from here on removes what its work staged; what
    // killed runs left in the program's own folders goes now.
    platform::InstallTerminationCleanup();
    RemoveStaleTemporaries();
    // The profile and its recent-file list of four entries.
    m_RecentFiles.Load();

    // The selected language (the built-in defaults when the list gives none) becomes
    // the language of the interface and of the resources.
    CLanguageInfo language;
    CZVLanguageList::Load(language, -1);
    g_threadLocale.store(language.LangId());
    // The toolkit's own texts too: the buttons of message boxes, the choosers.
    platform::UseMessageLanguage(language.LangId());
    CZVResourceManager::SetResourceFile(CZVLanguageList::GetLanguageDir() + L"Ondrava.xml");
    // The colour chooser in the interface language: the toolkit titles it in English.
    ui::SetColorChooserTitle(apptext::String(kStringColorChooserTitle));
    // Pictures in dialogs (the about box's icon) come from the program's picture store.
    ui::SetPictureProvider(ui::PictureBitmap);
    // The record views' and the event views' panes, before the frame that shows
    // them is made.
    RegisterRecordViews();
    RegisterEventViews();
    RegisterWaveTrendViews();
    RegisterHarmonicHistogramView();
    RegisterHarmonicTrendView();

    // A previous frame (start-up run again) goes first.
    SetMainWindow(nullptr);
    m_pMainFrame.reset();
    m_pMainFrame.reset(new (std::nothrow) CMainFrame);
    if (!m_pMainFrame) {
        return false;
    }
    SetMainWindow(m_pMainFrame.get());
    // Whether every step of the frame's creation succeeded is not checked: what
    // was made is shown.
    m_pMainFrame->LoadFrame(CMainFrame::kFrameResource);
    m_pMainFrame->ShowWindow(ui::kShowMaximized);
    m_pMainFrame->Invalidate();

    // Shown once the frame is up and the message loop runs.
    m_DamagedLanguageFiles = FindDamagedLanguageFiles();
    ui::PostToUiThread([this] { ReportStartNotices(); });
    return true;
}

void COndravaApp::RemoveStaleTemporaries() {
    using platform::FolderOwner;
    platform::RemoveStaleTemporariesOfEveryKind(platform::ProgramFolder(), FolderOwner::Program);
    if (const std::filesystem::path profile = ui::ProfileFile(); !profile.empty()) {
        platform::RemoveStaleTemporariesOfEveryKind(profile.parent_path(), FolderOwner::Program);
    }
    converted::RemoveStaleWorkInCache();
}

std::wstring COndravaApp::CrashDumpNotice(const std::wstring& dumpPath) {
    return FillTextFieldsNamingAll(apptext::String(kStringCrashDumpNotice), {dumpPath}, L" ");
}

void COndravaApp::ReportStartNotices() {
    // Over the frame once the window manager has placed it: a box shown before lands
    // in a corner of the screen, over the ribbon. The frame is shown maximised (it
    // then covers the screen's work area); where no window manager maximises it, its
    // size staying put for a while will do.
    const wxFrame* frame = m_pMainFrame && m_pMainFrame->IsWindow() ? m_pMainFrame->GetFrame() : nullptr;
    if (frame != nullptr && m_FrameShownChecks < kFrameShownChecks) {
        const wxRect now = frame->GetScreenRect();
        m_FrameSteadyChecks = now == m_FrameLastRect ? m_FrameSteadyChecks + 1 : 0;
        m_FrameLastRect = now;
        const wxRect work = wxGetClientDisplayRect();
        const bool maximised =
            frame->IsMaximized() && now.width * 10 >= work.width * 9 && now.height * 10 >= work.height * 9;
        const bool placed = frame->IsShownOnScreen() && (maximised || m_FrameSteadyChecks >= kFrameSteadyChecks);
        if (!placed) {
            ++m_FrameShownChecks;
            if (!m_FrameShownWait) {
                m_FrameShownWait = std::make_unique<wxTimer>();
                m_FrameShownWait->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ReportStartNotices(); });
            }
            m_FrameShownWait->StartOnce(kFrameShownCheckMs);
            return;
        }
    }
    m_FrameShownChecks = 0;
    m_FrameSteadyChecks = 0;
    ui::Window* owner = frame != nullptr ? m_pMainFrame.get() : nullptr;
    if (const auto dumps = CCrashDump::TakeUnreportedDumps(); !dumps.empty()) {
        std::wstring text;
        for (const auto& dump : dumps) {
            text += (text.empty() ? L"" : L"\n") + CrashDumpNotice(dump);
        }
        ui::MessageBox(owner, text, kApplicationName, ui::kMbOk | ui::kMbIconExclamation);
    }
    // Their readers fell back on the built-in texts without a word.
    if (const auto damaged = std::exchange(m_DamagedLanguageFiles, {}); !damaged.empty()) {
        ui::MessageBox(owner, DamagedLanguageFilesText(damaged), kApplicationName, ui::kMbOk | ui::kMbIconExclamation);
    }
}

int COndravaApp::ExitInstance() {
    // The frame's window is gone with the message loop; its object goes now.
    m_FrameShownWait.reset();
    SetMainWindow(nullptr);
    m_pMainFrame.reset();

    COndravaLog::Release();
    CZVResourceManager::GetResourceManager()->Close();
    return ui::Application::ExitInstance();
}
