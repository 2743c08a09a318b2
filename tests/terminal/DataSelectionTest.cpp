// What the data selection works out for a record: its time range and block
// description (or why they are unusable), the blocks really present, the stretch
// proposed for the memory at hand, the figures shown and the selection handed to
// the load; and the terminal model read from the device type.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ctime>
#include <functional>
#include <optional>

#include "TerminalTestSupport.h"
#include "core/Ini.h"
#include "platform/base/DataFile.h"
#include "platform/base/Encoding.h"
#include "platform/base/LocalTime.h"
#include "platform/base/MemoryStatus.h"
#include "platform/base/ProgramFolder.h"
#include "terminal/DataFileLoader.h"
#include "terminal/DataSelection.h"
#include "terminal/GlobalDataConfig.h"
#include "terminal/GlobalModel.h"
#include "terminal/UnreadableFile.h"
#include "tests/support/MemoryScene.h"
#include "tests/support/ReadDenied.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"
#include "tools/gen/DescriptionFiles.h"
#include "tools/gen/ItemFiles.h"
#include "tools/gen/StatisticFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kMB = 1024 * 1024;

class DataSelectionTest : public ::testing::Test {
protected:
    const testsupport::ScopedEnvironment m_zone{"TZ", "UTC"};

    void TearDown() override { GlobalDataConfig::get_mutable_instance().SetKind(CGlobalDataConfig::Unknown); }

    // Description files with the record's edits applied.
    std::wstring Describe(const std::function<void(gen::IniDocument& info, gen::IniDocument& statistic)>& edit)
    {
        gen::DescriptionFiles files;
        files.recordInfo.start = {2026, 3, 1, 0, 0, 0, 0};
        files.statistic.blockSize = 400;
        files.statistic.blockCount = 1440;
        files.statistic.timePlot = 60;
        files.statistic.blockTypeCount = 3;
        gen::IniDocument info = gen::RecordInfoDocument(files.recordInfo);
        gen::IniDocument statistic = gen::StatisticCfgDocument(files.statistic);
        edit(info, statistic);
        EXPECT_TRUE(gen::WriteDescriptionFiles(m_dir.Path(), files));
        EXPECT_TRUE(info.Write(gen::RecordInfoPath(m_dir.Path()), {}));
        EXPECT_TRUE(statistic.Write(gen::StatisticCfgPath(m_dir.Path()), {}));
        return platform::FromPath(m_dir.Path());
    }

    // A record of `count` records of 1 MB (four block types of a quarter each),
    // `timePlot` seconds each, all of them present.
    CDataSelection MegabyteRecords(std::int64_t count, std::int64_t timePlot = 60)
    {
        CDataSelection selection;
        EXPECT_EQ(selection.Read(Describe([&](auto&, gen::IniDocument& cfg) {
                      cfg.SetInt(L"cfg", L"BlockSize", static_cast<std::int64_t>(kMB / 4));
                      cfg.SetInt(L"cfg", L"BlockTypeCount", 4);
                      cfg.SetInt(L"cfg", L"TimePlot", timePlot);
                      cfg.SetInt(L"cfg", L"BlockCount", count);
                  })),
                  CDataSelection::Description::Usable);
        selection.SetPresentBlocks(static_cast<std::uint64_t>(count));
        return selection;
    }

    testsupport::TempDir m_dir;
};

// A K7900 recording in two block files and no index files.
gen::StatisticFolderOptions BlockFolder(std::uint64_t records, std::uint32_t perFile)
{
    gen::StatisticFolderOptions options;
    options.deviceType = L"K7900";
    options.records = records;
    options.blockCountPerFile = perFile;
    options.filesPerFolder = 2;
    options.indexFiles = false;
    return options;
}

// The folder written and the selection read from it, with the blocks really present.
CDataSelection WriteAndSelect(const fs::path& dir, const gen::StatisticFolderOptions& options)
{
    EXPECT_TRUE(gen::WriteStatisticFolder(dir, options));
    const std::wstring folder = platform::FromPath(dir);
    CDataSelection selection;
    EXPECT_EQ(selection.Read(folder), CDataSelection::Description::Usable);
    selection.SetPresentBlocks(CGlobalModel::CountRecords(folder));
    return selection;
}

std::int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return *platform::FromLocalTime(year, month, day, hour, minute, second);
}

using Edit = std::function<void(gen::IniDocument&, gen::IniDocument&)>;

TEST_F(DataSelectionTest, ReadsTheTimeRangeAndBlockDescriptionOrCallsThemDamaged)
{
    const auto endAt = [](int year, int month, int day) {
        return [=](gen::IniDocument& info, gen::IniDocument&) {
            info.SetInt(L"cfg", L"EndTimeYear", year).SetInt(L"cfg", L"EndTimeMonth", month);
            info.SetInt(L"cfg", L"EndTimeDay", day).SetInt(L"cfg", L"EndTimeHour", 0);
            info.SetInt(L"cfg", L"EndTimeMinute", 0).SetInt(L"cfg", L"EndTimeSecond", 0);
        };
    };
    const auto statistic = [](const wchar_t* key, int value) {
        return [=](gen::IniDocument&, gen::IniDocument& cfg) { cfg.SetInt(L"cfg", key, value); };
    };
    struct Case {
        const char* row;
        Edit edit;
        CDataSelection::Description result;
        std::int64_t end;  // for a usable record
    };
    const std::int64_t start = Utc(2026, 3, 1);
    const Case cases[] = {
        {"whole description", [](auto&, auto&) {}, CDataSelection::Description::Usable, start + 1440 * 60},
        {"end recorded", endAt(2026, 3, 3), CDataSelection::Description::Usable, Utc(2026, 3, 3)},
        {"start minute missing", [](auto& info, auto&) { info.Remove(L"cfg", L"StartTimeMinute"); },
         CDataSelection::Description::Damaged, 0},
        {"start year 2101", [](auto& info, auto&) { info.SetInt(L"cfg", L"StartTimeYear", 2101); },
         CDataSelection::Description::Damaged, 0},
        {"end year 2101", endAt(2101, 1, 1), CDataSelection::Description::Damaged, 0},
        {"end before the start", endAt(2026, 2, 28), CDataSelection::Description::Damaged, 0},
        {"end incomplete: ends with its blocks",
         [](auto& info, auto&) { info.SetInt(L"cfg", L"EndTimeYear", 2027); }, CDataSelection::Description::Usable,
         start + 1440 * 60},
        {"no BlockSize", [](auto&, auto& cfg) { cfg.Remove(L"cfg", L"BlockSize"); },
         CDataSelection::Description::Damaged, 0},
        {"negative BlockSize", statistic(L"BlockSize", -4), CDataSelection::Description::Damaged, 0},
        {"BlockTypeCount 0", statistic(L"BlockTypeCount", 0), CDataSelection::Description::Damaged, 0},
        {"no TimePlot", [](auto&, auto& cfg) { cfg.Remove(L"cfg", L"TimePlot"); },
         CDataSelection::Description::Damaged, 0},
        {"negative BlockCount", statistic(L"BlockCount", -1), CDataSelection::Description::Damaged, 0},
        {"BlockCount 0", statistic(L"BlockCount", 0), CDataSelection::Description::NoBlocks, start},
        {"BlockSize 4294967295", [](auto&, auto& cfg) { cfg.Set(L"cfg", L"BlockSize", L"4294967295"); },
         CDataSelection::Description::Damaged, 0},
        {"BlockSize 2 GB", statistic(L"BlockSize", 2147483647), CDataSelection::Description::Damaged, 0},
        {"recordinfo.cfg over 1 MB",
         [](auto& info, auto&) { info.Set(L"pad", L"text", std::wstring(1024 * 1024, L'x')); },
         CDataSelection::Description::Damaged, 0},
        {"statistic.cfg over 1 MB",
         [](auto&, auto& cfg) { cfg.Set(L"pad", L"text", std::wstring(1024 * 1024, L'x')); },
         CDataSelection::Description::Damaged, 0},
    };
    for (const Case& row : cases) {
        CDataSelection selection;
        EXPECT_EQ(selection.Read(Describe(row.edit)), row.result) << row.row;
        if (row.result == CDataSelection::Description::Damaged) {
            continue;
        }
        selection.SetPresentBlocks(1440);
        EXPECT_EQ(selection.GetStartTime(), start) << row.row;
        EXPECT_EQ(selection.GetEndTime(), row.end) << row.row;
        EXPECT_FALSE(selection.IsTruncated()) << row.row;
    }
}

// Fifty records of a minute from 2026-03-01 00:00, 20 a block file and a file a block
// folder (the folder after `gapAfterFolder` left out, none for 0), and the end the
// terminal recorded.
gen::StatisticFolderOptions FiftyRecords(std::uint32_t gapAfterFolder)
{
    gen::StatisticFolderOptions options;
    options.records = 50;
    options.filesPerFolder = 1;
    options.gapAfterFolder = gapAfterFolder;
    options.end = gen::DateTime{2026, 3, 1, 0, 50, 0, 0};
    return options;
}

// The blocks the readers find decide. A short or empty block file that later files
// follow leaves a stretch of records without values (the later records keep their
// times, and the selection names the stretch); a missing block folder ends the data
// before it, and the selection then ends there too, even where "recordinfo.cfg"
// records a later end. A converted folder ends with its shortest item file.
TEST_F(DataSelectionTest, BlocksPresentAndWhatIsMissing)
{
    struct Case {
        const char* row;
        gen::StatisticDefect defect;
        std::uint32_t gapAfterFolder;
        bool converted;
        std::uint64_t present;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> missing;
        const wchar_t* missingFolder;
    };
    const Case cases[] = {
        {"all block files", gen::StatisticDefect::None, 0, false, 50, {}, L""},
        {"second file cut in a record", gen::StatisticDefect::TruncatedFile, 0, false, 50, {{30, 40}}, L""},
        {"second file empty", gen::StatisticDefect::EmptyFile, 0, false, 50, {{20, 40}}, L""},
        {"folder 002 missing", gen::StatisticDefect::None, 1, false, 20, {}, L"002"},
        {"converted item files", gen::StatisticDefect::None, 0, true, 50, {}, L""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.row);
        testsupport::TempDir dir;
        gen::StatisticFolderOptions options = FiftyRecords(row.gapAfterFolder);
        options.defect = row.defect;
        ASSERT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
        GlobalDataConfig::get_mutable_instance().SetKind(row.converted ? CGlobalDataConfig::K7700
                                                                       : CGlobalDataConfig::K7900);
        if (row.converted) {
            ASSERT_TRUE(gen::WriteItemFiles(dir / "Statistic/newfiles", options));
        }
        EXPECT_EQ(CGlobalModel::CountRecords(platform::FromPath(dir.Path())), row.present);

        CDataSelection selection;
        ASSERT_EQ(selection.Read(platform::FromPath(dir.Path())), CDataSelection::Description::Usable);
        selection.SetPresentBlocks(CGlobalModel::CountRecords(platform::FromPath(dir.Path())));
        selection.FindGaps(platform::FromPath(dir.Path()));
        EXPECT_EQ(selection.GetBlockCount(), row.present);
        EXPECT_EQ(selection.IsTruncated(), row.present < 50);
        EXPECT_EQ(selection.GetDuration(), row.present * 60);
        const std::int64_t start = Utc(2026, 3, 1);
        EXPECT_EQ(selection.GetEndTime(), start + static_cast<std::int64_t>(row.present) * 60);
        EXPECT_EQ(selection.GetSelection(0.0, 1.0).EndTime, start + static_cast<std::int64_t>(row.present) * 60);
        std::vector<std::pair<std::uint64_t, std::uint64_t>> missing;
        for (const CDataSelection::Stretch& stretch : selection.GetMissing()) {
            missing.emplace_back(stretch.first, stretch.end);
        }
        EXPECT_EQ(missing, row.missing);
        EXPECT_EQ(selection.GetMissingFolder(), row.missingFolder);
        EXPECT_FALSE(selection.GetUnreadableBlockFile());
        if (!row.missing.empty()) {
            EXPECT_EQ(selection.StretchTimes(selection.GetMissing()[0]),
                      std::make_pair(start + static_cast<std::int64_t>(row.missing[0].first) * 60,
                                     start + static_cast<std::int64_t>(row.missing[0].second) * 60));
        }
    }

    // A pipe, a link to a device or a folder in place of a block file is named as no
    // regular file, and never read.
    for (const char* kind : {"pipe", "link to /dev/zero", "folder"}) {
        SCOPED_TRACE(kind);
        testsupport::TempDir damaged;
        gen::StatisticFolderOptions options;
        options.records = 50;
        ASSERT_TRUE(gen::WriteStatisticFolder(damaged.Path(), options));
        const fs::path file = damaged / "Statistic/001/statistic2.data";
        fs::remove(file);
        if (std::string(kind) == "pipe") {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        } else if (std::string(kind) == "folder") {
            fs::create_directory(file);
        } else {
            fs::create_symlink("/dev/zero", file);
        }
        CDataSelection selection;
        ASSERT_EQ(selection.Read(platform::FromPath(damaged.Path())), CDataSelection::Description::Usable);
        selection.FindGaps(platform::FromPath(damaged.Path()));
        ASSERT_TRUE(selection.GetUnreadableBlockFile());
        EXPECT_EQ(selection.GetUnreadableBlockFile()->file, file);
        EXPECT_TRUE(platform::DataFile::IsNotRegularError(selection.GetUnreadableBlockFile()->error));
    }

    // One item file shorter than the others: the record ends with it.
    testsupport::TempDir dir;
    gen::StatisticFolderOptions options;
    options.records = 40;
    ASSERT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
    ASSERT_TRUE(gen::WriteItemFiles(dir / "Statistic/newfiles", options));
    // Item 1 has four channels of three block types: 48 bytes a record.
    fs::resize_file(dir / "Statistic/newfiles/ESIN_VRMS.data", 48 * 25 + 10);
    GlobalDataConfig::get_mutable_instance().SetKind(CGlobalDataConfig::K7700);
    EXPECT_EQ(CGlobalModel::CountRecords(platform::FromPath(dir.Path())), 25u);
}

// A K7900's own item files, read where they lie beside its block files.
gen::StatisticFolderOptions SelectionItemFolder()
{
    gen::StatisticFolderOptions options;
    options.deviceType = L"K7900";
    options.records = 40;
    return options;
}

// An item file that cannot be read (a folder, a pipe or a link to nothing in its
// place) holds no record, and the count names it with why: it is never taken for a
// record of nothing.
TEST_F(DataSelectionTest, AnItemFileThatCannotBeReadIsNamedWithWhy)
{
    GlobalDataConfig::get_mutable_instance().SetKind(CGlobalDataConfig::K7900);
    for (const terminaltest::InPlace& in : terminaltest::kUnreadableInPlace) {
        SCOPED_TRACE(in.name);
        testsupport::TempDir dir;
        const gen::StatisticFolderOptions options = SelectionItemFolder();
        ASSERT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
        ASSERT_TRUE(gen::WriteItemFiles(dir / "Statistic", options));
        const std::wstring folder = platform::FromPath(dir.Path());
        std::optional<UnreadableFile> unreadable;
        bool readsBlockFiles = true;
        EXPECT_EQ(CGlobalModel::CountRecords(folder, &readsBlockFiles, &unreadable), 40u);
        EXPECT_FALSE(unreadable) << "every item file read";

        const fs::path item = dir / "Statistic/ESIN_VRMS.data";
        terminaltest::PutInPlace(item, in);
        EXPECT_EQ(CGlobalModel::CountRecords(folder, &readsBlockFiles, &unreadable), 0u);
        EXPECT_FALSE(readsBlockFiles) << "the item files are what a load reads";
        EXPECT_EQ(unreadable, (UnreadableFile{item, in.error}));
    }
}

// An item file the user may not read: named with why. As a user whom the permission
// bits stop, in a process of its own.
using DataSelectionDeathTest = DataSelectionTest;
TEST_F(DataSelectionDeathTest, AnItemFileThatMayNotBeReadIsNamedWithWhy)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GlobalDataConfig::get_mutable_instance().SetKind(CGlobalDataConfig::K7900);
    testsupport::TempDir dir;
    const gen::StatisticFolderOptions options = SelectionItemFolder();
    ASSERT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
    ASSERT_TRUE(gen::WriteItemFiles(dir / "Statistic", options));
    const fs::path item = dir / "Statistic/ESIN_VRMS.data";
    // The item descriptions come from a program folder that user may enter: the
    // tests' own may lie behind a folder only its owner enters.
    const fs::path program = dir / "program";
    fs::create_directory(program);
    fs::copy_file(platform::ProgramFolder() / "itemInfo.ini", program / "itemInfo.ini");
    const testsupport::ScopedEnvironment programFolder(platform::kProgramFolderVariable, program.string());
    testsupport::DenyReading(dir.Path(), item);
    const UnreadableFile refused{item, EACCES};
    EXPECT_EXIT(
        {
            if (!testsupport::BecomeUserWithoutRights()) {
                ::_exit(2);
            }
            std::optional<UnreadableFile> unreadable;
            const std::uint64_t records = CGlobalModel::CountRecords(platform::FromPath(dir.Path()), nullptr, &unreadable);
            ::_exit(records == 0 && unreadable == refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// What a load covers of the records the terminal recorded, and why less, each cause
// with its own count: a missing block folder ends the data of the block files and of
// the item files converted from them (the records it held, and those of the folders
// after it, which are not read), while a K7900's own item files, and item files
// converted before the folder went, hold the records after it; the data files end
// before a BlockCount beyond them; a narrowed selection loads a part.
TEST_F(DataSelectionTest, CoverageSaysWhatALoadLeavesOutAndWhy)
{
    enum class Items { None, Converted, ConvertedWhole, Own };
    struct Case {
        const char* row;
        CGlobalDataConfig::Kind kind;
        std::uint32_t gapAfterFolder;
        Items items;
        bool cutLastFile;
        bool removeFolder002;
        const wchar_t* blockCount;  // as written when empty
        double endFrac;
        std::uint64_t recorded, covered;
        const wchar_t* missingFolder;
        std::uint64_t inMissingFolder, afterMissingFolder, neverWritten, notSelected;
    };
    const Case cases[] = {
        {"all block files", CGlobalDataConfig::K7900, 0, Items::None, false, false, L"", 1.0, 50, 50, L"", 0, 0, 0, 0},
        {"folder 002 skipped", CGlobalDataConfig::K7900, 1, Items::None, false, false, L"", 1.0, 50, 20, L"002", 0, 30,
         0, 0},
        {"folder 002 skipped, converted", CGlobalDataConfig::K7700, 1, Items::Converted, false, false, L"", 1.0, 50, 20,
         L"002", 0, 30, 0, 0},
        {"folder 002 skipped, a K7900's item files", CGlobalDataConfig::K7900, 1, Items::Own, false, false, L"", 1.0, 50,
         50, L"", 0, 0, 0, 0},
        {"folder 002 moved away after the conversion", CGlobalDataConfig::K7700, 1, Items::ConvertedWhole, false,
         false, L"", 1.0, 50, 50, L"", 0, 0, 0, 0},
        {"last block file cut", CGlobalDataConfig::K7900, 0, Items::None, true, false, L"", 1.0, 50, 45, L"", 0, 0, 5, 0},
        {"half selected", CGlobalDataConfig::K7900, 0, Items::None, false, false, L"", 0.5, 50, 25, L"", 0, 0, 0, 25},
        {"BlockCount beyond the files", CGlobalDataConfig::K7900, 0, Items::None, false, false, L"80", 1.0, 80, 50, L"",
         0, 0, 30, 0},
        {"folder 002 removed", CGlobalDataConfig::K7900, 0, Items::None, false, true, L"", 1.0, 50, 20, L"002", 20, 10,
         0, 0},
        {"folder 002 removed, BlockCount beyond, a part selected", CGlobalDataConfig::K7900, 0, Items::None, false,
         true, L"80", 0.5, 80, 10, L"002", 20, 10, 30, 10},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.row);
        testsupport::TempDir dir;
        const gen::StatisticFolderOptions options = FiftyRecords(row.gapAfterFolder);
        ASSERT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
        if (row.items == Items::Own) {
            ASSERT_TRUE(gen::WriteItemFiles(dir / "Statistic", options));
        } else if (row.items == Items::ConvertedWhole) {
            ASSERT_TRUE(gen::WriteItemFiles(dir / "Statistic/newfiles", options));
        } else if (row.items == Items::Converted) {
            gen::StatisticFolderOptions converted = options;
            converted.records = 20;  // the conversion ends where the block files do
            ASSERT_TRUE(gen::WriteItemFiles(dir / "Statistic/newfiles", converted));
        }
        if (row.cutLastFile) {
            // Three block files of 20, 20 and 10 records; the last keeps 5.
            const fs::path last = dir / "Statistic/003/statistic3.data";
            fs::resize_file(last, fs::file_size(last) / 2);
        }
        if (row.removeFolder002) {
            fs::remove_all(dir / "Statistic/002");  // its 20 records, "statistic2"
        }
        if (*row.blockCount != L'\0') {
            CIni(platform::FromPath(dir / "Statistic/statistic.cfg")).WriteString(L"cfg", L"BlockCount", row.blockCount);
        }
        GlobalDataConfig::get_mutable_instance().SetKind(row.kind);
        const std::wstring folder = platform::FromPath(dir.Path());
        CDataSelection selection;
        ASSERT_EQ(selection.Read(folder), CDataSelection::Description::Usable);
        bool readsBlockFiles = true;
        selection.SetPresentBlocks(CGlobalModel::CountRecords(folder, &readsBlockFiles));
        selection.FindGaps(folder, CGlobalModel::RecordsFromBlockFiles(readsBlockFiles));
        const RecordCoverage coverage = selection.GetCoverage(0.0, row.endFrac);
        EXPECT_EQ(coverage.recordedStart, Utc(2026, 3, 1));
        EXPECT_EQ(coverage.recordedEnd, Utc(2026, 3, 1) + 50 * 60) << "the end the terminal recorded";
        EXPECT_EQ(coverage.recordedCount, row.recorded);
        EXPECT_EQ(coverage.coveredCount, row.covered);
        EXPECT_EQ(coverage.missingFolder, row.missingFolder);
        EXPECT_EQ(selection.GetMissingFolder(), row.missingFolder) << "the selection says what the load does";
        EXPECT_EQ(coverage.inMissingFolder, row.inMissingFolder);
        EXPECT_EQ(coverage.afterMissingFolder, row.afterMissingFolder);
        EXPECT_EQ(coverage.neverWritten, row.neverWritten);
        EXPECT_EQ(coverage.notSelected, row.notSelected);
        EXPECT_EQ(coverage.Differs(), row.covered < row.recorded);
    }
}

TEST_F(DataSelectionTest, ProposesWhatFitsTheMemory)
{
    struct Case {
        const char* row;
        std::uint64_t totalBytes;
        std::uint64_t available;
        double end;
    };
    const Case cases[] = {
        {"700 MB with 1 GB free: all of it", 700 * kMB, 1024 * kMB, 1.0},
        {"the memory it needs fits just, but leaves no margin: the part that does", 877 * kMB, 1024 * kMB,
         0.8 * 0.9 * 1024 / (1.05 * 877)},
        {"5 GB in 1 GB: the part that fits with the margin", 5120 * kMB, 1024 * kMB, 0.8 * 0.9 * 1024 / (1.05 * 5120)},
        {"too large: the start of it", 102400 * kMB, 1024 * kMB, 0.8 * 0.9 * 1024 / (1.05 * 102400)},
        {"no memory reported, empty record", 0, 0, 1.0},
    };
    for (const Case& row : cases) {
        CDataSelection selection;
        ASSERT_EQ(selection.Read(Describe([&](auto&, gen::IniDocument& cfg) {
                      // Records of 1 MB: four block types of a quarter each.
                      cfg.SetInt(L"cfg", L"BlockSize", static_cast<std::int64_t>(kMB / 4));
                      cfg.SetInt(L"cfg", L"BlockTypeCount", 4);
                      cfg.SetInt(L"cfg", L"BlockCount", static_cast<std::int64_t>(row.totalBytes / kMB));
                  })),
                  row.totalBytes == 0 ? CDataSelection::Description::NoBlocks : CDataSelection::Description::Usable)
            << row.row;
        selection.SetPresentBlocks(row.totalBytes / kMB);
        EXPECT_EQ(selection.GetTotalSize(), row.totalBytes) << row.row;
        const auto [first, last] = selection.ProposedRange({row.available, 2 * row.available});
        EXPECT_EQ(first, 0.0) << row.row;
        EXPECT_DOUBLE_EQ(last, row.end) << row.row;
    }
}

// Counts, sizes and durations beyond 32 bits, and the times of a stretch.
TEST_F(DataSelectionTest, SelectionIsWorkedOutIn64Bits)
{
    CDataSelection selection;
    ASSERT_EQ(selection.Read(Describe([](auto&, gen::IniDocument& cfg) {
                  cfg.SetInt(L"cfg", L"TimePlot", 86400);
                  cfg.SetInt(L"cfg", L"BlockSize", 100000);
                  cfg.SetInt(L"cfg", L"BlockCount", 100000);
              })),
              CDataSelection::Description::Usable);
    selection.SetPresentBlocks(100000);
    EXPECT_EQ(selection.GetDuration(), 8640000000ull);
    EXPECT_EQ(selection.GetTotalSize(), 30000000000ull);
    const std::int64_t start = Utc(2026, 3, 1);
    EXPECT_EQ(selection.GetEndTime(), start + 8640000000ll);

    struct Case {
        double from, to;
        std::uint64_t first, end;
        std::int64_t startTime, endTime;
    };
    const Case cases[] = {
        {0.0, 1.0, 0, 100000, start, start + 8640000000ll},
        {0.25, 0.5, 25000, 50000, start + 2160000000ll, start + 4320000000ll},
        {0.5, 0.5, 50000, 50000, start + 4320000000ll, start + 4320000000ll},
    };
    for (const Case& row : cases) {
        const DataSelectInfo info = selection.GetSelection(row.from, row.to);
        EXPECT_EQ(info.FirstBlock, row.first) << row.from << "-" << row.to;
        EXPECT_EQ(info.EndBlock, row.end) << row.from << "-" << row.to;
        EXPECT_EQ(info.BlockNum, row.end - row.first) << row.from << "-" << row.to;
        EXPECT_EQ(info.DataSize, (row.end - row.first) * 300000ull) << row.from << "-" << row.to;
        EXPECT_EQ(info.StartTime, row.startTime) << row.from << "-" << row.to;
        EXPECT_EQ(info.EndTime, row.endTime) << row.from << "-" << row.to;
        EXPECT_EQ(info.BlockSize, 100000u);
        EXPECT_EQ(info.TimePlot, 86400u);
        EXPECT_EQ(selection.Describe(row.from, row.to, {64 * 1024 * kMB, 64 * 1024 * kMB}).canOpen, row.from != row.to);
    }
}

TEST_F(DataSelectionTest, FiguresWarnWhenMemoryIsShort)
{
    const CDataSelection selection = MegabyteRecords(1000);
    // 1000 MB need 1050 MB: 100 MB free (90 MB usable) is short, 1 GB for half of it is not.
    const CDataSelection::Figures shortOf = selection.Describe(0.0, 1.0, {100 * kMB, 200 * kMB});
    EXPECT_TRUE(shortOf.memoryShort);
    EXPECT_DOUBLE_EQ(shortOf.neededBytes, 1050.0 * kMB);
    EXPECT_DOUBLE_EQ(shortOf.availableBytes, 90.0 * kMB);
    // The span to open is what 90 MB hold whole with the margin (not ten times as
    // much, nor the record).
    EXPECT_EQ(shortOf.shownSpan, static_cast<std::int64_t>(0.8 * 90 * 60000 / 1050));
    const CDataSelection::Figures enough = selection.Describe(0.0, 0.5, {1024 * kMB, 2048 * kMB});
    EXPECT_FALSE(enough.memoryShort);
    EXPECT_DOUBLE_EQ(enough.selectedBytes, 500.0 * kMB);
    // What 921.6 MB hold whole with the margin: less than the record, more than the
    // half chosen.
    EXPECT_EQ(enough.shownSpan, static_cast<std::int64_t>(0.8 * 0.9 * 1024 / 1050 * 60000));
    EXPECT_EQ(enough.end - enough.start, 30000);
}

// The memory the selection says a load needs is within a quarter of what a load of
// a generated folder takes at its peak: the stretch mapped and read whole.
TEST_F(DataSelectionTest, TheMemoryNeededIsWithinAQuarterOfALoad)
{
    testsupport::TempDir dir;
    gen::StatisticFolderOptions options = BlockFolder(1440, 720);
    options.items = gen::AllStatisticItems();
    const CDataSelection selection = WriteAndSelect(dir.Path(), options);
    const DataSelectInfo info = selection.GetSelection(0.0, 1.0);
    ASSERT_EQ(info.BlockNum, options.records);
    const double needed = selection.Describe(0.0, 1.0, {64 * 1024 * kMB, 64 * 1024 * kMB}).neededBytes;

    const std::uint64_t before = terminaltest::ProcessMemory("VmRSS");
    if (!terminaltest::ResetPeakMemory() || before == 0) {
        GTEST_SKIP() << "the system gives no peak of resident memory";
    }
    // The stretch read whole through its mappings, as a load does once it is warm.
    terminaltest::ReadPathLoader loader(terminaltest::ReadPathLoader::Path::ThroughWarmMappings);
    const std::uint64_t recordBytes = info.DataSize / info.BlockNum;
    ASSERT_EQ(loader.LoadFiles(platform::FromPath(dir.Path() / "Statistic"), info.FirstBlock, 0, info.BlockNum,
                               recordBytes, 1, 40, 1),
              1);
    // Until the warm-up has been through the mappings, values are read through the
    // files and the peak depends on how far it got: the peak is taken once it is done.
    ASSERT_TRUE(loader.WaitUntilWarm());
    float sum = 0.0f;
    for (std::uint64_t offset = 0; offset + 4 <= info.DataSize; offset += 1024) {
        sum += loader.GetDataAt(offset);
    }
    EXPECT_NE(sum, 0.0f);
    const double peak = static_cast<double>(terminaltest::ProcessMemory("VmHWM") - before);
    EXPECT_NEAR(needed, peak, 0.25 * peak) << "needed " << needed / kMB << " MB, the load peaked at "
                                            << peak / kMB << " MB over " << info.DataSize / kMB << " MB of data";
}

// One rule for the memory warning and for the switch to the index files: at the
// edges of the band between them (the memory the open needs against the memory it
// may use, and a fifth of the machine's memory free) the selection warns exactly
// when the load does not hold the stretch at once, and says so with the figures it
// shows. The old warning (at 0.8 of the available memory) and the old switch (at 0.9)
// disagreed between them.
TEST_F(DataSelectionTest, WarnsExactlyWhenTheLoadTurnsToTheIndexFiles)
{
    testsupport::TempDir dir;
    const gen::StatisticFolderOptions options = BlockFolder(120, 60);
    const CDataSelection selection = WriteAndSelect(dir.Path(), options);
    const DataSelectInfo info = selection.GetSelection(0.0, 1.0);
    ASSERT_EQ(info.BlockNum, options.records);
    const std::uint64_t recordBytes = info.DataSize / info.BlockNum;
    // The available memory at which the stretch needs exactly what the open may use.
    const double edge = 1.05 * static_cast<double>(info.DataSize) / 0.9;
    const auto bytes = [](double value) { return static_cast<std::uint64_t>(value); };
    const std::uint64_t plenty = bytes(edge * 2);
    struct Case {
        const char* row;
        std::uint64_t available, total;
        bool held;
    };
    const Case cases[] = {
        {"the need a little under the usable memory", bytes(edge * 1.001), bytes(edge * 2), true},
        {"the need a little over it", bytes(edge * 0.999), bytes(edge * 2), false},
        {"the old band: data 0.85 of the available memory", bytes(info.DataSize / 0.85), bytes(edge * 4), true},
        {"the old band: data 0.89 of the available memory", bytes(info.DataSize / 0.89), bytes(edge * 4), false},
        {"a fifth of the memory free", plenty, 5 * plenty, true},
        {"a little less than a fifth free", plenty, 5 * plenty + plenty / 1000, false},
    };
    for (const Case& row : cases) {
        const platform::MemoryStatus memory{row.available, row.total};
        const bool fifthFree = 5 * row.available >= row.total;
        const CDataSelection::Figures figures = selection.Describe(0.0, 1.0, memory);
        EXPECT_EQ(figures.memoryShort, !row.held) << row.row;
        EXPECT_EQ(selection.ShownAtIndexResolution(0.0, 1.0, memory), !row.held) << row.row;
        if (fifthFree) {
            // The figures shown tell the same as the warning.
            EXPECT_EQ(figures.neededBytes > figures.availableBytes, !row.held) << row.row;
        }
        terminaltest::MemoryFiguresLoader loader(memory);
        ASSERT_EQ(loader.LoadFiles(platform::FromPath(dir.Path() / "Statistic"), info.FirstBlock, 0, info.BlockNum,
                                   recordBytes, 1, 40, 0),
                  1)
            << row.row;
        EXPECT_EQ(loader.IsCacheMode(), row.held) << row.row;
        // The stretch proposed for these figures opens without a warning when a fifth
        // is free: the whole of it where it needs no more than the share offered.
        const auto [first, last] = selection.ProposedRange(memory);
        if (fifthFree) {
            EXPECT_FALSE(selection.Describe(first, last, memory).memoryShort) << row.row;
        }
        if (row.held) {
            const bool offeredWhole = 1.05 * static_cast<double>(info.DataSize) <=
                                      0.8 * 0.9 * static_cast<double>(row.available);
            EXPECT_EQ(last == 1.0, offeredWhole) << row.row;
        }
    }
}

// The process's limits (its control group's, its address space's) bound what an
// open may take besides the machine's free memory: within them the figures shown and
// the switch to the index files follow the lesser; past them even for the lightest
// road (a tenth from the index files where the data are read from block files) the
// stretch is refused, where the machine's free memory alone only warns.
TEST_F(DataSelectionTest, TheProcessLimitsBoundTheOpenAndRefuseWhatTheyCannotHold)
{
    testsupport::TempDir dir;
    const CDataSelection selection = WriteAndSelect(dir.Path(), BlockFolder(120, 60));
    const double data = static_cast<double>(selection.GetSelection(0.0, 1.0).DataSize);
    const double need = 1.05 * data / 0.9;  // the room at which the whole stretch just fits
    const auto bytes = [](double value) { return static_cast<std::uint64_t>(value); };
    const std::uint64_t plenty = bytes(need * 100);
    struct Case {
        const char* row;
        std::uint64_t available, withinLimits;
        bool readsBlockFiles;
        bool memoryShort, refused;
    };
    const Case cases[] = {
        {"no limits", plenty, platform::kNoMemoryLimit, true, false, false},
        {"limits that hold the stretch", plenty, bytes(need * 1.01), true, false, false},
        {"limits that hold a tenth of it: the index files", plenty, bytes(need * 0.5), true, true, false},
        {"limits that hold not even a tenth", plenty, bytes(need * 0.09), true, true, true},
        {"item files the limits do not hold", plenty, bytes(need * 0.5), false, true, true},
        {"the machine's free memory short, no limits", bytes(need * 0.09), platform::kNoMemoryLimit, true, true,
         false},
    };
    for (const Case& row : cases) {
        const platform::MemoryStatus memory{row.available, 4 * plenty, row.withinLimits};
        const CDataSelection::Figures figures = selection.Describe(0.0, 1.0, memory, row.readsBlockFiles);
        EXPECT_EQ(figures.memoryShort, row.memoryShort) << row.row;
        EXPECT_EQ(figures.refused, row.refused) << row.row;
        EXPECT_DOUBLE_EQ(figures.availableBytes, 0.9 * static_cast<double>(std::min(row.available, row.withinLimits)))
            << row.row << ": the memory shown is what the open may take";
    }
    // Limits that leave no room at all propose no empty stretch ("the range must not
    // be empty"): the whole record, refused for the memory.
    const platform::MemoryStatus none{plenty, 4 * plenty, 0};
    EXPECT_EQ(selection.ProposedRange(none), (std::pair<double, double>{0.0, 1.0}));
    EXPECT_TRUE(selection.Describe(0.0, 1.0, none).refused);
}

// Each way the memory check can go, with the machine's memory, its control group and
// its address-space limit read as the program reads them: one outcome, the figures
// the dialog shows beside it, and a span to open that never exceeds the record nor
// what fits. Three days of 1 MB records, an hour each: 72 MB, 75.6 MB to open whole.
TEST_F(DataSelectionTest, EachWayTheMemoryCheckGoesHasOneOutcomeAndTheSpanThatFits)
{
    const CDataSelection selection = MegabyteRecords(72, 3600);
    const std::int64_t record = 72 * 3600;
    ASSERT_EQ(selection.GetEndTime() - selection.GetStartTime(), record);
    const double whole = 1.05 * 72 * kMB;
    // The span of the whole records a room holds at a road's share of the records,
    // the margin left.
    const auto spanIn = [&](double room, double road) {
        return static_cast<std::int64_t>(0.8 * room / (whole * road) * static_cast<double>(record));
    };
    using Verdict = CDataSelection::MemoryVerdict;
    using testsupport::MemoryScene;
    constexpr std::uint64_t kGB = 1024 * kMB;
    const std::uint64_t mapped = std::uint64_t{1} << 30;
    struct Case {
        const char* row;
        MemoryScene memory;
        Verdict verdict;
        std::int64_t span;
        int inUse = 0;  // the share in use the machine-load rule weighed
        bool groupMemory = false;
    };
    const MemoryScene desktop = MemoryScene::Machine(8 * kGB, 6 * kGB);
    const Case cases[] = {
        {"plenty of memory", desktop, Verdict::Fits, record},
        {"more than the memory the open may use: a tenth from the index files",
         MemoryScene::Machine(200 * kMB, 60 * kMB), Verdict::FromIndexFiles, spanIn(0.9 * 60 * kMB, 1.0)},
        {"85 % of the computer's memory in use (the rule's edge is 80 %)",
         MemoryScene::Machine(8 * kGB, 8 * kGB * 15 / 100 + 1024), Verdict::MachineBusy, record, 85},
        {"just over 80 % in use reads as 81 %, not as the rule's 80 %",
         MemoryScene::Machine(8 * kGB, 8 * kGB * 199 / 1000), Verdict::MachineBusy, record, 81},
        {"88 % of the control group's memory in use", desktop.WithGroupLimit(1 * kGB, 800 * kMB),
         Verdict::MachineBusy, record, 88, true},
        {"not even the index files fit the free memory", MemoryScene::Machine(20 * kMB, 8 * kMB), Verdict::Short,
         spanIn(0.9 * 8 * kMB, 1.0)},
        {"the address-space limit leaves 5 MB",
         desktop.WithAddressSpaceLimit(mapped + platform::kToolkitAddressSpace + 5 * kMB, mapped),
         Verdict::AddressSpaceLimit, spanIn(0.9 * 5 * kMB, 1.0)},
        {"the control group's limit leaves 4 MB", desktop.WithGroupLimit(200 * kMB, 100 * kMB), Verdict::GroupLimit,
         spanIn(0.9 * 4 * kMB, 0.1), 98, true},
        {"the address-space limit leaves nothing",
         desktop.WithAddressSpaceLimit(mapped + platform::kToolkitAddressSpace, mapped), Verdict::NothingFits, 0},
        {"the control group's limit leaves nothing", desktop.WithGroupLimit(200 * kMB, 104 * kMB),
         Verdict::NothingFits, 0, 100, true},
    };
    for (const Case& row : cases) {
        const platform::MemoryStatus memory = testsupport::ReadMemoryScene(row.memory);
        const CDataSelection::Figures figures = selection.Describe(0.0, 1.0, memory);
        EXPECT_EQ(figures.verdict, row.verdict) << row.row;
        const bool refused = row.verdict == Verdict::AddressSpaceLimit || row.verdict == Verdict::GroupLimit ||
                             row.verdict == Verdict::NothingFits;
        EXPECT_EQ(figures.refused, refused) << row.row;
        EXPECT_EQ(figures.memoryShort, row.verdict != Verdict::Fits) << row.row;
        EXPECT_EQ(selection.ShownAtIndexResolution(0.0, 1.0, memory), !refused && row.verdict != Verdict::Fits)
            << row.row;
        EXPECT_NEAR(static_cast<double>(figures.shownSpan), static_cast<double>(row.span), 1.0) << row.row;
        EXPECT_LE(figures.shownSpan, record) << row.row << ": the span offered exceeds the record";
        if (row.inUse != 0) {
            EXPECT_EQ(figures.memoryInUsePercent, row.inUse) << row.row;
            EXPECT_EQ(figures.groupMemory, row.groupMemory) << row.row;
        }
        if (refused) {
            EXPECT_EQ(figures.limit, row.memory.groupLimit ? platform::MemoryLimit::ControlGroup
                                                           : platform::MemoryLimit::AddressSpace)
                << row.row;
        }
        if (row.verdict == Verdict::MachineBusy) {
            // The machine's load refuses here, not the size: the figures say it fits.
            EXPECT_LE(figures.neededBytes, figures.availableBytes) << row.row;
        }
        // A stretch no longer than the span offered is not refused; where the record
        // is proposed in part, the proposal is that span and is held whole.
        if (figures.shownSpan > 0) {
            const double share = static_cast<double>(figures.shownSpan) / static_cast<double>(record);
            EXPECT_FALSE(selection.Describe(0.0, share, memory).refused) << row.row;
        }
        const auto [first, last] = selection.ProposedRange(memory);
        if (last < 1.0) {
            const CDataSelection::Figures proposed = selection.Describe(first, last, memory);
            EXPECT_EQ(proposed.end - proposed.start, figures.shownSpan) << row.row << ": the proposal and the span";
            // Held whole, or at the index resolution the loaded machine allows.
            EXPECT_EQ(proposed.verdict, CDataFileLoader::MachineHasRoom(memory) ? Verdict::Fits : Verdict::MachineBusy)
                << row.row;
        }
    }
}

// What the data selection of a real process started under an address-space limit
// (prlimit --as) tells: the room the limit leaves it, not the machine's free memory,
// and a stretch that it cannot hold refused. The limit is set from what the process
// maps already, so that it holds under the sanitizers too, whose shadow memory maps
// terabytes.
bool SelectionUnderALimitRefuses(const CDataSelection& selection)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    std::uint64_t mapped = 0;
    while (status >> key && !(key == "VmSize:" && status >> mapped)) {
    }
    const rlimit limit{mapped * 1024 + platform::kToolkitAddressSpace + kMB, RLIM_INFINITY};
    if (mapped == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) {
        return false;
    }
    const CDataSelection::Figures figures = selection.Describe(0.0, 1.0, platform::GetMemoryStatus());
    return figures.refused && figures.memoryShort && figures.availableBytes < kMB;
}

TEST_F(DataSelectionTest, UnderAnAddressSpaceLimitTheSelectionTellsWhatTheLimitLeaves)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    testsupport::TempDir dir;
    gen::StatisticFolderOptions options = BlockFolder(1440, 720);
    options.items = gen::AllStatisticItems();
    const CDataSelection selection = WriteAndSelect(dir.Path(), options);
    ASSERT_GT(selection.GetSelection(0.0, 1.0).DataSize, 20 * kMB);
    ASSERT_FALSE(selection.Describe(0.0, 1.0, platform::GetMemoryStatus()).refused) << "without a limit";
    EXPECT_EXIT(std::_Exit(SelectionUnderALimitRefuses(selection) ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(DataSelectionTexts, SizesSpansTimesAndTheLabelPlace)
{
    EXPECT_EQ(FormatDataSize(1023), L"1023.00B");
    EXPECT_EQ(FormatDataSize(1536), L"1.50KB");
    EXPECT_EQ(FormatDataSize(700.0 * kMB), L"700.00MB");
    EXPECT_EQ(FormatDataSize(30000000000.0), L"28610.23MB");
    EXPECT_EQ(FormatSpan(L"%D天 %H:%M:%S", 3 * 86400 + 4 * 3600 + 5 * 60 + 6), L"3天 04:05:06");
    EXPECT_EQ(FormatSpan(L"%H:%M:%S 100%%", 59), L"00:00:59 100%");
    EXPECT_EQ(FormatSpan(L"%D", 8640000000ll), L"100000");
    const testsupport::ScopedEnvironment zone("TZ", "UTC");
    EXPECT_EQ(FormatSelectionTime(Utc(2026, 3, 1, 8, 5, 9)), L"2026-03-01 08:05:09");

    struct Case {
        const char* row;
        int sliderLeft, sliderWidth;
        double from, to;
        int left;
    };
    // A label 100 wide over a slider 500 wide (its track 20 to 480 within it).
    const Case cases[] = {
        {"whole track", 0, 500, 0.0, 1.0, 200},
        {"start of the track: kept inside", 0, 500, 0.0, 0.1, 0},
        {"end of the track: kept inside", 0, 500, 0.9, 1.0, 400},
        {"over the stretch", 0, 500, 0.5, 0.7, 246},
        {"start of a slider inset from the edge: within its box", 12, 500, 0.0, 0.0, 12},
        {"end of a slider inset from the edge: within its box", 12, 500, 1.0, 1.0, 412},
        {"a label wider than the slider starts with it", 12, 80, 0.5, 0.5, 12},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(SelectionLabelLeft(row.sliderLeft, row.sliderWidth, row.from, row.to, 100), row.left) << row.row;
    }
}

TEST(DeviceType, TheFirstModelNameAnywhereInTheValue)
{
    struct Case {
        const char* row;
        std::optional<std::wstring> type;  // nothing: no recordinfo.cfg
        bool known;
        std::uint32_t kind;
    };
    const Case cases[] = {
        {"K7700", L"K7700", true, CGlobalDataConfig::K7700},
        {"lower case inside a text", L"pq-k7900e", true, CGlobalDataConfig::K7900},
        {"two names: the table's order wins", L"K7900/K7800", true, CGlobalDataConfig::K7800},
        {"unknown model", L"K6600", false, CGlobalDataConfig::Unknown},
        {"no file: kind unchanged", std::nullopt, false, CGlobalDataConfig::K7800},
    };
    for (const Case& row : cases) {
        testsupport::TempDir dir;
        if (row.type) {
            gen::DescriptionFiles files;
            files.recordInfo.deviceType = *row.type;
            ASSERT_TRUE(gen::WriteDescriptionFiles(dir.Path(), files)) << row.row;
        }
        CGlobalDataConfig config;
        config.SetKind(CGlobalDataConfig::K7800);
        EXPECT_EQ(config.ReadDeviceType(platform::FromPath(dir.Path())), row.known) << row.row;
        EXPECT_EQ(config.GetKind(), row.kind) << row.row;
    }
}

}  // namespace
