// EncodePng (ImageCodec.h): the program's own PNG files, written for speed. Each row
// goes from the bitmap's pixels to the compressor in one pass of its own: its
// colours taken out of the native pixels and each byte replaced by its difference to
// the byte above (the "up" filter, which suits drawings of lines and text: a row
// like the one above becomes zeros). The compressed stream goes out in IDAT chunks
// of the compressor's output buffer.

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/ImageCodec.h"

namespace gfx {

namespace {

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr unsigned char kPngColourRgb = 2;
constexpr unsigned char kPngColourRgba = 6;
constexpr unsigned char kPngFilterUp = 2;
// The compressor's hash and symbol buffer one size below zlib's default: files as
// small, with less work each time its window moves on.
constexpr int kPngMemoryLevel = 6;
constexpr std::size_t kPngChunkBytes = 64 * 1024;

void AppendPngWord(std::string& out, std::uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    out.append(bytes, 4);
}

// A chunk: its length, type, data and the checksum of its type and data.
void AppendPngChunk(std::string& out, const char (&type)[5], const unsigned char* data, std::size_t size)
{
    AppendPngWord(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.append(type, 4);
    if (size != 0) {
        out.append(reinterpret_cast<const char*>(data), size);
    }
    const auto* checked = reinterpret_cast<const Bytef*>(out.data() + start);
    AppendPngWord(out, static_cast<std::uint32_t>(crc32_z(0, checked, size + 4)));
}

// The colour bytes of a premultiplied native pixel in a word, low byte first: red,
// green, blue (the bytes of the pixel reversed, its alpha shifted out).
inline std::uint32_t PngRgbOf(std::uint32_t pixel)
{
    const std::uint32_t reversed =
        ((pixel & 0xFF) << 24) | ((pixel & 0xFF00) << 8) | ((pixel >> 8) & 0xFF00) | (pixel >> 24);
    return reversed >> 8;
}

// One row of the bitmap's premultiplied native pixels as straight RGB or RGBA bytes.
void ConvertPngRow(const std::uint32_t* in, int width, bool opaque, unsigned char* out)
{
    int x = 0;
    if (opaque) {
        // Colours alone, unchanged, without a branch: where the machine stores words
        // low byte first, four pixels make three words.
        if constexpr (std::endian::native == std::endian::little) {
            for (; x + 4 <= width; x += 4, out += 12) {
                const std::uint32_t a = PngRgbOf(in[x]);
                const std::uint32_t b = PngRgbOf(in[x + 1]);
                const std::uint32_t c = PngRgbOf(in[x + 2]);
                const std::uint32_t d = PngRgbOf(in[x + 3]);
                const std::uint32_t words[3] = {a | (b << 24), (b >> 8) | (c << 16), (c >> 16) | (d << 8)};
                std::memcpy(out, words, sizeof words);
            }
        }
        for (; x < width; ++x, out += 3) {
            const std::uint32_t p = in[x];
            out[0] = static_cast<unsigned char>(p >> 16);
            out[1] = static_cast<unsigned char>(p >> 8);
            out[2] = static_cast<unsigned char>(p);
        }
        return;
    }
    for (; x < width; ++x) {
        const std::uint32_t p = in[x];
        const std::uint32_t a = p >> 24;
        std::uint32_t r = (p >> 16) & 0xFF;
        std::uint32_t g = (p >> 8) & 0xFF;
        std::uint32_t b = p & 0xFF;
        if (a != 0 && a != 255) {
            r = (r * 255 + a / 2) / a;
            g = (g * 255 + a / 2) / a;
            b = (b * 255 + a / 2) / a;
        }
        *out++ = static_cast<unsigned char>(r);
        *out++ = static_cast<unsigned char>(g);
        *out++ = static_cast<unsigned char>(b);
        *out++ = static_cast<unsigned char>(a);
    }
}

// Each byte's difference to the byte above it (modulo 256), eight at a time: the
// high bits apart, so that no borrow crosses from one byte to the next.
void FilterPngRowUp(const unsigned char* row, const unsigned char* above, std::size_t size, unsigned char* out)
{
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        std::memcpy(&a, row + i, 8);
        std::memcpy(&b, above + i, 8);
        const std::uint64_t difference = ((a | kHigh) - (b & ~kHigh)) ^ ((a ^ ~b) & kHigh);
        std::memcpy(out + i, &difference, 8);
    }
    for (; i < size; ++i) {
        out[i] = static_cast<unsigned char>(row[i] - above[i]);
    }
}

// The compressed stream of a picture's rows, written out as IDAT chunks.
class PngIdatStream {
public:
    PngIdatStream(int level, std::string& out) : m_Out(out)
    {
        m_Ready = deflateInit2(&m_Stream, level, Z_DEFLATED, MAX_WBITS, kPngMemoryLevel, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~PngIdatStream()
    {
        if (m_Ready) {
            deflateEnd(&m_Stream);
        }
    }
    PngIdatStream(const PngIdatStream&) = delete;
    PngIdatStream& operator=(const PngIdatStream&) = delete;

    bool Ready() const { return m_Ready; }
    // Compresses the bytes; with `last`, ends the stream. False when the compressor fails.
    bool Add(const unsigned char* data, std::size_t size, bool last)
    {
        m_Stream.next_in = const_cast<Bytef*>(data);
        m_Stream.avail_in = static_cast<uInt>(size);
        for (;;) {
            m_Stream.next_out = m_Buffer.data() + m_Used;
            m_Stream.avail_out = static_cast<uInt>(m_Buffer.size() - m_Used);
            const int result = deflate(&m_Stream, last ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR) {
                return false;
            }
            m_Used = m_Buffer.size() - m_Stream.avail_out;
            if (m_Used == m_Buffer.size()) {
                WriteChunk();
                continue;
            }
            if (!last || result == Z_STREAM_END) {
                break;
            }
        }
        if (last && m_Used != 0) {
            WriteChunk();
        }
        return true;
    }

private:
    void WriteChunk()
    {
        AppendPngChunk(m_Out, "IDAT", m_Buffer.data(), m_Used);
        m_Used = 0;
    }

    std::string& m_Out;
    z_stream m_Stream{};
    bool m_Ready = false;
    std::vector<unsigned char> m_Buffer = std::vector<unsigned char>(kPngChunkBytes);
    std::size_t m_Used = 0;
};

}  // namespace

std::string EncodePng(const Bitmap& bitmap, const PngOptions& options)
{
    if (bitmap.IsEmpty()) {
        return {};
    }
    cairo_surface_t* surface = bitmap.Surface();
    cairo_surface_flush(surface);
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * (options.opaque ? 3 : 4);

    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    const std::array<unsigned char, 13> header = {
        static_cast<unsigned char>(w >> 24), static_cast<unsigned char>(w >> 16), static_cast<unsigned char>(w >> 8),
        static_cast<unsigned char>(w),       static_cast<unsigned char>(h >> 24), static_cast<unsigned char>(h >> 16),
        static_cast<unsigned char>(h >> 8),  static_cast<unsigned char>(h),
        8,                                                // bits a channel
        options.opaque ? kPngColourRgb : kPngColourRgba,  //
        0,                                                // deflate
        0,                                                // each row names its filter
        0};                                               // not interlaced
    std::string bytes(kPngSignature);
    AppendPngChunk(bytes, "IHDR", header.data(), header.size());

    PngIdatStream stream(std::clamp(options.compression, 1, 9), bytes);
    if (!stream.Ready()) {
        return {};
    }
    std::vector<unsigned char> row(rowBytes);
    std::vector<unsigned char> above(rowBytes, 0);  // the row above the first counts as zeros
    std::vector<unsigned char> filtered(1 + rowBytes);
    filtered[0] = kPngFilterUp;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        ConvertPngRow(reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride), width,
                      options.opaque, row.data());
        FilterPngRowUp(row.data(), above.data(), rowBytes, filtered.data() + 1);
        row.swap(above);
        if (!stream.Add(filtered.data(), filtered.size(), y + 1 == height)) {
            return {};
        }
    }
    AppendPngChunk(bytes, "IEND", nullptr, 0);
    return bytes;
}

}  // namespace gfx
