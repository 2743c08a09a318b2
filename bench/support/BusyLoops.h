#pragma once
// Other work on the machine while a benchmark measures, as a user's machine has it:
// processes that only spin, each pinned to a core of its own outside the cores this
// process may run on (so that they take nothing of those), stopped (killed and
// waited for) when the object goes.

#include <sys/types.h>

#include <string>
#include <vector>

class BusyLoops {
public:
    // Starts up to `count` loops, fewer when fewer cores lie outside this process's.
    explicit BusyLoops(int count);
    ~BusyLoops();
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

    // The cores the loops spin on, e.g. "2,3,4,5" (empty: none started).
    const std::string& Cores() const { return m_Cores; }
    int Count() const { return static_cast<int>(m_Loops.size()); }

private:
    std::vector<pid_t> m_Loops;
    std::string m_Cores;
};
