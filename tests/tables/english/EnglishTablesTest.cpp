// The table files of a program running in English, as a UTF-8 reader reads them. The
// library takes its language once, when its texts are first made: this executable
// chooses English before that, the other table tests run in the default Chinese.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "lib/tables/Tabulist.h"
#include "platform/base/Encoding.h"
#include "tests/support/LanguageChoice.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/TempDir.h"
#include "tests/tables/TablesTestSupport.h"

namespace {

class EnglishTablesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const std::filesystem::path folder = testsupport::PrepareProgramFolder();
        const std::string list = testsupport::ReadAll(folder / "Language/Language.xml");
        std::ofstream(folder / "Language/Language.xml", std::ios::binary | std::ios::trunc)
            << testsupport::WithLanguageChosen(list, 1);
        tablestest::UseChinaTime();
        if (ITable* table = Tabulist_CreateTable(L"start", {L"x"})) {
            table->Release();
        }
    }
};
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new EnglishTablesEnvironment);

// An English export with a degree sign is UTF-8 with a byte-order mark: the sign
// reads as "°" where code page 936 gave a byte pair a UTF-8 reader shows as "��";
// every other byte is what the Chinese file has for ASCII text, and an export all in
// ASCII is the same bytes as before, without a mark.
TEST(EnglishTables, AreReadableAsUtf8) {
    const std::vector<tablestest::TableSpec> tables = {
        {L"Phase angle (Unit: °)", {L"L1"}, false, {{tablestest::ChinaTime(2024, 1, 1, 0, 0, 0), {120.5f}}}}};
    testsupport::TempDir folder;
    const std::filesystem::path csv = tablestest::SaveTables(tables, folder.Path(), kTabulistCsv);
    ASSERT_FALSE(csv.empty());
    EXPECT_EQ(testsupport::ReadAll(csv), "\xEF\xBB\xBFPhase angle (Unit: \xC2\xB0),\r\n"
                                         "Date (yyyy-mm-dd hh:mm:ss.ms),L1,\r\n"
                                         "  2024-01-01 00:00:00.000,120.500,\r\n");
    testsupport::TempDir other;
    const std::filesystem::path text = tablestest::SaveTables(tables, other.Path(), kTabulistText);
    ASSERT_FALSE(text.empty());
    const std::string bytes = testsupport::ReadAll(text);
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u);
    EXPECT_NE(platform::Utf8ToWide(bytes).find(L"Phase angle (Unit: °)"), std::wstring::npos) << bytes;
    EXPECT_EQ(bytes.find("\xA1\xE3"), std::string::npos) << "the degree sign in code page 936";

    testsupport::TempDir ascii;
    const std::filesystem::path plain = tablestest::SaveTables(
        {{L"Voltage RMS (Unit: V)", {L"L1"}, false, {{tablestest::ChinaTime(2024, 1, 1, 0, 0, 0), {230.0f}}}}},
        ascii.Path(), kTabulistCsv);
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(testsupport::ReadAll(plain), "Voltage RMS (Unit: V),\r\nDate (yyyy-mm-dd hh:mm:ss.ms),L1,\r\n"
                                           "  2024-01-01 00:00:00.000,230.000,\r\n");
}

}  // namespace
