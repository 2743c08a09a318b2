#pragma once
// Threads whose work someone may come to wait for later, but not yet, leave the
// processor to the threads someone waits for now (the window's, above all).
//
// RunThisThreadBehindOthers: work that no one waits for yet and that whoever needs it
// can do as well (figures read ahead of the report that will ask for them, the pages
// of mapped files warmed ahead of their readers). The calling thread, and the threads
// it starts from then on, take the processor only where those leave it free, so the
// window answers as quickly as without it.
//
// RunThisThreadAfterOthers: work done ahead that someone may come to wait for (the
// series of the tabs behind the one in front, read before their tabs are clicked). The
// calling thread takes a smaller share of the processor beside the program's main
// thread and those of its priority, whatever priority the program was started with,
// so that a click is handled at once while it works; unlike the idle class
// it still goes on while a busy machine leaves no processor free, and when the window
// waits for it, it has the processor the window leaves.
//
// A thread cannot take its place back: what someone waits for from the start runs on
// threads of normal priority.

namespace platform {

void RunThisThreadBehindOthers();
void RunThisThreadAfterOthers();

}  // namespace platform
