/*
 * Checks a file, folder or web address, hands it to a detached opener process and then watches the
 * session that process leads. The public open calls end in Start, which records a Child in
 * m_children and sets the timer going. Each tick runs Poll, which reaps openers, ends viewers that
 * cannot show their document, drops finished records and shows messages last. A record passes from
 * running to reaped, and to ended if its session was ended here. The destructor stops the timer
 * and does the remaining ending and clean-up itself, in a blocking loop.
 */
#include "app/DocumentLauncher.h"

#include <algorithm>
#include <cwctype>
#include <system_error>
#include <thread>

#include <wx/timer.h>

#include "app/AppText.h"
#include "app/WindowlessOffice.h"
#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/base/Process.h"
#include "platform/ui/MessageBox.h"

namespace {

constexpr unsigned kStringManualMissing = 6391;
constexpr unsigned kStringFileNotOpened = 6392;
constexpr unsigned kStringFolderNotOpened = 10689;
constexpr unsigned kStringAddressNotOpened = 10690;
constexpr unsigned kStringNoWebAddress = 6393;
constexpr unsigned kStringDocumentMissing = 6396;
constexpr unsigned kStringWindowlessOffice = 6397;
using apptext::kStringAppTitle;
// With a report window of 10 seconds this gives roughly 50 looks at each new session.
constexpr int kPollMilliseconds = 200;
// How long an ended viewer has to go before it is killed.
constexpr std::chrono::seconds kEndGrace{3};
const char* const kOpener = "xdg-open";

using apptext::String;

using apptext::StartsWithNoCase;

void Tell(ui::Window* owner, const std::wstring& text) {
    ui::MessageBox(owner, text, String(kStringAppTitle), ui::kMbOk | ui::kMbIconExclamation);
}

}  // namespace

// Looks after the started openers on the user-interface thread.
class CDocumentLauncher::Watcher : public wxTimer {
public:
    // Holds a plain reference, which stays valid because the launcher owns its watcher.
    explicit Watcher(CDocumentLauncher& launcher) : m_launcher(launcher) {}
    void Notify() override { m_launcher.Poll(); }

private:
    CDocumentLauncher& m_launcher;
};

CDocumentLauncher::CDocumentLauncher(ui::Window* owner) : m_owner(owner), m_watcher(std::make_unique<Watcher>(*this)) {}

// Runs on the calling thread and blocks it: children that were not ended cost one look at their
// session, ended ones are waited for one after the other.
CDocumentLauncher::~CDocumentLauncher() {
    m_watcher->Stop();
    // A viewer that cannot show its document is not left running once the program
    // has gone; one that can show it stays open.
    for (Child& child : m_children) {
        if (!child.ended) {
            EndWindowlessViewer(child);
        }
        // CleanUpEnded uses force only once more than 3 seconds have passed since the end, so the
        // wait is 4 seconds: the last second lets a forced end take effect and the lock file be
        // removed.
        const auto limit = std::chrono::steady_clock::now() + kEndGrace + std::chrono::seconds(1);
        while (child.ended && !CleanUpEnded(child) && std::chrono::steady_clock::now() < limit) {
            // The timer is stopped, so Poll no longer does this for the opener.
            platform::PollProcess(child.pid);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

bool CDocumentLauncher::IsWebAddress(const std::wstring& address) {
    const bool blankOrControl = std::any_of(address.begin(), address.end(), [](wchar_t c) {
        return std::iswspace(static_cast<wint_t>(c)) || std::iswcntrl(static_cast<wint_t>(c));
    });
    if (blankOrControl) {
        return false;
    }
    for (const std::wstring_view scheme : {std::wstring_view(L"http://"), std::wstring_view(L"https://")}) {
        // The size test has to come before the index, since an address equal to the scheme has no
        // character there.
        if (StartsWithNoCase(address, scheme) && address.size() > scheme.size() && address[scheme.size()] != L'/') {
            return true;
        }
    }
    return false;
}

bool CDocumentLauncher::OpenFile(const std::wstring& file) { return OpenExisting(file, kStringDocumentMissing); }

bool CDocumentLauncher::OpenManual(const std::wstring& manual) { return OpenExisting(manual, kStringManualMissing); }

bool CDocumentLauncher::OpenExisting(const std::wstring& file, unsigned missingText) {
    std::error_code error;
    // The error_code overload does not throw; a folder, a missing file or a failed query all give
    // false and lead to the message.
    if (!std::filesystem::is_regular_file(platform::ToPath(file), error)) {
        Tell(m_owner, String(missingText) + L"\n" + file);
        return false;
    }
    return Start(file, TargetKind::File);
}

bool CDocumentLauncher::OpenFolder(const std::wstring& folder) {
    std::error_code error;
    return std::filesystem::is_directory(platform::ToPath(folder), error) && Start(folder, TargetKind::Folder);
}

bool CDocumentLauncher::OpenWebPage(const std::wstring& address) {
    if (!IsWebAddress(address)) {
        Tell(m_owner, String(kStringNoWebAddress) + L"\n" + address);
        return false;
    }
    return Start(address, TargetKind::Address);
}

bool CDocumentLauncher::Start(const std::wstring& target, TargetKind kind) {
    // A lock file already there is another program's, and stays.
    std::filesystem::path lockFile;
    std::error_code error;
    // This must be asked before the opener starts, because afterwards a lock made by the viewer
    // could not be told from an older one. If the query itself fails, error is set and lockFile
    // stays empty, so nothing is removed later.
    if (kind == TargetKind::File && !std::filesystem::exists(OfficeLockFile(platform::ToPath(target)), error) && !error) {
        lockFile = OfficeLockFile(platform::ToPath(target));
    }
    const auto child = platform::StartDetachedProcess(kOpener, {platform::WideToUtf8(target)});
    if (!child) {
        ReportFailure(target, kind);
        return false;
    }
    m_children.push_back({*child, target, kind, std::chrono::steady_clock::now(), lockFile});
    // Starting a running wxTimer again would restart its interval and put off the next look at the
    // children already listed.
    if (!m_watcher->IsRunning()) {
        m_watcher->Start(kPollMilliseconds);
    }
    return true;
}

// Works in three steps: collect what happened to each child, drop the finished ones, then show
// messages. The targets to be told are copied into local lists, because their children may be
// erased before the messages appear.
void CDocumentLauncher::Poll() {
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::pair<std::wstring, TargetKind>> failed;
    std::vector<std::wstring> windowless;
    for (Child& child : m_children) {
        // Every opener is watched until it ends, so none is left behind unreaped; only
        // an early failure is told, since a viewer may run for hours and end as it likes.
        if (!child.reaped) {
            const platform::ProcessState state = platform::PollProcess(child.pid);
            if (state != platform::ProcessState::Running) {
                child.reaped = true;
                // An opener ended by this class may also come back as failed, so ended children
                // are left out here.
                if (state == platform::ProcessState::Failed && !child.ended && now - child.started <= kReportWindow) {
                    failed.emplace_back(child.target, child.kind);
                }
            }
        }
        // This does not depend on reaped: the opener may be gone while the viewer it started still
        // runs in the session. EndWindowlessViewer sets ended, so a target is listed at most once.
        if (!child.ended && now - child.started <= kReportWindow && EndWindowlessViewer(child)) {
            windowless.push_back(child.target);
        }
    }
    // A session is looked at while its viewer may still come up in it.
    std::erase_if(m_children, [&](Child& child) {
        if (!child.reaped) {
            return false;
        }
        if (child.ended) {
            return CleanUpEnded(child);
        }
        // Without an ending, a reaped child is dropped as soon as its session is empty or the
        // window has passed. If the opener exits after 1 second and its viewer stays, the record
        // is kept until just past 10 seconds; if the opener itself runs for an hour, the record
        // goes in the pass that reaps it.
        return now - child.started > kReportWindow || platform::ListSession(child.pid).empty();
    });
    if (m_children.empty()) {
        m_watcher->Stop();
    }
    // m_children is already settled here and the loops use only local copies, so a change to the
    // list while a message is up does not disturb them.
    for (const std::wstring& target : windowless) {
        Tell(m_owner, String(kStringWindowlessOffice) + L"\n" + target);
    }
    // One child can be in both lists: its opener is reaped as failed, then its session is found to
    // hold a windowless viewer in the same pass. Only the windowless message is shown then. The
    // test covers the whole pass, not the single child.
    if (windowless.empty()) {
        for (const auto& [target, kind] : failed) {
            ReportFailure(target, kind);
        }
    }
}

// Changes nothing and returns false when the session is empty or holds no such viewer. On a match
// it asks every process of the session to end, without waiting; CleanUpEnded does the rest on
// later calls.
bool CDocumentLauncher::EndWindowlessViewer(Child& child) {
    const std::vector<platform::SessionProcess> session = platform::ListSession(child.pid);
    if (std::none_of(session.begin(), session.end(),
                     [](const platform::SessionProcess& process) { return IsWindowlessOffice(process.executable); })) {
        return false;
    }
    // The opener too, so that it tries no other viewer.
    for (const platform::SessionProcess& process : session) {
        platform::EndProcess(process.pid);
    }
    child.ended = true;
    child.endedAt = std::chrono::steady_clock::now();
    return true;
}

// Meant to be called repeatedly until it returns true. While the session still has processes it
// returns false, even right after forcing them to end, so the lock file is touched only when a
// later call finds the session empty.
bool CDocumentLauncher::CleanUpEnded(Child& child) {
    const std::vector<platform::SessionProcess> session = platform::ListSession(child.pid);
    if (!session.empty()) {
        if (std::chrono::steady_clock::now() - child.endedAt > kEndGrace) {
            for (const platform::SessionProcess& process : session) {
                platform::EndProcess(process.pid, true);
            }
        }
        return false;
    }
    // The office leaves its lock behind when it is ended.
    if (!child.lockFile.empty()) {
        std::error_code ignored;
        std::filesystem::remove(child.lockFile, ignored);
        // Clearing the path keeps another call from removing a lock that some other program has
        // made since.
        child.lockFile.clear();
    }
    return true;
}

void CDocumentLauncher::ReportFailure(const std::wstring& target, TargetKind kind) {
    const unsigned text = kind == TargetKind::File     ? kStringFileNotOpened
                          : kind == TargetKind::Folder ? kStringFolderNotOpened
                                                       : kStringAddressNotOpened;
    Tell(m_owner, String(text) + L"\n" + target);
}
