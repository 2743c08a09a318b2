#pragma once
// The one guard of the program's file mappings. A mapped file that shrinks or goes
// away under the program (a card pulled out, a terminal rewriting its drive, a file
// cut by a full disk) raises SIGBUS at the next touch of a page it no longer holds.
// Every file mapping holds a GuardedRange for as long as it is mapped (MappedRegion
// does it for itself). The guard's SIGBUS handler finds the mapping the fault lies
// in, puts zero-filled private pages over it from the faulting page to its end, marks
// the mapping lost from there and lets the read go on. Readers check the mark after
// reading (Holds) and never take those zeros for the file's bytes. The mark is the
// quick "no" only: the system may zero a cut page that stays mapped without any
// fault, so whoever maps a file also asks its size (MappedRegion does). A fault outside
// every registered mapping goes on to the handler that was installed before the
// guard (the program's crash handler, a sanitizer's, or the default action).
//
// The handler takes no lock and allocates nothing: the registry is a table of slots
// in blocks that registration allocates and never frees, and a slot's range is read
// under its own sequence number, so a slot being reused is never mistaken for
// another mapping. The handler lowers the mark before it puts the zero pages in: a
// reader on another thread that reads those zeros without a fault of its own finds
// them marked. A mapping is not released while a handler works on it (the handler
// counts itself in on the slot), so the zero pages never land on whatever the system
// maps at that place next.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform {

// A slot of the guard's registry (the guard's own; held through GuardedRange).
struct GuardSlot {
    std::atomic<std::uint32_t> owned{0};
    std::atomic<std::uint64_t> sequence{0};  // odd while the range changes
    std::atomic<std::uint32_t> handlers{0};  // handlers at work on the range
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    // The first address whose page no longer holds the file's bytes; `end` while
    // nothing was lost.
    std::atomic<std::uintptr_t> lostFrom{0};
};

class GuardedRange {
public:
    GuardedRange() = default;
    // Registers the mapping [begin, begin + length) (its whole pages, as mapped) and
    // installs the guard when it is not yet installed.
    GuardedRange(const void* begin, std::size_t length);
    ~GuardedRange();
    GuardedRange(GuardedRange&& other) noexcept;
    GuardedRange& operator=(GuardedRange&& other) noexcept;
    GuardedRange(const GuardedRange&) = delete;
    GuardedRange& operator=(const GuardedRange&) = delete;

    // Whether the bytes [at, at + length) of the mapping are still the file's. Called
    // after reading them: a fault during the read has marked the loss by then.
    bool Holds(const void* at, std::size_t length) const
    {
        // The reads before this check are not moved after it: the mark they are checked
        // against was lowered before the zero pages they may have read appeared, by the
        // guard's handler on this thread (inside those reads) or on another.
        std::atomic_thread_fence(std::memory_order_acquire);
        return m_Slot != nullptr &&
               reinterpret_cast<std::uintptr_t>(at) + length <= m_Slot->lostFrom.load(std::memory_order_relaxed);
    }
    // Whether any page of the mapping was lost.
    bool Lost() const;
    // False when the registry had no room (the mapping must not be read then).
    bool Registered() const { return m_Slot != nullptr; }

private:
    void Unregister() noexcept;

    GuardSlot* m_Slot = nullptr;
};

// Puts the guard's handler in front of the SIGBUS handler installed now, which it
// keeps for the faults that are not its own. The first registration installs it;
// whoever installs a SIGBUS handler of its own later (the crash handler) calls it
// again. Nothing changes when the guard is in front already.
void InstallMappingGuard();

// Called by the guard's handler once it holds the mapping of a fault, before it puts
// the zero pages in; null (the default): it goes straight on. Tests hold a handler
// there; what is called runs inside the signal handler.
void SetMappingGuardPause(void (*pause)());

}  // namespace platform
