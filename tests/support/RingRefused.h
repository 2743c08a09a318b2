#pragma once
// Runs test code on a thread to which the system refuses an io_uring, as a kernel
// built without one refuses it (ENOSYS) or one whose io_uring_disabled setting or
// security policy keeps it from the process (EPERM). The refusal holds for that thread
// and the threads it starts, never for the rest of the test program.

#include <functional>

namespace testsupport {

// Runs `body` on a thread of its own whose io_uring setup fails with `error`, and
// waits for it. False when the system would not refuse it (nothing ran then).
bool RunWithRingRefused(int error, const std::function<void()>& body);

}  // namespace testsupport
