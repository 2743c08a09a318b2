#pragma once
// Work that no one waits for yet (figures read ahead of the report that will ask for
// them, the pages of mapped files warmed ahead of their readers) runs behind the
// program's other threads: the calling thread, and the threads it starts from then
// on, take the processor only where those leave it free, so the window answers as
// quickly as without it. A thread cannot take its place back: what someone waits for
// runs on threads of normal priority.

namespace platform {

void RunThisThreadBehindOthers();

}  // namespace platform
