#include "platform/base/MappingGuard.h"

#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <utility>

namespace platform {
namespace {

// Blocks of slots allocated as mappings need them: room for more mappings than the
// system lets a process hold (vm.max_map_count is 65530 by default).
constexpr std::size_t kSlotsPerBlock = 1024;
constexpr std::size_t kBlocks = 256;

std::atomic<GuardSlot*> g_Blocks[kBlocks];
std::mutex g_BlockLock;                 // allocation of blocks only, never in the handler
std::atomic<std::size_t> g_NextSlot{0};  // where the next search for a free slot starts

// Written under g_InstallLock before the guard's handler is put in place.
std::mutex g_InstallLock;
struct sigaction g_Previous {};
std::uintptr_t g_PageSize = 4096;
std::atomic<bool> g_Installed{false};
std::atomic<void (*)()> g_Pause{nullptr};

GuardSlot* SlotAt(std::size_t index)
{
    GuardSlot* block = g_Blocks[index / kSlotsPerBlock].load(std::memory_order_acquire);
    return block != nullptr ? block + index % kSlotsPerBlock : nullptr;
}

GuardSlot* ClaimSlot()
{
    constexpr std::size_t kCapacity = kBlocks * kSlotsPerBlock;
    const std::size_t start = g_NextSlot.load(std::memory_order_relaxed);
    for (std::size_t step = 0; step < kCapacity; ++step) {
        const std::size_t index = (start + step) % kCapacity;
        GuardSlot* slot = SlotAt(index);
        if (slot == nullptr) {
            std::lock_guard<std::mutex> hold(g_BlockLock);
            std::atomic<GuardSlot*>& block = g_Blocks[index / kSlotsPerBlock];
            if (block.load(std::memory_order_acquire) == nullptr) {
                block.store(new GuardSlot[kSlotsPerBlock], std::memory_order_release);  // kept to the end
            }
            slot = SlotAt(index);
        }
        std::uint32_t free = 0;
        if (slot->owned.compare_exchange_strong(free, 1)) {
            g_NextSlot.store(index + 1, std::memory_order_relaxed);
            return slot;
        }
    }
    return nullptr;
}

void SetRange(GuardSlot& slot, std::uintptr_t begin, std::uintptr_t end)
{
    slot.sequence.fetch_add(1);  // odd: the handler passes the slot by
    // A handler that took the range before it changed ends its work on it first.
    while (slot.handlers.load() != 0) {
        ::sched_yield();
    }
    slot.begin.store(begin);
    slot.end.store(end);
    slot.lostFrom.store(end);
    slot.sequence.fetch_add(1);
}

// The slot whose range holds the address, read consistently and held (counted in on
// its handlers, which the caller leaves again); null when none does.
GuardSlot* HoldSlot(std::uintptr_t address, std::uintptr_t& end)
{
    for (const std::atomic<GuardSlot*>& entry : g_Blocks) {
        GuardSlot* block = entry.load(std::memory_order_acquire);
        if (block == nullptr) {
            break;
        }
        for (std::size_t i = 0; i < kSlotsPerBlock; ++i) {
            GuardSlot& slot = block[i];
            const std::uint64_t before = slot.sequence.load();
            if ((before & 1) != 0) {
                continue;
            }
            const std::uintptr_t begin = slot.begin.load();
            const std::uintptr_t last = slot.end.load();
            if (slot.sequence.load() != before || address < begin || address >= last) {
                continue;
            }
            // Counted in, then the range checked once more: a release that began
            // before the count was seen waits for it to go, one that began after was
            // seen here (both sides write, then read the other's word).
            slot.handlers.fetch_add(1);
            if (slot.sequence.load() == before) {
                end = last;
                return &slot;
            }
            slot.handlers.fetch_sub(1);
        }
    }
    return nullptr;
}

// The mark lowered to the faulting page, then zero pages over the mapping from that
// page on. Only system calls and atomics: this runs in the signal handler.
bool ZeroLostPages(std::uintptr_t address)
{
    std::uintptr_t end = 0;
    GuardSlot* slot = HoldSlot(address, end);
    if (slot == nullptr) {
        return false;
    }
    if (void (*pause)() = g_Pause.load()) {
        pause();
    }
    const std::uintptr_t page = address & ~(g_PageSize - 1);
    const std::uintptr_t top = (end + g_PageSize - 1) & ~(g_PageSize - 1);
    std::uintptr_t lost = slot->lostFrom.load();
    while (page < lost && !slot->lostFrom.compare_exchange_weak(lost, page)) {
    }
    // The system call itself, not the C library's (a sanitizer's wrapper of mmap is
    // not made for a signal handler).
    const long mapped = ::syscall(SYS_mmap, page, top - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
                                  0);
    slot->handlers.fetch_sub(1);
    return mapped != -1;
}

// Hands the signal to the handler installed before the guard.
void PassOn(int signal, siginfo_t* info, void* context)
{
    if ((g_Previous.sa_flags & SA_SIGINFO) != 0) {
        if (g_Previous.sa_sigaction != nullptr) {
            g_Previous.sa_sigaction(signal, info, context);
        }
        return;
    }
    if (g_Previous.sa_handler != SIG_DFL && g_Previous.sa_handler != SIG_IGN) {
        g_Previous.sa_handler(signal);
        return;
    }
    // The default action (a fault cannot be ignored): the faulting read runs again on
    // return and ends the process; a signal that was sent is sent again.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    if (info == nullptr || info->si_code <= 0) {
        ::raise(signal);
    }
}

void OnBusError(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    // si_code above 0: raised by the kernel for the faulting access, not sent.
    const bool handled =
        info != nullptr && info->si_code > 0 && ZeroLostPages(reinterpret_cast<std::uintptr_t>(info->si_addr));
    errno = savedErrno;
    if (!handled) {
        PassOn(signal, info, context);
    }
}

}  // namespace

GuardedRange::GuardedRange(const void* begin, std::size_t length)
{
    if (!g_Installed.load()) {
        InstallMappingGuard();
    }
    m_Slot = ClaimSlot();
    if (m_Slot != nullptr) {
        const auto start = reinterpret_cast<std::uintptr_t>(begin);
        SetRange(*m_Slot, start, start + length);
    }
}

GuardedRange::~GuardedRange()
{
    Unregister();
}

GuardedRange::GuardedRange(GuardedRange&& other) noexcept : m_Slot(std::exchange(other.m_Slot, nullptr)) {}

GuardedRange& GuardedRange::operator=(GuardedRange&& other) noexcept
{
    if (this != &other) {
        Unregister();
        m_Slot = std::exchange(other.m_Slot, nullptr);
    }
    return *this;
}

void GuardedRange::Unregister() noexcept
{
    if (m_Slot != nullptr) {
        SetRange(*m_Slot, 0, 0);
        m_Slot->owned.store(0);
        m_Slot = nullptr;
    }
}

bool GuardedRange::Lost() const
{
    return m_Slot != nullptr && m_Slot->lostFrom.load() < m_Slot->end.load();
}

void InstallMappingGuard()
{
    std::lock_guard<std::mutex> hold(g_InstallLock);
    struct sigaction current {};
    ::sigaction(SIGBUS, nullptr, &current);
    if ((current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == OnBusError) {
        return;
    }
    g_PageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    g_Previous = current;
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    // On the thread's own signal stack where it has one, as the crash handler's.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, nullptr);
    g_Installed.store(true);
}

void SetMappingGuardPause(void (*pause)())
{
    g_Pause.store(pause);
}

}  // namespace platform
