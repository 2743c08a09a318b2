#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ConvertTestSupport.h"
#include "terminal/ConvertedFolder.h"
#include "terminal/GlobalDataConfig.h"
#include "terminal/K7700StatisticAnalysis.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

namespace fs = std::filesystem;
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
