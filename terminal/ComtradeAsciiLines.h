#pragma once
// CComtradeAsciiLines: the sample lines of an ASCII COMTRADE data file, checked as the
// layout writes them: the sample number, the time stamp and one field per channel,
// each digital state one character. Lines end in CR LF, LF or CR alone (0x1A padding
// ends one too) and are numbered as an editor numbers them; blank lines are passed
// over, as the reading passes them. A last line that the file's end cuts short of its
// fields is where the file was cut, not a line at fault (the count of sample lines
// tells it short); one with a field too many is at fault wherever it stands.
//
// Fed the file a piece at a time, it counts the sample lines and finds the first that
// does not follow the layout among the first `samples` of them, at the speed of a scan
// (line ends looked for eight bytes at a time): what the open of a folder of thousands
// of records asks of each. The reading (CComtradeFile) names a line it stops at by the
// same rules (FaultIn), so that both give the same words.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/ComtradeRecordStatus.h"

// A sample line that does not follow the layout.
struct ComtradeLineFault {
    enum class Kind {
        Fields,        // a field missing, or more than a sample has
        DigitalState,  // a digital state not one character long
    };
    Kind kind = Kind::Fields;
    std::uint64_t line = 0;      // 1-based, in the file
    std::uint64_t fields = 0;    // the fields it holds
    std::uint64_t expected = 0;  // the fields of a sample
    std::uint64_t channel = 0;   // DigitalState: the digital channel, 1-based
    std::string text;            // DigitalState: its state as written (a few characters)

    // The data file damaged by the line, in the words of the list, the boxes and the reports.
    ComtradeRecordStatus Status(const std::filesystem::path& dat) const;
};

class CComtradeAsciiLines {
public:
    // `analog` and `digital`: the channels of a sample; `samples`: the sample lines checked.
    CComtradeAsciiLines(std::size_t analog, std::size_t digital, std::uint64_t samples);

    // The next piece of the file, right after the one before; `last`: it ends the file.
    void Take(std::string_view piece, bool last);
    // Whether a fault was found or `samples` sample lines were checked: nothing more is taken.
    bool Done() const { return m_Fault.has_value() || m_SampleLines >= m_Samples; }
    // The sample lines found (at most `samples`).
    std::uint64_t SampleLines() const { return m_SampleLines; }
    const std::optional<ComtradeLineFault>& Fault() const { return m_Fault; }

    // The first line that does not follow the layout in `text`, the data file from its
    // start to the end of a line (without the byte that ends it); nothing when there is
    // none. `endsFile`: the file ends where the text does.
    static std::optional<ComtradeLineFault> FaultIn(std::string_view text, std::size_t analog, std::size_t digital,
                                                    bool endsFile);

private:
    // The line [from, to) of the piece, with what an earlier piece left of it before.
    void EndLine(std::string_view piece, std::size_t from, std::size_t to, char end);
    void CheckLine(std::string_view line, bool cut);

    std::uint64_t m_Expected;
    std::size_t m_Digital;
    std::uint64_t m_Samples;
    std::uint64_t m_SampleLines = 0;
    std::uint64_t m_Line = 1;  // the number of the line being read
    std::uint64_t m_Commas = 0;  // of the line being read, so far
    bool m_AfterCr = false;    // the last byte taken ended a line with CR
    std::string m_Started;     // the start of a line that an earlier piece began
    std::optional<ComtradeLineFault> m_Fault;
};
