#pragma once
// The cores the calling thread may run on: those of its affinity mask (a process
// pinned to two cores of eight has two), not the machine's count. Work split over
// more threads than this only waits its turn.

namespace platform {

unsigned UsableCores();

}  // namespace platform
