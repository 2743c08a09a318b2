#pragma once
// A test executable whose tests read the program folder fills it once, before any of
// them runs (and before any writes to the log, which is opened once per process).

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

namespace testsupport {

// Registers the environment that fills the program folder (PrepareProgramFolder);
// `then`, when given, runs after with the folder: what an area loads once, as the
// program does at start. For a namespace-scope variable of a test support file.
::testing::Environment* AddProgramFolderEnvironment(std::function<void(const std::filesystem::path&)> then = {});

}  // namespace testsupport
