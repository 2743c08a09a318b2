// The watch of an open raw waveform record's data file: the file the analysis reads
// is found as the record-analysis pool finds it, and a report or an export that looks
// after the analysis finds that file changed, however it went; a record let go of is
// no longer looked at.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "terminal/DataLoss.h"
#include "tests/support/TempDir.h"
#include "tests/waverecord/WaveRecordFixture.h"
#include "waverecord/WaveAnalysisManager.h"
#include "waverecord/WaveRecordWatch.h"

namespace {

namespace fs = std::filesystem;

// A record folder's entries and the data file the analysis reads of it.
TEST(WaveRecordWatch, FindsTheDataFileTheAnalysisReads)
{
    struct Case {
        const char* name;
        std::vector<std::string> files;    // empty files
        std::vector<std::string> folders;
        const char* dataFile;              // nothing: ""
    };
    const Case cases[] = {
        {"one pair", {"wave.cfg", "wave.data"}, {}, "wave.data"},
        {"the first configuration without regard to case", {"b.cfg", "b.data", "A.cfg", "A.data"}, {}, "A.data"},
        {"a configuration without its data passed over", {"a.cfg", "b.cfg", "b.data"}, {}, "b.data"},
        {"names of one base only", {"a.cfg", "b.data"}, {}, ""},
        {"extensions in capitals", {"a.CFG", "a.DATA"}, {}, ""},
        {"a folder in the data file's place", {"a.cfg"}, {"a.data"}, ""},
        {"nothing", {}, {}, ""},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        for (const std::string& file : c.files) {
            dir.Write(file, "");
        }
        for (const std::string& folder : c.folders) {
            fs::create_directory(dir / folder);
        }
        const std::optional<fs::path> found = CWaveRecordWatch::DataFileIn(dir.Path());
        if (std::string(c.dataFile).empty()) {
            EXPECT_FALSE(found) << c.name;
        } else {
            EXPECT_EQ(found, dir / c.dataFile) << c.name;
        }
    }
}

class WaveRecordWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wavetest::SetWaveSystemIni("");
        CDataLoss::Instance().Forget();
    }
    void TearDown() override
    {
        CDataLoss::Instance().Forget();
        CWaveAnalysisManager::DestroyInstance();
    }
};

// The record analysed, then its data file cut, removed, rewritten where it lies, or a
// pipe or a folder put in its place: a report or an export that looks names that
// file. Nothing is named while nothing changed, nor once the record was let go of.
TEST_F(WaveRecordWatchTest, ARecordWhoseDataFileChangedAfterItsAnalysisIsFound)
{
    struct Change {
        const char* name;
        std::function<void(const fs::path&)> apply;
    };
    const Change changes[] = {
        {"cut to nothing", [](const fs::path& file) { fs::resize_file(file, 0); }},
        {"cut inside", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
        {"rewritten where it lies", [](const fs::path& file) {
             const std::string bytes(static_cast<std::size_t>(fs::file_size(file)), '\x11');
             std::fstream(file, std::ios::binary | std::ios::in | std::ios::out)
                 .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
         }},
        {"removed", [](const fs::path& file) { fs::remove(file); }},
        {"a pipe in its place", [](const fs::path& file) {
             fs::remove(file);
             ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
         }},
        {"a folder in its place", [](const fs::path& file) {
             fs::remove(file);
             fs::create_directory(file);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        CDataLoss::Instance().Forget();
        const wavetest::GeneratedRecord record(wavetest::ShortRecord());
        const fs::path data = record.dir / (record.options.baseName + ".data");
        CWaveAnalysisManager* manager = CWaveAnalysisManager::GetInstance();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->OpenRecord(record.Folder()));
        EXPECT_FALSE(CDataLoss::Instance().CheckNow());

        change.apply(data);
        EXPECT_EQ(CDataLoss::Instance().CheckNow(), data);
        CDataLoss::Instance().Forget();
        EXPECT_EQ(CDataLoss::Instance().CheckNow(), data) << "looked at again, still changed";

        CDataLoss::Instance().Forget();
        CWaveAnalysisManager::DestroyInstance();
        EXPECT_FALSE(CDataLoss::Instance().CheckNow()) << "the record let go of";
    }
}

}  // namespace
