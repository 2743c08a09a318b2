// The figures of a folder's transient records as the reports take them. A folder of
// 1000 records of every kind, duration and phase, with damaged and missing files
// among them, read on several threads gives the figures that reading each record
// alone gives; they are kept, served again without a read while the records' files
// stay as they were, and read again for a record whose file changed or went.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <numbers>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Encoding.h"
#include "terminal/BasicInfo.h"
#include "terminal/ComtradeEventStore.h"
#include "terminal/K7700ComtradeAnalysis.h"
#include "tests/support/ComtradeRecordStatusPrint.h"
#include "tests/support/TempDir.h"
#include "tools/gen/ComtradeRecord.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 1000;
constexpr int kRecordsPerFolder = 300;

// What is wrong with a record of the folder, every so many records.
struct Damage {
    int every;
    gen::ComtradeDefect defect;
};
constexpr Damage kDamages[] = {
    {97, gen::ComtradeDefect::MissingDat},      // cannot be read: its data file is not there
    {89, gen::ComtradeDefect::WrongTotal},      // damaged: its configuration contradicts itself
    {83, gen::ComtradeDefect::BadFileType},     // damaged: a file type no reader knows
    {79, gen::ComtradeDefect::TruncatedDat},    // damaged: shown as far as its data file goes, never counted
    {73, gen::ComtradeDefect::MissingInf},      // read: an event of no known kind
};

gen::ComtradeDefect DefectOf(int record)
{
    for (const Damage& damage : kDamages) {
        if (record % damage.every == damage.every - 1) {
            return damage.defect;
        }
    }
    return gen::ComtradeDefect::None;
}

// Record i: kind 1 to 4 in turn, its event on phase 1 to 3 in turn, lasting 5 ms to
// 3 s, each phase's voltage between 180 and 260 V and the event's phase at 5 % to
// 150 % of that during the event.
gen::ComtradeOptions VariedRecord(int i)
{
    gen::ComtradeOptions options;
    options.infFirst = 1 + i % 4;
    options.infSecond = 1 + i % 3;
    const int durationMs = 5 * (1 + (i * 37) % 600);
    options.samples = static_cast<std::uint32_t>((56 + durationMs / 5) * 16);
    options.voltageA = 1000.0f / 32000.0f;
    options.first = gen::AddMilliseconds(gen::DateTime{2026, 3, 1, 0, 0, 0, 0}, 1000LL * i);
    options.trigger = options.first;
    options.defect = DefectOf(i);
    const std::uint32_t start = 640;
    const std::uint32_t end = start + static_cast<std::uint32_t>(durationMs / 5 * 16);
    const double factor = 0.05 + 0.01 * ((i * 13) % 146);
    const int phase = options.infSecond - 1;
    double rms[3];
    for (int k = 0; k < 3; ++k) {
        rms[k] = 180.0 + ((i * 7 + k * 29) % 81);
    }
    const gen::ComtradeOptions defaults;
    options.signal = [=](std::uint32_t sample, int channel) -> double {
        if (channel >= 3) {
            return ComtradeRaw(defaults, sample, channel) * gen::ComtradeA(defaults, channel) + gen::ComtradeB(channel);
        }
        const bool during = channel == phase && sample >= start && sample < end;
        return rms[channel] * std::sqrt(2.0) * (during ? factor : 1.0) * std::sin(2.0 * std::numbers::pi * sample / 64.0 + channel);
    };
    return options;
}

// Writes the records below COMTRADE/001, 002, ..., as a terminal fills its folders;
// their configuration files in order.
std::vector<fs::path> WriteVariedFolder(const fs::path& folder)
{
    std::vector<fs::path> records;
    for (int i = 0; i < kRecords; ++i) {
        const gen::ComtradeOptions options = VariedRecord(i);
        char sub[16];
        std::snprintf(sub, sizeof sub, "%03d", 1 + i / kRecordsPerFolder);
        const fs::path base = folder / "COMTRADE" / sub / gen::ComtradeRecordName("TR", options.first);
        EXPECT_TRUE(gen::WriteComtradeRecord(base, options)) << i;
        records.push_back(fs::path(base) += ".CFG");
    }
    return records;
}

// A record read alone, as the transient views read the one the user chooses; read
// whole or not at all, as the reports count it (a data file cut short is shown as far
// as it goes, and is damaged all the same).
struct Alone {
    bool loaded = false;
    BasicInfo info;
    std::array<std::pair<float, float>, 3> extremes{};  // lowest, highest cycle RMS of L1..L3
};

Alone ReadAlone(const fs::path& record)
{
    CK7700ComtradeAnalysis reader;
    Alone alone;
    alone.loaded = reader.LoadFile(platform::FromPath(record), 0) != 0 && reader.GetStatus().IsRead();
    if (alone.loaded) {
        reader.GetBasicInfo(&alone.info);
        for (int phase = 0; phase < 3; ++phase) {
            const std::span<const float> rms = reader.GetSeries(5 + phase);
            const auto [lowest, highest] = std::minmax_element(rms.begin(), rms.end());
            alone.extremes[static_cast<std::size_t>(phase)] = {*lowest, *highest};
        }
    }
    return alone;
}

// Checks the store's figures of a record against its reading alone.
void ExpectSameAsAlone(const CComtradeRecordFigures& figures, const fs::path& record, const std::string& row)
{
    const Alone alone = ReadAlone(record);
    EXPECT_EQ(figures.record, record) << row;
    ASSERT_EQ(figures.Read(), alone.loaded) << row;
    if (!alone.loaded) {
        return;
    }
    EXPECT_EQ(figures.figures.kind, alone.info.value2) << row;
    EXPECT_EQ(figures.figures.phase, alone.info.value1) << row;
    EXPECT_EQ(figures.figures.duration, alone.info.value3) << row;
    for (std::size_t phase = 0; phase < 3; ++phase) {
        EXPECT_EQ(figures.figures.lowest[phase], alone.extremes[phase].first) << row << " L" << phase + 1;
        EXPECT_EQ(figures.figures.highest[phase], alone.extremes[phase].second) << row << " L" << phase + 1;
    }
}

fs::path DataFileOf(const fs::path& record)
{
    return fs::path(record).replace_extension(".DAT");
}

TEST(ComtradeEventStore, AThousandRecordsReadTogetherGiveTheFiguresOfEachReadAlone)
{
    testsupport::TempDir dir;
    const std::vector<fs::path> records = WriteVariedFolder(dir.Path());
    ASSERT_EQ(records.size(), static_cast<std::size_t>(kRecords));

    CComtradeEventStore store;
    std::vector<std::pair<std::size_t, std::size_t>> told;
    const std::vector<CComtradeRecordFigures> figures =
        store.Figures(records, [&told](std::size_t done, std::size_t total) { told.emplace_back(done, total); });
    ASSERT_EQ(figures.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        ExpectSameAsAlone(figures[i], records[i], "record " + std::to_string(i));
    }
    for (std::size_t i = 1; i < told.size(); ++i) {
        EXPECT_LE(told[i - 1].first, told[i].first) << "the progress never goes back";
    }
    for (const auto& [done, total] : told) {
        EXPECT_LT(done, total);
        EXPECT_EQ(total, records.size());
    }

    // The figures say what the records hold: a dip of record 1 on its phase L2, the
    // damaged records by why, in the very status the list gives each.
    struct Case {
        int record;
        ComtradeRecordState state;
        ComtradeDamage why;
        ComtradeSideFile sideFile;
    };
    const Case cases[] = {
        {96, ComtradeRecordState::Damaged, ComtradeDamage::DataMissing, ComtradeSideFile::Read},
        {88, ComtradeRecordState::Damaged, ComtradeDamage::ChannelCounts, ComtradeSideFile::Read},
        {82, ComtradeRecordState::Damaged, ComtradeDamage::ConfigurationLine, ComtradeSideFile::Read},
        {78, ComtradeRecordState::Damaged, ComtradeDamage::DataShort, ComtradeSideFile::Read},
        {72, ComtradeRecordState::Read, ComtradeDamage::None, ComtradeSideFile::Missing},
    };
    for (const Case& c : cases) {
        const ComtradeRecordStatus& status = figures[static_cast<std::size_t>(c.record)].status;
        EXPECT_EQ(status, CK7700ComtradeAnalysis::CheckRecord(records[static_cast<std::size_t>(c.record)]))
            << "record " << c.record;
        EXPECT_EQ(status.state, c.state) << "record " << c.record;
        EXPECT_EQ(status.damage, c.why) << "record " << c.record;
        EXPECT_EQ(status.sideFile, c.sideFile) << "record " << c.record;
    }
    EXPECT_EQ(figures[72].figures.kind, -1) << "no side file, no kind";
    const CComtradeEventFigures& dip = figures[1].figures;
    ASSERT_EQ(dip.kind, 2);
    ASSERT_EQ(dip.phase, 2);
    const double rms = 180.0 + ((7 + 29) % 81);
    EXPECT_NEAR(dip.lowest[1], rms * (0.05 + 0.01 * 13), 0.5) << "the dip on L2";
    EXPECT_NEAR(dip.lowest[0], 180.0 + 7 % 81, 0.5) << "L1 untouched";
}

TEST(ComtradeEventStore, FiguresAreKeptUntilARecordsFileChanges)
{
    testsupport::TempDir dir;
    std::vector<fs::path> records;
    for (int i = 0; i < 3; ++i) {
        const gen::ComtradeOptions options = VariedRecord(i);
        const fs::path base = dir.Path() / "COMTRADE" / "001" / gen::ComtradeRecordName("TR", options.first);
        ASSERT_TRUE(gen::WriteComtradeRecord(base, options));
        records.push_back(fs::path(base) += ".CFG");
    }
    CComtradeEventStore store;
    const std::vector<CComtradeRecordFigures> first = store.Figures(records);
    ASSERT_TRUE(first[0].Read());
    EXPECT_EQ(store.KeptCount(), 3u);

    // The data file rewritten in place, as long and as old as it was: the same file as
    // far as can be told, whose kept figures stand (it is not read again).
    const fs::path data = DataFileOf(records[0]);
    struct stat before {};
    ASSERT_EQ(::stat(data.c_str(), &before), 0);
    gen::ComtradeOptions louder = VariedRecord(0);
    louder.voltageA /= 1.5f;  // the same voltages in words half as large again
    const std::string bytes = gen::ComtradeDatBytes(louder);
    ASSERT_EQ(bytes.size(), fs::file_size(data));
    {
        std::FILE* file = std::fopen(data.c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, data.c_str(), times, 0), 0);
    EXPECT_EQ(store.Figures(records)[0].figures.highest, first[0].figures.highest) << "kept, not read again";

    // Touched: read again, now with what it holds.
    const timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
    ASSERT_EQ(::utimensat(AT_FDCWD, data.c_str(), now, 0), 0);
    const std::vector<CComtradeRecordFigures> again = store.Figures(records);
    ExpectSameAsAlone(again[0], records[0], "the record touched");
    EXPECT_NEAR(again[0].figures.highest[0], first[0].figures.highest[0] * 1.5, 0.5);

    // Its data file removed since (never shown): named with why; its side file removed:
    // read again, of no known kind now.
    fs::remove(DataFileOf(records[1]));
    fs::remove(fs::path(records[2]).replace_extension(".INF"));
    const std::vector<CComtradeRecordFigures> later = store.Figures(records);
    EXPECT_EQ(later[1].status, ComtradeRecordStatus::Damaged(records[1], ComtradeDamage::DataMissing));
    ASSERT_TRUE(later[2].Read());
    EXPECT_EQ(later[2].figures.kind, -1);
    EXPECT_EQ(later[2].status.sideFile, ComtradeSideFile::Missing);
    EXPECT_EQ(store.KeptCount(), 3u);

    store.Forget();
    EXPECT_EQ(store.KeptCount(), 0u);
}

}  // namespace
