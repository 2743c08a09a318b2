// A folder typed into a chooser: made with its parents, or told in the caller's words
// and the error's, in both languages, naming the file that stands where a folder of
// its path would be, else the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/TypedFolder.h"
#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kExportFailed = 10458;

TEST(TypedFolder, IsMadeWithItsParentsOrToldNamingWhatIsInTheWay) {
    struct Case {
        const char* row;
        const char* language;
        const char* typed;   // below the test's folder
        const char* inTheWay;  // what the words name, below the test's folder; empty: made
        std::wstring lead;
    };
    const Case cases[] = {
        {"new with its parents", "Chinese", "new/deeper/still", "", L""},
        {"there already", "English", "a folder", "", L""},
        {"a file where a parent would be", "Chinese", "a file/sub/deeper", "a file",
         L"导出失败，失败原因：\n\n该位置是同名的文件，不能建成文件夹："},
        {"a file where a parent would be", "English", "a file/sub", "a file",
         L"Export failed. Cause:\n\nA file of that name stands where a folder is to be made: "},
        {"a file of the folder's name", "English", "a file", "a file",
         L"Export failed. Cause:\n\nA file of that name stands where a folder is to be made: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " (" + c.language + ")");
        ASSERT_TRUE(CZVResourceManager::SetResourceFile(
            platform::FromPath(testsupport::BuildProgramFolder() / "Language" / c.language / "Ondrava.xml")));
        const testsupport::TempDir dir;
        dir.Write("a file", "the user's");
        fs::create_directory(dir / "a folder");
        const std::optional<std::wstring> failure = MakeTypedFolder(platform::FromPath(dir / c.typed), kExportFailed);
        CZVResourceManager::SetResourceFile(L"");
        if (std::string(c.inTheWay).empty()) {
            EXPECT_FALSE(failure.has_value()) << platform::WideToUtf8(failure.value_or(L""));
            EXPECT_TRUE(fs::is_directory(dir / c.typed));
        } else {
            EXPECT_EQ(failure.value_or(L"made"), c.lead + platform::FromPath(dir / c.inTheWay));
            EXPECT_EQ(testsupport::ReadAll(dir / "a file"), "the user's");
        }
    }
}

}  // namespace
