// A spreadsheet report killed while it writes (a user's kill -9, a power cut of the
// process): the report's folder holds the run before whole, its workbooks and every
// picture as they were, never some pictures of the killed run over those of the run
// before; a run that ends appears whole, and the killed runs leave nothing behind.
// Each kill is a real child process killed at a write or a rename below the output
// folder. A run that SIGTERM ends leaves the run before whole too, and its stage goes
// before the process does, and is not made again by a writer that starts meanwhile.

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <sys/wait.h>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ExcelReportSupport.h"
#include "export/ExcelReporter.h"
#include "platform/base/Encoding.h"
#include "platform/base/LocalTime.h"
#include "platform/base/StagedPath.h"
#include "platform/base/TerminationCleanup.h"
#include "report/ImageReporter.h"
#include "report/ReportConfig.h"
#include "report/ReportJob.h"
#include "report/ReportRequest.h"
#include "terminal/CtrlItem.h"
#include "terminal/GlobalModel.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/WriteFault.h"
#include "tools/gen/StatisticFolder.h"

namespace {

namespace fs = std::filesystem;

// The statistic items the workbook reads, and the negative voltage peaks.
std::vector<std::uint32_t> ReportItems()
{
    std::vector<std::uint32_t> items = exporttest::ReportItems();
    items.insert(items.begin() + 1, 4);
    return items;
}

// Generated data of `records` one-minute records, opened as the main frame opens
// them: two runs on data of different lengths draw different pictures.
struct Data {
    testsupport::TempDir dir;
    CGlobalModel model;
    BasicInfo record;

    explicit Data(std::uint32_t records)
    {
        gen::StatisticFolderOptions options;
        options.items = ReportItems();
        options.records = records;
        options.realisticValues = true;
        EXPECT_TRUE(gen::WriteStatisticFolder(dir / "K7700_0301", options));
        const std::int64_t end = *platform::FromLocalTime(2026, 3, 1, 0, 0, 0) + 60 * records;
        std::array<std::uint32_t, 14> query = {0, 0, records, 0, records, 0, 0, 0, 0, 0,
                                               static_cast<std::uint32_t>(end),
                                               static_cast<std::uint32_t>(static_cast<std::uint64_t>(end) >> 32), 0, 0};
        CCtrlItem request{ctrl::kOpenStatistic, reinterpret_cast<std::uintptr_t>(query.data()), 100,
                          platform::FromPath(dir / "K7700_0301")};
        model.OpenData(&request);
        EXPECT_EQ(model.QueryBasicInfo(&record), 1);
    }
};

// The spreadsheet report's two writers, as the program makes them.
class Workbook : public IReportWriter {
public:
    CBaseReporter& GetReporter() override { return reporter; }
    CExcelReporter reporter;
};

class Pictures : public IReportWriter {
public:
    CBaseReporter& GetReporter() override { return reporter; }
    void ApplyOptions() override { reporter.SetOptions(1, 0, 0); }
    ImageReporter reporter;
};

// The end of the process coming upon a run as one of its writers starts, after the
// run made its stage.
struct EndAtAWritersStart {
    enum class Writer { Workbook, Pictures } writer;
    std::atomic<bool> came{false};
};

// A writer upon whose start the end comes: the end removes what the process staged,
// from a thread of its own as the cleanup does, and from then on holds every
// StagingHold back, as for a process that ends now (the process here stays, so that
// what the writer does next shows).
class EndingAtItsStart : public IReportWriter {
public:
    EndingAtItsStart(IReportWriter& writer, std::atomic<bool>& came) : m_writer(writer), m_came(came) {}
    CBaseReporter& GetReporter() override { return m_writer.GetReporter(); }
    void ApplyOptions() override
    {
        std::thread(platform::RemoveStagedAtEnd).join();
        m_came = true;
        m_writer.ApplyOptions();
    }

private:
    IReportWriter& m_writer;
    std::atomic<bool>& m_came;
};

// The workbook and the trend pictures of the voltage's and the current's RMS values
// and of the negative voltage peaks, per phase, into the report folder below `output`.
ReportOutcome RunReport(Data& data, const fs::path& output, EndAtAWritersStart* end = nullptr)
{
    CReportConfig config;
    config.SetTrendPart(
        {CReportTrendItem("ZVTrendUrms"), CReportTrendItem("ZVTrendUpkMinus"), CReportTrendItem("ZVTrendIrms")});
    Workbook workbook;
    Pictures pictures;
    for (IReportWriter* writer : {static_cast<IReportWriter*>(&workbook), static_cast<IReportWriter*>(&pictures)}) {
        EXPECT_EQ(writer->GetReporter().Init(platform::FromPath(data.dir / "K7700_0301"), 3, &data.record, &config,
                                             &data.model, &data.model, &data.model, 0),
                  1);
    }
    ReportRequest request;
    request.outputPath = platform::FromPath(output / "K7700_0301_2026-03-01");
    request.workbook = true;
    request.trendPictures = 1;
    if (end == nullptr) {
        return RunSpreadsheetReport(request, &workbook, &pictures);
    }
    EndingAtItsStart endingWorkbook(workbook, end->came);
    EndingAtItsStart endingPictures(pictures, end->came);
    const bool atWorkbook = end->writer == EndAtAWritersStart::Writer::Workbook;
    return RunSpreadsheetReport(request, atWorkbook ? &endingWorkbook : static_cast<IReportWriter*>(&workbook),
                                atWorkbook ? static_cast<IReportWriter*>(&pictures) : &endingPictures);
}

// What a file holds: its size and a digest of its bytes.
struct Content {
    std::size_t size = 0;
    std::size_t digest = 0;
    bool operator==(const Content&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Content& content)
{
    return out << content.size << " bytes #" << std::hex << content.digest << std::dec;
}

// Every file of the folder by name.
std::map<std::string, Content> Files(const fs::path& folder)
{
    std::map<std::string, Content> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string bytes = testsupport::ReadAll(entry.path());
        files[platform::PathToUtf8(entry.path().filename())] = {bytes.size(), std::hash<std::string>{}(bytes)};
    }
    return files;
}

std::map<std::string, Content> PicturesOf(const std::map<std::string, Content>& files)
{
    std::map<std::string, Content> pictures;
    for (const auto& [name, content] : files) {
        if (name.ends_with(".png")) {
            pictures[name] = content;
        }
    }
    return pictures;
}

std::uint64_t Bytes(const std::map<std::string, Content>& files)
{
    std::uint64_t bytes = 0;
    for (const auto& [name, content] : files) {
        bytes += content.size;
    }
    return bytes;
}

// The folder after a report of 30 records, and the pictures of the next report, of
// 20 records, as that draws them into a folder of its own.
class SpreadsheetReportKill : public ::testing::Test {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "fast");
        ASSERT_TRUE(RunReport(before, output.Path()).success);
        old = Files(folder);
        ASSERT_GE(PicturesOf(old).size(), 8u);
        ASSERT_TRUE(RunReport(next, reference.Path()).success);
        fresh = PicturesOf(Files(reference / "K7700_0301_2026-03-01"));
        ASSERT_EQ(fresh.size(), PicturesOf(old).size());
        for (const auto& [name, content] : fresh) {
            ASSERT_NE(content, old.at(name)) << name << ": the two runs must draw apart";
        }
    }

    const exporttest::LanguageScope chinese{0};
    testsupport::TempDir output;
    const fs::path folder = output / "K7700_0301_2026-03-01";
    Data before{30};
    Data next{20};
    testsupport::TempDir reference;
    std::map<std::string, Content> old;
    std::map<std::string, Content> fresh;
};

TEST_F(SpreadsheetReportKill, AKilledRunLeavesTheRunBeforeWholeAndARunThatEndsAppearsWhole)
{
    // Killed at its first write, after about a quarter, a half and nearly all of its bytes.
    const std::uint64_t total = Bytes(Files(reference / "K7700_0301_2026-03-01"));
    for (const std::uint64_t written : {std::uint64_t{0}, total / 4, total / 2, total * 9 / 10}) {
        EXPECT_EXIT(
            {
                const testsupport::WriteFault kill(output.Path(), testsupport::WriteFault::Kind::Kill, written);
                RunReport(next, output.Path());
                std::_Exit(0);
            },
            ::testing::KilledBySignal(SIGKILL), "")
            << written << " bytes written";
        EXPECT_EQ(Files(folder), old) << "killed after " << written << " bytes: the folder is the run before's";
    }

    // The next run that ends: its pictures whole, beside the workbooks of both runs,
    // and nothing of the killed runs.
    ASSERT_TRUE(RunReport(next, output.Path()).success);
    const std::map<std::string, Content> now = Files(folder);
    EXPECT_EQ(PicturesOf(now), fresh);
    EXPECT_EQ(now.size(), old.size() + 1) << "one workbook more";
    EXPECT_EQ(Files(output.Path()).size(), 1u) << "the killed runs' stages are gone";
}

// Ended by SIGTERM (a user's kill, the end of the session) as it writes, early and
// late: the process removes its stage before it goes, and the folder holds the run
// before whole.
TEST_F(SpreadsheetReportKill, ARunEndedBySigtermLeavesTheRunBeforeAndNoStage)
{
    const std::uint64_t total = Bytes(Files(reference / "K7700_0301_2026-03-01"));
    for (const std::uint64_t written : {std::uint64_t{0}, total / 2, total * 9 / 10}) {
        EXPECT_EXIT(
            {
                platform::InstallTerminationCleanup();
                const testsupport::WriteFault end(output.Path(), testsupport::WriteFault::Kind::Terminate, written);
                RunReport(next, output.Path());
                std::_Exit(0);
            },
            ::testing::KilledBySignal(SIGTERM), "")
            << written << " bytes written";
        EXPECT_EQ(Files(folder), old) << "ended after " << written << " bytes: the folder is the run before's";
        EXPECT_EQ(Files(output.Path()).size(), 1u) << "ended after " << written << " bytes: its stage is gone";
    }
}

// The end comes after the run made its stage, as a writer starts (the workbook's, the
// first, or the pictures', after the workbook was written into the stage): the writer
// does not make the stage the end removed again, and nothing of the run stays beside
// the folder of the run before. The writer is held back for good; a folder it made
// again would be there within moments.
TEST_F(SpreadsheetReportKill, AnEndAsAWriterStartsLeavesNoStageMadeAgain)
{
    using Writer = EndAtAWritersStart::Writer;
    for (const auto& [writer, row] :
         {std::pair{Writer::Workbook, "the workbook's writer"}, std::pair{Writer::Pictures, "the pictures' writer"}}) {
        EXPECT_EXIT(
            {
                EndAtAWritersStart end{writer};
                std::thread([&] { RunReport(next, output.Path(), &end); }).detach();
                const bool ended = testsupport::WaitUntil([&] { return end.came.load(); });
                const bool stageMadeAgain = testsupport::WaitUntil(
                    [&] { return Files(output.Path()).size() > 1; }, std::chrono::seconds(3));
                std::_Exit(ended && !stageMadeAgain ? 7 : 1);
            },
            ::testing::ExitedWithCode(7), "")
            << "the end as " << row << " starts: its stage was made again";
        EXPECT_EQ(Files(folder), old) << row;
        EXPECT_EQ(Files(output.Path()).size(), 1u) << row << ": a stage stays";
    }
}

// Killed as its files move into the folder, at its first renames into it and a few
// pictures in (or, where it makes fewer renames, not at all): the folder holds the
// pictures of one run, whole, and the workbooks it held.
TEST_F(SpreadsheetReportKill, AKillWhileTheRunMovesInLeavesThePicturesOfOneRunWhole)
{
    const auto killedOrEnded = [](int status) {
        return (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
    };
    for (const unsigned renames : {0u, 1u, 2u, 3u, 5u}) {
        EXPECT_EXIT(
            {
                const testsupport::RenameKill kill(folder, renames);
                RunReport(next, output.Path());
                std::_Exit(0);
            },
            killedOrEnded, "");
        const std::map<std::string, Content> now = Files(folder);
        EXPECT_TRUE(PicturesOf(now) == PicturesOf(old) || PicturesOf(now) == fresh)
            << "killed after " << renames << " renames: the pictures of two runs";
        for (const auto& [name, content] : old) {
            if (!name.ends_with(".png")) {
                EXPECT_EQ(now.count(name) == 1 ? now.at(name) : Content{}, content) << name << " is gone";
            }
        }
    }
}

}  // namespace
