/*
 * Checks CRecordTabulist from its smallest parts up to whole exports. The first tests ask
 * DescribeItem and ColumnName directly for titles, names and column headings. The later ones build
 * a source with Records and Add, call Export into a temporary folder and look at the result code,
 * the file count and the CSV rows read back. Expected texts are Chinese unless a test selects a
 * language, and each case makes its own exporter so that a mode set for one can't reach the next.
 */
#include <gtest/gtest.h>

#include "ExcelReportSupport.h"
#include "ExportTestSupport.h"
#include "export/RecordTabulist.h"
#include "tests/support/TempDir.h"

namespace {

using namespace exporttest;

// Mode in which type 2000 is titled as harmonics and its columns get an order prefix. With mode 0
// the same type is titled as the fundamental and has no prefix.
constexpr int kHarmonicTrendMode = 3;

// Statistic records from 2026-03-01 00:00:00.000 local time, one a minute.
SourceBuilder Records()
{
    SourceBuilder builder;
    builder.source.kind = 0;
    // Sixty seconds a sample, so sample k is stamped k minutes after startTime. A test that needs
    // another spacing overwrites the field before the export.
    builder.source.interval = 60.0;
    builder.source.startTime = L"2026-03-01 00:00:00.000";
    return builder;
}

// Titles, names and units by item type, value kind and mode; the statistic kind
// comes from the shipped itemInfo.ini (0 for the voltage RMS value, 3 for the
// harmonics).
TEST(RecordTabulist, DescribesItems)
{
    struct Case {
        int type, valueKind, mode;
        const wchar_t* title;
        const wchar_t* name;
        bool zeroIsMissing;
    };
    // The value kind adds a word to the title but not to the name: in mode 3, kind 1 adds 有效值,
    // kind 2 adds 含有率 and kind 3 adds 相位角 to the harmonics. In mode 0, kind 1 of type 2000 adds
    // nothing while kind 2 still adds its word. Type 99 has neither name nor unit, yet its title
    // keeps the empty unit bracket.
    const Case cases[] = {
        {1, 0, 0, L"电压有效值( 单位:V)", L"电压有效值", false},
        {1, 2, 3, L"电压有效值( 单位:V)", L"电压有效值", false},  // statistic kind 0: no word
        {6, 0, 0, L"电压峰值因数( 单位:无)", L"电压峰值因数", false},
        {15, 0, 0, L"有功功率( 单位:KW)", L"有功功率", false},
        {16, 0, 0, L"视在功率( 单位:KVA)", L"视在功率", false},
        {17, 0, 0, L"无功功率( 单位:KVAR)", L"无功功率", false},
        {21, 0, 0, L"视在电能( 单位:KVAh)", L"视在电能", false},
        {22, 0, 0, L"无功电能( 单位:KVARh)", L"无功电能", false},
        {2000, 1, 0, L"基波电压( 单位:V)", L"基波电压", false},
        {2000, 1, 3, L"电压谐波有效值( 单位:V)", L"电压谐波", false},
        {2000, 2, 3, L"电压谐波含有率( 单位:%)", L"电压谐波", false},
        {2000, 2, 0, L"基波电压含有率( 单位:%)", L"基波电压", false},
        {7000, 3, 3, L"电流谐波相位角( 单位:°)", L"电流谐波", false},
        {3000, 1, 3, L"电压间谐波有效值( 单位:V)", L"电压间谐波", false},
        {13000, 0, 0, L"短闪变Pst( 单位:无)", L"短闪变Pst", true},
        {13001, 0, 0, L"长闪变Plt( 单位:无)", L"长闪变Plt", true},
        {13002, 0, 0, L"瞬时闪变s(t)( 单位:无)", L"瞬时闪变s(t)", false},
        {13009, 0, 0, L"正序电流( 单位:A)", L"正序电流", false},
        {13010, 0, 0, L"负序电流( 单位:A)", L"负序电流", false},
        {13011, 0, 0, L"零序电流( 单位:A)", L"零序电流", false},
        {13014, 0, 0, L"电流负序不平衡度( 单位:%)", L"电流负序不平衡度", false},
        {13017, 0, 0, L"频率( 单位:Hz)", L"频率", false},
        {99, 0, 0, L"( 单位:)", L"", false},
    };
    for (const Case& c : cases) {
        CRecordTabulist exporter;
        exporter.SetMode(c.mode);
        const auto description = exporter.DescribeItem(Item(c.type, 0, 0, 1, c.valueKind));
        const std::string row = "type " + std::to_string(c.type) + " value kind " + std::to_string(c.valueKind) +
                                " mode " + std::to_string(c.mode);
        EXPECT_EQ(description.title, c.title) << row;
        EXPECT_EQ(description.name, c.name) << row;
        EXPECT_EQ(description.zeroIsMissing, c.zeroIsMissing) << row;
    }
}

// A title reads as its language reads: the Chinese one as it always has, the English
// one with its words apart, its unit in "(Unit: …)" and no unit where the quantity
// has none.
TEST(RecordTabulist, TitlesReadInEachLanguage)
{
    struct Case {
        int type, valueKind, mode;
        const wchar_t* chinese;
        const wchar_t* english;
    };
    // Types 13000 and 6 have no unit: the Chinese title spells that out as 无, the English one
    // leaves out the whole bracket.
    const Case cases[] = {
        {1, 0, 0, L"电压有效值( 单位:V)", L"Voltage RMS (Unit: V)"},
        {2000, 1, 3, L"电压谐波有效值( 单位:V)", L"Voltage harmonics RMS (Unit: V)"},
        {2000, 2, 3, L"电压谐波含有率( 单位:%)", L"Voltage harmonics content ratio (Unit: %)"},
        {7000, 3, 3, L"电流谐波相位角( 单位:°)", L"Current harmonics Phase angle (Unit: °)"},
        {13000, 0, 0, L"短闪变Pst( 单位:无)", L"Short-term flicker Pst"},
        {6, 0, 0, L"电压峰值因数( 单位:无)", L"Voltage crest factor"},
        {13017, 0, 0, L"频率( 单位:Hz)", L"Frequency (Unit: Hz)"},
        {13009, 0, 0, L"正序电流( 单位:A)", L"Positive-sequence current (Unit: A)"},
    };
    for (const int language : {0, 1}) {
        // The scope object lives for one pass of the loop. Other tests here expect Chinese titles
        // without choosing a language, so the choice must not outlast it.
        const LanguageScope scope(language);
        for (const Case& c : cases) {
            CRecordTabulist exporter;
            exporter.SetMode(c.mode);
            EXPECT_EQ(exporter.DescribeItem(Item(c.type, 0, 0, 1, c.valueKind)).title,
                      language == 0 ? c.chinese : c.english)
                << "language " << language << ", type " << c.type << " value kind " << c.valueKind;
        }
    }
}

TEST(RecordTabulist, NamesColumnsByOrderPhaseAndStatistic)
{
    struct Case {
        const char* name;
        ExportKey key;
        int staticsType, mode;
        const wchar_t* column;
    };
    // A full name is order, phase and statistic joined by underscores. Phases 0 to 3 give L1, L2,
    // L3 and LN, statistics 0 to 3 give MAX, MIN, AVG and CP95, and 4 stands for none in either
    // place. The prefix needs mode 3, a nonzero statistic kind and an order of 0 or more; types
    // 25, 6001 and 11001 go without it even then. The last row adds 1 to 2147483647, which doesn't
    // fit a 32-bit int, so the sum has to be made in a wider type.
    const Case cases[] = {
        {"phase and statistic", Item(1, 0, 0), 0, 0, L"L1_MAX"},
        {"N and the 95 % value", Item(1, 3, 3), 0, 0, L"LN_CP95"},
        {"no phase, no statistic", Item(1, 4, 4), 0, 0, L""},
        {"harmonic: order plus 1", Item(2000, 1, 2, 2), 3, kHarmonicTrendMode, L"3_L2_AVG"},
        {"harmonic order 3", Item(2000, 0, 2, 3), 3, kHarmonicTrendMode, L"4_L1_AVG"},
        {"interharmonic: the order itself", Item(3000, 0, 2, 3), 2, kHarmonicTrendMode, L"3_L1_AVG"},
        {"current interharmonic", Item(8000, 2, 1, 0), 2, kHarmonicTrendMode, L"0_L3_MIN"},
        {"mode 0: no prefix", Item(2000, 0, 2, 3), 3, 0, L"L1_AVG"},
        {"mode 0: no prefix for interharmonics", Item(3000, 0, 2, 3), 3, 0, L"L1_AVG"},
        {"statistic kind 0: no prefix", Item(2000, 0, 2, 3), 0, kHarmonicTrendMode, L"L1_AVG"},
        {"no order: no prefix", Item(2000, 0, 2, -1), 3, kHarmonicTrendMode, L"L1_AVG"},
        {"voltage DC", Item(25, 0, 0, 3), 3, kHarmonicTrendMode, L"L1_MAX"},
        {"current DC", Item(6001, 0, 0, 3), 3, kHarmonicTrendMode, L"L1_MAX"},
        {"power DC", Item(11001, 0, 0, 3), 3, kHarmonicTrendMode, L"L1_MAX"},
        {"largest order", Item(2000, 0, 2, 2147483647), 3, kHarmonicTrendMode, L"2147483648_L1_AVG"},
    };
    for (const Case& c : cases) {
        CRecordTabulist exporter;
        exporter.SetMode(c.mode);
        EXPECT_EQ(exporter.ColumnName(c.key, c.staticsType), c.column) << c.name;
    }
}

// Items of types 1, 1, 1, 8, 8: one file for the voltage and one for the current,
// one row a minute, times to the millisecond.
TEST(RecordTabulist, WritesOneFilePerItemType)
{
    testsupport::TempDir dir;
    SourceBuilder builder = Records();
    for (int phase = 0; phase < 3; ++phase) {
        // Sample k of phase p is 230 + p + k, so neighbouring cells differ along rows and columns,
        // and a swapped column or a shifted row shows.
        builder.Add(Item(1, phase, 2), Ramp(3, 230.0 + phase));
    }
    for (int phase = 0; phase < 2; ++phase) {
        // Quarters are exact in a float, so Cell adds no rounding. The last row is 5.25 + 2 = 7.25
        // and 6.25 + 2 = 8.25.
        builder.Add(Item(8, phase, 2), Ramp(3, 5.25 + phase));
    }
    CRecordTabulist exporter;
    exporter.SetMode(0);
    ASSERT_EQ(exporter.Export(builder.source, Wide(dir.Path())), ITabulistEx::kExported);
    EXPECT_EQ(exporter.GetCount(), 2);
    const auto files = CsvFiles(dir.Path());
    ASSERT_EQ(files.size(), 2u);
    const CsvRows voltage = ReadCsv(CsvFile(dir.Path(), L"电压有效值_"));
    const CsvRows current = ReadCsv(CsvFile(dir.Path(), L"电流有效值_"));

    const std::vector<std::vector<std::wstring>> expectedVoltage = {
        {L"电压有效值( 单位:V)"},
        {L"日期(年-月-日 时:分:秒.毫秒)", L"L1_AVG", L"L2_AVG", L"L3_AVG"},
        {TimeCell(2026, 3, 1, 0, 0, 0, 0), Cell(230.0), Cell(231.0), Cell(232.0)},
        {TimeCell(2026, 3, 1, 0, 1, 0, 0), Cell(231.0), Cell(232.0), Cell(233.0)},
        {TimeCell(2026, 3, 1, 0, 2, 0, 0), Cell(232.0), Cell(233.0), Cell(234.0)},
    };
    EXPECT_EQ(voltage, expectedVoltage);
    ASSERT_EQ(current.size(), 5u);
    EXPECT_EQ(current[0], (std::vector<std::wstring>{L"电流有效值( 单位:A)"}));
    EXPECT_EQ(current[1], (std::vector<std::wstring>{L"日期(年-月-日 时:分:秒.毫秒)", L"L1_AVG", L"L2_AVG"}));
    EXPECT_EQ(current[4], (std::vector<std::wstring>{TimeCell(2026, 3, 1, 0, 2, 0, 0), Cell(7.25), Cell(8.25)}));
}

// Rows that come from the index files (one value in ten intervals) say so in the
// file's first line, in each language; rows of every interval say nothing of it.
TEST(RecordTabulist, TheFirstLineSaysWhenTheRowsComeFromTheIndexFiles)
{
    struct Case {
        int language;
        bool fromIndexFiles;
        const wchar_t* firstLine;
    };
    // Both flag values run with the same 600-second interval, which shows that the note follows
    // fromIndexFiles and not the spacing of the rows.
    const Case cases[] = {
        {0, true, L"电压有效值( 单位:V)（索引数据：每十个统计区间一个值）"},
        {1, true, L"Voltage RMS (Unit: V) (index files: one value in ten intervals)"},
        {0, false, L"电压有效值( 单位:V)"},
        {1, false, L"Voltage RMS (Unit: V)"},
    };
    for (const Case& c : cases) {
        const LanguageScope scope(c.language);
        testsupport::TempDir dir;
        SourceBuilder builder = Records();
        builder.source.interval = 600.0;  // ten of the terminal's minutes a row
        builder.source.fromIndexFiles = c.fromIndexFiles;
        builder.Add(Item(1, 0, 2), Ramp(3, 230.0));
        CRecordTabulist exporter;
        exporter.SetMode(0);
        ASSERT_EQ(exporter.Export(builder.source, Wide(dir.Path())), ITabulistEx::kExported);
        const auto files = CsvFiles(dir.Path());
        ASSERT_EQ(files.size(), 1u);
        const CsvRows rows = ReadCsv(files[0]);
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[0], (std::vector<std::wstring>{c.firstLine})) << "language " << c.language;
        // Row 3 is the second sample, after two header lines and the sample at 00:00, so it stands
        // at 00:10 with 600 seconds a row.
        EXPECT_EQ(rows[3][0], TimeCell(2026, 3, 1, 0, 10, 0, 0)) << "language " << c.language;
    }
}

// A flicker value of 0.0 is "not measured": an empty cell, the row stays. Other
// items write their zeros; the readers' no-value samples are empty cells too.
TEST(RecordTabulist, WritesMissingFlickerAsEmptyCell)
{
    testsupport::TempDir dir;
    SourceBuilder builder = Records();
    // Statistic 4 has no word, but the phase keeps its underscore, hence the headings L1_ and L2_
    // below.
    builder.Add(Item(13000, 0, 4), {0.5, 0.0, 0.75});
    builder.Add(Item(13000, 1, 4), {0.25, 0.5, 0.0});
    builder.Add(Item(13003, 0, 4), {0.0, 1.0, 0.0});
    // In this type a 0.0 is a real reading and prints 0.000, while kNoValue prints "-". The two
    // stand side by side in the first and last records.
    builder.Add(Item(13003, 1, 4), {kNoValue, 2.0, kNoValue});
    CRecordTabulist exporter;
    ASSERT_EQ(exporter.Export(builder.source, Wide(dir.Path())), ITabulistEx::kExported);
    ASSERT_EQ(CsvFiles(dir.Path()).size(), 2u);
    const CsvRows flicker = ReadCsv(CsvFile(dir.Path(), L"短闪变Pst_"));
    const CsvRows fluctuation = ReadCsv(CsvFile(dir.Path(), L"波动Dc_"));
    ASSERT_EQ(flicker.size(), 5u) << "every record keeps its row";
    EXPECT_EQ(flicker[0][0], L"短闪变Pst( 单位:无)");
    EXPECT_EQ(flicker[1], (std::vector<std::wstring>{L"日期(年-月-日 时:分:秒.毫秒)", L"L1_", L"L2_"}));
    EXPECT_EQ(flicker[2], (std::vector<std::wstring>{TimeCell(2026, 3, 1, 0, 0, 0, 0), Cell(0.5), Cell(0.25)}));
    EXPECT_EQ(flicker[3], (std::vector<std::wstring>{TimeCell(2026, 3, 1, 0, 1, 0, 0), L"-", Cell(0.5)}));
    EXPECT_EQ(flicker[4], (std::vector<std::wstring>{TimeCell(2026, 3, 1, 0, 2, 0, 0), Cell(0.75), L"-"}));
    ASSERT_EQ(fluctuation.size(), 5u);
    // The time cell is compared with itself, so these three checks cover the values and the row
    // width and leave the times to the flicker file.
    EXPECT_EQ(fluctuation[2], (std::vector<std::wstring>{fluctuation[2][0], Cell(0.0), L"-"}));
    EXPECT_EQ(fluctuation[3], (std::vector<std::wstring>{fluctuation[3][0], Cell(1.0), Cell(2.0)}));
    EXPECT_EQ(fluctuation[4], (std::vector<std::wstring>{fluctuation[4][0], Cell(0.0), L"-"}));
}

TEST(RecordTabulist, HasNothingToExportWithoutSamples)
{
    struct Case {
        const char* name;
        std::vector<std::vector<double>> items;
    };
    // In the second case a later supplier does hold a sample, yet nothing is exported: the empty
    // first supplier decides.
    const Case cases[] = {
        {"no supplier", {}},
        {"an empty first supplier", {{}, {1.0}}},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        SourceBuilder builder = Records();
        int phase = 0;
        for (const auto& values : c.items) {
            // Counting the phase up keeps the column names distinct, so equal columns can't be the
            // reason that no file appears.
            builder.Add(Item(1, phase++, 2), values);
        }
        CRecordTabulist exporter;
        EXPECT_EQ(exporter.Export(builder.source, Wide(dir.Path())), ITabulistEx::kNothingToExport) << c.name;
        EXPECT_EQ(exporter.GetCount(), 0) << c.name;
        EXPECT_TRUE(CsvFiles(dir.Path()).empty()) << c.name;
    }
}

// Two items of one type with the same phase, statistic and order give equal column
// names: the table is refused and the export ends there as a failure.
TEST(RecordTabulist, StopsAtAGroupWithEqualColumns)
{
    testsupport::TempDir dir;
    SourceBuilder builder = Records();
    // Three groups in order: type 1 is written, type 8 has the same phase and statistic twice and
    // is refused, and type 15 is not reached.
    builder.Add(Item(1, 0, 2), Ramp(2)).Add(Item(8, 0, 2), Ramp(2)).Add(Item(8, 0, 2), Ramp(2));
    builder.Add(Item(15, 0, 2), Ramp(2));
    CRecordTabulist exporter;
    EXPECT_EQ(exporter.Export(builder.source, Wide(dir.Path())), ITabulistEx::kFailed);
    // The file written before the failure stays in the folder and in the count, so a caller that
    // gets kFailed may still find output there.
    EXPECT_EQ(exporter.GetCount(), 1);
    const auto files = CsvFiles(dir.Path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(Wide(files[0].filename()).rfind(L"电压有效值_", 0), 0u);
}

}  // namespace
