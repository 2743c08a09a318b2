/*
 * Starts this same test executable again as a child on a separate desktop, waits for it, and
 * judges it by its exit status and its log. The log folder is declared first, so it outlives the
 * desktop and the child. The fatal checks return at once, so no child starts without a desktop or
 * a program folder.
 */
#include "tests/ui/DesktopRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <optional>
#include <regex>
#include <string>

#include "tests/journey/ChildProcess.h"
#include "tests/journey/Desktop.h"
#include "tests/support/TempDir.h"

namespace uitest {

void RunUnderAWindowManager(int width, int height, const std::string& filter, const std::string& folderSuffix,
                            const std::vector<std::string>& environment) {
    const testsupport::TempDir logs;
    // The desktop's error handler is for its own connection's questions; the toolkit's
    // handles the toolkit's connection, as before.
    const XErrorHandler toolkits = XSetErrorHandler(nullptr);
    // Xlib tells the current handler only in exchange for a new one, so it is put straight back.
    XSetErrorHandler(toolkits);
    std::optional<journey::Desktop> desktop;
    try {
        desktop.emplace(width, height, logs.Path());
    } catch (const std::exception& problem) {
        XSetErrorHandler(toolkits);
        FAIL() << problem.what();
    }
    XSetErrorHandler(toolkits);
    const char* folder = std::getenv("ONDRAVA_PROGRAM_DIR");
    ASSERT_NE(folder, nullptr);
    std::vector<std::string> entries{"DISPLAY=" + desktop->DisplayName(),
                                     "ONDRAVA_PROGRAM_DIR=" + std::string(folder) + folderSuffix};
    entries.insert(entries.end(), environment.begin(), environment.end());
    journey::ChildProcess run("/proc/self/exe", {"--gtest_filter=" + filter}, entries, logs.Path() / "run.log");
    const std::optional<int> status = run.WaitForExit(std::chrono::minutes(5));
    const std::string output = testsupport::ReadAll(logs.Path() / "run.log");
    EXPECT_EQ(status, std::optional<int>(0)) << output;
    // A filter that names no test passes having run nothing.
    static const std::regex ran(R"(\[==========\] (\d+) tests? from .* ran\.)");
    // A summary such as "[==========] 3 tests from 1 test suite ran." yields 3; a count of 0, or
    // no summary, fails.
    std::smatch count;
    EXPECT_TRUE(std::regex_search(output, count, ran) && std::stoi(count[1].str()) > 0)
        << "no test is named " << filter << "\n" << output;
}

}  // namespace uitest
