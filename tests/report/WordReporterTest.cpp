/*
 * Checks the reporter's data step, row fillers, table builders and chart builders directly,
 * without writing a document. EmptyReporter runs the data step over no records and lets a test
 * place its own series, SelectedFolder reads a generated recording, and SeriesReporter gets its
 * answers from a fixed model. The records must exist before a row can be filled, so
 * CollectReportData comes before the fillers. The texts come from one shared CRtfReportText; a
 * test that loads another language file into it calls Load again at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "ReportFolderFixture.h"
#include "ReportTestSupport.h"
#include "WordReportFixture.h"
#include "core/TextJoin.h"
#include "platform/base/Encoding.h"
#include "platform/base/LocalTime.h"
#include "report/RtfReportText.h"
#include "report/SeriesStatistics.h"
#include "report/WordReporter.h"
#include "report/ZVReportUtil.h"
#include "terminal/CtrlItem.h"
#include "terminal/DataSelection.h"
#include "terminal/GlobalModel.h"
#include "terminal/SOEModel.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/TempDir.h"
#include "tools/gen/ReportFolder.h"
#include "tools/gen/SoeFile.h"
#include "tools/gen/StatisticFolder.h"
#include "tools/gen/StatisticValues.h"

namespace {

using reporttest::FixedModel;

// Marks a sample without a value. The row fillers pass over it, so three samples of which one is
// this marker count as two tests.
constexpr float kNoWordValue = -5368709.0f;

// A reporter over a record that asks for no data: the data step builds every record
// empty, and a test puts the series it needs into them.
struct EmptyReporter {
    // Level 3 is the 10 kV case of the tests below. The voltage, the site capacity and the record
    // count of `base` are overwritten by the constructor, so a test sets those through the
    // arguments and other fields through `base`.
    explicit EmptyReporter(int level = 3, std::wstring voltage = L"220", BasicInfo base = {},
                           std::wstring siteCapacity = L"100")
    {
        record = base;
        record.voltageText = std::move(voltage);
        record.mvaText = std::move(siteCapacity);
        // With a count of 0 the data step still succeeds and builds its records, but reads nothing
        // into them.
        record.recordCount = 0;
        EXPECT_EQ(reporter.Init(L"/data", level, &record, &config, &model, &model, &model, 0), 1);
        EXPECT_EQ(reporter.CollectReportData(), 1);
    }
    // Maximum, minimum and average series of a list of three.
    void Set(std::size_t list, std::vector<float> maximum, std::vector<float> minimum, std::vector<float> average)
    {
        // The order maximum, minimum, average is fixed by position in the list. A harmonic list
        // holds 75 records, so there this fills order 1 and leaves the higher orders empty.
        reporter.GetList(list).at(0)->values = std::move(maximum);
        reporter.GetList(list).at(1)->values = std::move(minimum);
        reporter.GetList(list).at(2)->values = std::move(average);
    }

    // Init is given the addresses of these three, so they are declared before the reporter and
    // outlive it. For the same reason an EmptyReporter should stay where it was built and not be
    // copied.
    BasicInfo record;
    CReportConfig config;
    FixedModel model;
    CWordReporter reporter;
};

// Takes the verdict's wording from the texts loaded at the moment, so comparisons hold in
// whichever language is active.
std::wstring Pass()
{
    return CRtfReportText::Instance().Text(RtfSection::ZvParam, "Pass");
}

std::wstring Fail()
{
    return CRtfReportText::Instance().Text(RtfSection::ZvParam, "Fail");
}

// Lines up the nine cells for one comparison. The expected lists below follow this order, in which
// the average stands before the minimum and the 95 % value comes fourth.
std::vector<std::wstring> Texts(const CParamAssessRow& row)
{
    return {row.maximum, row.average, row.minimum, row.cp95, row.limit, row.tests, row.over, row.verdict, row.passPercent};
}

// What a row must look like when its filler returns 0. The tests reuse a row that was filled
// before, so this also proves that old texts are wiped.
const std::vector<std::wstring> kDashes(9, L"--");

// The values, then `fill` up to twenty samples: one or two outliers among twenty
// leave the 95 % value with the rest.
std::vector<float> Padded(std::vector<float> values, float fill)
{
    // Padded({2.5f}, 1.0f) gives one 2.5 and nineteen samples of 1.0. An input longer than twenty
    // would be cut.
    values.resize(20, fill);
    return values;
}

// Checks which item, channel and kind of value each listed group of records asks for, as the row
// fillers later find their series by list number and position alone.
TEST(WordReporterData, RecordsOfTheDataStep)
{
    EmptyReporter empty;
    const CWordReporter& reporter = empty.reporter;
    EXPECT_EQ(reporter.GetList(CWordReporter::kAllRecords).size(), CWordReporter::kRecordCount);
    // A set of pointers shrinks if a record appears twice, so equal sizes mean that no two places
    // share a record. Begin and end come from two calls, so GetList must hand out the same vector
    // both times.
    std::set<const CReportStatRecord*> distinct(reporter.GetList(CWordReporter::kAllRecords).begin(),
                                                reporter.GetList(CWordReporter::kAllRecords).end());
    EXPECT_EQ(distinct.size(), CWordReporter::kRecordCount);

    // `channel` is the phase index expected in the records, except in lists 7 and 8, where the
    // loop below compares with the position instead.
    struct Case {
        std::size_t list;
        std::uint32_t item, channel, valueKind;
        std::size_t records;
    };
    // A list of 3 holds maximum, minimum and average of one quantity. A list of 75 holds the same
    // three for each of 25 harmonic orders.
    const Case cases[] = {
        {0, 1, 0, 0, 3},        {2, 1, 2, 0, 3},        {3, 24, 0, 0, 3},      {5, 24, 2, 0, 3},
        {7, 13000, 0, 0, 3},    {8, 13001, 0, 0, 3},    {9, 13017, 4, 0, 3},   {10, 13013, 4, 0, 3},
        {11, 5000, 0, 2, 75},   {13, 5000, 2, 2, 75},   {14, 10000, 0, 1, 75}, {16, 10000, 2, 1, 75},
        {17, 18, 0, 0, 3},      {20, 18, 3, 0, 3},      {21, 2000, 0, 1, 3},   {26, 7000, 2, 1, 3},
    };
    for (const Case& c : cases) {
        const std::vector<CReportStatRecord*>& list = reporter.GetList(c.list);
        ASSERT_EQ(list.size(), c.records) << "list " << c.list;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const CReportStatRecord& record = *list[i];
            EXPECT_EQ(record.viewId, c.item) << "list " << c.list;
            EXPECT_EQ(record.subValue, c.valueKind) << "list " << c.list;
            if (c.list == 7 || c.list == 8) {
                // One record per phase of the flicker items' own value.
                EXPECT_EQ(record.phase, i) << "list " << c.list;
                EXPECT_EQ(record.blockType, 4u) << "list " << c.list;
            } else {
                EXPECT_EQ(record.phase, c.channel) << "list " << c.list;
                // Statistic and order both follow from the position: record 7 has 7 % 3 = 1, the
                // minimum, and 7 / 3 = 2, the index of order 3.
                EXPECT_EQ(record.blockType, i % 3) << "list " << c.list << " record " << i;
                EXPECT_EQ(record.order, static_cast<std::int32_t>(i / 3)) << "list " << c.list << " record " << i;
            }
            EXPECT_TRUE(record.values.empty()) << "nothing is read for a record that asks for none";
        }
    }
}

// Samples of intervals in which the L1 voltage left its limits go from every
// series that follows L1's intervals; the flicker series keep theirs.
TEST(WordReporterData, FlaggedIntervalsLeaveTheSeries)
{
    reporttest::OpenedReportFolder& folder = reporttest::SharedReportFolder();
    const std::size_t records = folder.options.records;
    BasicInfo& record = folder.record;
    // The folder is shared with other tests, so its record is kept here and put back once the data
    // step has run.
    const BasicInfo saved = record;
    // The first pass runs with the filter off. It shows that every series then has its full
    // length, and it supplies the maxima from which the limit is chosen.
    record.tail2 = 0;
    std::vector<float> maxima;
    {
        CWordReporter reporter;
        ASSERT_TRUE(folder.Init(reporter));
        ASSERT_EQ(reporter.CollectReportData(), 1);
        for (const CReportStatRecord* series : reporter.GetList(CWordReporter::kAllRecords)) {
            EXPECT_EQ(series->values.size(), records) << "item " << series->viewId << ": kept when not asked";
        }
        maxima = reporter.GetList(CWordReporter::kVoltage).at(0)->values;
    }
    // An upper limit that the highest few L1 maxima exceed.
    std::sort(maxima.begin(), maxima.end());
    record.tail2 = 1;
    // After the ascending sort this is the fourth highest maximum, so at most three intervals lie
    // above it and most of the recording stays.
    record.tailValue1 = maxima[maxima.size() - 4];
    record.tailValue2 = 0.0;
    CWordReporter reporter;
    ASSERT_TRUE(folder.Init(reporter));
    ASSERT_EQ(reporter.CollectReportData(), 1);
    // Put back before the assertions that follow, since a failed one leaves the test at once.
    record = saved;
    const std::size_t kept = reporter.GetList(CWordReporter::kVoltage).at(0)->values.size();
    // Without these two checks the comparisons below could hold for a filter that removed nothing
    // or everything.
    ASSERT_LT(kept, records);
    ASSERT_GT(kept, 0u);
    for (const std::size_t list : {CWordReporter::kFrequency, CWordReporter::kUnbalance,
                                   CWordReporter::kPowerFactor + 3, CWordReporter::kThd, CWordReporter::kHarmVoltage,
                                   CWordReporter::kFundCurrent}) {
        // Maximum, minimum and average must all lose the same number of samples, so that the three
        // series still match in length.
        for (const CReportStatRecord* series : reporter.GetList(list)) {
            EXPECT_EQ(series->values.size(), kept) << "list " << list << " follows L1";
        }
    }
    // These series do not go by L1's voltage limits, so they keep the full record count even with
    // the filter on.
    for (const std::size_t list : {CWordReporter::kPst, CWordReporter::kPlt}) {
        for (const CReportStatRecord* series : reporter.GetList(list)) {
            EXPECT_EQ(series->values.size(), records) << "list " << list << " is not filtered";
        }
    }
}

// A Pst or Plt of 0 is no value (the flicker meter settling): the parameter table's
// flicker lines take the intervals that have one and count them as their tests, and
// the line under the table says how many intervals of each phase they left out. A
// recording whose flicker always has a value leaves none out and says nothing.
TEST(WordReporterData, FlickerIntervalsWithoutAValueAreLeftOutAndCounted)
{
    gen::ReportFolderOptions options;
    // Of 432 intervals the first 300 have no flicker value, which leaves 132 to be counted as
    // tests.
    options.records = 432;
    options.flickerSettlingRecords = 300;
    reporttest::OpenedReportFolder folder(options);
    CWordReporter reporter;
    ASSERT_TRUE(folder.Init(reporter));
    ASSERT_EQ(reporter.CollectReportData(), 1);
    const std::vector<std::uint32_t> items = gen::ReportFolderItems();
    // Produces the values that the folder was generated from, so the expected statistics can be
    // worked out without going through the reader.
    const gen::ValueSource source(items, options.timePlot, true);
    // Pairs each flicker list with its item number, which is needed to find the item's place among
    // the generated floats.
    for (const auto& [list, item] : {std::pair{CWordReporter::kPst, 449u}, std::pair{CWordReporter::kPlt, 450u}}) {
        for (int phase = 0; phase < 3; ++phase) {
            const std::string what = (item == 449 ? "Pst L" : "Plt L") + std::to_string(phase + 1);
            std::vector<float> measured;
            // Starts behind the settling intervals. The phase is added to the item's first float,
            // so L1 to L3 lie next to each other.
            for (std::uint64_t r = options.flickerSettlingRecords; r < options.records; ++r) {
                measured.push_back(source.At(r, 0, gen::FloatIndexOf(items, item) + static_cast<std::uint32_t>(phase)));
            }
            // A generated value of 0 would be taken for a missing one and spoil the expected
            // count, so the input is checked before the reporter's result.
            ASSERT_GT(*std::min_element(measured.begin(), measured.end()), 0.0f) << what;
            CParamAssessRow row;
            ASSERT_EQ(reporter.FillFlickerRow(row, list, phase), 1) << what;
            EXPECT_EQ(row.tests, L"132") << what;
            EXPECT_EQ(row.maximum, CWordReporter::FormatCell(SeriesMax(measured))) << what;
            EXPECT_EQ(row.minimum, CWordReporter::FormatCell(SeriesMin(measured))) << what;
            EXPECT_EQ(row.average, CWordReporter::FormatCell(SeriesMean(measured))) << what;
            EXPECT_EQ(row.cp95, CWordReporter::FormatCell(GetCP95(measured))) << what;
            EXPECT_EQ(row.over, L"0") << what;
            EXPECT_EQ(row.passPercent, L"100.000") << what;
            // Tests and left-out intervals together must make up the recording: 132 + 300 = 432.
            EXPECT_EQ(reporter.FlickerLeftOut(list, phase), 300u) << what;
        }
    }
    const CRtfReportText& texts = CRtfReportText::Instance();
    // The note joins the Pst and the Plt part with the separator text of the front page, and both
    // name the three phases even when their counts are equal.
    EXPECT_EQ(reporter.ParameterTableNote(),
              FillTextFields(texts.Text(RtfSection::ZvParam, "NoValueLeftOut"),
                             {L"Pst L1 300, L2 300, L3 300" + texts.Text(RtfSection::FrontPage, "ReasonSeparator") +
                              L"Plt L1 300, L2 300, L3 300"}));

    CWordReporter whole;
    // The shared folder serves as the counterpart without settling intervals: the same call then
    // gives an empty text, not a note with zeros.
    ASSERT_TRUE(reporttest::SharedReportFolder().Init(whole));
    ASSERT_EQ(whole.CollectReportData(), 1);
    EXPECT_EQ(whole.ParameterTableNote(), L"");
}

// Follows the general fillers from series to cell texts: a gap among the samples, a list without
// samples, and an empty maximum beside a filled average.
TEST(WordReporterRows, StatisticsOfTheRowFillers)
{
    EmptyReporter empty;
    CWordReporter& reporter = empty.reporter;
    // The maxima have one gap, so the tests cell says 2 although the averages have three samples.
    // The average cell is (0.85 + 0.9 + 0.95) / 3 = 0.900, the minimum is the lowest of the second
    // series, 0.700, and the 95 % value 0.950 comes from the averages.
    empty.Set(CWordReporter::kPowerFactor + 3, {0.9f, kNoWordValue, 0.99f}, {0.8f, 0.85f, 0.7f}, {0.85f, 0.9f, 0.95f});
    CParamAssessRow row;
    ASSERT_EQ(reporter.FillStatRow(row, 3), 1);
    EXPECT_EQ(Texts(row), (std::vector<std::wstring>{L"0.990", L"0.900", L"0.700", L"0.950", L"--", L"2", L"--", L"--",
                                                     L"--"}))
        << "a sample without value is no test";
    EXPECT_EQ(reporter.FillStatRow(row, 4), 0);
    EXPECT_EQ(Texts(row), kDashes);
    EXPECT_EQ(reporter.FillStatRow6(row, 5), 0) << "an empty maximum series";
    // The maximum series decides whether a row has data. Two averages alone are not enough, and
    // the row goes back to dashes.
    empty.Set(CWordReporter::kFundCurrent + 2, {}, {}, {1.0f, 2.0f});
    EXPECT_EQ(reporter.FillStatRow6(row, 5), 0) << "an empty maximum series, whatever the average holds";
    EXPECT_EQ(Texts(row), kDashes);
}

// Runs both rows through one set of cases, with values exactly on a limit and just past it. The
// over-limit count, the pass rate and the verdict are checked apart, because they do not follow
// from one another.
TEST(WordReporterRows, UnbalanceAndFrequency)
{
    using Fill = int (CWordReporter::*)(CParamAssessRow&) const;
    // `maximum` and `average` are the series placed in the list, and `pass` is the expected
    // verdict, which may be true even when some intervals are over the limit.
    struct Case {
        const char* name;
        std::size_t list;
        std::vector<float> maximum, average;
        std::wstring over, passPercent;
        bool pass;
    };
    // Pointers to the two fillers, which share a signature, let the loop choose one by the list of
    // the case.
    const Fill unbalanceRow = &CWordReporter::FillUnbalanceRow;
    const Fill frequencyRow = &CWordReporter::FillFrequencyRow;
    const std::size_t unbalance = CWordReporter::kUnbalance;
    const std::size_t frequency = CWordReporter::kFrequency;
    // The unbalance maximum is held against 4.0 %, the average and the 95 % value
    // against 2.0 %; the frequency's averages and 95 % value against 49.8-50.2 Hz.
    const Case cases[] = {
        {"unbalance at both limits", unbalance, {4.0f, 3.5f}, {2.0f, 1.0f}, L"0", L"100.000", true},
        {"unbalance maximum over 4", unbalance, {4.5f, 1.0f}, {1.0f, 1.0f}, L"1", L"50.000", false},
        {"one unbalance average over 2", unbalance, Padded({3.0f}, 1.0f), Padded({2.5f}, 1.0f), L"1", L"95.000", true},
        {"unbalance 95 % over 2", unbalance, {3.0f, 3.0f}, {2.5f, 2.5f}, L"2", L"0.000", false},
        {"frequency band limits included", frequency, {50.3f, 50.3f}, {49.8f, 50.2f}, L"0", L"100.000", true},
        {"frequency outside the band", frequency, Padded({50.3f, 50.3f}, 50.3f), Padded({49.79f, 50.21f}, 50.0f), L"2",
         L"90.000", true},
        {"frequency 95 % outside", frequency, {51.0f}, {50.5f}, L"1", L"0.000", false},
    };
    for (const Case& c : cases) {
        EmptyReporter empty;
        // The minimum repeats the average, so a case is described by its maximum and average
        // alone.
        empty.Set(c.list, c.maximum, c.average, c.average);
        CParamAssessRow row;
        ASSERT_EQ((empty.reporter.*(c.list == unbalance ? unbalanceRow : frequencyRow))(row), 1) << c.name;
        EXPECT_EQ(row.limit, c.list == unbalance ? L"2.0/4.0" : L"49.8-50.2") << c.name;
        // An unbalance interval counts when either its maximum or its average is over: a maximum
        // of 4.5 with an average of 1.0 gives 1. The frequency goes by the average alone, so
        // maxima of 50.3 Hz with averages of 49.8 and 50.2 Hz give 0.
        EXPECT_EQ(row.over, c.over) << c.name;
        // One interval of twenty over the limit leaves 19 / 20 = 95.000, and two leave 18 / 20 =
        // 90.000.
        EXPECT_EQ(row.passPercent, c.passPercent) << c.name;
        // The verdict is not drawn from the pass rate. Two frequency averages outside the band
        // among twenty still pass at 90.000, because the 95 % value stays at 50.0 Hz. A single
        // unbalance maximum over 4.0 % fails.
        EXPECT_EQ(row.verdict, c.pass ? Pass() : Fail()) << c.name;
    }
    EmptyReporter none;
    CParamAssessRow row;
    EXPECT_EQ(none.reporter.FillUnbalanceRow(row), 0);
    EXPECT_EQ(none.reporter.FillFrequencyRow(row), 0);
    EXPECT_EQ(Texts(row), kDashes);
}

// Checks the limits by voltage level. Each case pairs an average just inside its limit with one
// just outside, so one of two tests is over and the pass rate is 50.000.
TEST(WordReporterRows, VoltageDeviation)
{
    // `phaseMask` matters for the 0.38 kV case, whose single-phase limits of +7/-10 allow 220 V to
    // fall to 198 V: 199 V is within and 197 V is not. At level 4 the limit is 10 % by magnitude,
    // so 198.0 V still passes and 197.9 V does not.
    struct Case {
        const char* name;
        int level;
        std::wstring voltage;
        std::uint32_t phaseMask;
        std::vector<float> maximum, average;
        std::wstring over, limit;
    };
    const Case cases[] = {
        // 7 % of 220 V is 15.4 V: 235.4 V is within, 235.5 V beyond.
        {"10 kV, upper limit", 3, L"220", 15, {240.0f, 240.0f}, {235.4f, 235.5f}, L"1", L"+7/-7"},
        {"10 kV, lower limit", 3, L"220", 15, {230.0f, 230.0f}, {204.6f, 204.5f}, L"1", L"+7/-7"},
        {"0.38 kV single-phase", 1, L"220", 9, {230.0f, 230.0f}, {199.0f, 197.0f}, L"1", L"+7/-10"},
        {"35 kV by magnitude", 4, L"220", 15, {230.0f, 230.0f}, {198.0f, 197.9f}, L"1", L"10"},
    };
    for (const Case& c : cases) {
        BasicInfo base;
        base.phaseMask = c.phaseMask;
        EmptyReporter empty(c.level, c.voltage, base);
        // The list offset and the phase argument below both mean L2; the two must change together.
        // Maxima of 240 V beside an average of 235.4 V are not counted, since the averages are
        // what is judged.
        empty.Set(CWordReporter::kVoltage + 1, c.maximum, c.average, c.average);
        CParamAssessRow row;
        ASSERT_EQ(empty.reporter.FillVoltageDeviationRow(row, 1), 1) << c.name;
        EXPECT_EQ(row.over, c.over) << c.name;
        EXPECT_EQ(row.limit, c.limit) << c.name;
        EXPECT_EQ(row.tests, L"2") << c.name;
        EXPECT_EQ(row.passPercent, L"50.000") << c.name;
        // This row gives neither a 95 % value nor a verdict, even though its tests are counted
        // against a limit.
        EXPECT_EQ(row.cp95, L"--") << c.name;
        EXPECT_EQ(row.verdict, L"--") << c.name;
    }
    // Exactly 1.0 V belongs to the refused values. The series are filled here, so the 0 comes from
    // the nominal voltage and not from missing samples.
    EmptyReporter low(3, L"1.0");
    low.Set(CWordReporter::kVoltage, {1.0f}, {1.0f}, {1.0f});
    CParamAssessRow row;
    EXPECT_EQ(low.reporter.FillVoltageDeviationRow(row, 0), 0) << "a nominal voltage of 1 V or less";
    EXPECT_EQ(Texts(row), kDashes);
    EmptyReporter noMaximum;
    noMaximum.Set(CWordReporter::kVoltage, {}, {220.0f}, {220.0f});
    EXPECT_EQ(noMaximum.reporter.FillVoltageDeviationRow(row, 0), 0) << "an empty maximum series";
    EXPECT_EQ(Texts(row), kDashes);
}

// Every count on a harmonic page agrees: the caption states the tests its lines count,
// and a line that counts fewer (an interval of its own without a value) is named
// under the table with its own count, the count its over-limit figure and pass rate
// stand on.
TEST(WordReporterRows, AHarmonicPageSaysWhichLinesCountFewerTests)
{
    constexpr std::size_t kIntervals = 20;
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    // `orderIndex` counts from 0, so index 2 is the line of order 3. `value` is what stands in the
    // gap: a NaN, the terminal's marker or a number far too large to be a reading.
    struct Hole {
        int orderIndex;
        int phase;
        float value;
    };
    // The page covers the order indexes from `first` up to but not including `end`: 0 to 13 shows
    // orders 1 to 13, and 13 to 25 shows orders 14 to 25.
    struct Case {
        const char* row;
        bool current;
        std::vector<Hole> holes;  // one interval without a value in the average of each
        int first, end;           // the page's order indexes
        std::uint32_t tests;      // the caption's
        std::wstring fewer;       // the note's lines; empty: no note
    };
    const Case cases[] = {
        {"every line whole", false, {}, 0, 13, 20, L""},
        {"one line short", false, {{2, 0, kNaN}}, 0, 13, 20, L"3 L1 19"},
        {"the terminal's own marker", true, {{2, 0, kNoWordValue}}, 0, 13, 20, L"3 L1 19"},
        {"two lines of one order, on the page after", false, {{14, 1, 1.0e15f}, {14, 2, kNaN}}, 13, 25, 20,
         L"15 L2 19, L3 19"},
        {"on another page", false, {{14, 1, kNaN}}, 0, 13, 20, L""},
        {"every line short alike", false,
         [&] {
             // Gives all 39 lines of the page, 13 orders of three phases, the same gap. The
             // caption then says 19 and no note is needed, because no line differs from it.
             std::vector<Hole> all;
             for (int order = 0; order < 13; ++order) {
                 for (int phase = 0; phase < 3; ++phase) {
                     all.push_back({order, phase, kNaN});
                 }
             }
             return all;
         }(),
         0, 13, 19, L""},
    };
    const CRtfReportText& texts = CRtfReportText::Instance();
    for (const Case& c : cases) {
        EmptyReporter empty(3);
        CWordReporter& reporter = empty.reporter;
        const std::size_t lists = c.current ? CWordReporter::kHarmCurrent : CWordReporter::kHarmVoltage;
        for (std::size_t phase = 0; phase < 3; ++phase) {
            for (std::size_t order = 0; order < CWordReporter::kHarmOrders; ++order) {
                // Half the intervals over any limit of the table.
                std::vector<float> average(kIntervals, 0.1f);
                // The first ten averages are over the limit and the other ten far below it. A hole
                // replaces the first one, so a line with a hole has 9 of 19 over.
                std::fill(average.begin(), average.begin() + kIntervals / 2, 9000.0f);
                for (const Hole& hole : c.holes) {
                    if (hole.orderIndex == static_cast<int>(order) && hole.phase == static_cast<int>(phase)) {
                        average[0] = hole.value;
                    }
                }
                // Each order takes three neighbouring records: maximum, minimum, average. The
                // maxima lie over the limit in all twenty intervals, so counting them instead of
                // the averages would show at once in the figures below.
                reporter.GetList(lists + phase).at(3 * order)->values = std::vector<float>(kIntervals, 9500.0f);
                reporter.GetList(lists + phase).at(3 * order + 1)->values = std::vector<float>(kIntervals, 0.1f);
                reporter.GetList(lists + phase).at(3 * order + 2)->values = std::move(average);
            }
        }
        const RtfSection section = c.current ? RtfSection::AHarm : RtfSection::VHarm;
        // The words for the test count come from the voltage section for both tables, while the
        // sentence on what is judged comes from the table's own section.
        EXPECT_EQ(reporter.HarmTableCaption(c.current, c.first, c.end),
                  texts.Text(RtfSection::VHarm, "TestTimes") + L":" + std::to_wstring(c.tests) + L"  " +
                      texts.Text(section, "JudgedOn"))
            << c.row;
        // A gap outside the page's own orders must not be named: order 15 is missing an interval
        // in one case, but the page of orders 1 to 13 says nothing about it.
        EXPECT_EQ(reporter.HarmTableNote(c.current, c.first, c.end),
                  c.fewer.empty() ? L"" : FillTextFields(texts.Text(section, "FewerTests"), {c.fewer}))
            << c.row;
        // Each line's over-limit count and pass rate stand on its own tests (the
        // fundamental voltage, order 1, is judged against no limit).
        for (const Hole& hole : c.holes) {
            if (!c.current && hole.orderIndex == 0) {
                continue;
            }
            CParamAssessRow line;
            ASSERT_EQ(reporter.FillHarmRow(line, c.current, hole.phase, hole.orderIndex), 1) << c.row;
            EXPECT_EQ(line.over, L"9") << c.row;
            EXPECT_EQ(line.passPercent, L"52.632") << c.row << ": 10 of 19";
        }
    }
}

// Goes through the rows whose limits depend on the voltage level, with samples on a limit, over it
// and missing, and compares all nine cells at once.
TEST(WordReporterRows, ThdFlickerAndHarmonicLimits)
{
    // 10 kV: THD limit 4 %, flicker limit 1.0, odd harmonic 3.2 %, even 1.6 %.
    EmptyReporter empty(3);
    CWordReporter& reporter = empty.reporter;
    CParamAssessRow row;
    // A maximum of 5.0 is over the limit of 4, yet the over count stays 0, because the averages of
    // 4.0 are judged and they lie on the limit.
    empty.Set(CWordReporter::kThd, {5.0f, 4.0f}, {1.0f, 1.0f}, {4.0f, 4.0f});
    ASSERT_EQ(reporter.FillThdRow(row, 0), 1);
    EXPECT_EQ(Texts(row), (std::vector<std::wstring>{L"5.000", L"4.000", L"1.000", L"4.000", L"4", L"2", L"0", Pass(),
                                                     L"100.000"}))
        << "a sample equal to the limit is not over it";
    EXPECT_EQ(reporter.FillThdRow(row, 1), 0) << "no THD samples";
    EXPECT_EQ(Texts(row), kDashes);

    // Of the six samples 1.0 and 1.5 remain. Their mean is 1.250, and 1.5 is over the limit of
    // 1.000, so one of two tests fails. A flicker list holds one record per phase, hence at(2) for
    // phase index 2.
    reporter.GetList(CWordReporter::kPst).at(2)->values = {-1.0f, 1.0f, 0.0f, 1.5f, kNoWordValue, 0.0f};
    ASSERT_EQ(reporter.FillFlickerRow(row, CWordReporter::kPst, 2), 1);
    EXPECT_EQ(Texts(row), (std::vector<std::wstring>{L"1.500", L"1.250", L"1.000", L"1.500", L"1.000", L"2", L"1",
                                                     Fail(), L"50.000"}))
        << "negative samples, gaps and a Pst of 0 take no part";
    // The four left out are the -1.0, the marker and the two zeros.
    EXPECT_EQ(reporter.FlickerLeftOut(CWordReporter::kPst, 2), 4u);
    reporter.GetList(CWordReporter::kPlt).at(0)->values = {0.9f, 0.95f};
    ASSERT_EQ(reporter.FillFlickerRow(row, CWordReporter::kPlt, 0), 1);
    EXPECT_EQ(row.limit, L"1.000") << "Plt at 10 kV, GB/T 12326-2008";
    EXPECT_EQ(row.verdict, Pass());

    // `texts` lists the cells in the order of Texts. The tests cell of a harmonic line stays "--",
    // as the count is given in the table's caption.
    struct Harm {
        const char* name;
        bool current;
        int orderIndex;
        std::vector<float> average;
        std::vector<std::wstring> texts;
    };
    const Harm harmonics[] = {
        {"order 1 of the voltage has no limit", false, 0, {100.0f, 100.0f},
         {L"100.000", L"100.000", L"100.000", L"100.000", L"--", L"--", L"--", L"--", L"--"}},
        {"odd order at its limit", false, 2, {3.2f, 3.2f},
         {L"3.200", L"3.200", L"3.200", L"3.200", L"3.2", L"--", L"0", Pass(), L"100.000"}},
        {"even order, all over", false, 1, {1.7f, 1.8f},
         {L"1.800", L"1.750", L"1.700", L"1.800", L"1.6", L"--", L"2", Fail(), L"0.000"}},
        {"order 1 of the current has no limit", true, 0, {10.0f},
         {L"10.000", L"10.000", L"10.000", L"10.000", L"--", L"--", L"--", L"--", L"--"}},
        // 10 kV, 100 MVA base and site capacity: 20 A for order 3.
        {"current order 3", true, 2, {19.0f, 21.0f},
         {L"21.000", L"20.000", L"19.000", L"21.000", L"20.000", L"--", L"1", Fail(), L"50.000"}},
        {"no samples", true, 4, {}, kDashes},
    };
    for (const Harm& h : harmonics) {
        const std::size_t list = h.current ? CWordReporter::kHarmCurrent : CWordReporter::kHarmVoltage;
        // Finds the order's first record: index 2 begins at record 6, followed by its minimum and
        // average.
        const std::size_t first = 3 * static_cast<std::size_t>(h.orderIndex);
        reporter.GetList(list).at(first)->values = h.average;
        reporter.GetList(list).at(first + 1)->values = h.average;
        reporter.GetList(list).at(first + 2)->values = h.average;
        // The row still holds the texts of the case before, so the last case also shows that an
        // order without samples clears it. The result is not compared here, because that case runs
        // through the same loop.
        reporter.FillHarmRow(row, h.current, 0, h.orderIndex);
        EXPECT_EQ(Texts(row), h.texts) << h.name;
    }
}

// Every column names the field it shows: a translation whose headers differ from
// the parameter table's words, or whose count tables name their count column
// differently, still shows every value.
TEST(WordReporterTables, ColumnsShowTheirFieldsWhateverTheirHeaders)
{
    testsupport::TempDir dir;
    std::string text =
        testsupport::ReadAll(testsupport::BuildProgramFolder() / "Language" / "English" / "RtfReport.xml");
    // Replaces the first `from` after the section's opening tag.
    auto replaceIn = [&text](const std::string& section, const std::string& from, const std::string& to) {
        // The inner search finds the section, the outer one the first tag behind it, so a tag of
        // the same name in an earlier section is left alone. If the section is missing, the outer
        // search starts at npos, finds nothing and the assertion reports it.
        const std::size_t at = text.find(from, text.find("<" + section + ">"));
        ASSERT_NE(at, std::string::npos) << section << " " << from;
        text.replace(at, from.size(), to);
    };
    // A translation whose harmonic tables word a column otherwise than the parameter
    // table, whose alarm table names its count column otherwise than the transient
    // one, and whose parameter table gives two columns one header.
    replaceIn("VHarm", "<MaxValue>", "<MaxValue>Largest ");
    replaceIn("SoeEvent", "<Times>", "<Times>Occurrences of ");
    // The opening tag is 8 characters long, so the text starts at verdict + 8 and runs up to the
    // closing tag.
    const std::size_t verdict = text.find("<IsPass>", text.find("<ZvParam>"));
    const std::string verdictText =
        text.substr(verdict + 8, text.find("</IsPass>", verdict) - verdict - 8);
    const std::size_t percent = text.find("<PassPercent>", text.find("<ZvParam>"));
    // Skips the 13 characters of the opening tag and puts the verdict's header in place of the
    // percent header, so two columns of one table carry the same words.
    text.replace(percent + 13, text.find("</PassPercent>", percent) - percent - 13, verdictText);
    CRtfReportText& texts = CRtfReportText::Instance();
    // The texts object is shared by the whole program, so the three tables below must be built
    // while the altered file is loaded.
    ASSERT_EQ(texts.LoadFile(dir.Write("RtfReport.xml", text)), 1);

    EmptyReporter empty;
    empty.Set(CWordReporter::kFrequency, {50.1f}, {49.9f}, {50.0f});
    empty.Set(CWordReporter::kHarmVoltage, {1.5f}, {0.5f}, {1.0f});
    const CReportTable parameters = empty.reporter.BuildParameterTable();
    const CReportTable harmonics = empty.reporter.BuildHarmTable(false, 0, 13);
    const CReportTable soe = empty.reporter.BuildSoeEventTable();
    // Brings the normal texts back before the checks; a failed one could otherwise leave the
    // altered headers to later tests.
    texts.Load();

    // Reads the field numbers from the first header row. They, and not the header texts, tie a
    // column to its value.
    auto kinds = [](const CReportTable& table) {
        std::vector<std::int32_t> result;
        for (const CReportColumn& column : table.Headers().at(0).Columns()) {
            result.push_back(column.GetKind());
        }
        return result;
    };
    EXPECT_EQ(kinds(parameters), (std::vector<std::int32_t>{1, 4, 3, 5, 6, 7, 8, 10, 9}));
    EXPECT_EQ(kinds(harmonics), (std::vector<std::int32_t>{1, 4, 3, 5, 6, 10, 8, 9}));
    EXPECT_EQ(kinds(soe), (std::vector<std::int32_t>{CReportColumn::kCount}));
    // Two headers now read alike, and the harmonic table's maximum is worded differently, but the
    // values are still found by kind.
    EXPECT_EQ(parameters.Rows().at(0).Values().at(0).GetText(CReportColumn::kMaxValue), L"50.100");
    EXPECT_EQ(harmonics.Rows().at(0).Values().at(0).GetText(CReportColumn::kMaxValue), L"1.500");
    EXPECT_EQ(soe.Rows().at(0).Values().at(0).GetText(CReportColumn::kCount), L"0");
}

// Checks the front page's table of labels and notes by row number, so a row added or moved in the
// table shifts the indexes used here.
TEST(WordReporterTables, BasicInformation)
{
    BasicInfo base;
    base.deviceType = L"K7900";
    base.userName = L"终端 1";
    base.startText = L"2026-03-01 00:00:00.000";
    base.endText = L"2026-03-02 05:00:00.250";
    // Given in seconds; the table shows it as one minute.
    base.interval = 60.0;
    EmptyReporter empty(3, L"10000", base);
    const CReportTable table = empty.reporter.BuildBasicInfoTable();
    ASSERT_TRUE(table.Headers().empty()) << "drawn as label and note pairs";
    ASSERT_EQ(table.Rows().size(), 19u);
    std::vector<std::wstring> labels;
    std::vector<std::wstring> notes;
    for (const CReportRow& row : table.Rows()) {
        labels.push_back(row.GetName());
        // A row keeps its text as the note of its first value, not as a cell with a column kind.
        notes.push_back(row.Values().at(0).GetNote());
    }
    const CRtfReportText& texts = CRtfReportText::Instance();
    EXPECT_EQ(labels.front(), texts.Text(RtfSection::FrontPage, "DataTerminal"));
    EXPECT_EQ(labels.back(), texts.Text(RtfSection::FrontPage, "DataReportTime"));
    EXPECT_EQ(notes[0], L"终端 1");
    EXPECT_EQ(notes[1], L"K7900") << "the model the data name";
    EXPECT_EQ(notes[4], L"1(m)");
    // From midnight on March 1 to 05:00:00.250 on March 2 is one day, five hours and a quarter
    // second.
    EXPECT_EQ(notes[5], L"1d 05:00:00.250");
    EXPECT_EQ(notes[8], L"10000.00V");
    EXPECT_EQ(notes[9], L"100.000MVA");
    EXPECT_EQ(notes[10], L"100MVA");
    EXPECT_EQ(table.Rows()[14].GetHeightClass(), 3);
    EXPECT_EQ(table.Rows()[15].GetHeightClass(), 3);
    EXPECT_EQ(table.Rows()[16].GetHeightClass(), 2);

    // A site capacity nobody entered is no bare unit.
    EmptyReporter noCapacity(3, L"10000", base, L"");
    EXPECT_EQ(noCapacity.reporter.BuildBasicInfoTable().Rows().at(10).Values().at(0).GetNote(), L"--");
}

TEST(WordReporterTables, IntervalAndDurationTexts)
{
    // The input counts tenths of a second. 5.0 is half a second and shows as 500(ms), 25.0 as
    // 2.5(s), and 900.0 is 90 seconds and shows as 1.5(m).
    struct Interval {
        double tenths;
        std::wstring text;
    };
    // As many digits as the value needs.
    for (const Interval& c : {Interval{5.0, L"500(ms)"}, Interval{30.0, L"3(s)"}, Interval{25.0, L"2.5(s)"},
                              Interval{600.0, L"1(m)"}, Interval{900.0, L"1.5(m)"}, Interval{36000.0, L"1(h)"}}) {
        EXPECT_EQ(CWordReporter::FormatInterval(c.tenths), c.text);
    }
    // Days appear from 86400000 ms upwards; one millisecond less still reads 23:59:59.999 without
    // a day. A negative span keeps its digits and gets a minus sign in front, so -1500 ms is
    // -00:00:01.500.
    struct Duration {
        std::int64_t ms;
        std::wstring text;
    };
    for (const Duration& c : {Duration{5 * 3600000 + 250, L"05:00:00.250"}, Duration{86400000, L"1d 00:00:00.000"},
                              Duration{86399999, L"23:59:59.999"}, Duration{-1500, L"-00:00:01.500"}}) {
        EXPECT_EQ(CWordReporter::FormatDuration(c.ms), c.text);
    }
}

// A generated statistic folder opened as the main frame opens it: the data
// selection of the whole recording handed to the statistic model.
struct SelectedFolder {
    // The steps build on each other: the folder must be written before its description is read,
    // the number of present blocks must be known before the selection is made, and the model must
    // be open before it can fill the record that Init takes.
    explicit SelectedFolder(gen::StatisticFolderOptions folderOptions) : options(std::move(folderOptions))
    {
        EXPECT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
        const std::wstring path = platform::FromPath(dir.Path());
        CDataSelection data;
        EXPECT_EQ(data.Read(path), CDataSelection::Description::Usable);
        data.SetPresentBlocks(options.records);
        // 0.0 and 1.0 are the two ends of the recording, so everything is selected.
        DataSelectInfo selection = data.GetSelection(0.0, 1.0);
        // The selection travels as an address inside an integer field, so it has to stay alive
        // through the OpenData call.
        CCtrlItem open{ctrl::kOpenStatistic, reinterpret_cast<std::uintptr_t>(&selection), 100, path};
        model.OpenData(&open);
        EXPECT_EQ(model.QueryBasicInfo(&record), 1);
        EXPECT_EQ(reporter.Init(path, 3, &record, &config, &model, &model, &model, 0), 1);
    }

    // Declared first and therefore destroyed last, so the folder is removed after the model and
    // the reporter that use it are gone.
    testsupport::TempDir dir;
    gen::StatisticFolderOptions options;
    CGlobalModel model;
    BasicInfo record;
    CReportConfig config;
    CWordReporter reporter;
};

// A day of one-minute records starting at .250 lasts a day, not a quarter second less.
TEST(WordReporterTables, ADaysRecordingLastsADay)
{
    gen::StatisticFolderOptions options;
    options.items = {1};
    // 1440 records of one minute each are 86400 seconds. The last record starts at 23:59:00.250,
    // but the recording ends one interval later, which is why the end row must show the next day.
    options.records = 1440;
    options.startMillisecond = 250;
    SelectedFolder folder(options);
    const CReportTable table = folder.reporter.BuildBasicInfoTable();
    EXPECT_EQ(table.Rows().at(2).Values().at(0).GetNote(), L"2026-03-01 00:00:00.250");
    EXPECT_EQ(table.Rows().at(3).Values().at(0).GetNote(), L"2026-03-02 00:00:00.250");
    // Checked once as a product of records and interval and once as plain text, so an error in
    // FormatDuration cannot hide behind the same call on both sides.
    EXPECT_EQ(table.Rows().at(5).Values().at(0).GetNote(), CWordReporter::FormatDuration(1440LL * 60 * 1000));
    EXPECT_EQ(table.Rows().at(5).Values().at(0).GetNote(), L"1d 00:00:00.000");
}

// A recording of harmonics without subgroups: the harmonic tables assess the
// harmonics and their headings say so; with subgroups they assess the subgroups.
TEST(WordReporterTables, HarmonicsWithoutSubgroupsComeFromTheHarmonics)
{
    constexpr std::uint32_t kRecords = 20;
    // The first item of each group belongs to order 1, so adding n gives order n + 1.
    struct Case {
        const char* name;
        std::uint32_t voltageFirst, currentFirst;  // items of order 1
        bool fromHarmonics;
    };
    const Case cases[] = {
        {"harmonics only", 25, 212, true},
        {"harmonics and subgroups", 160, 347, false},
    };
    for (const Case& c : cases) {
        gen::StatisticFolderOptions options;
        options.records = kRecords;
        options.items = {1};
        // In the first case the same two ranges come up twice, so the search below keeps an item
        // from being added again. That case ends with 51 items and the second with 101, counting
        // item 1.
        for (const std::uint32_t first : {25u, 212u, c.voltageFirst, c.currentFirst}) {
            for (std::uint32_t order = 0; order < 25; ++order) {
                if (std::find(options.items.begin(), options.items.end(), first + order) == options.items.end()) {
                    options.items.push_back(first + order);
                }
            }
        }
        // The list must be complete and in order before the folder is written, since FloatIndexOf
        // works out the places of the values from this same list.
        std::sort(options.items.begin(), options.items.end());
        SelectedFolder folder(options);
        CWordReporter& reporter = folder.reporter;
        ASSERT_EQ(reporter.CollectReportData(), 1) << c.name;
        for (const bool current : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (current ? ", current" : ", voltage"));
            EXPECT_TRUE(reporter.HarmonicsAvailable(current));
            EXPECT_EQ(reporter.HarmonicsFromHarmonicItems(current), c.fromHarmonics);
            const std::wstring note =
                CRtfReportText::Instance().Text(current ? RtfSection::AHarm : RtfSection::VHarm, "FromHarmonics");
            // The heading gets a second line when the plain harmonics are used; with subgroups the
            // title is returned unchanged.
            EXPECT_EQ(reporter.HarmPageHeading(current, L"Title"), c.fromHarmonics ? L"Title\n" + note : L"Title");
            // Order 3, L2: the voltage's content ratio (the item's second kind), the
            // current's effective value, averaged over the records.
            const std::uint32_t item = (current ? c.currentFirst : c.voltageFirst) + 2;
            // L2 is the second float of a kind. The voltage's content ratio comes after the four
            // floats of the first kind, so its L2 has offset 4 + 1 = 5.
            const std::uint32_t offset = current ? 1 : 4 + 1;
            double sum = 0.0;
            for (std::uint32_t r = 0; r < kRecords; ++r) {
                // The argument 2 selects the averages, the same statistic number that the
                // reporter's average records use.
                sum += gen::StatisticValue(r, 2, gen::FloatIndexOf(options.items, item) + offset);
            }
            CParamAssessRow row;
            // Phase index 1 is L2 and order index 2 is order 3, which matches the item and offset
            // chosen above.
            ASSERT_EQ(reporter.FillHarmRow(row, current, 1, 2), 1);
            EXPECT_EQ(row.average, CZVReportUtil::FormatValue3(static_cast<float>(sum / kRecords)));
        }
    }
}

// Each table says which value of an interval its over-limit counts and pass rates
// judge, in both languages: the interval's average.
TEST(WordReporterTables, TablesSayWhichValueTheyJudgeAndLabelEveryLine)
{
    CRtfReportText& texts = CRtfReportText::Instance();
    struct Language {
        const char* folder;
        const wchar_t* average;
        const wchar_t* maximum;
        const wchar_t* total;
    };
    for (const Language& language : {Language{"Chinese", L"平均值", L"最大值", L"总"}, Language{"English", L"average", L"maximum", L"Total"}}) {
        // Replaces the shared texts, so a reporter and its captions must be built after this line
        // in each pass.
        ASSERT_EQ(texts.LoadFile(testsupport::BuildProgramFolder() / "Language" / language.folder / "RtfReport.xml"), 1);
        EmptyReporter empty;
        for (const std::wstring& caption : {empty.reporter.ParameterTableCaption(), empty.reporter.HarmTableCaption(false),
                                            empty.reporter.HarmTableCaption(true)}) {
            EXPECT_NE(caption.find(language.average), std::wstring::npos)
                << language.folder << ": " << platform::WideToUtf8(caption);
        }
        // The flicker lines count each interval's own value, its maximum (the statistic
        // the terminal keeps as the interval's Pst and Plt): the caption says so after
        // naming them.
        const std::wstring parameters = empty.reporter.ParameterTableCaption();
        // The later searches start here, so a mention of the maximum in front of the flicker part
        // does not count.
        const std::size_t flicker = parameters.find(L"Pst");
        ASSERT_NE(flicker, std::wstring::npos) << language.folder << ": " << platform::WideToUtf8(parameters);
        EXPECT_NE(parameters.find(L"Plt", flicker), std::wstring::npos) << language.folder;
        EXPECT_NE(parameters.find(language.maximum, flicker), std::wstring::npos)
            << language.folder << ": " << platform::WideToUtf8(parameters);

        // The power factor's lines: the three phases and their total, each labelled.
        std::vector<std::wstring> labels;
        const CReportTable table = empty.reporter.BuildParameterTable();
        // Row 8 is the power factor, the row with a fourth line for the total beside the three
        // phases.
        for (const CReportRowValues& line : table.Rows().at(8).Values()) {
            labels.push_back(line.GetName());
        }
        EXPECT_EQ(labels, (std::vector<std::wstring>{L"L1", L"L2", L"L3", language.total})) << language.folder;
        // EmptyReporter has no samples, so the count is 0. rfind from position 0 demands that the
        // caption begins with it.
        EXPECT_EQ(empty.reporter.HarmTableCaption(true).rfind(texts.Text(RtfSection::VHarm, "TestTimes") + L":0", 0), 0u)
            << "the test count first";
    }
    // Puts the normal texts back for the tests that follow, as the loop ends with the English file
    // loaded.
    texts.Load();
}

// A reporter whose statistic model answers with fixed series.
struct SeriesReporter {
    // The period of ten minutes fits the ten records of one minute. ComputeItemStats runs once
    // after Init, so the tests can call the chart builders straight away.
    SeriesReporter()
    {
        record.startText = L"2026-03-01 00:00:00.000";
        record.endText = L"2026-03-01 00:10:00.000";
        record.recordCount = 10;
        record.interval = 60.0;
        EXPECT_EQ(reporter.Init(L"/data", 3, &record, &config, &model, &model, &model, 0), 1);
        reporter.ComputeItemStats(2);
    }
    // Lists the picture titles in drawing order, which lets one comparison check the number, the
    // order and the naming of the charts.
    std::vector<std::wstring> Titles(const CTrendCharts& charts) const
    {
        std::vector<std::wstring> titles;
        for (const CZVTrendPic& picture : charts.pictures) {
            titles.push_back(picture.title);
        }
        return titles;
    }

    // The reporter is handed the addresses of these members. A test may change `record` later, but
    // it then has to call Init again.
    BasicInfo record;
    CReportConfig config;
    reporttest::SeriesModel model;
    CWordReporter reporter;
};

std::wstring GraphText(const char* key)
{
    return CRtfReportText::Instance().Text(RtfSection::TrendGraph, key);
}

// Checks how many charts a page gets and how they are titled. One value takes the item's own
// title, three take the phase names, and a fourth is the total.
TEST(WordReporterCharts, ChartsOfATrendPageByKind)
{
    SeriesReporter s;
    // The keys are statistic numbers: 0 for the maxima, 1 for the minima, 2 for the averages and 4
    // for a quantity's own value.
    s.model.series = {{0, {1.0f, 2.0f}}, {1, {0.5f, 1.0f}}, {2, {0.7f, 1.5f}}, {4, {3.0f}}};
    CReportTrendItem item("ZVTrendUrms");
    CReportTrendPhase phase;
    phase.enabled = 1;
    phase.flag1 = phase.flag2 = phase.flag3 = 1;
    // The item gets both phase settings, so the same item can serve the cases with one, three and
    // four charts.
    for (const std::int32_t code : {CReportTrendPhase::kPhaseN, CReportTrendPhase::kDefault}) {
        phase.code = code;
        item.SetPhase(phase);
    }
    struct Case {
        std::uint32_t count;
        std::vector<std::wstring> titles;
    };
    const Case cases[] = {
        {1, {L"电压"}},
        {3, {L"L1", L"L2", L"L3"}},
        {4, {L"L1", L"L2", L"L3", GraphText("Sum")}},
    };
    for (const Case& c : cases) {
        CTrendCharts charts;
        s.reporter.BuildStatTrendCharts(item, 1, L"电压", L"[V]", c.count, false, charts);
        EXPECT_EQ(s.Titles(charts), c.titles) << c.count;
        // Each picture carries a curve for maximum, minimum and average, so four pictures need
        // twelve curves.
        EXPECT_EQ(charts.curves.size(), 3 * c.titles.size()) << c.count;
    }
    CTrendCharts energy;
    s.reporter.BuildEnergyTrendCharts(item, 20, L"电能", L"[KWh]", energy);
    EXPECT_EQ(s.Titles(energy), (std::vector<std::wstring>{L"L1", L"L2", L"L3", GraphText("Sum")}));
    // The second word of a noted query is the statistic, so the last request must have been for 4
    // and not for one of the three above.
    EXPECT_EQ(s.model.queries.back()[1], 4u) << "the energy's own value";

    // Signed peaks: the maximum is the peak of largest magnitude, with its sign.
    s.model.series = {{0, {-3.0f, 2.0f, 1.0f}}, {1, {0.5f, -0.2f, 1.0f}}};
    CTrendCharts peaks;
    // The model now has no averages, so the charts must come out of the maxima and minima alone.
    s.reporter.BuildStatTrendCharts(item, 4, L"负峰值", L"[V]", 3, true, peaks);
    ASSERT_EQ(peaks.pictures.size(), 3u);
    // Among -3.0, 2.0 and 1.0 the largest magnitude is 3.0, so the summary shows -3.0 where a
    // plain maximum would give 2.0.
    EXPECT_EQ(peaks.pictures[0].summaryMax, -3.0f);
    // -3.0 is the first sample, so its time must equal the start of the picture.
    EXPECT_EQ(peaks.pictures[0].maxTime, peaks.pictures[0].startTime) << "the time of the first value";
    EXPECT_EQ(peaks.pictures[0].summaryMin, -0.2f);
}

// Builds three selections of orders, of which the middle one has no data. Charts must be numbered
// without a gap, and the orders within a group drawn in ascending order whatever order they were
// given in.
TEST(WordReporterCharts, HarmonicTrendChartsTakeTheirNumbersInTurn)
{
    SeriesReporter s;
    s.model.series = {{2, {1.0f, 1.5f, 1.2f}}};
    // The model is asked by index, which is one less than the order, so lacking 59 means that
    // order 60 has no data.
    s.model.lackingOrders = {59};
    CReportItemDef def;
    ASSERT_EQ(s.reporter.FindHarmTrendItem("ZVTrendUHarmL2THD", def), 1);
    // Passed by reference and raised for each chart made: it starts at 1 and stands at 3 after two
    // charts, ready for the next item.
    std::uint32_t chartNumber = 1;
    CTrendCharts charts;
    s.reporter.BuildHarmTrendCharts(def, chartNumber, {GetGroupOrders({7, 3, 5}), std::vector<std::int32_t>{60},
                                                       std::vector<std::int32_t>{2}},
                                    charts);
    EXPECT_EQ(s.Titles(charts), (std::vector<std::wstring>{GraphText("GraphName") + L"1", GraphText("GraphName") + L"2"}))
        << "a selection without data takes no number";
    EXPECT_EQ(chartNumber, 3u);
    std::vector<std::wstring> names;
    for (const CZVTrendCurve& curve : charts.curves) {
        names.push_back(curve.name);
    }
    // The group was given as 7, 3, 5 and comes out sorted. Order 60 leaves no curve.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"H3", L"H5", L"H7", L"H2"}));
    EXPECT_EQ(charts.pictures[0].unit, L"[%]");
    // The model notes every request, so the five entries checked below also show that building the
    // reporter asked for nothing.
    std::vector<QueryWord> orders;
    for (const auto& query : s.model.queries) {
        EXPECT_EQ(query[0], 1u) << "L2";
        EXPECT_EQ(query[1], 2u) << "the averages";
        EXPECT_EQ(query[3], 2u) << "content ratios";
        EXPECT_EQ(query[4], 2000u);
        orders.push_back(query[2]);
    }
    // Orders 3, 5, 7, 60 and 2, each lowered by one. Index 59 is in the list, because the lack of
    // data is found out by asking.
    EXPECT_EQ(orders, (std::vector<QueryWord>{2, 4, 6, 59, 1}));
}

// First checks how a period is divided, then sends three alarms through a real event file and the
// event model to see in which intervals of the chart they land.
TEST(WordReporterCharts, AlarmsCountedInEqualIntervalsOfTheReportPeriod)
{
    struct Case {
        const wchar_t* end;
        int count;
        std::int64_t length;
    };
    // Five seconds give five intervals of one second. For 100 seconds there are eight, and 100 / 8
    // = 12.5 is cut to 12. A period without length has no intervals.
    for (const Case& c : {Case{L"2026-03-01 00:00:05.000", 5, 1}, Case{L"2026-03-01 00:01:40.000", 8, 12},
                          Case{L"2026-03-01 00:00:00.000", 0, 0}}) {
        SeriesReporter s;
        s.record.endText = c.end;
        // The constructor has already set up the reporter for ten minutes, so the changed end time
        // needs a second Init.
        ASSERT_EQ(s.reporter.Init(L"/data", 3, &s.record, &s.config, &s.model, &s.model, &s.model, 0), 1);
        // Starts at a value no case expects, so a count left unset would be noticed.
        int count = -1;
        EXPECT_EQ(s.reporter.GetChartIntervals(count), c.length) << platform::WideToUtf8(c.end);
        EXPECT_EQ(count, c.count) << platform::WideToUtf8(c.end);
    }

    // THD alarms of the voltage at the start and at the very end, one of the current in the middle.
    testsupport::TempDir dir;
    std::vector<gen::SoeBlock> blocks(3);
    const std::uint32_t kinds[] = {9, 10, 9};
    const std::uint16_t seconds[] = {0, 50, 100};
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        // Splits the seconds into minutes and seconds: 100 becomes 1 minute 40 seconds, the exact
        // end of the report period.
        blocks[b].time = {2026, 3, 0, 1, 0, static_cast<std::uint16_t>(seconds[b] / 60),
                          static_cast<std::uint16_t>(seconds[b] % 60), 0};
        gen::SoeRecordWords record;
        record.w = {kinds[b], 1, 0, 0, 0};
        blocks[b].records.push_back(record);
    }
    ASSERT_TRUE(gen::WriteSoeFolder(dir.Path(), blocks));
    const std::int64_t start = *platform::FromLocalTime(2026, 3, 1, 0, 0, 0);
    std::array<std::uint32_t, 14> selection{};
    // A time takes two words of the selection, the low 32 bits first and the high ones after it:
    // the start in words 8 and 9, the end in 10 and 11.
    selection[8] = static_cast<std::uint32_t>(start);
    selection[9] = static_cast<std::uint32_t>(static_cast<std::uint64_t>(start) >> 32);
    selection[10] = static_cast<std::uint32_t>(start + 100);
    selection[11] = static_cast<std::uint32_t>(static_cast<std::uint64_t>(start + 100) >> 32);
    CSOEModel soe;
    CCtrlItem open{ctrl::kOpenSoe, reinterpret_cast<std::uintptr_t>(selection.data()), 0, platform::FromPath(dir.Path())};
    // `selection` is passed by address, so it must still be in place here.
    soe.OpenData(&open);

    SeriesReporter s;
    s.record.endText = L"2026-03-01 00:01:40.000";
    ASSERT_EQ(s.reporter.Init(L"/data", 3, &s.record, &s.config, &s.model, &s.model, &soe, 0), 1);
    // The chart is built from collected events, so this has to come before BuildSoeChart.
    ASSERT_EQ(s.reporter.CollectSoeEvents(), 1);
    // The list takes in voltage and current alarms alike; the chart then separates them into two
    // curves.
    EXPECT_EQ(s.reporter.GetEventList(2).size(), 3u);
    CZVTrendPic picture(L"", L"", 0, 0, 0.0);
    std::deque<CZVTrendCurve> curves;
    ASSERT_TRUE(s.reporter.BuildSoeChart(1, picture, curves));
    ASSERT_EQ(curves.size(), 2u);
    // Eight intervals of 12 seconds cover 96 seconds, and 100 / 12 = 8 would be one past the last
    // index. The alarm at the very end is therefore counted in interval 7.
    EXPECT_EQ(curves[0].values, (std::vector<float>{1, 0, 0, 0, 0, 0, 0, 1})) << "the last interval holds the end";
    // The current alarm at 50 seconds falls into interval 50 / 12 = 4.
    EXPECT_EQ(curves[1].values, (std::vector<float>{0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(picture.step, 100.0);
    EXPECT_EQ(picture.startTime, start);
    EXPECT_FALSE(s.reporter.BuildSoeChart(7, picture, curves)) << "there is no chart kind 7";
}

}  // namespace
