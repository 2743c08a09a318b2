// The RTF report of a recording whose records hold values no quantity can have (NaN,
// infinities, 1e15 and beyond): every figure of the parameter and harmonic tables is
// that of the same recording with those records holding the terminal's no-value
// marker (left out of the tests, extremes, means, 95 % values and pass rates), and the
// note under the parameter table counts each row's intervals left out.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "ReportFolderFixture.h"
#include "core/TextJoin.h"
#include "report/CoverageText.h"
#include "report/WordReporter.h"
#include "tools/gen/StatisticFolder.h"

namespace {

using reporttest::OpenedReportFolder;

constexpr std::uint64_t kBeyondReportRecords = 120;
constexpr std::uint64_t kFirstBeyond = 40;

const float kBeyondValues[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), 1.0e15f, -1.0e15f,
                               std::numeric_limits<float>::max()};

// The folder with the records from kFirstBeyond holding `stored(i)` in every value.
gen::ReportFolderOptions FolderHolding(float (*stored)(std::size_t))
{
    gen::ReportFolderOptions options;
    options.records = kBeyondReportRecords;
    for (std::size_t i = 0; i < std::size(kBeyondValues); ++i) {
        options.recordValues.push_back({kFirstBeyond + i, stored(i)});
    }
    return options;
}

std::vector<std::wstring> AssessCells(const CParamAssessRow& row)
{
    return {row.maximum, row.average, row.minimum, row.cp95, row.limit, row.tests, row.over, row.verdict, row.passPercent};
}

// Every line of the parameter table and of the harmonic tables.
std::vector<std::vector<std::wstring>> TableLines(const CWordReporter& reporter)
{
    std::vector<std::vector<std::wstring>> lines;
    const auto add = [&lines](auto fill) {
        CParamAssessRow row;
        fill(row);
        lines.push_back(AssessCells(row));
    };
    add([&](CParamAssessRow& row) { reporter.FillFrequencyRow(row); });
    add([&](CParamAssessRow& row) { reporter.FillUnbalanceRow(row); });
    for (int phase = 0; phase < 3; ++phase) {
        add([&](CParamAssessRow& row) { reporter.FillFlickerRow(row, CWordReporter::kPst, phase); });
        add([&](CParamAssessRow& row) { reporter.FillFlickerRow(row, CWordReporter::kPlt, phase); });
        add([&](CParamAssessRow& row) { reporter.FillVoltageDeviationRow(row, phase); });
        add([&](CParamAssessRow& row) { reporter.FillThdRow(row, phase); });
        for (const bool current : {false, true}) {
            for (const int order : {1, 2, 4}) {
                add([&](CParamAssessRow& row) { reporter.FillHarmRow(row, current, phase, order); });
            }
        }
    }
    for (int quantity = 0; quantity < 6; ++quantity) {
        add([&](CParamAssessRow& row) { reporter.FillStatRow6(row, quantity); });
    }
    for (int quantity = 0; quantity < 4; ++quantity) {
        add([&](CParamAssessRow& row) { reporter.FillStatRow(row, quantity); });
    }
    return lines;
}

TEST(ValuesBeyondAnyQuantityReport, TheRtfReportLeavesThemOutAsNoValueAndCountsThem)
{
    OpenedReportFolder beyond(FolderHolding([](std::size_t i) { return kBeyondValues[i]; }));
    OpenedReportFolder marked(FolderHolding([](std::size_t) { return gen::kNoValueSample; }));
    CWordReporter seen;
    CWordReporter expected;
    ASSERT_TRUE(beyond.Init(seen));
    ASSERT_TRUE(marked.Init(expected));
    ASSERT_EQ(seen.CollectReportData(), 1);
    ASSERT_EQ(expected.CollectReportData(), 1);

    const auto lines = TableLines(seen);
    const auto expectedLines = TableLines(expected);
    ASSERT_EQ(lines.size(), expectedLines.size());
    for (std::size_t line = 0; line < lines.size(); ++line) {
        EXPECT_EQ(lines[line], expectedLines[line]) << "line " << line;
    }
    CParamAssessRow deviation;
    ASSERT_EQ(seen.FillVoltageDeviationRow(deviation, 0), 1);
    EXPECT_EQ(deviation.tests, std::to_wstring(kBeyondReportRecords - std::size(kBeyondValues)));

    ParameterLeftOut leftOut;
    const auto count = static_cast<std::uint32_t>(std::size(kBeyondValues));
    leftOut.frequency = leftOut.unbalance = count;
    for (auto* row : {&leftOut.pst, &leftOut.plt, &leftOut.deviation, &leftOut.fundamentalVoltage,
                      &leftOut.fundamentalCurrent, &leftOut.thd}) {
        row->fill(count);
    }
    leftOut.powerFactor.fill(count);
    EXPECT_EQ(seen.ParameterTableNote(), NoValueLeftOutText(leftOut));
    EXPECT_EQ(expected.ParameterTableNote(), seen.ParameterTableNote())
        << "the terminal's own intervals without value are counted alike";
}

// The note's words: each row by its name without the unit, its lines by phase, rows
// that left nothing out not named, nothing at all when no row left anything out.
TEST(ValuesBeyondAnyQuantityReport, TheNoteNamesEachRowThatLeftIntervalsOut)
{
    const CRtfReportText& texts = CRtfReportText::Instance();
    const std::wstring separator = texts.Text(RtfSection::FrontPage, "ReasonSeparator");
    const auto note = [&texts](const std::wstring& items) {
        return FillTextFields(texts.Text(RtfSection::ZvParam, "NoValueLeftOut"), {items});
    };
    struct Case {
        const char* row;
        ParameterLeftOut leftOut;
        std::wstring items;  // empty: no note
    };
    ParameterLeftOut frequency;
    frequency.frequency = 200;
    ParameterLeftOut flicker;
    flicker.pst = {3, 0, 0};
    flicker.plt = {1, 1, 1};
    ParameterLeftOut powerFactor;
    powerFactor.powerFactor = {0, 0, 0, 5};
    const Case cases[] = {
        {"nothing left out", {}, L""},
        {"a row of one line", frequency, L"频率 200"},
        {"the flicker rows", flicker, L"Pst L1 3, L2 0, L3 0" + separator + L"Plt L1 1, L2 1, L3 1"},
        {"the power factor's total", powerFactor, L"功率因数 L1 0, L2 0, L3 0, 总 5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoValueLeftOutText(c.leftOut), c.items.empty() ? L"" : note(c.items)) << c.row;
    }
}

}  // namespace
