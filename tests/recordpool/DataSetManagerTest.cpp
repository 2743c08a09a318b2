// Stepping through a data set: aggregates per step across chunk borders, point
// counts, ranges and the settings that change what a read returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "lib/recordpool/DataSet.h"

namespace sampolyx {
namespace {

// A data set of `total` values 0, 1, 2, ... split into chunks of the given sizes.
class Series {
public:
    // The counter runs on from chunk to chunk, so a value equals its position in the whole set:
    // {7, 300, 693} gives 0..6, 7..306 and 307..999. Expected aggregates then follow from
    // positions alone.
    explicit Series(const std::vector<int>& chunkSizes)
    {
        int next = 0;
        for (int size : chunkSizes) {
            auto values = std::make_unique<float[]>(size);
            for (int i = 0; i < size; ++i) {
                values[i] = static_cast<float>(next++);
            }
            m_set.Append(std::make_unique<CFloatChunk>(std::move(values), size));
        }
    }
    // Needs at least one value in the set: the manager of an empty set is null and must not be
    // dereferenced.
    CDataSetManager& Manager() { return *m_set.Manager(); }

private:
    CDataSet m_set;
};

TEST(DataSetManager, EmptyDataSetHasNoManager)
{
    CDataSet set;
    EXPECT_EQ(set.Manager(), nullptr);
    // A chunk of no values leaves the set as empty as before, so there is still nothing to manage.
    set.Append(std::make_unique<CFloatChunk>(nullptr, 0));
    EXPECT_EQ(set.Manager(), nullptr);
}

// A position counts steps, not values: with step 10, position 30 covers 300..309, across the
// border after 306, and the mean is 304.5. Type 0 takes the maximum, 1 the average, 2 the minimum
// and 3 the step's first value. Flag 1 makes the average a mean, flag 0 an rms; mode 1 swaps types
// 0 and 2.
TEST(DataSetManager, ReadsAggregatesAcrossChunkBorders)
{
    struct Case {
        const char* name;
        int step, flag, mode;
        std::int64_t position;
        int type;
        bool ok;
        // Compared only when ok is true; the 0.0f of the refused reads is filler.
        float value;
    };
    // Values 0..999 in chunks of 7, 300 and 693.
    const Case cases[] = {
        {"last whole step, maximum", 10, 1, 0, 99, 0, true, 999.0f},
        {"past the last step", 10, 1, 0, 100, 0, false, 0.0f},
        {"negative position", 10, 1, 0, -1, 0, false, 0.0f},
        {"step over the first border, minimum", 10, 1, 0, 0, 2, true, 0.0f},
        {"step over the first border, mean", 10, 1, 0, 0, 1, true, 4.5f},
        {"step over the second border, mean", 10, 1, 0, 30, 1, true, 304.5f},
        {"rms", 2, 0, 0, 1, 1, true, std::sqrt((4.0f + 9.0f) / 2.0f)},
        {"unknown average flag", 10, 2, 0, 0, 1, false, 0.0f},
        {"mode 1 turns type 0 into a minimum", 10, 1, 1, 3, 0, true, 30.0f},
        {"mode 1 turns type 2 into a maximum", 10, 1, 1, 3, 2, true, 39.0f},
        {"plain value at the step's start", 10, 1, 0, 42, 3, true, 420.0f},
        {"plain value, last of the first chunk", 1, 1, 0, 6, 3, true, 6.0f},
        {"plain value, first of the second chunk", 1, 1, 0, 7, 3, true, 7.0f},
        {"plain value, last of all", 1, 1, 0, 999, 3, true, 999.0f},
        {"plain value past the end", 1, 1, 0, 1000, 3, false, 0.0f},
        {"unknown type", 10, 1, 0, 0, 4, false, 0.0f},
        {"one step over everything", 1000, 1, 0, 0, 0, true, 999.0f},
    };
    for (const Case& c : cases) {
        // A fresh set per case keeps the step, flag and mode of one case out of the next.
        Series series({7, 300, 693});
        CDataSetManager& manager = series.Manager();
        manager.SetStep(c.step);
        manager.SetFlag(c.flag);
        manager.SetMode(c.mode);
        // No case expects -1, so a read that reports success without writing a value fails the
        // comparison.
        float value = -1.0f;
        EXPECT_EQ(manager.ReadBlock(c.position, &value, c.type), c.ok) << c.name;
        if (c.ok) {
            EXPECT_FLOAT_EQ(value, c.value) << c.name;
        }
    }
}

// A step counts if it starts inside the range and the data set can fill it. With first 0, last 8
// and step 3, the third step takes 6, 7 and 8, the last from behind the range, which makes three.
// With last 10, a step starting at 9 would need 10 and 11, which do not exist.
TEST(DataSetManager, CountsWholeStepsOfTheRange)
{
    struct Case {
        const char* name;
        int total, step;
        std::int64_t first, last;
        std::int64_t points;
    };
    const Case cases[] = {
        {"1000 values, step 10", 1000, 10, 0, 1000, 100},
        {"a remainder that cannot fill a step", 10, 3, 0, 10, 3},
        {"a remainder filled by values behind the range", 10, 3, 0, 8, 3},
        {"fewer values than a step", 5, 10, 0, 5, 0},
    };
    for (const Case& c : cases) {
        Series series({c.total});
        CDataSetManager& manager = series.Manager();
        manager.SetStep(c.step);
        // SetRange writes through its pointers, so it gets copies of the constant case values.
        std::int64_t first = c.first, last = c.last;
        manager.SetRange(&first, &last);
        EXPECT_EQ(manager.GetPointCount(), c.points) << c.name;
    }
}

// Bounds are counted in values and the end is exclusive, so 10 is a legal end for ten values.
// Swapped bounds are put in order and accepted; bounds that both lie outside become 0 and 10, and
// the call returns false.
TEST(DataSetManager, RangeOutsideTheValuesFallsBackToTheBounds)
{
    struct Case {
        const char* name;
        int step;
        std::int64_t first, last;
        bool accepted;
        std::int64_t start, end;
    };
    // Ten values.
    const Case cases[] = {
        {"both outside", 1, -5, 20, false, 0, 10},
        {"swapped", 1, 7, 2, true, 2, 7},
        {"first inside", 1, 3, 10, true, 3, 10},
        // Positions beyond the data set are never taken, whatever the step.
        {"beyond the values with a large step", 4, 12, 30, false, 0, 10},
    };
    for (const Case& c : cases) {
        Series series({10});
        CDataSetManager& manager = series.Manager();
        manager.SetStep(c.step);
        std::int64_t first = c.first, last = c.last;
        EXPECT_EQ(manager.SetRange(&first, &last), c.accepted) << c.name;
        EXPECT_EQ(first, c.start) << c.name;
        EXPECT_EQ(last, c.end) << c.name;
        std::int64_t start = -1, end = -1;
        // Even after a refused range the manager holds a usable one, and it must match what was
        // written back to the caller.
        EXPECT_TRUE(manager.GetRange(&start, &end));
        EXPECT_EQ(start, c.start) << c.name;
        EXPECT_EQ(end, c.end) << c.name;
    }
}

TEST(DataSetManager, ReadsRelativeToTheRange)
{
    Series series({10});
    CDataSetManager& manager = series.Manager();
    std::int64_t first = 4, last = 8;
    ASSERT_TRUE(manager.SetRange(&first, &last));
    manager.SetStep(2);
    float value = 0.0f;
    // Position 1 starts at 4 + 1 * 2 = 6 and covers the values 6 and 7, so the maximum is 7.
    ASSERT_TRUE(manager.ReadBlock(1, &value, 0));
    EXPECT_EQ(value, 7.0f);
    // The value 8 exists in the set, but a step must start before the range end to be read.
    EXPECT_FALSE(manager.ReadBlock(2, &value, 3));  // position 8 is the range end
}

TEST(DataSetManager, FirstOfEqualExtremesWinsAndNonPositiveStepIsIgnored)
{
    auto values = std::make_unique<float[]>(4);
    values[0] = 1.0f;
    values[1] = -0.0f;
    values[2] = 0.0f;
    values[3] = 1.0f;
    CDataSet set;
    set.Append(std::make_unique<CFloatChunk>(std::move(values), 4));
    CDataSetManager& manager = *set.Manager();
    manager.SetStep(0);
    manager.SetStep(-3);
    // Four points for four values show that the step is still 1 after the two ignored calls.
    EXPECT_EQ(manager.GetPointCount(), 4);
    manager.SetStep(4);
    float minimum = 1.0f;
    ASSERT_TRUE(manager.ReadBlock(0, &minimum, 2));
    // -0.0 and 0.0 compare equal, so only the sign bit tells which of them was kept; EXPECT_EQ
    // would accept either.
    EXPECT_TRUE(std::signbit(minimum));  // -0.0 came first
}

// A value without value (NaN: a flicker minute the meter did not measure) takes no
// part in a step's aggregate; a step of such values alone has none either.
TEST(DataSetManager, ValuesWithoutValueTakeNoPartInAggregates)
{
    const float none = std::numeric_limits<float>::quiet_NaN();
    auto values = std::make_unique<float[]>(6);
    const float series[] = {none, 2.0f, 4.0f, none, none, 1.0f};
    std::copy(std::begin(series), std::end(series), values.get());
    struct Case {
        const char* name;
        int flag, type;
        std::int64_t position;
        float value;  // NaN: no value
    };
    // Steps of two: (none, 2), (4, none), (none, 1); and (none, none) from position 3.
    const Case cases[] = {
        {"maximum", 1, 0, 0, 2.0f}, {"minimum", 1, 2, 1, 4.0f},         {"mean", 1, 1, 2, 1.0f},
        {"rms", 0, 1, 0, 2.0f},     {"plain value", 1, 3, 0, none},
    };
    CDataSet set;
    set.Append(std::make_unique<CFloatChunk>(std::move(values), 6));
    CDataSetManager& manager = *set.Manager();
    manager.SetStep(2);
    for (const Case& c : cases) {
        manager.SetFlag(c.flag);
        float value = -1.0f;
        // A NaN result still counts as a successful read, so callers have to test the value as
        // well as the return.
        ASSERT_TRUE(manager.ReadBlock(c.position, &value, c.type)) << c.name;
        // NaN is unequal even to itself, so a comparison with the expected value could not pass.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(value)) << c.name;
        } else {
            EXPECT_FLOAT_EQ(value, c.value) << c.name;
        }
    }
    // Moving the start to 3 shifts the pairing: position 0 now covers values 3 and 4, both NaN,
    // while each step counted from 0 holds one real value.
    std::int64_t first = 3, last = 5;
    manager.SetRange(&first, &last);
    // The last case above left the flag at 1, so type 1 is the mean here.
    for (const int type : {0, 1, 2}) {
        float value = -1.0f;
        ASSERT_TRUE(manager.ReadBlock(0, &value, type)) << type;
        EXPECT_TRUE(std::isnan(value)) << "no value in the step, type " << type;
    }
}

TEST(DataSetManager, GrowsWithChunksAppendedLater)
{
    CDataSet set;
    set.Append(std::make_unique<CFloatChunk>(std::make_unique<float[]>(5), 5));
    CDataSetManager* manager = set.Manager();
    ASSERT_NE(manager, nullptr);
    set.Append(std::make_unique<CFloatChunk>(std::make_unique<float[]>(3), 3));
    // The manager fetched before the second chunk stays the set's manager, and with no range set
    // its count grows from 5 to 8.
    EXPECT_EQ(set.Manager(), manager);
    EXPECT_EQ(manager->GetPointCount(), 8);
}

}  // namespace
}  // namespace sampolyx
