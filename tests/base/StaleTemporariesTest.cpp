// What killed runs left where the program meets a folder. The stages' names: each
// kind's name is read back as it was made, with its writer's process and host, boot
// and namespace, and a name short of that whole form is no stage. The cleanup:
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
#include "tests/support/StageNames.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::FolderOwner;
using platform::ParseStageName;
using platform::StageKind;
using platform::StageOrigin;
using platform::StageWriter;

constexpr std::int64_t kProcessNoneHas = testsupport::kEndedProcess;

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
    {StageKind::Download, "20260301_080000", "Qz9k2B", true},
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
    StageOrigin origin = platform::ThisStageWriter().origin;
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

// Only the whole form is a stage's name: one short of the writer's host, boot and
// namespace, or of the process, is a user's file however like a stage it looks.
TEST(StageName, OnlyANameOfTheWholeFormIsAStage)
{
    const std::string writer = "4242-0123456789abcdef";
    struct Case {
        std::string name;
        bool folder;
        bool ours;
        StageKind kind;
    };
    const std::vector<Case> cases = {
        {".~ZVRtf" + writer + "-0badcafe.tmp", false, true, StageKind::ReportDocument},
        {".~Tabulist" + writer + "-4.tmp", false, true, StageKind::Table},
        {".K7700.tmp-" + writer + "-0", true, true, StageKind::ReportStage},
        {".newfiles.converting-" + writer + "-Xy12Zq", true, true, StageKind::Conversion},
        {".20260301_080000.downloading-" + writer + "-Qz9k2B", true, true, StageKind::Download},
        {".20260301_080000.downloading-4242-Qz9k2B", true, false, {}},
        {"statistic.cfg.tmp-" + writer + "-3", false, true, StageKind::Replacement},
        {".~ZVRtf0badcafe.tmp", false, false, {}},
        {".~ZVRtf4242-0badcafe.tmp", false, false, {}},
        {".~Tabulist4242-4.tmp", false, false, {}},
        {".K7700.tmp-4242-0", true, false, {}},
        {".newfiles.converting-Xy12Zq", true, false, {}},
        {".newfiles.converting-4242-Xy12Zq", true, false, {}},
        {"statistic.cfg.tmp-4242-3", false, false, {}},
        {"photo.jpg.tmp-2023-05", false, false, {}},
        {"x.~ZVRtf1234.tmp", false, false, {}},
        {".a.tmp-99-1", true, false, {}},
        {"notes.tmp-draft", false, false, {}},
        {"report.tmp-4242", false, false, {}},
        {".~Tabulistx-1.tmp", false, false, {}},
        {".~ZVRtf4242-0badcafe-0badcafe.tmp", false, false, {}},  // no origin of 16 digits
        {".~ZVRtf4242-0123456789abcdeg-0badcafe.tmp", false, false, {}},
        {".newfiles.converting-4242-0123456789abcdef-a1B2c", true, false, {}},
        {".K7700.tmp-" + writer + "-0.png", false, false, {}},
        {"statistic.cfg.tmp-0-0123456789abcdef-3", false, false, {}},
        {"statistic.cfg.tmp-" + writer + "-3-1", false, false, {}},
    };
    for (const Case& row : cases) {
        const auto parts = ParseStageName(row.name, row.folder);
        ASSERT_EQ(parts.has_value(), row.ours) << row.name;
        if (parts) {
            EXPECT_EQ(parts->kind, row.kind) << row.name;
            EXPECT_EQ(parts->writer.process, 4242) << row.name;
            EXPECT_EQ(parts->writer.origin, (StageOrigin{0x0123, 0x4567, 0x89abcdef})) << row.name;
        }
    }
}

// A stage's writer is gone only where this host knows it: on a local file system, of
// this host, and of an earlier boot or of this boot and namespace with a process
// number no process has.
TEST(StageName, AWriterIsGoneOnlyWhereThisHostKnowsIt)
{
    const StageOrigin here = platform::ThisStageWriter().origin;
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
    };
    for (const Case& row : cases) {
        EXPECT_EQ(platform::StageWriterGone(row.writer, row.local), row.gone) << row.row;
    }
}

// The type of file system the tests' folders are taken to be on; nothing: it cannot
// be learnt.
std::optional<std::int64_t> g_fileSystemType = platform::kExt4FileSystem;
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
    const std::string running = testsupport::StageWriterText(::getpid());
    const std::string ended = testsupport::StageWriterText();
    struct Case {
        std::string name;
        bool folder;
        bool keptInUsersFolder;
        bool keptInOwnFolder;
    };
    const std::vector<Case> cases = {
        {".~ZVRtf" + ended + "-0badcafe.tmp", false, false, false},  // a report document's
        {".~ZVRtf" + running + "-0badcafe.tmp", false, true, true},
        {".~Tabulist" + ended + "-4.tmp", false, false, false},      // a table's
        {".~Tabulist" + running + "-4.tmp", false, true, true},
        {".K7700_0301_2026-03-01.tmp-" + ended + "-0", true, false, false},  // a spreadsheet report's stage
        {".K7700_0301_2026-03-01.tmp-" + running + "-0", true, true, true},
        {".newfiles.converting-" + ended + "-a1B2c3", true, false, false},   // a conversion's work folder
        {".newfiles.converting-" + running + "-a1B2c3", true, true, true},
        {".20260301_080000.downloading-" + ended + "-Qz9k2B", true, false, false},  // a download's stage
        {".20260301_080000.downloading-" + running + "-Qz9k2B", true, true, true},
        {"statistic.cfg.tmp-" + ended + "-3", false, false, false},  // a replaced file's, beside it
        {"Ondrava.ini.tmp-" + ended + "-3", false, true, false},     // of a file not there
        {"Ondrava.ini.tmp-" + running + "-3", false, true, true},
        // Not ours, or not of our kind.
        {".newfiles.converting-Xy12Zq", true, true, true},
        {".newfiles.converting-notes", true, true, true},
        {".~Tabulist" + ended + "-5.tmp", true, true, true},
        {".K7700_0301_2026-03-01.tmp-" + ended + "-0.png", false, true, true},
        {"notes.tmp-draft", false, true, true},
        {"report.tmp-999999999", false, true, true},
        {"statistic.cfg", false, true, true},
        {".site.tmp-" + ended + "-2/inner", true, true, false},  // a folder inside: not a stage of ours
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
    const StageOrigin here = platform::ThisStageWriter().origin;
    const StageOrigin otherHost = OriginWith([](StageOrigin& o) { o.host ^= 1; });
    const StageOrigin otherBoot = OriginWith([](StageOrigin& o) { o.boot ^= 1; });
    const StageOrigin otherNamespace = OriginWith([](StageOrigin& o) { o.pidNamespace ^= 1; });
    struct Case {
        const char* row;
        StageWriter writer;
        std::optional<std::int64_t> fileSystem;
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
        {"on a file system whose type cannot be learnt", {kProcessNoneHas, here}, std::nullopt, true},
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
