#pragma once
// Each test executable runs with its own program folder (ONDRAVA_PROGRAM_DIR, set by
// CTest). PrepareProgramFolder fills it afresh with the resource files the build put
// into build/bin (languages, itemInfo.ini, ...), so tests read the shipped resources
// without sharing or changing the real program folder; the language list is the
// source tree's, with no language chosen. A test that starts the built program itself
// starts it from a copy made by CopyProgramFolder, whose folder the program then
// takes as its own: nothing a run writes lands in build/bin.

#include <filesystem>

namespace testsupport {

// Whether a copy of the program folder holds the build's programs.
enum class Programs { LeftOut, Included };

// Empties `folder` and makes it a copy of the build's program folder as the build
// leaves it: its resource files copied (not the settings, log or dumps of a run), its
// shared libraries linked, and with Programs::Included its programs too, as hard
// links where the disk allows (else copies), so that a program started from there
// finds its folder there. The language list is the one that ships. Returns the folder.
std::filesystem::path CopyProgramFolder(const std::filesystem::path& folder, Programs programs);

// The test program folder filled as a copy without the programs. Returns the folder.
std::filesystem::path PrepareProgramFolder();

// The build's own program folder (build/bin).
std::filesystem::path BuildProgramFolder();

}  // namespace testsupport
