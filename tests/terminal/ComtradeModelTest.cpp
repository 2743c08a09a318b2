#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TerminalTestSupport.h"
#include "platform/base/Encoding.h"
#include "terminal/ComtradeDataManager.h"
#include "terminal/ComtradeModel.h"
#include "terminal/DataLoss.h"
#include "terminal/K7700ComtradeAnalysis.h"
#include "terminal/ObserverViewBase.h"
#include "tests/support/ReadDenied.h"
#include "tests/support/ComtradeRecordStatusPrint.h"
#include "tests/support/TempDir.h"
#include "tools/gen/ComtradeRecord.h"
#include "tools/gen/SampleSite.h"

namespace {

namespace fs = std::filesystem;
using terminaltest::Wide;

class Events : public IObserverViewBase {
public:
    int OnUpdate(std::uint32_t event, std::uintptr_t, std::uintptr_t param2) override
    {
        seen.emplace_back(event, param2);
        return 1;
    }
    std::vector<std::pair<std::uint32_t, std::uintptr_t>> seen;
};

class RecordList : public CComtradeDataManager, public IComtradeRecordSink {
public:
    void TakeRecords(std::shared_ptr<const std::vector<CComtradeListItem>> records) override
    {
        items = records ? *records : std::vector<CComtradeListItem>();
    }
    std::vector<CComtradeListItem> items;
};

// The 14-word selection record with StartTime and EndTime.
std::array<std::uint32_t, 14> Selection(std::int64_t from, std::int64_t to)
{
    std::array<std::uint32_t, 14> words{};
    words[8] = static_cast<std::uint32_t>(from);
    words[9] = static_cast<std::uint32_t>(static_cast<std::uint64_t>(from) >> 32);
    words[10] = static_cast<std::uint32_t>(to);
    words[11] = static_cast<std::uint32_t>(static_cast<std::uint64_t>(to) >> 32);
    return words;
}

std::int64_t Seconds(int second)
{
    return CZVTimeStamp(2023, 4, 5, 10, 15, second, 0).m_seconds;
}

class ComtradeModelTest : public ::testing::Test {
protected:
    void SetUp() override { m_model.CreateAnalysis(0); }

    CCtrlItem Open(const fs::path& folder, std::array<std::uint32_t, 14>& selection)
    {
        CCtrlItem request{ctrl::kOpenComtrade, reinterpret_cast<std::uintptr_t>(selection.data()), 0, Wide(folder)};
        m_model.OpenData(&request);
        return request;
    }

    std::vector<CComtradeListItem> List()
    {
        RecordList list;
        EXPECT_EQ(m_model.GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(static_cast<IZVDataManager*>(&list))), 0);
        return list.items;
    }

    testsupport::TempDir m_dir;
    CComtradeModel m_model;
};

TEST_F(ComtradeModelTest, OpensListsAndServesTheChosenRecord)
{
    gen::DescriptionFiles files;
    files.recordSet.ewl = 20;
    files.recordSet.bwl = 30;
    files.recordInfo.cffc = 120;
    gen::ComtradeOptions options;
    options.samples = 6400;
    const auto written = gen::WriteComtradeFolder(m_dir.Path(), options, {2, 1}, files);
    ASSERT_EQ(written.size(), 3u);

    Events list, wave;
    m_model.Attach(&list, 0x242);
    m_model.Attach(&wave, 0x212);
    auto selection = Selection(Seconds(0), Seconds(59));
    CCtrlItem request = Open(m_dir.Path(), selection);
    EXPECT_EQ(request.param2, 20u) << "the scan scale of the two sub-folders the open listed";
    EXPECT_EQ(m_model.GetFilesPerFolder(), 120u);
    const std::vector<std::pair<std::uint32_t, std::uintptr_t>> listEvents = {{0x002, 0}, {0x040, 0}};
    EXPECT_EQ(list.seen, listEvents);
    ASSERT_EQ(wave.seen.size(), 1u);

    const auto items = List();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].time.m_seconds, Seconds(30));
    EXPECT_EQ(items[0].time.m_subSecond, 123);
    EXPECT_EQ(items[2].path, written[2]);
    EXPECT_EQ(m_model.GetScanScale(), 20u) << "two sub-folders";
    request = Open(m_dir.Path(), selection);
    EXPECT_EQ(request.param2, 20u);

    CCtrlItem choose{ctrl::kComtradeRecord, 0, 0, platform::Utf8ToWide(items[1].path)};
    wave.seen.clear();
    m_model.OpenData(&choose);
    ASSERT_EQ(wave.seen.size(), 1u);
    EXPECT_EQ(wave.seen[0].first, 0x010u);
    CComtradeDataManager sink;
    EXPECT_EQ(m_model.GetData(0, 0, 0, 0, 1, reinterpret_cast<QueryWord>(&sink)), 1);
    EXPECT_EQ(sink.GetSeries().size(), 6400u);
    BasicInfo info;
    ASSERT_EQ(m_model.QueryBasicInfo(&info), 1);
    EXPECT_EQ(info.value3, (100 - 20 - 30) * 20) << "EWL and BWL of the folder";
    EXPECT_EQ(info.phaseMask, 15u);

    CCtrlItem close{ctrl::kCloseAll, 0, 0, L""};
    m_model.OpenData(&close);
    EXPECT_TRUE(m_model.GetRoot().empty());
    EXPECT_EQ(list.seen.back().first, 0x200u);
    EXPECT_EQ(m_model.GetData(0, 0, 0, 0, 1, reinterpret_cast<QueryWord>(&sink)), 0);
}

TEST_F(ComtradeModelTest, ListingFollowsTheNamePatternAndTheTimeRange)
{
    gen::ComtradeOptions options;
    options.samples = 64;
    ASSERT_EQ(gen::WriteComtradeFolder(m_dir.Path(), options, {3}).size(), 3u);  // 10:15:30, :31, :32
    const std::string cfg = gen::ComtradeCfgBytes(options);
    for (const char* name : {"AB_20230405_101540_123.cfg", "20230405_101541_000.CFG", "X_AB_20230405_101542_000.CFG",
                             "AB_2023040_101543_000.CFG", "AB_20230405_1015x4_000.CFG", "AB_20230405_101545_000.DAT"}) {
        m_dir.Write(std::string("COMTRADE/001/") + name, cfg);
    }
    m_dir.Write("COMTRADE/readme.CFG", cfg);  // not in a sub-folder

    struct Case {
        const char* name;
        int from, to;
        std::vector<int> seconds;
    };
    const Case cases[] = {
        {"everything", 0, 59, {30, 31, 32, 40, 42}},
        {"from the second record", 31, 59, {31, 32, 40, 42}},
        {"up to exactly a record", 0, 31, {30, 31}},
        {"nothing in range", 50, 59, {}},
    };
    for (const Case& c : cases) {
        auto selection = Selection(Seconds(c.from), Seconds(c.to));
        Open(m_dir.Path(), selection);
        std::vector<int> seconds;
        for (const CComtradeListItem& item : List()) {
            seconds.push_back(static_cast<int>(item.time.m_seconds - Seconds(0)));
        }
        std::sort(seconds.begin(), seconds.end());
        EXPECT_EQ(seconds, c.seconds) << c.name;
    }
    EXPECT_EQ(m_model.GetScanScale(), 10u) << "one sub-folder";
}

// A record whose ".CFG" cannot be read (a folder, a pipe or a link to nothing in its
// place) is listed all the same, with why, and the model names it; the records
// beside it are listed and served as before.
TEST_F(ComtradeModelTest, ARecordThatCannotBeReadIsListedAndNamed)
{
    gen::ComtradeOptions options;
    options.samples = 64;
    const auto written = gen::WriteComtradeFolder(m_dir.Path(), options, {3});
    ASSERT_EQ(written.size(), 3u);
    const fs::path cfg = m_dir.Path() / platform::ToPath(written[1].substr(1));
    auto selection = Selection(Seconds(0), Seconds(59));
    for (const terminaltest::InPlace& in : terminaltest::kUnreadableInPlace) {
        SCOPED_TRACE(in.name);
        terminaltest::PutInPlace(cfg, in);
        Open(m_dir.Path(), selection);
        const auto items = List();
        ASSERT_EQ(items.size(), 3u);
        const ComtradeRecordStatus unreadable = ComtradeRecordStatus::Unreadable({cfg, in.error});
        EXPECT_TRUE(items[0].Status().IsRead());
        EXPECT_EQ(items[1].path, written[1]);
        EXPECT_EQ(items[1].Status(), unreadable);
        EXPECT_TRUE(items[2].Status().IsRead());
        EXPECT_EQ(m_model.GetRecordFaults(), std::vector<ComtradeRecordStatus>{unreadable});

        CCtrlItem choose{ctrl::kComtradeRecord, 0, 0, platform::Utf8ToWide(items[2].path)};
        m_model.OpenData(&choose);
        CComtradeDataManager sink;
        EXPECT_EQ(m_model.GetData(0, 0, 0, 0, 1, reinterpret_cast<QueryWord>(&sink)), 1);
        EXPECT_EQ(sink.GetSeries().size(), 64u);
    }
    CCtrlItem close{ctrl::kCloseAll, 0, 0, L""};
    m_model.OpenData(&close);
    EXPECT_TRUE(m_model.GetRecordFaults().empty());
}

// A ".CFG" the user may not read: listed with why, and named. As a user whom the
// permission bits stop, in a process of its own.
using ComtradeModelDeathTest = ComtradeModelTest;
TEST_F(ComtradeModelDeathTest, ARecordThatMayNotBeReadIsListedAndNamed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    gen::ComtradeOptions options;
    options.samples = 64;
    const auto written = gen::WriteComtradeFolder(m_dir.Path(), options, {2});
    ASSERT_EQ(written.size(), 2u);
    const fs::path cfg = m_dir.Path() / platform::ToPath(written[0].substr(1));
    testsupport::DenyReading(m_dir.Path(), cfg);
    const std::vector<ComtradeRecordStatus> refused{ComtradeRecordStatus::Unreadable({cfg, EACCES})};
    EXPECT_EXIT(
        {
            if (!testsupport::BecomeUserWithoutRights()) {
                ::_exit(2);
            }
            auto selection = Selection(Seconds(0), Seconds(59));
            Open(m_dir.Path(), selection);
            const auto items = List();
            const bool named = m_model.GetRecordFaults() == refused;
            ::_exit(items.size() == 2 && items[0].Status() == refused[0] && items[1].Status().IsRead() && named ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A sub-folder of records the user may not list: named with the system's why after
// the open and to the reports, the records of the others listed and read as before.
TEST_F(ComtradeModelDeathTest, ASubFolderThatMayNotBeListedIsNamed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    gen::ComtradeOptions options;
    options.samples = 64;
    ASSERT_EQ(gen::WriteComtradeFolder(m_dir.Path(), options, {2, 1}).size(), 3u);
    const fs::path sub = m_dir.Path() / "COMTRADE" / "002";
    testsupport::DenyReading(m_dir.Path(), sub);
    const UnreadableFile refused{sub, EACCES};
    EXPECT_EXIT(
        {
            if (!testsupport::BecomeUserWithoutRights()) {
                ::_exit(2);
            }
            auto selection = Selection(Seconds(0), Seconds(59));
            Open(m_dir.Path(), selection);
            const bool named = m_model.GetRecordFaults() == std::vector{ComtradeRecordStatus::Unreadable(refused)};
            const CComtradeEventStore::Records records =
                m_model.GetEventStore().Figures(m_dir.Path(), Seconds(0), Seconds(59));
            const bool told = records.unlisted == std::vector{refused} && records.figures.size() == 2 &&
                              records.figures[0].Read() && records.figures[1].Read();
            ::_exit(List().size() == 2 && named && told ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A record whose data file (or configuration) cannot be read is named, with why, by
// the listing (which opens each data file without mapping it) and when it is chosen;
// one chosen after it that reads well names none.
TEST_F(ComtradeModelTest, AChosenRecordWhoseFileCannotBeReadIsNamed)
{
    gen::ComtradeOptions options;
    options.samples = 64;
    const auto written = gen::WriteComtradeFolder(m_dir.Path(), options, {2});
    ASSERT_EQ(written.size(), 2u);
    const fs::path cfg = m_dir.Path() / platform::ToPath(written[0].substr(1));
    const fs::path dat = fs::path(cfg).replace_extension(".DAT");
    auto selection = Selection(Seconds(0), Seconds(59));
    for (const fs::path& file : {dat, cfg}) {
        for (const terminaltest::InPlace& in : terminaltest::kUnreadableInPlace) {
            SCOPED_TRACE(platform::PathToUtf8(file.filename()) + " " + in.name);
            gen::WriteComtradeFolder(m_dir.Path(), options, {2});
            terminaltest::PutInPlace(file, in);
            Open(m_dir.Path(), selection);
            const auto items = List();
            ASSERT_EQ(items.size(), 2u);
            const ComtradeRecordStatus unreadable = ComtradeRecordStatus::Unreadable({file, in.error});
            EXPECT_EQ(items[0].Status(), unreadable);
            EXPECT_EQ(m_model.GetRecordFaults(), std::vector<ComtradeRecordStatus>{unreadable});

            CCtrlItem choose{ctrl::kComtradeRecord, 0, 0, platform::Utf8ToWide(items[0].path)};
            m_model.OpenData(&choose);
            EXPECT_EQ(m_model.GetRecordStatus(), unreadable);
            CComtradeDataManager sink;
            EXPECT_EQ(m_model.GetData(0, 0, 0, 0, 1, reinterpret_cast<QueryWord>(&sink)), 0);
            EXPECT_EQ(m_model.GetRecordStatus(), unreadable) << "as the reading found it";

            CCtrlItem other{ctrl::kComtradeRecord, 0, 0, platform::Utf8ToWide(items[1].path)};
            m_model.OpenData(&other);
            EXPECT_TRUE(m_model.GetRecordStatus().IsRead());
            EXPECT_EQ(m_model.GetData(0, 0, 0, 0, 1, reinterpret_cast<QueryWord>(&sink)), 1);
            m_model.OpenData(&choose);
            ASSERT_FALSE(m_model.GetRecordStatus().IsRead());
            CCtrlItem close{ctrl::kCloseAll, 0, 0, L""};
            m_model.OpenData(&close);
            EXPECT_TRUE(m_model.GetRecordStatus().IsRead());
            EXPECT_TRUE(m_model.GetRecordFaults().empty());
            fs::remove_all(file);
        }
    }
}

// The sample's records with the generator's damaged ones beside them: every record is
// listed, each damaged one (or one read without its side file's event kind) with why, as a look at it alone finds it; the box after the
// load names them in the order listed. A record whose data file goes after the open is
// named when it is chosen, and from then on with the others.
TEST_F(ComtradeModelTest, DamagedRecordsAreListedAndNamedWithWhy)
{
    ASSERT_TRUE(gen::WriteDescriptionFiles(m_dir.Path(), gen::DescriptionFiles{}));
    ASSERT_TRUE(gen::WriteSampleComtrade(m_dir.Path()));
    const std::vector<fs::path> damaged = gen::WriteSampleDamagedComtrade(m_dir.Path());
    ASSERT_EQ(damaged.size(), gen::SampleDamagedRecords().size());
    auto selection = Selection(CZVTimeStamp(2026, 11, 2, 0, 0, 0, 0).m_seconds,
                               CZVTimeStamp(2026, 11, 5, 0, 0, 0, 0).m_seconds);
    Open(m_dir.Path(), selection);
    const auto items = List();
    ASSERT_EQ(items.size(), 3 + damaged.size());
    std::vector<ComtradeRecordStatus> expected;
    for (const fs::path& cfg : damaged) {
        expected.push_back(CK7700ComtradeAnalysis::CheckRecord(cfg));
        EXPECT_TRUE(expected.back().HasWords()) << platform::PathToUtf8(cfg);
        const auto listed = std::find_if(items.begin(), items.end(), [&](const CComtradeListItem& item) {
            return m_dir.Path() / platform::ToPath(item.path.substr(1)) == cfg;
        });
        ASSERT_NE(listed, items.end()) << platform::PathToUtf8(cfg);
        EXPECT_EQ(listed->Status(), expected.back()) << platform::PathToUtf8(cfg);
        EXPECT_EQ(listed->kind, expected.back().sideFile == ComtradeSideFile::Read ? 2 : -1)
            << "the side file's event kind, a dip, where it gives one";
    }
    EXPECT_EQ(m_model.GetRecordFaults(), expected);

    // A whole record of the sample loses its data file after the open.
    const CComtradeListItem& whole = items[0];
    ASSERT_TRUE(whole.Status().IsRead());
    const fs::path cfg = m_dir.Path() / platform::ToPath(whole.path.substr(1));
    fs::remove(fs::path(cfg).replace_extension(".DAT"));
    CCtrlItem choose{ctrl::kComtradeRecord, 0, 0, platform::Utf8ToWide(whole.path)};
    m_model.OpenData(&choose);
    const ComtradeRecordStatus gone = ComtradeRecordStatus::Damaged(cfg, ComtradeDamage::DataMissing);
    EXPECT_EQ(m_model.GetRecordStatus(), gone);
    CComtradeDataManager sink;
    EXPECT_EQ(m_model.GetData(0, 0, 0, 0, 1, reinterpret_cast<QueryWord>(&sink)), 0);
    EXPECT_EQ(sink.GetSeries().size(), 0u);
    const std::vector<ComtradeRecordStatus> faults = m_model.GetRecordFaults();
    EXPECT_EQ(faults.size(), expected.size() + 1);
    EXPECT_NE(std::find(faults.begin(), faults.end(), gone), faults.end());
}

// A damaged record is met again and again after the open looked at it (chosen in the
// list, read by a view, by the read-ahead, by a report), yet its fault is one line in
// the log for each open.
TEST_F(ComtradeModelTest, EachFaultIsOneLineInTheLogForEachOpen)
{
    ASSERT_TRUE(gen::WriteDescriptionFiles(m_dir.Path(), gen::DescriptionFiles{}));
    ASSERT_TRUE(gen::WriteSampleComtrade(m_dir.Path()));
    const std::vector<fs::path> damaged = gen::WriteSampleDamagedComtrade(m_dir.Path());
    ASSERT_FALSE(damaged.empty());
    auto selection = Selection(CZVTimeStamp(2026, 11, 2, 0, 0, 0, 0).m_seconds,
                               CZVTimeStamp(2026, 11, 5, 0, 0, 0, 0).m_seconds);
    terminaltest::LogWatch log;
    for (int open = 1; open <= 2; ++open) {
        Open(m_dir.Path(), selection);
        for (int round = 0; round < 3; ++round) {
            for (const CComtradeListItem& item : List()) {
                CCtrlItem choose{ctrl::kComtradeRecord, 0, 0, platform::Utf8ToWide(item.path)};
                m_model.OpenData(&choose);
                CComtradeDataManager sink;
                m_model.GetData(0, 0, 0, 0, 1, reinterpret_cast<QueryWord>(&sink));
            }
            for (const fs::path& cfg : damaged) {
                CK7700ComtradeAnalysis reader;
                reader.LoadFile(platform::FromPath(cfg), 0);
            }
        }
        // The lines that name each record's files ("<folder>/<name>.DAT" and so on).
        std::istringstream lines(log.NewText());
        std::map<std::string, int> named;
        for (std::string line; std::getline(lines, line);) {
            for (const fs::path& cfg : damaged) {
                named[cfg.string()] += line.find((cfg.parent_path() / cfg.stem()).string() + ".") != std::string::npos;
            }
        }
        for (const fs::path& cfg : damaged) {
            EXPECT_EQ(named[cfg.string()], open) << "open " << open << ": " << cfg.string();
        }
    }
}

TEST_F(ComtradeModelTest, RecordsBelowAFolderNamedInAnotherCaseAreListedAndServed)
{
    ASSERT_TRUE(gen::WriteDescriptionFiles(m_dir.Path(), gen::DescriptionFiles{}));
    gen::ComtradeOptions options;
    options.samples = 64;
    const std::string name = gen::ComtradeRecordName("TR", options.first);
    ASSERT_TRUE(gen::WriteComtradeRecord(m_dir / "Comtrade" / "001" / name, options));
    auto selection = Selection(Seconds(0), Seconds(59));
    Open(m_dir.Path(), selection);
    const auto items = List();
    ASSERT_EQ(items.size(), 1u);
    CCtrlItem choose{ctrl::kComtradeRecord, 0, 0, platform::Utf8ToWide(items[0].path)};
    m_model.OpenData(&choose);
    CComtradeDataManager sink;
    EXPECT_EQ(m_model.GetData(0, 0, 0, 0, 1, reinterpret_cast<QueryWord>(&sink)), 1) << items[0].path;
    EXPECT_EQ(sink.GetSeries().size(), 64u);
}

TEST_F(ComtradeModelTest, PhasesOutsideTheWiringAreNotServed)
{
    gen::DescriptionFiles files;
    files.recordSet.category = 3;  // three-phase three-wire: no N
    files.recordSet.subConnectType = 1;
    gen::ComtradeOptions options;
    options.samples = 64;
    const auto written = gen::WriteComtradeFolder(m_dir.Path(), options, {1}, files);
    auto selection = Selection(Seconds(0), Seconds(59));
    Open(m_dir.Path(), selection);
    CCtrlItem choose{ctrl::kComtradeRecord, 0, 0, platform::Utf8ToWide(written[0])};
    m_model.OpenData(&choose);
    struct Case {
        QueryWord phase;
        int result;
    };
    for (const Case& c : {Case{0, 1}, Case{2, 1}, Case{3, 0}, Case{4, 1}}) {
        CComtradeDataManager sink;
        EXPECT_EQ(m_model.GetData(c.phase, 0, 0, 0, 4, reinterpret_cast<QueryWord>(&sink)), c.result)
            << "phase " << c.phase;
    }
    CCtrlItem missing{ctrl::kComtradeRecord, 0, 0, L"/COMTRADE/001/none.CFG"};
    m_model.OpenData(&missing);
    CComtradeDataManager sink;
    EXPECT_EQ(m_model.GetData(0, 0, 0, 0, 1, reinterpret_cast<QueryWord>(&sink)), 0);
}

// The records the model lists.
std::vector<CComtradeListItem> Listed(CComtradeModel& model)
{
    RecordList list;
    model.GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(static_cast<IZVDataManager*>(&list)));
    return list.items;
}

// The folder of each record listed, in order.
std::vector<std::string> FoldersListed(CComtradeModel& model)
{
    RecordList list;
    model.GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(static_cast<IZVDataManager*>(&list)));
    std::vector<std::string> folders;
    for (const CComtradeListItem& item : list.items) {
        folders.push_back(fs::path(item.path).parent_path().filename().string());
    }
    return folders;
}

// Asks the model to follow the folder (as the window does now and then; a look may
// catch a change half made, the next one the rest) until the records listed are in
// the folders given, in order, or some seconds passed.
void FollowUntilListedIn(CComtradeModel& model, const std::vector<std::string>& folders)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (FoldersListed(model) != folders && std::chrono::steady_clock::now() < giveUp) {
        model.FollowFolder();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The list follows the open folder: a sub-folder renamed, copied or removed while it
// is open is seen through the listing's watch, and the listing holds the records where
// they are now, the chosen record chosen at its new place; the reports count those
// very records, once each, and name none as missing. Nothing is looked at again while
// nothing changes.
TEST_F(ComtradeModelTest, TheListFollowsTheFolderWhileItIsOpen)
{
    gen::ComtradeOptions options;
    options.samples = 64;
    struct Case {
        const char* name;
        std::function<void(const fs::path& comtrade)> change;
        std::vector<std::string> folders;  // of the records listed after, in order: 001 holds :30-:32, 002 :33-:34
        std::string chosenFolder;          // the folder of the record chosen (:31) after
    };
    const Case cases[] = {
        {"a sub-folder renamed", [](const fs::path& c) { fs::rename(c / "001", c / "009"); },
         {"002", "002", "009", "009", "009"}, "009"},
        {"a sub-folder copied", [](const fs::path& c) { fs::copy(c / "001", c / "003"); },
         {"001", "001", "001", "002", "002", "003", "003", "003"}, "001"},
        {"a sub-folder removed", [](const fs::path& c) { fs::remove_all(c / "002"); }, {"001", "001", "001"}, "001"},
        {"the chosen record's folder moved out of the folder and another in",
         [](const fs::path& c) {
             fs::rename(c / "001", c.parent_path() / "001 kept");
             fs::copy(c / "002", c / "000");
         },
         {"000", "000", "002", "002"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const auto written = gen::WriteComtradeFolder(dir.Path(), options, {3, 2});
        ASSERT_EQ(written.size(), 5u);
        CComtradeModel model;
        model.CreateAnalysis(0);
        Events list;
        model.Attach(&list, 0x242 | ctrl::kComtradeListFollowed);
        auto selection = Selection(Seconds(0), Seconds(59));
        CCtrlItem open{ctrl::kOpenComtrade, reinterpret_cast<std::uintptr_t>(selection.data()), 0, Wide(dir.Path())};
        model.OpenData(&open);
        CCtrlItem choose{ctrl::kComtradeRecord, 0, 0, platform::Utf8ToWide(written[1])};
        model.OpenData(&choose);
        ASSERT_TRUE(model.GetRecordStatus().IsRead());
        for (int look = 0; look < 3; ++look) {
            EXPECT_FALSE(model.FollowFolder()) << "nothing changed";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_FALSE(model.FollowFolder());

        c.change(dir.Path() / "COMTRADE");
        FollowUntilListedIn(model, c.folders);
        ASSERT_EQ(FoldersListed(model), c.folders);
        EXPECT_EQ(list.seen.back().first, ctrl::kComtradeListFollowed);

        RecordList after;
        model.GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(static_cast<IZVDataManager*>(&after)));
        const CComtradeEventStore::Records figures =
            model.GetEventStore().Figures(dir.Path(), Seconds(0), Seconds(59));
        ASSERT_EQ(figures.figures.size(), after.items.size()) << "the reports count what the list shows";
        for (std::size_t i = 0; i < after.items.size(); ++i) {
            const CComtradeListItem& item = after.items[i];
            const std::string row = "record " + std::to_string(i);
            EXPECT_TRUE(item.Status().IsRead()) << row << ": " << ::testing::PrintToString(item.Status());
            EXPECT_EQ(figures.figures[i].record.lexically_normal(),
                      (dir.Path() / fs::path(item.path).relative_path()).lexically_normal())
                << row;
            EXPECT_TRUE(figures.figures[i].Read()) << row;
        }
        const fs::path chosen = platform::ToPath(model.GetCurrentPath().substr(model.GetRoot().size()));
        if (c.chosenFolder.empty()) {
            EXPECT_EQ(chosen.parent_path().filename(), "001") << "gone: chosen where it was";
        } else {
            EXPECT_EQ(chosen.parent_path().filename(), c.chosenFolder);
            EXPECT_EQ(chosen.filename(), fs::path(written[1]).filename());
            EXPECT_TRUE(model.GetRecordStatus().IsRead()) << ::testing::PrintToString(model.GetRecordStatus());
        }
    }
}

// A record chosen after its folder was renamed, before the list followed: found where
// it is now and read there, never named as a file that does not exist.
TEST_F(ComtradeModelTest, ARecordChosenAfterItsFolderMovedIsFoundWhereItIsNow)
{
    gen::ComtradeOptions options;
    options.samples = 640;
    const auto written = gen::WriteComtradeFolder(m_dir.Path(), options, {2, 1});
    auto selection = Selection(Seconds(0), Seconds(59));
    Open(m_dir.Path(), selection);
    fs::rename(m_dir.Path() / "COMTRADE" / "001", m_dir.Path() / "COMTRADE" / "005");

    CCtrlItem choose{ctrl::kComtradeRecord, 0, 0, platform::Utf8ToWide(written[1])};
    m_model.OpenData(&choose);
    EXPECT_TRUE(m_model.GetRecordStatus().IsRead()) << ::testing::PrintToString(m_model.GetRecordStatus());
    const fs::path now = fs::path("/COMTRADE/005") / fs::path(written[1]).filename();
    EXPECT_EQ(m_model.GetCurrentPath(), m_model.GetRoot() + platform::FromPath(now));
    CComtradeDataManager sink;
    EXPECT_EQ(m_model.GetData(0, 0, 0, 0, 1, reinterpret_cast<QueryWord>(&sink)), 1);
    EXPECT_EQ(sink.GetSeries().size(), 640u);

    // The list follows and shows it there, still chosen.
    FollowUntilListedIn(m_model, {"002", "005", "005"});
    const auto items = List();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].path, platform::PathToUtf8(fs::path("/COMTRADE/005") / fs::path(written[0]).filename()));
    EXPECT_EQ(items[2].path, platform::PathToUtf8(now));
    EXPECT_EQ(m_model.GetCurrentPath(), m_model.GetRoot() + platform::FromPath(now));
}

// The folder changed again and again while the list follows it, the look running on
// its own thread while a sub-folder is copied, renamed and removed under it: once the
// changes end, the list holds the folder as it is, every record read.
TEST_F(ComtradeModelTest, AFolderChangedWhileTheListFollowsItEndsListedAsItIs)
{
    gen::ComtradeOptions options;
    options.samples = 64;
    ASSERT_EQ(gen::WriteComtradeFolder(m_dir.Path(), options, {40, 40}).size(), 80u);
    auto selection = Selection(Seconds(0), Seconds(600));
    Open(m_dir.Path(), selection);
    const fs::path comtrade = m_dir.Path() / "COMTRADE";
    std::atomic<bool> changing{true};
    std::thread changes([&] {
        for (int round = 0; round < 6; ++round) {
            fs::copy(comtrade / "001", comtrade / "copy");
            fs::rename(comtrade / "copy", comtrade / "moved");
            fs::remove_all(comtrade / "moved");
        }
        fs::rename(comtrade / "002", comtrade / "007");
        changing = false;
    });
    while (changing.load()) {
        m_model.FollowFolder();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    changes.join();
    // The looks that follow catch up with the last changes.
    std::vector<std::string> asItIs(40, "001");
    asItIs.resize(80, "007");
    FollowUntilListedIn(m_model, asItIs);
    const auto items = List();
    ASSERT_EQ(items.size(), 80u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(fs::path(items[i].path).parent_path().filename(), i < 40 ? "001" : "007")
            << "record " << i;
        EXPECT_TRUE(items[i].Status().IsRead()) << "record " << i;
    }
}

// The files of a record: its configuration and the files of its name beside it.
void RemoveRecordFiles(const fs::path& configuration)
{
    for (const char* extension : {".CFG", ".DAT", ".INF"}) {
        fs::remove(fs::path(configuration).replace_extension(extension));
    }
}

// Asks the model to follow the folder until `done` holds, or some seconds passed.
void FollowUntil(CComtradeModel& model, const std::function<bool()>& done)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
        model.FollowFolder();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A record shown and then gone from the folder (removed, or its sub-folder moved out
// of the folder) is no lost data: the list follows without it, the reports count the
// records there now and no loss is noted. The record chosen when it went is served no
// more and the views hear so; chosen again once it is back, it is read afresh. A
// record whose data file alone went is lost data, as before.
TEST_F(ComtradeModelTest, ARecordShownAndGoneFromTheFolderIsNoLoss)
{
    gen::ComtradeOptions options;
    options.samples = 64;
    struct Case {
        const char* name;
        int shownBefore;  // a record shown before the one chosen (-1: none)
        std::function<void(const fs::path& folder, const std::string& chosen, const std::string& before)> change;
        std::vector<std::string> folders;  // of the records listed after; 001 holds :30-:32, 002 :33-:34
        bool gone;                         // the chosen record is gone
        bool lost;                         // a loss is noted (of the chosen record's data file)
    };
    const Case cases[] = {
        {"the chosen record removed", -1,
         [](const fs::path& f, const std::string& chosen, const std::string&) { RemoveRecordFiles(f / chosen.substr(1)); },
         {"001", "001", "002", "002"}, true, false},
        {"the chosen record's sub-folder moved out of the folder", -1,
         [](const fs::path& f, const std::string&, const std::string&) {
             fs::rename(f / "COMTRADE" / "001", f / "001 kept");
         },
         {"002", "002"}, true, false},
        {"a record shown before removed", 3,
         [](const fs::path& f, const std::string&, const std::string& before) { RemoveRecordFiles(f / before.substr(1)); },
         {"001", "001", "001", "002"}, false, false},
        {"the chosen record's data file removed", -1,
         [](const fs::path& f, const std::string& chosen, const std::string&) {
             fs::remove(fs::path(f / chosen.substr(1)).replace_extension(".DAT"));
         },
         {"001", "001", "001", "002", "002"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const auto written = gen::WriteComtradeFolder(dir.Path(), options, {3, 2});
        ASSERT_EQ(written.size(), 5u);
        CDataLoss::Instance().Forget();
        CComtradeModel model;
        model.CreateAnalysis(0);
        Events panes;
        model.Attach(&panes, 0x212 | ctrl::kComtradeRecordGone);
        auto selection = Selection(Seconds(0), Seconds(59));
        CCtrlItem open{ctrl::kOpenComtrade, reinterpret_cast<std::uintptr_t>(selection.data()), 0, Wide(dir.Path())};
        model.OpenData(&open);
        CComtradeDataManager sink;
        const std::string before = c.shownBefore >= 0 ? written[static_cast<std::size_t>(c.shownBefore)] : "";
        for (const std::string& record : {before, written[1]}) {
            if (!record.empty()) {
                CCtrlItem choose{ctrl::kComtradeRecord, 0, 0, platform::Utf8ToWide(record)};
                model.OpenData(&choose);
                ASSERT_EQ(model.GetData(0, 0, 0, 0, 1, reinterpret_cast<QueryWord>(&sink)), 1) << "shown";
            }
        }
        panes.seen.clear();

        c.change(dir.Path(), written[1], before);
        if (c.lost) {
            // Listed still, as damaged: its sub-folder listed again.
            FollowUntil(model, [&] {
                const std::vector<CComtradeListItem> listed = Listed(model);
                return listed.size() == 5 && !listed[1].Status().IsRead();
            });
        }
        FollowUntilListedIn(model, c.folders);
        ASSERT_EQ(FoldersListed(model), c.folders);
        EXPECT_EQ(model.IsChosenRecordGone(), c.gone);
        const std::vector<std::pair<std::uint32_t, std::uintptr_t>> heard =
            c.gone ? std::vector<std::pair<std::uint32_t, std::uintptr_t>>{{ctrl::kComtradeRecordGone, 0}}
                   : std::vector<std::pair<std::uint32_t, std::uintptr_t>>{};
        EXPECT_EQ(panes.seen, heard);
        if (c.gone) {
            EXPECT_EQ(model.GetData(0, 0, 0, 0, 1, reinterpret_cast<QueryWord>(&sink)), 0) << "served no more";
        }
        const std::optional<fs::path> lost = CDataLoss::Instance().CheckNow();
        if (c.lost) {
            ASSERT_TRUE(lost.has_value());
            EXPECT_EQ(lost->filename(), fs::path(written[1]).replace_extension(".DAT").filename());
        } else {
            EXPECT_FALSE(lost.has_value()) << (lost ? lost->string() : "");
        }
        const CComtradeEventStore::Records figures = model.GetEventStore().Figures(dir.Path(), Seconds(0), Seconds(59));
        EXPECT_EQ(figures.figures.size(), c.folders.size()) << "the reports count the records listed";
    }
    CDataLoss::Instance().Forget();
}

// The chosen record removed and put back where it was: shown again, read afresh.
TEST_F(ComtradeModelTest, AChosenRecordGoneAndBackIsShownAgain)
{
    gen::ComtradeOptions options;
    options.samples = 64;
    const auto written = gen::WriteComtradeFolder(m_dir.Path(), options, {3});
    CDataLoss::Instance().Forget();
    Events panes;
    m_model.Attach(&panes, 0x212 | ctrl::kComtradeRecordGone);
    auto selection = Selection(Seconds(0), Seconds(59));
    Open(m_dir.Path(), selection);
    CCtrlItem choose{ctrl::kComtradeRecord, 0, 0, platform::Utf8ToWide(written[1])};
    m_model.OpenData(&choose);
    CComtradeDataManager sink;
    ASSERT_EQ(m_model.GetData(0, 0, 0, 0, 1, reinterpret_cast<QueryWord>(&sink)), 1);
    const fs::path kept = m_dir.Path() / "kept";
    fs::create_directory(kept);
    const fs::path configuration = m_dir.Path() / written[1].substr(1);
    for (const char* extension : {".CFG", ".DAT", ".INF"}) {
        const fs::path file = fs::path(configuration).replace_extension(extension);
        fs::rename(file, kept / file.filename());
    }
    FollowUntilListedIn(m_model, {"001", "001"});
    ASSERT_TRUE(m_model.IsChosenRecordGone());
    panes.seen.clear();

    for (const char* extension : {".CFG", ".DAT", ".INF"}) {
        const fs::path file = fs::path(configuration).replace_extension(extension);
        fs::rename(kept / file.filename(), file);
    }
    FollowUntilListedIn(m_model, {"001", "001", "001"});
    EXPECT_FALSE(m_model.IsChosenRecordGone());
    ASSERT_FALSE(panes.seen.empty());
    EXPECT_EQ(panes.seen.back().first, ctrl::kComtradeRecord);
    CComtradeDataManager again;
    EXPECT_EQ(m_model.GetData(0, 0, 0, 0, 1, reinterpret_cast<QueryWord>(&again)), 1);
    EXPECT_EQ(again.GetSeries().size(), 64u);
    EXPECT_FALSE(CDataLoss::Instance().CheckNow().has_value());
}

TEST(ComtradeRecordFilter, TakesRecordsOfTheSpanBothEndsIncluded)
{
    const std::int64_t start = CZVTimeStamp(2023, 4, 5, 10, 0, 0, 0).m_seconds;
    const std::int64_t end = CZVTimeStamp(2023, 4, 5, 11, 0, 0, 0).m_seconds;
    auto filter = [&](const std::wstring& name) {
        const auto s = static_cast<std::uint64_t>(start);
        const auto e = static_cast<std::uint64_t>(end);
        return CComtradeModel::RecordFileFilter(static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(s >> 32),
                                                static_cast<std::uint32_t>(e), static_cast<std::uint32_t>(e >> 32),
                                                name);
    };
    struct Case {
        const wchar_t* name;
        int taken;
    };
    for (const Case c : {Case{L"COMTRADE/001/TR_20230405_100000_000", 1}, Case{L"COMTRADE\\002\\TR_20230405_110000_999", 1},
                         Case{L"TR_20230405_103000_500", 1}, Case{L"COMTRADE/001/TR_20230405_095959_999", 0},
                         Case{L"COMTRADE/001/TR_20230405_110001_000", 0}, Case{L"COMTRADE/001/notes", 0},
                         Case{L"COMTRADE/001/TR_2023-04-05_100000_000", 0},
                         // Times that do not exist, which the calendar would carry into the span.
                         Case{L"COMTRADE/001/TR_20230404_340000_000", 0}, Case{L"COMTRADE/001/TR_20230405_106000_000", 0}}) {
        EXPECT_EQ(filter(c.name), c.taken) << platform::WideToUtf8(c.name);
    }
}

}  // namespace
