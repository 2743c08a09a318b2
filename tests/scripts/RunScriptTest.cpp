// run.sh says that it builds only when it does: the build's own output tells whether
// it did anything (the look at the source folders that every build takes first is
// nothing), an up-to-date program is started as it is, and a build that fails
// starts nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRunScript = fs::path(ONDRAVA_SOURCE_DIR) / "run.sh";

// A checkout holding run.sh, set-up scripts that do nothing, a configured build with a
// program that says it started, and a cmake first on PATH whose build prints the
// given output and ends with the given status.
class Checkout {
public:
    Checkout(const std::string& buildOutput, int buildStatus) {
        fs::copy_file(kRunScript, m_dir / "run.sh");
        const std::string dir = m_dir.Path().string();
        Executable("scripts/install-deps.sh", "#!/bin/sh\nexit 0\n");
        Executable("scripts/sample.sh", "#!/bin/sh\nexit 0\n");
        m_dir.Write("build/build.ninja", "");
        Executable("build/bin/ondrava", "#!/bin/sh\necho started\n");
        m_dir.Write("build-output", buildOutput);
        Executable("bin/cmake", "#!/bin/sh\ncat '" + dir + "/build-output'\nexit " + std::to_string(buildStatus) + "\n");
    }

    // Runs run.sh; its output, and in `status` its exit status.
    std::string Run(int& status) {
        const std::string command = "PATH='" + (m_dir / "bin").string() + "':\"$PATH\" bash '" +
                                    (m_dir / "run.sh").string() + "' > '" + (m_dir / "output").string() + "' 2>&1";
        status = std::system(command.c_str());
        return testsupport::ReadAll(m_dir / "output");
    }

private:
    void Executable(const std::string& name, const std::string& text) {
        fs::permissions(m_dir.Write(name, text), fs::perms::owner_all);
    }
    testsupport::TempDir m_dir;
};

TEST(RunScript, SaysBuildingOnlyWhenItBuilds) {
    constexpr const char* kBuilding =
        "run.sh: building the program into build/bin/ (the first time takes a while on a small machine)\n";
    constexpr const char* kUpToDate = "run.sh: the program in build/bin/ is up to date\n";
    struct Case {
        const char* name;
        std::string buildOutput;
        int buildStatus;
        std::string said;
        bool starts;
    };
    const Case cases[] = {
        {"up to date", "[0/2] Re-checking globbed directories...\nninja: no work to do.\n", 0, kUpToDate, true},
        {"a source changed",
         "[0/3] Re-checking globbed directories...\n[1/3] Building CXX object app/CMakeFiles/ondrava_app.dir/A.cpp.o\n"
         "[2/3] Linking CXX executable bin/ondrava\n",
         0,
         std::string(kBuilding) + "[1/3] Building CXX object app/CMakeFiles/ondrava_app.dir/A.cpp.o\n"
                                  "[2/3] Linking CXX executable bin/ondrava\n",
         true},
        {"a source added", "[0/2] Re-checking globbed directories...\n[1/2] Re-running CMake...\nninja: no work to do.\n",
         0, std::string(kBuilding) + "[1/2] Re-running CMake...\n", true},
        {"a compile error",
         "[0/2] Re-checking globbed directories...\n[1/2] Building CXX object a.o\nFAILED: a.o\n"
         "ninja: build stopped: subcommand failed.\n",
         1,
         std::string(kBuilding) + "[1/2] Building CXX object a.o\nFAILED: a.o\nninja: build stopped: subcommand failed.\n",
         false},
    };
    for (const Case& row : cases) {
        Checkout checkout(row.buildOutput, row.buildStatus);
        int status = -1;
        const std::string output = checkout.Run(status);
        // What it says of the build: after the package check, before the sample.
        const std::string checked = "run.sh: checking the Debian packages of scripts/packages.txt\n";
        const std::size_t start = output.find(checked);
        ASSERT_NE(start, std::string::npos) << row.name << "\n" << output;
        const std::size_t end = output.find("run.sh: making the sample", start);
        const std::size_t from = start + checked.size();
        EXPECT_EQ(output.substr(from, end == std::string::npos ? end : end - from), row.said) << row.name;
        EXPECT_EQ(output.find("started") != std::string::npos, row.starts) << row.name << "\n" << output;
        EXPECT_EQ(status == 0, row.starts) << row.name;
    }
}

}  // namespace
