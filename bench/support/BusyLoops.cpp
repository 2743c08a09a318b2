/*
 * Forks one spinning child for each core that this process's affinity mask leaves out, up to the
 * requested count. The destructor kills and reaps them by the process ids kept here.
 */
#include "bench/support/BusyLoops.h"

#include <sched.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

BusyLoops::BusyLoops(int count)
{
    cpu_set_t own;
    CPU_ZERO(&own);
    // Without the mask no core can be told to lie outside it, so no loop starts.
    if (sched_getaffinity(0, sizeof own, &own) != 0) {
        return;
    }
    const pid_t parent = getpid();
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    for (int core = 0; core < cores && static_cast<int>(m_Loops.size()) < count; ++core) {
        if (CPU_ISSET(core, &own)) {
            continue;
        }
        const pid_t loop = fork();
        if (loop == 0) {
            // A loop never outlives the benchmark, however it ends.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // A parent that died before prctl took effect would send no death signal; a changed
            // parent id shows that.
            if (getppid() != parent) {
                _exit(0);
            }
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(core, &one);
            sched_setaffinity(0, sizeof one, &one);
            // Being volatile, the counter keeps the endless loop from being optimised away.
            volatile unsigned long spins = 0;
            for (;;) {
                spins = spins + 1;
            }
        }
        if (loop > 0) {
            m_Loops.push_back(loop);
            m_Cores += (m_Cores.empty() ? "" : ",") + std::to_string(core);
        }
    }
}

BusyLoops::~BusyLoops()
{
    for (const pid_t loop : m_Loops) {
        kill(loop, SIGKILL);
        waitpid(loop, nullptr, 0);
    }
}
