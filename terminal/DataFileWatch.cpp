#include "terminal/DataFileWatch.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>

#include "platform/base/Encoding.h"
#include "terminal/TerminalTexts.h"

namespace {

// Once for the process: where the system gives no notices, it gives none for
// thousands of files alike.
void LogUnwatched(const std::filesystem::path& file, int error)
{
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true)) {
        TerminalLog(L"CDataFileWatch: the system gives no notice of changes to " + platform::FromPath(file) +
                    L" (error " + std::to_wstring(error) +
                    L"); such data files are checked by their size and time from now on");
    }
}

}  // namespace

CDataFileWatch::CDataFileWatch(const platform::FileWatch::Notices& notices) : m_Notices(notices) {}

CDataFileWatch::~CDataFileWatch() = default;

std::size_t CDataFileWatch::Add(const std::filesystem::path& path, const platform::FileIdentity& opened)
{
    if (!m_Watch) {
        m_Watch = std::make_unique<platform::FileWatch>(m_Notices);
    }
    File file{path, opened};
    file.watch = m_Watch->Watch(path);
    if (file.watch < 0) {
        LogUnwatched(path, errno);
    }
    // Watched from now on: what happened between the opening and now is asked.
    file.changed = !opened.StillAt(path);
    m_Files.push_back(std::move(file));
    return m_Files.size() - 1;
}

void CDataFileWatch::Look()
{
    if (m_Files.empty()) {
        return;
    }
    const platform::FileWatch::Changes changes = m_Watch->Take();
    for (File& file : m_Files) {
        if (file.changed) {
            continue;
        }
        const auto told = [&file](const std::vector<int>& files) {
            return file.watch >= 0 && std::find(files.begin(), files.end(), file.watch) != files.end();
        };
        // A notice of its attributes alone (a hard link made, its permissions or access
        // time changed) says only that it may have changed: it is asked.
        const bool asked = file.watch < 0 || changes.dropped || told(changes.touched);
        file.changed = told(changes.files) || (asked && !file.opened.StillAt(file.path));
    }
}

void CDataFileWatch::Clear()
{
    m_Files.clear();
    m_Watch.reset();
}
