// The spreadsheet report's workbook operations: open the template, write cells of
// numbered sheets, save a copy under a name of its own, close.

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "XlsxReader.h"
#include "export/ExcelAutomation.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/base/ProgramFolder.h"
#include "tests/support/StageNames.h"
#include "tests/support/TempDir.h"

namespace {

using exporttest::ReadXlsx;
using exporttest::XlsxValue;

// The tests open the real template, so the merged ranges, the sheet count and the text of
// unwritten cells asserted below depend on its contents; editing the template can make them fail.
std::filesystem::path ChineseTemplate()
{
    return platform::ProgramFolder() / "Language" / "Chinese" / "ExcelTemplate.xml";
}

// Bare names as UTF-8, in the order ListSorted gives; comparing the whole list also catches
// leftover temporaries, which a check for one expected file would miss.
std::vector<std::string> FileNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : platform::ListSorted(folder)) {
        names.push_back(platform::PathToUtf8(entry.path().filename()));
    }
    return names;
}

// The temporary folder is empty, so the open has no file to read. Each later call must then return
// false, and the refused save must not leave even a partial file.
TEST(ExcelAutomation, NothingWithoutAWorkbook)
{
    CExcelAutomation automation;
    testsupport::TempDir dir;
    EXPECT_FALSE(automation.OpenWorkbook(platform::FromPath(dir / "ExcelTemplate.xml")));
    EXPECT_FALSE(automation.IsOpen());
    EXPECT_FALSE(automation.SetCellText(L"C4", L"x", L"1"));
    EXPECT_FALSE(automation.SaveAs(platform::FromPath(dir / "out.xlsx")));
    EXPECT_TRUE(FileNames(dir.Path()).empty());
}

TEST(ExcelAutomation, CellsOfNumberedSheets)
{
    CExcelAutomation automation;
    ASSERT_TRUE(automation.OpenWorkbook(platform::FromPath(ChineseTemplate())));
    // The sheet is passed as the text of a number counted from 1, while the book read back counts
    // from 0: sheet "4" here is sheets[3] below. The values 0.5, 7 and 2 are exact in binary and
    // in six decimals, so the read-back can compare for equality.
    EXPECT_TRUE(automation.SetCellFloat(L"C13", 0.5f, L"1"));
    EXPECT_TRUE(automation.SetCellUInt(L"c13", 7, L"4")) << "any case";
    EXPECT_TRUE(automation.SetCellText(L"c4", L"城南变电站", L"3")) << "the first cell of a merged range";
    EXPECT_TRUE(automation.SetCellText(L"K20", L"+7/-7", L"3"));
    EXPECT_TRUE(automation.SetCellFloat(L"R38", 2.0f, L"1"));

    struct Refused {
        const char* name;
        const wchar_t* cell;
        const wchar_t* sheet;
    };
    // The template has six sheets, so "0" and "7" lie just outside the accepted range of 1 to 6.
    // D4 is refused because a merged range takes a value only through its first cell.
    const Refused refused[] = {
        {"sheet 0", L"C13", L"0"},          {"sheet past the last", L"C13", L"7"},
        {"empty sheet", L"C13", L""},       {"sheet not a number", L"C13", L"电压报表"},
        {"negative sheet", L"C13", L"-1"},  {"not a cell", L"13C", L"1"},
        {"inside a merged range", L"D4", L"1"},
    };
    for (const Refused& r : refused) {
        // A refusal must also leave the workbook unchanged and usable: the save below still
        // succeeds, and C13 of the first sheet reads back as 0.5, not as the "1" offered here.
        EXPECT_FALSE(automation.SetCellText(r.cell, L"1", r.sheet)) << r.name;
    }

    testsupport::TempDir dir;
    ASSERT_TRUE(automation.SaveAs(platform::FromPath(dir / "out.xlsx")));
    const auto book = ReadXlsx(dir / "out.xlsx");
    ASSERT_TRUE(book);
    ASSERT_EQ(book->sheets.size(), 6u);
    EXPECT_EQ(book->sheets[0].At("C13"), XlsxValue(0.5)) << "\"0.500000\" typed in is a number";
    EXPECT_EQ(book->sheets[3].At("C13"), XlsxValue(7.0));
    EXPECT_EQ(book->sheets[2].At("C4"), XlsxValue(L"城南变电站")) << "sheet 3 is the third sheet";
    EXPECT_EQ(book->sheets[2].At("K20"), XlsxValue(L"+7/-7"));
    EXPECT_EQ(book->sheets[0].At("R38"), XlsxValue(2.0));
    EXPECT_EQ(book->sheets[0].At("D13"), XlsxValue(L"——")) << "a cell not written keeps the template's text";
}

// Each copy takes a name of its own; an earlier report and the template are never
// touched, and a failed save leaves nothing behind.
TEST(ExcelAutomation, CopiesAreSavedUnderNamesOfTheirOwn)
{
    // Read before the workbook is opened, so the comparison after the saves catches any write to
    // the template.
    const auto templateBytes = platform::ReadFileBytes(ChineseTemplate());
    ASSERT_TRUE(templateBytes);
    testsupport::TempDir dir;
    CExcelAutomation automation;
    ASSERT_TRUE(automation.OpenWorkbook(platform::FromPath(ChineseTemplate())));

    ASSERT_TRUE(automation.SetCellText(L"C4", L"first", L"1"));
    ASSERT_TRUE(automation.SaveAs(platform::FromPath(dir / "数据_10-00-00.xlsx")));
    EXPECT_EQ(automation.GetSavedPath(), platform::FromPath(dir / "数据_10-00-00.xlsx"));
    // The workbook stays open after a save and can be edited further. The taken name gets "(2)"
    // before its extension, so callers must ask GetSavedPath for the real name instead of assuming
    // the one they requested.
    ASSERT_TRUE(automation.SetCellText(L"C4", L"second", L"1"));
    ASSERT_TRUE(automation.SaveAs(platform::FromPath(dir / "数据_10-00-00.xlsx")));
    EXPECT_EQ(automation.GetSavedPath(), platform::FromPath(dir / "数据_10-00-00(2).xlsx"));
    // Nothing was edited since the last save, yet a third file is made.
    ASSERT_TRUE(automation.SaveAs(platform::FromPath(dir / "数据_10-00-00.xlsx")));
    EXPECT_EQ(automation.GetSavedPath(), platform::FromPath(dir / "数据_10-00-00(3).xlsx"));

    // "(2)" sorts ahead of the plain name because "(" comes before "." in byte order.
    EXPECT_EQ(FileNames(dir.Path()),
              (std::vector<std::string>{"数据_10-00-00(2).xlsx", "数据_10-00-00(3).xlsx", "数据_10-00-00.xlsx"}));
    const auto first = ReadXlsx(dir / "数据_10-00-00.xlsx");
    const auto second = ReadXlsx(dir / "数据_10-00-00(2).xlsx");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->sheets[0].At("C4"), XlsxValue(L"first"));
    EXPECT_EQ(second->sheets[0].At("C4"), XlsxValue(L"second"));
    EXPECT_EQ(platform::ReadFileBytes(ChineseTemplate()), templateBytes);

    // The parent folder does not exist, so the save must fail.
    EXPECT_FALSE(automation.SaveAs(platform::FromPath(dir / "missing" / "out.xlsx")));
    EXPECT_EQ(FileNames(dir.Path()).size(), 3u);

    automation.Quit();
    EXPECT_FALSE(automation.IsOpen());
    EXPECT_FALSE(automation.SaveAs(platform::FromPath(dir / "after.xlsx")));
}

// A report killed before its workbook was put in place leaves the temporary; the
// next report into the folder removes those of processes that have ended.
TEST(ExcelAutomation, TheWorkbooksOfKilledReportsGoWithTheNextReport)
{
    testsupport::TempDir dir;
    // This carries the test's own process id, which is certainly alive, so it stands for a report
    // still being written and must survive.
    const std::string running = "数据_09-00-00.xlsx.tmp-" + testsupport::StageWriterText(::getpid()) + "-2";
    const std::vector<std::pair<std::string, bool>> entries = {
        {"数据_09-00-00.xlsx.tmp-" + testsupport::StageWriterText() + "-0", false},  // its process is gone
        {"数据_09-00-00.xlsx.tmp-999999999-0", true},  // a user's file named like one
        {running, true},
        {"数据_09-00-00.xlsx", true},
        {"notes.xlsx.tmp-draft", true},  // not a name of ours
    };
    for (const auto& [name, kept] : entries) {
        // All entries get the same content, so the name alone must decide which one goes.
        dir.Write(name, "partial");
    }
    CExcelAutomation automation;
    ASSERT_TRUE(automation.OpenWorkbook(platform::FromPath(ChineseTemplate())));
    // The new name differs from the 09-00-00 leftovers, so the cleanup must cover the folder and
    // not just temporaries of the file being saved. It is checked before Quit, as it must be done
    // when SaveAs returns.
    ASSERT_TRUE(automation.SaveAs(platform::FromPath(dir / "数据_10-00-00.xlsx")));
    for (const auto& [name, kept] : entries) {
        EXPECT_EQ(std::filesystem::exists(dir / name), kept) << name;
    }
    automation.Quit();
}

}  // namespace
