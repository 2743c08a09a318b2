#pragma once
// Pixel checks for drawing tests: colours compared channel by channel within a
// tolerance (antialiasing and gradient rounding move values by a step or two).

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/gfx/Bitmap.h"

namespace gfxtest {

inline std::string Describe(gfx::Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ", a" +
           std::to_string(c.a) + ")";
}

inline ::testing::AssertionResult PixelNear(const gfx::Bitmap& bitmap, int x, int y, gfx::Color expected,
                                            int tolerance = 2) {
    const gfx::Color actual = bitmap.PixelAt(x, y);
    const bool near = std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
                      std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
    if (near) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << Describe(actual)
                                         << ", expected " << Describe(expected);
}

// Counts the pixels of a rectangle whose colour differs from the given one.
inline int CountOtherThan(const gfx::Bitmap& bitmap, int left, int top, int right, int bottom, gfx::Color color) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (!(bitmap.PixelAt(x, y) == color)) {
                ++count;
            }
        }
    }
    return count;
}

// Whether `read` (a picture written opaque, so with its alpha dropped, and read back)
// holds at every pixel the colour `drawn` stores there, exactly.
inline ::testing::AssertionResult ReadsBackOpaqueAsStored(const gfx::Bitmap& drawn, const gfx::Bitmap& read) {
    if (read.Width() != drawn.Width() || read.Height() != drawn.Height()) {
        return ::testing::AssertionFailure() << "read back at " << read.Width() << " x " << read.Height();
    }
    cairo_surface_t* surface = drawn.Surface();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < drawn.Height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < drawn.Width(); ++x) {
            const std::uint32_t p = row[x];
            const gfx::Color stored{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                    static_cast<std::uint8_t>(p), 255};
            if (!(read.PixelAt(x, y) == stored)) {
                return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is "
                                                     << Describe(read.PixelAt(x, y)) << ", stored "
                                                     << Describe(stored);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace gfxtest
