// Reports on data that lost a file while the folder was open: the SOE file, a
// statistic block file or an item file cut after the folder was opened, as a card pulled out or a
// terminal rewriting its drive does it. The report fails with the text naming the
// file and leaves nothing in the output folder: no report, no picture, no temporary.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "ReportFolderFixture.h"
#include "WordReportFixture.h"
#include "platform/base/Encoding.h"
#include "report/ImageReporter.h"
#include "report/WordReporter.h"
#include "terminal/ComtradeDataManager.h"
#include "terminal/ComtradeModel.h"
#include "terminal/DataLoss.h"
#include "tests/support/DataFileChanges.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using reporttest::OpenedReportFolder;

std::set<std::string> EntriesBelow(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.insert(platform::PathToUtf8(fs::relative(entry.path(), folder)));
    }
    return names;
}

fs::path FirstBlockFile(const fs::path& folder)
{
    return folder / "Statistic" / "001" / "statistic1.data";
}

// The voltage's item file of a folder that holds its item files beside the block files.
fs::path VoltageItemFile(const fs::path& folder)
{
    return folder / "Statistic" / "ESIN_VRMS.data";
}

struct LossCase {
    const char* name;
    std::function<fs::path(const OpenedReportFolder&)> lost;  // the file cut, by the folder
    bool readBefore;  // the data were read once before the cut, as views read them
    bool itemFiles;   // the folder holds item files beside its block files, read instead of them
};

std::vector<LossCase> LossCases()
{
    return {
        {"SOE file cut to nothing", [](const OpenedReportFolder& f) { return f.folder / "SOE" / "K7700.soe"; }, true,
         false},
        {"block file cut to nothing", [](const OpenedReportFolder& f) { return FirstBlockFile(f.folder); }, false,
         false},
        {"block file cut after the views read it", [](const OpenedReportFolder& f) { return FirstBlockFile(f.folder); },
         true, false},
        {"item file cut to nothing", [](const OpenedReportFolder& f) { return VoltageItemFile(f.folder); }, false,
         true},
        {"item file cut after the views read it", [](const OpenedReportFolder& f) { return VoltageItemFile(f.folder); },
         true, true},
    };
}

// The report's message is the text of the lost file, which the data noted.
void ExpectToldOf(const CBaseReporter& reporter, const fs::path& file)
{
    const std::optional<fs::path> lost = CDataLoss::Instance().First();
    ASSERT_TRUE(lost);
    EXPECT_EQ(*lost, file);
    EXPECT_EQ(reporter.GetReportName(), DataLossText({*lost}));
}

// The folder of a case, opened afresh with nothing lost yet and the report's sections chosen.
std::unique_ptr<OpenedReportFolder> OpenCaseFolder(const LossCase& c)
{
    CDataLoss::Instance().Forget();
    gen::ReportFolderOptions options;
    options.itemFilesBesideBlocks = c.itemFiles;
    auto folder = std::make_unique<OpenedReportFolder>(options);
    reporttest::ConfigureSections(folder->config);
    return folder;
}

class LostDataReportTest : public ::testing::Test {
protected:
    void SetUp() override { CDataLoss::Instance().Forget(); }
    void TearDown() override { CDataLoss::Instance().Forget(); }
};

TEST_F(LostDataReportTest, TheRtfReportFailsNamingTheFileAndLeavesNoFile)
{
    for (const LossCase& c : LossCases()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<OpenedReportFolder> opened = OpenCaseFolder(c);
        OpenedReportFolder& folder = *opened;
        testsupport::TempDir out;
        if (c.readBefore) {
            CWordReporter first;
            ASSERT_TRUE(folder.Init(first));
            first.SetSections(1, 1);
            ASSERT_EQ(first.ReportOutput(platform::FromPath(out / "before.rtf"), 0), 1);
            fs::remove(out / "before.rtf");
        }
        const fs::path lost = c.lost(folder);
        fs::resize_file(lost, 0);

        CWordReporter reporter;
        ASSERT_TRUE(folder.Init(reporter));
        reporter.SetSections(1, 1);
        EXPECT_EQ(reporter.ReportOutput(platform::FromPath(out / "report.rtf"), 0), 0);
        ExpectToldOf(reporter, lost);
        EXPECT_TRUE(EntriesBelow(out.Path()).empty()) << testing::PrintToString(EntriesBelow(out.Path()));
    }
}

TEST_F(LostDataReportTest, ThePicturesFailNamingTheFileAndNoneStays)
{
    const LossCase cases[] = {
        {"block file cut in half", [](const OpenedReportFolder& f) { return FirstBlockFile(f.folder); }, true, false},
        {"item file cut in half", [](const OpenedReportFolder& f) { return VoltageItemFile(f.folder); }, true, true},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<OpenedReportFolder> opened = OpenCaseFolder(c);
        OpenedReportFolder& folder = *opened;
        testsupport::TempDir out;
        {
            ImageReporter before;
            ASSERT_TRUE(folder.Init(before));
            before.SetOptions(1, 1, 1);
            ASSERT_EQ(before.ReportOutput(platform::FromPath(out / "before"), 0), 1);
            ASSERT_FALSE(before.GetWrittenFiles().empty());
        }
        const fs::path lost = c.lost(folder);
        fs::resize_file(lost, fs::file_size(lost) / 2);

        ImageReporter reporter;
        ASSERT_TRUE(folder.Init(reporter));
        reporter.SetOptions(1, 1, 1);
        EXPECT_EQ(reporter.ReportOutput(platform::FromPath(out / "pictures"), 0), 0);
        ExpectToldOf(reporter, lost);
        EXPECT_TRUE(reporter.GetWrittenFiles().empty());
        EXPECT_TRUE(!fs::exists(out / "pictures") || fs::is_empty(out / "pictures"));
    }
}

// The data file of the first COMTRADE record of the folder, which the model chooses
// and reads as the record view does.
fs::path ShowFirstComtradeRecord(CComtradeModel& model, const fs::path& folder)
{
    std::vector<fs::path> configurations;
    for (const auto& entry : fs::directory_iterator(folder / "COMTRADE" / "001")) {
        if (entry.path().extension() == ".CFG") {
            configurations.push_back(entry.path());
        }
    }
    if (configurations.empty()) {
        ADD_FAILURE() << "no record";
        return {};
    }
    std::sort(configurations.begin(), configurations.end());
    model.CreateAnalysis(0);
    CCtrlItem open{ctrl::kOpenComtrade, 0, 0, platform::FromPath(folder)};
    model.OpenData(&open);
    CCtrlItem choose{ctrl::kComtradeRecord, 0, 0,
                     L"/COMTRADE/001/" + platform::FromPath(configurations.front().filename())};
    model.OpenData(&choose);
    CComtradeDataManager series;
    EXPECT_EQ(model.GetData(0, 0, 0, 0, 1, reinterpret_cast<QueryWord>(&series)), 1);
    EXPECT_FALSE(series.GetSeries().empty());
    return fs::path(configurations.front()).replace_extension(".DAT");
}

// A COMTRADE record shown, then its data file cut to nothing, removed, rewritten
// where it lies with as many bytes or given a new modification time: the RTF report
// with its event section fails naming the file, without the record chosen again,
// and leaves nothing. A link made to the file, its permissions or its access time
// changed leave it the file shown: the report is written.
TEST_F(LostDataReportTest, AComtradeRecordShownAndChangedSinceFailsTheReport)
{
    struct Change {
        const char* name;
        void (*apply)(const fs::path& file);
        bool lost;
    };
    std::vector<Change> changes;
    for (const testsupport::DataFileChange& change : testsupport::kDataFileChanges) {
        changes.push_back({change.name, change.apply, true});
    }
    for (const testsupport::DataFileMetadataChange& change : testsupport::kDataFileMetadataChanges) {
        changes.push_back({change.name, change.apply, change.lost});
    }
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        CDataLoss::Instance().Forget();
        OpenedReportFolder folder;
        reporttest::ConfigureSections(folder.config);
        CComtradeModel model;
        const fs::path dat = ShowFirstComtradeRecord(model, folder.folder);
        ASSERT_FALSE(HasFailure());
        testsupport::TempDir out;
        change.apply(dat);

        CWordReporter reporter;
        ASSERT_TRUE(folder.Init(reporter));
        reporter.SetSections(0, 1);
        EXPECT_EQ(reporter.ReportOutput(platform::FromPath(out / "report.rtf"), 0), change.lost ? 0 : 1);
        if (change.lost) {
            ExpectToldOf(reporter, dat);
            EXPECT_TRUE(EntriesBelow(out.Path()).empty()) << testing::PrintToString(EntriesBelow(out.Path()));
        } else {
            EXPECT_TRUE(fs::exists(out / "report.rtf"));
        }
    }
}

}  // namespace
