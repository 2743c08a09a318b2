#pragma once
// Reading a file only as far as the system's file cache holds it: the read is not
// made where it would have to wait for the disk. A reader that picks single values
// out of large files it also holds mapped reads them so, without mapping their
// pages (mapping every page of a file costs far more than reading a few values of
// it), and takes the values the cache does not hold through its mapping, whose
// faults read the file ahead.

#include <cstddef>
#include <cstdint>

namespace platform {

struct CachedRead {
    std::size_t bytes = 0;  // read; fewer than asked at the end of the file
    bool cached = true;     // false: nothing read, the cache does not hold the bytes
    bool possible = true;   // false: nothing read, the file's system cannot read without waiting
};

CachedRead ReadCached(int descriptor, std::uint64_t offset, void* buffer, std::size_t size);

}  // namespace platform
