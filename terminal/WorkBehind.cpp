#include "terminal/WorkBehind.h"

#include <system_error>
#include <utility>

#include "platform/base/CaughtException.h"
#include "platform/base/ThreadPriority.h"
#include "terminal/HeldItemFiles.h"

template <class Files>
CWorkBehindOver<Files>::CWorkBehindOver(IWork& work, HeldFiles files, platform::PageWarmup::Pause pause)
    : m_Work(work)
{
    try {
        m_Thread = std::jthread(
            [this](const std::stop_token& stop, HeldFiles held, platform::PageWarmup::Pause paused) {
                Run(stop, std::move(held), std::move(paused));
            },
            std::move(files), std::move(pause));
    } catch (const std::system_error&) {
        // No thread: whoever asks does the work where it is asked for.
        Ended(true);
    }
}

template <class Files>
CWorkBehindOver<Files>::~CWorkBehindOver() = default;

template <class Files>
void CWorkBehindOver<Files>::Run(const std::stop_token& stop, HeldFiles files, platform::PageWarmup::Pause pause)
{
    // A click on a tab is handled before the work for the tabs behind goes on.
    platform::RunThisThreadAfterOthers();
    bool spoilt = true;
    try {
        Files held;
        if (held.LoadHeld(files)) {
            for (;;) {
                const bool more = m_Work.Piece(held, stop);
                // What a piece read over a file found lost since it was mapped holds
                // values the file no longer gives: the work is spoilt whole.
                if (stop.stop_requested() || !held.ReadsStillHeld()) {
                    break;
                }
                m_Work.Keep();
                if (!more) {
                    spoilt = false;
                    break;
                }
            }
        }
    } catch (...) {
        platform::LogCaughtException(L"CWorkBehindOver::Run");
    }
    pause = platform::PageWarmup::Pause();  // the warm-up goes on
    Ended(spoilt);
}

template <class Files>
void CWorkBehindOver<Files>::Ended(bool spoilt)
{
    m_Work.End(spoilt);
    {
        const std::lock_guard hold(m_Lock);
        m_Ended = true;
        m_Spoilt = spoilt;
    }
    m_Changed.notify_all();
}

template <class Files>
bool CWorkBehindOver<Files>::WaitUntil(std::chrono::steady_clock::time_point until)
{
    std::unique_lock hold(m_Lock);
    if (until == std::chrono::steady_clock::time_point::max()) {
        m_Changed.wait(hold, [this] { return m_Ended; });
        return true;
    }
    return m_Changed.wait_until(hold, until, [this] { return m_Ended; });
}

template <class Files>
bool CWorkBehindOver<Files>::Spoilt() const
{
    const std::lock_guard hold(m_Lock);
    return m_Spoilt;
}

template class CWorkBehindOver<CDataFileLoader>;
template class CWorkBehindOver<CHeldItemFiles>;
