#include "platform/base/PageWarmup.h"

#include <unistd.h>

#include <system_error>
#include <utility>

#include "platform/base/ThreadPriority.h"

namespace platform {

namespace {

// Pages read between two looks at whether the work is to stop or to wait.
constexpr std::size_t kPagesPerLook = 256;

}  // namespace

PageWarmup::Pause::Pause(const PageWarmup& warmup) : m_Warmup(&warmup)
{
    const std::lock_guard hold(m_Warmup->m_PauseLock);
    ++m_Warmup->m_Pauses;
}

PageWarmup::Pause::~Pause() { Release(); }

PageWarmup::Pause::Pause(Pause&& other) noexcept : m_Warmup(std::exchange(other.m_Warmup, nullptr)) {}

PageWarmup::Pause& PageWarmup::Pause::operator=(Pause&& other) noexcept
{
    if (this != &other) {
        Release();
        m_Warmup = std::exchange(other.m_Warmup, nullptr);
    }
    return *this;
}

void PageWarmup::Pause::Release()
{
    if (m_Warmup == nullptr) {
        return;
    }
    {
        const std::lock_guard hold(m_Warmup->m_PauseLock);
        --m_Warmup->m_Pauses;
    }
    m_Warmup->m_PauseEnded.notify_all();
    m_Warmup = nullptr;
}

bool PageWarmup::GoOn(const std::stop_token& stop) const
{
    std::unique_lock hold(m_PauseLock);
    return m_PauseEnded.wait(hold, stop, [this] { return m_Pauses == 0; }) && !stop.stop_requested();
}

bool PageWarmup::WarmUp(const Region& region, const std::stop_token& stop) const
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::size_t pages = 0;
    for (std::size_t at = 0; at < region.size; at += page) {
        if (++pages % kPagesPerLook == 0 && !GoOn(stop)) {
            return false;
        }
        // Read for its effect on the mapping only; a volatile read is never left out.
        static_cast<void>(*static_cast<const volatile unsigned char*>(region.data + at));
    }
    return true;
}

PageWarmup::PageWarmup(std::vector<Region> regions)
    : m_Regions(std::move(regions)), m_Warm(std::make_unique<std::atomic<bool>[]>(m_Regions.size()))
{
    try {
        m_Thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
    } catch (const std::system_error&) {
        // No thread: no region becomes warm, and readers read as they would without.
    }
}

PageWarmup::~PageWarmup() = default;

void PageWarmup::Run(const std::stop_token& stop)
{
    // No one waits for it (a page not warm yet is read through the file), and it takes
    // the processor that a click's work or the drawing of a window would want else.
    RunThisThreadBehindOthers();
    for (std::size_t region = 0; region < m_Regions.size() && GoOn(stop); ++region) {
        if (m_Regions[region].data == nullptr || WarmUp(m_Regions[region], stop)) {
            m_Warm[region].store(true, std::memory_order_release);
        }
    }
}

}  // namespace platform
