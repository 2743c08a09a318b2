/*
 * Checks what a conversion leaves on disk when it fails, and what it cleans up when it succeeds.
 * The tests build a generated statistic folder, put old item files into newfiles, damage the input
 * or the surroundings, convert, and then compare result code, file names and contents. Old files
 * serve as witnesses: their text must survive a failure and be gone after a success. Failing
 * writes are provoked with a process-wide file-size limit, which must be lifted again before the
 * test writes or converts further.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <set>
#include <unistd.h>

#include "ConvertTestSupport.h"
#include "lib/convert/ErrorResult.h"
#include "platform/base/PrivateProfile.h"
#include "tests/support/StageNames.h"

namespace {

namespace fs = std::filesystem;
using converttest::SmallConverter;
using converttest::Terminal;
using converttest::Wide;

// Lists one level, subfolders included, so a leftover work folder shows up as an extra name. The
// set makes the order of the directory entries irrelevant.
std::set<std::string> FolderFileNames(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Runs the conversion with a file-size limit, so that writing an item file fails.
int ConvertWithFileSizeLimit(const Terminal& terminal, CDataTransformManager& converter, rlim_t bytes)
{
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Just the soft limit is lowered. An unprivileged process cannot raise its hard limit again,
    // so lowering that too would make the restore below fail.
    const rlimit limit{bytes, old.rlim_max};
    // By default SIGXFSZ ends the process. With the signal ignored, a write past the limit fails
    // with EFBIG instead, and the converter gets to handle it.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
    const int result = terminal.Convert(converter);
    // The limit holds for the whole process, so it is restored before anything else is written,
    // and before the signal gets its old handling back.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    return result;
}

// Every way a conversion fails gives its code, and leaves the previous item files,
// the item folder and statistic.cfg as they were.
TEST(ConvertFailure, GivesItsCodeAndLeavesThePreviousFiles)
{
    using Setup = std::function<void(Terminal&)>;
    struct Case {
        const char* row;
        gen::StatisticDefect defect;
        Setup setup;
        int result;
        // In bytes; 0 means that the conversion runs without a limit.
        rlim_t fileSizeLimit = 0;
    };
    // Turns an edit of statistic.cfg into a Setup. The edit is captured by value because the
    // returned lambda outlives this call.
    const auto cfg = [](std::function<void(gen::IniDocument&)> edit) {
        return [edit](Terminal& t) { t.EditCfg(edit); };
    };
    const Case cases[] = {
        {"no block folder 001", gen::StatisticDefect::NoBlockFolder, nullptr, 2},
        {"no block files",
         gen::StatisticDefect::None,
         [](Terminal& t) {
             // Empties the block folders but keeps them, which sets this case apart from the
             // missing folder 001. newfiles is skipped because its .data files are the previous
             // ones the test checks afterwards.
             for (const auto& folder : fs::directory_iterator(t.Statistic())) {
                 if (!folder.is_directory() || folder.path().filename() == "newfiles") {
                     continue;
                 }
                 for (const auto& file : fs::directory_iterator(folder.path())) {
                     if (file.path().extension() == ".data") {
                         fs::remove(file.path());
                     }
                 }
             }
         },
         2},
        {"BlockSize does not match the items", gen::StatisticDefect::LayoutMismatch, nullptr, 2},
        {"unknown item id", gen::StatisticDefect::None, cfg([](gen::IniDocument& d) { d.Set(L"cfg", L"Item", L"1,7,25,470"); }), 2},
        {"no BlockSize", gen::StatisticDefect::None, cfg([](gen::IniDocument& d) { d.Remove(L"cfg", L"BlockSize"); }), 2},
        {"no BlockTypeCount", gen::StatisticDefect::None,
         cfg([](gen::IniDocument& d) { d.Remove(L"cfg", L"BlockTypeCount"); }), 5},
        {"records of two blocks: no average for the item files", gen::StatisticDefect::None,
         cfg([](gen::IniDocument& d) { d.Set(L"cfg", L"BlockTypeCount", L"2"); }), 2},
        {"output folder missing", gen::StatisticDefect::None,
         [](Terminal& t) {
             // With the item folder gone, the checks on its contents below are skipped for this
             // case.
             fs::remove_all(t.ItemFolder());
             t.makeItemFolder = false;
         },
         kConvertPathMissing},
        {"a block file that is a folder", gen::StatisticDefect::None,
         [](Terminal& t) {
             // The regular file has to go first, since a folder cannot be created under a name
             // that a file holds.
             fs::remove(t.Statistic() / "001" / "statistic2.data");
             fs::create_directories(t.Statistic() / "001" / "statistic2.data");
         },
         kConvertNotRegular},
        {"an item file that cannot be written: the disk is full", gen::StatisticDefect::None, nullptr,
         kConvertDiskFull, 100},
    };
    for (const Case& c : cases) {
        gen::StatisticFolderOptions options;
        options.items = {1, 7, 25, 461};
        options.records = 30;
        // 30 records at 10 per file make three block files, two of them in folder 001, so the
        // statistic2.data that one case replaces is there.
        options.blockCountPerFile = 10;
        options.filesPerFolder = 2;
        options.defect = c.defect;
        Terminal terminal(options);
        // ESIN_VRMS.data is a name that this conversion would write itself, ESIN_OLD.data one that
        // it would not. Both are written before the setup, so that a setup can still remove the
        // folder.
        terminal.dir.Write("Statistic/newfiles/ESIN_VRMS.data", "previous");
        terminal.dir.Write("Statistic/newfiles/ESIN_OLD.data", "stale");
        if (c.setup) {
            c.setup(terminal);
        }
        // The snapshots are taken after the setup, so they hold the damage done on purpose and a
        // difference later can come from the conversion alone.
        const fs::path cfgFile = terminal.Statistic() / "statistic.cfg";
        const std::string cfgBefore = fs::exists(cfgFile) ? testsupport::ReadAll(cfgFile) : "";
        const std::set<std::string> before = FolderFileNames(terminal.Statistic());

        SmallConverter converter(1 << 20, 64);
        const int result = c.fileSizeLimit != 0 ? ConvertWithFileSizeLimit(terminal, converter, c.fileSizeLimit)
                                                : terminal.Convert(converter);
        EXPECT_EQ(result, c.result) << c.row;
        if (fs::exists(terminal.ItemFolder())) {
            EXPECT_EQ(FolderFileNames(terminal.ItemFolder()), (std::set<std::string>{"ESIN_OLD.data", "ESIN_VRMS.data"}))
                << c.row;
            EXPECT_EQ(testsupport::ReadAll(terminal.ItemFolder() / "ESIN_VRMS.data"), "previous") << c.row;
        }
        EXPECT_EQ(FolderFileNames(terminal.Statistic()), before) << c.row << ": no temporary folder stays";
        if (fs::exists(cfgFile)) {
            EXPECT_EQ(testsupport::ReadAll(cfgFile), cfgBefore) << c.row << ": no marker";
        }
    }
}

// What a failed write tells the user, whether the converter's item files or the
// folder they go into could not be written.
TEST(ConvertFailure, ASystemErrorBecomesWhatTheUserCanActOn)
{
    struct Case {
        int error;
        int result;
    };
    // EFBIG shares its result with ENOSPC, which is why a file-size limit can stand in for a full
    // disk in the other tests.
    const Case cases[] = {
        {EROFS, kConvertReadOnly},      {EACCES, kConvertAccessDenied},     {EPERM, kConvertAccessDenied},
        {ENOSPC, kConvertDiskFull},     {EDQUOT, kConvertDiskFull},         {EFBIG, kConvertDiskFull},
        {ENAMETOOLONG, kConvertPathTooLong}, {ENOMEM, kConvertNoMemory},   {EIO, kConvertDeviceFailed},
        {ENOENT, kConvertPathMissing},  {EBADF, kConvertIoFailure},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convertix::ResultOfError(c.error), c.result) << std::strerror(c.error);
    }
}

// A successful conversion replaces the item files that were marked for deletion.
TEST(ConvertFailure, SuccessAfterFailureReplacesTheMarkedFiles)
{
    gen::StatisticFolderOptions options;
    options.items = {1, 7};
    options.records = 5;
    Terminal terminal(options);
    terminal.dir.Write("Statistic/newfiles/ESIN_VRMS.data", "previous");
    terminal.dir.Write("Statistic/newfiles/ESIN_OLD.data", "stale");
    terminal.dir.Write("Statistic/newfiles/notes.txt", "kept");
    {
        // The limit of 10 bytes is less than three floats, while ESIN_VRMS.data alone needs 60
        // floats, or 240 bytes. The failing converter is destroyed before the next one starts.
        SmallConverter failing(1 << 20, 64);
        EXPECT_EQ(ConvertWithFileSizeLimit(terminal, failing, 10), kConvertDiskFull);
    }
    EXPECT_EQ(testsupport::ReadAll(terminal.ItemFolder() / "ESIN_VRMS.data"), "previous");
    SmallConverter converter(1 << 20, 64);
    ASSERT_EQ(terminal.Convert(converter), kConvertOk);
    // ESIN_OLD.data goes although no item here writes a file of that name; notes.txt is not a
    // .data file and stays.
    EXPECT_EQ(FolderFileNames(terminal.ItemFolder()),
              (std::set<std::string>{"ESIN_FREQ.data", "ESIN_VRMS.data", "notes.txt"}));
    // 5 records of 3 block types with 4 channels are 60 floats. The old text was 8 bytes, or two
    // floats, so the size tells the files apart.
    EXPECT_EQ(converttest::ReadFloats(terminal.ItemFolder() / "ESIN_VRMS.data").size(), 5u * 3 * 4);
}

// Putting the new item files in place: into an item folder that links into another
// file system, and against an item file name taken by a folder, where nothing may
// change when the new files cannot go in.
TEST(ConvertFailure, PutsTheItemFilesInPlaceOrLeavesThePreviousOnes)
{
    struct stat here{};
    struct stat shm{};
    testsupport::TempDir probe;
    // Differing device numbers mean separate file systems, between which a rename fails with
    // EXDEV. The folder must also be writable for the link target to be made there.
    const bool otherFileSystem = ::stat(probe.Path().c_str(), &here) == 0 && ::stat("/dev/shm", &shm) == 0 &&
                                 here.st_dev != shm.st_dev && ::access("/dev/shm", W_OK) == 0;
    struct Case {
        const char* row;
        bool linked;
        int result;
        std::set<std::string> files;
    };
    const Case cases[] = {
        {"linked to another file system", true, kConvertOk, {"ESIN_FREQ.data", "ESIN_VRMS.data"}},
        {"a folder named like an item file", false, kConvertIoFailure,
         {"ESIN_FREQ.data", "ESIN_OLD.data", "ESIN_VRMS.data"}},
    };
    for (const Case& c : cases) {
        if (c.linked && !otherFileSystem) {
            continue;  // needs /dev/shm on a file system of its own
        }
        gen::StatisticFolderOptions options;
        options.items = {7, 1};
        options.records = 5;
        Terminal terminal(options);
        // mkdtemp replaces the X characters in place, so this is a mutable string, made anew for
        // each case, and afterwards it holds the real folder name.
        std::string target = "/dev/shm/ondrava-items-XXXXXX";
        if (c.linked) {
            ASSERT_NE(::mkdtemp(target.data()), nullptr) << c.row;
            // The link is made before the old files are written, so that they pass through it into
            // the other file system.
            fs::create_symlink(target, terminal.ItemFolder());
        } else {
            // Creates a folder named ESIN_FREQ.data with a file in it. A regular file cannot be
            // renamed over a folder, so the new item file cannot take that name.
            terminal.dir.Write("Statistic/newfiles/ESIN_FREQ.data/inside", "x");
        }
        terminal.dir.Write("Statistic/newfiles/ESIN_VRMS.data", "previous");
        terminal.dir.Write("Statistic/newfiles/ESIN_OLD.data", "stale");
        SmallConverter converter(1 << 20, 64);
        EXPECT_EQ(terminal.Convert(converter), c.result) << c.row;
        EXPECT_EQ(FolderFileNames(terminal.ItemFolder()), c.files) << c.row;
        if (c.result == kConvertOk) {
            EXPECT_EQ(converttest::ReadFloats(terminal.ItemFolder() / "ESIN_VRMS.data").size(), 5u * 3 * 4) << c.row;
        } else {
            // ESIN_VRMS.data could have been replaced, but a conversion that cannot place one file
            // must leave the others at their old contents too.
            EXPECT_EQ(testsupport::ReadAll(terminal.ItemFolder() / "ESIN_VRMS.data"), "previous") << c.row;
            EXPECT_EQ(testsupport::ReadAll(terminal.ItemFolder() / "ESIN_OLD.data"), "stale") << c.row;
        }
        EXPECT_EQ(FolderFileNames(terminal.Statistic()), (std::set<std::string>{"001", "newfiles", "statistic.cfg"}))
            << c.row << ": no temporary folder stays";
        if (c.linked) {
            // The target lies outside the terminal's own folder, so it is removed here.
            fs::remove_all(target);
        }
    }
}

}  // namespace

namespace {

// The work folders a killed conversion left behind go when the next conversion into
// the same folder starts; only ours, and not those of a conversion still running.
TEST(ConvertFailure, NextRunRemovesTheWorkFoldersOfKilledRuns)
{
    gen::StatisticFolderOptions options;
    options.items = {1, 7};
    options.records = 5;
    Terminal terminal(options);
    // The writer is this test process, which is alive, so the folder counts as one in use and must
    // stay.
    const std::string running = ".newfiles.converting-" + testsupport::StageWriterText(::getpid()) + "-a1B2c3";
    // The flag tells whether the folder is still there after the conversion.
    const std::vector<std::pair<std::string, bool>> entries = {
        {".newfiles.converting-" + testsupport::StageWriterText() + "-a1B2c3", false},  // its process is gone
        {".newfiles.converting-Xy12Zq", true},  // named like one, short of a writer
        {running, true},
        {".newfiles.converting-notes", true},              // not a name of ours
        {".other.converting-Xy12Zq", true},
    };
    for (const auto& [name, kept] : entries) {
        // The file inside makes the folder non-empty, so clearing it away takes a recursive
        // removal.
        terminal.dir.Write("Statistic/" + name + "/ESIN_VRMS.data", std::string(1000, 'x'));
    }
    SmallConverter converter(1 << 20, 64);
    ASSERT_EQ(terminal.Convert(converter), kConvertOk);
    const std::set<std::string> names = FolderFileNames(terminal.Statistic());
    for (const auto& [name, kept] : entries) {
        // A set counts a name as 0 or 1, so this checks both the removed folder and the kept ones.
        EXPECT_EQ(names.count(name), kept ? 1u : 0u) << name;
    }
}

}  // namespace
