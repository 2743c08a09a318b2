// run.sh says that it builds only when it does: ninja's dry run tells whether the
// program is out of date, and an up-to-date program is started without a build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRunScript = fs::path(ONDRAVA_SOURCE_DIR) / "run.sh";

// A checkout holding run.sh, set-up scripts that do nothing, a configured build with a
// program that says it started, and a cmake first on PATH whose dry run answers as
// given and which notes every build it is asked for.
class Checkout {
public:
    explicit Checkout(const std::string& dryRun) {
        fs::copy_file(kRunScript, m_dir / "run.sh");
        const std::string dir = m_dir.Path().string();
        Executable("scripts/install-deps.sh", "#!/bin/sh\nexit 0\n");
        Executable("scripts/sample.sh", "#!/bin/sh\nexit 0\n");
        m_dir.Write("build/build.ninja", "");
        Executable("build/bin/ondrava", "#!/bin/sh\necho started\n");
        m_dir.Write("dry-run", dryRun);
        Executable("bin/cmake", "#!/bin/sh\nfor word; do [ \"$word\" = -n ] && exec cat '" + dir +
                                    "/dry-run'; done\necho \"cmake $*\" >> '" + dir + "/builds'\n");
    }

    // Runs run.sh; its output.
    std::string Run() {
        const std::string command = "PATH='" + (m_dir / "bin").string() + "':\"$PATH\" bash '" +
                                    (m_dir / "run.sh").string() + "' > '" + (m_dir / "output").string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return testsupport::ReadAll(m_dir / "output");
    }
    bool Built() const { return fs::exists(m_dir / "builds"); }

private:
    void Executable(const std::string& name, const std::string& text) {
        fs::permissions(m_dir.Write(name, text), fs::perms::owner_all);
    }
    testsupport::TempDir m_dir;
};

TEST(RunScript, SaysBuildingOnlyWhenItBuilds) {
    struct Case {
        const char* name;
        std::string dryRun;
        bool builds;
    };
    const Case cases[] = {
        {"up to date", "[0/1] Re-checking globbed directories...\nninja: no work to do.\n", false},
        {"a source changed", "[1/2] Building CXX object app/CMakeFiles/ondrava_app.dir/MainFrame.cpp.o\n"
                             "[2/2] Linking CXX executable bin/ondrava\n", true},
        {"the build files changed", "[0/2] Re-checking globbed directories...\n[1/2] Re-running CMake...\n", true},
    };
    for (const Case& row : cases) {
        Checkout checkout(row.dryRun);
        const std::string output = checkout.Run();
        EXPECT_EQ(output.find("run.sh: building") != std::string::npos, row.builds) << row.name << "\n" << output;
        EXPECT_EQ(output.find("up to date") != std::string::npos, !row.builds) << row.name << "\n" << output;
        EXPECT_EQ(checkout.Built(), row.builds) << row.name;
        EXPECT_NE(output.find("started"), std::string::npos) << row.name << ": the program starts";
    }
}

}  // namespace
