// What killed runs left where the program meets a folder. The stages' names: each
// kind's name is read back as it was made, with its writer's process and host, boot
// and namespace, and older versions' names are still read as theirs. The cleanup:
// every kind of stage whose writer this host knows to be gone goes; those of a
// process still running, of another host, boot or namespace, of another user's
// running process, or on a network share stay, and so does every name that is not
// one of ours, or not of the kind (file or folder) ours are.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/LocalFileSystem.h"
#include "platform/base/StaleTemporaries.h"
#include "tests/support/ReadDenied.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::FolderOwner;
using platform::ParseStageName;
using platform::StageKind;
using platform::StageOrigin;
using platform::StageWriter;

constexpr std::int64_t kProcessNoneHas = 999999999;

// Every kind's stage as its writer would leave it in a folder.
struct StageSample {
    StageKind kind;
    const char* target;
    const char* tail;
    bool folder;
};
const StageSample kStageSamples[] = {
    {StageKind::ReportDocument, "", "0badcafe", false},
    {StageKind::Table, "", "4", false},
    {StageKind::ReportStage, "K7700_0301_2026-03-01", "0", true},
    {StageKind::Conversion, "newfiles", "a1B2c3", true},
    {StageKind::Replacement, "statistic.cfg", "3", false},
};

fs::path LeaveStage(const testsupport::TempDir& dir, const StageSample& sample, const StageWriter& writer)
{
    const std::string name = platform::MakeStageName(sample.kind, sample.target, sample.tail, writer);
    if (sample.folder) {
        dir.Write(name + "/ESIN_VRMS.data", "values");
    } else {
        dir.Write(name, "partial");
    }
    return dir / name;
}

// This process's origin with one part changed.
StageOrigin OriginWith(void (*change)(StageOrigin&))
{
    StageOrigin origin = *platform::ThisStageWriter().origin;
    change(origin);
    return origin;
}

bool SafeOnSharesAndFat(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' ||
           c == '~' || c == '_';
}

TEST(StageName, EachKindsNameIsReadBackWithItsWriter)
{
    const std::vector<StageWriter> writers = {platform::ThisStageWriter(),
                                              {kProcessNoneHas, OriginWith([](StageOrigin& o) { o.host ^= 0x5a5a; })}};
    for (const StageSample& sample : kStageSamples) {
        for (const StageWriter& writer : writers) {
            const std::string name = platform::MakeStageName(sample.kind, sample.target, sample.tail, writer);
            SCOPED_TRACE(name);
            EXPECT_TRUE(std::all_of(name.begin(), name.end(), SafeOnSharesAndFat));
            const auto parts = ParseStageName(name, sample.folder);
            ASSERT_TRUE(parts.has_value());
            EXPECT_EQ(parts->kind, sample.kind);
            EXPECT_EQ(parts->target, platform::StageKindOf(sample.kind).named ? sample.target : "");
            EXPECT_EQ(parts->writer.process, writer.process);
            EXPECT_EQ(parts->writer.origin, writer.origin);
            // A file of a folder kind's name, or a folder of a file kind's, is not that kind.
            const auto otherEntry = ParseStageName(name, !sample.folder);
            EXPECT_TRUE(!otherEntry || otherEntry->kind != sample.kind);
        }
    }
}

TEST(StageName, OlderVersionsNamesAreReadAndOthersAreNot)
{
    struct Case {
        const char* name;
        bool folder;
        bool ours;
        StageKind kind;
        std::int64_t process;
    };
    const Case cases[] = {
        {".~ZVRtf0badcafe.tmp", false, true, StageKind::ReportDocument, 0},
        {".~ZVRtf4242-0badcafe.tmp", false, true, StageKind::ReportDocument, 4242},
        {".~Tabulist4242-4.tmp", false, true, StageKind::Table, 4242},
        {".K7700.tmp-4242-0", true, true, StageKind::ReportStage, 4242},
        {".newfiles.converting-Xy12Zq", true, true, StageKind::Conversion, 0},
        {".newfiles.converting-4242-Xy12Zq", true, true, StageKind::Conversion, 4242},
        {"statistic.cfg.tmp-4242-3", false, true, StageKind::Replacement, 4242},
        {"notes.tmp-draft", false, false, {}, 0},
        {"report.tmp-4242", false, false, {}, 0},
        {".~Tabulistx-1.tmp", false, false, {}, 0},
        {".~Tabulist4.tmp", false, false, {}, 0},
        {".~ZVRtf4242-0badcafe-0badcafe.tmp", false, false, {}, 0},  // no origin of 16 digits
        {".newfiles.converting-notes", true, false, {}, 0},
        {".newfiles.converting-4242-0123456789abcdef-a1B2c", true, false, {}, 0},
        {".K7700.tmp-4242-0.png", false, false, {}, 0},
        {"statistic.cfg.tmp-0-3", false, false, {}, 0},
    };
    for (const Case& row : cases) {
        const auto parts = ParseStageName(row.name, row.folder);
        ASSERT_EQ(parts.has_value(), row.ours) << row.name;
        if (parts) {
            EXPECT_EQ(parts->kind, row.kind) << row.name;
            EXPECT_EQ(parts->writer.process, row.process) << row.name;
            EXPECT_FALSE(parts->writer.origin.has_value()) << row.name;
        }
    }
}

// A stage's writer is gone only where this host knows it: on a local file system, of
// this host, and of an earlier boot or of this boot and namespace with a process
// number no process has.
TEST(StageName, AWriterIsGoneOnlyWhereThisHostKnowsIt)
{
    const StageOrigin here = *platform::ThisStageWriter().origin;
    const StageOrigin otherHost = OriginWith([](StageOrigin& o) { o.host ^= 1; });
    const StageOrigin otherBoot = OriginWith([](StageOrigin& o) { o.boot ^= 1; });
    const StageOrigin otherNamespace = OriginWith([](StageOrigin& o) { o.pidNamespace ^= 1; });
    const StageOrigin unknownBoot = OriginWith([](StageOrigin& o) { o.boot = 0; });
    const std::int64_t running = ::getpid();
    struct Case {
        const char* row;
        StageWriter writer;
        bool local;
        bool gone;
    };
    const Case cases[] = {
        {"this host, an ended process", {kProcessNoneHas, here}, true, true},
        {"this host, a running process", {running, here}, true, false},
        {"this host on a network share", {kProcessNoneHas, here}, false, false},
        {"another host", {kProcessNoneHas, otherHost}, true, false},
        {"another host, a running number here", {running, otherHost}, true, false},
        {"an earlier boot of this host", {running, otherBoot}, true, true},
        {"an earlier boot on a network share", {running, otherBoot}, false, false},
        {"another namespace of this host", {kProcessNoneHas, otherNamespace}, true, false},
        {"a boot its writer could not learn", {kProcessNoneHas, unknownBoot}, true, false},
        {"an older version's, an ended process", {kProcessNoneHas, std::nullopt}, true, true},
        {"an older version's, a running process", {running, std::nullopt}, true, false},
        {"an older version's on a network share", {kProcessNoneHas, std::nullopt}, false, false},
        {"an older version's without a process", {0, std::nullopt}, true, true},
        {"an older version's without a process, on a share", {0, std::nullopt}, false, false},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(platform::StageWriterGone(row.writer, row.local), row.gone) << row.row;
    }
}

// The type of file system the tests' folders are taken to be on.
std::int64_t g_fileSystemType = platform::kExt4FileSystem;
std::optional<std::int64_t> TestFileSystemType(const fs::path&) { return g_fileSystemType; }

class StaleStages : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_fileSystemType = platform::kExt4FileSystem;
        m_before = platform::SetFileSystemTypeProbe(TestFileSystemType);
    }
    void TearDown() override { platform::SetFileSystemTypeProbe(m_before); }

private:
    platform::FileSystemTypeProbe m_before = nullptr;
};

TEST(StaleTemporaries, EveryKindOfAnEndedProcessGoesWhereTheProgramMeetsAFolder)
{
    const std::string running = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool folder;
        bool keptInUsersFolder;
        bool keptInOwnFolder;
    };
    const std::vector<Case> cases = {
        {".~ZVRtf999999999-0badcafe.tmp", false, false, false},  // a report document's
        {".~ZVRtf0badcafe.tmp", false, false, false},            // of an older version
        {".~ZVRtf" + running + "-0badcafe.tmp", false, true, true},
        {".~Tabulist999999999-4.tmp", false, false, false},      // a table's
        {".~Tabulist" + running + "-4.tmp", false, true, true},
        {".K7700_0301_2026-03-01.tmp-999999999-0", true, false, false},  // a spreadsheet report's stage
        {".K7700_0301_2026-03-01.tmp-" + running + "-0", true, true, true},
        {".newfiles.converting-999999999-a1B2c3", true, false, false},   // a conversion's work folder
        {".newfiles.converting-" + running + "-a1B2c3", true, true, true},
        {"statistic.cfg.tmp-999999999-3", false, false, false},  // a replaced file's, beside it
        {"Ondrava.ini.tmp-999999999-3", false, true, false},     // of a file not there
        {"Ondrava.ini.tmp-" + running + "-3", false, true, true},
        // Not ours, or not of our kind.
        {".newfiles.converting-Xy12Zq", true, true, true},  // an older version's: only where its folder is named
        {".newfiles.converting-notes", true, true, true},
        {".~Tabulist999999999-5.tmp", true, true, true},
        {".K7700_0301_2026-03-01.tmp-999999999-0.png", false, true, true},
        {"notes.tmp-draft", false, true, true},
        {"report.tmp-999999999", false, true, true},
        {"statistic.cfg", false, true, true},
        {".site.tmp-999999999-2/inner", true, true, false},  // a folder inside: not a stage of ours
    };
    for (const FolderOwner owner : {FolderOwner::User, FolderOwner::Program}) {
        testsupport::TempDir dir;
        for (const Case& row : cases) {
            if (row.folder) {
                dir.Write(row.name + "/ESIN_VRMS.data", "values");
            } else if (!fs::exists(dir / row.name)) {
                dir.Write(row.name, "partial");
            }
        }
        platform::RemoveStaleTemporariesOfEveryKind(dir.Path(), owner);
        for (const Case& row : cases) {
            const bool kept = owner == FolderOwner::User ? row.keptInUsersFolder : row.keptInOwnFolder;
            EXPECT_EQ(fs::exists(dir / row.name), kept)
                << row.name << (owner == FolderOwner::User ? " in a user's folder" : " in the program's folder");
        }
    }
}

// The stages of every kind, by where their writer ran and where they lie: only a
// writer this host knows to be gone loses its stage.
TEST_F(StaleStages, AStageGoesOnlyWhenThisHostKnowsItsWriterIsGone)
{
    const StageOrigin here = *platform::ThisStageWriter().origin;
    const StageOrigin otherHost = OriginWith([](StageOrigin& o) { o.host ^= 1; });
    const StageOrigin otherBoot = OriginWith([](StageOrigin& o) { o.boot ^= 1; });
    const StageOrigin otherNamespace = OriginWith([](StageOrigin& o) { o.pidNamespace ^= 1; });
    struct Case {
        const char* row;
        StageWriter writer;
        std::int64_t fileSystem;
        bool kept;
    };
    const Case cases[] = {
        {"an ended process of this host", {kProcessNoneHas, here}, platform::kExt4FileSystem, false},
        {"a running process of this host", {::getpid(), here}, platform::kExt4FileSystem, true},
        {"another host's", {kProcessNoneHas, otherHost}, platform::kExt4FileSystem, true},
        {"another namespace's", {kProcessNoneHas, otherNamespace}, platform::kExt4FileSystem, true},
        {"an earlier boot's", {::getpid(), otherBoot}, platform::kExt4FileSystem, false},
        {"on NFS", {kProcessNoneHas, here}, platform::kNfsFileSystem, true},
        {"on an SMB share", {kProcessNoneHas, here}, platform::kSmb2FileSystem, true},
        {"on sshfs", {kProcessNoneHas, otherBoot}, platform::kFuseFileSystem, true},
        {"an older version's, its process ended", {kProcessNoneHas, std::nullopt}, platform::kExt4FileSystem, false},
        {"an older version's on NFS", {kProcessNoneHas, std::nullopt}, platform::kNfsFileSystem, true},
    };
    for (const Case& row : cases) {
        g_fileSystemType = row.fileSystem;
        testsupport::TempDir dir;
        std::vector<fs::path> stages;
        for (const StageSample& sample : kStageSamples) {
            stages.push_back(LeaveStage(dir, sample, row.writer));
        }
        platform::RemoveStaleTemporariesOfEveryKind(dir.Path(), FolderOwner::Program);
        for (const fs::path& stage : stages) {
            EXPECT_EQ(fs::exists(stage), row.kept) << row.row << ": " << stage.filename();
        }
    }
}

// A process of another user that still runs may not be signalled: its stage stays,
// though the folder lets the cleanup remove it. As a user whom root's processes
// refuse, in a process of its own.
TEST_F(StaleStages, AStageOfAnotherUsersRunningProcessStays)
{
    testsupport::TempDir dir;
    const StageWriter root{::getpid(), platform::ThisStageWriter().origin};
    const StageWriter ended{kProcessNoneHas, platform::ThisStageWriter().origin};
    std::vector<fs::path> running;
    std::vector<fs::path> gone;
    for (const StageSample& sample : kStageSamples) {
        running.push_back(LeaveStage(dir, sample, root));
    }
    gone.push_back(LeaveStage(dir, kStageSamples[0], ended));
    for (fs::recursive_directory_iterator it(dir.Path()), end; it != end; ++it) {
        fs::permissions(it->path(), fs::perms::all);
    }
    fs::permissions(dir.Path(), fs::perms::all);
    const pid_t child = ::fork();
    if (child == 0) {
        if (!testsupport::BecomeUserWithoutRights()) {
            ::_exit(2);
        }
        platform::RemoveStaleTemporariesOfEveryKind(dir.Path(), FolderOwner::Program);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the cleanup as another user";
    for (const fs::path& stage : running) {
        EXPECT_TRUE(fs::exists(stage)) << stage.filename();
    }
    EXPECT_FALSE(fs::exists(gone.front())) << "the other user may remove a stage of an ended process";
}

}  // namespace
