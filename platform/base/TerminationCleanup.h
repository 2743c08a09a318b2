#pragma once
// The end of the process by a user's or the session's signal (SIGTERM, SIGINT,
// SIGHUP) or by exit() while work is under way: what the work staged
// (StagedPath) is removed before the process goes. A signal is taken on a thread of
// the cleanup's own, which removes the staged entries and then ends the process by
// the same signal, as it would have ended without the cleanup; a second signal
// meanwhile ends it at once.

namespace platform {

// The name of the cleanup's thread.
inline constexpr char kCleanupThreadName[] = "end cleanup";

// Installs the cleanup for this process (again in a child made by fork). Returns once
// the cleanup's thread runs: a fork from then on never finds it starting.
void InstallTerminationCleanup();

}  // namespace platform
