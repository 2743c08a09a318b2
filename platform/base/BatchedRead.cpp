#include "platform/base/BatchedRead.h"

#include <linux/io_uring.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/base/SlowDrive.h"

namespace platform {

namespace {

// Reads handed to the system in one call: enough that the call's cost is spread thin,
// few enough that the ring's memory stays a few pages.
constexpr unsigned kRingEntries = 256;

unsigned LoadAcquire(const unsigned* at)
{
    return std::atomic_ref<const unsigned>(*at).load(std::memory_order_acquire);
}

void StoreRelease(unsigned* at, unsigned value)
{
    std::atomic_ref<unsigned>(*at).store(value, std::memory_order_release);
}

}  // namespace

// An io_uring of kRingEntries reads, its queues mapped from its descriptor.
class BatchedRead::Ring {
public:
    // Null where the system gives no ring.
    static std::unique_ptr<Ring> Open()
    {
        io_uring_params params{};
        const int fd = static_cast<int>(::syscall(__NR_io_uring_setup, kRingEntries, &params));
        if (fd < 0) {
            return nullptr;
        }
        std::unique_ptr<Ring> ring(new Ring(fd));
        // Kernels that map both queues at once also read at explicit offsets (IORING_OP_READ).
        if ((params.features & IORING_FEAT_SINGLE_MMAP) == 0) {
            return nullptr;
        }
        ring->m_QueuesBytes = std::max<std::size_t>(params.sq_off.array + params.sq_entries * sizeof(unsigned),
                                                    params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe));
        void* queues = ::mmap(nullptr, ring->m_QueuesBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd,
                              IORING_OFF_SQ_RING);
        if (queues == MAP_FAILED) {
            return nullptr;
        }
        ring->m_Queues = static_cast<unsigned char*>(queues);
        ring->m_EntriesBytes = params.sq_entries * sizeof(io_uring_sqe);
        void* entries = ::mmap(nullptr, ring->m_EntriesBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd,
                               IORING_OFF_SQES);
        if (entries == MAP_FAILED) {
            return nullptr;
        }
        ring->m_Entries = static_cast<io_uring_sqe*>(entries);
        const auto field = [&ring](std::uint32_t offset) {
            return reinterpret_cast<unsigned*>(ring->m_Queues + offset);
        };
        ring->m_SqTail = field(params.sq_off.tail);
        ring->m_SqMask = *field(params.sq_off.ring_mask);
        ring->m_SqArray = field(params.sq_off.array);
        ring->m_CqHead = field(params.cq_off.head);
        ring->m_CqTail = field(params.cq_off.tail);
        ring->m_CqMask = *field(params.cq_off.ring_mask);
        ring->m_Completions = reinterpret_cast<io_uring_cqe*>(ring->m_Queues + params.cq_off.cqes);
        return ring;
    }

    ~Ring()
    {
        if (m_Entries != nullptr) {
            ::munmap(m_Entries, m_EntriesBytes);
        }
        if (m_Queues != nullptr) {
            ::munmap(m_Queues, m_QueuesBytes);
        }
        ::close(m_Fd);
    }
    Ring(const Ring&) = delete;
    Ring& operator=(const Ring&) = delete;

    // Makes up to kRingEntries reads and marks in `whole` those it answered: read whole,
    // or not held whole by the cache. False when the ring failed: it is not used again.
    bool ReadSome(std::span<Read> reads, std::span<bool> whole)
    {
        const auto count = static_cast<unsigned>(reads.size());
        const unsigned tail = *m_SqTail;
        for (unsigned i = 0; i < count; ++i) {
            const unsigned slot = (tail + i) & m_SqMask;
            io_uring_sqe& entry = m_Entries[slot];
            std::memset(&entry, 0, sizeof entry);
            entry.opcode = IORING_OP_READ;
            entry.fd = reads[i].descriptor;
            entry.off = reads[i].offset;
            entry.addr = reinterpret_cast<std::uintptr_t>(reads[i].buffer);
            entry.len = static_cast<std::uint32_t>(reads[i].size);
            entry.rw_flags = RWF_NOWAIT;
            entry.user_data = i;
            m_SqArray[slot] = slot;
        }
        StoreRelease(m_SqTail, tail + count);
        unsigned submitted = 0;
        unsigned reaped = 0;
        while (reaped < count) {
            const long entered = ::syscall(__NR_io_uring_enter, m_Fd, count - submitted, count - reaped,
                                           IORING_ENTER_GETEVENTS, nullptr, 0);
            if (entered < 0 && errno != EINTR && errno != EAGAIN && errno != EBUSY) {
                return false;
            }
            submitted += entered > 0 ? static_cast<unsigned>(entered) : 0;
            unsigned head = *m_CqHead;
            for (const unsigned end = LoadAcquire(m_CqTail); head != end; ++head, ++reaped) {
                const io_uring_cqe& done = m_Completions[head & m_CqMask];
                Read& read = reads[static_cast<std::size_t>(done.user_data)];
                if (done.res >= 0 && static_cast<std::size_t>(done.res) == read.size) {
                    read.result = CachedRead{read.size, true, true};
                    whole[static_cast<std::size_t>(done.user_data)] = true;
                } else if (done.res == -EAGAIN) {
                    read.result = CachedRead{0, false, true};
                    whole[static_cast<std::size_t>(done.user_data)] = true;
                }
            }
            StoreRelease(m_CqHead, head);
        }
        return true;
    }

private:
    explicit Ring(int fd) : m_Fd(fd) {}

    int m_Fd;
    unsigned char* m_Queues = nullptr;
    std::size_t m_QueuesBytes = 0;
    io_uring_sqe* m_Entries = nullptr;
    std::size_t m_EntriesBytes = 0;
    unsigned* m_SqTail = nullptr;
    unsigned m_SqMask = 0;
    unsigned* m_SqArray = nullptr;
    unsigned* m_CqHead = nullptr;
    unsigned* m_CqTail = nullptr;
    unsigned m_CqMask = 0;
    io_uring_cqe* m_Completions = nullptr;
};

BatchedRead::BatchedRead() : m_Ring(Ring::Open()) {}

BatchedRead::~BatchedRead() = default;

void BatchedRead::ReadAll(std::span<Read> reads)
{
    bool whole[kRingEntries];
    for (std::size_t from = 0; from < reads.size(); from += kRingEntries) {
        const std::span<Read> some = reads.subspan(from, std::min<std::size_t>(kRingEntries, reads.size() - from));
        std::fill(whole, whole + some.size(), false);
        // A drive the system has not read holds nothing in the cache: ReadCached says so.
        if (m_Ring && !IsDriveSlowed() && !m_Ring->ReadSome(some, std::span<bool>(whole, some.size()))) {
            m_Ring.reset();
        }
        // What the ring did not read whole (the end of a file, a read cut short, an
        // error) is read as before, whose answers tell those cases apart.
        for (std::size_t i = 0; i < some.size(); ++i) {
            if (!whole[i]) {
                some[i].result = ReadCached(some[i].descriptor, some[i].offset, some[i].buffer, some[i].size);
            }
        }
    }
}

}  // namespace platform
