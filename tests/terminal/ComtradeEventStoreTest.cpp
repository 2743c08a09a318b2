// The figures of a folder's transient records as the reports take them. A folder of
// 20,000 records (1000 of every kind, duration and phase, with damaged and missing
// files and samples not measured among them, and short ones linked under 19,000 names
// more) read on several threads gives the figures that reading each record alone
// gives, the samples not measured named alike; they are kept,
// served again without a read while the records' files stay as they were, and read
// again for a record whose file changed, went or came, whether the system tells of
// changes in the folder or not. What changes while they are read (a folder renamed or
// removed, a file cut or replaced) is read as it was or named with why, and counted as
// the folder is after. A reading
// stopped never keeps the user waiting for the record in hand, and the same folder
// opened again keeps what was read of it.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <numbers>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Encoding.h"
#include "TerminalTestSupport.h"
#include "platform/base/FileWatch.h"
#include "terminal/BasicInfo.h"
#include "terminal/ComtradeEventStore.h"
#include "terminal/K7700ComtradeAnalysis.h"
#include "tests/support/ComtradeRecordStatusPrint.h"
#include "tests/support/TempDir.h"
#include "tools/gen/ComtradeRecord.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 1000;
// Records linked to short ones of those, as a folder holds after months in the field.
constexpr int kLinkedRecords = 19000;
// A report's period that takes every record.
constexpr std::pair<std::int64_t, std::int64_t> kAnyTime{0, INT64_MAX};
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
    {79, gen::ComtradeDefect::TruncatedDat},    // read in part: shown and counted as far as its data file goes
    {73, gen::ComtradeDefect::MissingInf},      // read: an event of no known kind
    {71, gen::ComtradeDefect::SamplesNotMeasured},  // read: U1 and I1 not measured at 20 instants, named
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

fs::path RecordBase(const fs::path& folder, int i, const gen::DateTime& time)
{
    char sub[16];
    std::snprintf(sub, sizeof sub, "%03d", 1 + i / kRecordsPerFolder);
    return folder / "COMTRADE" / sub / gen::ComtradeRecordName("TR", time);
}

// Writes the records below COMTRADE/001, 002, ..., as a terminal fills its folders;
// their configuration files in order.
std::vector<fs::path> WriteVariedFolder(const fs::path& folder)
{
    std::vector<fs::path> records;
    for (int i = 0; i < kRecords; ++i) {
        const gen::ComtradeOptions options = VariedRecord(i);
        const fs::path base = RecordBase(folder, i, options.first);
        EXPECT_TRUE(gen::WriteComtradeRecord(base, options)) << i;
        records.push_back(fs::path(base) += ".CFG");
    }
    return records;
}

// Links the files of the short whole records among them under `count` names more,
// records kRecords on, one second apart as the others; the record each one is of.
std::vector<std::size_t> LinkShortRecords(const fs::path& folder, const std::vector<fs::path>& records, int count)
{
    std::vector<std::size_t> shortOnes;
    for (int i = 0; i < kRecords; ++i) {
        if (DefectOf(i) == gen::ComtradeDefect::None && VariedRecord(i).samples <= (56 + 12) * 16) {
            shortOnes.push_back(static_cast<std::size_t>(i));
        }
    }
    std::vector<std::size_t> sources;
    for (int j = kRecords; j < kRecords + count; ++j) {
        const std::size_t source = shortOnes[static_cast<std::size_t>(j) % shortOnes.size()];
        const fs::path base = RecordBase(folder, j, gen::AddMilliseconds(gen::DateTime{2026, 3, 1, 0, 0, 0, 0}, 1000LL * j));
        fs::create_directories(base.parent_path());
        for (const char* extension : {".CFG", ".DAT", ".INF"}) {
            fs::create_hard_link(fs::path(records[source]).replace_extension(extension), fs::path(base) += extension);
        }
        sources.push_back(source);
    }
    return sources;
}

// A record read alone, as the transient views read the one the user chooses; read
// whole, in part (a data file cut short, samples not measured: shown and counted as
// far as they go, and named) or not at all, as the reports count it.
struct Alone {
    bool loaded = false;
    ComtradeRecordStatus partial;
    BasicInfo info;
    std::array<std::pair<float, float>, 3> extremes{};  // lowest, highest cycle RMS of L1..L3
};

Alone ReadAlone(const fs::path& record)
{
    CK7700ComtradeAnalysis reader;
    Alone alone;
    alone.loaded = reader.LoadFile(platform::FromPath(record), 0) != 0 && reader.GetStatus().ShowsData();
    if (alone.loaded && reader.GetStatus().IsReadInPart()) {
        alone.partial = reader.GetStatus();
    }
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
    EXPECT_EQ(figures.figures.partial, alone.partial) << row;
    for (std::size_t phase = 0; phase < 3; ++phase) {
        EXPECT_EQ(figures.figures.lowest[phase], alone.extremes[phase].first) << row << " L" << phase + 1;
        EXPECT_EQ(figures.figures.highest[phase], alone.extremes[phase].second) << row << " L" << phase + 1;
    }
}

// Checks a reading's figures against those a fresh store's reading of the same folder gave.
void ExpectSameFigures(const std::vector<CComtradeRecordFigures>& figures,
                       const std::vector<CComtradeRecordFigures>& fresh)
{
    ASSERT_EQ(figures.size(), fresh.size());
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const std::string row = "record " + std::to_string(i);
        EXPECT_EQ(figures[i].record, fresh[i].record) << row;
        EXPECT_EQ(figures[i].status, fresh[i].status) << row;
        EXPECT_EQ(figures[i].figures.kind, fresh[i].figures.kind) << row;
        EXPECT_EQ(figures[i].figures.phase, fresh[i].figures.phase) << row;
        EXPECT_EQ(figures[i].figures.duration, fresh[i].figures.duration) << row;
        EXPECT_EQ(figures[i].figures.lowest, fresh[i].figures.lowest) << row;
        EXPECT_EQ(figures[i].figures.highest, fresh[i].figures.highest) << row;
        EXPECT_EQ(figures[i].figures.partial, fresh[i].figures.partial) << row;
    }
}

fs::path DataFileOf(const fs::path& record)
{
    return fs::path(record).replace_extension(".DAT");
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(ComtradeEventStore, TwentyThousandRecordsReadTogetherGiveTheFiguresOfEachReadAlone)
{
    testsupport::TempDir dir;
    std::vector<fs::path> records = WriteVariedFolder(dir.Path());
    ASSERT_EQ(records.size(), static_cast<std::size_t>(kRecords));
    const std::vector<std::size_t> sources = LinkShortRecords(dir.Path(), records, kLinkedRecords);

    CComtradeEventStore store;
    std::vector<std::pair<std::size_t, std::size_t>> told;
    const std::vector<CComtradeRecordFigures> figures =
        store.Figures(dir.Path(), kAnyTime.first, kAnyTime.second,
                      [&told](std::size_t done, std::size_t total) { told.emplace_back(done, total); })
            .figures;
    ASSERT_EQ(figures.size(), records.size() + sources.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        ExpectSameAsAlone(figures[i], records[i], "record " + std::to_string(i));
    }
    // A linked record has the figures of the one it is linked to; every 97th is read
    // alone besides.
    for (std::size_t j = 0; j < sources.size(); ++j) {
        const CComtradeRecordFigures& linked = figures[records.size() + j];
        const std::string row = "linked record " + std::to_string(j);
        ASSERT_TRUE(linked.Read()) << row;
        EXPECT_EQ(linked.figures.kind, figures[sources[j]].figures.kind) << row;
        EXPECT_EQ(linked.figures.duration, figures[sources[j]].figures.duration) << row;
        EXPECT_EQ(linked.figures.lowest, figures[sources[j]].figures.lowest) << row;
        EXPECT_EQ(linked.figures.highest, figures[sources[j]].figures.highest) << row;
        if (j % 97 == 0) {
            ExpectSameAsAlone(linked, linked.record, row);
        }
    }
    for (std::size_t i = 1; i < told.size(); ++i) {
        EXPECT_LE(told[i - 1].first, told[i].first) << "the progress never goes back";
    }
    for (const auto& [done, total] : told) {
        EXPECT_LT(done, total);
        EXPECT_EQ(total, figures.size());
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
        // A record read in part reads, its damage kept with its figures.
        const CComtradeRecordFigures& record = figures[static_cast<std::size_t>(c.record)];
        const ComtradeRecordStatus& status = record.figures.partial.IsRead() ? record.status : record.figures.partial;
        EXPECT_EQ(record.Read(), status.ShowsData()) << "record " << c.record;
        EXPECT_EQ(status, CK7700ComtradeAnalysis::CheckRecord(records[static_cast<std::size_t>(c.record)]))
            << "record " << c.record;
        EXPECT_EQ(status.state, c.state) << "record " << c.record;
        EXPECT_EQ(status.damage, c.why) << "record " << c.record;
        EXPECT_EQ(status.sideFile, c.sideFile) << "record " << c.record;
    }
    EXPECT_EQ(figures[72].figures.kind, -1) << "no side file, no kind";
    // Read, with the samples not measured named as the list names them.
    ASSERT_TRUE(figures[70].Read());
    const ComtradeRecordStatus listed = CK7700ComtradeAnalysis::CheckRecord(records[70]);
    EXPECT_EQ(figures[70].figures.partial.damage, ComtradeDamage::SamplesMissing);
    EXPECT_EQ(figures[70].figures.partial.first, listed.first);
    EXPECT_EQ(figures[70].figures.partial.text, listed.text);
    const CComtradeEventFigures& dip = figures[1].figures;
    ASSERT_EQ(dip.kind, 2);
    ASSERT_EQ(dip.phase, 2);
    const double rms = 180.0 + ((7 + 29) % 81);
    EXPECT_NEAR(dip.lowest[1], rms * (0.05 + 0.01 * 13), 0.5) << "the dip on L2";
    EXPECT_NEAR(dip.lowest[0], 180.0 + 7 % 81, 0.5) << "L1 untouched";

    // The dip's configuration alone rewritten with gains twice as large: at the next
    // report it is read again, and nothing else is.
    gen::ComtradeOptions doubled = VariedRecord(1);
    doubled.voltageA *= 2.0f;
    WriteBytes(records[1], gen::ComtradeCfgBytes(doubled));
    const std::vector<CComtradeRecordFigures> next = store.Figures(dir.Path(), kAnyTime.first, kAnyTime.second).figures;
    ASSERT_EQ(next.size(), figures.size());
    ExpectSameAsAlone(next[1], records[1], "the record whose configuration was rewritten");
    EXPECT_NEAR(next[1].figures.lowest[1], 2.0 * dip.lowest[1], 1.0);
    for (std::size_t i = 0; i < next.size(); ++i) {
        if (i != 1) {
            EXPECT_EQ(next[i].figures.highest, figures[i].figures.highest) << "record " << i;
            EXPECT_EQ(next[i].status, figures[i].status) << "record " << i;
            EXPECT_EQ(next[i].figures.partial, figures[i].figures.partial) << "record " << i;
        }
    }
}

TEST(ComtradeEventStore, FiguresAreKeptUntilARecordsFileChanges)
{
    struct Case {
        const char* name;
        const platform::FileWatch::Notices& notices;
    };
    const Case cases[] = {
        {"the system's notices", platform::FileWatch::SystemNotices()},
        {"no notices", terminaltest::NoNotices()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        std::vector<fs::path> records;
        const auto write = [&dir, &records](int i) {
            const gen::ComtradeOptions options = VariedRecord(i);
            const fs::path base = dir.Path() / "COMTRADE" / "001" / gen::ComtradeRecordName("TR", options.first);
            EXPECT_TRUE(gen::WriteComtradeRecord(base, options));
            records.push_back(fs::path(base) += ".CFG");
        };
        for (int i = 0; i < 3; ++i) {
            write(i);
        }
        CComtradeEventStore store(c.notices);
        const auto report = [&store, &dir] { return store.Figures(dir.Path(), kAnyTime.first, kAnyTime.second); };
        const std::vector<CComtradeRecordFigures> first = report().figures;
        ASSERT_EQ(first.size(), 3u);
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
        EXPECT_EQ(report().figures[0].figures.highest, first[0].figures.highest) << "kept, not read again";

        // Touched: read again, now with what it holds.
        const timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
        ASSERT_EQ(::utimensat(AT_FDCWD, data.c_str(), now, 0), 0);
        const std::vector<CComtradeRecordFigures> again = report().figures;
        ExpectSameAsAlone(again[0], records[0], "the record touched");
        EXPECT_NEAR(again[0].figures.highest[0], first[0].figures.highest[0] * 1.5, 0.5);

        // Its configuration alone rewritten, with gains three times as large: read again.
        gen::ComtradeOptions tripled = VariedRecord(0);
        tripled.voltageA *= 3.0f;
        WriteBytes(records[0], gen::ComtradeCfgBytes(tripled));
        const std::vector<CComtradeRecordFigures> rewritten = report().figures;
        ExpectSameAsAlone(rewritten[0], records[0], "the record whose configuration was rewritten");
        EXPECT_NEAR(rewritten[0].figures.highest[0], again[0].figures.highest[0] * 3.0, 2.0);

        // Its data file removed since (never shown): named with why; its side file removed:
        // read again, of no known kind now.
        fs::remove(DataFileOf(records[1]));
        fs::remove(fs::path(records[2]).replace_extension(".INF"));
        const std::vector<CComtradeRecordFigures> later = report().figures;
        EXPECT_EQ(later[1].status, ComtradeRecordStatus::Damaged(records[1], ComtradeDamage::DataMissing));
        ASSERT_TRUE(later[2].Read());
        EXPECT_EQ(later[2].figures.kind, -1);
        EXPECT_EQ(later[2].status.sideFile, ComtradeSideFile::Missing);
        EXPECT_EQ(store.KeptCount(), 3u);

        // A record gone whole is no longer listed, nor counted; one come since is read.
        for (const char* extension : {".CFG", ".DAT"}) {
            fs::remove(fs::path(records[2]).replace_extension(extension));
        }
        write(3);
        const CComtradeEventStore::Records last = report();
        ASSERT_EQ(last.figures.size(), 3u);
        EXPECT_EQ(last.figures[1].record, records[1]);
        ExpectSameAsAlone(last.figures[2], records[3], "the record come since");

        store.Forget();
        EXPECT_EQ(store.KeptCount(), 0u);
    }
}

// A record whose configuration has a name in another folder too (a backup made with
// hard links, as cp -al makes one), rewritten through that name between two reports:
// the watch of the record's own folder never tells of it, and the record is read
// again all the same; the record beside it is not.
TEST(ComtradeEventStore, ARecordRewrittenThroughANameInAnotherFolderIsReadAgain)
{
    testsupport::TempDir dir;
    const fs::path folder = dir.Path() / "data";
    std::vector<fs::path> records;
    for (int i = 0; i < 2; ++i) {
        const gen::ComtradeOptions options = VariedRecord(i);
        const fs::path base = folder / "COMTRADE" / "001" / gen::ComtradeRecordName("TR", options.first);
        ASSERT_TRUE(gen::WriteComtradeRecord(base, options));
        records.push_back(fs::path(base) += ".CFG");
    }
    const fs::path backup = dir.Path() / "backup" / records[0].filename();
    fs::create_directories(backup.parent_path());
    fs::create_hard_link(records[0], backup);

    CComtradeEventStore store;
    const auto report = [&store, &folder] { return store.Figures(folder, kAnyTime.first, kAnyTime.second).figures; };
    const std::vector<CComtradeRecordFigures> first = report();
    ASSERT_EQ(first.size(), 2u);
    ASSERT_TRUE(first[0].Read());

    gen::ComtradeOptions tripled = VariedRecord(0);
    tripled.voltageA *= 3.0f;
    WriteBytes(backup, gen::ComtradeCfgBytes(tripled));
    ASSERT_EQ(fs::hard_link_count(records[0]), 2u) << "rewritten in place, through the other name";
    const std::vector<CComtradeRecordFigures> next = report();
    ASSERT_EQ(next.size(), 2u);
    ExpectSameAsAlone(next[0], records[0], "the record rewritten through its other name");
    EXPECT_NEAR(next[0].figures.highest[0], first[0].figures.highest[0] * 3.0, 2.0);
    EXPECT_EQ(next[1].figures.highest, first[1].figures.highest);
}

// Changes made to a folder while a store reads its records, on a thread of their own:
// begun by the test, or by the first record a store's reader read. A reader that
// finishes a record once they are begun waits until they are made, so every record it
// takes next is read as the folder is after them.
class ChangesWhileRead {
public:
    explicit ChangesWhileRead(std::function<void()> changes)
        : m_Changer([this, changes = std::move(changes)] {
              {
                  std::unique_lock hold(m_Lock);
                  m_Changed.wait(hold, [this] { return m_Begun; });
              }
              changes();
              const std::lock_guard hold(m_Lock);
              m_Made = true;
              m_Changed.notify_all();
          })
    {
    }
    // Begins them when no one did (a test that ended early) and waits for them.
    ~ChangesWhileRead() { WaitUntilMade(); }
    ChangesWhileRead(const ChangesWhileRead&) = delete;
    ChangesWhileRead& operator=(const ChangesWhileRead&) = delete;

    void Begin()
    {
        const std::lock_guard hold(m_Lock);
        m_Begun = true;
        m_Changed.notify_all();
    }
    // What a store's reader does with each record read.
    void Read()
    {
        std::unique_lock hold(m_Lock);
        m_Begun = true;
        m_Changed.notify_all();
        m_Changed.wait(hold, [this] { return m_Made; });
    }
    void WaitUntilMade()
    {
        Begin();
        if (m_Changer.joinable()) {
            m_Changer.join();
        }
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_Begun = false;
    bool m_Made = false;
    std::thread m_Changer;  // last: it starts once the rest is made
};

}  // namespace

// While the records are read on several threads, a folder of them is renamed, another
// removed, a record's data file cut and another's configuration replaced: every record
// listed is given, read as its files were before (or as the replacement is) or named
// by its file and why, never counted as nothing; the next report reads them as they
// are now, the renamed folder's at their new place, and names those gone. A report
// takes the folder as it finds it when it looks, so the changes come once it read its
// first record and never before it looked: a report that looks after them is the next
// one. Read ahead from the open, with the same changes while they are read, the first
// report already gives them as they are now: it never states the figures of a file
// that changed. So too when the folder is opened again while they are read ahead and
// change: what the first reading kept of a file changed since is read again.
TEST(ComtradeEventStore, WhatChangesWhileTheRecordsAreReadIsReadAsItWasOrNamedWithWhy)
{
    constexpr int kFolders = 4;
    constexpr int kPerFolder = 60;
    struct Mode {
        const char* name;
        bool ahead;
        bool openedAgain;
    };
    const Mode modes[] = {
        {"read by the report", false, false},
        {"read ahead", true, false},
        {"read ahead and opened again meanwhile", true, true},
    };
    for (const Mode& mode : modes) {
        const bool ahead = mode.ahead;
        SCOPED_TRACE(mode.name);
        testsupport::TempDir dir;
        const fs::path comtrade = dir.Path() / "COMTRADE";
        std::vector<fs::path> records;
        std::vector<Alone> before;
        for (int i = 0; i < kFolders * kPerFolder; ++i) {
            gen::ComtradeOptions options = VariedRecord(i);
            options.defect = gen::ComtradeDefect::None;
            char sub[16];
            std::snprintf(sub, sizeof sub, "%03d", 1 + i / kPerFolder);
            const fs::path base = comtrade / sub / gen::ComtradeRecordName("TR", options.first);
            ASSERT_TRUE(gen::WriteComtradeRecord(base, options)) << i;
            records.push_back(fs::path(base) += ".CFG");
            before.push_back(ReadAlone(records.back()));
            ASSERT_TRUE(before.back().loaded) << i;
        }
        const std::size_t cut = kPerFolder / 2;                        // in 001
        const std::size_t replaced = 2 * kPerFolder + kPerFolder / 2;  // in 003
        // Its configuration replaced by one with gains twice as large; read alone as the
        // record with the replacement is.
        gen::ComtradeOptions doubled = VariedRecord(static_cast<int>(replaced));
        doubled.voltageA *= 2.0f;
        const fs::path replacementRecord = dir / "replacement.CFG";
        WriteBytes(replacementRecord, gen::ComtradeCfgBytes(doubled));
        fs::copy_file(DataFileOf(records[replaced]), DataFileOf(replacementRecord));
        fs::copy_file(fs::path(records[replaced]).replace_extension(".INF"), dir / "replacement.INF");
        const Alone replacement = ReadAlone(replacementRecord);
        WriteBytes(dir / "doubled.CFG", gen::ComtradeCfgBytes(doubled));

        ChangesWhileRead changes([&] {
            fs::rename(comtrade / "002", comtrade / "002 moved");
            fs::resize_file(DataFileOf(records[cut]), fs::file_size(DataFileOf(records[cut])) / 2);
            fs::rename(dir / "doubled.CFG", records[replaced]);
            fs::remove_all(comtrade / "004");
        });
        CComtradeEventStore store(platform::FileWatch::SystemNotices(),
                                  [&changes](const fs::path&) { changes.Read(); });
        store.Keep(CComtradeFolderListing(dir.Path()));
        if (ahead) {
            // Behind the program's other threads the reading ahead may read its first record
            // late: the changes come while it runs, wherever it is.
            store.ReadAhead(kAnyTime.first, kAnyTime.second);
            changes.Begin();
        }
        if (mode.openedAgain) {
            store.StopReading();
            store.Keep(CComtradeFolderListing(dir.Path()));
            store.ReadAhead(kAnyTime.first, kAnyTime.second);
        }
        if (!ahead) {
            const CComtradeEventStore::Records read = store.Figures(dir.Path(), kAnyTime.first, kAnyTime.second);
            ASSERT_EQ(read.figures.size(), records.size());
            EXPECT_TRUE(read.unlisted.empty());
            const auto same = [](const CComtradeEventFigures& figures, const Alone& alone) {
                return figures.kind == alone.info.value2 && figures.phase == alone.info.value1 &&
                       figures.duration == alone.info.value3 && figures.lowest[0] == alone.extremes[0].first &&
                       figures.highest[2] == alone.extremes[2].second;
            };
            // The first few records were read before the changes, the rest after them: the
            // renamed folder's in the folder held since the report listed it, under the
            // names listed.
            const std::size_t removedFrom = 3 * kPerFolder;
            for (std::size_t i = 0; i < records.size(); ++i) {
                const CComtradeRecordFigures& figures = read.figures[i];
                const ComtradeRecordStatus& status = figures.status;
                const std::string row = "record " + std::to_string(i);
                EXPECT_EQ(figures.record, records[i]) << row;
                if (i >= removedFrom) {
                    EXPECT_FALSE(figures.Read()) << row;
                    EXPECT_EQ(status.file, records[i]) << row;
                    EXPECT_EQ(status.error, ENOENT) << row;
                } else if (i == cut) {
                    // Cut while the records were read: read in part, as far as its data
                    // file goes, and named with why.
                    const ComtradeRecordStatus& partial = figures.figures.partial;
                    EXPECT_TRUE(figures.Read()) << row;
                    EXPECT_TRUE(partial.IsReadInPart()) << row << ": " << ::testing::PrintToString(partial);
                    EXPECT_EQ(partial.file.parent_path(), records[i].parent_path()) << row;
                } else {
                    EXPECT_TRUE(figures.Read()) << row << ": " << ::testing::PrintToString(status);
                    EXPECT_TRUE(same(figures.figures, i == replaced ? replacement : before[i])) << row;
                }
            }
        }
        changes.WaitUntilMade();

        // The records of the folder moved are counted where they are now; those of the
        // folder removed are no longer listed, nor counted.
        const CComtradeEventStore::Records next = store.Figures(dir.Path(), kAnyTime.first, kAnyTime.second);
        ASSERT_EQ(next.figures.size(), records.size() - kPerFolder);
        for (std::size_t i = 0; i < next.figures.size(); ++i) {
            const fs::path now = i / kPerFolder == 1 ? comtrade / "002 moved" / records[i].filename() : records[i];
            ExpectSameAsAlone(next.figures[i], now, "now " + std::to_string(i));
        }
        EXPECT_TRUE(next.figures[cut].figures.partial.IsReadInPart());
        EXPECT_EQ(next.figures[replaced].figures.lowest[0], replacement.extremes[0].first);
    }
}

// The figures read ahead from the open: a report asked while they are read gives every
// record as read alone and finds them kept; the folder forgotten, another kept or the
// store ended while they are read stops the reading, and nothing of it is kept.
TEST(ComtradeEventStore, WhatIsReadAheadServesTheReportAndStopsWithTheFolder)
{
    testsupport::TempDir dir;
    const fs::path first = dir.Path() / "first";
    const std::vector<fs::path> records = WriteVariedFolder(first);
    const fs::path second = dir.Path() / "second";
    for (int i = 0; i < 3; ++i) {
        const gen::ComtradeOptions options = VariedRecord(i);
        ASSERT_TRUE(gen::WriteComtradeRecord(second / "COMTRADE" / "001" / gen::ComtradeRecordName("TR", options.first),
                                             options));
    }
    const std::vector<CComtradeRecordFigures> alone =
        CComtradeEventStore().Figures(first, kAnyTime.first, kAnyTime.second).figures;
    ASSERT_EQ(alone.size(), records.size());

    {
        CComtradeEventStore store;
        store.Keep(CComtradeFolderListing(first));
        store.ReadAhead(kAnyTime.first, kAnyTime.second);
        std::vector<std::pair<std::size_t, std::size_t>> told;
        const std::vector<CComtradeRecordFigures> figures =
            store.Figures(first, kAnyTime.first, kAnyTime.second,
                          [&told](std::size_t done, std::size_t total) { told.emplace_back(done, total); })
                .figures;
        EXPECT_EQ(store.KeptCount(), records.size());
        ASSERT_EQ(figures.size(), records.size());
        ExpectSameFigures(figures, alone);
        for (const auto& [done, total] : told) {
            EXPECT_LT(done, total);
            EXPECT_EQ(total, records.size());
        }
        for (int i : {3, 96}) {
            ExpectSameAsAlone(figures[static_cast<std::size_t>(i)], records[static_cast<std::size_t>(i)],
                              "record " + std::to_string(i));
        }
    }

    struct Case {
        const char* name;
        std::function<void(CComtradeEventStore&)> interrupt;
        std::size_t mostKept;  // the records of the second folder read ahead
    };
    const Case cases[] = {
        {"the folder forgotten", [](CComtradeEventStore& store) { store.Forget(); }, 0},
        {"another folder kept", [&second](CComtradeEventStore& store) { store.Keep(CComtradeFolderListing(second)); },
         0},
        {"another folder kept and read ahead",
         [&second](CComtradeEventStore& store) {
             store.Keep(CComtradeFolderListing(second));
             store.ReadAhead(kAnyTime.first, kAnyTime.second);
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComtradeEventStore store;
        store.Keep(CComtradeFolderListing(first));
        store.ReadAhead(kAnyTime.first, kAnyTime.second);
        c.interrupt(store);
        // What was in hand of the first folder is not kept, now or later.
        EXPECT_LE(store.KeptCount(), c.mostKept);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_LE(store.KeptCount(), c.mostKept);
        const std::vector<CComtradeRecordFigures> figures =
            store.Figures(second, kAnyTime.first, kAnyTime.second).figures;
        ASSERT_EQ(figures.size(), 3u);
        for (const CComtradeRecordFigures& record : figures) {
            ExpectSameAsAlone(record, record.record, record.record.filename().string());
        }
        EXPECT_EQ(store.KeptCount(), 3u);
    }
    // The store ended while it reads ahead: its threads end with it (nothing leaks).
    CComtradeEventStore store;
    store.Keep(CComtradeFolderListing(first));
    store.ReadAhead(kAnyTime.first, kAnyTime.second);
}

namespace {

// What a store's readers do with each record read: noted, and one record held (once)
// until the test lets it go, so that a stop comes while that record is in hand.
class HeldRecord {
public:
    explicit HeldRecord(fs::path record) : m_Record(std::move(record)) {}

    void Read(const fs::path& configuration)
    {
        std::unique_lock hold(m_Lock);
        m_Read.push_back(configuration);
        if (configuration != m_Record || m_LetGo) {
            return;
        }
        m_Held = true;
        m_Changed.notify_all();
        // A stop that waits for this reader would wait for ever: a minute ends it, as a
        // failure.
        m_GoneByItself = !m_Changed.wait_for(hold, std::chrono::minutes(1), [this] { return m_LetGo; });
        m_LetGo = true;
        m_Held = false;
    }
    void WaitUntilHeld()
    {
        std::unique_lock hold(m_Lock);
        m_Changed.wait(hold, [this] { return m_Held; });
    }
    void LetGo()
    {
        const std::lock_guard hold(m_Lock);
        m_LetGo = true;
        m_Changed.notify_all();
    }
    bool Held() const
    {
        const std::lock_guard hold(m_Lock);
        return m_Held;
    }
    bool GoneByItself() const
    {
        const std::lock_guard hold(m_Lock);
        return m_GoneByItself;
    }
    // The records read so far, in the order they were.
    std::vector<fs::path> Read() const
    {
        const std::lock_guard hold(m_Lock);
        return m_Read;
    }

private:
    const fs::path m_Record;
    mutable std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::vector<fs::path> m_Read;
    bool m_Held = false;
    bool m_LetGo = false;
    bool m_GoneByItself = false;
};

}  // namespace

// The reading ahead stopped (the folder closed, or the same folder opened again) while a
// reader holds a record: the stop returns while it is held, what was finished before
// is kept only for the same folder, and the record in hand is not kept once let go.
// The folder opened again reads only the records not kept and gives the figures of a
// fresh reading; a record whose configuration was rewritten since is read again, and
// no other.
TEST(ComtradeEventStore, AStoppedReadingLeavesTheRecordInHandAndTheSameFolderOpenedAgainReadsOnlyTheRest)
{
    // Fewer than one reader's share: the records are read one after another, in order.
    constexpr std::size_t kCount = 20;
    testsupport::TempDir dir;
    std::vector<fs::path> records;
    for (std::size_t i = 0; i < kCount; ++i) {
        gen::ComtradeOptions options = VariedRecord(static_cast<int>(i));
        options.defect = gen::ComtradeDefect::None;
        const fs::path base = dir.Path() / "COMTRADE" / "001" / gen::ComtradeRecordName("TR", options.first);
        ASSERT_TRUE(gen::WriteComtradeRecord(base, options));
        records.push_back(fs::path(base) += ".CFG");
    }
    const std::vector<CComtradeRecordFigures> fresh =
        CComtradeEventStore().Figures(dir.Path(), kAnyTime.first, kAnyTime.second).figures;
    ASSERT_EQ(fresh.size(), kCount);

    struct Case {
        const char* name;
        std::function<void(CComtradeEventStore&)> stop;
        std::size_t kept;  // the records finished before the one held
    };
    const Case cases[] = {
        {"the folder closed", [](CComtradeEventStore& store) { store.Forget(); }, 0},
        {"the same folder opened again",
         [&dir](CComtradeEventStore& store) {
             store.StopReading();
             store.Keep(CComtradeFolderListing(dir.Path()));
         },
         kCount - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldRecord held(records.back());
        CComtradeEventStore store(platform::FileWatch::SystemNotices(),
                                  [&held](const fs::path& record) { held.Read(record); });
        store.Keep(CComtradeFolderListing(dir.Path()));
        store.ReadAhead(kAnyTime.first, kAnyTime.second);
        held.WaitUntilHeld();
        c.stop(store);
        EXPECT_TRUE(held.Held()) << "the stop returned while the record is in hand";
        EXPECT_EQ(store.KeptCount(), c.kept);
        held.LetGo();
        store.WaitForStoppedReadings();
        EXPECT_FALSE(held.GoneByItself()) << "the stop waited for the record in hand";
        EXPECT_EQ(store.KeptCount(), c.kept) << "nothing finished after the stop is kept";

        const std::size_t readBefore = held.Read().size();
        store.StopReading();
        store.Keep(CComtradeFolderListing(dir.Path()));
        store.ReadAhead(kAnyTime.first, kAnyTime.second);
        ExpectSameFigures(store.Figures(dir.Path(), kAnyTime.first, kAnyTime.second).figures, fresh);
        EXPECT_EQ(held.Read().size() - readBefore, kCount - c.kept) << "only the records not kept are read";
        EXPECT_EQ(store.KeptCount(), kCount);
    }

    // A record's configuration rewritten with gains twice as large, then the folder
    // opened again: that record alone is read again, as it is now.
    HeldRecord noted({});
    CComtradeEventStore store(platform::FileWatch::SystemNotices(),
                              [&noted](const fs::path& record) { noted.Read(record); });
    store.Keep(CComtradeFolderListing(dir.Path()));
    store.ReadAhead(kAnyTime.first, kAnyTime.second);
    ExpectSameFigures(store.Figures(dir.Path(), kAnyTime.first, kAnyTime.second).figures, fresh);
    gen::ComtradeOptions doubled = VariedRecord(5);
    doubled.voltageA *= 2.0f;
    WriteBytes(records[5], gen::ComtradeCfgBytes(doubled));
    const std::size_t readBefore = noted.Read().size();
    store.StopReading();
    store.Keep(CComtradeFolderListing(dir.Path()));
    store.ReadAhead(kAnyTime.first, kAnyTime.second);
    const std::vector<CComtradeRecordFigures> again =
        store.Figures(dir.Path(), kAnyTime.first, kAnyTime.second).figures;
    ASSERT_EQ(again.size(), kCount);
    EXPECT_EQ(noted.Read().size(), readBefore + 1);
    EXPECT_EQ(noted.Read().back(), records[5]);
    ExpectSameAsAlone(again[5], records[5], "the record whose configuration was rewritten");
    EXPECT_NEAR(again[5].figures.highest[0], 2.0 * fresh[5].figures.highest[0], 1.0);
    for (std::size_t i = 0; i < kCount; ++i) {
        if (i != 5) {
            EXPECT_EQ(again[i].figures.highest, fresh[i].figures.highest) << "record " << i;
        }
    }
}
