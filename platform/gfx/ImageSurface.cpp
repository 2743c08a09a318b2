#include "platform/gfx/ImageSurface.h"

#include <sys/mman.h>

#include <climits>
#include <cstddef>
#include <cstdint>

namespace gfx {

namespace {

constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
constexpr std::size_t kSmallPageBytes = std::size_t{4} << 10;
// cairo's own bound on an image surface's side.
constexpr int kLongestImageSide = 32767;

std::size_t RoundedUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

struct MappedPixels {
    void* address = nullptr;
    std::size_t length = 0;
};

const cairo_user_data_key_t kMappedPixelsKey{};

void UnmapPixels(void* data) {
    auto* pixels = static_cast<MappedPixels*>(data);
    munmap(pixels->address, pixels->length);
    delete pixels;
}

// Zeroed memory of at least `bytes` starting on a huge-page boundary and advised to
// the kernel as huge pages; its last huge page whole unless that would add more than
// an eighth to the size. Nothing when the system gives none.
MappedPixels MapPixels(std::size_t bytes) {
    const std::size_t whole = RoundedUp(bytes, kHugePageBytes);
    const std::size_t length = whole - bytes <= bytes / 8 ? whole : RoundedUp(bytes, kSmallPageBytes);
    const std::size_t reserved = length + kHugePageBytes;
    void* mapped = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return {};
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = RoundedUp(start, kHugePageBytes);
    if (aligned > start) {
        munmap(mapped, aligned - start);
    }
    const std::size_t tail = start + reserved - (aligned + length);
    if (tail > 0) {
        munmap(reinterpret_cast<void*>(aligned + length), tail);
    }
    void* address = reinterpret_cast<void*>(aligned);
    madvise(address, length, MADV_HUGEPAGE);  // a hint: without it the pages are small
    return {address, length};
}

}  // namespace

cairo_surface_t* NewImageSurface(int width, int height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    const bool fits = width > 0 && height > 0 && width <= kLongestImageSide && height <= kLongestImageSide &&
                      stride > 0 && static_cast<long long>(stride) * height <= INT_MAX;
    const std::size_t bytes = fits ? static_cast<std::size_t>(stride) * static_cast<std::size_t>(height) : 0;
    if (bytes < kHugePageBytes) {
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    const MappedPixels pixels = MapPixels(bytes);
    if (pixels.address == nullptr) {
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels.address),
                                                                   CAIRO_FORMAT_ARGB32, width, height, stride);
    auto* owned = new MappedPixels(pixels);
    if (cairo_surface_set_user_data(surface, &kMappedPixelsKey, owned, UnmapPixels) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        UnmapPixels(owned);
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    return surface;
}

}  // namespace gfx
