// The analysis must not depend on how the record is cut into slices: frames of seven
// cycles put interval borders inside frames, and slices of a few frames put them
// across slices.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "lib/recordpool/StatisticEngine.h"
#include "tests/recordpool/RecordFixtures.h"
#include "tests/support/TempDir.h"

namespace sampolyx {
namespace {

// The string holds the whole wave.data file, header bytes included. Analyse points straight into
// it past dataOffset, so it must stay unchanged while an engine is being fed.
struct Record {
    RecordHeader header;
    RecordLayout layout;
    ConfigBlock config{};
    std::string data;
};

// Takes the slice sizes in turn, starting over when they run out, and clips the last slice to the
// frames left. With {1, 2, 5, 13} the slices start at frames 0, 1, 3, 8, 21, 22 and so on. The
// list must not be empty, as the index is taken modulo its size, and it needs a size above zero or
// the loop would not end.
DataSetMap Analyse(const Record& record, const std::vector<std::uint64_t>& slices)
{
    DataSetMap sets;
    CStatisticEngine engine;
    EXPECT_TRUE(engine.Begin(record.header, record.layout, record.config));
    const auto* frames = reinterpret_cast<const unsigned char*>(record.data.data()) + record.header.dataOffset;
    std::uint64_t done = 0;
    for (std::size_t i = 0; done < record.layout.frames; ++i) {
        const std::uint64_t count = std::min(slices[i % slices.size()], record.layout.frames - done);
        engine.Feed(frames + done * record.header.frameSize, count);
        // Flushing after the first, fourth and seventh slice and so on collects results in the
        // middle of the record; the Flush after the loop collects what came since.
        if (i % 3 == 0) {
            engine.Flush(sets);
        }
        done += count;
    }
    engine.Flush(sets);
    engine.End();
    return sets;
}

TEST(StatisticEngine, ResultsDoNotDependOnHowTheRecordIsCut)
{
    testsupport::TempDir dir;
    gen::WaveRecordOptions options = recordtest::FlickeringRecord(6400, 0.0);
    options.cyclesPerFrame = 7;
    // The division truncates 3250 / 7 to 464 frames, which hold 3248 cycles.
    options.frames = 65 * 50 / 7;  // 324 intervals and 8 cycles over
    ASSERT_TRUE(gen::WriteWaveRecord(dir.Path(), options));
    Record record;
    record.data = testsupport::ReadAll(dir / "wave.data");
    const std::string config = testsupport::ReadAll(dir / "wave.cfg");
    // Checked before the copy, because std::copy does not test whether the target has room.
    ASSERT_EQ(config.size(), record.config.size());
    std::copy(config.begin(), config.end(), record.config.begin());
    record.header = ParseHeader(reinterpret_cast<const unsigned char*>(record.data.data()));
    ASSERT_EQ(CheckHeader(record.header, record.data.size(), record.layout), RecordError::None);

    DataSetMap whole = Analyse(record, {record.layout.frames});
    DataSetMap slices = Analyse(record, {1, 2, 5, 13});
    struct Case {
        int kind, index, subIndex;
        std::int64_t count;
    };
    // 464 is the number of frames and 324 the number of whole intervals, so the 8 cycles left over
    // add no entry to the series counted by interval.
    const Case cases[] = {
        {2, 0, 4, 324 * 20}, {5, 3, 4, 324 * 20}, {16, 1, 4, 324 * 20}, {22, 3, 4, 324 * 20}, {32, 2, 4, 324},
        {35, 0, 4, 1},       {47, 4, 4, 464},     {52, 0, 4, 324},      {59, 1, 5, 324},     {30, 0, 2, 324},
    };
    for (const Case& c : cases) {
        CDataSetManager* a = whole[c.kind][c.index][c.subIndex].Manager();
        CDataSetManager* b = slices[c.kind][c.index][c.subIndex].Manager();
        ASSERT_TRUE(a && b) << "kind " << c.kind;
        ASSERT_EQ(a->GetPointCount(), c.count) << "kind " << c.kind;
        ASSERT_EQ(b->GetPointCount(), c.count) << "kind " << c.kind;
        for (std::int64_t i = 0; i < c.count; ++i) {
            // The two start out different, so a read that reports success without writing fails
            // the comparison.
            float x = 0.0f, y = 1.0f;
            ASSERT_TRUE(a->ReadBlock(i, &x, 3) && b->ReadBlock(i, &y, 3));
            // Comparing bits accepts equal NaNs and tells 0.0 from -0.0, which comparing floats
            // would not.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(x), std::bit_cast<std::uint32_t>(y)) << "kind " << c.kind << " at " << i;
        }
    }
}

TEST(StatisticEngine, RefusedLayoutLeavesNothingBuilt)
{
    RecordHeader header;
    header.sampleRate = 25600;
    header.nominalFrequency = 50;
    header.cyclesPerFrame = 10;
    RecordLayout layout;
    layout.samplesPerCycle = 512;
    layout.samplesPerFrame = 5120;
    layout.cyclesPerInterval = 10;
    // 5000 / 512 is about 9.8 cycles; the 5120 set further down is exactly 10.
    layout.intervalPoints = 5000;  // not a whole number of cycles
    CStatisticEngine engine;
    EXPECT_FALSE(engine.Begin(header, layout, ConfigBlock{}));
    EXPECT_EQ(engine.Feed(nullptr, 0), 0);
    // A refused record does not keep the next one waiting.
    layout.intervalPoints = 5120;
    EXPECT_TRUE(engine.Begin(header, layout, ConfigBlock{}));
}

}  // namespace
}  // namespace sampolyx
