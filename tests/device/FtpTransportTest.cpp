// The network transport against a real FTP server on the loopback interface
// serving a medium made by the generator, including servers that misbehave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/ZVResourceManager.h"
#include "device/DownloadOutcome.h"
#include "device/EthernetCommunication.h"
#include "device/RecordDownload.h"
#include "platform/base/Encoding.h"
#include "platform/base/ProgramFolder.h"
#include "platform/net/NetErrors.h"
#include "tests/device/DeviceTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/gen/TerminalMedium.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A port on the loopback interface that nothing listens on: a connection is refused.
std::uint16_t PortNothingListensOn() {
    // The port is left zero, so bind lets the system pick a free one and getsockname reads it
    // back. The socket is closed without ever listening, which leaves a port number that refuses
    // connections. Callers must check for 0, the result when no port could be had.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(probe);
    return bound ? ntohs(address.sin_port) : 0;
}

// A listening socket on the loopback interface whose queue is full: it answers no
// further connection, whose opening is dropped unanswered.
class SilentListener {
public:
    // Fills the queue with connections of its own and accepts none of them. Linux still queues one
    // connection for a backlog of 0, so the first filler takes that place and the second finds it
    // full, as does whoever connects later.
    SilentListener() {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 0) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            // Leaves the port at 0, by which the test knows that there is no listener to use.
            return;
        }
        m_port = ntohs(address.sin_port);
        for (int& filler : m_fillers) {
            // Non-blocking, because the opening of a filler that finds the queue full is not
            // answered and a blocking connect would hold up the constructor.
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
        // The connects above return before their handshakes are done; the pause lets the queue
        // fill before anyone is given the port.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The queue stays full only while the fillers and the listener are open, so the object must
    // outlive the connection tried against it. After an early return the fillers are still -1, for
    // which close merely fails.
    ~SilentListener() {
        for (const int filler : m_fillers) {
            ::close(filler);
        }
        ::close(m_listener);
    }
    // A copy would close the same descriptors a second time.
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    std::uint16_t Port() const { return m_port; }

private:
    int m_listener = -1;
    int m_fillers[2] = {-1, -1};
    std::uint16_t m_port = 0;
};

class FtpTransportTest : public testing::Test {
protected:
    void SetUp() override { devicetest::UseUtc(); }

    // Serves a medium; the transport is set to it and connected.
    bool Serve(const gen::TerminalMediumOptions& options, std::vector<std::string> serverOptions = {},
               int model = kModelK7800, int mode = kModeStatistic) {
        // Connect is tried only when the server has started. Its result 1 means connected, unlike
        // the downloads, whose success is 0.
        return StartServing(options, std::move(serverOptions), model, mode) && transport.Connect() == 1;
    }
    // The server started and the transport set to it, not yet connected.
    bool StartServing(const gen::TerminalMediumOptions& options, std::vector<std::string> serverOptions = {},
                      int model = kModelK7800, int mode = kModeStatistic) {
        // An existing medium is kept and the options are then not used. A test can therefore write
        // and alter its medium before serving it, or call this again to serve the same files with
        // another server behaviour.
        if (!fs::exists(dir / "terminal")) {
            EXPECT_TRUE(gen::WriteTerminalMedium(dir / "terminal", options));
        }
        // Destroys the earlier server first; the assignment below alone would start the new one
        // while the old one still exists.
        server.reset();
        server = std::make_unique<devicetest::FtpServerProcess>(dir / "terminal", serverOptions);
        // Port 0 stands for a server that did not start.
        if (server->Port() == 0) {
            return false;
        }
        CZVDeviceInfo device;
        device.m_address = L"127.0.0.1";
        device.m_model = model;
        device.m_transport = kTransportNetwork;
        transport.SetPort(server->Port());
        transport.SetDevice(device, mode, &progress);
        return true;
    }
    // Expects a whole listing, so tests of listings that break off call ListFolders themselves. A
    // failure here is recorded but does not stop the test, hence the size checks that callers make
    // before they index the result.
    std::vector<ZVFolderInfo> List() {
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
    // The bytes of the files below a folder of the served medium.
    std::uint64_t BytesBelow(const std::string& folder) const {
        // Adds up the regular files on disk at every depth, which gives an expected size that does
        // not depend on what the server lists.
        std::uint64_t bytes = 0;
        for (const auto& entry : fs::recursive_directory_iterator(dir / "terminal" / folder)) {
            bytes += entry.is_regular_file() ? entry.file_size() : 0;
        }
        return bytes;
    }

    // Members are destroyed in reverse order: the transport goes before the progress it was given
    // a pointer to, and the server before the folder it serves.
    testsupport::TempDir dir;
    std::unique_ptr<devicetest::FtpServerProcess> server;
    devicetest::ScriptedProgress progress;
    CEthernetCommunication transport;
};

TEST_F(FtpTransportTest, ListsSizesAndDownloadsTheTreeByteForByte) {
    ASSERT_TRUE(Serve(gen::TerminalMediumOptions{}));
    EXPECT_EQ(1, transport.Verify());
    const std::vector<ZVFolderInfo> folders = List();
    ASSERT_EQ(3u, folders.size());
    EXPECT_EQ(L"SCREEN", folders[0].GetFolderName(0));
    EXPECT_EQ(L"20260301_080000", folders[1].GetFolderName(0));
    std::uint64_t files = 0;
    // Counted on the medium itself, to be held against both the listed file count and the progress
    // steps.
    for (const auto& entry : fs::recursive_directory_iterator(dir / "terminal/EXPORT/20260301_080000")) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(BytesBelow("EXPORT/20260301_080000"), folders[1].GetTotalSize());
    EXPECT_EQ(files, folders[1].GetFileCount());

    ASSERT_EQ(0, transport.DownloadRecord(folders[1], Local()));
    EXPECT_EQ("", devicetest::CompareTrees(dir / "terminal/EXPORT/20260301_080000", dir / "local/20260301_080000"));
    // The total announced and the steps made both equal the number of files: one step for each
    // file, with folders not counted.
    EXPECT_EQ(files, progress.total);
    EXPECT_EQ(files, progress.steps);

    SystemTime start, end;
    // Success is 1 here but 0 for the download and the copying around it. The start and end read
    // here then choose which screenshots are copied.
    ASSERT_EQ(1, transport.ReadRecordTimes(folders[1], Local(), start, end));
    ASSERT_EQ(0, CopySnapshots(start, end));
    EXPECT_EQ((std::vector<std::string>{"SCR_0001.bmp", "SCR_0002.bmp"}),
              devicetest::TreeListing(dir / "local/20260301_080000/Snapshot"))
        << "08:05 and 08:20 (the end second itself) lie in 08:00-08:20";
}

TEST_F(FtpTransportTest, LoginsAreTriedInOrder) {
    ASSERT_TRUE(Serve(gen::TerminalMediumOptions{}, {"--refuse-anonymous"})) << "admin after anonymous";
    EXPECT_EQ(1, transport.Verify());

    CZVDeviceInfo hostile;
    // The text begins with a valid address and the port of the running server is still set, so a
    // check of the beginning alone would let it through. The whole text must be judged.
    hostile.m_address = L"127.0.0.1/../x@evil";
    hostile.m_transport = kTransportNetwork;
    transport.SetDevice(hostile, kModeStatistic, &progress);
    EXPECT_EQ(0, transport.Connect()) << "only a plain address is used as host";
}

TEST_F(FtpTransportTest, EachBoardOfAK7900IsItsOwnRecord) {
    gen::TerminalMediumOptions options;
    options.deviceName = L"K7900";
    options.exportRecords = {{"20260301_080000", 2}};
    // Written before Serve so that the two folders below can be added to it; Serve finds the
    // medium there and leaves it as it is.
    ASSERT_TRUE(gen::WriteTerminalMedium(dir / "terminal", options));
    // Neither added folder may be offered as a record. "Board12" begins like a board that exists
    // and "Settings" is no board at all, so the listing must still hold three folders, with boards
    // 1 and 2 as the last two.
    fs::create_directories(dir / "terminal/EXPORT/20260301_080000/Board12");
    fs::create_directories(dir / "terminal/EXPORT/20260301_080000/Settings");
    ASSERT_TRUE(Serve(options, {}, kModelK7900));
    const std::vector<ZVFolderInfo> folders = List();
    ASSERT_EQ(3u, folders.size());
    EXPECT_EQ(1, folders[1].GetBoard());
    EXPECT_EQ(2, folders[2].GetBoard());
    EXPECT_NE(folders[1].GetTotalSize(), folders[2].GetTotalSize()) << "each board is sized by its own data";

    // Only the chosen board is fetched. It lands in a folder of its own below the record's folder,
    // so the other board's folder must not appear.
    ASSERT_EQ(0, transport.DownloadRecord(folders[2], Local()));
    EXPECT_EQ("", devicetest::CompareTrees(dir / "terminal/EXPORT/20260301_080000/Board2",
                                           dir / "local/20260301_080000/Board2"));
    EXPECT_FALSE(fs::exists(dir / "local/20260301_080000/Board1"));
}

TEST_F(FtpTransportTest, RecordLocksAreLookedForOnTheServer) {
    gen::TerminalMediumOptions options;
    // The first record is made with its third value true and the second with the defaults; that
    // difference is what the two lock checks below must tell apart.
    options.exportRecords = {{"20260301_080000", 0, true}, {"20260302_090000"}};
    ASSERT_TRUE(Serve(options));
    const std::vector<ZVFolderInfo> folders = List();
    ASSERT_EQ(3u, folders.size());
    EXPECT_TRUE(transport.IsRecordLocked(folders[1]));
    EXPECT_FALSE(transport.IsRecordLocked(folders[2]));
}

TEST_F(FtpTransportTest, HostileNamesWriteNothingOutsideTheTarget) {
    ASSERT_TRUE(Serve(gen::TerminalMediumOptions{}, {"--hostile"}));
    const std::vector<ZVFolderInfo> folders = List();
    // The same count as from a well-behaved server: SCREEN and the two records.
    ASSERT_EQ(3u, folders.size()) << "the hostile folder names are not offered";
    for (const ZVFolderInfo& folder : folders) {
        EXPECT_EQ(std::wstring::npos, folder.GetPath().find(L"..")) << platform::WideToUtf8(folder.GetPath());
    }
    EXPECT_EQ(BytesBelow("EXPORT/20260301_080000"), folders[1].GetTotalSize())
        << "the record's size counts its files, whatever else the listings hold";
    // A bad name inside the record is not passed over: it fails the whole download, so the user
    // does not get a record that silently lacks a file.
    EXPECT_EQ(net::kErrorInvalidName, transport.DownloadRecord(folders[1], Local()));
    EXPECT_EQ(L"EXPORT/20260301_080000/../x", transport.GetFailedName()) << "the refused name is told";
    EXPECT_FALSE(fs::exists(dir / "local")) << "no partial folder";
    EXPECT_FALSE(fs::exists(dir / "x"));
    // An absolute name would land outside the test's own folder, so it is looked for at its full
    // path.
    EXPECT_FALSE(fs::exists("/tmp/ondrava-hostile-absolute"));
    std::vector<std::string> top;
    // Looks at everything beside the medium, which also catches a leftover under a name that the
    // checks above do not think of.
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        top.push_back(entry.path().filename().string());
    }
    EXPECT_EQ((std::vector<std::string>{"terminal"}), top) << "nothing beside the target either";
}

// A listing that never ends, or that comes too slowly to end in time, is cut off
// and said to have broken off; what was listed whole before it stays listed.
TEST_F(FtpTransportTest, AListingThatBreaksOffIsToldWithItsReason) {
    struct Case {
        const char* option;
        const char* folder;
        int error;
        std::vector<std::wstring> listed;
    };
    // The folder is the one whose listing misbehaves. If it is EXPORT, no record is known yet and
    // SCREEN alone remains. If it is the second record, the first has already been sized and
    // stays, while the second is left out instead of being offered with half its size.
    const Case cases[] = {
        {"--endless", "EXPORT", net::kErrorListingTooLong, {L"SCREEN"}},
        {"--drip", "EXPORT", net::kErrorTimeout, {L"SCREEN"}},
        {"--endless", "20260302_090000", net::kErrorListingTooLong, {L"SCREEN", L"20260301_080000"}},
        {"--endless", "", 0, {L"SCREEN", L"20260301_080000", L"20260302_090000"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Serve(gen::TerminalMediumOptions{}, {c.option, c.folder})) << c.option << " " << c.folder;
        // Two bounds, one for each fault: the endless listing runs into 64 * 1024 and the dripping
        // one into the 2500 ms. Both are set after Serve, so they do not bear on the connection
        // made there.
        transport.GetClient().SetLimits({std::chrono::milliseconds(2500), 64 * 1024});
        std::vector<ZVFolderInfo> folders;
        EXPECT_EQ(c.error == 0 ? 1 : 0, transport.ListFolders(folders)) << c.option << " " << c.folder;
        EXPECT_EQ(c.error, transport.GetListingError()) << c.option << " " << c.folder;
        std::vector<std::wstring> listed;
        for (const ZVFolderInfo& folder : folders) {
            listed.push_back(folder.GetFolderName(0));
        }
        EXPECT_EQ(c.listed, listed) << c.option << " " << c.folder;
        // When EXPORT itself breaks off there is no second folder to read. Where there is one, its
        // size must be whole in spite of the later fault.
        if (folders.size() > 1) {
            EXPECT_EQ(BytesBelow("EXPORT/20260301_080000"), folders[1].GetTotalSize()) << c.option << " " << c.folder;
        }
    }
}

// Once a lock cannot be looked for, the terminal is asked no more: each question
// would wait as long. The records are then not offered, and the listing is said to
// have broken off.
TEST_F(FtpTransportTest, AStalledLockCheckAsksNoMore) {
    // SCREEN's own listing is the slow one. Listing the records does not need it, so that ends
    // without error; the lock check does, and it is there that the wait happens.
    ASSERT_TRUE(Serve(gen::TerminalMediumOptions{}, {"--drip", "SCREEN"}));
    transport.GetClient().SetLimits({std::chrono::milliseconds(1500), 64 * 1024});
    const std::vector<ZVFolderInfo> folders = List();
    ASSERT_EQ(3u, folders.size());
    EXPECT_EQ(0, transport.GetListingError());
    for (const ZVFolderInfo& folder : folders) {
        // A lock that cannot be looked for counts as set, so a record is held back when in doubt.
        // The first call waits for up to 1500 ms and the others must answer without asking the
        // terminal.
        EXPECT_TRUE(transport.IsRecordLocked(folder)) << platform::WideToUtf8(folder.GetPath());
    }
    EXPECT_EQ(1u, transport.GetClient().BrokenListings()) << "one wait, not one per record";
    // The same call gave 0 before the loop: the failed lock check is entered as the listing's
    // error afterwards, so a caller has to read it after asking for the locks.
    EXPECT_EQ(net::kErrorTimeout, transport.GetListingError());
}

TEST_F(FtpTransportTest, ADroppedConnectionKeepsTheEarlierCopy) {
    ASSERT_TRUE(Serve(gen::TerminalMediumOptions{}));
    std::vector<ZVFolderInfo> folders = List();
    ASSERT_EQ(0, transport.DownloadRecord(folders[1], Local()));
    // A file that the terminal does not have marks the earlier copy; if the failed download
    // replaced or removed the folder, the mark would be gone from the listing.
    std::ofstream(dir / "local/20260301_080000/earlier.txt") << "mine";
    const std::vector<std::string> before = devicetest::TreeListing(dir / "local");

    // The medium is reused and only the server changes. The transport is connected to a new
    // server, so the folders are listed again before the download.
    ASSERT_TRUE(Serve(gen::TerminalMediumOptions{}, {"--drop-after", "statistic1.data"}));
    folders = List();
    const int result = transport.DownloadRecord(folders[1], Local());
    EXPECT_EQ(net::kErrorConnectionReset, result);
    EXPECT_EQ(before, devicetest::TreeListing(dir / "local")) << "no partial folder, the earlier copy unchanged";
}

TEST_F(FtpTransportTest, CancelOrNoConnectionIsMinusOne) {
    ASSERT_TRUE(Serve(gen::TerminalMediumOptions{}));
    const std::vector<ZVFolderInfo> folders = List();
    devicetest::ScriptedProgress cancelling(1);
    // Takes the place of the progress given with SetDevice, so the next download asks this one
    // whether to go on.
    transport.GetClient().SetProgressRunner(&cancelling);
    EXPECT_EQ(kDownloadCancelled, transport.DownloadRecord(folders[1], Local()));
    EXPECT_FALSE(fs::exists(dir / "local"));

    transport.Disconnect();
    // Without a connection the download ends with the same value as a cancel, so the result alone
    // does not tell the two apart.
    EXPECT_EQ(kDownloadCancelled, transport.DownloadRecord(folders[1], Local()));
    EXPECT_EQ(0, transport.Verify());
}

// A terminal that takes the connection and then says nothing, at the greeting or
// after the password, is waited for once, for the connection's time, and said not to
// have answered in that time; a cancel from another thread ends the wait at once.
TEST_F(FtpTransportTest, AStallingTerminalIsWaitedForOnceOrUntilCancelled) {
    struct Case {
        const char* stall;
        bool cancel;
    };
    const Case cases[] = {{"greeting", false}, {"login", false}, {"greeting", true}, {"login", true}};
    for (const Case& c : cases) {
        const std::string row = std::string(c.stall) + (c.cancel ? ", cancelled" : "");
        // Set before the connection, as it is the connection's own time that is measured.
        // StartServing is used for the same reason: Serve would already connect, outside the
        // measurement.
        net::FtpLimits limits;
        limits.connect = 1000ms;
        transport.GetClient().SetLimits(limits);
        // Clears the cancel left by an earlier row, which would otherwise end this row's
        // connection as well.
        transport.ResetCancel();
        ASSERT_TRUE(StartServing(gen::TerminalMediumOptions{}, {"--stall", c.stall})) << row;
        // Started only after the row's last ASSERT. A failed ASSERT returns from the test, and
        // destroying a thread that was not joined ends the whole process.
        std::thread canceller;
        if (c.cancel) {
            canceller = std::thread([this] {
                // Long enough for Connect to be waiting already, so that the cancel has to break a
                // wait and not merely prevent one.
                std::this_thread::sleep_for(300ms);
                transport.Cancel();
            });
        }
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(0, transport.Connect()) << row;
        const auto waited = std::chrono::steady_clock::now() - start;
        if (canceller.joinable()) {
            canceller.join();
        }
        if (c.cancel) {
            EXPECT_EQ(net::kErrorCancelled, transport.GetConnectError()) << row;
            // The cancel comes after 300 ms and has 500 ms to take effect. The sum of 800 ms lies
            // below the connection's 1000 ms, so a wait that ran to its limit would fail here.
            EXPECT_LT(waited, 300ms + 500ms) << row;
        } else {
            EXPECT_EQ(net::kErrorTimeout, transport.GetConnectError()) << row;
            EXPECT_EQ(1, transport.GetWaitedSeconds()) << row;
            // Two logins waited for in turn would take 2000 ms; one takes 1000 ms, and the bound
            // leaves 900 ms for a slow machine.
            EXPECT_LT(waited, 1900ms) << row << ": the second login is not waited for as well";
        }
    }
    transport.ResetCancel();
}

// A file the terminal sends other than it listed it (longer, or stalled halfway), or
// whose name is too long to be stored here, fails the download naming the file; no
// partial folder is left.
TEST_F(FtpTransportTest, AFileThatCannotBeTakenAsListedFailsNamingIt) {
    struct Case {
        std::vector<std::string> options;
        int result;
        std::wstring name;
        int waited;  // seconds, for a stall
    };
    const std::wstring record = L"EXPORT/20260301_080000/";
    // A name of 300 letters is beyond the 255 bytes that common file systems take, so the expected
    // result is built from the system's own error, ENAMETOOLONG. The stalled transfer is given up
    // after the 1000 ms set below, hence 1 second waited.
    const Case cases[] = {
        {{"--grow", "statistic1.data"}, net::kErrorMoreThanListed, record + L"Statistic/001/statistic1.data", 0},
        {{"--long-name"}, net::ErrorFromErrno(ENAMETOOLONG), record + std::wstring(300, L'n'), 0},
        {{"--stall-transfer", "statistic1.data"}, net::kErrorTimeout, record + L"Statistic/001/statistic1.data", 1},
    };
    for (const Case& c : cases) {
        const std::string row = c.options[0];
        net::FtpLimits limits;
        limits.stall = 1000ms;
        transport.GetClient().SetLimits(limits);
        ASSERT_TRUE(Serve(gen::TerminalMediumOptions{}, c.options)) << row;
        const std::vector<ZVFolderInfo> folders = List();
        ASSERT_EQ(3u, folders.size()) << row;
        EXPECT_EQ(c.result, transport.DownloadRecord(folders[1], Local())) << row;
        EXPECT_EQ(c.name, transport.GetFailedName()) << row;
        // The seconds have a meaning only for a row that ended in a wait; the others are not
        // compared.
        if (c.waited != 0) {
            EXPECT_EQ(c.waited, transport.GetWaitedSeconds()) << row;
        }
        EXPECT_FALSE(fs::exists(dir / "local/20260301_080000")) << row << ": no partial folder";
    }
}

// A record downloaded again replaces the files the terminal sends, its screenshots
// with them, and keeps every other file of its folder; until the commit, the folder
// is as it was.
TEST_F(FtpTransportTest, DownloadingAgainReplacesOnlyTheFilesTheTerminalSends) {
    ASSERT_TRUE(Serve(gen::TerminalMediumOptions{}));
    const std::vector<ZVFolderInfo> folders = List();
    {
        // Fetch brings the record over, Replaced tells which files in the target would be
        // overwritten, and Commit puts the new files in place. The block ends this download before
        // the second one on the same folder begins.
        CRecordDownload first(transport, folders[1], Local());
        ASSERT_EQ(0, first.Fetch());
        EXPECT_TRUE(first.Replaced().empty()) << "a new folder replaces nothing";
        ASSERT_EQ(0, first.Commit());
    }
    const fs::path record = dir / "local/20260301_080000";
    // Taken before the user's file is added, so it names only what the first download brought, the
    // screenshots included.
    const std::vector<std::string> sent = devicetest::TreeListing(record);
    // One file that the terminal does not send and must survive, and one that it does send, given
    // other contents so that a replacement can be seen.
    std::ofstream(record / "notes.txt") << "mine";
    std::ofstream(record / "recordinfo.cfg", std::ios::trunc) << "earlier";

    CRecordDownload again(transport, folders[1], Local());
    ASSERT_EQ(0, again.Fetch());
    const std::vector<fs::path> replaced = again.Replaced();
    std::size_t files = 0;
    for (const std::string& name : sent) {
        // Folders in the listing are left out of the count, since it is held against a list of
        // replaced files.
        files += fs::is_regular_file(record / name) ? 1 : 0;
    }
    EXPECT_EQ(files, replaced.size()) << "every file sent, the screenshots with them, and not notes.txt";
    EXPECT_EQ(std::find(replaced.begin(), replaced.end(), fs::path("notes.txt")), replaced.end());
    EXPECT_NE(std::find(replaced.begin(), replaced.end(), fs::path("Snapshot/SCR_0001.bmp")), replaced.end());
    EXPECT_EQ("earlier", testsupport::ReadAll(record / "recordinfo.cfg")) << "whole until the commit";

    ASSERT_EQ(0, again.Commit());
    EXPECT_EQ("mine", testsupport::ReadAll(record / "notes.txt"));
    // The two names are left out because the record's folder on the medium has neither. The
    // altered recordinfo.cfg is compared, so it must hold the terminal's contents again.
    EXPECT_EQ("", devicetest::CompareTrees(dir / "terminal/EXPORT/20260301_080000", record, {"Snapshot", "notes.txt"}));
    // Screenshots come from the medium's SCREEN folder and not from the record's, so they are
    // compared separately.
    EXPECT_EQ(testsupport::ReadAll(dir / "terminal/SCREEN/SCR_0001.bmp"),
              testsupport::ReadAll(record / "Snapshot/SCR_0001.bmp"));
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(dir / "local")) {
        beside.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(std::vector<std::string>{"20260301_080000"}, beside) << "no stage is left";
}

// Every way the screenshots' step can fail fails the download, told in words naming
// the file or folder; the record's folder is not made.
TEST_F(FtpTransportTest, AScreenshotStepThatFailsFailsTheDownloadInWords) {
    struct Case {
        std::vector<std::string> options;
        std::wstring chinese;
        std::wstring english;
    };
    // The message names the file or folder at which the step failed. The "1 s" follows from the
    // 1000 ms limits set below and changes with them. A lost connection has a sentence of its own,
    // without the heading and reason of the other rows.
    const Case cases[] = {
        {{"--stall-time", "SCR_0001.bmp"},
         L"下载过程发生错误\r\n错误原因：终端 127.0.0.1 在 1 秒内没有应答（网络过慢或终端没有响应）：SCREEN/SCR_0001.bmp",
         L"An error occurred while downloading\r\nReason: The terminal 127.0.0.1 did not answer within 1 s (the network "
         L"is too slow or the terminal does not respond): SCREEN/SCR_0001.bmp"},
        {{"--refuse-time", "SCR_0002.bmp"},
         L"下载过程发生错误\r\n错误原因：终端 127.0.0.1 拒绝了请求：SCREEN/SCR_0002.bmp",
         L"An error occurred while downloading\r\nReason: The terminal 127.0.0.1 refused the request: "
         L"SCREEN/SCR_0002.bmp"},
        {{"--stall-list", "SCREEN"},
         L"下载过程发生错误\r\n错误原因：终端 127.0.0.1 在 1 秒内没有应答（网络过慢或终端没有响应）：SCREEN",
         L"An error occurred while downloading\r\nReason: The terminal 127.0.0.1 did not answer within 1 s (the network "
         L"is too slow or the terminal does not respond): SCREEN"},
        {{"--endless", "SCREEN"},
         L"下载过程发生错误\r\n错误原因：终端送来的文件列表过长，超出任何终端的文件列表：SCREEN",
         L"An error occurred while downloading\r\nReason: The terminal sent a file list longer than any terminal's: "
         L"SCREEN"},
        {{"--drop-after", "SCR_0002.bmp"},
         L"网络连接已经断开，请检测网络连接：SCREEN/SCR_0002.bmp",
         L"The network connection was lost. Please check the network: SCREEN/SCR_0002.bmp"},
    };
    for (const Case& c : cases) {
        const std::string row = c.options[0];
        ASSERT_TRUE(Serve(gen::TerminalMediumOptions{}, c.options)) << row;
        const std::vector<ZVFolderInfo> folders = List();
        ASSERT_EQ(3u, folders.size()) << row;
        // Set after the records are listed, so that only the download runs under the short limits.
        transport.GetClient().SetLimits({std::chrono::milliseconds(1000), 64 * 1024, std::chrono::milliseconds(1000),
                                         std::chrono::milliseconds(1000)});
        int result = 0;
        {
            // The block destroys the download, which is not committed, before the folder is looked
            // for; the check thus also covers what its destruction leaves.
            CRecordDownload download(transport, folders[1], Local());
            result = download.Fetch();
        }
        EXPECT_FALSE(fs::exists(dir / "local/20260301_080000")) << row;
        // The failed name and the waited seconds are taken from the transport before the next row
        // uses it again. Result and subject then serve both languages.
        const ErrorSubject subject =
            device::TransferSubject(L"127.0.0.1", transport.GetFailedName(), transport.GetWaitedSeconds());
        for (const auto& [language, message] : {std::pair{"Chinese", c.chinese}, std::pair{"English", c.english}}) {
            // The wording comes from the resource file loaded last, so each language is loaded
            // before its message is made.
            ASSERT_TRUE(CZVResourceManager::SetResourceFile(
                platform::FromPath(platform::ProgramFolder() / "Language" / language / "Ondrava.xml")));
            EXPECT_EQ(message, device::OutcomeOfDownload(result, subject).message) << row << " " << language;
        }
        // Back to the default limits, so the next row's connection and listing are not cut short
        // by this row's.
        transport.GetClient().SetLimits({});
    }
    // The resource file is shared by the whole process, so Chinese is loaded again for the tests
    // that follow.
    ASSERT_TRUE(CZVResourceManager::SetResourceFile(
        platform::FromPath(platform::ProgramFolder() / "Language" / "Chinese" / "Ondrava.xml")));
}

// Cancel ends a listing or a file's time that never comes at once, whether the
// records are being listed or a download's screenshots: ignored, the wait would run
// to its limit of four seconds, which fails the row.
TEST_F(FtpTransportTest, CancelEndsAListingOrAFileTimeThatStalls) {
    struct Case {
        const char* row;
        std::vector<std::string> options;
        bool atDownload;
    };
    // The last field tells where the stall is met: the first row while the records are listed, the
    // others during the download, after a listing that works.
    const Case cases[] = {
        {"the records' listing", {"--stall-list", "EXPORT"}, false},
        {"the screenshots' listing", {"--stall-list", "SCREEN"}, true},
        {"a screenshot's time", {"--stall-time", "SCR_0001.bmp"}, true},
    };
    for (const Case& c : cases) {
        transport.ResetCancel();
        ASSERT_TRUE(Serve(gen::TerminalMediumOptions{}, c.options)) << c.row;
        transport.GetClient().SetLimits({std::chrono::milliseconds(4000), 64 * 1024, std::chrono::milliseconds(4000),
                                         std::chrono::milliseconds(4000)});
        std::vector<ZVFolderInfo> folders;
        // Needed for a record to download. In the first row this listing is the very one that
        // stalls, so it is left to the timed part below.
        if (c.atDownload) {
            folders = List();
            ASSERT_EQ(3u, folders.size()) << c.row;
        }
        // Comes after the row's last ASSERT, so no early return can leave the thread unjoined. The
        // delay lets the transport get into its wait first.
        std::thread canceller([this] {
            std::this_thread::sleep_for(300ms);
            transport.Cancel();
        });
        const auto start = std::chrono::steady_clock::now();
        int result = 0;
        if (c.atDownload) {
            CRecordDownload download(transport, folders[1], Local());
            result = download.Fetch();
        } else {
            transport.ListFolders(folders);
            // ListFolders itself says only whether the listing was whole; the reason has to be
            // fetched separately.
            result = transport.GetListingError();
        }
        const auto waited = std::chrono::steady_clock::now() - start;
        canceller.join();
        EXPECT_LT(waited, 300ms + 500ms) << c.row << ": Cancel did not end the wait";
        // The same cancel is told by two values: a download returns kDownloadCancelled, a listing
        // gives kErrorCancelled as its error.
        EXPECT_EQ(c.atDownload ? kDownloadCancelled : net::kErrorCancelled, result) << c.row;
        EXPECT_FALSE(fs::exists(dir / "local/20260301_080000")) << c.row;
        transport.GetClient().SetLimits({});
    }
    transport.ResetCancel();
}

// What a connection to the address and port of the loopback interface ends with, made
// in a network namespace of its own whose loopback interface is down: no route leads
// there, and no packet leaves the namespace. Nothing when no namespace can be made.
std::optional<int> ConnectErrorWithoutARoute(std::uint16_t port) {
    // Carries the child's result back to the parent as one int.
    int result[2];
    if (::pipe(result) != 0) {
        return std::nullopt;
    }
    // Changing the namespace affects the calling process, so it is done in a child; the test's own
    // process keeps its loopback interface.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(result[0]);
        // The user namespace is asked for together with the network one, since that lets a process
        // without privileges make it. If it fails, the child leaves without writing, which the
        // parent sees as an empty pipe. It leaves by _exit so that it neither runs on into the
        // tests nor flushes output buffers copied from the parent.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
            ::_exit(2);
        }
        CZVDeviceInfo device;
        device.m_address = L"127.0.0.1";
        device.m_transport = kTransportNetwork;
        devicetest::ScriptedProgress progress;
        CEthernetCommunication transport;
        transport.SetPort(port);
        transport.SetDevice(device, kModeStatistic, &progress);
        // 0 stands for a connection that succeeded, which the caller's comparison with
        // kErrorUnreachable then rejects.
        const int error = transport.Connect() == 0 ? transport.GetConnectError() : 0;
        const bool written = ::write(result[1], &error, sizeof error) == static_cast<ssize_t>(sizeof error);
        ::_exit(written ? 0 : 1);
    }
    ::close(result[1]);
    int error = 0;
    // The parent's own write end has to be closed by now: while it is open, a child that exits
    // without writing would leave this read waiting for good. A failed fork gives -1 and skips the
    // read.
    const bool read = child > 0 && ::read(result[0], &error, sizeof error) == static_cast<ssize_t>(sizeof error);
    ::close(result[0]);
    int status = 0;
    // Reaps the child. With the -1 of a failed fork, waitpid would wait for any child of this
    // process instead. The status is not judged, as the read has already decided the result.
    if (child > 0) {
        ::waitpid(child, &status, 0);
    }
    return read ? std::optional<int>(error) : std::nullopt;
}

// A terminal that answers and refuses the connection is told as a refusal, at once; an
// address nothing answers on (no route to it, or a connection left unanswered for the
// connection's time) as out of reach.
TEST_F(FtpTransportTest, AnUnreachableTerminalIsToldApartFromARefusal) {
    // No server is started here, so the device is set by hand and each part below changes only the
    // port.
    CZVDeviceInfo device;
    device.m_address = L"127.0.0.1";
    device.m_transport = kTransportNetwork;
    transport.SetDevice(device, kModeStatistic, &progress);

    const std::uint16_t closed = PortNothingListensOn();
    ASSERT_NE(closed, 0);
    transport.SetPort(closed);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0, transport.Connect());
    EXPECT_EQ(net::kErrorCannotConnect, transport.GetConnectError()) << "refused";
    EXPECT_LT(std::chrono::steady_clock::now() - start, 900ms) << "a refusal is told at once";

    // Stays alive to the end of the test, so its queue is still full when the connection is tried.
    const SilentListener silent;
    ASSERT_NE(silent.Port(), 0);
    net::FtpLimits limits;
    limits.connect = 1000ms;
    transport.GetClient().SetLimits(limits);
    transport.SetPort(silent.Port());
    EXPECT_EQ(0, transport.Connect());
    // The connection was never made, so this is told as unreachable. A terminal that takes the
    // connection and then stays silent gives kErrorTimeout instead, although the same time limit
    // ends both waits.
    EXPECT_EQ(net::kErrorUnreachable, transport.GetConnectError()) << "no reply to the connection";

    const std::optional<int> withoutARoute = ConnectErrorWithoutARoute(closed);
    if (!withoutARoute) {
        // Reached only after the refusal and the unanswered connection have been checked; just the
        // part without a route is left out.
        GTEST_SKIP() << "no network namespace can be made here";
    }
    EXPECT_EQ(net::kErrorUnreachable, *withoutARoute) << "no route";
}

}  // namespace
