// The averages a report prints are the exact means of the intervals' values to the
// printed digit, whichever way the data were read: a K7800's converted item files or
// a K7900's block files. Voltages near 50 kV hold a mean of a day's intervals only to
// a few thousandths in single precision, so a mean kept as a float shows its third
// decimal wrong in some of their rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportFolderFixture.h"
#include "report/WordReporter.h"
#include "report/ZVReportUtil.h"
#include "terminal/ZVDataManager.h"

namespace {

// The exact mean of the samples with a value, in the widest precision at hand.
long double ExactMean(const std::vector<float>& samples)
{
    long double sum = 0.0L;
    std::size_t count = 0;
    for (const float sample : samples) {
        if (IsMeasurable(sample) && !IsNoValue(sample)) {
            sum += sample;
            ++count;
        }
    }
    return count == 0 ? 0.0L : sum / static_cast<long double>(count);
}

TEST(ReportAverages, EveryAverageIsTheExactMeanToThePrintedDigitInBothFamilies)
{
    struct Case {
        const char* row;
        const wchar_t* deviceType;
        bool itemFiles;  // else the block files are read
    };
    const Case cases[] = {
        {"K7800: its converted item files", L"K7800", true},
        {"K7900: its block files", L"K7900", false},
    };
    for (const Case& c : cases) {
        gen::ReportFolderOptions options;
        options.records = 1440;
        options.deviceType = c.deviceType;
        options.itemFilesBesideBlocks = c.itemFiles;
        options.plausibleVoltage = 50060.0;
        reporttest::OpenedReportFolder folder(options);
        CWordReporter reporter;
        ASSERT_TRUE(folder.Init(reporter)) << c.row;
        ASSERT_EQ(reporter.CollectReportData(), 1) << c.row;

        struct Line {
            std::string name;
            CParamAssessRow row;
            const std::vector<float>* averages;
        };
        std::vector<Line> lines;
        const auto averagesOf = [&](std::size_t list, std::size_t record) { return &reporter.GetList(list).at(record)->values; };
        for (int quantity = 0; quantity < 6; ++quantity) {
            Line& line = lines.emplace_back(Line{"fundamental " + std::to_string(quantity), {}, nullptr});
            ASSERT_EQ(reporter.FillStatRow6(line.row, quantity), 1) << c.row << " " << line.name;
            line.averages = averagesOf(CWordReporter::kFundVoltage + static_cast<std::size_t>(quantity), 2);
        }
        for (int phase = 0; phase < 3; ++phase) {
            Line& thd = lines.emplace_back(Line{"THD L" + std::to_string(phase + 1), {}, nullptr});
            ASSERT_EQ(reporter.FillThdRow(thd.row, phase), 1) << c.row << " " << thd.name;
            thd.averages = averagesOf(CWordReporter::kThd + static_cast<std::size_t>(phase), 2);
            for (const bool current : {false, true}) {
                for (int order = 0; order < CWordReporter::kHarmOrders; ++order) {
                    Line& harmonic = lines.emplace_back(Line{(current ? "current" : "voltage") + std::string(" order ") +
                                                                 std::to_string(order + 1) + " L" + std::to_string(phase + 1),
                                                             {}, nullptr});
                    ASSERT_EQ(reporter.FillHarmRow(harmonic.row, current, phase, order), 1) << c.row << " " << harmonic.name;
                    harmonic.averages =
                        averagesOf((current ? CWordReporter::kHarmCurrent : CWordReporter::kHarmVoltage) +
                                       static_cast<std::size_t>(phase),
                                   3 * static_cast<std::size_t>(order) + 2);
                }
            }
        }
        std::size_t floatWouldMiss = 0;
        for (const Line& line : lines) {
            const long double exact = ExactMean(*line.averages);
            const std::wstring printed = CZVReportUtil::FormatValue3(static_cast<double>(exact));
            EXPECT_EQ(line.row.average, printed) << c.row << " " << line.name;
            floatWouldMiss += CZVReportUtil::FormatValue3(static_cast<float>(exact)) != printed ? 1 : 0;
        }
        EXPECT_GE(floatWouldMiss, 1u) << c.row << ": the data hold means a float cannot print";
    }
}

}  // namespace
