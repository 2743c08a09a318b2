#include "terminal/ComtradeAsciiLines.h"

#include <bit>
#include <cstring>

namespace {

constexpr std::uint64_t kLineByteOnes = 0x0101010101010101ull;
constexpr std::uint64_t kLineByteLow7 = 0x7F7F7F7F7F7F7F7Full;
// A state longer than this is cut in the words that name it.
constexpr std::size_t kLineStateShown = 12;
// Of a line longer than this, only its end is kept across pieces (its commas are counted).
constexpr std::size_t kLineLongestKept = std::size_t{1} << 20;

// The high bit of each byte of `word` that equals `byte`, and no other bit.
inline std::uint64_t LineBytesEqual(std::uint64_t word, unsigned char byte)
{
    const std::uint64_t x = word ^ (kLineByteOnes * byte);
    return ~(((x & kLineByteLow7) + kLineByteLow7) | x | kLineByteLow7);
}

// The bytes a mask of LineBytesEqual marks (a multiply: the build may not have a
// population count instruction).
inline std::uint64_t LineBytesMarked(std::uint64_t mask)
{
    return ((mask >> 7) * kLineByteOnes) >> 56;
}

inline std::uint64_t LineWord(const char* at)
{
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word);
    }
    return word;
}

inline bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r' || c == '\x1A';
}

}  // namespace

ComtradeRecordStatus ComtradeLineFault::Status(const std::filesystem::path& dat) const
{
    const auto number = [](std::uint64_t value) { return static_cast<std::int64_t>(value); };
    if (kind == Kind::DigitalState) {
        return ComtradeRecordStatus::Damaged(dat, ComtradeDamage::DataLineState, number(line), number(channel), text);
    }
    return ComtradeRecordStatus::Damaged(dat, ComtradeDamage::DataLineFields, number(line), number(fields),
                                         std::to_string(expected));
}

CComtradeAsciiLines::CComtradeAsciiLines(std::size_t analog, std::size_t digital, std::uint64_t samples)
    : m_Expected(2 + static_cast<std::uint64_t>(analog) + static_cast<std::uint64_t>(digital)),
      m_Digital(digital),
      m_Samples(samples)
{
}

void CComtradeAsciiLines::Take(std::string_view piece, bool last)
{
    const char* p = piece.data();
    const std::size_t n = piece.size();
    std::size_t from = 0;  // where the line being read starts in the piece
    std::size_t i = 0;
    // Eight bytes at a time, the commas of the line counted on the way: most hold no
    // line end.
    for (; i + 8 <= n && !Done(); i += 8) {
        const std::uint64_t word = LineWord(p + i);
        std::uint64_t commas = LineBytesEqual(word, ',');
        std::uint64_t ends = LineBytesEqual(word, '\n') | LineBytesEqual(word, '\r') | LineBytesEqual(word, 0x1A);
        for (; ends != 0 && !Done(); ends &= ends - 1) {
            const int bit = std::countr_zero(ends);
            const std::uint64_t before = (std::uint64_t{1} << bit) - 1;
            m_Commas += LineBytesMarked(commas & before);
            commas &= ~before;
            const std::size_t at = i + static_cast<std::size_t>(bit >> 3);
            EndLine(piece, from, at, p[at]);
            from = at + 1;
        }
        m_Commas += LineBytesMarked(commas);
    }
    for (; i < n && !Done(); ++i) {
        if (IsLineEnd(p[i])) {
            EndLine(piece, from, i, p[i]);
            from = i + 1;
        } else {
            m_Commas += p[i] == ',' ? 1 : 0;
        }
    }
    if (Done()) {
        return;
    }
    m_AfterCr = n > 0 ? p[n - 1] == '\r' : m_AfterCr;
    // What a piece leaves of a line is kept for its last fields: of a line longer
    // than any sample's, its end alone (its commas are counted).
    m_Started.append(piece.substr(from));
    if (m_Started.size() > kLineLongestKept) {
        m_Started.erase(0, m_Started.size() - kLineLongestKept / 2);
    }
    if (last && !m_Started.empty()) {
        const std::string line = std::move(m_Started);
        m_Started.clear();
        CheckLine(line, true);
    }
}

void CComtradeAsciiLines::EndLine(std::string_view piece, std::size_t from, std::size_t to, char end)
{
    const bool crBefore = to > 0 ? piece[to - 1] == '\r' : m_AfterCr;
    // The LF of a CR LF ends nothing: its line ended at the CR.
    if (end == '\n' && to == from && m_Started.empty() && crBefore) {
        return;
    }
    if (m_Started.empty()) {
        CheckLine(piece.substr(from, to - from), false);
    } else {
        m_Started.append(piece.substr(from, to - from));
        const std::string line = std::move(m_Started);
        m_Started.clear();
        CheckLine(line, false);
    }
    ++m_Line;
}

void CComtradeAsciiLines::CheckLine(std::string_view line, bool cut)
{
    const std::uint64_t fields = m_Commas + 1;
    m_Commas = 0;
    if (line.empty()) {
        return;
    }
    const auto fault = [&](ComtradeLineFault::Kind kind, std::uint64_t channel, std::string_view text) {
        m_Fault = ComtradeLineFault{kind, m_Line, fields, m_Expected, channel,
                                    std::string(text.substr(0, kLineStateShown))};
    };
    // A line the file's end cuts short: the file was cut in it; fields it cannot have
    // gained so.
    if (fields != m_Expected) {
        if (!cut || fields > m_Expected) {
            fault(ComtradeLineFault::Kind::Fields, 0, {});
        }
        return;
    }
    // Each digital state is one character: the comma before it stands two bytes
    // before the comma after it (the line's end after the last).
    for (std::size_t k = 1; k <= m_Digital; ++k) {
        if (line.size() < 2 * k || line[line.size() - 2 * k] != ',') {
            if (!cut) {
                const std::size_t stop = line.size() - 2 * (k - 1);
                const std::size_t comma = line.rfind(',', stop - 1);
                const std::size_t start = comma == std::string_view::npos ? 0 : comma + 1;
                fault(ComtradeLineFault::Kind::DigitalState, m_Digital - k + 1, line.substr(start, stop - start));
            }
            return;
        }
    }
    ++m_SampleLines;
}

std::optional<ComtradeLineFault> CComtradeAsciiLines::FaultIn(std::string_view text, std::size_t analog,
                                                              std::size_t digital, bool endsFile)
{
    CComtradeAsciiLines lines(analog, digital, UINT64_MAX);
    lines.Take(text, false);
    if (!lines.Done()) {
        const std::string line = std::move(lines.m_Started);
        lines.CheckLine(line, endsFile);
    }
    return lines.Fault();
}
