#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <unistd.h>

#include "ConvertTestSupport.h"
#include "terminal/ConvertedFolder.h"
#include "terminal/GlobalDataConfig.h"
#include "terminal/K7700StatisticAnalysis.h"
#include "platform/base/TerminationCleanup.h"
#include "tests/support/StageNames.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/WriteFault.h"

namespace {

namespace fs = std::filesystem;
using converttest::SmallConverter;
using converttest::Terminal;
using converttest::Wide;

// The folders a test pretends cannot be written (a test running as root writes
// through any permission bits).
std::vector<fs::path> g_readOnly;
bool Probe(const fs::path& folder)
{
    for (const fs::path& readOnly : g_readOnly) {
        const std::string text = folder.string();
        if (text.rfind(readOnly.string(), 0) == 0) {
            return false;
        }
    }
    return true;
}

// A folder that cannot be written converts into the user's cache, which the item
// reader then reads; where the cache cannot be written either, the result says so.
TEST(ConvertedFolder, ConvertsWhereItCanWriteAndReadsFromThere)
{
    struct Case {
        const char* row;
        bool folderReadOnly;
        bool cacheReadOnly;
        int result;
        bool inCache;
    };
    const Case cases[] = {
        {"writable folder", false, false, kConvertOk, false},
        {"read-only folder", true, false, kConvertOk, true},
        {"read-only folder and cache", true, true, kConvertReadOnly, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        gen::StatisticFolderOptions options;
        options.items = {1, 7};
        options.records = 9;
        options.blockCountPerFile = 4;
        Terminal terminal(options);
        testsupport::TempDir cache;
        const testsupport::ScopedEnvironment cacheHome("XDG_CACHE_HOME", cache.Path().string());
        g_readOnly.clear();
        if (c.folderReadOnly) {
            g_readOnly.push_back(terminal.dir.Path());
        }
        if (c.cacheReadOnly) {
            g_readOnly.push_back(cache.Path());
        }
        converted::SetWriteProbe(Probe);
        fs::path used;
        const int result = converted::ConvertInto(terminal.dir.Path(), terminal.ItemFolder(),
                                                  [] { return GetTransInstance(); }, nullptr, used);
        converted::SetWriteProbe(nullptr);
        ASSERT_EQ(result, c.result);
        const std::optional<fs::path> cached = converted::CachedItemFolder(terminal.dir.Path());
        EXPECT_EQ(cached.has_value(), c.inCache);
        if (result != kConvertOk) {
            continue;
        }
        EXPECT_EQ(used, c.inCache ? *cached : terminal.ItemFolder());
        EXPECT_EQ(used.string().rfind(cache.Path().string(), 0) == 0, c.inCache);
        EXPECT_EQ(fs::exists(terminal.ItemFolder() / "ESIN_VRMS.data"), !c.inCache);

        // The item reader finds the files where they went.
        CGlobalDataConfig& config = GlobalDataConfig::get_mutable_instance();
        config.SetKind(CGlobalDataConfig::K7700);
        config.SetItemFolder(Wide(terminal.dir.Path()), c.inCache ? Wide(*cached) : std::wstring());
        CK7700StatisticAnalysis reader;
        reader.SetQueryParams({0, 0, 9, 0, 9, 0, 0, 0, 0, 0});
        EXPECT_EQ(reader.LoadFile(Wide(terminal.dir.Path()), 1), 1);
        config.SetItemFolder(std::wstring(), std::wstring());
        config.SetKind(CGlobalDataConfig::Unknown);
    }
}

// A converter that ends every conversion with the result it was given.
class EndingConverter final : public IDataTransform {
public:
    explicit EndingConverter(int result) : m_result(result) {}
    int SetPath(std::wstring) override { return 0; }
    void SetProgressCallback(TransProgressCallback) override {}
    int Convert(std::wstring) override { return m_result; }
    int DeleteDataFiles(std::wstring) override { return 1; }
    void Release() override { delete this; }

private:
    int m_result;
};

// A refused or failed conversion takes back the item folders it made, in the
// terminal folder and in the cache; one that was there before stays.
TEST(ConvertedFolder, AConversionThatFailsLeavesNoFolderItMade)
{
    struct Case {
        const char* row;
        int result;            // of every conversion
        bool itemFolderBefore; // the terminal folder held converted item files already
    };
    const Case cases[] = {
        {"refused description", kConvertDamaged, false},
        {"disk full in the folder and in the cache", kConvertDiskFull, false},
        {"read-only medium and cache", kConvertReadOnly, false},
        {"disk full, with an earlier conversion kept", kConvertDiskFull, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Terminal terminal(gen::StatisticFolderOptions{});
        testsupport::TempDir cache;
        const testsupport::ScopedEnvironment cacheHome("XDG_CACHE_HOME", cache.Path().string());
        if (c.itemFolderBefore) {
            fs::create_directories(terminal.ItemFolder());
            std::ofstream(terminal.ItemFolder() / "ESIN_VRMS.data") << "kept";
        }
        fs::path used;
        const int result = converted::ConvertInto(
            terminal.dir.Path(), terminal.ItemFolder(), [&c] { return new EndingConverter(c.result); }, nullptr, used);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(fs::exists(terminal.ItemFolder()), c.itemFolderBefore);
        EXPECT_TRUE(fs::is_empty(cache.Path())) << "nothing made in the cache stays";
        if (c.itemFolderBefore) {
            EXPECT_TRUE(fs::exists(terminal.ItemFolder() / "ESIN_VRMS.data"));
        }
    }
}

// Every name below a folder, folders with a trailing '/', and what each file holds.
std::map<std::string, std::string> Contents(const fs::path& folder)
{
    std::map<std::string, std::string> contents;
    if (!fs::exists(folder)) {
        return contents;
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        contents[entry.is_directory() ? name + "/" : name] =
            entry.is_directory() ? std::string() : testsupport::ReadAll(entry.path());
    }
    return contents;
}

// A conversion that SIGTERM ends (a user's kill, the end of the session) while it
// writes: the process removes its work folder and the item folder it made before it
// goes, in the terminal folder and in the cache; item files of before stay as they
// were. Each end is a real child process, ended as it writes.
TEST(ConvertedFolder, AConversionEndedBySigtermLeavesNothingItMade)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Case {
        const char* row;
        bool itemFolderBefore;
        bool folderReadOnly;  // converted into the cache
    };
    const Case cases[] = {
        {"first conversion", false, false},
        {"conversion again over item files", true, false},
        {"conversion into the cache", false, true},
    };
    gen::StatisticFolderOptions options;
    options.items = {1, 7};
    options.records = 120;
    // The bytes a whole conversion writes: it is ended at its first write and halfway.
    std::uint64_t total = 0;
    {
        Terminal whole(options);
        fs::path used;
        ASSERT_EQ(converted::ConvertInto(whole.dir.Path(), whole.ItemFolder(),
                                         [] { return new SmallConverter(1 << 12, 64); }, nullptr, used),
                  kConvertOk);
        for (const auto& file : fs::directory_iterator(used)) {
            total += file.file_size();
        }
    }
    for (const auto& [c, written] : {std::pair{cases[0], std::uint64_t{0}}, std::pair{cases[0], total / 2},
                                     std::pair{cases[1], total / 2}, std::pair{cases[2], std::uint64_t{0}},
                                     std::pair{cases[2], total / 2}}) {
        SCOPED_TRACE(std::string(c.row) + ", ended after " + std::to_string(written) + " bytes");
        Terminal terminal(options);
        testsupport::TempDir cache;
        const testsupport::ScopedEnvironment cacheHome("XDG_CACHE_HOME", cache.Path().string());
        if (c.itemFolderBefore) {
            terminal.dir.Write("Statistic/newfiles/ESIN_VRMS.data", "previous");
        }
        g_readOnly.clear();
        if (c.folderReadOnly) {
            g_readOnly.push_back(terminal.dir.Path());
        }
        const std::map<std::string, std::string> before = Contents(terminal.dir.Path());
        const fs::path target = c.folderReadOnly ? cache.Path() : terminal.dir.Path();
        EXPECT_EXIT(
            {
                platform::InstallTerminationCleanup();
                converted::SetWriteProbe(Probe);
                const testsupport::WriteFault end(target, testsupport::WriteFault::Kind::Terminate, written);
                fs::path used;
                converted::ConvertInto(terminal.dir.Path(), terminal.ItemFolder(),
                                       [] { return new SmallConverter(1 << 12, 64); }, nullptr, used);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(SIGTERM), "");
        EXPECT_EQ(Contents(terminal.dir.Path()), before);
        EXPECT_EQ(Contents(cache.Path()), (std::map<std::string, std::string>{}));
    }
}

// What killed conversions left goes when the folder is met again, in the terminal
// folder and in its cache folder; a conversion still running keeps its work folder,
// and the user's own files stay.
TEST(ConvertedFolder, WorkFoldersOfEndedConversionsGoWhenTheFolderIsMetAgain)
{
    Terminal terminal(gen::StatisticFolderOptions{});
    testsupport::TempDir cache;
    const testsupport::ScopedEnvironment cacheHome("XDG_CACHE_HOME", cache.Path().string());
    const fs::path cacheFolder = converted::CacheFolderOf(terminal.dir.Path());
    const std::string ended = testsupport::StageWriterText();
    const std::string running = ".newfiles.converting-" + testsupport::StageWriterText(::getpid()) + "-a1B2c3";
    const std::vector<std::pair<fs::path, bool>> entries = {
        {terminal.Statistic() / (".newfiles.converting-" + ended + "-a1B2c3"), false},
        {terminal.Statistic() / running, true},
        {terminal.Statistic() / "notes", true},
        {cacheFolder / (".newfiles.converting-" + ended + "-Zz9Yy8"), false},
        {cacheFolder / running, true},
    };
    for (const auto& [folder, kept] : entries) {
        fs::create_directories(folder);
        std::ofstream(folder / "ESIN_VRMS.data") << "values";
    }
    const fs::path endedIni = cacheFolder / ("converted.ini.tmp-" + ended + "-0");
    const fs::path endedCfg = terminal.Statistic() / ("statistic.cfg.tmp-" + ended + "-0");
    std::ofstream(endedIni) << "partial";
    std::ofstream(endedCfg) << "partial";

    converted::RemoveStaleWork(terminal.dir.Path());
    for (const auto& [folder, kept] : entries) {
        EXPECT_EQ(fs::exists(folder), kept) << folder;
    }
    EXPECT_FALSE(fs::exists(endedIni));
    EXPECT_FALSE(fs::exists(endedCfg));
    EXPECT_TRUE(fs::exists(terminal.Statistic() / "statistic.cfg"));

    // At the program's start, in the cache folders of every terminal folder.
    const fs::path endedWork = cacheFolder / (".newfiles.converting-" + ended + "-Qq1Ww2");
    fs::create_directories(endedWork);
    converted::RemoveStaleWorkInCache();
    EXPECT_FALSE(fs::exists(endedWork));
    EXPECT_TRUE(fs::exists(cacheFolder / running));
}

// A user's files that only look like stages stay in the data folder opened and in
// its statistic folder; the stages of an ended run beside them go.
TEST(ConvertedFolder, AnOpenKeepsTheUsersFilesThatLookLikeStages)
{
    Terminal terminal(gen::StatisticFolderOptions{});
    testsupport::TempDir cache;
    const testsupport::ScopedEnvironment cacheHome("XDG_CACHE_HOME", cache.Path().string());
    const std::vector<testsupport::StageEntry> entries = testsupport::LookAlikesBesideEndedStages();
    for (const fs::path& folder : {terminal.dir.Path(), terminal.Statistic()}) {
        testsupport::LayDown(folder, entries);
    }
    converted::RemoveStaleWork(terminal.dir.Path());
    for (const fs::path& folder : {terminal.dir.Path(), terminal.Statistic()}) {
        for (const testsupport::StageEntry& entry : entries) {
            EXPECT_EQ(fs::exists(folder / entry.name), entry.kept) << folder / entry.name;
        }
    }
}

// The cache folder is one per terminal folder and stays under $XDG_CACHE_HOME/ondrava.
TEST(ConvertedFolder, CacheFolderIsKeyedByTheFolder)
{
    const testsupport::ScopedEnvironment cacheHome("XDG_CACHE_HOME", "/var/cache-test");
    const fs::path a = converted::CacheFolderOf("/media/card/Board1");
    const fs::path b = converted::CacheFolderOf("/media/other/Board1");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.parent_path(), fs::path("/var/cache-test/ondrava"));
    EXPECT_EQ(a.filename().string().rfind("Board1-", 0), 0u);
}

}  // namespace
