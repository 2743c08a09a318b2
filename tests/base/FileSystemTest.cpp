#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/AtomicWriteBatch.h"
#include "platform/base/FileSystem.h"
#include "platform/base/Encoding.h"
#include "tests/support/StageNames.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::TempDir;

TEST(FileSystem, FindsNamesWithoutRegardToCasePreferringTheExactName) {
    TempDir dir;
    dir.Write("RecordInfo.CFG", "a");
    dir.Write("STATISTIC/Statistic.cfg", "b");
    auto found = platform::FindNoCase(dir.Path(), L"recordinfo.cfg");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->filename(), "RecordInfo.CFG");
    EXPECT_FALSE(platform::FindNoCase(dir.Path(), L"recordset.ini"));

    dir.Write("a.txt", "exact");
    dir.Write("A.TXT", "other");
    EXPECT_EQ(platform::FindNoCase(dir.Path(), L"A.TXT")->filename(), "A.TXT");

    const auto resolved = platform::ResolveNoCase(dir.Path(), L"statistic\\STATISTIC.CFG");
    EXPECT_EQ(testsupport::ReadAll(resolved), "b");
    // A missing part is kept as given, so the result names where the file would be.
    EXPECT_EQ(platform::ResolveNoCase(dir.Path(), L"Statistic/newfiles/x.dat"),
              dir.Path() / "STATISTIC" / "newfiles" / "x.dat");
}

TEST(FileSystem, ListsInNameOrderWithoutRegardToCase) {
    TempDir dir;
    for (const char* name : {"b", "A", "c", "B10", "a2"}) {
        dir.Write(name, "");
    }
    std::vector<std::string> names;
    for (const auto& entry : platform::ListSorted(dir.Path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "a2", "b", "B10", "c"}));
    EXPECT_TRUE(platform::ListSorted(dir.Path() / "missing").empty());
}

TEST(FileSystem, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
    TempDir dir;
    const auto file = dir.Write("Ondrava.ini", "old");
    ASSERT_TRUE(platform::AtomicWriteFile(file, "new contents"));
    EXPECT_EQ(*platform::ReadFileBytes(file), "new contents");
    EXPECT_EQ(platform::ListSorted(dir.Path()).size(), 1u);

    ASSERT_TRUE(platform::AtomicWriteFile(dir / "fresh.ini", ""));
    EXPECT_EQ(*platform::ReadFileBytes(dir / "fresh.ini"), "");
}

// A settings write killed at its rename leaves its temporary; the next write of the
// same file removes those of processes that have ended, and nothing else.
TEST(FileSystem, AtomicWriteRemovesTheTemporariesOfKilledWrites) {
    TempDir dir;
    const auto file = dir.Write("Ondrava.ini", "old");
    const std::string ended = testsupport::StageWriterText();
    const std::string running = "Ondrava.ini.tmp-" + testsupport::StageWriterText(::getpid()) + "-7";
    const std::vector<std::pair<std::string, bool>> entries = {
        {"Ondrava.ini.tmp-" + ended + "-3", false},  // its process is gone
        {running, true},                             // a write of this process may still run
        {"color.cfg.tmp-" + ended + "-3", true},     // another file's: its own write takes it
        {"Ondrava.ini.tmp-999999999-3", true},       // a user's file named like one
        {"Ondrava.ini.tmp-notes", true},         // not a name of ours
        {"Ondrava.ini.bak", true},
    };
    for (const auto& [name, kept] : entries) {
        dir.Write(name, "partial");
    }
    ASSERT_TRUE(platform::AtomicWriteFile(file, "new"));
    for (const auto& [name, kept] : entries) {
        EXPECT_EQ(std::filesystem::exists(dir / name), kept) << name;
    }
    EXPECT_EQ(*platform::ReadFileBytes(file), "new");
}

TEST(FileSystem, AtomicWriteKeepsLinksAndModes) {
    TempDir dir;
    // A settings file kept elsewhere and linked in: the link stays, its target changes.
    const auto target = dir.Write("elsewhere/Ondrava.ini", "old");
    const auto link = dir / "Ondrava.ini";
    std::filesystem::create_symlink(target, link);
    ASSERT_TRUE(platform::AtomicWriteFile(link, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(*platform::ReadFileBytes(target), "new");
    EXPECT_EQ(platform::ListSorted(target.parent_path()).size(), 1u);

    // A replaced file keeps its mode; a new one gets the usual mode under the umask.
    ::chmod(target.c_str(), 0640);
    ASSERT_TRUE(platform::AtomicWriteFile(target, "newer"));
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(platform::AtomicWriteFile(dir / "fresh.ini", "x"));
    ::umask(mask);
    ASSERT_EQ(::stat((dir / "fresh.ini").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
}

TEST(FileSystem, AtomicWriteRefusesReadOnlyTargetsAndMissingFolders) {
    TempDir dir;
    EXPECT_FALSE(platform::AtomicWriteFile(dir / "no/such/folder.ini", "x"));
    const auto file = dir.Write("locked.ini", "keep");
    ::chmod(file.c_str(), 0444);
    if (::access(file.c_str(), W_OK) == 0) {
        GTEST_SKIP() << "running with rights that ignore file modes";
    }
    EXPECT_FALSE(platform::AtomicWriteFile(file, "lost"));
    EXPECT_EQ(*platform::ReadFileBytes(file), "keep");
}

// Files written together from several threads, flushed once: until the commit each
// file is its old self, beside a stage of its new contents; after it, each is whole
// and no stage is left. A batch that goes without a commit leaves the old files and
// no stage; one whose folder went names the file it could not place.
TEST(FileSystem, AWriteBatchPutsEveryFileInPlaceOnlyAtItsCommit) {
    TempDir dir;
    const std::vector<std::filesystem::path> files = {dir.Write("a.png", "old a"), dir / "b.png", dir / "c.png"};
    {
        platform::AtomicWriteBatch batch;
        std::vector<std::thread> writers;
        for (const std::filesystem::path& file : files) {
            writers.emplace_back([&batch, file] { EXPECT_TRUE(batch.Stage(file, "new " + file.filename().string())); });
        }
        for (std::thread& writer : writers) {
            writer.join();
        }
        EXPECT_EQ(*platform::ReadFileBytes(files[0]), "old a");
        EXPECT_FALSE(std::filesystem::exists(files[1]));
        EXPECT_EQ(platform::ListSorted(dir.Path()).size(), 4u) << "the old file and three stages";
        // Each stage is whole on the disk once staged: the commit only renames.
        std::vector<std::string> staged;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(dir.Path())) {
            if (entry.path() != files[0]) {
                staged.push_back(*platform::ReadFileBytes(entry.path()));
            }
        }
        std::sort(staged.begin(), staged.end());
        EXPECT_EQ(staged, (std::vector<std::string>{"new a.png", "new b.png", "new c.png"}));
        EXPECT_EQ(batch.Commit(), 3u);
        EXPECT_TRUE(batch.NotPlaced().empty());
    }
    for (const std::filesystem::path& file : files) {
        EXPECT_EQ(*platform::ReadFileBytes(file), "new " + file.filename().string());
    }
    EXPECT_EQ(platform::ListSorted(dir.Path()).size(), 3u);

    {
        platform::AtomicWriteBatch abandoned;
        ASSERT_TRUE(abandoned.Stage(files[0], "never"));
    }
    EXPECT_EQ(*platform::ReadFileBytes(files[0]), "new a.png");
    EXPECT_EQ(platform::ListSorted(dir.Path()).size(), 3u) << "no stage left";

    const std::filesystem::path gone = dir / "gone";
    std::filesystem::create_directory(gone);
    platform::AtomicWriteBatch batch;
    ASSERT_TRUE(batch.Stage(files[1], "newer"));
    ASSERT_TRUE(batch.Stage(gone / "d.png", "d"));
    std::filesystem::remove_all(gone);
    EXPECT_EQ(batch.Commit(), 1u);
    EXPECT_EQ(batch.NotPlaced(), gone / "d.png");
    EXPECT_EQ(*platform::ReadFileBytes(files[1]), "newer");
}

// A batch's files written over the stages killed writes of them left: the commit
// removes those of each file in its folder whose writer is gone, and leaves the rest: a running writer's, other files', those of a name
// written in another folder, and names not of our form.
TEST(FileSystem, AWriteBatchRemovesTheLeftoversOfItsFilesAtItsCommit) {
    TempDir dir;
    const std::string ended = testsupport::StageWriterText();
    const std::string running = testsupport::StageWriterText(::getpid());
    const std::vector<std::pair<std::string, bool>> entries = {
        {"a.png.tmp-" + ended + "-3", false},
        {"b.png.tmp-" + ended + "-0", false},
        {"sub/c.png.tmp-" + ended + "-1", false},
        {"a.png.tmp-" + running + "-7", true},   // a write of this process may still run
        {"d.png.tmp-" + ended + "-3", true},     // a file the batch does not write
        {"c.png.tmp-" + ended + "-2", true},     // c.png is written in sub/, not here
        {"sub/a.png.tmp-" + ended + "-2", true},
        {"a.png.tmp-999999999-3", true},         // a user's file named like one
        {"b.png.bak", true},
    };
    for (const auto& [name, kept] : entries) {
        dir.Write(name, "partial");
    }
    platform::AtomicWriteBatch batch;
    for (const std::filesystem::path& file : {dir / "a.png", dir / "b.png", dir / "sub" / "c.png"}) {
        ASSERT_TRUE(batch.Stage(file, "new"));
    }
    for (const auto& [name, kept] : entries) {
        EXPECT_TRUE(std::filesystem::exists(dir / name)) << name << " stays until the commit";
    }
    EXPECT_EQ(batch.Commit(), 3u);
    for (const auto& [name, kept] : entries) {
        EXPECT_EQ(std::filesystem::exists(dir / name), kept) << name;
    }
    EXPECT_EQ(*platform::ReadFileBytes(dir / "sub" / "c.png"), "new");
}

}  // namespace
