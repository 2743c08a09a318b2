// A benchmark's scratch folder goes when the benchmark ends, also when a signal ends
// it: a timed-out run, Ctrl-C or kill -9 leaves nothing in the temporary folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "bench/support/ScratchFolder.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Polls every 20 ms instead of looking once, since after SIGKILL the benchmark can run no code of
// its own and the folder may outlast the process for a while. False comes only from a look that
// still finds the folder once the limit is past.
bool GoneWithin(const fs::path& folder, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (fs::exists(folder)) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(ScratchFolder, GoesWhenTheBenchmarkEndsEvenBySignal)
{
    testsupport::TempDir base;
    struct Case {
        const char* row;
        int signal;  // 0: the benchmark ends on its own
    };
    const Case cases[] = {{"ends on its own", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGKILL", SIGKILL}};
    for (const Case& c : cases) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t benchmark = fork();
        ASSERT_GE(benchmark, 0);
        if (benchmark == 0) {
            close(ready[0]);
            {
                // The inner block ends the folder's lifetime before _exit, which runs no
                // destructors.
                const ScratchFolder scratch(base.Path(), "bench");
                std::ofstream(scratch.Path() / "data.bin") << std::string(1 << 16, 'x');
                // Sent after the file stream is closed, so the byte tells the parent that folder
                // and data are in place.
                const bool told = write(ready[1], "1", 1) == 1;
                if (c.signal != 0 && told) {
                    pause();
                }
            }
            _exit(0);
        }
        // With its own write end open, the parent would wait below for a child that died early
        // instead of reading end of file.
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << c.row;
        close(ready[0]);
        const fs::path folder = base.Path() / ("bench-" + std::to_string(benchmark));
        if (c.signal != 0) {
            // Only for the signal rows: a child that ends on its own may have removed the folder
            // by now.
            EXPECT_TRUE(fs::exists(folder / "data.bin")) << c.row;
            kill(benchmark, c.signal);
        }
        int status = 0;
        ASSERT_EQ(waitpid(benchmark, &status, 0), benchmark) << c.row;
        EXPECT_TRUE(GoneWithin(folder, std::chrono::seconds(20))) << c.row << ": " << folder << " is still there";
    }
}

}  // namespace
