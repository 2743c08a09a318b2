/*
 * Holds a picture in a cairo image surface, with access to single pixels, copies, and PNG in both
 * directions. Each Bitmap owns one reference to its surface, dropped by the destructor or handed
 * on by a move. A null m_surface means there are no pixels; failed loads and failed allocations
 * end there instead of throwing. Code that touches the pixel memory directly flushes cairo's
 * pending drawing first.
 */
#include "platform/gfx/Bitmap.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/base/FileSystem.h"
#include "platform/gfx/ImageSurface.h"

namespace gfx {

namespace {

// On failure cairo returns a surface in an error state, not null, so the status has to be asked
// for.
bool IsUsable(cairo_surface_t* surface) {
    return surface != nullptr && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
           cairo_image_surface_get_width(surface) > 0 && cairo_image_surface_get_height(surface) > 0;
}

std::uint32_t* PixelAddress(cairo_surface_t* surface, int x, int y) {
    // The stride counts bytes and may exceed the width's four bytes per pixel, so the row is found
    // in bytes and only x in pixels.
    unsigned char* row = cairo_image_surface_get_data(surface) +
                         static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<std::uint32_t*>(row) + x;
}

struct ReadCursor {
    std::string_view bytes;
    std::size_t offset = 0;
};

cairo_status_t ReadPngBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* cursor = static_cast<ReadCursor*>(closure);
    // The offset never passes the size, so the subtraction cannot wrap. A request for more than is
    // left fails whole, which makes a truncated PNG an error.
    if (cursor->bytes.size() - cursor->offset < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(data, cursor->bytes.data() + cursor->offset, length);
    cursor->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t WritePngBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Bitmap::Bitmap(int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    cairo_surface_t* surface = NewImageSurface(width, height);
    if (IsUsable(surface)) {
        m_surface = surface;  // new image surfaces are transparent
    } else {
        // An error surface is released too; cairo_surface_destroy accepts it, and null as well.
        cairo_surface_destroy(surface);
    }
}

// Takes over the caller's reference without adding one, so the caller must not destroy the surface
// afterwards.
Bitmap::Bitmap(cairo_surface_t* surface) : m_surface(surface) {}

void Bitmap::Clear(Color color) {
    if (m_surface == nullptr) {
        return;
    }
    cairo_t* cr = cairo_create(m_surface);
    // SOURCE replaces what is there, alpha included. The default operator would blend, and
    // clearing to a transparent colour would change nothing.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
}

// The source is drawn at the top left corner unscaled: what exceeds the size is cut off, and what
// it does not cover stays transparent. A null source gives a transparent bitmap of that size.
Bitmap Bitmap::CopyOf(cairo_surface_t* source, int width, int height) {
    Bitmap copy(width, height);
    if (copy.IsEmpty() || source == nullptr) {
        return copy;
    }
    cairo_t* cr = cairo_create(copy.m_surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return copy;
}

// The result is the top left part of the whole, over the same memory: the whole's stride makes
// rows line up, and a pixel set through one shows in the other.
Bitmap Bitmap::SharingPixelsOf(const Bitmap& whole, int width, int height) {
    if (whole.IsEmpty() || width <= 0 || height <= 0 || width > whole.Width() || height > whole.Height()) {
        return {};
    }
    cairo_surface_flush(whole.m_surface);
    cairo_surface_t* part = cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(whole.m_surface), cairo_image_surface_get_format(whole.m_surface), width, height,
        cairo_image_surface_get_stride(whole.m_surface));
    // cairo tells user data apart by the key's address, so the key must be static.
    static const cairo_user_data_key_t kWholeKey{};
    const auto release = [](void* surface) { cairo_surface_destroy(static_cast<cairo_surface_t*>(surface)); };
    // A surface made over foreign memory does not keep that memory alive. This extra reference
    // does, and goes when the part is destroyed, so the whole Bitmap may go first.
    cairo_surface_t* kept = cairo_surface_reference(whole.m_surface);
    if (!IsUsable(part) || cairo_surface_set_user_data(part, &kWholeKey, kept, release) != CAIRO_STATUS_SUCCESS) {
        // The part has not taken over the reference on this path, so both are dropped by hand.
        cairo_surface_destroy(kept);
        cairo_surface_destroy(part);
        return {};
    }
    return Bitmap(part);
}

Bitmap::~Bitmap() {
    if (m_surface != nullptr) {
        cairo_surface_destroy(m_surface);
    }
}

Bitmap::Bitmap(Bitmap&& other) noexcept : m_surface(std::exchange(other.m_surface, nullptr)) {}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    // Without this test a self-assignment would destroy the surface it is about to keep.
    if (this != &other) {
        if (m_surface != nullptr) {
            cairo_surface_destroy(m_surface);
        }
        m_surface = std::exchange(other.m_surface, nullptr);
    }
    return *this;
}

int Bitmap::Width() const { return m_surface != nullptr ? cairo_image_surface_get_width(m_surface) : 0; }

int Bitmap::Height() const { return m_surface != nullptr ? cairo_image_surface_get_height(m_surface) : 0; }

Color Bitmap::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
        return Color{0, 0, 0, 0};
    }
    cairo_surface_flush(m_surface);
    const std::uint32_t pixel = *PixelAddress(m_surface, x, y);
    const std::uint32_t alpha = pixel >> 24;
    // A fully transparent pixel has no colour to recover, and dividing by its alpha would be a
    // division by zero.
    if (alpha == 0) {
        return Color{0, 0, 0, 0};
    }
    // Stored premultiplied; undo it, rounding to the nearest value.
    auto channel = [&](int shift) {
        // Half of alpha is added to round: a stored 64 at alpha 128 gives (16320 + 64) / 128 =
        // 128.
        return static_cast<std::uint8_t>((((pixel >> shift) & 0xFF) * 255 + alpha / 2) / alpha);
    };
    return Color{channel(16), channel(8), channel(0), static_cast<std::uint8_t>(alpha)};
}

void Bitmap::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
        return;
    }
    cairo_surface_flush(m_surface);
    // The inverse of PixelAt's channel: 128 at alpha 128 is stored as (16384 + 127) / 255 = 64. No
    // stored channel exceeds alpha, as cairo's format requires.
    auto premultiplied = [&](std::uint8_t value) { return (static_cast<std::uint32_t>(value) * color.a + 127) / 255; };
    *PixelAddress(m_surface, x, y) = (static_cast<std::uint32_t>(color.a) << 24) | (premultiplied(color.r) << 16) |
                                     (premultiplied(color.g) << 8) | premultiplied(color.b);
    // Tells cairo that the memory changed behind its back, so that it drops anything it cached of
    // this pixel.
    cairo_surface_mark_dirty_rectangle(m_surface, x, y, 1, 1);
}

Bitmap Bitmap::FromPng(std::string_view bytes) {
    ReadCursor cursor{bytes};
    cairo_surface_t* loaded = cairo_image_surface_create_from_png_stream(ReadPngBytes, &cursor);
    if (!IsUsable(loaded)) {
        cairo_surface_destroy(loaded);
        return Bitmap();
    }
    if (cairo_image_surface_get_format(loaded) == CAIRO_FORMAT_ARGB32) {
        // The new Bitmap takes the surface over, so it is not destroyed here as on the other
        // paths.
        return Bitmap(loaded);
    }
    // Opaque and grey pictures load in other formats; keep one pixel layout.
    Bitmap converted(cairo_image_surface_get_width(loaded), cairo_image_surface_get_height(loaded));
    if (!converted.IsEmpty()) {
        cairo_t* cr = cairo_create(converted.m_surface);
        cairo_set_source_surface(cr, loaded, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    // Reached whether or not the conversion got its memory; in the latter case the caller receives
    // an empty bitmap.
    cairo_surface_destroy(loaded);
    return converted;
}

Bitmap Bitmap::LoadPng(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = platform::ReadFileBytes(file);
    // An unreadable file and one that is no PNG look the same to the caller: an empty bitmap.
    return bytes ? FromPng(*bytes) : Bitmap();
}

std::string Bitmap::ToPng() const {
    std::string bytes;
    if (m_surface == nullptr || cairo_surface_write_to_png_stream(m_surface, WritePngBytes, &bytes) !=
                                    CAIRO_STATUS_SUCCESS) {
        return {};
    }
    return bytes;
}

bool Bitmap::SavePng(const std::filesystem::path& file) const {
    const std::string bytes = ToPng();
    // ToPng returns no bytes on failure, so a failed encoding leaves the existing file untouched.
    return !bytes.empty() && platform::AtomicWriteFile(file, bytes);
}

}  // namespace gfx
