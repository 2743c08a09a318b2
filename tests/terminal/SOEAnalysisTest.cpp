/*
 * Exercises the reader of alarm files against files generated for each test. The usual path is to
 * write a file, give the reader a time range, load the file, have the reader deliver into a sink
 * through GetData, and then compare the sink's rows with the reader's own counts, damage record or
 * open error. The last argument of GetData chooses the kind of answer: a reading of the blocks,
 * one block's field data, or a count. A reader keeps state between calls (shrunken size, damage,
 * misdated count, progress span), so table-driven tests build a new one for each case, and some
 * tests read twice on purpose.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "TerminalTestSupport.h"
#include "core/ZVTimeStamp.h"
#include "platform/base/Hourglaze.h"
#include "terminal/K7700SOEAnalysis.h"
#include "terminal/SOEEventDataManager.h"
#include "tests/support/TempDir.h"
#include "tools/gen/SoeFile.h"

namespace {

namespace fs = std::filesystem;
using terminaltest::SceneSink;
using terminaltest::Wide;

// Calendar time of generated block b (one minute apart from 2024-03-05 08:30 local time).
std::int64_t BlockSeconds(std::size_t b)
{
    // The minutes are added to the seconds and not to the calendar fields, so b may exceed the
    // number of blocks written: BlockSeconds(1000) serves as an upper bound well past the last
    // block.
    return CZVTimeStamp(2024, 3, 5, 8, 30, 0, 0).m_seconds + 60 * static_cast<std::int64_t>(b);
}

// Packs a time range into the query words: from in words 6 and 7, to in words 8 and 9, each with
// its low half first. The first six words stay zero.
std::array<std::uint32_t, 10> Range(std::int64_t from, std::int64_t to)
{
    // Unsigned before the split, so that the shift by 32 and the narrowing work on plain bits.
    const auto f = static_cast<std::uint64_t>(from);
    const auto t = static_cast<std::uint64_t>(to);
    return {0, 0, 0, 0, 0, 0, static_cast<std::uint32_t>(f), static_cast<std::uint32_t>(f >> 32),
            static_cast<std::uint32_t>(t), static_cast<std::uint32_t>(t >> 32)};
}

// Asks for a reading of the blocks (last argument 0). GetData takes the sink as an integer, and
// taking it here by its base class makes that integer the address of the IZVDataManager part. The
// result is 1 for a reading that ran to its end, even if the range let nothing through, and 0 with
// no file open or when damage stopped it.
int ReadAll(CK7700SOEAnalysis& reader, IZVDataManager& sink)
{
    return reader.GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(&sink));
}

TEST(SOEAnalysis, DeliversEveryBlockInRangeWithItsRecords)
{
    testsupport::TempDir dir;
    const auto blocks = gen::MakeSoeBlocks({3, 0, 4});
    ASSERT_TRUE(gen::WriteSoeFile(dir / "a.soe", blocks));
    CK7700SOEAnalysis reader;
    CSOEEventDataManager sink;
    EXPECT_EQ(ReadAll(reader, sink), 0) << "no file open";
    reader.SetQueryParams(Range(BlockSeconds(0), BlockSeconds(2)));
    ASSERT_EQ(reader.LoadFile(Wide(dir / "a.soe"), 0), 1);
    // Known as soon as the file is loaded, before a reading: trailers carry a running total, here
    // 3 + 0 + 4 = 7.
    EXPECT_EQ(reader.GetEventCount(), 7u) << "from the last trailer";
    ASSERT_EQ(ReadAll(reader, sink), 1);
    ASSERT_EQ(sink.GetCount(), 7u);
    SOERow row;
    // Rows are numbered from 0 across blocks. Rows 0 to 2 come from the first block and none from
    // the empty second, so row 4 is the second record of the third block, whose time is 08:32.
    ASSERT_EQ(sink.GetEventAt(4, &row), 1);
    EXPECT_EQ(row.record.w[2], 2) << "the fifth event is the second of block 3";
    EXPECT_EQ(row.record.w[4], 201);
    // The row keeps the file position of its block's field data, 28 bytes into the block. It is
    // the position that a request for field data takes, as FieldDataOfABlock shows.
    EXPECT_EQ(row.dataPosition, gen::SoeBlockOffset(blocks, 2) + 28);
    EXPECT_EQ(row.blockTime.minute, 32);
    EXPECT_EQ(row.rowKind, 0u);
    // Valid rows are 0 to 6; an index just outside either end is refused.
    EXPECT_EQ(sink.GetEventAt(-1, &row), 0);
    EXPECT_EQ(sink.GetEventAt(7, &row), 0);

    // Records with w1 set among the delivered blocks: 1 of the first, 2 of the third.
    EXPECT_EQ(reader.GetData(0, 0, 0, 0, 3, reinterpret_cast<QueryWord>(&sink)), 0);
    EXPECT_EQ(sink.GetParam(), 3u);
    // Selector 2 hands over the count of events, and selector 3 above that of the alarms with w1
    // set. Both arrive through the sink's parameter, but selector 3 returns 0 although it has set
    // it, so its result must not be read as a failure.
    EXPECT_EQ(reader.GetData(0, 0, 0, 0, 2, reinterpret_cast<QueryWord>(&sink)), 1);
    EXPECT_EQ(sink.GetParam(), 7u);
    EXPECT_EQ(reader.GetData(0, 0, 0, 0, 4, reinterpret_cast<QueryWord>(&sink)), 0);
}

// Both ends of the range are inclusive, and a block is taken or left as a whole by its own time. A
// range that matches nothing is still a complete reading and returns 1.
TEST(SOEAnalysis, TimeFilter)
{
    struct Case {
        const char* name;
        std::int64_t from, to;
        std::uint64_t events;
    };
    // Three blocks of two events, 60 seconds apart. Ending one second before the last block drops
    // its two events (4 become 2); starting one second after the first drops that block's two (6
    // become 4).
    const Case cases[] = {
        {"never set", 0, 0, 0},
        {"all", BlockSeconds(0), BlockSeconds(2), 6},
        {"ends exactly at the last block", BlockSeconds(1), BlockSeconds(2), 4},
        {"one second before the last block", BlockSeconds(1), BlockSeconds(2) - 1, 2},
        {"starts one second after the first", BlockSeconds(0) + 1, BlockSeconds(5), 4},
    };
    testsupport::TempDir dir;
    ASSERT_TRUE(gen::WriteSoeFile(dir / "a.soe", gen::MakeSoeBlocks({2, 2, 2})));
    for (const Case& c : cases) {
        CK7700SOEAnalysis reader;
        CSOEEventDataManager sink;
        reader.SetQueryParams(Range(c.from, c.to));
        ASSERT_EQ(reader.LoadFile(Wide(dir / "a.soe"), 0), 1) << c.name;
        EXPECT_EQ(ReadAll(reader, sink), 1) << c.name;
        EXPECT_EQ(sink.GetCount(), c.events) << c.name;
    }

    // A block dated before 1900 counts as calendar time 0: only an unset range takes it.
    auto blocks = gen::MakeSoeBlocks({2, 3});
    // time[0] is the year. The block stays readable, so the reading still returns 1.
    blocks[1].time[0] = 1899;
    ASSERT_TRUE(gen::WriteSoeFile(dir / "old.soe", blocks));
    // The range 0 to 0 takes the three events of the block at time 0 and leaves out the 2024
    // block; the dated range does the reverse and takes two.
    for (const auto& [from, to, events] : {std::tuple{std::int64_t{0}, std::int64_t{0}, 3u},
                                           std::tuple{BlockSeconds(0), BlockSeconds(9), 2u}}) {
        CK7700SOEAnalysis reader;
        CSOEEventDataManager sink;
        reader.SetQueryParams(Range(from, to));
        ASSERT_EQ(reader.LoadFile(Wide(dir / "old.soe"), 0), 1);
        EXPECT_EQ(ReadAll(reader, sink), 1);
        EXPECT_EQ(sink.GetCount(), events) << "from " << from;
    }
}

// Blocks dated outside the period the terminal recorded (a clock lost: 1970, 2100, a
// clock never set; a second before or after it) or on a day that is not (30 February,
// 29 February of 2100) are misdated: not delivered, their alarms (w1 set) counted.
// Blocks at the period's very first or last instant are within it. Blocks of the
// period that the query's range leaves out are neither: a part of a recording opened
// counts nothing as misdated.
TEST(SOEAnalysis, MisdatedBlocksAreCountedAndThoseTheRangeLeavesOutAreNot)
{
    using Period = CK7700SOEAnalysis::RecordingPeriod;
    // An hour of margin on both sides keeps the four generated blocks well inside, so that in most
    // cases only a changed date can put one outside.
    const Period recording{BlockSeconds(0) - 3600, BlockSeconds(3) + 3600};
    struct Case {
        const char* name;
        std::vector<std::array<std::uint16_t, 3>> dates;  // year, month, day of the four blocks
        std::optional<Period> period;
        std::pair<std::int64_t, std::int64_t> range;  // of the query
        // Counted in blocks, each of which holds two events and one alarm.
        std::uint32_t listed;
        // Counted in alarms, which equals blocks here because each block has one.
        std::uint32_t misdated;
    };
    constexpr std::array<std::uint16_t, 3> kDay{2024, 3, 5};
    const std::pair<std::int64_t, std::int64_t> all{recording.first, recording.second};
    // The period is judged before the query's range: with only block 1 asked for, the block dated
    // 2100 still counts as misdated, while blocks 0 and 3 are merely left out. A period from one
    // second before block 1 to one second after block 2 leaves blocks 0 and 3 59 seconds outside,
    // hence 2 listed and 2 misdated. A period whose two ends are equal has no upper bound, so 2100
    // is listed and 1970 is not. The upper bound of 2^40 seconds lies far beyond 2100, so the
    // range itself drops no late block.
    const Case cases[] = {
        {"all in the period", {kDay, kDay, kDay, kDay}, recording, all, 4, 0},
        {"the first at the period's first instant, the last at its last", {kDay, kDay, kDay, kDay},
         Period{BlockSeconds(0), BlockSeconds(3)}, {BlockSeconds(0), BlockSeconds(3)}, 4, 0},
        {"one a second before the period, one a second after it", {kDay, kDay, kDay, kDay},
         Period{BlockSeconds(1) - 1, BlockSeconds(2) + 1}, all, 2, 2},
        {"one dated 1970", {kDay, {1970, 3, 5}, kDay, kDay}, recording, all, 3, 1},
        {"one dated 1970, one 2100", {kDay, {1970, 3, 5}, {2100, 3, 5}, kDay}, recording, all, 2, 2},
        {"all dated 2100", {{2100, 3, 5}, {2100, 3, 5}, {2100, 3, 5}, {2100, 3, 5}}, recording, all, 0, 4},
        {"a clock never set", {kDay, {0, 0, 0}, kDay, kDay}, recording, all, 3, 1},
        {"30 February", {kDay, {2024, 2, 30}, kDay, kDay}, recording, all, 3, 1},
        {"29 February of a leap year", {kDay, {2024, 2, 29}, kDay, kDay}, Period{0, recording.second},
         {0, recording.second}, 4, 0},
        {"a part of the recording opened", {kDay, kDay, kDay, kDay}, recording, {BlockSeconds(1), BlockSeconds(2)},
         2, 0},
        {"a part opened, one block dated 2100", {kDay, kDay, {2100, 3, 5}, kDay}, recording,
         {BlockSeconds(1), BlockSeconds(1)}, 1, 1},
        {"a recording of no record: bounded from below", {kDay, {2100, 3, 5}, {1970, 3, 5}, kDay},
         Period{recording.first, recording.first}, {recording.first, std::int64_t{1} << 40}, 3, 1},
        {"no period: only a day that is not", {kDay, {2100, 3, 5}, {2024, 2, 30}, kDay}, std::nullopt,
         {0, std::int64_t{1} << 40}, 3, 1},
        {"no period: 29 February 2100, a century's", {kDay, {2100, 2, 29}, kDay, kDay}, std::nullopt,
         {0, std::int64_t{1} << 40}, 3, 1},
        {"no period: 29 February 2000", {kDay, {2000, 2, 29}, kDay, kDay}, std::nullopt, {0, std::int64_t{1} << 40},
         4, 0},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto blocks = gen::MakeSoeBlocks({2, 2, 2, 2});  // one alarm (w1 set) in each
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            // Year and month go to time[0] and time[1], the day to time[3]. time[2] lies between
            // them and keeps its generated value, as do the hour and minute.
            std::copy(c.dates[b].begin(), c.dates[b].begin() + 2, blocks[b].time.begin());
            blocks[b].time[3] = c.dates[b][2];
        }
        ASSERT_TRUE(gen::WriteSoeFile(dir / "a.soe", blocks));
        CK7700SOEAnalysis reader;
        CSOEEventDataManager sink;
        reader.SetQueryParams(Range(c.range.first, c.range.second));
        reader.SetRecordingPeriod(c.period);
        ASSERT_EQ(reader.LoadFile(Wide(dir / "a.soe"), 0), 1);
        EXPECT_EQ(ReadAll(reader, sink), 1);
        EXPECT_EQ(sink.GetCount(), 2u * c.listed);
        EXPECT_EQ(reader.GetActiveCount(), c.listed);
        EXPECT_EQ(reader.GetMisdatedCount(), c.misdated);
    }
}

// Damage ends a reading with 0 and one log line, and the reader then lowers its size and event
// count to the blocks before it. That is why a second reading with the same reader succeeds.
TEST(SOEAnalysis, DamagedBlockEndsTheReadingAndTheFileShrinksToTheGoodBlocks)
{
    struct Case {
        const char* name;
        gen::SoeDefect defect;
        std::size_t block;
    };
    const Case cases[] = {
        {"trailer total one too many", gen::SoeDefect::WrongTrailerTotal, 2},
        {"record count past the end (20 x N wraps 32 bits)", gen::SoeDefect::HugeRecordCount, 2},
        {"file cut inside the records", gen::SoeDefect::CutInBlock, 2},
        {"first block damaged", gen::SoeDefect::WrongTrailerTotal, 0},
    };
    testsupport::TempDir dir;
    const auto blocks = gen::MakeSoeBlocks({3, 1, 5, 2});
    for (const Case& c : cases) {
        ASSERT_TRUE(gen::WriteSoeFile(dir / "a.soe", blocks, {c.defect, c.block}));
        CK7700SOEAnalysis reader;
        reader.SetQueryParams(Range(0, BlockSeconds(10)));
        ASSERT_EQ(reader.LoadFile(Wide(dir / "a.soe"), 0), 1) << c.name;
        CSOEEventDataManager sink;
        // Created after the load, so that only lines written by the reading are counted.
        terminaltest::LogWatch log;
        EXPECT_EQ(ReadAll(reader, sink), 0) << c.name;
        EXPECT_EQ(log.NewLines(), 1) << c.name << ": " << log.NewText();
        // The spelling is that of the logged message and has to match it letter for letter.
        EXPECT_NE(log.NewText().find("romove dirty data"), std::string::npos) << c.name;
        // The blocks before block 2 hold 3 + 1 = 4 events; before block 0 there are none.
        const std::uint64_t good = c.block == 0 ? 0 : 4;
        EXPECT_EQ(sink.GetCount(), good) << c.name << ": the blocks before the damage stay delivered";
        EXPECT_EQ(reader.GetEventCount(), good) << c.name;
        EXPECT_EQ(reader.GetFileSize(), gen::SoeBlockOffset(blocks, c.block)) << c.name;

        // Empties the sink, so that the count below can come only from the second reading.
        sink.Release();
        EXPECT_EQ(ReadAll(reader, sink), 1) << c.name << ": a second reading stops before the damage";
        EXPECT_EQ(sink.GetCount(), good) << c.name;
    }
}

// What a reading of all blocks makes of a file cut short (a copy stopped, a card
// pulled), of random bytes in its place, of an empty one and of a whole one: a
// damaged file is kept as such, with why and after how many whole blocks, and the
// alarms of those blocks stay delivered; a second reading, which stops before the
// damage, still knows of it. A whole file has no damage, a head alone neither.
TEST(SOEAnalysis, ADamagedFileIsKeptAsDamagedWithWhatWasRead)
{
    // Blocks of 3, 1, 5 and 2 records: 564, 524, 604 and 544 bytes from offset 4.
    const auto blocks = gen::MakeSoeBlocks({3, 1, 5, 2});
    auto undated = blocks;
    // Unlike an impossible day or a date of zeros, which only make a block misdated, this month
    // makes the reader refuse the block as damage and stop there.
    undated[2].time[1] = 13;  // a month 13: no block's time
    using Kind = SOEDamage::Kind;
    struct Case {
        const char* name;
        std::vector<gen::SoeBlock> blocks;
        gen::SoeFileOptions options;
        std::optional<SOEDamage> damage;
        std::uint64_t events;  // delivered
    };
    // A damage record holds the kind, the number of whole blocks before it and the offset where
    // the bad block starts. The blocks start at 4, 568, 1092 and 1696 and end at 2240, so 2239
    // bytes lose only the last block: 3 whole blocks and 3 + 1 + 5 = 9 events. The offset is 0
    // when even the 4-byte head is incomplete, and 4 once it is whole.
    const Case cases[] = {
        {"whole", blocks, {}, std::nullopt, 11},
        {"the head alone", blocks, {gen::SoeDefect::HeadOnly}, std::nullopt, 0},
        {"empty", blocks, {gen::SoeDefect::CutAt, 0, 0}, SOEDamage{Kind::Cut, 0, 0}, 0},
        {"two bytes", blocks, {gen::SoeDefect::ShortHead}, SOEDamage{Kind::Cut, 0, 0}, 0},
        {"cut to 100 bytes", blocks, {gen::SoeDefect::CutAt, 0, 100}, SOEDamage{Kind::Cut, 0, 4}, 0},
        {"cut in the second block's header", blocks, {gen::SoeDefect::CutAt, 0, 568 + 300},
         SOEDamage{Kind::Cut, 1, 568}, 3},
        {"cut in the third block's records", blocks, {gen::SoeDefect::CutAt, 0, 1092 + 492 + 50},
         SOEDamage{Kind::Cut, 2, 1092}, 4},
        {"one byte short", blocks, {gen::SoeDefect::CutAt, 0, 2239}, SOEDamage{Kind::Cut, 3, 1696}, 9},
        {"1 MB of random bytes", blocks, {gen::SoeDefect::RandomBytes, 0, 1 << 20, 1}, SOEDamage{Kind::NotABlock, 0, 4},
         0},
        {"1 MB of other random bytes", blocks, {gen::SoeDefect::RandomBytes, 0, 1 << 20, 7},
         SOEDamage{Kind::NotABlock, 0, 4}, 0},
        {"a block dated in month 13", undated, {}, SOEDamage{Kind::NotABlock, 2, 1092}, 4},
        {"a wrong running total", blocks, {gen::SoeDefect::WrongTrailerTotal, 2}, SOEDamage{Kind::WrongTotal, 2, 1092},
         4},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(gen::WriteSoeFile(dir / "a.soe", c.blocks, c.options));
        CK7700SOEAnalysis reader;
        reader.SetQueryParams(Range(0, BlockSeconds(10)));
        ASSERT_EQ(reader.LoadFile(Wide(dir / "a.soe"), 0), 1);
        CSOEEventDataManager sink;
        EXPECT_EQ(ReadAll(reader, sink), c.damage ? 0 : 1);
        EXPECT_EQ(reader.GetDamage(), c.damage);
        EXPECT_EQ(sink.GetCount(), c.events) << "the alarms before the damage stay delivered";
        sink.Release();
        // The result is left unchecked, since what counts here is that the damage outlasts a
        // reading that stops short of it.
        ReadAll(reader, sink);
        EXPECT_EQ(reader.GetDamage(), c.damage) << "a second reading knows of the damage";
        EXPECT_EQ(sink.GetCount(), c.events);
        reader.ReleaseFile();
        EXPECT_EQ(reader.GetDamage(), std::nullopt) << "the damage belongs to the file released";
    }
}

// Loading and reading fail separately: a file too short for its head still loads and fails only
// when read, whereas a missing or unreadable one fails to load and leaves its error number behind.
TEST(SOEAnalysis, ShortFilesAndMissingFiles)
{
    testsupport::TempDir dir;
    CSOEEventDataManager sink;
    {
        ASSERT_TRUE(gen::WriteSoeFile(dir / "head.soe", {}, {gen::SoeDefect::HeadOnly, 0}));
        CK7700SOEAnalysis reader;
        ASSERT_EQ(reader.LoadFile(Wide(dir / "head.soe"), 0), 1);
        EXPECT_EQ(ReadAll(reader, sink), 1) << "a head alone holds no block";
        EXPECT_EQ(sink.GetCount(), 0u);
    }
    {
        ASSERT_TRUE(gen::WriteSoeFile(dir / "short.soe", {}, {gen::SoeDefect::ShortHead, 0}));
        CK7700SOEAnalysis reader;
        ASSERT_EQ(reader.LoadFile(Wide(dir / "short.soe"), 0), 1);
        EXPECT_EQ(reader.GetEventCount(), 0u);
        EXPECT_EQ(ReadAll(reader, sink), 0);
        EXPECT_EQ(sink.GetCount(), 0u);
    }
    {
        // One reader goes through every failure in this block, so the last check also shows that a
        // successful load resets the error to 0.
        CK7700SOEAnalysis reader;
        terminaltest::LogWatch log;
        EXPECT_EQ(reader.LoadFile(Wide(dir / "missing.soe"), 0), 0);
        EXPECT_EQ(log.NewLines(), 0) << "a missing file is not an error";
        EXPECT_EQ(reader.GetOpenError(), ENOENT);
        // What stands in a file's place that cannot be read: the reader says why.
        for (const terminaltest::InPlace& in : terminaltest::kUnreadableInPlace) {
            const fs::path file = dir / (std::string(in.name) + ".soe");
            terminaltest::PutInPlace(file, in);
            EXPECT_EQ(reader.LoadFile(Wide(file), 0), 0) << in.name;
            reader.ReleaseFile();
            // Unlike the damage, the open error outlives ReleaseFile, so a caller can release
            // first and ask for the reason afterwards.
            EXPECT_EQ(reader.GetOpenError(), in.error) << in.name << ": kept after the release";
        }
        EXPECT_NE(log.NewText().find("DataHelper Open File"), std::string::npos) << log.NewText();
        ASSERT_TRUE(gen::WriteSoeFile(dir / "whole.soe", gen::MakeSoeBlocks({1})));
        EXPECT_EQ(reader.LoadFile(Wide(dir / "whole.soe"), 0), 1);
        EXPECT_EQ(reader.GetOpenError(), 0);
    }
}

// Field data is fetched by file position alone, which is why no time range is set until the
// reading at the end.
TEST(SOEAnalysis, FieldDataOfABlock)
{
    testsupport::TempDir dir;
    // Enough blocks that the later ones lie in another mapping window.
    const auto blocks = gen::MakeSoeBlocks(std::vector<std::size_t>(200, 20));
    ASSERT_TRUE(gen::WriteSoeFile(dir / "a.soe", blocks));
    CK7700SOEAnalysis reader;
    ASSERT_EQ(reader.LoadFile(Wide(dir / "a.soe"), 0), 1);
    SceneSink sink;
    // The order jumps forwards and backwards, so a mapped window has to move both ways. Each block
    // takes 504 + 20 * 20 = 904 bytes, which puts block 150 at offset 135604.
    for (std::size_t b : {std::size_t{0}, std::size_t{150}, std::size_t{1}, std::size_t{199}}) {
        const QueryWord position = gen::SoeBlockOffset(blocks, b) + 28;
        ASSERT_EQ(reader.GetData(0, 0, position, 0, 1, reinterpret_cast<QueryWord>(&sink)), 1) << "block " << b;
        // The same sink serves all four requests, so this size also shows that the bytes of one
        // request do not pile up on those of the one before.
        ASSERT_EQ(sink.bytes.size(), kSOESceneBytes);
        for (std::size_t i = 0; i < kSOESceneBytes; ++i) {
            ASSERT_EQ(sink.bytes[i], gen::SoeSceneByte(b, i)) << "block " << b << " byte " << i;
        }
    }
    const std::uint64_t size = fs::file_size(dir / "a.soe");
    // Starts one byte too late for a whole snapshot to fit before the end of the file.
    EXPECT_EQ(reader.GetData(0, 0, size - kSOESceneBytes + 1, 0, 1, reinterpret_cast<QueryWord>(&sink)), 0)
        << "a snapshot running past the end";
    EXPECT_EQ(reader.GetData(0, 0, size + 100, 0, 1, reinterpret_cast<QueryWord>(&sink)), 0);
    // The position is that of the first block's field data (4 bytes of head, then 28) and is
    // valid, so the refusal comes from the sink.
    CSOEEventDataManager noScene;
    EXPECT_EQ(reader.GetData(0, 0, 28 + 4, 0, 1, reinterpret_cast<QueryWord>(&noScene)), 0)
        << "a sink that takes no field data";

    reader.SetQueryParams(Range(0, BlockSeconds(1000)));
    CSOEEventDataManager all;
    EXPECT_EQ(ReadAll(reader, all), 1);
    EXPECT_EQ(all.GetCount(), 4000u) << "blocks across window borders";
}

// The span given to SetOption is shared out by events, not by bytes or blocks, and is used up by
// one reading.
TEST(SOEAnalysis, ProgressAdvancesOverTheSpan)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(gen::WriteSoeFile(dir / "a.soe", gen::MakeSoeBlocks({2, 2, 4})));
    // The hourglass is shared by the whole process, so positions left by earlier work have to be
    // cleared before the comparison.
    platform::HeadlessHourglaze().Reset();
    CK7700SOEAnalysis reader;
    reader.SetQueryParams(Range(0, BlockSeconds(5)));
    ASSERT_EQ(reader.LoadFile(Wide(dir / "a.soe"), 0), 1);
    reader.SetOption(40);
    CSOEEventDataManager sink;
    ASSERT_EQ(ReadAll(reader, sink), 1);
    // After 2, 4 and 8 of the 8 events, a span of 40 stands at 40 * 2/8 = 10, 40 * 4/8 = 20 and
    // 40.
    const std::vector<double> expected = {10.0, 20.0, 40.0};
    EXPECT_EQ(platform::HeadlessHourglaze().Get().positions, expected);
    platform::HeadlessHourglaze().Reset();
    ASSERT_EQ(ReadAll(reader, sink), 1);
    EXPECT_TRUE(platform::HeadlessHourglaze().Get().positions.empty()) << "the span serves one reading";
}

}  // namespace
