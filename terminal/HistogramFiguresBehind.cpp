#include "terminal/HistogramFiguresBehind.h"

#include <system_error>
#include <utility>

#include "platform/base/CaughtException.h"
#include "platform/base/ThreadPriority.h"

CHistogramFiguresBehind::CHistogramFiguresBehind(CDataFileLoader::HeldFiles files, CHistogramFiguresPass pass,
                                                 platform::PageWarmup::Pause pause, std::int64_t recordsAPiece)
    : m_Pass(std::move(pass)), m_RecordsAPiece(recordsAPiece)
{
    try {
        m_Thread = std::jthread(
            [this](const std::stop_token& stop, CDataFileLoader::HeldFiles held, platform::PageWarmup::Pause paused) {
                Run(stop, std::move(held), std::move(paused));
            },
            std::move(files), std::move(pause));
    } catch (const std::system_error&) {
        // No thread: the figures are worked out where they are asked for.
        m_Done = true;
        m_Spoilt = true;
    }
}

CHistogramFiguresBehind::~CHistogramFiguresBehind() = default;

void CHistogramFiguresBehind::Run(const std::stop_token& stop, CDataFileLoader::HeldFiles files,
                                  platform::PageWarmup::Pause pause)
{
    // A click on a tab is handled before the work for the tabs behind goes on.
    platform::RunThisThreadAfterOthers();
    bool spoilt = true;
    try {
        CDataFileLoader loader;
        if (loader.LoadHeld(files)) {
            while (!stop.stop_requested()) {
                // A piece between two looks at whether the work is to stop.
                const CHistogramFiguresPass::Step step = m_Pass.Advance(
                    loader, m_Figures, m_RecordsAPiece, std::chrono::steady_clock::time_point::min());
                if (step != CHistogramFiguresPass::Step::Later) {
                    spoilt = step == CHistogramFiguresPass::Step::Lost;
                    break;
                }
            }
        }
    } catch (...) {
        platform::LogCaughtException(L"CHistogramFiguresBehind::Run");
    }
    pause = platform::PageWarmup::Pause();  // the warm-up goes on
    {
        const std::lock_guard hold(m_Lock);
        m_Done = true;
        m_Spoilt = spoilt;
    }
    m_Ended.notify_all();
}

bool CHistogramFiguresBehind::WaitUntil(std::chrono::steady_clock::time_point until)
{
    std::unique_lock hold(m_Lock);
    if (until == std::chrono::steady_clock::time_point::max()) {
        m_Ended.wait(hold, [this] { return m_Done; });
        return true;
    }
    return m_Ended.wait_until(hold, until, [this] { return m_Done; });
}

std::optional<HistogramFigures> CHistogramFiguresBehind::TakeFigures()
{
    const std::lock_guard hold(m_Lock);
    if (!m_Done || m_Spoilt) {
        return std::nullopt;
    }
    return std::move(m_Figures);
}
