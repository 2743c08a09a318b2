// The spreadsheet report of a generated statistic folder, in both languages, read
// back from the written file: every sheet filler's cells hold the values of the
// generated series, the cells without data keep the template's content.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <variant>

#include "ExcelReportSupport.h"
#include "ExportTestSupport.h"
#include "core/TextJoin.h"
#include "export/ExcelReporter.h"
#include "terminal/DataLoss.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/base/Hourglaze.h"
#include "platform/base/LocalTime.h"
#include "report/CoverageText.h"
#include "report/LevelLimitTable.h"
#include "report/ReportConfig.h"
#include "report/RtfReportText.h"
#include "terminal/CtrlItem.h"
#include "terminal/GlobalModel.h"
#include "tests/support/TempDir.h"
#include "tools/gen/StatisticFolder.h"
#include "tools/gen/StatisticValues.h"

namespace {

using namespace exporttest;

// The records cover the half hour from 00:00 to 00:30, which the period in the header shows.
constexpr std::uint32_t kRecords = 30;
// Two records without a value leave 28 values in a generated series. Both lie in the first 20
// records, which the flicker test relies on.
const std::vector<std::uint64_t> kNoValueRecords = {5, 17};

// A generated folder of plausible measurements, opened through the statistic model as the main frame opens it.
struct GeneratedData {
    testsupport::TempDir dir;
    std::filesystem::path folder = dir / "K7700_0301";
    gen::StatisticFolderOptions options;
    CGlobalModel model;

    explicit GeneratedData(std::vector<std::uint32_t> items = ReportItems(),
                           std::vector<gen::StatisticOverride> overrides = {},
                           std::vector<gen::RecordValue> recordValues = {})
    {
        // The options stay in the object because Series needs the same ones to compute the
        // expected values again.
        options.items = std::move(items);
        options.overrides = std::move(overrides);
        options.recordValues = std::move(recordValues);
        options.records = kRecords;
        options.realisticValues = true;
        options.noValueRecords = kNoValueRecords;
        // The folder has to be complete before the model opens it below.
        EXPECT_TRUE(gen::WriteStatisticFolder(folder, options));
        const std::int64_t end = *platform::FromLocalTime(2026, 3, 1, 0, 30, 0);
        // The 64-bit end time is handed over as two 32-bit halves, the low one first, in the
        // elements 10 and 11.
        std::array<std::uint32_t, 14> query = {0, 0, kRecords, 0, kRecords, 0, 0, 0, 0, 0,
                                               static_cast<std::uint32_t>(end),
                                               static_cast<std::uint32_t>(static_cast<std::uint64_t>(end) >> 32), 0, 0};
        // The request carries only the address of the query, so the array must stay alive until
        // OpenData returns.
        CCtrlItem request{ctrl::kOpenStatistic, reinterpret_cast<std::uintptr_t>(query.data()), 100,
                          platform::FromPath(folder)};
        model.OpenData(&request);
    }

    // One block type of one float of an item over the records that carry a value.
    std::vector<float> Series(std::uint32_t item, std::uint32_t offset, std::uint32_t blockType) const
    {
        // Values come from the generator's formula and not from the files, so an error in reading
        // cannot hide itself. Overrides and record values are not known to this source: a test
        // that uses them has to work out the affected cells in another way. The last argument must
        // agree with realisticValues above.
        const gen::ValueSource source(options.items, options.timePlot, true);
        std::vector<float> values;
        for (std::uint64_t r = 0; r < kRecords; ++r) {
            if (std::find(kNoValueRecords.begin(), kNoValueRecords.end(), r) == kNoValueRecords.end()) {
                // The offset selects one float within the item, for example the phase.
                values.push_back(source.At(r, blockType, gen::FloatIndexOf(options.items, item) + offset));
            }
        }
        return values;
    }
};

// The mean in double precision, as the report writes it.
double Mean(const std::vector<float>& values)
{
    // Added up as double, because a sum kept in float could differ in the six decimals that the
    // cell checks compare.
    double sum = 0.0;
    for (const float v : values) {
        sum += v;
    }
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

// Sorts upwards and takes the value at the rounded rank of 95 %. For 28 values, 28 * 0.95 + 0.5 is
// 27.1, so rank 27 at index 26, the second largest, is taken. For 10 values the rank is 10, the
// largest. The series must not be empty: rank 0 less 1 would wrap around to a huge index.
float Rank95(std::vector<float> values)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(static_cast<float>(values.size()) * 0.95f + 0.5f) - 1];
}

// What a report row of one float slot must show.
struct Expected {
    float maximum, minimum, cp95;
    double average;
    std::uint32_t count;
    std::vector<float> maxima, minima, averages;

    // Reads the blocks 0, 1 and 2 of the slot as maxima, minima and averages. The maximum and the
    // minimum come from their own blocks, while the mean and the 95 % value both come from the
    // averages. The series must not be empty, since the largest and smallest elements are
    // dereferenced unchecked.
    Expected(const GeneratedData& data, std::uint32_t item, std::uint32_t offset)
        : maxima(data.Series(item, offset, 0)), minima(data.Series(item, offset, 1)), averages(data.Series(item, offset, 2))
    {
        maximum = *std::max_element(maxima.begin(), maxima.end());
        minimum = *std::min_element(minima.begin(), minima.end());
        average = Mean(averages);
        cp95 = Rank95(averages);
        count = static_cast<std::uint32_t>(maxima.size());
    }
};

// Share of the intervals within the limit, in percent: 28 intervals with 7 over give 21 * 100 / 28
// = 75. It is computed in double and then rounded to float. The count must not be 0, and over must
// not exceed it, as the difference is unsigned.
float PassRate(std::uint32_t count, std::uint32_t over)
{
    return static_cast<float>(static_cast<double>(count - over) * 100.0 / count);
}

struct LanguageCase {
    const char* name;
    int languageId;
    // Counts from 1, while the limit table's rows count from 0.
    int levelCode;
    std::wstring pass, fail;
};

// The generated data with the record and the configuration the wizard hands over.
struct ReportInputs {
    GeneratedData data;
    CReportConfig config;
    BasicInfo record;

    explicit ReportInputs(std::vector<std::uint32_t> items = ReportItems(),
                          std::vector<gen::StatisticOverride> overrides = {},
                          std::vector<gen::RecordValue> recordValues = {})
        : data(std::move(items), std::move(overrides), std::move(recordValues))
    {
        // Fills the whole record from the opened folder, so the fields a test wants to change have
        // to be set after this call.
        EXPECT_EQ(data.model.QueryBasicInfo(&record), 1);
        record.voltageText = L"220";  // the nominal phase voltage the wizard shows
        CReportBasicInfo info;
        info.placeText = L"城南变电站";
        info.operatorText = L"10kV母线";
        info.departmentText = L"正常运行";
        // Entered as a bare number; the sheets show it with its unit, as 10MVA.
        info.agreedCapacityText = L"10";
        info.supplyCapacityText = L"20";
        config.SetBasicInfo(info);
    }

    // One model serves all three model arguments. The record and the configuration go in by
    // address, so a test makes its changes to them before this call.
    int Init(CExcelReporter& reporter, int levelCode)
    {
        return reporter.Init(platform::FromPath(data.folder), levelCode, &record, &config, &data.model, &data.model,
                             &data.model, 0);
    }
};

// Runs the report of the generated data; the workbook read back.
struct WrittenReport : ReportInputs {
    CExcelReporter reporter;
    testsupport::TempDir output;
    std::optional<XlsxBook> book;

    explicit WrittenReport(int levelCode, std::vector<std::uint32_t> items = ReportItems(),
                           std::vector<gen::StatisticOverride> overrides = {},
                           std::vector<gen::RecordValue> recordValues = {})
        : ReportInputs(std::move(items), std::move(overrides), std::move(recordValues))
    {
        EXPECT_EQ(Init(reporter, levelCode), 1);
        // Clears the positions of earlier reports, so that the list read later starts with this
        // one.
        platform::HeadlessHourglaze().Reset();
        UpdateHourglaze(10.0);
        EXPECT_EQ(reporter.CheckReady(), 1) << platform::WideToUtf8(reporter.GetReportName());
        // The folder does not exist yet and has a name outside ASCII, so making it and converting
        // its path are tested along the way.
        EXPECT_EQ(reporter.ReportOutput(platform::FromPath(output / "报表"), 60), 1)
            << platform::WideToUtf8(reporter.GetReportName());
        // After a failed report the name is empty and the book stays unset.
        if (!reporter.GetOutputFile().empty()) {
            book = ReadXlsx(platform::ToPath(reporter.GetOutputFile()));
        }
    }
};

void CheckHeaders(const WrittenReport& report, const XlsxBook& book)
{
    struct Block {
        std::size_t sheet;
        const char* column;
        const char* infoCell;
    };
    const CExcelReporter& r = report.reporter;
    // The four report sheets share the header's rows, but the right-hand column and the cell of
    // the CT ratio depend on the width of each table.
    for (const Block& b : {Block{0, "J", "P6"}, Block{1, "J", "P6"}, Block{2, "I", "M6"}, Block{3, "I", "N6"}}) {
        const XlsxSheet& s = book.sheets[b.sheet];
        const std::string column = b.column;
        ExpectTypedCell(s, "C4", L"城南变电站", "place");
        // The period, the level name and the ratios are compared with what the reporter itself
        // returns, which tests where they are written rather than their wording. The period gets a
        // literal check after the loop.
        ExpectTypedCell(s, column + "4", r.GetPeriodLabel(), "period");
        ExpectTypedCell(s, "C5", L"10kV母线", "line");
        ExpectTypedCell(s, "C6", r.GetLevelName(), "voltage level");
        ExpectTypedCell(s, column + "6", r.GetInfoText1(), "PT ratio");
        ExpectTypedCell(s, b.infoCell, r.GetInfoText2(), "CT ratio");
        ExpectTypedCell(s, "C7", std::to_wstring(static_cast<int>(r.GetBaseCapacity())) + L"MVA", "base capacity");
        ExpectTypedCell(s, column + "7", L"100MVA", "site capacity");
        ExpectTypedCell(s, "C8", L"10MVA", "agreed capacity");
        ExpectTypedCell(s, column + "8", L"20MVA", "supply capacity");
        ExpectTypedCell(s, "C9", L"正常运行", "condition");
    }
    // Compared as text without the number parsing of ExpectTypedCell, with the literal values
    // expected.
    EXPECT_EQ(book.sheets[0].At("C4"), XlsxValue(std::wstring(L"城南变电站")));
    EXPECT_EQ(book.sheets[0].At("J4"), XlsxValue(std::wstring(L"2026/03/01 00:00:00 - 2026/03/01 00:30:00")));
}

void CheckQualityGrid(const WrittenReport& report, const XlsxSheet& s, const LanguageCase& c)
{
    const Expected frequency(report.data, 7, 0);
    ExpectFloatCell(s, "C12", frequency.maximum, "frequency maximum");
    ExpectFloatCell(s, "E12", frequency.average, "frequency average");
    ExpectFloatCell(s, "G12", frequency.minimum, "frequency minimum");
    ExpectFloatCell(s, "I12", frequency.cp95, "frequency 95 %");
    ExpectTypedCell(s, "K12", L"49.8-50.2", "frequency limit");
    // Only the 95 % value is judged, and both bounds belong to the permitted range. The range is
    // the same at both voltage levels.
    ExpectTypedCell(s, "M12", frequency.cp95 >= 49.8f && frequency.cp95 <= 50.2f ? c.pass : c.fail, "frequency verdict");

    const Expected unbalance(report.data, 461, 0);
    ExpectFloatCell(s, "C13", unbalance.maximum, "unbalance maximum");
    ExpectFloatCell(s, "I13", unbalance.cp95, "unbalance 95 %");
    ExpectTypedCell(s, "K13", L"2.0/4.0", "unbalance limit");
    // The two numbers of the limit apply to different figures: 2.0 to the 95 % value and 4.0 to
    // the maximum. Both must hold for a pass.
    ExpectTypedCell(s, "M13", unbalance.cp95 <= 2.0f && unbalance.maximum <= 4.0f ? c.pass : c.fail, "unbalance verdict");

    for (int kind = 0; kind < 2; ++kind) {
        // GB/T 12326-2008: long-term flicker Plt 1 up to 110 kV, 0.8 above; Pst alike.
        const float limit = c.levelCode == 7 ? 0.8f : 1.0f;
        for (std::uint32_t phase = 0; phase < 3; ++phase) {
            // Flicker has one value per interval: the MAX block's.
            const std::vector<float> values = report.data.Series(kind == 0 ? 449 : 450, phase, 0);
            // Pst takes the rows 14 to 16 and Plt the rows 17 to 19, one for each phase.
            const int row = 14 + 3 * kind + static_cast<int>(phase);
            const std::string what = (kind == 0 ? "Pst " : "Plt ") + std::to_string(phase);
            ExpectFloatCell(s, Ref("C", row), *std::max_element(values.begin(), values.end()), what);
            ExpectFloatCell(s, Ref("E", row), Mean(values), what);
            ExpectFloatCell(s, Ref("G", row), *std::min_element(values.begin(), values.end()), what);
            // Unlike the other rows, the 95 % value and the mean are taken from the maximum block
            // here, so Expected cannot be used.
            ExpectFloatCell(s, Ref("I", row), Rank95(values), what);
            ExpectFloatCell(s, Ref("K", row), limit, what);
            ExpectTypedCell(s, Ref("M", row), Rank95(values) <= limit ? c.pass : c.fail, what);
        }
    }
}

void CheckHarmonicRows(const WrittenReport& report, const XlsxBook& book, const LanguageCase& c)
{
    CLevelLimitTable limits;
    // The row index starts at 0: level code 7 selects row 6.
    limits.SelectRow(static_cast<std::uint32_t>(c.levelCode - 1));
    // Columns of maximum, average, minimum, 95 % value and verdict, one group of five for each
    // phase.
    const char* main[3][5] = {{"C", "D", "E", "F", "G"}, {"H", "I", "J", "K", "L"}, {"M", "N", "O", "P", "Q"}};
    const char* voltagePass[3][2] = {{"C", "D"}, {"E", "F"}, {"G", "H"}};
    const char* currentPass[3][2] = {{"K", "L"}, {"M", "N"}, {"O", "P"}};
    for (int order = 2; order <= 25; ++order) {
        // Order 2 stands in row 14 and order 25 in row 37, on the voltage, current and pass-rate
        // sheets alike.
        const int row = order + 12;
        for (const bool voltage : {true, false}) {
            const XlsxSheet& sheet = book.sheets[voltage ? 0 : 1];
            // The voltage limit comes straight from the table, the current limit from the reporter
            // that wrote the sheet.
            const float limit = voltage ? limits.GetHarmVoltage(order) : *report.reporter.GetHarmCurrentLimit(order);
            for (std::uint32_t phase = 0; phase < 3; ++phase) {
                // The voltage harmonics as content ratio (the item's second kind), the currents as effective values.
                const std::uint32_t item = (voltage ? 160u : 347u) + static_cast<std::uint32_t>(order - 1);
                // The content ratios of a voltage item start at float 4, so phase B is float 5;
                // the currents start at float 0. Order 2 reads item 161 for the voltage and 348
                // for the current.
                const Expected e(report.data, item, voltage ? 4 + phase : phase);
                const std::string what =
                    std::string(voltage ? "voltage" : "current") + " order " + std::to_string(order) +
                    " phase " + std::to_string(phase);
                ExpectFloatCell(sheet, Ref(main[phase][0], row), e.maximum, what);
                ExpectFloatCell(sheet, Ref(main[phase][1], row), e.average, what);
                ExpectFloatCell(sheet, Ref(main[phase][2], row), e.minimum, what);
                ExpectFloatCell(sheet, Ref(main[phase][3], row), e.cp95, what);
                // The verdict looks at the 95 % value alone, so a row may pass although its pass
                // rate is below 100.
                ExpectTypedCell(sheet, Ref(main[phase][4], row), e.cp95 <= limit ? c.pass : c.fail, what);
                // Counts the intervals whose average is over the limit; a value equal to the limit
                // is within it.
                const auto over = static_cast<std::uint32_t>(
                    std::count_if(e.averages.begin(), e.averages.end(), [limit](float v) { return v > limit; }));
                const char* const* pass = voltage ? voltagePass[phase] : currentPass[phase];
                ExpectCountCell(book.sheets[3], Ref(pass[0], row), e.count, what);
                ExpectFloatCell(book.sheets[3], Ref(pass[1], row), PassRate(e.count, over), what);
            }
        }
    }
}

void CheckStatisticTables(const WrittenReport& report, const XlsxBook& book, const LanguageCase& c)
{
    const char* columns[3][5] = {{"C", "D", "E", "F", "G"}, {"H", "I", "J", "K", "L"}, {"M", "N", "O", "P", "Q"}};
    const char* voltageCounts[3] = {"C13", "E13", "G13"};
    const char* currentCounts[3] = {"K13", "M13", "O13"};
    const char* thdPass[3][2] = {{"C40", "E40"}, {"G40", "J40"}, {"M40", "O40"}};
    const float thdLimit = c.levelCode == 7 ? 2.0f : 5.0f;
    const float nominal = 220.0f;
    for (std::uint32_t phase = 0; phase < 3; ++phase) {
        const std::string name = " phase " + std::to_string(phase);
        for (const bool voltage : {true, false}) {
            // The first item of each harmonic family, order 1, is the fundamental.
            const Expected e(report.data, voltage ? 25 : 212, phase);
            const XlsxSheet& sheet = book.sheets[voltage ? 0 : 1];
            const std::string what = (voltage ? "fundamental voltage" : "fundamental current") + name;
            ExpectFloatCell(sheet, Ref(columns[phase][0], 13), e.maximum, what);
            ExpectFloatCell(sheet, Ref(columns[phase][1], 13), e.average, what);
            ExpectFloatCell(sheet, Ref(columns[phase][2], 13), e.minimum, what);
            ExpectFloatCell(sheet, Ref(columns[phase][3], 13), e.cp95, what);
            // For the fundamental only the number of intervals is written, since there is no limit
            // to judge it by.
            ExpectCountCell(book.sheets[3], voltage ? voltageCounts[phase] : currentCounts[phase], e.count, what);
        }

        const Expected thd(report.data, 23, phase);
        std::uint32_t over = 0;
        for (std::size_t i = 0; i < thd.maxima.size(); ++i) {
            // The condition covers both comparisons, so an interval with its maximum and its
            // minimum over the limit still counts once.
            over += thd.maxima[i] > thdLimit || thd.minima[i] > thdLimit ? 1 : 0;
        }
        const XlsxSheet& voltageSheet = book.sheets[0];
        ExpectFloatCell(voltageSheet, Ref(columns[phase][0], 38), thd.maximum, "THD" + name);
        ExpectFloatCell(voltageSheet, Ref(columns[phase][1], 38), thd.average, "THD" + name);
        ExpectFloatCell(voltageSheet, Ref(columns[phase][2], 38), thd.minimum, "THD" + name);
        ExpectFloatCell(voltageSheet, Ref(columns[phase][3], 38), thd.cp95, "THD" + name);
        // The verdict uses the 95 % value of the averages, the pass rate below uses the maxima and
        // minima, so the two can disagree.
        ExpectTypedCell(voltageSheet, Ref(columns[phase][4], 38), thd.cp95 <= thdLimit ? c.pass : c.fail, "THD" + name);
        ExpectCountCell(book.sheets[3], thdPass[phase][0], thd.count, "THD" + name);
        ExpectFloatCell(book.sheets[3], thdPass[phase][1], PassRate(thd.count, over), "THD" + name);

        const Expected voltage(report.data, 1, phase);
        const int row = 20 + static_cast<int>(phase);
        // Deviation from the nominal voltage in percent: 231 V against 220 V gives 5. The
        // parameter is generic so that the average is worked out in double, while the maximum and
        // the minimum stay float.
        auto percent = [nominal](auto v) { return (v - nominal) / nominal * 100.0f; };
        ExpectFloatCell(book.sheets[2], Ref("C", row), percent(voltage.maximum), "deviation" + name);
        ExpectFloatCell(book.sheets[2], Ref("E", row), percent(voltage.average), "deviation" + name);
        ExpectFloatCell(book.sheets[2], Ref("G", row), percent(voltage.minimum), "deviation" + name);
        // Only maximum, average, minimum and limit are checked here; the 95 % and verdict cells of
        // these rows keep their placeholders, which the main test looks at.
        ExpectTypedCell(book.sheets[2], Ref("K", row), c.levelCode == 7 ? L"10" : L"+7/-7", "deviation" + name);
    }
    ExpectFloatCell(book.sheets[0], "R38", thdLimit, "THD limit");
}

void CheckPowerRows(const WrittenReport& report, const XlsxSheet& s)
{
    // Active, reactive, apparent power, power factor (items 14, 16, 15, 17), each phases A to C and the total.
    int row = 23;
    for (const std::uint32_t item : {14u, 16u, 15u, 17u}) {
        // The row runs on from one item to the next: the items start at rows 23, 27, 31 and 35,
        // and the last channel ends at row 38.
        for (std::uint32_t channel = 0; channel < 4; ++channel, ++row) {
            const Expected e(report.data, item, channel);
            const std::string what = "item " + std::to_string(item) + " channel " + std::to_string(channel);
            ExpectFloatCell(s, Ref("C", row), e.maximum, what);
            ExpectFloatCell(s, Ref("E", row), e.average, what);
            ExpectFloatCell(s, Ref("G", row), e.minimum, what);
            ExpectFloatCell(s, Ref("I", row), e.cp95, what);
        }
    }
}

TEST(ExcelReporter, GeneratedDataInBothLanguages)
{
    // The level codes 1 and 7 lie on both sides of the limits that change with the voltage, such
    // as 5.0 and 2.0 for the THD.
    const LanguageCase cases[] = {
        {"Chinese, 0.38 kV", 0, 1, L"合格", L"不合格"},
        {"English, 220 kV", 1, 7, L"Pass", L"Fail"},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the report, so the template and the texts are those of this language
        // while the report runs, and the scope ends after the report is gone.
        LanguageScope language(c.languageId);
        WrittenReport report(c.levelCode);
        ASSERT_TRUE(report.book);
        const XlsxBook& book = *report.book;
        const std::filesystem::path file = platform::ToPath(report.reporter.GetOutputFile());
        EXPECT_EQ(file.parent_path(), report.output / "报表") << "the folder is made";
        const std::string name = platform::PathToUtf8(file.filename());
        EXPECT_EQ(name.rfind("K7700_0301_", 0), 0u) << name;
        // The name ends in a time of day that the test cannot foresee, so only its length is
        // compared.
        EXPECT_EQ(name.size(), std::string("K7700_0301_00-00-00.xlsx").size()) << name;
        EXPECT_EQ(name.substr(name.size() - 5), ".xlsx");
        // An ASSERT, because the checks below index the sheets without looking at their number.
        ASSERT_EQ(book.sheets.size(), 6u);
        for (const XlsxSheet& sheet : book.sheets) {
            // Cells must hold plain values, so that a reader which does not calculate sees the
            // figures too.
            EXPECT_FALSE(sheet.hasFormula) << platform::WideToUtf8(sheet.name);
        }

        CheckHeaders(report, book);
        CheckQualityGrid(report, book.sheets[2], c);
        CheckHarmonicRows(report, book, c);
        CheckStatisticTables(report, book, c);
        CheckPowerRows(report, book.sheets[2]);

        // Cells no filler writes keep the template's content.
        ExpectPlaceholder(book.sheets[0], "G13", "fundamental verdict");
        ExpectPlaceholder(book.sheets[0], "R14", "harmonic limit column");
        ExpectPlaceholder(book.sheets[2], "I20", "deviation 95 %");
        ExpectPlaceholder(book.sheets[2], "M22", "deviation verdict");
        ExpectPlaceholder(book.sheets[2], "K23", "power limit");
        ExpectPlaceholder(book.sheets[2], "M38", "power factor verdict");
        ExpectPlaceholder(book.sheets[3], "D13", "fundamental pass rate");
        // Labels from the template itself show that the template of the selected language was
        // used.
        EXPECT_EQ(book.sheets[0].At("B4"), XlsxValue(std::wstring(c.languageId == 0 ? L"监测位置" : L"Location")));
        EXPECT_EQ(book.sheets[4].At("A5"), XlsxValue(std::wstring(L"0.38kV")));

        // Both reports name the fundamental rows alike, and as what they hold.
        const CRtfReportText& texts = CRtfReportText::Instance();
        EXPECT_EQ(book.sheets[0].At("B13"), XlsxValue(texts.Text(RtfSection::ZvParam, "BaseVolt")));
        EXPECT_EQ(book.sheets[1].At("B13"), XlsxValue(texts.Text(RtfSection::ZvParam, "BaseCurr")));
        // The pass rates say which value of an interval they judge: the harmonics'
        // its average, the THD's its maximum.
        const auto mentions = [&book](const char* ref, const wchar_t* word) {
            const XlsxValue cell = book.sheets[3].At(ref);
            const auto* text = std::get_if<std::wstring>(&cell);
            return text != nullptr && text->find(word) != std::wstring::npos;
        };
        EXPECT_TRUE(mentions("B38", c.languageId == 0 ? L"平均值" : L"average")) << Describe(book.sheets[3].At("B38"));
        EXPECT_TRUE(mentions("B41", c.languageId == 0 ? L"最大值" : L"maximum")) << Describe(book.sheets[3].At("B41"));
        EXPECT_EQ(book.sheets[0].At("B10"), XlsxValue()) << "no note: the subgroups were recorded";

        // The busy indicator moves through the report's share from where the reading
        // of the statistic data left it (the reader marks 40 %).
        const std::vector<double> positions = platform::HeadlessHourglaze().Get().positions;
        const auto read = std::find(positions.begin(), positions.end(), 40.0);
        // Checked first, because the next line reads the position after the 40 % mark.
        ASSERT_TRUE(read != positions.end() && read + 1 != positions.end());
        // The report's own 0 to 100 is scaled by 0.6 onto the remaining 40 to 100, so its step 3
        // shows as 41.8.
        EXPECT_NEAR(*(read + 1), 40.0 + 0.6 * 3, 1e-4) << "after the first header block";
        // Step 61 shows as 76.6. It is searched for in the whole rest of the list, so further
        // positions may come before it.
        EXPECT_TRUE(std::any_of(read, positions.end(), [](double p) { return std::abs(p - (40.0 + 0.6 * 61)) < 1e-4; }))
            << "after the harmonic order 25";
        EXPECT_NEAR(positions.back(), 100.0, 1e-4);
    }
}

// A recording of harmonics without subgroups: the harmonic rows are the harmonics'
// statistics, and each sheet says so above its table.
TEST(ExcelReporter, HarmonicsWithoutSubgroups)
{
    std::vector<std::uint32_t> items = ReportItems();
    // Removes 160 to 184 and 347 to 371, and leaves the harmonic families that start at 25 and 212
    // for the report to fall back on.
    std::erase_if(items, [](std::uint32_t id) { return (id >= 160 && id < 185) || (id >= 347 && id < 372); });
    WrittenReport report(3, items);
    ASSERT_TRUE(report.book);
    const XlsxBook& book = *report.book;
    const CRtfReportText& texts = CRtfReportText::Instance();
    ExpectTypedCell(book.sheets[0], "B10", texts.Text(RtfSection::VHarm, "FromHarmonics"), "voltage note");
    ExpectTypedCell(book.sheets[1], "B10", texts.Text(RtfSection::AHarm, "FromHarmonics"), "current note");
    // The pass-rate sheet covers voltage and current but carries the wording of the voltage note.
    ExpectTypedCell(book.sheets[3], "B10", texts.Text(RtfSection::VHarm, "FromHarmonics"), "pass-rate note");
    // The first two orders and the last are enough to show a row that is shifted against its item.
    for (const int order : {2, 3, 25}) {
        // The voltage harmonics as content ratio (the item's second kind), the currents as effective values.
        const Expected voltage(report.data, 25 + static_cast<std::uint32_t>(order - 1), 4);
        // Order 2 is item 213 here, against 348 when the subgroups are recorded.
        const Expected current(report.data, 212 + static_cast<std::uint32_t>(order - 1), 0);
        const std::string what = "order " + std::to_string(order);
        ExpectFloatCell(book.sheets[0], Ref("D", order + 12), voltage.average, "voltage " + what);
        ExpectFloatCell(book.sheets[0], Ref("F", order + 12), voltage.cp95, "voltage " + what);
        ExpectFloatCell(book.sheets[1], Ref("C", order + 12), current.maximum, "current " + what);
        ExpectCountCell(book.sheets[3], Ref("C", order + 12), voltage.count, "voltage count " + what);
    }
}

// A Pst or Plt of 0 is no value (the flicker meter settling), as a record the terminal
// could not measure has none: the flicker rows hold the figures of the intervals with
// a value, and the line above the grid says how many of each phase they left out.
TEST(ExcelReporter, FlickerIntervalsWithoutAValueAreLeftOutAndSaid)
{
    constexpr std::uint64_t kSettling = 20;  // the first 20 of the 30 records, two of them without any value
    std::vector<gen::StatisticOverride> settling;
    for (std::uint64_t record = 0; record < kSettling; ++record) {
        for (const std::uint32_t item : {449u, 450u}) {
            for (std::uint32_t channel = 0; channel < 3; ++channel) {
                // All three block types are set to 0, so no figure of a settling interval can come
                // in through another block. That makes 20 * 2 * 3 * 3 = 360 overrides.
                for (std::uint32_t blockType = 0; blockType < 3; ++blockType) {
                    settling.push_back({record, item, channel, blockType, 0.0f});
                }
            }
        }
    }
    // No language is selected here, yet Chinese wording is expected below; it is also what a
    // LanguageScope returns to when it ends.
    WrittenReport report(1, ReportItems(), settling);
    ASSERT_TRUE(report.book);
    const XlsxSheet& sheet = report.book->sheets[2];
    // Asked directly, because Series would also return the generated values of the 20 records that
    // were overridden with 0.
    const gen::ValueSource source(report.data.options.items, report.data.options.timePlot, true);
    for (int kind = 0; kind < 2; ++kind) {
        const std::uint32_t item = kind == 0 ? 449 : 450;
        for (std::uint32_t phase = 0; phase < 3; ++phase) {
            std::vector<float> measured;
            // Records 20 to 29 remain. None of them is a record without a value, so there are 10
            // measured values for each phase.
            for (std::uint64_t r = kSettling; r < kRecords; ++r) {
                measured.push_back(source.At(r, 0, gen::FloatIndexOf(report.data.options.items, item) + phase));
            }
            const int row = 14 + 3 * kind + static_cast<int>(phase);
            const std::string what = (kind == 0 ? "Pst " : "Plt ") + std::to_string(phase);
            ExpectFloatCell(sheet, Ref("C", row), *std::max_element(measured.begin(), measured.end()), what);
            ExpectFloatCell(sheet, Ref("E", row), Mean(measured), what);
            ExpectFloatCell(sheet, Ref("G", row), *std::min_element(measured.begin(), measured.end()), what);
            // With 10 values the 95 % rank is 10, so this cell equals the maximum.
            ExpectFloatCell(sheet, Ref("I", row), Rank95(measured), what);
        }
    }
    // The line counts the flicker's 20 intervals of each phase, and the two records
    // the terminal could not measure for every other row.
    const CRtfReportText& texts = CRtfReportText::Instance();
    const std::wstring separator = texts.Text(RtfSection::FrontPage, "ReasonSeparator");
    // Builds " L1 20, L2 20, L3 20" from one count, as the three phases leave out equally many
    // intervals here.
    const auto phases = [](const wchar_t* count) {
        return std::wstring(L" L1 ") + count + L", L2 " + count + L", L3 " + count;
    };
    // The 20 for the flicker are 18 zeros and the two records without any value. Frequency and
    // unbalance have a single count, and the power factor adds one for the total.
    ExpectTypedCell(sheet, "B10",
                    FillTextFields(texts.Text(RtfSection::ZvParam, "NoValueLeftOut"),
                                   {L"频率 2" + separator + L"电压负序不平衡度 2" + separator + L"Pst" + phases(L"20") +
                                    separator + L"Plt" + phases(L"20") + separator + L"电压偏差" + phases(L"2") +
                                    separator + L"基波电压" + phases(L"2") + separator + L"基波电流" + phases(L"2") +
                                    separator + L"电压总谐波畸变率" + phases(L"2") + separator + L"功率因数" +
                                    phases(L"2") + L", 总 2"}),
                    "what the figures left out");
}

// Values no quantity can have (NaN, infinities, 1e15 and beyond) are no value in the
// spreadsheet report, as the records the terminal could not measure are: the report
// of a folder whose records hold them writes every cell as the report of the same
// folder with those records without value, and the line above the grid counts them
// with the others the figures left out.
TEST(ExcelReporter, ValuesBeyondAnyQuantityAreLeftOutAndSaid)
{
    const float beyond[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 1.0e15f, -1.0e15f,
                            std::numeric_limits<float>::max()};
    std::vector<gen::RecordValue> stored;
    std::vector<gen::RecordValue> marked;
    for (std::size_t i = 0; i < std::size(beyond); ++i) {
        // The six values go to the records 20 to 25, apart from the records 5 and 17 that already
        // have no value, so the counts simply add up.
        stored.push_back({20 + i, beyond[i]});
        marked.push_back({20 + i, gen::kNoValueSample});
    }
    // The two folders differ only in how those six records are stored: with the impossible values
    // here, marked as without value in the other.
    WrittenReport seen(1, ReportItems(), {}, stored);
    WrittenReport expected(1, ReportItems(), {}, marked);
    ASSERT_TRUE(seen.book);
    ASSERT_TRUE(expected.book);
    ASSERT_EQ(seen.book->sheets.size(), expected.book->sheets.size());
    for (std::size_t sheet = 0; sheet < seen.book->sheets.size(); ++sheet) {
        const XlsxSheet& got = seen.book->sheets[sheet];
        const XlsxSheet& want = expected.book->sheets[sheet];
        // With equal numbers of cells, walking through the expected ones is enough: an additional
        // cell in the first report would change the count.
        ASSERT_EQ(got.cells.size(), want.cells.size()) << "sheet " << sheet;
        for (const auto& [ref, value] : want.cells) {
            // Compared as descriptions, so that a failure shows both contents in readable form.
            EXPECT_EQ(Describe(got.At(ref)), Describe(value)) << "sheet " << sheet << " cell " << ref;
        }
    }
    // Each row leaves out the records the terminal could not measure and those six.
    const auto count = static_cast<std::uint32_t>(kNoValueRecords.size() + std::size(beyond));
    ParameterLeftOut leftOut;
    leftOut.frequency = leftOut.unbalance = count;
    for (auto* row : {&leftOut.pst, &leftOut.plt, &leftOut.deviation, &leftOut.fundamentalVoltage,
                      &leftOut.fundamentalCurrent, &leftOut.thd}) {
        row->fill(count);
    }
    // Filled on its own, because the power factor has a count for the total beside those of the
    // three phases.
    leftOut.powerFactor.fill(count);
    ExpectTypedCell(seen.book->sheets[2], "B10", NoValueLeftOutText(leftOut), "what the figures left out");
}

// A report of data it may not read (no record requested) writes the header blocks
// and the THD limit; every value cell keeps the template's content.
TEST(ExcelReporter, NothingRequestedWritesOnlyWhatNeedsNoData)
{
    ReportInputs inputs;
    // The folder still holds its 30 records; only the record given to Init says that there are
    // none. It has to be changed before Init.
    inputs.record.recordCount = 0;
    // Capacities nobody entered show the placeholder, not a bare unit.
    inputs.record.mvaText.clear();
    // Changes a copy and sets it back, so place, line and condition stay as they were entered.
    CReportBasicInfo info = inputs.config.GetBasicInfo();
    info.agreedCapacityText.clear();
    info.supplyCapacityText.clear();
    inputs.config.SetBasicInfo(info);
    CExcelReporter empty;
    ASSERT_EQ(inputs.Init(empty, 3), 1);
    ASSERT_EQ(empty.CheckReady(), 1);
    testsupport::TempDir output;
    // A report without data is a success and still writes its file.
    ASSERT_EQ(empty.ReportOutput(platform::FromPath(output.Path()), 60), 1);
    const auto book = ReadXlsx(platform::ToPath(empty.GetOutputFile()));
    ASSERT_TRUE(book);
    ExpectTypedCell(book->sheets[0], "C4", L"城南变电站", "place");
    for (const char* ref : {"J7", "C8", "J8"}) {
        ExpectPlaceholder(book->sheets[0], ref, "empty capacity");
    }
    // Depends on the voltage level alone, so it is written without data.
    ExpectFloatCell(book->sheets[0], "R38", 4.0f, "THD limit of 10 kV");
    for (const char* ref : {"C13", "C14", "Q37", "C38", "G38"}) {
        ExpectPlaceholder(book->sheets[0], ref, "voltage sheet");
    }
    for (const char* ref : {"C12", "M13", "C14", "K19", "C20", "C23", "I38"}) {
        ExpectPlaceholder(book->sheets[2], ref, "quality sheet");
    }
    for (const char* ref : {"C13", "C14", "P37", "C40", "O40"}) {
        ExpectPlaceholder(book->sheets[3], ref, "pass-rate sheet");
    }
}

// LibreOffice opens the written workbook: the first sheet converted to text holds
// the values as the template's formats show them.
TEST(ExcelReporter, OpensInLibreOffice)
{
    // The shell's exit status tells whether the command exists; without it the test is skipped
    // rather than failed.
    if (std::system("command -v soffice > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    WrittenReport report(1);
    ASSERT_TRUE(report.book);
    testsupport::TempDir work;
    // A profile inside the temporary folder keeps the conversion apart from the user's settings
    // and from a running instance. The output goes to a log, which the check below prints when the
    // command fails.
    const std::string command = "cd '" + platform::PathToUtf8(work.Path()) +
                                "' && soffice -env:UserInstallation=file://" + platform::PathToUtf8(work / "profile") +
                                " --headless --convert-to csv --outdir out '" +
                                platform::WideToUtf8(report.reporter.GetOutputFile()) + "' > convert.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << testsupport::ReadAll(work / "convert.log");
    const std::string stem = platform::PathToUtf8(platform::ToPath(report.reporter.GetOutputFile()).stem());
    // The converter keeps the file's name and changes only the extension.
    const std::string csv = testsupport::ReadAll(work / "out" / (stem + ".csv"));
    const Expected fundamental(report.data, 25, 0);
    char shown[64];
    // Three decimals, as the template's number format shows this cell, not the full stored value.
    std::snprintf(shown, sizeof shown, "%.3f", static_cast<double>(fundamental.maximum));
    EXPECT_NE(csv.find("2026/03/01 00:00:00 - 2026/03/01 00:30:00"), std::string::npos) << csv;
    EXPECT_NE(csv.find(shown), std::string::npos) << shown << " in " << csv;
}

// A block file cut while the folder is open: the spreadsheet report fails naming it
// and writes no workbook, not even a temporary one.
TEST(ExcelReporter, DataThatLostAFileMakeNoWorkbook)
{
    // The record of lost files is shared by the whole program, and an entry left by another test
    // would be taken for the first one here.
    CDataLoss::Instance().Forget();
    ReportInputs inputs;
    const std::filesystem::path lost = inputs.data.folder / "Statistic" / "001" / "statistic1.data";
    // Cut only now, after the constructor of the inputs has opened the folder, so the loss happens
    // under an open model.
    std::filesystem::resize_file(lost, 0);
    CExcelReporter reporter;
    ASSERT_EQ(inputs.Init(reporter, 3), 1);
    // Init and CheckReady still succeed; the loss is expected to show only when the report reads
    // the data.
    ASSERT_EQ(reporter.CheckReady(), 1);
    testsupport::TempDir output;
    EXPECT_EQ(reporter.ReportOutput(platform::FromPath(output.Path()), 60), 0);
    // An ASSERT, because the result is dereferenced on the next lines.
    ASSERT_TRUE(CDataLoss::Instance().First());
    EXPECT_EQ(*CDataLoss::Instance().First(), lost);
    EXPECT_EQ(reporter.GetReportName(), DataLossText({*CDataLoss::Instance().First()}));
    EXPECT_TRUE(reporter.GetOutputFile().empty());
    // Looks at the whole folder, so a temporary file left behind would fail the test as well.
    EXPECT_TRUE(std::filesystem::is_empty(output.Path()));
    // Clears the entry for the tests that follow. A failed ASSERT above skips this line.
    CDataLoss::Instance().Forget();
}

}  // namespace
