// The spreadsheet report on data shaped to show one behaviour each: series of
// unequal lengths or missing phases, intervals removed as invalid, and the failures
// that end a report with a message and without a file.

#include <gtest/gtest.h>

#include <cstdio>

#include "ExcelReportSupport.h"
#include "export/ExcelReporter.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/base/ProgramFolder.h"
#include "report/ReportConfig.h"
#include "tests/support/TempDir.h"

namespace {

using namespace exporttest;
using Series = std::vector<float>;

// Values of the statistic argument that ask for the maximum and the minimum of an interval; the
// other statistic used here is the average.
constexpr std::uint32_t kMax = 0, kMin = 1;

Series Repeat(std::size_t count, float value)
{
    return Series(count, value);
}

// Works on its own copy of the series. The index must lie within the series, as it is not checked.
Series With(Series series, std::size_t index, float value)
{
    series[index] = value;
    return series;
}

// A reporter over a model of given series, with its record and configuration.
struct Report {
    // Members are built from here downwards and destroyed in reverse. The language is therefore
    // selected before the reporter exists, and the record, configuration and model whose addresses
    // Init gets outlive the reporter.
    LanguageScope language;
    SeriesModel model;
    BasicInfo record;
    CReportConfig config;
    CExcelReporter reporter;
    testsupport::TempDir output;
    // Stays -1 when Run stops before ReportOutput, so a test that expects 0 cannot mistake a
    // failed preparation for the failure it looks for.
    int result = -1;
    std::optional<XlsxBook> book;

    explicit Report(SeriesModel::Source source, int languageId = 0) : language(languageId), model(std::move(source))
    {
        record.recordCount = 20;
        record.interval = 60.0;
        record.voltageText = L"220";
        record.mvaText = L"10";
    }

    // Nothing here creates this folder; making it is left to the reporter.
    std::filesystem::path Folder() const { return output / "out"; }

    // Takes the reporter through Init, CheckReady and ReportOutput, in that order. A failed ASSERT
    // leaves only this method, so the tests check the result and the book themselves. A test that
    // expects CheckReady to fail has to call the steps on its own.
    void Run()
    {
        ASSERT_EQ(reporter.Init(L"/data/K7700_0301", 3, &record, &config, &model, &model, &model, 0), 1);
        ASSERT_EQ(reporter.CheckReady(), 1);
        result = reporter.ReportOutput(platform::FromPath(Folder()), 60);
        // Only a successful report has an output file to read back; otherwise the book stays
        // empty.
        if (result == 1) {
            book = ReadXlsx(platform::ToPath(reporter.GetOutputFile()));
        }
    }
};

std::vector<std::string> FilesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : platform::ListSorted(folder)) {
        names.push_back(platform::PathToUtf8(entry.path().filename()));
    }
    return names;
}

// Puts another file in place of the selected language's template while it lives.
class TemplateReplacement {
public:
    // The content is saved by the initializers, before the body removes the file, and m_Saved can
    // use m_File because that member is declared first. Without content the template stays
    // missing. The tests create this object before their Report, so the replacement is there from
    // the reporter's first step on.
    explicit TemplateReplacement(const char* folder, std::optional<std::string> content)
        : m_File(platform::ProgramFolder() / "Language" / folder / "ExcelTemplate.xml"),
          m_Saved(platform::ReadFileBytes(m_File))
    {
        std::filesystem::remove(m_File);
        if (content) {
            platform::AtomicWriteFile(m_File, *content);
        }
    }
    ~TemplateReplacement() { platform::AtomicWriteFile(m_File, m_Saved.value_or("")); }

private:
    std::filesystem::path m_File;
    std::optional<std::string> m_Saved;
};

// Series of unequal lengths and missing phases: a shorter MIN series counts as not
// over past its end, a missing phase or channel leaves its cells as the template
// has them, and each power quantity lands on its own rows.
TEST(ExcelReporterCases, MissingAndShortSeries)
{
    Report report([](std::uint32_t item, std::uint32_t channel, std::uint32_t statistic, std::int32_t) -> Series {
        switch (item) {
        case 13017:
            return {};  // no frequency
        case 24:
            if (channel == 1) {
                return {};
            }
            // Phase A gets one MIN value of 5 against three missing ones, while its other
            // statistics are four values of 1.
            return channel == 0 && statistic == kMin ? Series{5.0f} : Repeat(4, 1.0f);
        case 10000:
            return channel == 2 ? Series() : Repeat(4, 0.5f);
        case 15:
        case 16:
        case 17:
        case 18: {
            if (channel == 3) {
                return {};
            }
            const float values[] = {1000.0f, 1100.0f, 300.0f, 0.9f};  // active, apparent, reactive, factor
            // The item number picks the value: 17 takes index 2, which is 300. The values differ
            // so that swapped rows would show.
            return Repeat(4, values[item - 15]);
        }
        default:
            return Repeat(4, 1.0f);
        }
    });
    report.Run();
    ASSERT_EQ(report.result, 1) << platform::WideToUtf8(report.reporter.GetReportName());
    ASSERT_TRUE(report.book);
    const XlsxSheet& voltage = report.book->sheets[0];
    const XlsxSheet& current = report.book->sheets[1];
    const XlsxSheet& quality = report.book->sheets[2];
    const XlsxSheet& passRate = report.book->sheets[3];

    ExpectCountCell(passRate, "C40", 4, "THD phase A count");
    // The limit is 4, so only the first interval, with its MIN of 5, is over: (4 - 1) * 100 / 4 =
    // 75.
    ExpectFloatCell(passRate, "E40", 75.0f, "the one MIN value over the limit counts, the missing ones do not");
    // The averages are all 1, so the verdict passes although one MIN value is over the limit.
    ExpectTypedCell(voltage, "G38", L"合格", "THD phase A verdict");
    for (const char* ref : {"H38", "I38", "J38", "K38", "L38"}) {
        ExpectPlaceholder(voltage, ref, "THD of phase B without data");
    }
    ExpectPlaceholder(passRate, "G40", "THD phase B count");
    ExpectPlaceholder(passRate, "J40", "THD phase B pass rate");
    // Phase C still lands in its own columns; the gap of phase B does not shift it to the left.
    ExpectFloatCell(voltage, "M38", 1.0f, "THD phase C");
    ExpectFloatCell(voltage, "R38", 4.0f, "THD limit of 10 kV");

    // Rows 14 to 37 are the orders 2 to 25, each 12 below its row number.
    for (int row = 14; row <= 37; ++row) {
        for (const char* column : {"M", "N", "O", "P", "Q"}) {
            ExpectPlaceholder(current, Ref(column, row), "current harmonic phase C");
        }
        ExpectPlaceholder(passRate, Ref("O", row), "current harmonic phase C count");
        ExpectPlaceholder(passRate, Ref("P", row), "current harmonic phase C pass rate");
        ExpectFloatCell(current, Ref("H", row), 0.5f, "current harmonic phase B");
        ExpectCountCell(passRate, Ref("M", row), 4, "current harmonic phase B count");
    }

    ExpectPlaceholder(quality, "C12", "no frequency data");
    ExpectFloatCell(quality, "C23", 1000.0f, "active power phase A");
    ExpectFloatCell(quality, "C27", 300.0f, "reactive power phase A, right after the active powers");
    ExpectFloatCell(quality, "C31", 1100.0f, "apparent power phase A");
    ExpectFloatCell(quality, "I35", 0.9f, "power factor phase A");
    // Each power quantity takes four rows, and these are the last of each block, left for channel
    // 3.
    for (const int row : {26, 30, 34, 38}) {
        ExpectPlaceholder(quality, Ref("C", row), "no fourth power channel");
    }
}

// With invalid intervals to be removed, a phase voltage sample outside the validity
// limits removes its interval and the neighbours from every series of that phase,
// and from frequency, unbalance and the fourth power channel through phase A; a
// series of another length and the flicker series keep every value.
TEST(ExcelReporterCases, InvalidIntervalsAreRemoved)
{
    Report report([](std::uint32_t item, std::uint32_t channel, std::uint32_t statistic, std::int32_t) -> Series {
        const Series plain = Repeat(20, 1.0f);
        switch (item) {
        case 1:
            if (statistic == kMax) {
                // Only this sample, 300 at index 5 of phase A, is above the upper limit of 250 set
                // below. It takes the intervals 4, 5 and 6 with it, which leaves 17 of 20. The
                // other voltages lie between 220 and 230.
                return channel == 0 ? With(Repeat(20, 230.0f), 5, 300.0f) : Repeat(20, 230.0f);
            }
            return Repeat(20, statistic == kMin ? 220.0f : 225.0f);
        case 13017:
            // With 19 values instead of 20 the series cannot be matched to the intervals, so the
            // peak at index 5 must survive as the maximum.
            return With(Repeat(19, 50.0f), 5, 50.15f);
        case 13013:
            // The peak stands in a removed interval: a maximum of 0.5 in the sheet shows that it
            // went, 1.9 would show that it stayed.
            return With(Repeat(20, 0.5f), 5, 1.9f);
        case 13000:
            // The same kind of peak in a flicker series of full length has to stay, so 0.9 is the
            // maximum expected.
            return With(Repeat(20, 0.3f), 5, 0.9f);
        case 15:
            // 999 marks the interval that must go from the fourth channel; 100 is left as its
            // maximum.
            return channel == 3 ? With(Repeat(20, 100.0f), 5, 999.0f) : plain;
        default:
            return plain;
        }
    });
    // Set before Run, since Run hands the record to Init. The limits of 250 and 150 bound the
    // valid phase voltage.
    report.record.tail2 = 1;
    report.record.tailValue1 = 250.0;
    report.record.tailValue2 = 150.0;
    report.Run();
    ASSERT_EQ(report.result, 1) << platform::WideToUtf8(report.reporter.GetReportName());
    ASSERT_TRUE(report.book);
    const XlsxSheet& quality = report.book->sheets[2];
    const XlsxSheet& passRate = report.book->sheets[3];

    ExpectCountCell(passRate, "C13", 17, "fundamental voltage phase A: the interval and one on each side go");
    // Phase B has no invalid sample of its own and keeps all 20 intervals, so removal is decided
    // for each phase.
    ExpectCountCell(passRate, "E13", 20, "fundamental voltage phase B");
    ExpectCountCell(passRate, "K13", 17, "fundamental current phase A");
    ExpectCountCell(passRate, "C40", 17, "THD phase A");
    ExpectCountCell(passRate, "G40", 20, "THD phase B");
    ExpectCountCell(passRate, "C15", 17, "voltage harmonic 3 phase A");
    ExpectCountCell(passRate, "O15", 20, "current harmonic 3 phase C");
    ExpectFloatCell(quality, "C12", 50.15f, "frequency of another length keeps its values");
    ExpectFloatCell(quality, "C13", 0.5f, "unbalance follows phase A");
    ExpectFloatCell(quality, "C14", 0.9f, "flicker keeps its values");
    ExpectFloatCell(quality, "C26", 100.0f, "the fourth power channel follows phase A");
}

// Every failure ends the report with its message and leaves no file behind.
TEST(ExcelReporterCases, FailuresLeaveAMessageAndNoFile)
{
    const auto plain = [](std::uint32_t, std::uint32_t, std::uint32_t, std::int32_t) { return Repeat(4, 1.0f); };

    {
        // The block ends the replacement, so the template is back before the next case starts.
        TemplateReplacement missing("Chinese", std::nullopt);
        Report report(plain);
        ASSERT_EQ(report.reporter.Init(L"/data/K7700_0301", 3, &report.record, &report.config, &report.model,
                                       &report.model, &report.model, 0),
                  1);
        EXPECT_EQ(report.reporter.CheckReady(), 0);
        EXPECT_EQ(report.reporter.GetReportName(), L"没有发现Excel报表模板文件，请重新安装软件。");
        // Going on after a failed CheckReady must fail as well, keep the message and not even make
        // the folder.
        EXPECT_EQ(report.reporter.ReportOutput(platform::FromPath(report.Folder()), 60), 0);
        EXPECT_EQ(report.reporter.GetReportName(), L"没有发现Excel报表模板文件，请重新安装软件。");
        EXPECT_FALSE(std::filesystem::exists(report.Folder()));
        EXPECT_EQ(report.model.readerCalls, 0) << "no data is read without a template";
    }
    {
        // The text ends inside an open element. A template that cannot be parsed is reported with
        // the same message as a missing one, here in English.
        TemplateReplacement broken("English", "<ExcelTemplate><Sheet name='a'>");
        Report report(plain, 1);
        ASSERT_EQ(report.reporter.Init(L"/data/K7700_0301", 3, &report.record, &report.config, &report.model,
                                       &report.model, &report.model, 0),
                  1);
        EXPECT_EQ(report.reporter.CheckReady(), 0);
        EXPECT_EQ(report.reporter.GetReportName(),
                  L"The Excel report template was not found. Please reinstall the software.");
    }

    // Failures that come only after CheckReady has succeeded, since Run requires a 1 from it.
    struct Case {
        const char* name;
        std::optional<std::string> templateText;  // none: the shipped one
        int readerResult;
        bool outputIsAFile;
        const wchar_t* message;
    };
    // The template with three sheets is well-formed XML, so it is accepted at first and fails only
    // when the report is written.
    const Case cases[] = {
        {"the reader fails", std::nullopt, 0, false, L"读取统计数据失败，不能生成报告。"},
        {"the template lacks sheets",
         "<ExcelTemplate><Sheet name='1'/><Sheet name='2'/><Sheet name='3'/></ExcelTemplate>", 1, false,
         L"写入Excel报表失败，报表模板可能已损坏，请重新安装软件。"},
        {"the output folder cannot be made", std::nullopt, 1, true,
         L"保存Excel报表文件失败，失败原因：\n\n该位置是同名的文件，不能建成文件夹"},
    };
    for (const Case& c : cases) {
        // Declared before the report, so the changed template is in place when the reporter starts
        // and is put back after the reporter is gone.
        std::optional<TemplateReplacement> replaced;
        if (c.templateText) {
            replaced.emplace("Chinese", c.templateText);
        }
        Report report(plain);
        report.model.readerResult = c.readerResult;
        if (c.outputIsAFile) {
            // A file now has the name of the output folder, so that folder cannot be made.
            report.output.Write("out", "not a folder");
        }
        report.Run();
        // 0 can come only from ReportOutput, as the result would still be -1 if an earlier step
        // had failed.
        EXPECT_EQ(report.result, 0) << c.name;
        EXPECT_EQ(report.reporter.GetReportName(), c.message) << c.name;
        EXPECT_TRUE(report.reporter.GetOutputFile().empty()) << c.name;
        const std::vector<std::string> files = FilesIn(report.output.Path());
        // The folder made by the reporter, or the file put there by the test, may remain under the
        // name "out"; nothing else may stand beside it.
        EXPECT_TRUE(files.empty() || files == std::vector<std::string>{"out"}) << c.name;
        // A report may fail after making its folder, which must then be empty, without a partly
        // written workbook.
        if (std::filesystem::is_directory(report.Folder())) {
            EXPECT_TRUE(FilesIn(report.Folder()).empty()) << c.name;
        }
    }
}

// A second report of the same data into the same folder never replaces the first.
TEST(ExcelReporterCases, ReportsNeverReplaceEachOther)
{
    const auto plain = [](std::uint32_t, std::uint32_t, std::uint32_t, std::int32_t) { return Repeat(4, 1.0f); };
    // Lives outside the loop, so the second report finds the file of the first.
    testsupport::TempDir output;
    std::vector<std::wstring> files;
    for (int run = 0; run < 2; ++run) {
        // A new reporter for each run: it can know of the first file only from the folder. The two
        // runs follow so closely that names made from the time of day can coincide.
        Report report(plain);
        ASSERT_EQ(report.reporter.Init(L"/data/K7700_0301", 3, &report.record, &report.config, &report.model,
                                       &report.model, &report.model, 0),
                  1);
        ASSERT_EQ(report.reporter.CheckReady(), 1);
        ASSERT_EQ(report.reporter.ReportOutput(platform::FromPath(output.Path()), 60), 1);
        files.push_back(report.reporter.GetOutputFile());
    }
    EXPECT_NE(files[0], files[1]);
    // Two different names alone would not show that the first file is still there, so the files
    // are counted too.
    EXPECT_EQ(FilesIn(output.Path()).size(), 2u);
}

}  // namespace
