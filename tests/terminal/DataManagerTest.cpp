/*
 * Exercises the sample containers and the arithmetic around them. Samples enter through AddValue,
 * where rounding, limits and substitutes apply, and leave either as stored values or as
 * fixed-point positions handed out by the GetNext and GetPrev cursors. A position runs from 0 at
 * the low end of the display range to 2^32 at the high end, with a marker of its own for a gap.
 * Further tests pin the 95 % rank, the statistic path chosen by kind and the phase mask. The
 * configuration singleton is shared state, so its test puts the kind back at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "terminal/CalcDatMgr.h"
#include "terminal/ComtradeDataManager.h"
#include "terminal/GlobalDataConfig.h"
#include "terminal/HarmHistDataManager.h"
#include "terminal/OriginalDataManager.h"
#include "terminal/Percentile95.h"
#include "terminal/RecordDataManager.h"
#include "terminal/Wiring.h"

namespace {

// A position is (value - low) / (high - low) scaled by 2^32 and rounded by adding 0.5, so 5 within
// 0 to 10 gives 2147483648. A flat range has no span to divide by and gives 0.
TEST(FixedPoint, MapsTheDisplayRangeAndSurvivesDegenerateRanges)
{
    struct Case {
        const char* name;
        double value, low, high;
        std::int64_t expected;
    };
    // The two 1e300 rows matter because converting a double beyond the range of int64 is undefined
    // in C++: the result has to stop at the type's limits instead. NaN comes out as the gap
    // marker.
    const Case cases[] = {
        {"bottom", 0.0, 0.0, 10.0, 0},
        {"top", 10.0, 0.0, 10.0, 4294967296LL},
        {"middle", 5.0, 0.0, 10.0, 2147483648LL},
        {"rounds half up", 2.5, 0.0, 12.0, static_cast<std::int64_t>(2.5 / 12.0 * 4294967296.0 + 0.5)},
        {"flat range", 7.0, 3.0, 3.0, 0},
        {"far above", 1e300, 0.0, 1.0, std::numeric_limits<std::int64_t>::max()},
        {"far below", -1e300, 0.0, 1.0, std::numeric_limits<std::int64_t>::min()},
        {"not a number", std::nan(""), 0.0, 1.0, kNoValuePosition},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToFixedPoint(c.value, c.low, c.high), c.expected) << c.name;
    }
}

TEST(RecordDataManager, SubstituteLimitsAndRounding)
{
    CRecordDataManager none;
    EXPECT_TRUE(none.AddValue(kNoValue)) << "no substitute: a no-value sample is kept as a gap";
    // The marker is matched with a tolerance: a value 0.005 away still counts as missing, so two
    // samples are held while HasValue stays false.
    EXPECT_TRUE(none.AddValue(kNoValue + 0.005));
    EXPECT_EQ(none.GetCount(), 2u);
    EXPECT_FALSE(none.HasValue());

    CRecordDataManager substituted;
    const double low = 0.0, high = 200.0;
    EXPECT_EQ(substituted.SetLimits(&low, &high, CRecordDataManager::NoLimits, 0.0), 1);
    // With 0.0 as the substitute the marker is replaced on the way in, so GetValue reads back 0.0
    // and not a gap.
    EXPECT_TRUE(substituted.AddValue(kNoValue));
    double value = -1.0;
    ASSERT_TRUE(substituted.GetValue(0, &value));
    EXPECT_EQ(value, 0.0);

    CRecordDataManager clamped;
    clamped.SetLimits(&low, &high, CRecordDataManager::ClampToLimits, CRecordDataManager::kNoSubstitute);
    // 250 exceeds the limit of 200 and is stored as 200; under RejectOutside further down the same
    // sample is refused with false.
    EXPECT_TRUE(clamped.AddValue(250.0));
    clamped.GetValue(0, &value);
    EXPECT_EQ(value, 200.0);

    CRecordDataManager rejecting;
    rejecting.SetLimits(&low, &high, CRecordDataManager::RejectOutside, CRecordDataManager::kNoSubstitute);
    EXPECT_FALSE(rejecting.AddValue(250.0));
    // Times 1000 this is 1234.49; adding a half and dropping the fraction leaves 1234, hence
    // 1.234. The refused 250 took no slot, so this sample sits at index 0.
    EXPECT_TRUE(rejecting.AddValue(1.23449));
    rejecting.GetValue(0, &value);
    EXPECT_DOUBLE_EQ(value, 1.234) << "rounded half up to three decimals";

    CRecordDataManager flat;
    const double same = 5.0;
    // Equal limits have no span and are refused with 0. The 3.0 read back below, not 5.0, shows
    // that the substitute is in force and is not clamped to the refused pair.
    EXPECT_EQ(flat.SetLimits(&same, &same, CRecordDataManager::ClampToLimits, 3.0), 0);
    EXPECT_TRUE(flat.AddValue(kNoValue)) << "mode and substitute are stored before the refusal";
    flat.GetValue(0, &value);
    EXPECT_EQ(value, 3.0);
}

TEST(RecordDataManager, WalksWithWideningBoundsAndSentinel)
{
    CRecordDataManager manager;
    const double low = 0.0, high = 10.0;
    // The requested 0 to 10 is too narrow for the samples added below (2.5, 12 and -1), which is
    // what forces the cursor to widen it.
    manager.SetDisplayRange(&low, &high);
    manager.AddValue(2.5);
    manager.AddValue(12.0);
    // Called after the first two samples, so only the third one meets the substitute. NoLimits
    // lets -1.0 in although it lies below the low limit of 0.
    manager.SetLimits(&low, &high, CRecordDataManager::NoLimits, -1.0);
    manager.AddValue(kNoValue);  // stored as the substitute -1.0
    EXPECT_EQ(manager.GetMaxValue(), 12.0);
    EXPECT_EQ(manager.GetMinValue(), -1.0);

    std::int64_t index = 0;
    std::int64_t position = 0;
    ASSERT_TRUE(manager.GetNext(&index, &position));
    EXPECT_EQ(manager.GetDisplayHigh(), 12.0);
    EXPECT_EQ(manager.GetDisplayLow(), -1.0);
    // Widening comes before the conversion, so even the first position is measured against -1 to
    // 12: (2.5 + 1) / 13 of 2^32.
    EXPECT_EQ(position, ToFixedPoint(2.5, -1.0, 12.0));
    EXPECT_EQ(index, 1);
    ASSERT_TRUE(manager.GetNext(&index, &position));
    ASSERT_TRUE(manager.GetNext(&index, &position));
    EXPECT_EQ(index, 3) << "the last sample leaves the index at the count";
    EXPECT_FALSE(manager.GetNext(&index, &position));
    EXPECT_EQ(index, 3);

    // Walking backwards ends one step before the first sample: index 0 is still read and leaves
    // -1, and the next call fails on that.
    index = 0;
    ASSERT_TRUE(manager.GetPrev(&index, &position));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(manager.GetPrev(&index, &position));
}

TEST(RecordDataManager, NoValueSamplesWalkAsNoValue)
{
    CRecordDataManager manager;
    const double low = 0.0, high = 1.0;
    // A substitute equal to the sentinel keeps the sample as "no value".
    manager.SetLimits(&low, &high, CRecordDataManager::NoLimits, kNoValue);
    manager.AddValue(kNoValue);
    std::int64_t index = 0;
    std::int64_t position = 0;
    // A gap is not the end of the walk: GetNext still returns true, and only the position tells
    // that there is nothing to draw.
    ASSERT_TRUE(manager.GetNext(&index, &position));
    EXPECT_EQ(position, kNoValuePosition);
}

TEST(RecordDataManager, ReleaseEmptiesButKeepsTheOwner)
{
    auto manager = std::make_unique<CRecordDataManager>(7);
    manager->AddValue(1.0);
    // Release drops the samples and not the object, which still belongs to the unique_ptr;
    // otherwise the AddValue below would touch freed memory.
    manager->Release();
    EXPECT_EQ(manager->GetCount(), 0u);
    EXPECT_TRUE(manager->AddValue(2.0)) << "a released manager is still usable";
    EXPECT_EQ(manager->GetCount(), 1u);
}  // freed once, by its owner

TEST(RecordDataManager, ClearIfAllZero)
{
    CRecordDataManager zeros(9);
    zeros.AddValue(0.0);
    zeros.AddValue(0.0);
    // Returns 1 and empties the series when it holds nothing but zeros. GetTag then reads 0
    // although the manager was built with 9.
    EXPECT_EQ(zeros.ClearIfAllZero(), 1);
    EXPECT_EQ(zeros.GetCount(), 0u);
    EXPECT_EQ(zeros.GetTag(), 0u);

    CRecordDataManager mixed(9);
    mixed.AddValue(0.0);
    mixed.AddValue(1.0);
    // A single non-zero sample is enough to leave the series untouched, its zeros included.
    EXPECT_EQ(mixed.ClearIfAllZero(), 0);
    EXPECT_EQ(mixed.GetCount(), 2u);
}

// A sample without value keeps its place: later samples keep their times, both
// cursors report the gap, and extremes and display range come from the values only.
TEST(RecordDataManager, GapsKeepTheirPlaceAndLeaveTheExtremesAlone)
{
    struct Case {
        const char* row;
        bool original;  // the full-resolution manager, addressed from 10
        std::vector<double> samples;
        double max, min;
    };
    const double gap = kNoValue + 0.004;  // still the marker
    const Case cases[] = {
        {"gap first", false, {gap, -2.0, 4.0}, 4.0, -2.0},
        {"gap between", false, {3.0, gap, 1.0}, 3.0, 1.0},
        {"gap last", true, {-1.0, 5.0, gap}, 5.0, -1.0},
    };
    for (const Case& c : cases) {
        // Held through the base pointer so that one loop drives both classes; the cursor calls
        // must reach the derived class for the absolute indices to work.
        std::unique_ptr<CRecordDataManager> manager =
            c.original ? std::make_unique<COriginalDataManager>() : std::make_unique<CRecordDataManager>();
        const std::int64_t base = c.original ? 10 : 0;
        manager->SetRange(base, -1);
        for (const double sample : c.samples) {
            EXPECT_TRUE(manager->AddValue(sample)) << c.row;
        }
        ASSERT_EQ(manager->GetCount(), c.samples.size()) << c.row;
        EXPECT_EQ(manager->GetMaxValue(), c.max) << c.row;
        EXPECT_EQ(manager->GetMinValue(), c.min) << c.row;
        // A display range inside the values: the walk widens it to the values exactly.
        const double middle = (c.min + c.max) / 2;
        // Low and high start equal, for example at 1 for the values -2 and 4, so any range found
        // after the walk came from the samples alone.
        manager->SetDisplayRange(&middle, &middle);
        for (std::size_t i = 0; i < c.samples.size(); ++i) {
            double value = 0.0;
            // GetValue counts from 0 in both managers, while the cursors below count from the
            // base: sample 1 of the full-resolution manager is 1 here and 11 there.
            ASSERT_TRUE(manager->GetValue(static_cast<std::int64_t>(i), &value)) << c.row;
            EXPECT_EQ(IsNoValue(value), IsNoValue(c.samples[i])) << c.row << " sample " << i;
            const std::int64_t expected =
                IsNoValue(c.samples[i]) ? kNoValuePosition : ToFixedPoint(c.samples[i], c.min, c.max);
            std::int64_t index = base + static_cast<std::int64_t>(i);
            std::int64_t position = 0;
            ASSERT_TRUE(manager->GetNext(&index, &position)) << c.row;
            EXPECT_EQ(position, expected) << c.row << " forward " << i;
            // GetNext has moved the index on, so it is set again; both directions read the sample
            // at the index first and step afterwards.
            index = base + static_cast<std::int64_t>(i);
            ASSERT_TRUE(manager->GetPrev(&index, &position)) << c.row;
            EXPECT_EQ(position, expected) << c.row << " backward " << i;
        }
        EXPECT_EQ(manager->GetDisplayLow(), c.min) << c.row << ": the walk widens to the values only";
        EXPECT_EQ(manager->GetDisplayHigh(), c.max) << c.row;
    }

    // Only gaps and zeros: an all-zero series.
    CRecordDataManager zeros;
    // A gap does not count against an all-zero series, so 0.0 followed by the marker is cleared as
    // well.
    zeros.AddValue(0.0);
    zeros.AddValue(kNoValue);
    EXPECT_EQ(zeros.ClearIfAllZero(), 1);
    EXPECT_FALSE(zeros.HasValue());
}

TEST(OriginalDataManager, AddressesByAbsoluteIndex)
{
    COriginalDataManager manager;
    std::int64_t first = 1, last = 0;
    // First 0 and last -1 is the empty range; Release has to bring the manager back to it.
    manager.GetRange(&first, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, -1);
    manager.SetRange(100, 101);
    manager.AddValue(1.0);
    manager.AddValue(2.0);
    // Index 100 is the first sample and 101 the second. The 2.0 is the largest value and lands at
    // the top, 2^32; index 102 and index 99 both lie outside.
    std::int64_t index = 100;
    std::int64_t position = 0;
    ASSERT_TRUE(manager.GetNext(&index, &position));
    ASSERT_TRUE(manager.GetNext(&index, &position));
    EXPECT_EQ(position, 4294967296LL);
    EXPECT_FALSE(manager.GetNext(&index, &position));
    index = 99;
    EXPECT_FALSE(manager.GetPrev(&index, &position));
    manager.Release();
    manager.GetRange(&first, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, -1);
}

TEST(ComtradeDataManager, NeedsARangeAndStretches)
{
    CComtradeDataManager manager;
    for (int i = 0; i < 10; ++i) {
        manager.AddValue(i);
    }
    std::int64_t index = 0;
    std::int64_t position = 0;
    // Unlike the record manager, this one does not derive a display range from its samples: both
    // cursors refuse until SetYRange has been called.
    EXPECT_FALSE(manager.GetNext(&index, &position)) << "no display range set";
    EXPECT_FALSE(manager.GetPrev(&index, &position));

    const double low = 0.0, high = 8.0;
    manager.SetYRange(&low, &high);
    index = 0;
    EXPECT_FALSE(manager.GetPrev(&index, &position)) << "index 0 without a mode";
    EXPECT_EQ(manager.GetMaxIndex(), 9u);

    // Each stored value stands for four samples: the cursor walks 40 samples.
    manager.SetMode(4);
    EXPECT_EQ(manager.GetCount(), 40u);
    index = 0;
    ASSERT_TRUE(manager.GetPrev(&index, &position));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(position, 0);
    struct Case {
        std::int64_t index;
        double stored;
    };
    // The stored value is found by integer division of the index by 4: 3 gives 0, 4 and 7 give 1,
    // 38 and 39 give 9. The value 9 exceeds the high end of 8 and maps past 2^32, as the range is
    // not widened here.
    for (const Case& c : {Case{3, 0.0}, Case{4, 1.0}, Case{7, 1.0}, Case{38, 9.0}, Case{39, 9.0}}) {
        index = c.index;
        ASSERT_TRUE(manager.GetNext(&index, &position)) << c.index;
        EXPECT_EQ(position, ToFixedPoint(c.stored, 0.0, 8.0)) << "sample " << c.index;
        EXPECT_EQ(index, c.index + 1);
    }
    index = 40;
    EXPECT_FALSE(manager.GetNext(&index, &position)) << "past the stretched end";
    double value = 0.0;
    ASSERT_TRUE(manager.GetValue(5, &value));
    EXPECT_EQ(value, 5.0) << "GetValue reads the stored values by their own index";
    // ResetRange only makes the count read 0; the samples stay, so RestoreRange returns all 40.
    // Release at the end really empties the series.
    manager.ResetRange();
    EXPECT_EQ(manager.GetCount(), 0u);
    manager.RestoreRange();
    EXPECT_EQ(manager.GetCount(), 40u);

    manager.SetMode(0);
    EXPECT_EQ(manager.GetCount(), 10u) << "a step of 0 hands out every sample";
    const double flat = 3.0;
    manager.SetYRange(&flat, &flat);
    index = 5;
    ASSERT_TRUE(manager.GetNext(&index, &position));
    EXPECT_EQ(position, 0) << "a flat display range";

    manager.ResetRange();
    EXPECT_EQ(manager.GetCount(), 0u);
    manager.RestoreRange();
    EXPECT_EQ(manager.GetCount(), 10u);
    manager.Release();
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_TRUE(manager.GetSeries().empty());
}

TEST(ComtradeDataManager, MinMaxAndSecondValue)
{
    CHarmHistDataManager manager;
    // The stale 99 shows that GetMinMax clears the caller's list even when it has no samples and
    // returns 0.
    std::vector<float> list = {99.0f};
    float maximum = 0.0f, minimum = 0.0f;
    EXPECT_EQ(manager.GetMinMax(list, &maximum, &minimum), 0);
    EXPECT_TRUE(list.empty());

    manager.AddValue(-2.0);
    manager.AddValue(3.5);
    float second = 0.0f;
    // Succeeds with exactly two samples; once a third is added the same call returns 0.
    EXPECT_EQ(manager.GetSecondValue(&second), 1);
    EXPECT_EQ(second, 3.5f);
    manager.AddValue(1.25);
    EXPECT_EQ(manager.GetSecondValue(&second), 0);
    EXPECT_EQ(manager.GetMinMax(list, &maximum, &minimum), 1);
    // The negative sample is listed as 0 to keep its place but is left out of the extremes, so the
    // minimum is 1.25 and not 0.
    EXPECT_EQ(list, (std::vector<float>{0.0f, 3.5f, 1.25f}));
    EXPECT_EQ(maximum, 3.5f);
    EXPECT_EQ(minimum, 1.25f);

    CComtradeDataManager negative;
    negative.AddValue(-1.0);
    // With no positive sample there are no extremes and the result is 0, yet the list is still
    // filled.
    EXPECT_EQ(negative.GetMinMax(list, &maximum, &minimum), 0);
    EXPECT_EQ(list, (std::vector<float>{0.0f}));
}

TEST(Percentile95, RankFromSinglePrecision)
{
    struct Case {
        std::uint32_t count;
        std::uint32_t rank;
    };
    // The ranks count from 0 and match 0.95 n rounded up, less one: 20 gives 19 - 1 = 18, and 7
    // gives 6.65, so 7 - 1 = 6.
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{10, 9}, Case{20, 18}, Case{100, 94}, Case{7, 6}}) {
        std::vector<CalcDatMgr::Pair> pairs;
        for (std::uint32_t i = 0; i < c.count; ++i) {
            pairs.emplace_back(static_cast<float>(c.count - i), i);  // descending, so sorting matters
        }
        CalcDatMgr::Pair result;
        ASSERT_TRUE(Percentile95(pairs, result)) << c.count;
        EXPECT_EQ(result.first, static_cast<float>(c.rank + 1)) << "n = " << c.count;
        // The values descend from n, so the one at rank r was added at n - 1 - r: for n = 20 the
        // result is value 19 with index 1.
        EXPECT_EQ(result.second, c.count - 1 - c.rank) << "n = " << c.count;
    }
    CalcDatMgr::Pair result;
    EXPECT_FALSE(Percentile95({}, result));
}

// The trend views' 95 % (over indexed pairs) and the histograms' (a selection over
// bare values, with a quicker road for long series) are one rule: they agree at every
// length, the quick road's lengths and ties included.
TEST(Percentile95, PairsAndValuesAgree)
{
    // Takes every length up to 40, then steps of 97 up to 2950. The values repeat after 613
    // samples, so the longer series contain ties.
    for (std::size_t count = 1; count < 3000; count += count < 40 ? 1 : 97) {
        std::vector<float> values;
        std::vector<CalcDatMgr::Pair> pairs;
        for (std::size_t i = 0; i < count; ++i) {
            const auto value = static_cast<float>((i * 7919) % 613) * 0.5f;  // shuffled, with ties
            values.push_back(value);
            pairs.emplace_back(value, static_cast<std::uint32_t>(i));
        }
        CalcDatMgr::Pair fromPairs;
        ASSERT_TRUE(Percentile95(pairs, fromPairs));
        EXPECT_EQ(Percentile95Value(values), fromPairs.first) << "n = " << count;
        // The selection must leave the caller's series at its full length.
        EXPECT_EQ(values.size(), count);
    }
    // An empty series gives 0 here, whereas the pair form reports it by returning false.
    EXPECT_EQ(Percentile95Value({}), 0.0f);
}

TEST(CalcDatMgr, NumbersTheValues)
{
    CalcDatMgr manager;
    manager.AddValue(1.5);
    manager.AddValue(-2.0);
    ASSERT_EQ(manager.GetPairs().size(), 2u);
    // The second member is the order of arrival, counted from 0.
    EXPECT_EQ(manager.GetPairs()[1], (CalcDatMgr::Pair{-2.0f, 1u}));
}

TEST(GlobalDataConfig, StatisticPathByKind)
{
    CGlobalDataConfig& config = GlobalDataConfig::get_mutable_instance();
    EXPECT_EQ(&config, &GlobalDataConfig::get_mutable_instance());
    // Holds only while no earlier test in the process has left another kind in the singleton,
    // hence the reset at the end.
    EXPECT_EQ(config.GetKind(), CGlobalDataConfig::Unknown);
    struct Case {
        std::uint32_t kind;
        bool separator;
        const wchar_t* expected;
    };
    // Kinds 0 and 3 read the plain folder, 1 and 2 the converted one below it. An unlisted kind
    // such as 9 has an empty path, so asking for the separator yields a bare slash.
    const Case cases[] = {{0, false, L"Statistic"},           {3, true, L"Statistic/"},
                          {1, true, L"Statistic/newfiles/"}, {2, false, L"Statistic/newfiles"},
                          {9, true, L"/"},                    {9, false, L""}};
    for (const Case& c : cases) {
        config.SetKind(c.kind);
        EXPECT_EQ(config.GetStatisticPath(c.separator), c.expected) << "kind " << c.kind;
    }
    config.SetKind(CGlobalDataConfig::Unknown);
}

TEST(PhaseMask, PhaseFourIsAlwaysPresent)
{
    // Phase 4 is reported even for an empty mask. Other phases need their bit: 9 is binary 1001
    // and has bit 3, 7 is 0111 and lacks it. Phase 32 wraps to bit 0.
    EXPECT_TRUE(IsPhaseInMask(0, 4));
    EXPECT_TRUE(IsPhaseInMask(9, 3));
    EXPECT_FALSE(IsPhaseInMask(7, 3));
    EXPECT_TRUE(IsPhaseInMask(1, 32)) << "bit taken modulo 32";
}

}  // namespace
