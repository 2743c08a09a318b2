#pragma once
// CDocumentLauncher: opens the user manual, the maker's web page, reports and the
// folders they were written to in the viewer the desktop chooses, by starting "xdg-open" with the file or address as
// its one argument. Only files that exist and only http and https addresses are
// handed over; anything else, an opener that cannot be started and an opener that
// reports failure soon after is told to the user in a message box.
//
// The opener runs detached, in a session of its own, so the viewer stays open after
// the program has ended. A viewer that cannot show the document (an office suite
// built without windows, WindowlessOffice.h) would stay out of sight instead,
// holding the document locked: the launcher looks at the session's programs for a
// while after the start and once more when it goes, ends such a viewer, removes the
// lock file it left and tells the user.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace ui {
class Window;
}

class CDocumentLauncher {
public:
    explicit CDocumentLauncher(ui::Window* owner);
    ~CDocumentLauncher();
    CDocumentLauncher(const CDocumentLauncher&) = delete;
    CDocumentLauncher& operator=(const CDocumentLauncher&) = delete;

    // False when the file is missing or the opener could not be started (both told).
    bool OpenFile(const std::wstring& file);
    // The user manual; a missing one is told as no manual coming with the program.
    bool OpenManual(const std::wstring& manual);
    // A folder in the desktop's file manager (one the program has just written);
    // false when it is no folder or the opener could not be started (told).
    bool OpenFolder(const std::wstring& folder);
    // False when the address is no web address or the opener could not be started.
    bool OpenWebPage(const std::wstring& address);

    // "http://" or "https://" (any case) followed by a host, with no blank or
    // control character anywhere.
    static bool IsWebAddress(const std::wstring& address);
    // Some opener started by us has not ended yet, or its viewer is still looked at.
    bool IsWatching() const { return !m_children.empty(); }

    // How long after starting an opener its failure is still reported, and its
    // session looked at for a viewer that cannot show the document.
    static constexpr std::chrono::seconds kReportWindow{10};

private:
    class Watcher;
    // What is handed to the opener: a failure names it so.
    enum class TargetKind { File, Folder, Address };
    struct Child {
        pid_t pid;  // the opener, which leads the session its viewer runs in
        std::wstring target;
        TargetKind kind;
        std::chrono::steady_clock::time_point started;
        std::filesystem::path lockFile;  // where an office would lock the document; empty: none to remove
        bool reaped = false;             // the opener has ended
        bool ended = false;              // we ended its session
        std::chrono::steady_clock::time_point endedAt{};
    };

    bool OpenExisting(const std::wstring& file, unsigned missingText);
    bool Start(const std::wstring& target, TargetKind kind);
    void Poll();
    // Ends the child's session when it runs a viewer that cannot show the document.
    bool EndWindowlessViewer(Child& child);
    // Once an ended session is gone its lock file goes; what still runs of it a
    // while after the end is killed. True when nothing of it is left.
    bool CleanUpEnded(Child& child);
    // That the target could not be opened, naming what it is and which it is.
    void ReportFailure(const std::wstring& target, TargetKind kind);

    ui::Window* m_owner;
    std::vector<Child> m_children;
    std::unique_ptr<Watcher> m_watcher;
};
