#pragma once
// A file whose permission bits refuse it to its reader. Root reads every file
// whatever its bits say, so a test that wants the refusal as a user meets it runs
// the reader in a process of its own (a death test's) that has become a user
// without rights of its own first.

#include <filesystem>

namespace testsupport {

// Takes every permission from `file` and lets everyone search and list each folder
// from `root` down to it, so that another user finds the file and may not read it.
void DenyReading(const std::filesystem::path& root, const std::filesystem::path& file);

// Makes this process a user without rights of its own ("nobody") when it runs as
// root, whom the permission bits do stop. There is no way back: only in a process
// of its own. False when it could not.
bool BecomeUserWithoutRights();

}  // namespace testsupport
