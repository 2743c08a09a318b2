#pragma once
// PageWarmup: every page of mapped files read once, in order, on a thread of its own
// that runs behind the program's other threads (RunThisThreadBehindOthers), so that
// reads of them later cost next to nothing. The first read of a page through
// a mapping costs about a microsecond when the pages are read in order, and ten times
// that and more where a reader skips from page to page (a series takes one value of
// each record, tens of kilobytes apart): done on the user's wait, a first look at a
// long recording spent most of its time there. Until a region is warm, whoever reads
// single values of it better reads them through the file. The regions must be
// registered with the mapping guard (a region of a MappedRegion is), so that a file
// cut or gone meanwhile reads as zeros here and is marked lost, and they must stay
// mapped until the object has gone: its destruction stops the work and waits for it.
// Work of another thread that wants the processor for a while holds a Pause: the
// reading waits while one lives.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class PageWarmup {
public:
    struct Region {
        const unsigned char* data = nullptr;
        std::size_t size = 0;
    };

    // While one lives, no page is read: the work waits where it is and goes on when the
    // last pause has gone. An empty pause (made without a warm-up) holds nothing. A
    // pause must go before the warm-up it holds; it may go on any thread.
    class Pause {
    public:
        Pause() = default;
        explicit Pause(const PageWarmup& warmup);
        ~Pause();
        Pause(Pause&& other) noexcept;
        Pause& operator=(Pause&& other) noexcept;
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        void Release();
        const PageWarmup* m_Warmup = nullptr;
    };

    explicit PageWarmup(std::vector<Region> regions);
    ~PageWarmup();
    PageWarmup(const PageWarmup&) = delete;
    PageWarmup& operator=(const PageWarmup&) = delete;

    // Whether every page of the region was read once.
    bool Warm(std::size_t region) const
    {
        return region < m_Regions.size() && m_Warm[region].load(std::memory_order_acquire);
    }
    bool AllWarm() const
    {
        for (std::size_t region = 0; region < m_Regions.size(); ++region) {
            if (!Warm(region)) {
                return false;
            }
        }
        return true;
    }

private:
    void Run(const std::stop_token& stop);
    bool WarmUp(const Region& region, const std::stop_token& stop) const;
    // Waits while a pause lives; false when the work is to stop.
    bool GoOn(const std::stop_token& stop) const;

    std::vector<Region> m_Regions;
    std::unique_ptr<std::atomic<bool>[]> m_Warm;
    mutable std::mutex m_PauseLock;
    mutable std::condition_variable_any m_PauseEnded;
    mutable int m_Pauses = 0;
    std::jthread m_Thread;  // last: stopped and joined before the members it uses go
};

}  // namespace platform
