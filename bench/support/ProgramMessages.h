#pragma once
// The message boxes the program shows in a benchmark's child, answered OK, printed
// and counted. A run that measures the program whole shows none: a box says that
// something could not be loaded or read (the drawing component, a data file), and
// the child's times then are not the program's, so the child fails its row.

#include <cstddef>

class ProgramMessages {
public:
    ProgramMessages();
    ~ProgramMessages();
    ProgramMessages(const ProgramMessages&) = delete;
    ProgramMessages& operator=(const ProgramMessages&) = delete;

    std::size_t Count() const { return m_Count; }
    // 0 when no box showed; else 1, the boxes' count said on stderr.
    int Result() const;

private:
    std::size_t m_Count = 0;
};
