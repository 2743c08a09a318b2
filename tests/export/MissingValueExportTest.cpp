// A value that is not there, as every exporter meets it: a sample not measured (not a
// number, of either sign) or one beyond any number (infinite). No file says "nan",
// "-nan" or "inf": each writes its own sign of a value not given ("-" in the tables,
// "——" in the spreadsheet's cells, "--" in the RTF report's), and the values around
// it stay as they are.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ExportTestSupport.h"
#include "XlsxReader.h"
#include "export/ComtradeTabulist.h"
#include "export/ExcelAutomation.h"
#include "export/RecordTabulist.h"
#include "lib/tables/Tabulist.h"
#include "platform/base/Encoding.h"
#include "platform/base/ProgramFolder.h"
#include "report/ReportFormat.h"
#include "report/ZVReportUtil.h"
#include "tests/support/TempDir.h"

namespace {

using namespace exporttest;
namespace fs = std::filesystem;

constexpr double kMissingExportNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kMissingExportInf = std::numeric_limits<double>::infinity();

// A measured value, the four that are none, and another measured one.
const std::vector<double> kMissingExportValues = {1.0, kMissingExportNan, -kMissingExportNan,
                                                  kMissingExportInf, -kMissingExportInf, 2.0};

// The cells of the first value column of the one CSV file in the folder, below its
// two header lines.
std::vector<std::wstring> MissingExportFirstColumn(const fs::path& folder)
{
    std::vector<std::wstring> cells;
    const std::vector<fs::path> files = CsvFiles(folder);
    EXPECT_EQ(files.size(), 1u);
    if (files.size() == 1) {
        const CsvRows rows = ReadCsv(files.front());
        for (std::size_t i = 2; i < rows.size(); ++i) {
            cells.push_back(rows[i].size() > 1 ? rows[i][1] : L"?");
        }
    }
    return cells;
}

std::vector<std::wstring> MissingExportComtradeCells(const fs::path& folder, int type)
{
    SourceBuilder builder;
    builder.source.kind = 2;  // voltage
    builder.source.interval = 1.0 / 3200.0;
    builder.source.startTime = L"2023-04-05 10:15:30.123";
    builder.source.samplesPerRms = 1;
    builder.Add(Channel(0, type), kMissingExportValues);
    CComtradeTabulist exporter;
    EXPECT_EQ(exporter.Export(builder.source, Wide(folder)), ITabulistEx::kExported);
    return MissingExportFirstColumn(folder);
}

std::vector<std::wstring> MissingExportRecordCells(const fs::path& folder)
{
    SourceBuilder builder;
    builder.source.interval = 60.0;
    builder.source.startTime = L"2026-03-01 00:00:00.000";
    builder.Add(Item(1, 0, 2), kMissingExportValues);
    CRecordTabulist exporter;
    exporter.SetMode(0);
    EXPECT_EQ(exporter.Export(builder.source, Wide(folder)), ITabulistEx::kExported);
    return MissingExportFirstColumn(folder);
}

// The table library's fixed-width text file: the cells of each row after its time.
std::vector<std::wstring> MissingExportTextTableCells(const fs::path& folder)
{
    ITabulist* writer = Tabulist_CreateTabulist();
    ITable* table = Tabulist_CreateTable(L"T", {L"v"});
    std::int64_t time = 1'700'000'000'000'000'000;
    for (const double value : kMissingExportValues) {
        EXPECT_TRUE(table->AddRow(time, {static_cast<float>(value)}));
        time += 1'000'000;
    }
    writer->AddTable(table);
    table->Release();  // the writer keeps a copy of its own
    const bool saved = writer->Save(Wide(folder / "out"), kTabulistText);
    const std::wstring path = writer->GetSavedPath();
    writer->Release();
    std::vector<std::wstring> cells;
    if (!saved) {
        ADD_FAILURE() << "the text table was not saved";
        return cells;
    }
    const std::string bytes = [&] {
        std::string text;
        FILE* file = std::fopen(platform::PathToUtf8(platform::ToPath(path)).c_str(), "rb");
        for (int c = 0; file != nullptr && (c = std::fgetc(file)) != EOF;) {
            text.push_back(static_cast<char>(c));
        }
        if (file != nullptr) {
            std::fclose(file);
        }
        return text;
    }();
    std::size_t line = 0;
    for (std::size_t at = 0, end = 0; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2, ++line) {
        if (line >= 2) {
            std::string cell = bytes.substr(at + 25, end - at - 25);  // after the time
            cell.erase(0, cell.find_first_not_of(' '));
            cells.push_back(platform::Utf8ToWide(cell));
        }
    }
    return cells;
}

// Cells C13 to H13 of the spreadsheet report's first sheet, each written as a value.
std::vector<std::wstring> MissingExportSpreadsheetCells(const fs::path& folder)
{
    CExcelAutomation automation;
    std::vector<std::wstring> cells;
    if (!automation.OpenWorkbook(platform::FromPath(platform::ProgramFolder() / "Language" / "Chinese" /
                                                    "ExcelTemplate.xml"))) {
        ADD_FAILURE() << "no template";
        return cells;
    }
    const std::wstring columns = L"CDEFGH";
    for (std::size_t i = 0; i < kMissingExportValues.size(); ++i) {
        EXPECT_TRUE(automation.SetCellFloat(std::wstring(1, columns[i]) + L"13", kMissingExportValues[i], L"1"));
    }
    EXPECT_TRUE(automation.SaveAs(platform::FromPath(folder / "out.xlsx")));
    const auto book = ReadXlsx(folder / "out.xlsx");
    if (!book) {
        ADD_FAILURE() << "the workbook cannot be read";
        return cells;
    }
    // A number cell as the number it holds, a text cell as its text.
    for (std::size_t i = 0; i < kMissingExportValues.size(); ++i) {
        const XlsxValue value = book->sheets[0].At(std::string(1, static_cast<char>(columns[i])) + "13");
        if (const double* number = std::get_if<double>(&value)) {
            cells.push_back(std::isfinite(*number) ? std::to_wstring(static_cast<long long>(*number)) : L"nan");
        } else if (const std::wstring* text = std::get_if<std::wstring>(&value)) {
            cells.push_back(*text);
        } else {
            cells.push_back(L"?");
        }
    }
    return cells;
}

std::vector<std::wstring> MissingExportRtfCells(const fs::path&)
{
    std::vector<std::wstring> cells;
    for (const double value : kMissingExportValues) {
        const std::wstring cell = CZVReportUtil::FormatValue3(value);
        EXPECT_EQ(report::ValueText(value), cell) << "the report's two ways of writing a value agree";
        cells.push_back(cell);
    }
    return cells;
}

bool MissingExportSaysNoNumber(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text.find(L"nan") != std::wstring::npos || text.find(L"inf") != std::wstring::npos;
}

TEST(MissingValueExport, EveryExporterWritesItsSignOfNoValueAndNeverNanOrInf)
{
    struct Case {
        const char* exporter;
        std::function<std::vector<std::wstring>(const fs::path&)> cells;
        std::wstring one, none, two;
    };
    const Case cases[] = {
        {"COMTRADE waveform table", [](const fs::path& f) { return MissingExportComtradeCells(f, 1); }, L"1.000",
         L"-", L"2.000"},
        {"COMTRADE effective-value table", [](const fs::path& f) { return MissingExportComtradeCells(f, 5); },
         L"1.000", L"-", L"2.000"},
        {"statistic records table", MissingExportRecordCells, L"1.000", L"-", L"2.000"},
        {"table library's text file", MissingExportTextTableCells, L"1.000", L"-", L"2.000"},
        {"spreadsheet report cell", MissingExportSpreadsheetCells, L"1", L"——", L"2"},
        {"RTF report cell", MissingExportRtfCells, L"1.000", L"--", L"2.000"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const std::vector<std::wstring> cells = c.cells(dir.Path());
        const std::vector<std::wstring> expected = {c.one, c.none, c.none, c.none, c.none, c.two};
        EXPECT_EQ(cells, expected) << c.exporter;
        for (const std::wstring& cell : cells) {
            EXPECT_FALSE(MissingExportSaysNoNumber(cell)) << c.exporter << ": " << platform::WideToUtf8(cell);
        }
    }
}

}  // namespace
