// The device dialog under a virtual display: terminals on a simulated drive and on
// the loopback network (a UDP responder and the FTP server script), their folders
// with sizes, downloads through the progress dialog, the messages of failed
// downloads, and the help guide.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <functional>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "device/DeviceTexts.h"
#include "device/DiscoveryTool.h"
#include "device/RemovableDrives.h"
#include "device/ui/DeviceDownload.h"
#include "device/ui/OpenNetDlg.h"
#include "device/ui/TaskDialogEx.h"
#include "device/ui/XTPPropertyNetSheet.h"
#include "platform/base/Encoding.h"
#include "platform/net/FtpConnection.h"
#include "platform/net/UdpSocket.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "tests/device/DeviceTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/ui/Clicks.h"
#include "tests/ui/EventPump.h"
#include "tools/gen/TerminalMedium.h"

// After the test and toolkit headers, whose names its macros would take.
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The terminal's side of discovery: answers every probe with its reply.
class Terminal {
public:
    explicit Terminal(std::string reply) : m_reply(std::move(reply)) {
        m_socket.Open(net::kLoopback, 0);
        m_thread = std::thread([this] {
            char buffer[64];
            while (!m_stop.load()) {
                if (m_socket.WaitReadable(50ms) == net::UdpSocket::Wait::Readable &&
                    m_socket.Receive(buffer, sizeof buffer)) {
                    // Answers twice, as a terminal on two routes would.
                    m_socket.SendTo(net::kLoopback, CDiscoveryTool::ListenPort(), m_reply);
                    m_socket.SendTo(net::kLoopback, CDiscoveryTool::ListenPort(), m_reply);
                }
            }
        });
    }
    ~Terminal() {
        m_stop.store(true);
        m_thread.join();
    }
    std::uint16_t Port() const { return m_socket.LocalPort(); }

private:
    std::string m_reply;
    net::UdpSocket m_socket;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class DeviceDialogTest : public testing::Test {
protected:
    void SetUp() override {
        devicetest::UseUtc();
        gen::TerminalMediumOptions drive;
        drive.deviceName = L"K7700 手持";
        drive.deviceNumber = 7700000042;
        ASSERT_TRUE(gen::WriteTerminalMedium(dir / "usb", drive));
        gen::TerminalMediumOptions network;
        network.exportRecords = {{"20260301_080000"}, {"20260302_090000"}, {"20260303_100000", 0, true}};
        ASSERT_TRUE(gen::WriteTerminalMedium(dir / "terminal", network));
        SetMountTablePath(platform::FromPath(
            dir.Write("mountinfo", "40 1 8:17 / " + (dir / "usb").string() + " rw - vfat /dev/sdz1 rw\n")));
        StartServer({});
        DiscoverySettings settings;
        settings.listenAddress = net::kLoopback;
        settings.listenPort = 0;
        settings.destinations = {net::kLoopback};
        settings.probePort = terminal.Port();
        settings.quietSpell = 2s;
        CDiscoveryTool::SetSettings(settings);
        ui::SetMessageBoxResponder([this](const ui::MessageBoxRequest& request) {
            std::lock_guard lock(m_lock);
            messages.push_back(request.text);
            flags.push_back(request.flags);
            return (request.flags & ui::kMbButtonMask) == ui::kMbYesNo ? answer : ui::kIdOk;
        });
        ui::SetPickerResponder([this](const ui::PickerRequest&) { return platform::FromPath(dir / "local"); });
    }
    void TearDown() override {
        ui::SetMessageBoxResponder({});
        ui::SetPickerResponder({});
        SetHelpWatch({});
        CDiscoveryTool::Stop(true);
        CDiscoveryTool::SetSettings(DiscoverySettings{});
        SetMountTablePath(L"");
    }
    void StartServer(std::vector<std::string> options) {
        server.reset();
        server = std::make_unique<devicetest::FtpServerProcess>(dir / "terminal", std::move(options));
        ASSERT_NE(0, server->Port());
    }
    // Opens the dialog without a modal loop, so the test can act as the user.
    std::unique_ptr<COpenNetDlg> Open(int mode = kModeStatistic) {
        auto dialog = std::make_unique<COpenNetDlg>(mode, nullptr);
        dialog->SetFtpPort(server->Port());
        EXPECT_TRUE(dialog->Create(nullptr));
        dialog->ShowWindow(ui::kShow);
        EXPECT_TRUE(uitest::PumpUntil([&] { return dialog->GetDeviceList().GetItemCount() == 2; }))
            << "the drive at once, the network terminal when it answers";
        return dialog;
    }
    static std::vector<std::wstring> Rows(COpenNetDlg& dialog, int column) {
        std::vector<std::wstring> rows;
        wxListCtrl* list = dialog.GetFolderList();
        for (long row = 0; row < list->GetItemCount(); ++row) {
            rows.push_back(list->GetItemText(row, column).ToStdWstring());
        }
        return rows;
    }
    static bool Enabled(COpenNetDlg& dialog, unsigned id) { return dialog.GetDlgItem(id)->IsEnabled(); }
    std::vector<std::wstring> Messages() {
        std::lock_guard lock(m_lock);
        return messages;
    }

    testsupport::TempDir dir;
    // Terminals write their replies in their code page.
    Terminal terminal{*platform::WideToGbk(
        L"respone=ok;devname=K7800 现场;devtype=K7800;version=V1.2.4;IpCount=1;"
        L"ipaddress0=127.0.0.1;gateway0=127.0.0.254;mask0=255.0.0.0;")};
    std::unique_ptr<devicetest::FtpServerProcess> server;
    std::mutex m_lock;
    std::vector<std::wstring> messages;
    std::vector<unsigned> flags;
    int answer = ui::kIdYes;
};

TEST_F(DeviceDialogTest, ListsDevicesAndTheirFoldersWithSizes) {
    auto dialog = Open();
    EXPECT_EQ(L"发现USB设备1个", dialog->GetDlgItemText(COpenNetDlg::kDriveStatusId));
    EXPECT_EQ(L"网络设备1个", dialog->GetDlgItemText(COpenNetDlg::kNetworkStatusId)) << "two answers, one terminal";
    EXPECT_EQ(L"K7700 手持 7700000042", dialog->GetDeviceList().GetItemText(0));
    EXPECT_EQ(L"K7800 现场 127.0.0.1", dialog->GetDeviceList().GetItemText(1));
    EXPECT_EQ(0, dialog->GetDeviceList().GetItemImage(0));
    EXPECT_EQ(1, dialog->GetDeviceList().GetItemImage(1));

    dialog->GetDeviceList().SetSelection(0);
    EXPECT_EQ((std::vector<std::wstring>{L"SCREEN", L"20260301_080000", L"20260302_090000"}), Rows(*dialog, 0));
    EXPECT_EQ(L"0.009", Rows(*dialog, 1)[0]) << "three screenshots of 3000 bytes";

    dialog->GetDeviceList().SetSelection(1);
    EXPECT_EQ((std::vector<std::wstring>{L"SCREEN", L"20260301_080000", L"20260302_090000"}), Rows(*dialog, 0))
        << "the record still being written is not offered";
    EXPECT_NE(L"0.000", Rows(*dialog, 1)[1]);

    dialog->ClickColumn(1);
    dialog->ClickColumn(1);
    wxListCtrl* list = dialog->GetFolderList();
    EXPECT_EQ(1, list->GetSortIndicator());
    EXPECT_FALSE(list->IsAscendingSortIndicator()) << "twice on size: descending, arrow down";
    EXPECT_EQ(L"SCREEN", Rows(*dialog, 0)[0]);

    dialog->SelectFolderRows({0});
    EXPECT_TRUE(Enabled(*dialog, COpenNetDlg::kDownloadId));
    EXPECT_FALSE(Enabled(*dialog, ui::kIdOk)) << "SCREEN alone: download only";
    dialog->SelectFolderRows({1, 2});
    EXPECT_TRUE(Enabled(*dialog, COpenNetDlg::kDownloadId));
    EXPECT_FALSE(Enabled(*dialog, ui::kIdOk)) << "two records: download only";
    dialog->SelectFolderRows({1});
    EXPECT_TRUE(Enabled(*dialog, ui::kIdOk));
    dialog->DestroyWindow();
}

TEST_F(DeviceDialogTest, DownloadsThroughTheProgressDialogAndAsksBeforeReplacing) {
    auto dialog = Open();
    dialog->GetDeviceList().SetSelection(1);
    dialog->SelectFolderRows({1});
    dialog->ChooseFolderAndDownload();
    EXPECT_EQ(platform::FromPath(dir / "local/20260301_080000"), dialog->GetResultPath());
    EXPECT_EQ("", devicetest::CompareTrees(dir / "terminal/EXPORT/20260301_080000",
                                           dir / "local/20260301_080000", {"Snapshot"}));
    EXPECT_TRUE(fs::exists(dir / "local/20260301_080000/Snapshot/SCR_0002.bmp"));
    EXPECT_TRUE(Messages().empty());

    // Downloaded again into the folder the user has put a file of their own into (the
    // record brings five files and two screenshots): the question names the folder and
    // what would be replaced, No is its default and keeps the folder as it was, Yes
    // replaces the files the terminal sends alone.
    const fs::path record = dir / "local/20260301_080000";
    std::ofstream(record / "notes.txt") << "mine";
    std::ofstream(record / "recordinfo.cfg", std::ios::trunc) << "earlier";
    const std::vector<std::string> before = devicetest::TreeListing(dir / "local");
    answer = ui::kIdNo;
    dialog->SelectFolderRows({1});
    dialog->ChooseFolderAndDownload();
    ASSERT_EQ(1u, Messages().size()) << "asked once for the existing record";
    EXPECT_EQ(L"文件夹“" + platform::FromPath(record) +
                  L"”中已有 7 个下载将替换的文件，第一个是“Snapshot/SCR_0001.bmp”；文件夹中的其他文件保留。是否全部替换？",
              Messages()[0]);
    EXPECT_EQ(ui::kMbDefButton2, flags[0] & ui::kMbDefButton2) << "No is the default";
    EXPECT_EQ(before, devicetest::TreeListing(dir / "local")) << "No keeps the folder as it was, no stage is left";
    EXPECT_EQ("earlier", testsupport::ReadAll(record / "recordinfo.cfg"));
    EXPECT_TRUE(dialog->GetResultPath().empty());

    answer = ui::kIdYes;
    dialog->SelectFolderRows({1});
    dialog->ChooseFolderAndDownload();
    ASSERT_EQ(2u, Messages().size());
    EXPECT_EQ(Messages()[0], Messages()[1]);
    EXPECT_EQ(platform::FromPath(record), dialog->GetResultPath());
    EXPECT_EQ("", devicetest::CompareTrees(dir / "terminal/EXPORT/20260301_080000", record, {"Snapshot", "notes.txt"}));
    EXPECT_EQ("mine", testsupport::ReadAll(record / "notes.txt")) << "the user's file stays";

    dialog->SelectFolderRows({0, 2});
    dialog->ChooseFolderAndDownload();
    EXPECT_TRUE(fs::exists(dir / "local/SCREEN/SCR_0003.bmp"));
    EXPECT_EQ("", devicetest::CompareTrees(dir / "terminal/EXPORT/20260302_090000", dir / "local/20260302_090000",
                                           {"Snapshot"}))
        << "both chosen folders are copied";
    dialog->DestroyWindow();
}

TEST_F(DeviceDialogTest, FailedDownloadsShowTheirMessages) {
    struct Case {
        const char* what;
        std::vector<std::string> serverOptions;
        std::wstring message;
    };
    const Case cases[] = {
        {"connection dropped", {"--drop-after", "statistic1.data"},
         L"网络连接已经断开，请检测网络连接：EXPORT/20260301_080000/Statistic/001/statistic1.data"},
        {"hostile names", {"--hostile"}, L"终端列出的文件名不能安全地保存，下载已停止：EXPORT/20260301_080000/../x"},
        {"a screenshot's time refused", {"--refuse-time", "SCR_0002.bmp"},
         L"下载过程发生错误\r\n错误原因：终端 127.0.0.1 拒绝了请求：SCREEN/SCR_0002.bmp"},
    };
    for (const Case& c : cases) {
        StartServer(c.serverOptions);
        messages.clear();
        auto dialog = Open();
        dialog->GetDeviceList().SetSelection(1);
        dialog->SelectFolderRows({1});
        dialog->ChooseFolderAndDownload();
        EXPECT_EQ(std::vector<std::wstring>{c.message}, Messages()) << c.what;
        EXPECT_TRUE(dialog->GetResultPath().empty()) << c.what;
        EXPECT_FALSE(fs::exists(dir / "local/20260301_080000")) << c.what;
        EXPECT_EQ(-1, dialog->GetDeviceList().GetSelection()) << c.what << ": the devices are listed again";
        dialog->DestroyWindow();
    }

    messages.clear();
    auto dialog = Open();
    dialog->GetDeviceList().SetSelection(0);
    dialog->SelectFolderRows({1});
    fs::remove_all(dir / "usb");
    dialog->ChooseFolderAndDownload();
    EXPECT_EQ(std::vector<std::wstring>{L"当前设备已断开连接,请重试！"}, Messages()) << "the drive went away";

    messages.clear();
    server.reset();
    // Listed again after the drive went: the network terminal alone.
    ASSERT_TRUE(uitest::PumpUntil([&] { return dialog->GetDeviceList().GetItemCount() == 1; }));
    dialog->GetDeviceList().SetSelection(0);
    EXPECT_EQ(std::vector<std::wstring>{L"连接失败！请检查网络连接是否畅通\n\n"
                                        L"终端 127.0.0.1 不接受连接，请确认终端已设置为“文件传输管理”模式"},
              Messages())
        << "no server";
    dialog->DestroyWindow();
}

// A terminal that stops answering is named, with the time it was waited for, when
// the dialog connects to it and when it downloads from it.
TEST_F(DeviceDialogTest, ATerminalThatDoesNotAnswerIsNamedWithTheTimeWaited) {
    struct Case {
        const char* name;
        std::vector<std::string> serverOptions;
        bool atDownload;
        std::wstring message;
    };
    const Case cases[] = {
        {"never greets", {"--stall", "greeting"}, false,
         L"连接失败！请检查网络连接是否畅通\n\n终端 127.0.0.1 在 1 秒内没有应答（网络过慢或终端没有响应）"},
        {"stalls in a transfer", {"--stall-transfer", "statistic1.data"}, true,
         L"下载过程发生错误\r\n错误原因：终端 127.0.0.1 在 1 秒内没有应答（网络过慢或终端没有响应）：EXPORT/"
         L"20260301_080000/Statistic/001/statistic1.data"},
    };
    for (const Case& c : cases) {
        StartServer(c.serverOptions);
        messages.clear();
        auto dialog = Open();
        net::FtpLimits limits;
        limits.connect = 1s;
        limits.stall = 1s;
        dialog->SetFtpLimits(limits);
        dialog->GetDeviceList().SetSelection(1);
        if (c.atDownload) {
            dialog->SelectFolderRows({1});
            dialog->ChooseFolderAndDownload();
        }
        EXPECT_EQ(std::vector<std::wstring>{c.message}, Messages()) << c.name;
        EXPECT_FALSE(fs::exists(dir / "local/20260301_080000")) << c.name;
        dialog->DestroyWindow();
    }
}

// Asks the user-interface thread to answer every 20 ms for a while, from another
// thread, and gives the longest wait for an answer: how long the window would not
// have answered a user meanwhile.
std::chrono::steady_clock::duration LongestWaitForAnAnswer(std::chrono::milliseconds during) {
    struct Longest {
        std::mutex lock;
        std::chrono::steady_clock::duration value{};
    };
    const auto longest = std::make_shared<Longest>();
    const auto end = std::chrono::steady_clock::now() + during;
    while (std::chrono::steady_clock::now() < end) {
        ui::PostToUiThread([longest, sent = std::chrono::steady_clock::now()] {
            const auto waited = std::chrono::steady_clock::now() - sent;
            std::lock_guard lock(longest->lock);
            longest->value = std::max(longest->value, waited);
        });
        std::this_thread::sleep_for(20ms);
    }
    // Served in turn: once this one is, so are those before it.
    ui::CallOnUiThread([] { return ui::LResult{0}; });
    std::lock_guard lock(longest->lock);
    return longest->value;
}

// The Cancel of the window that shows the wait over the dialog: the busy
// indicator's, or the progress dialog's.
wxWindow* ShownCancel(const COpenNetDlg& dialog) {
    if (wxButton* busy = static_cast<ui::Application*>(wxTheApp)->GetBusyIndicator()->CancelButton()) {
        return busy;
    }
    for (wxWindow* top : wxTopLevelWindows) {
        if (!top->IsShown() || top == dialog.GetWx()) {
            continue;
        }
        for (wxWindow* child : top->GetChildren()) {
            if (dynamic_cast<wxButton*>(child) != nullptr) {
                return child;
            }
        }
    }
    return nullptr;
}

// A terminal that stalls at its greeting, after the password, in a listing or in a
// transfer never holds the window: its thread answers within 100 ms while it waits, and Cancel, pressed
// as a user does (the X server's pointer or keyboard) while the dialog, run as the
// program runs it, waits, ends the wait within 0.5 s without a message.
TEST_F(DeviceDialogTest, AStallingTerminalLeavesTheWindowAnsweringAndCancelEndsTheWait) {
    struct Case {
        const char* name;
        std::vector<std::string> serverOptions;
        bool atDownload;
        bool keyboard;  // Escape on the keyboard, else a click on Cancel
    };
    const Case cases[] = {
        {"never greets", {"--stall", "greeting"}, false, false},
        {"stalls after the password", {"--stall", "login"}, false, true},
        {"stalls in the records' listing", {"--stall-list", "EXPORT"}, false, false},
        {"stalls in a transfer", {"--stall-transfer", "statistic1.data"}, true, false},
    };
    for (const Case& c : cases) {
        StartServer(c.serverOptions);
        messages.clear();
        COpenNetDlg dialog(kModeStatistic, nullptr);
        dialog.SetFtpPort(server->Port());
        std::chrono::steady_clock::time_point pressed{};
        std::atomic<bool> found{false};
        std::chrono::steady_clock::duration longest{};
        // The user waits for the wait to show (at a download, the progress dialog's),
        // asks the window to answer for a second into the stall, and presses Cancel.
        std::thread user([&] {
            const auto giveUp = std::chrono::steady_clock::now() + 20s;
            const auto shown = [&] {
                return ui::CallOnUiThread([&]() -> ui::LResult {
                           wxWindow* cancel = ShownCancel(dialog);
                           const bool indicator =
                               cancel == static_cast<ui::Application*>(wxTheApp)->GetBusyIndicator()->CancelButton();
                           return cancel != nullptr && indicator != c.atDownload ? 1 : 0;
                       })
                           .value_or(0) != 0;
            };
            while (!shown() && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::sleep_for(50ms);
            }
            longest = LongestWaitForAnAnswer(1s);
            wxRect area;
            ui::CallOnUiThread([&]() -> ui::LResult {
                wxWindow* cancel = ShownCancel(dialog);
                found = cancel != nullptr;
                pressed = std::chrono::steady_clock::now();
                if (cancel != nullptr && c.keyboard) {
                    found = uitest::PressKeyOnTheKeyboard(*wxGetTopLevelParent(cancel), XK_Escape);
                } else if (cancel != nullptr) {
                    area = cancel->GetScreenRect();
                }
                return 0;
            });
            if (!c.keyboard && found) {
                found = uitest::ClickOnTheScreen(area);
            }
        });
        std::chrono::steady_clock::duration waited{};
        bool stayed = false;
        int selection = 0;
        // Runs inside the dialog's modal loop, as the user would act there.
        ui::PostToUiThread([&] {
            EXPECT_TRUE(uitest::PumpUntil([&] { return dialog.GetDeviceList().GetItemCount() == 2; })) << c.name;
            dialog.GetDeviceList().SetSelection(1);
            if (c.atDownload) {
                dialog.SelectFolderRows({1});
                dialog.ChooseFolderAndDownload();
            }
            waited = std::chrono::steady_clock::now() - pressed;
            user.join();
            stayed = dialog.IsWindow() && dialog.GetWx()->IsShown();
            selection = dialog.GetDeviceList().GetSelection();
            dialog.EndDialog(ui::kIdCancel);
        });
        dialog.DoModal();
        ASSERT_TRUE(found) << c.name << ": no Cancel shown while the dialog waits";
        EXPECT_LT(waited, 500ms) << c.name << ": Cancel did not end the wait at once";
        EXPECT_LT(longest, 100ms) << c.name << ": the window did not answer for "
                                  << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count() << " ms";
        EXPECT_TRUE(stayed) << c.name << ": the Cancel of the wait closed the dialog";
        EXPECT_TRUE(Messages().empty()) << c.name << ": a cancel is told nothing";
        EXPECT_FALSE(fs::exists(dir / "local/20260301_080000")) << c.name;
        if (!c.atDownload) {
            EXPECT_EQ(-1, selection) << c.name << ": chosen again, it is tried anew";
        }
    }
}

TEST_F(DeviceDialogTest, AListingThatBreaksOffIsToldAndWhatWasListedStays) {
    StartServer({"--endless", "EXPORT"});
    auto dialog = Open();
    dialog->SetFtpLimits({std::chrono::seconds(10), 64 * 1024});
    dialog->GetDeviceList().SetSelection(1);
    EXPECT_EQ(std::vector<std::wstring>{L"读取终端的文件列表失败，列表不完整：终端送来的文件列表过长，超出任何终端的文件列表"},
              Messages());
    EXPECT_EQ(std::vector<std::wstring>{L"SCREEN"}, Rows(*dialog, 0));
    EXPECT_EQ(1, dialog->GetDeviceList().GetSelection()) << "the terminal stays chosen";
    dialog->DestroyWindow();
}

TEST_F(DeviceDialogTest, AFloodOfAnswersIsCappedAndSaidSo) {
    DiscoverySettings settings = CDiscoveryTool::GetSettings();
    settings.maxDevices = 3;
    CDiscoveryTool::SetSettings(settings);
    auto dialog = Open();  // the terminal's two answers
    net::UdpSocket flood;
    ASSERT_TRUE(flood.Open(net::kLoopback, 0));
    for (int i = 0; i < 20; ++i) {
        flood.SendTo(net::kLoopback, CDiscoveryTool::ListenPort(),
                     "devtype=K7700;devname=F;IpCount=1;ipaddress0=10.0.0." + std::to_string(i) +
                         ";gateway0=10.0.0.254;mask0=255.0.0.0;");
    }
    const std::wstring capped = L"网络设备的应答已达3个，超出任何实际网络，其余应答不再列出";
    EXPECT_TRUE(uitest::PumpUntil([&] { return dialog->GetDlgItemText(COpenNetDlg::kNetworkStatusId) == capped; }))
        << platform::WideToUtf8(dialog->GetDlgItemText(COpenNetDlg::kNetworkStatusId));
    EXPECT_LE(dialog->GetDeviceList().GetItemCount(), 4) << "the drive and at most three answers";
    dialog->DestroyWindow();
}

TEST_F(DeviceDialogTest, OkDownloadsTheChosenRecordAndCloses) {
    COpenNetDlg dialog(kModeStatistic, nullptr);
    dialog.SetFtpPort(server->Port());
    bool listed = false;
    // Runs inside the dialog's modal loop, as the user would act there.
    ui::PostToUiThread([&] {
        listed = uitest::PumpUntil([&] { return dialog.GetDeviceList().GetItemCount() == 2; });
        dialog.GetDeviceList().SetSelection(1);
        dialog.SelectFolderRows({2});
        dialog.OnOK();
    });
    EXPECT_EQ(ui::kIdOk, dialog.DoModal());
    EXPECT_TRUE(listed);
    EXPECT_EQ(platform::FromPath(dir / "local/20260302_090000"), dialog.GetResultPath());
    EXPECT_EQ("", devicetest::CompareTrees(dir / "terminal/EXPORT/20260302_090000", dir / "local/20260302_090000",
                                           {"Snapshot"}));

    // The frame's entry: a dialog closed without a download opens nothing.
    bool opened = false;
    ui::PostToUiThread([] {
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* top = dynamic_cast<wxTopLevelWindow*>(window); top != nullptr && top->IsShown()) {
                top->Close();
            }
        }
    });
    EXPECT_EQ(ui::kIdCancel,
              OpenDeviceDialog(kModeWaveform, nullptr, [&](const std::wstring&, int) { opened = true; }));
    EXPECT_FALSE(opened);
}

// Before anything is downloaded OK is disabled: Cancel, Escape and the title bar's
// close button leave the dialog without a download.
TEST_F(DeviceDialogTest, CancelOrEscapeLeavesTheDialogWithoutADownload) {
    struct Case {
        const char* name;
        std::function<void(COpenNetDlg&)> leave;
    };
    const Case cases[] = {
        {"Cancel",
         [](COpenNetDlg& dialog) {
             wxWindow* cancel = dialog.GetDlgItem(ui::kIdCancel);
             ASSERT_NE(cancel, nullptr);
             EXPECT_EQ(cancel->GetLabel().ToStdWstring(), L"取消");
             EXPECT_TRUE(cancel->IsEnabled());
             EXPECT_FALSE(dialog.GetDlgItem(ui::kIdOk)->IsEnabled());
             uitest::PressButton(cancel);
         }},
        {"Escape", [](COpenNetDlg& dialog) { uitest::PressEscape(dialog.GetFolderList()); }},
    };
    for (const Case& row : cases) {
        COpenNetDlg dialog(kModeStatistic, nullptr);
        dialog.SetFtpPort(server->Port());
        ui::PostToUiThread([&] {
            ASSERT_TRUE(uitest::PumpUntil([&] { return dialog.GetDeviceList().GetItemCount() == 2; }));
            row.leave(dialog);
            // A dialog the user could not leave so is ended for the test to go on.
            ui::PostToUiThread([&] {
                if (dialog.IsWindow()) {
                    dialog.EndDialog(-1);
                }
            });
        });
        EXPECT_EQ(ui::kIdCancel, dialog.DoModal()) << row.name;
        EXPECT_EQ(L"", dialog.GetResultPath()) << row.name;
        EXPECT_FALSE(fs::exists(dir / "local")) << row.name;
    }
}

TEST_F(DeviceDialogTest, HelpLinkOpensTheTaskDialogAndItsGuide) {
    auto dialog = Open();
    std::wstring title;
    std::vector<std::wstring> links;
    std::vector<int> buttons;
    std::vector<std::wstring> pages;
    std::vector<bool> pictures;
    std::vector<std::wstring> texts;
    std::vector<std::wstring> shownTexts;
    SetHelpWatch({[&](CTaskDialogEx& task) {
                      title = task.GetWindowText();
                      for (const wxWindow* child : task.GetWx()->GetChildren()) {
                          if (const auto* text = dynamic_cast<const wxStaticText*>(child)) {
                              shownTexts.push_back(text->GetLabelText().ToStdWstring());
                          }
                      }
                      links = task.GetLinkTexts();
                      buttons = task.GetButtons();
                      task.ClickLink(0);
                  },
                  [&](CXTPPropertyNetSheet& guide) {
                      // A page is built when it is first shown.
                      for (int index = 0; index < guide.GetPageCount(); ++index) {
                          guide.SetActivePage(index);
                          pages.push_back(guide.GetPage(index)->GetCaption());
                      }
                      for (const auto& page : guide.GetGuidePages()) {
                          pictures.push_back(page->ShowsPicture());
                          texts.push_back(page->GetDlgItemText(CTransModePage::kTextId));
                      }
                      guide.EndDialog(ui::kIdOk);
                  }});
    dialog->GetHelpLink().Click();
    EXPECT_EQ(L"帮助", title);
    // Opened before anything was downloaded: headed by what it helps with, not by a failure.
    EXPECT_NE(std::find(shownTexts.begin(), shownTexts.end(), L"从终端下载数据文件"), shownTexts.end())
        << testing::PrintToString(shownTexts);
    for (const std::wstring& text : shownTexts) {
        EXPECT_EQ(text.find(L"出错"), std::wstring::npos) << "headed as a failure: " << platform::WideToUtf8(text);
    }
    EXPECT_EQ(std::vector<std::wstring>{L"如何将终端设置为“文件传输管理”模式？"}, links);
    EXPECT_EQ(std::vector<int>{ui::kIdOk}, buttons) << "OK only";
    EXPECT_EQ((std::vector<std::wstring>{L"1", L"2", L"3"}), pages);
    EXPECT_EQ((std::vector<bool>{true, true, true}), pictures);
    ASSERT_EQ(3u, texts.size());
    EXPECT_EQ(device::LoadDeviceString(device::kTextGuideStep2), texts[1]);
    // Closing the guide closed the task dialog as well: Click has returned.

    SetHelpWatch({[](CTaskDialogEx& task) { task.GetWx()->Close(); }, {}});
    EXPECT_EQ(ui::kIdCancel, ShowTransferModeHelp(dialog.get())) << "the close box cancels it";
    // It shows OK only: Escape, which a dialog hears from the control with the focus,
    // cancels it all the same.
    SetHelpWatch({[](CTaskDialogEx& task) { uitest::PressEscape(task.GetWx()->FindWindow(wxID_OK)); }, {}});
    EXPECT_EQ(ui::kIdCancel, ShowTransferModeHelp(dialog.get())) << "Escape did not cancel it";
    dialog->DestroyWindow();
}

}  // namespace

namespace {

// The help link clicked, the help's own link to the guide followed and the guide
// closed with Return on the keyboard (its list of steps in focus), which closes the
// help with it: the download dialog is in front again and Escape on the keyboard
// closes it, without a click into it first.
TEST_F(DeviceDialogTest, EscapeClosesTheDialogAfterItsHelpAndGuideWereClosedWithReturn) {
    COpenNetDlg dialog(kModeStatistic, nullptr);
    dialog.SetFtpPort(server->Port());
    bool helpClosed = false;
    // A guide that never hears the key is closed after a while, so that the test fails
    // instead of waiting.
    CXTPPropertyNetSheet* openGuide = nullptr;
    wxTimer guideGuard;
    guideGuard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (openGuide != nullptr) {
            ADD_FAILURE() << "Return did not close the guide";
            openGuide->EndDialog(ui::kIdCancel);
        }
    });
    SetHelpWatch({[&](CTaskDialogEx& task) {
                      ASSERT_TRUE(uitest::PumpUntil([&task] { return task.GetWx()->IsShownOnScreen(); }));
                      task.ClickLink(0);
                      openGuide = nullptr;
                      helpClosed = true;
                  },
                  [&](CXTPPropertyNetSheet& guide) {
                      openGuide = &guide;
                      guideGuard.StartOnce(5000);
                      ASSERT_TRUE(uitest::PumpUntil([&guide] { return guide.GetWx()->IsShownOnScreen(); }));
                      EXPECT_TRUE(uitest::PressKeyOnTheKeyboard(*guide.GetWx(), XK_Return));
                  }});
    // The click and the keys come from timers of the dialog's own loop, as the user's
    // come, so that the help's loop serves what it is sent.
    wxTimer openHelp;
    wxTimer escape;
    wxTimer guard;
    openHelp.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        EXPECT_TRUE(uitest::ClickOnTheScreen(dialog.GetHelpLink().GetWx()->GetScreenRect()));
        escape.StartOnce(300);
    });
    escape.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!helpClosed) {
            escape.StartOnce(100);
            return;
        }
        EXPECT_TRUE(uitest::PressKeyOnTheKeyboard(*dialog.GetWx(), XK_Escape));
        // A dialog that never hears the key ends after a while, so that the test
        // fails instead of waiting.
        guard.StartOnce(5000);
    });
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { dialog.EndDialog(-5); });
    ui::PostToUiThread([&] {
        ASSERT_TRUE(uitest::PumpUntil([&] { return dialog.GetDeviceList().GetItemCount() == 2; }));
        openHelp.StartOnce(100);
    });
    EXPECT_EQ(ui::kIdCancel, dialog.DoModal()) << "Escape did not close the dialog (-5: it never heard it)";
    EXPECT_TRUE(helpClosed);
}

}  // namespace
