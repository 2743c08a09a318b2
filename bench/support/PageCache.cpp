/*
 * Syncs each file, asks the kernel to drop its pages, then maps it and counts with mincore what
 * stayed. The counts are summed over the files, so a large file weighs more than a small one.
 */
#include "bench/support/PageCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file's pages and how many of them are cached.
std::pair<std::size_t, std::size_t> CachedPages(int fd, std::size_t size)
{
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Rounds up: with 4096-byte pages, 4097 bytes make 2 pages.
    const std::size_t pages = (size + page - 1) / page;
    // mmap refuses a length of zero.
    if (size == 0) {
        return {0, 0};
    }
    void* map = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
        // A file that cannot be mapped counts as wholly cached, so the failure does not pass for a
        // successful drop.
        return {pages, pages};
    }
    std::vector<unsigned char> resident(pages);
    std::size_t cached = pages;
    if (mincore(map, size, resident.data()) == 0) {
        cached = 0;
        for (const unsigned char byte : resident) {
            // Only the lowest bit tells residency; the others are reserved.
            cached += byte & 1u;
        }
    }
    munmap(map, size);
    return {pages, cached};
}

}  // namespace

double DropCachedPages(const std::vector<std::string>& files)
{
    std::size_t pages = 0;
    std::size_t cached = 0;
    for (const std::string& file : files) {
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat status {};
        fdatasync(fd);  // written pages are dirty, and dirty pages are not dropped
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        if (fstat(fd, &status) == 0) {
            const auto [filePages, fileCached] = CachedPages(fd, static_cast<std::size_t>(status.st_size));
            pages += filePages;
            cached += fileCached;
        }
        close(fd);
    }
    // With no pages counted the share is 0 instead of a division by zero.
    return pages == 0 ? 0.0 : static_cast<double>(cached) / static_cast<double>(pages);
}
