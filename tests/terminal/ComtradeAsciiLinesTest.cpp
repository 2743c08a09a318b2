// The check of ASCII sample lines finds the same lines, faults and line numbers
// whichever way the file is cut into the pieces it is read in: a line, a CR LF or a
// digital state split between two reads is taken whole.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "terminal/ComtradeAsciiLines.h"

namespace {

using LineFaultKind = ComtradeLineFault::Kind;

struct AsciiLinesSeen {
    // The good sample lines only: blank lines and 0x1A padding add nothing, and neither does the
    // line at fault, so a fault on the third line leaves 2 here.
    std::uint64_t sampleLines = 0;
    std::optional<ComtradeLineFault> fault;
};

// Feeds the text in order, piece bytes at a time, to one checker that carries its state between
// calls. A piece must be at least 1, or the loop would never advance.
AsciiLinesSeen CheckAsciiLinesInPieces(const std::string& text, std::size_t piece, std::uint64_t samples)
{
    // Two analog channels and one digital: five fields a sample.
    CComtradeAsciiLines lines(2, 1, samples);
    for (std::size_t at = 0; at < text.size() && !lines.Done(); at += piece) {
        // substr shortens the final piece, and the flag marks it as the last: 10 bytes in pieces
        // of 3 are taken at 0, 3, 6 and 9, and only the take at 9 (9 + 3 >= 10) sets it. A text
        // that divides evenly sets it on its last full piece, with no empty take after.
        lines.Take(std::string_view(text).substr(at, piece), at + piece >= text.size());
    }
    return {lines.SampleLines(), lines.Fault()};
}

TEST(ComtradeAsciiLines, LinesAndFaultsAreFoundWhereverTheReadsEnd)
{
    struct Case {
        const char* name;
        std::string text;
        std::uint64_t samples;  // checked at most
        std::uint64_t sampleLines;
        // Empty when the text must pass; the four values after it are then not compared.
        std::optional<LineFaultKind> fault;
        // The line counts from 1 and includes blank lines; fields is how many were found. The
        // channel is 1 for the digital channel at fault and 0 when the field count is wrong.
        std::uint64_t line, fields, channel;
        std::string state;
    };
    // An unfinished last line is forgiven only for what may still be to come: "2,3,5,6," is a
    // fault before CR LF but not at the end of the text, while a field too many is a fault in both
    // places.
    const Case cases[] = {
        {"CR LF", "1,0,-1200,3400,1\r\n2,312,-1250,3390,0\r\n3,625,17,-8,1\r\n", 9, 3, {}, 0, 0, 0, ""},
        {"LF, CR and CR LF mixed", "1,0,5,6,1\n2,3,5,6,0\r3,6,5,6,1\r\n4,9,5,6,0", 9, 4, {}, 0, 0, 0, ""},
        {"blank lines and padding", "\r\n1,0,5,6,1\r\n\r\n\r\n2,3,5,6,0\r\n\x1A\x1A\x1A", 9, 2, {}, 0, 0, 0, ""},
        {"a field missing", "1,0,5,6,1\r\n2,3,5,6,0\r\n3,6,5,1\r\n4,9,5,6,0\r\n", 9, 2, LineFaultKind::Fields, 3, 4, 0, ""},
        {"a field missing after blank lines", "1,0,5,6,1\n\n\n2,3,5,6\n", 9, 1, LineFaultKind::Fields, 4, 4, 0, ""},
        {"a field missing, CR line ends", "1,0,5,6,1\r2,3,5,6,0\r\r3,6,5,1\r", 9, 2, LineFaultKind::Fields, 4, 4, 0, ""},
        {"a field too many", "1,0,5,6,1\r\n2,3,5,6,0,0\r\n", 9, 1, LineFaultKind::Fields, 2, 6, 0, ""},
        {"a long line of many fields", "1,0,5,6,1\r\n2,3,5,6,0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\r\n", 9, 1,
         LineFaultKind::Fields, 2, 21, 0, ""},
        {"a digital state of two digits", "1,0,5,6,1\r\n2,3,5,6,10\r\n", 9, 1, LineFaultKind::DigitalState, 2, 5, 1, "10"},
        {"a digital state left empty", "1,0,5,6,1\r\n2,3,5,6,\r\n", 9, 1, LineFaultKind::DigitalState, 2, 5, 1, ""},
        {"the last line cut in its fields", "1,0,5,6,1\r\n2,3,5,6,0\r\n3,6,5", 9, 2, {}, 0, 0, 0, ""},
        {"the last line cut in its state", "1,0,5,6,1\r\n2,3,5,6,", 9, 1, {}, 0, 0, 0, ""},
        {"the last line whole without its end", "1,0,5,6,1\r\n2,3,5,6,0", 9, 2, {}, 0, 0, 0, ""},
        {"the last line with a field too many", "1,0,5,6,1\r\n2,3,5,6,0,0", 9, 1, LineFaultKind::Fields, 2, 6, 0, ""},
        {"lines past the samples checked", "1,0,5,6,1\r\n2,3,5,6,0\r\nend of record\r\n", 2, 2, {}, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        // Pieces of one byte split every CR LF and the state "10"; the text's own size gives it in
        // a single take.
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                                        std::size_t{8}, std::size_t{9}, std::size_t{13}, c.text.size()}) {
            const std::string row = std::string(c.name) + ", pieces of " + std::to_string(piece);
            const AsciiLinesSeen seen = CheckAsciiLinesInPieces(c.text, piece, c.samples);
            EXPECT_EQ(seen.sampleLines, c.sampleLines) << row;
            // Fatal, because the checks below dereference the fault.
            ASSERT_EQ(seen.fault.has_value(), c.fault.has_value()) << row;
            if (c.fault) {
                EXPECT_EQ(seen.fault->kind, *c.fault) << row;
                EXPECT_EQ(seen.fault->line, c.line) << row;
                EXPECT_EQ(seen.fault->fields, c.fields) << row;
                EXPECT_EQ(seen.fault->expected, 5u) << row;
                EXPECT_EQ(seen.fault->channel, c.channel) << row;
                EXPECT_EQ(seen.fault->text, c.state) << row;
            }
        }
        // The reading names the line it stops at by the same rules.
        if (c.fault) {
            std::size_t end = 0;
            for (std::uint64_t line = 1; line <= c.line; ++line) {
                end = c.text.find_first_of("\r\n", line == 1 ? 0 : end + 1);
                // Steps over the LF of a CR LF, which would otherwise count as a line of its own.
                // In "1,0,5,6,1\r\n2,3,5,6,10\r\n" the CR at 9 moves end to 10, and the search
                // from 11 stops at 21, just after the second line's text. Testing the line first
                // also keeps compare from getting npos, which would throw.
                if (line < c.line && c.text.compare(end, 2, "\r\n") == 0) {
                    ++end;
                }
            }
            // A faulty last line without a line end leaves end at npos, so it is cut to the text's
            // size, and the same condition tells FaultIn that the text ends there.
            const std::string_view upTo = std::string_view(c.text).substr(0, std::min(end, c.text.size()));
            const std::optional<ComtradeLineFault> named =
                CComtradeAsciiLines::FaultIn(upTo, 2, 1, end >= c.text.size());
            ASSERT_TRUE(named) << c.name;
            EXPECT_EQ(named->line, c.line) << c.name;
            EXPECT_EQ(named->fields, c.fields) << c.name;
        }
    }
}

}  // namespace
