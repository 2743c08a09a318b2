#pragma once
// What the process's heap holds free goes back to the system: after a job of many
// threads and many small blocks (a report over thousands of records), the memory
// the job took and gave back would otherwise stay the process's own, in the heaps of
// the threads that took it, between the blocks still in use.

namespace platform {

void ReturnFreedMemory();

}  // namespace platform
