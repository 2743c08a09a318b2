/*
 * Drives the report base class through Init and then checks what its getters and calculations
 * return. InitArgs supplies a complete set of arguments; a test changes the field it is about,
 * calls Init, and reads the result from the reporter. Init is the gate for the rest: it checks the
 * arguments, chooses the model that serves the report, builds the trend tables and has the output
 * prepared. CBaseReporter itself is used for the state before Init and for an Init that cannot
 * succeed, and the Reporter of the test support for the other cases. The sample flags need one
 * more step, since they must be marked before values can be filtered by them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportTestSupport.h"
#include "platform/base/Encoding.h"
#include "platform/base/LocalTime.h"
#include "report/ReportConfig.h"

namespace {

using reporttest::FixedModel;
using reporttest::Reporter;

// Marks a sample that has no value. Numerically it lies far below any lower limit used here, so
// code that compared it like a measurement would count it as a violation.
constexpr float kNoReporterValue = -5368709.0f;

// What Init is given: a configuration, the three models and the data record.
struct InitArgs {
    // Init receives the addresses of these members, and the reporter hands some of them back
    // later, as GetModel and GetSoeSource do. An InitArgs must therefore live as long as the
    // reporter set up from it.
    CReportConfig config;
    FixedModel model1;
    FixedModel model2;
    FixedModel soe;
    BasicInfo record;

    // Both models get the same kind but different record counts, 50 and 5, so that the count a
    // reporter returns tells which of them it chose: the first for kind 1, the second for kind 0.
    explicit InitArgs(std::uint32_t kind = 1) : model1(kind, Counted(50)), model2(kind, Counted(5)) {}

    static BasicInfo Counted(std::uint32_t count)
    {
        BasicInfo info;
        info.recordCount = count;
        return info;
    }

    int Init(CBaseReporter& reporter, int level = 1)
    {
        // The last component of the path serves as the data file name, and the closing 77 is an
        // arbitrary value that comes back from GetSetting2.
        return reporter.Init(L"/data/site/2013-05-06", level, &record, &config, &model1, &model2, &soe, 77);
    }
};

// Before Init the getters already give usable answers: the counter starts at 1, the level name is
// that of level 1, and the report name is the general error text. Prepare and ReportOutput answer
// 0. CheckReady returns 1 here although IsReady is false, so one cannot be used in place of the
// other.
TEST(BaseReporter, FreshReporter)
{
    CBaseReporter reporter;
    EXPECT_EQ(reporter.GetCounter(), 1);
    reporter.IncCounter();
    EXPECT_EQ(reporter.GetCounter(), 2);
    EXPECT_FALSE(reporter.IsReady());
    EXPECT_EQ(reporter.GetLevelName(), L"0.38kV");
    EXPECT_EQ(reporter.GetReportName(), L"常规错误，请重新进行操作");
    CReportItemName name;
    EXPECT_EQ(reporter.FindTrendItem("ZVTrendFreq", name), 0) << "the tables are built by Init";
    EXPECT_EQ(reporter.Prepare(L"a", L"b"), 0);
    EXPECT_EQ(reporter.ReportOutput(L"/tmp/x", 0), 0);
    EXPECT_EQ(reporter.CheckReady(), 1);
}

TEST(BaseReporter, InitRefusesWhatItCannotReportOn)
{
    // Each row leaves out one argument or puts the level just outside its range of 1 to 7, with
    // the rest valid, so a refusal can have one cause alone.
    struct Case {
        const char* name;
        bool record, config, model1, model2, soe;
        int level;
    };
    const Case cases[] = {
        {"no record", false, true, true, true, true, 1},
        {"no configuration", true, false, true, true, true, 1},
        {"no statistic model", true, true, false, true, true, 1},
        {"no second model", true, true, true, false, true, 1},
        {"no SOE model", true, true, true, true, false, 1},
        {"level 0", true, true, true, true, true, 0},
        {"level 8", true, true, true, true, true, 8},
    };
    for (const Case& c : cases) {
        InitArgs setup;
        Reporter reporter;
        EXPECT_EQ(reporter.Init(L"/data", c.level, c.record ? &setup.record : nullptr,
                                c.config ? &setup.config : nullptr, c.model1 ? &setup.model1 : nullptr,
                                c.model2 ? &setup.model2 : nullptr, c.soe ? &setup.soe : nullptr, 0),
                  0)
            << c.name;
        // A refused Init leaves the reporter as good as fresh: not ready, with the error text as
        // its name and no trend item to be found.
        EXPECT_FALSE(reporter.IsReady()) << c.name;
        EXPECT_EQ(reporter.GetReportName(), L"常规错误，请重新进行操作") << c.name << ": the caller has a reason to show";
        CReportItemName name;
        EXPECT_EQ(reporter.FindTrendItem("ZVTrendFreq", name), 0) << c.name;
    }

    InitArgs setup;
    // Even complete arguments are refused here, because the Prepare of the base returns 0 and Init
    // passes that failure on. A reporter has to override it to become ready.
    CBaseReporter base;
    EXPECT_EQ(setup.Init(base), 0) << "the base prepares no output";
    CReportItemName name;
    EXPECT_EQ(base.FindTrendItem("ZVTrendFreq", name), 0);

    Reporter throwing;
    // An exception from the preparation does not leave Init. It becomes the return value 0 and a
    // report name of its own, which tells this failure from missing arguments.
    throwing.throwInPrepare = true;
    EXPECT_EQ(setup.Init(throwing), 0);
    EXPECT_FALSE(throwing.IsReady());
    EXPECT_EQ(throwing.GetReportName(), L"初始化报表模块时出错，请重新尝试。");
}

TEST(BaseReporter, InitKeepsTheReportSettings)
{
    // Both kinds run through the same checks, because the choice of model may change the record
    // count but none of the texts.
    for (const std::uint32_t kind : {1u, 0u}) {
        InitArgs setup(kind);
        CReportBasicInfo info;
        // The texts all differ, so two fields exchanged on their way through Init would show up.
        info.placeText = L"变电站";
        info.operatorText = L"operator";
        info.reporterText = L"reporter";
        info.departmentText = L"department";
        info.mainLogoPath = L"/logos/main.png";
        info.subLogoPath = L"/logos/sub.png";
        info.agreedCapacityText = L"30";
        info.supplyCapacityText = L"40";
        setup.config.SetBasicInfo(info);
        Reporter reporter;
        ASSERT_EQ(setup.Init(reporter, 3), 1);
        EXPECT_TRUE(reporter.IsReady());
        EXPECT_EQ(reporter.GetHeaderText1(), L"变电站");
        EXPECT_EQ(reporter.GetHeaderText2(), L"operator");
        EXPECT_EQ(reporter.GetHeaderText3(), L"reporter");
        EXPECT_EQ(reporter.GetHeaderText4(), L"department");
        EXPECT_EQ(reporter.GetHeaderText5(), L"30");
        EXPECT_EQ(reporter.GetHeaderText6(), L"40");
        EXPECT_EQ(reporter.preparedSubLogo, L"/logos/sub.png");
        EXPECT_EQ(reporter.preparedMainLogo, L"/logos/main.png");
        EXPECT_EQ(reporter.GetSetting1(), 3);
        EXPECT_EQ(reporter.GetLevelName(), L"10kV");
        EXPECT_EQ(reporter.GetSetting2(), 77u);
        EXPECT_EQ(reporter.GetSetting3(), kind == 1 ? 50u : 5u) << "the count of the model that serves the report";
        EXPECT_EQ(reporter.GetModel(), &setup.config);
        EXPECT_EQ(reporter.GetSoeSource(), &setup.soe);
        EXPECT_EQ(reporter.GetDataPath(), L"/data/site/2013-05-06");
        EXPECT_EQ(reporter.GetDataFileName(), L"2013-05-06");
    }
}

// Both kinds of slash separate components, whatever platform the test runs on. A path without a
// separator is its own name, and an empty path gives an empty name.
TEST(BaseReporter, FileNameIsTheLastComponent)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"/data/site/record", L"record"}, {L"D:\\data\\record", L"record"}, {L"record", L"record"}, {L"", L""}};
    for (const auto& [path, name] : cases) {
        InitArgs setup;
        Reporter reporter;
        reporter.Init(path, 1, &setup.record, &setup.config, &setup.model1, &setup.model2, &setup.soe, 0);
        EXPECT_EQ(reporter.GetFileName(), name);
    }
}

// The deviation limits reach the reporters with their sides named: a sample 7.5 %
// above a single-phase 0.38 kV supply is over, one 9 % below is not.
TEST(BaseReporter, VoltageDeviationThroughItsCallers)
{
    // With a nominal voltage of 220, a limit of +7/-10 % allows 198 to 235.4, +7/-7 % allows 204.6
    // to 235.4, and 10 % allows 198 to 242. So 200.2, which is 9 % low, passes at level 1 with one
    // phase and fails there with three. The limits belong to the allowed range: 235.4 passes and
    // 235.5 is over.
    struct Case {
        const char* name;
        int level;
        std::uint32_t phaseMask;
        std::vector<float> samples;
        std::uint32_t over;
        const wchar_t* limitText;
    };
    const Case cases[] = {
        {"0.38 kV single-phase, +7.5 %", 1, 9, {236.5f}, 1, L"+7/-10"},
        {"0.38 kV single-phase, -9 %", 1, 9, {200.2f}, 0, L"+7/-10"},
        {"0.38 kV single-phase, -10.5 %", 1, 9, {196.9f}, 1, L"+7/-10"},
        {"0.38 kV three-phase, -9 %", 1, 15, {200.2f}, 1, L"+7/-7"},
        {"10 kV, the limit itself passes", 3, 15, {235.4f, 235.5f}, 1, L"+7/-7"},
        {"35 kV, ±9 % pass", 4, 15, {239.8f, 200.2f}, 0, L"10"},
        {"220 kV, the magnitude counts", 7, 15, {243.1f, 196.9f}, 2, L"10"},
        {"samples without value are not judged", 1, 9, {kNoReporterValue, 220.0f}, 0, L"+7/-10"},
    };
    for (const Case& c : cases) {
        InitArgs setup;
        setup.record.voltageText = L"220.00";
        // At level 1 the mask decides which lower limit holds: 9 stands for a single-phase supply
        // and 15 for a three-phase one.
        setup.record.phaseMask = c.phaseMask;
        Reporter reporter;
        ASSERT_EQ(setup.Init(reporter, c.level), 1) << c.name;
        EXPECT_EQ(reporter.CountDeviationOver(c.samples), c.over) << c.name;
        EXPECT_EQ(reporter.GetDeviationLimitText(), c.limitText) << c.name;
    }
}

TEST(BaseReporter, LimitsOfTheSelectedLevel)
{
    // The current limit grows in proportion to the capacity in the site text: at level 1, 62 A at
    // 10 becomes 62 * 20 / 10 = 124 A at 20. An empty optional means that there is no limit, which
    // is not the same as a limit of zero. That is the answer for an order above 25 and for a
    // capacity that is zero or not a number.
    struct Case {
        const char* name;
        int level;
        const wchar_t* site;
        int order;
        std::optional<float> current;
        float flicker;  // Pst and Plt; GB/T 12326-2008: Plt 1 up to 110 kV, 0.8 above
    };
    const Case cases[] = {
        {"at the base capacity", 1, L"10", 3, 62.0f, 1.0f},
        {"at twice the base capacity", 1, L"20.0", 3, 124.0f, 1.0f},
        {"an order above 25 has no limit", 1, L"10", 26, std::nullopt, 1.0f},
        {"no capacity gives no limit", 2, L"0", 3, std::nullopt, 1.0f},
        {"10 kV", 3, L"100", 3, 20.0f, 1.0f},
        {"35 kV", 4, L"250", 3, 12.0f, 1.0f},
        {"a capacity text that is no number gives no limit", 5, L"unknown", 3, std::nullopt, 1.0f},
        {"110 kV", 6, L"750", 3, 9.6f, 1.0f},
        {"220 kV", 7, L"2000", 25, 1.9f, 0.8f},
    };
    for (const Case& c : cases) {
        InitArgs setup;
        setup.record.mvaText = c.site;
        Reporter reporter;
        ASSERT_EQ(setup.Init(reporter, c.level), 1) << c.name;
        EXPECT_EQ(reporter.GetHarmCurrentLimit(c.order), c.current) << c.name;
        // Index 0 is the short-term and index 1 the long-term flicker limit; within a level both
        // have the same value, so one column of the table serves for the two.
        EXPECT_EQ(reporter.GetFactor(0), c.flicker) << c.name << ", Pst";
        EXPECT_EQ(reporter.GetFactor(1), c.flicker) << c.name << ", Plt";
    }
    InitArgs setup;
    // The capacity of 12.5 differs from the base capacity of 100 that belongs to level 3, so the
    // checks below would notice if one were returned for the other.
    setup.record.mvaText = L"12.5";
    setup.record.voltageText = L"10000.00";
    Reporter reporter;
    ASSERT_EQ(setup.Init(reporter, 3), 1);
    EXPECT_EQ(reporter.GetNominalText(), L"12.5");
    EXPECT_EQ(reporter.GetNominalValue(), 12.5f);
    EXPECT_EQ(reporter.GetFloatField(), 10000.0f);
    EXPECT_EQ(reporter.GetThdLimit(), 4.0f);
    EXPECT_EQ(reporter.GetHarmVoltageLimit(5), 3.2f);
    EXPECT_EQ(reporter.GetBaseCapacity(), 100.0f);
    // Neighbouring floats near 700 are about 0.00006 apart, so a margin of less than half of that
    // is lost when it is added.
    EXPECT_EQ(reporter.GetLimitRange().upper, 700.0f) << "7 % of 10 kV; the margin vanishes in single precision";
}

// The reference values come from the record, unscaled for the full-resolution
// model and in tenths for the second one.
TEST(BaseReporter, ReferenceValuesOfTheCurrentModel)
{
    for (const std::uint32_t kind : {1u, 0u}) {
        InitArgs setup(kind);
        setup.record.interval = 2.0;
        // Five different values make visible which one lands in which column.
        const double doubles[5] = {10, 20, 30, 40, 50};
        std::copy(std::begin(doubles), std::end(doubles), setup.record.doubles);
        Reporter reporter;
        ASSERT_EQ(setup.Init(reporter), 1);
        const double scale = kind == 1 ? 1.0 : 10.0;
        ASSERT_EQ(reporter.ComputeItemStats(1), 1);
        EXPECT_EQ(reporter.GetCurrentModel(), kind == 1 ? &setup.model1 : &setup.model2);
        // Column 1 is the interval; columns 2 to 6 take the five doubles in the order third,
        // first, second, fourth, fifth; columns 0 and 7 have no source and give 0. For kind 0 all
        // are divided by 10, the interval too: 2.0 becomes 0.2.
        const double expected[] = {0, 2, 30, 10, 20, 40, 50, 0};
        for (int column = 0; column <= 7; ++column) {
            EXPECT_EQ(reporter.GetPhaseValue(column), expected[column] / scale) << "kind " << kind << " column " << column;
        }
        // Argument 2 switches to the first model whatever the kind, and its values are unscaled:
        // column 2 gives 30 where argument 1 gave 3 for kind 0.
        ASSERT_EQ(reporter.ComputeItemStats(2), 1);
        EXPECT_EQ(reporter.GetCurrentModel(), &setup.model1);
        EXPECT_EQ(reporter.GetPhaseValue(2), 30.0);
        EXPECT_EQ(reporter.ComputeItemStats(3), 1);
        EXPECT_EQ(reporter.GetPhaseValue(2), 30.0) << "another kind changes nothing";
        // This value follows the kind given to Init and not the last ComputeItemStats: it stays at
        // 20 / 10 = 2 for kind 0 although the first model is current by now.
        EXPECT_EQ(reporter.GetScaledNominal(), kind == 1 ? 20.0 : 2.0);
    }
}

TEST(BaseReporter, PeriodAndTimes)
{
    InitArgs setup;
    setup.record.startText = L"2013-5-6 10:00:00.000";
    setup.record.endText = L"2013-05-07 10:00:30.250";
    Reporter reporter;
    ASSERT_EQ(setup.Init(reporter), 1);
    // The label turns the dashes into slashes and cuts the milliseconds but pads nothing, so
    // 2013-5-6 stays without leading zeros.
    EXPECT_EQ(reporter.GetPeriodLabel(), L"2013/5/6 10:00:00 - 2013/05/07 10:00:30");
    int ms = -1;
    // Argument 1 asks for the start and 0 for the end. The -1 set before proves that the 0
    // milliseconds were really written.
    EXPECT_EQ(reporter.GetTime(1, &ms), platform::FromLocalTime(2013, 5, 6, 10, 0, 0));
    EXPECT_EQ(ms, 0);
    EXPECT_EQ(reporter.GetTime(0, &ms), platform::FromLocalTime(2013, 5, 7, 10, 0, 30));
    EXPECT_EQ(ms, 250);
    EXPECT_EQ(reporter.GetStartTime(), platform::FromLocalTime(2013, 5, 6, 10, 0, 0));
    EXPECT_EQ(reporter.GetDeviceText1(), setup.record.startText);
    EXPECT_EQ(reporter.GetDeviceText2(), setup.record.endText);

    // Dates and times out of range must be refused rather than carried over, as mktime would do,
    // turning 31 February 2023 into 3 March. Init still succeeds with such a text; the failure
    // appears when the time is asked for, and the milliseconds of the caller stay as they were.
    for (const wchar_t* text : {L"", L"2013-5-6", L"2013-13-6 10:00:00.000", L"-001-00--01 -1:00:00.000",
                                L"2013-5-6 24:00:00.000", L"2013-5-6 10:00:00.1000", L"2023-02-31 10:00:00.000",
                                L"2023-02-29 10:00:00.000", L"2013-5-6 23:59:60.000"}) {
        InitArgs broken;
        broken.record.startText = text;
        Reporter other;
        ASSERT_EQ(broken.Init(other), 1);
        int untouched = 42;
        EXPECT_FALSE(other.GetTime(1, &untouched)) << platform::WideToUtf8(text);
        EXPECT_EQ(untouched, 42);
    }
}

TEST(BaseReporter, ItemClasses)
{
    struct Case {
        std::uint32_t id;
        int withDataSet;
    };
    // The rows sit at the borders of the id ranges: 2000 has a class and 2001 has none, 13000,
    // 13016 and 13017 each fall into a different one, and 13018 is past the end. 0 means not
    // supported.
    const Case cases[] = {{1, 2},     {4, 2},     {18, 2},    {5, 3},     {22, 3},    {7, 4},     {25, 4},
                          {2000, 4},  {12000, 4}, {13000, 6}, {13001, 4}, {13016, 4}, {13017, 5}, {26, 0},
                          {0, 0},     {2001, 0},  {13018, 0}};
    for (const Case& c : cases) {
        InitArgs setup;
        Reporter plain;
        ASSERT_EQ(setup.Init(plain), 1);
        // Without a data set every id in the table gets class 1, even those such as 26 that are
        // refused once there is one.
        EXPECT_EQ(plain.IsItemSupported(c.id), 1) << c.id << ": no data set";
        setup.record.value3 = 1;
        Reporter wave;
        ASSERT_EQ(setup.Init(wave), 1);
        EXPECT_EQ(wave.IsItemSupported(c.id), c.withDataSet) << c.id;
    }
}

TEST(BaseReporter, ValidSampleFlags)
{
    struct Case {
        const char* name;
        double interval;
        std::vector<float> maximum, minimum;
        std::vector<float> kept;  // of the values 0, 1, 2, ...
    };
    // The record's limits: maximum at most 10, minimum at least 1.
    const std::vector<float> ok(11, 5.0f);
    // Takes the series by value and returns the changed copy, so ok stays intact for the other
    // rows and calls can be nested to change two samples.
    auto with = [](std::vector<float> series, std::size_t at, float value) {
        series[at] = value;
        return series;
    };
    // A sample outside the limits also takes its neighbours on both sides with it, more of them
    // the shorter the interval. With sample 5 bad, an interval of 1 s drops 1 to 9, 3 s drops 3 to
    // 7 and 5 s drops 4 to 6. At the ends of the series the window is cut off. With samples 2 and
    // 3 bad at 5 s, 1 to 4 go, but 0 and 5 stay, since dropped neighbours do not drop others.
    const Case cases[] = {
        {"interval below 3 s: 4 neighbours", 1.0, with(ok, 5, 11.0f), ok, {0, 10}},
        {"interval below 5 s: 2 neighbours", 3.0, with(ok, 5, 11.0f), ok, {0, 1, 2, 8, 9, 10}},
        {"interval of 5 s: 1 neighbour", 5.0, ok, with(ok, 5, 0.5f), {0, 1, 2, 3, 7, 8, 9, 10}},
        {"first sample", 5.0, with(ok, 0, 11.0f), ok, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"last sample", 3.0, with(ok, 10, 11.0f), ok, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"the limits themselves are valid", 1.0, with(ok, 5, 10.0f), with(ok, 5, 1.0f),
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"invalidated neighbours do not spread", 5.0, with(with(ok, 2, 11.0f), 3, 11.0f), ok,
         {0, 5, 6, 7, 8, 9, 10}},
        {"a sample without value is no evidence", 1.0, with(ok, 5, kNoReporterValue), with(ok, 5, kNoReporterValue),
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        InitArgs setup;
        setup.record.interval = c.interval;
        setup.record.tailValue1 = 10.0;
        setup.record.tailValue2 = 1.0;
        Reporter reporter;
        ASSERT_EQ(setup.Init(reporter), 1);
        reporter.ComputeItemStats(1);
        // The values equal their positions, so what is left after filtering names the samples that
        // were kept.
        std::vector<float> values;
        for (int i = 0; i < 11; ++i) {
            values.push_back(static_cast<float>(i));
        }
        // The result 0 means here that nothing was filtered: the values are left as they were, not
        // emptied.
        EXPECT_EQ(reporter.KeepValidSamples(values, 1), 0u) << c.name << ": no flags yet";
        EXPECT_EQ(values.size(), 11u) << c.name;
        ASSERT_EQ(reporter.MarkValidSamples(c.maximum, c.minimum, 1), 11u) << c.name;
        EXPECT_EQ(reporter.KeepValidSamples(values, 1), c.kept.size()) << c.name;
        EXPECT_EQ(values, c.kept) << c.name;
    }

    InitArgs setup;
    setup.record.tailValue1 = 10.0;
    Reporter reporter;
    ASSERT_EQ(setup.Init(reporter), 1);
    // Flags are kept per phase, 0 to 2. A refused call leaves the earlier flags alone, and flags
    // apply only to a series of the length they were made for.
    ASSERT_EQ(reporter.MarkValidSamples({1, 2}, {1, 2}, 0), 2u);
    EXPECT_EQ(reporter.MarkValidSamples({1, 2, 3}, {1, 2}, 0), 0u) << "series of different lengths";
    EXPECT_EQ(reporter.MarkValidSamples({1}, {1}, 3), 0u) << "no phase 3";
    std::vector<float> two = {7, 8};
    EXPECT_EQ(reporter.KeepValidSamples(two, 0), 2u) << "the flags of phase 0 stayed";
    std::vector<float> three = {7, 8, 9};
    EXPECT_EQ(reporter.KeepValidSamples(three, 0), 0u) << "flags for another number of values";
    EXPECT_EQ(three.size(), 3u);
    EXPECT_EQ(reporter.KeepValidSamples(two, -1), 0u);
}

TEST(BaseReporter, TrendKeyTables)
{
    InitArgs setup;
    Reporter reporter;
    ASSERT_EQ(setup.Init(reporter), 1);
    CReportItemName name;
    ASSERT_EQ(reporter.FindTrendItem("ZVTrendFreq", name), 1);
    EXPECT_EQ(name, CReportItemName(13017, L"频率", L"[Hz]", 1));
    ASSERT_EQ(reporter.FindTrendItem("ZVTrendIpkMinus", name), 1);
    EXPECT_EQ(name, CReportItemName(11, L"电流负峰值", L"[A]", 1400));

    // Filled beforehand to show that a failed search returns 0 without writing to the caller's
    // item.
    CReportItemName untouched(5, L"x", L"y", 6);
    EXPECT_EQ(reporter.FindTrendItem("ZVTrendUHarmL1", untouched), 0) << "harmonic keys are in the other table";
    EXPECT_EQ(reporter.FindTrendItem("zvtrendfreq", untouched), 0) << "keys are case-sensitive";
    EXPECT_EQ(untouched, CReportItemName(5, L"x", L"y", 6));

    CReportItemDef def;
    // Harmonic keys have a table and an item type of their own. The third field is the phase
    // counted from zero, so L2 gives 1 and L3 gives 2.
    ASSERT_EQ(reporter.FindHarmTrendItem("ZVTrendIHarmL2THD", def), 1);
    EXPECT_EQ(def, CReportItemDef(7000, CReportItemDef::kRatios, 1, 0, L"L2电流谐波含有率", L"[%]"));
    ASSERT_EQ(reporter.FindHarmTrendItem("ZVTrendUHarmINL3", def), 1);
    EXPECT_EQ(def, CReportItemDef(3000, CReportItemDef::kHarmonics, 2, 0, L"L3电压间谐波", L"[V]"));
    EXPECT_EQ(reporter.FindHarmTrendItem("ZVTrendFreq", def), 0);
}

}  // namespace
