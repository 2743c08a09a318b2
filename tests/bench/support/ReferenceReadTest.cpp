// The reads the benchmarks' figures stand beside read every file they are given, or
// say why not: a cat over more paths than one program's arguments take, which the
// system refuses to start, once passed for a read of nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "bench/support/ReferenceRead.h"
#include "tests/support/TempDir.h"

namespace {

// More paths than the system lets one program's arguments take, twice over: one file
// of a long path (folders of long names) given again and again.
std::vector<std::string> ManyPaths(const testsupport::TempDir& folder)
{
    const std::string name(200, 'n');
    const std::string file = folder.Write(name + "/" + name + "/" + name + "/" + name + ".data", "block").string();
    const long room = sysconf(_SC_ARG_MAX);
    return std::vector<std::string>(static_cast<std::size_t>(2 * room) / file.size() + 1, file);
}

TEST(ReferenceRead, CatReadsMorePathsThanOneProgramTakesAndFailsOnTheLastOfThem)
{
    const testsupport::TempDir folder;
    std::vector<std::string> paths = ManyPaths(folder);
    EXPECT_EQ(CatFiles(paths), std::nullopt);

    const std::string missing = (folder / "missing.data").string();
    paths.push_back(missing);
    const ReadFault fault = CatFiles(paths);
    ASSERT_TRUE(fault.has_value()) << "a missing file after " << paths.size() - 1 << " others passed";
    EXPECT_NE(fault->find(missing), std::string::npos) << *fault;
}

TEST(ReferenceRead, AFileThatCannotBeReadWholeIsTheFaultOfEitherRead)
{
    const testsupport::TempDir folder;
    const std::string good = folder.Write("good.data", std::string(10000, 'x')).string();
    const std::string second = folder.Write("second.data", std::string(300, 'y')).string();
    folder.Write("sub/inside.data", "z");
    struct Case {
        const char* row;
        std::string bad;
    };
    const Case cases[] = {
        {"a file that is not there", (folder / "gone.data").string()},
        {"a folder in a file's place", (folder / "sub").string()},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> files{good, c.bad, second};
        const ReadFault cat = CatFiles(files);
        ASSERT_TRUE(cat.has_value()) << c.row << ": cat passed";
        EXPECT_NE(cat->find(c.bad), std::string::npos) << c.row << ": " << *cat;
        std::vector<char> buffer;
        const ReadFault plain = ReadFilesInto(files, buffer);
        ASSERT_TRUE(plain.has_value()) << c.row << ": the plain read passed";
        EXPECT_NE(plain->find(c.bad), std::string::npos) << c.row << ": " << *plain;
    }

    std::vector<char> buffer;
    std::uint64_t bytes = 0;
    EXPECT_EQ(ReadFilesInto({good, second}, buffer, &bytes), std::nullopt);
    EXPECT_EQ(bytes, 10300u);
    EXPECT_EQ(CatFiles({good, second}), std::nullopt);
}

TEST(ReferenceRead, ATimedReferenceThatFailedOnceShowsTheFaultAndNoFigure)
{
    TimedReference cat("cat of the block files");
    cat.Run([] { return ReadFault(); });
    cat.Add(12.5, std::nullopt);
    EXPECT_FALSE(cat.Failed());
    EXPECT_NE(cat.Status().find("read whole"), std::string::npos) << cat.Status();

    cat.Add(3.0, "cat ended with status 1: cat: x: No such file or directory");
    cat.Add(1.0, std::nullopt);
    EXPECT_TRUE(cat.Failed());
    EXPECT_EQ(cat.Status(), "cat of the block files FAILED: cat ended with status 1: cat: x: No such file or directory");
    EXPECT_EQ(TimedReference("cat").Status(), "cat FAILED: not run");
}

}  // namespace
