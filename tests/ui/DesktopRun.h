#pragma once
// Tests run again under a window manager, as a user always has one: in a process of
// their own on a desktop with openbox (the journey's), where the manager's own
// placement, grabs and focus changes stand between the hand and the windows.

#include <string>
#include <vector>

namespace uitest {

// Runs the tests the filter names in a process of this test program on a desktop of
// that size; a test failure, with the run's output, unless there is at least one and
// they all pass. The process gets a program folder of its own, named after the
// folder's suffix, and the environment entries ("NAME=value") beside it.
void RunUnderAWindowManager(int width, int height, const std::string& filter, const std::string& folderSuffix,
                            const std::vector<std::string>& environment = {});

}  // namespace uitest
