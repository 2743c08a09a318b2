// The drive transport over a medium made by the generator.
#include <gtest/gtest.h>

#include <fstream>

#include "device/USBCommunication.h"
#include "platform/base/Encoding.h"
#include "platform/net/NetErrors.h"
#include "tests/device/DeviceTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/gen/TerminalMedium.h"

namespace {

namespace fs = std::filesystem;

// Runs the drive transport against a generated medium in a temporary folder and compares what it
// lists and copies with the medium itself. A test first lists through SetDevice and ListFolders,
// then hands the listed folders to the download, the reading of times or the lock check.
// Screenshots are copied separately, into a "Snapshot" folder inside the downloaded record, chosen
// by a span of time. Result codes differ: ListFolders, Verify, ReadRecordTimes, ListScreenFiles
// and CopyFiles give 1 for success, while DownloadRecord and CopySnapshots give 0 or an error.
class USBCommunicationTest : public testing::Test {
protected:
    void SetUp() override {
        devicetest::UseUtc();
        ASSERT_TRUE(gen::WriteTerminalMedium(dir / "usb", gen::TerminalMediumOptions{}));
        // The device is filled in by hand, without a scan; the address ends with a slash, as the
        // scan's addresses do.
        device.m_address = platform::FromPath(dir / "usb") + L"/";
        device.m_transport = kTransportRemovable;
        device.m_model = kModelK7800;
    }
    std::vector<ZVFolderInfo> List(int mode) {
        // Set anew at each listing, so a test that changes device.m_address has the change taken
        // up by its next List.
        transport.SetDevice(device, mode, &progress);
        std::vector<ZVFolderInfo> folders;
        EXPECT_EQ(1, transport.ListFolders(folders));
        return folders;
    }
    std::wstring Local() const { return platform::FromPath(dir / "local"); }
    // The screenshots into the first record's "Snapshot" folder.
    int CopySnapshots(const SystemTime& start, const SystemTime& end) {
        const fs::path snapshots = dir / "local/20260301_080000/Snapshot";
        fs::create_directories(snapshots);
        return transport.CopySnapshots(snapshots, start, end);
    }

    testsupport::TempDir dir;
    CZVDeviceInfo device;
    devicetest::ScriptedProgress progress;
    // Declared after progress, whose address it is given, so that it is destroyed first.
    CUSBCommunication transport;
};

TEST_F(USBCommunicationTest, ListsScreenFirstThenTheRecordsOfTheMode) {
    const std::vector<ZVFolderInfo> statistic = List(kModeStatistic);
    ASSERT_EQ(3u, statistic.size());
    EXPECT_EQ(L"SCREEN", statistic[0].GetFolderName(0));
    EXPECT_EQ(3u, statistic[0].GetFileCount());
    // Three screenshots of 3000 bytes.
    EXPECT_EQ(9000u, statistic[0].GetTotalSize());
    EXPECT_EQ(L"20260301_080000", statistic[1].GetFolderName(0));
    EXPECT_EQ(L"20260302_090000", statistic[2].GetFolderName(0));
    // Summed over the medium with its subfolders, so the listed size must count nested files as
    // well.
    std::uint64_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "usb/EXPORT/20260301_080000")) {
        bytes += entry.is_regular_file() ? entry.file_size() : 0;
    }
    EXPECT_EQ(bytes, statistic[1].GetTotalSize());

    const std::vector<ZVFolderInfo> wave = List(kModeWaveform);
    // The waveform mode lists its one record without SCREEN, so the record is at index 0 here and
    // starts at index 1 in the statistic mode.
    ASSERT_EQ(1u, wave.size());
    EXPECT_EQ(L"20260301_100000", wave[0].GetFolderName(0));

    fs::remove_all(dir / "usb/EXPORT");
    EXPECT_EQ(1u, List(kModeStatistic).size()) << "SCREEN is offered without EXPORT";
    device.m_address = platform::FromPath(dir / "gone") + L"/";
    // A drive that is gone is an empty listing, not a failed one: List still expects ListFolders
    // to return 1.
    EXPECT_TRUE(List(kModeStatistic).empty());
}

TEST_F(USBCommunicationTest, DownloadsARecordWithItsTimesAndScreenshots) {
    const std::vector<ZVFolderInfo> folders = List(kModeStatistic);
    ASSERT_EQ(1, transport.Verify());
    ASSERT_EQ(0, transport.DownloadRecord(folders[1], Local()));
    // Compared before the screenshots are copied, since the Snapshot folder is not on the medium
    // and would count as a difference.
    EXPECT_EQ("", devicetest::CompareTrees(dir / "usb/EXPORT/20260301_080000", dir / "local/20260301_080000"));
    EXPECT_EQ(folders[1].GetFileCount(), progress.steps) << "one step per file";

    SystemTime start, end;
    ASSERT_EQ(1, transport.ReadRecordTimes(folders[1], Local(), start, end));
    EXPECT_EQ(2026, start.year);
    EXPECT_EQ(8, start.hour);
    // The record starts at 08:00, as its folder name says, and twenty minutes later is 08:20.
    EXPECT_EQ(20, end.minute) << "twenty one-minute records";
    EXPECT_EQ(0, end.milliseconds) << "the terminal writes no end milliseconds";
    ASSERT_EQ(0, CopySnapshots(start, end));
    // The shots take the date in front of their names: SCR_0001.bmp becomes 20260301_SCR_0001.bmp.
    // The medium's third shot lies outside the record's span.
    EXPECT_EQ((std::vector<std::string>{"20260301_SCR_0001.bmp", "20260301_SCR_0002.bmp"}),
              devicetest::TreeListing(dir / "local/20260301_080000/Snapshot"))
        << "the shot taken at the record's end second is included";

    SystemTime missingStart, missingEnd;
    // folders[2] was listed but not downloaded, so there is no local copy to read the times from.
    EXPECT_EQ(0, transport.ReadRecordTimes(folders[2], Local(), missingStart, missingEnd));
}

TEST_F(USBCommunicationTest, ACancelledCopyKeepsTheEarlierCopy) {
    const std::vector<ZVFolderInfo> folders = List(kModeStatistic);
    ASSERT_EQ(0, transport.DownloadRecord(folders[1], Local()));
    // A file the drive does not hold: it would be lost if the record's folder were cleared for the
    // new copy.
    std::ofstream(dir / "local/20260301_080000/earlier.txt") << "mine";

    devicetest::ScriptedProgress cancelling(2);
    // Called again just to exchange the progress; the folders listed before stay usable.
    transport.SetDevice(device, kModeStatistic, &cancelling);
    EXPECT_EQ(net::kErrorCancelled, transport.DownloadRecord(folders[1], Local()));
    EXPECT_TRUE(fs::exists(dir / "local/20260301_080000/earlier.txt"));
    // The one entry is the record's folder.
    EXPECT_EQ(1u, std::distance(fs::directory_iterator(dir / "local"), fs::directory_iterator()))
        << "no staging folder is left";
}

TEST_F(USBCommunicationTest, AVanishedDriveFailsVerifyAndItsRecord) {
    const std::vector<ZVFolderInfo> folders = List(kModeStatistic);
    // Removed after the listing, so the download starts from a record that was there when it was
    // listed.
    fs::remove_all(dir / "usb");
    EXPECT_EQ(0, transport.Verify());
    EXPECT_EQ(net::kErrorFileNotFound, transport.DownloadRecord(folders[1], Local()));
    EXPECT_FALSE(fs::exists(dir / "local")) << "nothing is left of the attempt";
}

TEST_F(USBCommunicationTest, ScreenshotsAreListedAgainForAnotherDrive) {
    const std::vector<ZVFolderInfo> folders = List(kModeStatistic);
    ASSERT_EQ(0, transport.DownloadRecord(folders[1], Local()));
    // The third value is the day of the week, the fourth the day: the span runs from 1 March 00:00
    // to 3 March 00:00 and takes in all three shots.
    SystemTime start{2026, 3, 0, 1, 0, 0, 0, 0};
    SystemTime end{2026, 3, 0, 3, 0, 0, 0, 0};
    ASSERT_EQ(0, CopySnapshots(start, end));
    EXPECT_EQ(3u, devicetest::TreeListing(dir / "local/20260301_080000/Snapshot").size());

    gen::TerminalMediumOptions other;
    other.screenshots = {{"OTHER.bmp", 2026, 3, 1, 9, 0, 0}};
    ASSERT_TRUE(gen::WriteTerminalMedium(dir / "usb2", other));
    CZVDeviceInfo second = device;
    second.m_address = platform::FromPath(dir / "usb2") + L"/";
    // The new address must make the transport drop the first drive's screenshot listing; with the
    // old one, OTHER.bmp would not be found.
    transport.SetDevice(second, kModeStatistic, &progress);
    // Cleared so that the first drive's shots cannot show up in the listing below; CopySnapshots
    // makes the folder again.
    fs::remove_all(dir / "local/20260301_080000/Snapshot");
    ASSERT_EQ(0, CopySnapshots(start, end));
    EXPECT_EQ((std::vector<std::string>{"20260301_OTHER.bmp"}),
              devicetest::TreeListing(dir / "local/20260301_080000/Snapshot"));
}

// The screenshot listing and the plain folder copy the drive transport offers beside
// the download: a listing made before the drive's screenshots change is the one the
// snapshots use, and a copy takes the folder under its own name.
TEST_F(USBCommunicationTest, ListsScreenshotsAheadAndCopiesFolders) {
    const std::vector<ZVFolderInfo> folders = List(kModeStatistic);
    // Comes after List, which has set the device whose screenshots are listed.
    EXPECT_EQ(1, transport.ListScreenFiles(L"20260301_080000", 0));
    fs::remove(dir / "usb/SCREEN/SCR_0003.bmp");
    ASSERT_EQ(0, transport.DownloadRecord(folders[1], Local()));
    SystemTime start{2026, 3, 0, 1, 0, 0, 0, 0};
    SystemTime end{2026, 3, 0, 3, 0, 0, 0, 0};
    // Still 0: a listed shot whose file has gone is passed over and does not fail the copy.
    ASSERT_EQ(0, CopySnapshots(start, end));
    EXPECT_EQ(2u, devicetest::TreeListing(dir / "local/20260301_080000/Snapshot").size())
        << "the listed shot that went since copies nothing";

    fs::create_directories(dir / "copies");
    // The display name serves as the source path here, where the next call gives a full path; the
    // target is the parent the folder is copied into.
    EXPECT_EQ(1, transport.CopyFiles(folders[2].GetDisplayName(), platform::FromPath(dir / "copies"), 0));
    EXPECT_EQ("", devicetest::CompareTrees(dir / "usb/EXPORT/20260302_090000", dir / "copies/20260302_090000"));
    EXPECT_EQ(0, transport.CopyFiles(platform::FromPath(dir / "usb/EXPORT/none"), platform::FromPath(dir / "copies"), 0));
}

TEST_F(USBCommunicationTest, LockedRecordsAreKnown) {
    gen::TerminalMediumOptions options;
    options.exportRecords = {{"20260301_080000", 0, true}};
    ASSERT_TRUE(gen::WriteTerminalMedium(dir / "locked", options));
    device.m_address = platform::FromPath(dir / "locked") + L"/";
    const std::vector<ZVFolderInfo> folders = List(kModeStatistic);
    // SCREEN and the locked record: the transport lists a locked record too and leaves it to the
    // caller to ask IsRecordLocked.
    ASSERT_EQ(2u, folders.size());
    EXPECT_TRUE(transport.IsRecordLocked(folders[1]));
    EXPECT_FALSE(transport.IsRecordLocked(folders[0]));
}

}  // namespace
