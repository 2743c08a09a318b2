// A download's stage: the target's files change only on commit, and then only those
// the download brings; the user's other files and folders stay; a dropped stage
// leaves nothing of its own behind; what is made takes the user's umask.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <fstream>

#include "device/StagedFolder.h"
#include "platform/net/NetErrors.h"
#include "tests/device/DeviceTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

void WriteStaged(const CStagedFolder& stage, const std::string& relative, const std::string& bytes) {
    fs::create_directories((stage.Path() / relative).parent_path());
    std::ofstream(stage.Path() / relative) << bytes;
}

unsigned ModeOf(const fs::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// The umask of the process while it lives.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : m_before(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_before); }

private:
    mode_t m_before;
};

TEST(StagedFolder, CommitReplacesTheFilesItBringsAndKeepsEveryOther) {
    testsupport::TempDir dir;
    dir.Write("dl/rec/notes.txt", "mine");
    dir.Write("dl/rec/data.bin", "old");
    dir.Write("dl/rec/Snapshot/mine.bmp", "mine too");
    {
        CStagedFolder stage(dir / "dl/rec");
        ASSERT_EQ(0, stage.Error());
        EXPECT_EQ(dir.Path() / "dl", stage.Path().parent_path()) << "beside the target";
        WriteStaged(stage, "data.bin", "new");
        WriteStaged(stage, "Snapshot/SCR_0001.bmp", "shot");
        WriteStaged(stage, "Statistic/001/statistic1.data", "values");
        EXPECT_EQ(std::vector<fs::path>{"data.bin"}, stage.Replaced());
        EXPECT_EQ("old", testsupport::ReadAll(dir / "dl/rec/data.bin")) << "whole until the new copy is in place";
        ASSERT_EQ(0, stage.Commit());
    }
    EXPECT_EQ((std::vector<std::string>{"rec", "rec/Snapshot", "rec/Snapshot/SCR_0001.bmp", "rec/Snapshot/mine.bmp",
                                        "rec/Statistic", "rec/Statistic/001", "rec/Statistic/001/statistic1.data",
                                        "rec/data.bin", "rec/notes.txt"}),
              devicetest::TreeListing(dir / "dl"));
    EXPECT_EQ("new", testsupport::ReadAll(dir / "dl/rec/data.bin"));
    EXPECT_EQ("mine", testsupport::ReadAll(dir / "dl/rec/notes.txt"));
}

// A folder of the user's where the download brings a file, or a file where it brings
// a folder, is not replaced: the commit fails naming it, and it stays with all it holds.
TEST(StagedFolder, AnEntryOfAnotherKindInTheWayStaysAndIsNamed) {
    struct Case {
        const char* row;
        const char* mine;     // the user's file in the way
        const char* brought;  // the download's file
        const char* failed;   // what the failure names, below the target
        int error;
    };
    const Case cases[] = {
        {"a folder where a file goes", "data.bin/inside.txt", "data.bin", "data.bin", net::ErrorFromErrno(EISDIR)},
        {"a file where a folder goes", "Statistic", "Statistic/001.data", "Statistic", net::ErrorFromErrno(ENOTDIR)},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        dir.Write(std::string("dl/rec/") + c.mine, "mine");
        const std::vector<std::string> before = devicetest::TreeListing(dir / "dl");
        {
            CStagedFolder stage(dir / "dl/rec");
            WriteStaged(stage, c.brought, "new");
            EXPECT_EQ(c.error, stage.Commit()) << c.row;
            EXPECT_EQ(dir / "dl/rec" / c.failed, stage.FailedPath()) << c.row;
        }
        EXPECT_EQ(before, devicetest::TreeListing(dir / "dl")) << c.row;
        EXPECT_EQ("mine", testsupport::ReadAll(dir / "dl/rec" / c.mine)) << c.row;
    }
}

// A record's folder that is a link onto another disk (a tmpfs here) takes the files
// there, the user's own staying beside them, and no stage is left on either disk.
TEST(StagedFolder, AFolderThatIsALinkOntoAnotherDiskTakesTheFiles) {
    if (!fs::is_directory("/dev/shm")) {
        GTEST_SKIP() << "no tmpfs at /dev/shm";
    }
    testsupport::TempDir dir;
    const fs::path elsewhere = fs::path("/dev/shm") / dir.Path().filename();
    fs::create_directories(elsewhere / "rec");
    std::ofstream(elsewhere / "rec/notes.txt") << "mine";
    fs::create_directories(dir / "dl");
    fs::create_directory_symlink(elsewhere / "rec", dir / "dl/rec");
    int committed = -1;
    {
        CStagedFolder stage(dir / "dl/rec");
        ASSERT_EQ(0, stage.Error());
        WriteStaged(stage, "data.bin", "new");
        committed = stage.Commit();
    }
    const std::vector<std::string> there = devicetest::TreeListing(elsewhere);
    std::vector<std::string> here;
    for (const auto& entry : fs::directory_iterator(dir / "dl")) {
        here.push_back(entry.path().filename().string());
    }
    fs::remove_all(elsewhere);
    EXPECT_EQ(0, committed);
    EXPECT_EQ((std::vector<std::string>{"rec", "rec/data.bin", "rec/notes.txt"}), there);
    EXPECT_EQ(std::vector<std::string>{"rec"}, here);
}

TEST(StagedFolder, ADroppedStageRemovesOnlyItselfAndTheParentsItMade) {
    testsupport::TempDir dir;
    dir.Write("dl/rec/Board1/keep.txt", "earlier");
    {
        CStagedFolder stage(dir / "dl/rec/Board2");
        ASSERT_EQ(0, stage.Error());
        std::ofstream(stage.Path() / "partial.bin") << "half";
    }
    EXPECT_EQ((std::vector<std::string>{"rec", "rec/Board1", "rec/Board1/keep.txt"}),
              devicetest::TreeListing(dir / "dl"));
    {
        CStagedFolder stage(dir / "dl/new/Board1");
        ASSERT_EQ(0, stage.Error());
    }
    EXPECT_FALSE(fs::exists(dir / "dl/new")) << "a parent made for the stage goes with it";
}

// The record's folder, the parents made for it and the folders inside it are made as
// the user makes folders: with the umask, never for the owner alone.
TEST(StagedFolder, FoldersMadeTakeTheUsersUmask) {
    struct Case {
        mode_t umask;
        unsigned folder;
    };
    const Case cases[] = {{022, 0755}, {027, 0750}, {002, 0775}};
    for (const Case& c : cases) {
        const UmaskScope scope(c.umask);
        testsupport::TempDir dir;
        {
            CStagedFolder stage(dir / "dl/rec/Board1");
            ASSERT_EQ(0, stage.Error());
            EXPECT_EQ(c.folder, ModeOf(stage.Path())) << std::oct << c.umask;
            WriteStaged(stage, "Statistic/001.data", "values");
            ASSERT_EQ(0, stage.Commit());
        }
        for (const char* folder : {"dl", "dl/rec", "dl/rec/Board1"}) {
            EXPECT_EQ(c.folder, ModeOf(dir / folder)) << folder << " with umask " << std::oct << c.umask;
        }
    }
}

}  // namespace
