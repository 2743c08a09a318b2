#pragma once
// BatchedRead: many small reads from the file cache (ReadCached, each its own offset,
// size and buffer, of one file or of several) handed to the system at once. A reader
// that picks tens of thousands of single values out of large files pays for a system
// call per value; through an io_uring the reads of a batch cost one call between them,
// and each well under half of what a call of its own costs. Each read is made as
// ReadCached makes it: only from the file cache (a read the cache cannot serve whole
// reads nothing and says so), fewer bytes only at the end of the file. Where the
// system gives no io_uring (a kernel without one, one that refuses it to the process,
// or one switched off by the io_uring_disabled setting), or for a read the ring does
// not finish in one go, the reads are made one by one through ReadCached, with the
// same results. One object serves one thread at a time; its ring closes with it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/base/CachedRead.h"

namespace platform {

class BatchedRead {
public:
    struct Read {
        int descriptor = -1;
        std::uint64_t offset = 0;
        void* buffer = nullptr;
        std::size_t size = 0;
        CachedRead result;  // what ReadCached would have answered; set by ReadAll
    };

    BatchedRead();
    ~BatchedRead();
    BatchedRead(const BatchedRead&) = delete;
    BatchedRead& operator=(const BatchedRead&) = delete;

    // Whether the reads go to the system in batches (false: one by one).
    bool InBatches() const { return m_Ring != nullptr; }
    // Makes every read of `reads` and sets its result; the buffers must not overlap.
    void ReadAll(std::span<Read> reads);

private:
    class Ring;
    std::unique_ptr<Ring> m_Ring;  // null where the system gives none
};

}  // namespace platform
