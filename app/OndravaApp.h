#pragma once
// COndravaApp: the program's application object. Start-up brings the services up in
// a fixed order, selects the interface language, creates the main frame and shows it
// maximised, then names to the user the crash dumps that earlier runs left; exit
// takes the services down again. What only the Windows toolkit needed at those
// points (control containers, DPI awareness, OLE and COM, GDI+, common controls,
// skins, Winsock) has no counterpart here and is left out; the rest keeps its order.
//
// Before the application object runs, the entry sets the character type to UTF-8
// and loads the program's font configuration (see Main.cpp).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/gdicmn.h>

#include "core/LanguageFileCheck.h"
#include "platform/ui/Application.h"
#include "platform/ui/Profile.h"

class CMainFrame;
class wxTimer;

class COndravaApp : public ui::Application {
public:
    COndravaApp();
    ~COndravaApp() override;

    // Runs start-up; false only when the frame could not be made. Running it again
    // (a test's restart) replaces the frame.
    bool InitInstance() override;
    int ExitInstance() override;

    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    const ui::RecentFileList& GetRecentFiles() const { return m_RecentFiles; }

    // The interface language the program runs in (a language identifier: primary
    // language in the low 10 bits, sub-language above), set by start-up from the
    // selected language; 0 before.
    static std::uint16_t GetThreadLocale();

    // The application name of the crash dumps and their report.
    static constexpr const wchar_t* kApplicationName = L"Ondrava";

    // The notice of one dump at the next start, in the interface language.
    static std::wstring CrashDumpNotice(const std::wstring& dumpPath);
    static constexpr unsigned kStringCrashDumpNotice = 6395;
    static constexpr unsigned kStringColorChooserTitle = 10737;

private:
    // Names the new dumps in one message box over the frame, and the program's
    // language files that are damaged in another, once the frame is on screen (or
    // after a few seconds without it).
    void ReportStartNotices();
    // What killed runs left in the program folder, the settings folder and the cache.
    static void RemoveStaleTemporaries();

    static constexpr int kFrameShownChecks = 100;
    static constexpr int kFrameShownCheckMs = 100;
    static constexpr int kFrameSteadyChecks = 20;

    ui::RecentFileList m_RecentFiles{4};
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::unique_ptr<wxTimer> m_FrameShownWait;
    // The language files found damaged when the start read them: what the notice
    // tells, however long the frame takes to be placed.
    std::vector<DamagedLanguageFile> m_DamagedLanguageFiles;
    int m_FrameShownChecks = 0;
    int m_FrameSteadyChecks = 0;
    wxRect m_FrameLastRect;
};
