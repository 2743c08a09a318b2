// The check that ends every test run: the program folder recorded before the run is
// compared after it, and each entry added, removed or changed (in its contents, its
// size, a link's target) is named; a folder left as it was passes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCheckScript = fs::path(ONDRAVA_SOURCE_DIR) / "tests" / "support" / "program-folder-check.sh";

// Runs the check in the mode on the scratch's folder "bin"; its exit status, and its
// error output in `said`.
int RunCheck(const testsupport::TempDir& scratch, const char* mode, std::string& said) {
    const std::string command = "sh '" + kCheckScript.string() + "' " + mode + " '" + (scratch / "bin").string() +
                                "' '" + (scratch / "record").string() + "' 2> '" + (scratch / "said").string() + "'";
    const int status = std::system(command.c_str());
    said = testsupport::ReadAll(scratch / "said");
    return status;
}

TEST(ProgramFolderCheck, NamesEachEntryTheRunChanged) {
    struct Case {
        const char* name;
        std::function<void(const testsupport::TempDir&)> change;
        std::string said;  // after the first line; empty: the check passes
    };
    const Case cases[] = {
        {"nothing changed", [](const testsupport::TempDir&) {}, ""},
        {"the language list chosen again",
         [](const testsupport::TempDir& d) { d.Write("bin/Language/Language.xml", "<list selectedId=\"1\"/>"); },
         "Language/Language.xml (changed)\n"},
        {"settings and a log written, a folder made",
         [](const testsupport::TempDir& d) {
             d.Write("bin/Ondrava.ini", "[Position]\n");
             d.Write("bin/OndravaLog.log", "");
             fs::create_directory(d / "bin/dumps");
         },
         "Ondrava.ini (added)\nOndravaLog.log (added)\ndumps/ (added)\n"},
        {"a picture removed, a library linked elsewhere",
         [](const testsupport::TempDir& d) {
             fs::remove(d / "bin/Pictures/4132.png");
             fs::remove(d / "bin/libzv.so");
             fs::create_symlink("elsewhere.so", d / "bin/libzv.so");
         },
         "Pictures/4132.png (removed)\nlibzv.so (changed)\n"},
        {"a file of the same size with other bytes", [](const testsupport::TempDir& d) { d.Write("bin/color.cfg", "B"); },
         "color.cfg (changed)\n"},
    };
    for (const Case& row : cases) {
        const testsupport::TempDir scratch;
        scratch.Write("bin/Language/Language.xml", "<list/>");
        scratch.Write("bin/Pictures/4132.png", "png");
        scratch.Write("bin/color.cfg", "A");
        fs::create_symlink("libzv.so.1", scratch / "bin/libzv.so");
        std::string said;
        ASSERT_EQ(RunCheck(scratch, "record", said), 0) << row.name << ": " << said;
        row.change(scratch);
        const int status = RunCheck(scratch, "compare", said);
        EXPECT_EQ(status == 0, row.said.empty()) << row.name;
        const std::string heading = "the tests changed the program folder " + (scratch / "bin").string() + ":\n";
        EXPECT_EQ(said, row.said.empty() ? "" : heading + row.said) << row.name;
    }
}

}  // namespace
