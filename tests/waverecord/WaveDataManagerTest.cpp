// The wave data manager over a data set: values as fixed-point positions of the
// viewer, values that have no position, the walk over the series, extremes and mean.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/NumberHelpers.h"
#include "terminal/ZVDataManager.h"
#include "tests/waverecord/FakeDataSet.h"
#include "waverecord/WaveDataManager.h"

namespace {

using wavetest::FakeDataSet;

TEST(WaveDataManager, MapsValuesOntoTheRangeWithoutUnsafeConversions)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float low, high, value;
        std::int64_t position;
    };
    const Case cases[] = {
        {"middle", 0.0f, 1.0f, 0.5f, 2147483648LL},
        {"top", 0.0f, 1.0f, 1.0f, 4294967296LL},
        {"bottom", 0.0f, 1.0f, 0.0f, 0},
        {"below the range stays signed", 0.0f, 1.0f, -1.0f, -4294967296LL + 1},
        {"far below is clamped", 0.0f, 1.0f, -3.0e38f, std::numeric_limits<std::int64_t>::min()},
        {"far above is clamped", 0.0f, 1.0f, 3.0e38f, std::numeric_limits<std::int64_t>::max()},
        {"not a number", 0.0f, 1.0f, NAN, kNoValuePosition},
        {"infinite", 0.0f, 1.0f, inf, kNoValuePosition},
        {"flat range", 5.0f, 5.0f, 7.0f, 0},
        {"range of infinities", -inf, inf, 1.0f, kNoValuePosition},
    };
    // A NaN value or an infinite range must end as kNoValuePosition, while a finite value too far
    // out saturates: 3.0e38 times 2^32 is about 1.3e48, far past the 64-bit limit. A flat range
    // would divide by zero, so it is pinned to position 0.
    for (const Case& c : cases) {
        CWaveDataManager manager;
        manager.SetValueRange(c.low, c.high);
        EXPECT_EQ(manager.ToPosition(c.value), c.position) << c.name;
    }
}

TEST(WaveDataManager, RoundsToTenDecimalsBeforeScaling)
{
    CWaveDataManager manager;
    manager.SetValueRange(0.0f, 1.0f);
    // 0.9876543211 after rounding, a float away from what the raw value would give.
    const float value = 0.987654321098765f;
    // Adding 5e-11, half of the tenth decimal, turns floor into rounding to nearest. The widening
    // to double has to come first: floats near 1 lie about 6e-8 apart, so the addition would
    // vanish in float.
    const double rounded = std::floor((double(value) + 5e-11) * 1e10) / 1e10;
    EXPECT_EQ(manager.ToPosition(value), static_cast<std::int64_t>(rounded * 4294967296.0 + 0.5));
}

// The viewer reads every sample through the position: taken to ten decimals by its own
// arithmetic, it gives the position the shared rounding gives, for values of either
// sign, whole or not, and beyond what a 64-bit whole number holds after scaling.
TEST(WaveDataManager, ThePositionIsTheSharedRoundingsForEveryKindOfValue)
{
    // The edges of the rounding: both zeros, half a step of the tenth decimal, amounts that round
    // to nothing, values near 450360 whose product with 1e10 is about 2^52, where a double stops
    // holding fractions, and 3.0e38, whose product exceeds 64 bits.
    std::vector<float> values = {0.0f,        -0.0f,        1.0f,        -1.0f,    0.5f,     -0.5f,
                                 5e-11f,      -5e-11f,      1e-12f,      -1e-12f,  123.456f, -123.456f,
                                 450359.96f,  -450359.96f,  450360.1f,   1e6f,     -1e6f,    3.0e38f,
                                 -3.0e38f,    0.1f,         -0.1f,       2.5e-10f, -2.5e-10f};
    // A fixed seed and unsigned wrap-around give the same sequence on each run, so a failure can
    // be repeated.
    std::uint32_t noise = 7;
    for (int i = 0; i < 2000; ++i) {
        noise = noise * 1664525u + 1013904223u;
        // The shift leaves 24 bits, which a float holds exactly. Dividing by 2^24 and subtracting
        // 0.5 gives -0.5 up to just below 0.5.
        const float unit = static_cast<float>(noise >> 8) / 16777216.0f - 0.5f;
        // The exponent runs from -6 to 7, so sizes reach from below a millionth to about 5e6 and
        // many values fall outside the ranges tried.
        values.push_back(unit * std::pow(10.0f, static_cast<float>(i % 14 - 6)));
    }
    for (const auto& [low, high] : {std::pair{-400.0f, 400.0f}, std::pair{0.0f, 1.0f}, std::pair{-1e6f, 2e6f}}) {
        CWaveDataManager manager;
        manager.SetValueRange(low, high);
        for (const float value : values) {
            EXPECT_EQ(manager.ToPosition(value), ToFixedPoint(RoundToDecimals(value, 10), low, high))
                << value << " in " << low << " to " << high;
        }
    }
}

TEST(WaveDataManager, WalksTheSeriesAndMarksWhatCannotBeRead)
{
    // Index 1 is readable but NaN, index 2 fails to read. The walk reports both as
    // kNoValuePosition and still returns true, so that false can mean the end.
    FakeDataSet set({1.0f, NAN, 3.0f, 4.0f});
    set.FailAt(2);
    CWaveDataManager manager{CWaveSeriesDescriptor(&set)};
    manager.SetValueRange(0.0f, 4.0f);
    EXPECT_EQ(manager.GetCount(), 4u);

    std::int64_t index = 0;
    std::int64_t position = 0;
    // With a range of 0 to 4, the value 1 is a quarter of 2^32, 1073741824, and 4 is the whole of
    // it.
    const std::int64_t expected[] = {1073741824, kNoValuePosition, kNoValuePosition, 4294967296};
    for (std::int64_t want : expected) {
        // GetNext reports the sample at the index and then advances it, so four calls from 0 leave
        // 4.
        ASSERT_TRUE(manager.GetNext(&index, &position)) << index;
        EXPECT_EQ(position, want) << index;
    }
    EXPECT_EQ(index, 4);
    EXPECT_FALSE(manager.GetNext(&index, &position)) << "past the end";
    EXPECT_EQ(index, 4) << "the index stays past the end";

    // GetPrev works the other way, from 3 down to 2; an index already before the start gives false
    // and is not moved.
    index = 3;
    ASSERT_TRUE(manager.GetPrev(&index, &position));
    EXPECT_EQ(index, 2);
    index = -1;
    EXPECT_FALSE(manager.GetPrev(&index, &position));
    EXPECT_EQ(index, -1);

    double value = 0.0;
    EXPECT_TRUE(manager.GetValue(3, &value));
    EXPECT_EQ(value, 4.0);
    EXPECT_FALSE(manager.GetValue(2, &value)) << "a read that fails";
}

TEST(WaveDataManager, WithoutADataSetReadsNothing)
{
    // No data set differs from an empty one: here GetMinMax fails, whereas the empty series in the
    // extremes test succeeds with zeros.
    CWaveDataManager manager;
    std::int64_t index = 0, position = 0;
    float minimum = 0.0f, maximum = 0.0f;
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_FALSE(manager.GetNext(&index, &position));
    EXPECT_FALSE(manager.GetMinMax(&minimum, &maximum));
    EXPECT_FALSE(manager.GetMean(&minimum));

    FakeDataSet set({1.0f});
    CWaveDataManager released{CWaveSeriesDescriptor(&set)};
    released.Release();
    EXPECT_EQ(released.GetCount(), 0u) << "a released manager forgets its series";
}

TEST(WaveDataManager, ExtremesAndMean)
{
    struct Case {
        const char* name;
        std::vector<float> values;
        float minimum, maximum;
        bool hasMean;
        float mean;
        bool hasRange = true;
    };
    constexpr float inf = std::numeric_limits<float>::infinity();
    // The means are sums over the finite values: 16 / 5 = 3.2 for the odd row, and (2 + 8 + 5) / 3
    // = 5 where NaN and -inf are left out of the divisor too.
    const Case cases[] = {
        {"odd count", {3.0f, -1.0f, 7.0f, 2.0f, 5.0f}, -1.0f, 7.0f, true, 3.2f},
        {"even count", {4.0f, 9.0f, -2.0f, 1.0f}, -2.0f, 9.0f, true, 3.0f},
        {"one value", {6.5f}, 6.5f, 6.5f, true, 6.5f},
        {"empty: the unread pair counts as zeros", {}, 0.0f, 0.0f, false, 0.0f},
        {"values without value take no part", {NAN, 2.0f, 8.0f, NAN, -inf, 5.0f, NAN}, 2.0f, 8.0f, true, 5.0f},
        {"no value at all", {NAN, NAN, NAN}, 1.0f, 1.0f, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        FakeDataSet set(c.values);
        CWaveDataManager manager{CWaveSeriesDescriptor(&set)};
        // Starting values that show whether an output was written: the all-NaN row expects both
        // 1.0 to survive, the empty row expects them replaced by 0.
        float minimum = 1.0f, maximum = 1.0f, mean = 42.0f;
        ASSERT_EQ(manager.GetMinMax(&minimum, &maximum), c.hasRange) << c.name;
        EXPECT_EQ(minimum, c.minimum) << c.name;
        EXPECT_EQ(maximum, c.maximum) << c.name;
        EXPECT_EQ(manager.GetMean(&mean), c.hasMean) << c.name;
        EXPECT_FLOAT_EQ(mean, c.hasMean ? c.mean : 42.0f) << c.name << ": no mean leaves the output alone";
    }
}

// A hold walks each value across several positions (a minute's Pst across its 200 ms
// blocks), from an offset into the first value, for a length past the last value.
TEST(WaveDataManager, HoldsEachValueAcrossItsPositions)
{
    FakeDataSet set({NAN, 2.0f, 4.0f});
    CWaveDataManager manager{CWaveSeriesDescriptor(&set)};
    manager.SetValueRange(0.0f, 4.0f);
    // Three positions per value, starting one into the first, ten in all. Position p reads value
    // (p + 1) / 3: 1 gives 0, 2 gives 1, 7 gives 2, and 8 gives 3, which does not exist.
    manager.SetHold({3, 1, 10});
    EXPECT_EQ(manager.GetCount(), 10u);
    // Positions 0-1 hold the first value, 2-4 the second, 5-7 the third; 8-9 are past them.
    const double expected[] = {NAN, NAN, 2.0, 2.0, 2.0, 4.0, 4.0, 4.0, NAN, NAN};
    std::int64_t index = 0;
    for (const double value : expected) {
        std::int64_t position = 0;
        ASSERT_TRUE(manager.GetNext(&index, &position)) << index;
        EXPECT_EQ(position, std::isnan(value) ? kNoValuePosition : manager.ToPosition(static_cast<float>(value)))
            << index - 1;
        double read = 0.0;
        if (!std::isnan(value)) {
            // The index has already moved on, hence the - 1. GetValue takes a position under the
            // hold, not the index of a value.
            EXPECT_TRUE(manager.GetValue(index - 1, &read));
            EXPECT_EQ(read, value) << index - 1;
        }
    }
    std::int64_t position = 0;
    EXPECT_FALSE(manager.GetNext(&index, &position)) << "the walk ends with its length";
    double read = 0.0;
    // Position 8 lies inside the length of 10, so the walk passes it as having no value, but a
    // direct read fails.
    EXPECT_FALSE(manager.GetValue(8, &read)) << "past the values";
    // Without a length the walk ends with the last value; a hold of no positions is none.
    manager.SetHold({3, 1, -1});
    // 3 values times 3 positions, less the offset of 1.
    EXPECT_EQ(manager.GetCount(), 8u);
    manager.SetHold({0, 5, 2});
    // With 0 positions per value the offset and length are ignored as well, so the count is the 3
    // raw values and not 2.
    EXPECT_EQ(manager.GetCount(), 3u);
}

TEST(WaveDataManager, ClampsItsDataSetToARange)
{
    FakeDataSet set({1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
    CWaveDataManager manager{CWaveSeriesDescriptor(&set)};
    // The range is half open: 1 to 3 keeps the samples 2.0 and 3.0, so the count is 2 and the mean
    // 2.5. GetRange then returns the same bounds.
    std::int64_t first = 1, last = 3;
    EXPECT_TRUE(manager.ClampRange(&first, &last));
    EXPECT_EQ(manager.GetCount(), 2u);
    float mean = 0.0f;
    EXPECT_TRUE(manager.GetMean(&mean));
    EXPECT_FLOAT_EQ(mean, 2.5f);
    std::int64_t start = 0, end = 0;
    EXPECT_TRUE(manager.GetRange(&start, &end));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
}

}  // namespace
