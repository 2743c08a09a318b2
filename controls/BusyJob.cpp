#include "controls/BusyJob.h"

#include <atomic>
#include <optional>
#include <system_error>
#include <thread>

#include "controls/ControlTemplate.h"
#include "core/CrashDump.h"
#include "core/OndravaLog.h"
#include "core/SystemErrorText.h"
#include "platform/base/CaughtException.h"
#include "platform/base/Encoding.h"
#include "platform/base/Hourglaze.h"
#include "platform/ui/MessageQueue.h"

namespace {

// "取消": the indicator's button of a job that offers a cancel.
constexpr unsigned kCancelText = 10815;

// Jobs running on the user-interface thread's behalf, the outermost showing the
// indicator (user-interface thread only).
int g_running = 0;

class Running {
public:
    Running() : m_nested(g_running > 0) { ++g_running; }
    ~Running() { --g_running; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    bool Nested() const { return m_nested; }

private:
    bool m_nested;
};

}  // namespace

std::wstring BusyJobResult::Text() const
{
    return JobFailureText(error);
}

bool IsBusyJobRunning()
{
    return g_running > 0;
}

BusyJobResult RunBusyJob(wxWindow* owner, const std::wstring& name, const std::wstring& title,
                         const std::function<void()>& job, const std::function<void()>& cancel)
{
    const Running running;
    BusyJobResult result;
    std::atomic<bool> finished{false};
    std::thread worker;
    try {
        worker = std::thread([&, nested = running.Nested()] {
            CCrashDump::ThreadGuard crashStack;
            // A job started while another one runs leaves that one's indicator alone.
            std::optional<platform::HourglazeSilence> silence;
            if (nested) {
                silence.emplace();
            }
            const unsigned endsBefore = platform::HourglazeEndsOnThisThread();
            try {
                job();
            } catch (...) {
                result.state = BusyJobResult::State::Failed;
                result.error = platform::CaughtExceptionError();
                platform::LogCaughtException(name);
            }
            if (platform::HourglazeEndsOnThisThread() == endsBefore) {
                EndHourglaze();
            }
            finished = true;
        });
    } catch (const std::system_error& error) {
        result.state = BusyJobResult::State::NotStarted;
        result.error = error.code().value();
        COndravaLog::GetInstance()->Write(L"no worker could be started for " + name + L": " +
                                          platform::Utf8ToWide(error.what()));
        return result;
    }
    if (!running.Nested()) {
        TitleHourglaze(title.c_str());
        if (cancel) {
            OfferCancelHourglaze(controls::LoadControlString(kCancelText), cancel);
        }
        StartHourglaze(owner);
    }
    // The worker's end ended the indicator, or the job runs inside another one: its
    // sends are served until it is done.
    ui::WaitServing([&finished] { return finished.load(); });
    worker.join();
    return result;
}
