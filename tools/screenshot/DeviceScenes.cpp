// Scenes of device discovery and download: the device dialog with a terminal on a
// drive (a generated medium in a temporary folder, found through a mount table of
// the scene's own) and one answering on the loopback network, the drive's folders
// listed; the dialog while it connects to a terminal that does not answer, the busy
// indicator with its Cancel over it; the help task dialog; and the second page of the
// transfer-mode guide. Discovery is pointed at the loopback interface: a scene never
// probes a network.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <wx/button.h>

#include "app/MainFrame.h"
#include "tools/screenshot/Scene.h"
#include "device/DeviceRowPainter.h"
#include "device/DeviceTexts.h"
#include "device/DiscoveryTool.h"
#include "device/RemovableDrives.h"
#include "device/ui/OpenNetDlg.h"
#include "device/ui/TaskDialogEx.h"
#include "device/ui/XTPPropertyNetSheet.h"
#include "platform/base/Encoding.h"
#include "platform/gfx/Font.h"
#include "platform/net/UdpSocket.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/MessageQueue.h"
#include "tools/gen/TerminalMedium.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A terminal answering every probe on the loopback interface.
class LoopbackTerminal {
public:
    // The socket is open and the reply complete before the thread starts, so the thread finds both
    // ready. Port 0 lets the system pick a free port, which Port() hands on to whoever sends the
    // probes. The thread keeps its own copy of the reply.
    LoopbackTerminal() {
        m_socket.Open(net::kLoopback, 0);
        const std::string reply = platform::WideToGbk(
                                      L"respone=ok;devname=K7900 城南变电站;devtype=K7900;version=V2.1.0;IpCount=1;"
                                      L"ipaddress0=127.0.0.1;gateway0=127.0.0.254;mask0=255.0.0.0;")
                                      .value_or(std::string());
        m_thread = std::thread([this, reply] {
            char buffer[64];
            while (!m_stop.load()) {
                // The wait ends after 50 ms even when no probe comes, so the stop flag is looked
                // at regularly and the join in the destructor does not hang on a quiet socket.
                if (m_socket.WaitReadable(50ms) == net::UdpSocket::Wait::Readable &&
                    m_socket.Receive(buffer, sizeof buffer)) {
                    // The answer goes to the port the discovery tool listens on, not back to the
                    // sender. That port is asked for at each reply, because SceneDevices sets the
                    // listen port to 0 and so no number is known beforehand.
                    m_socket.SendTo(net::kLoopback, CDiscoveryTool::ListenPort(), reply);
                }
            }
        });
    }
    // The flag has to be set before the join, or the loop would go on for ever. Joining here also
    // keeps the socket alive for the thread, since members are destroyed only after this body.
    ~LoopbackTerminal() {
        m_stop.store(true);
        m_thread.join();
    }
    std::uint16_t Port() const { return m_socket.LocalPort(); }

private:
    net::UdpSocket m_socket;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A terminal's file service on the loopback interface that takes connections and
// never says a word.
class SilentFileService {
public:
    // The port stays 0 in the bound address, so the kernel chooses one and getsockname reads it
    // back. Nothing ever calls accept: the kernel completes the connections from the listen queue,
    // so a client connects but waits in vain for a greeting.
    SilentFileService() {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // Each call needs the one before it to have succeeded, and the chain stops at the first
        // failure. The port then stays 0, which the scene tests, and the destructor still closes a
        // socket that was opened.
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_socket, 4) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        m_port = ntohs(address.sin_port);
    }
    ~SilentFileService() {
        if (m_socket >= 0) {
            ::close(m_socket);
        }
    }
    // A copy would close the same descriptor a second time.
    SilentFileService(const SilentFileService&) = delete;
    SilentFileService& operator=(const SilentFileService&) = delete;
    // 0 when no port could be had.
    std::uint16_t Port() const { return m_port; }

private:
    int m_socket = -1;
    std::uint16_t m_port = 0;
};

// The devices a scene's dialog finds: the drives of a mount table of the scene's own
// and a terminal answering on the loopback interface; all put back afterwards.
class SceneDevices {
public:
    // The terminal is a member and so already runs when this body asks for its port. The dialog
    // must be created after this object, so that it looks for devices with these settings.
    SceneDevices(const fs::path& folder, const std::string& mounts) {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the path is handed on and the table can be read.
        std::ofstream(folder / "mountinfo") << mounts;
        SetMountTablePath(platform::FromPath(folder / "mountinfo"));
        DiscoverySettings settings;
        settings.listenAddress = net::kLoopback;
        settings.listenPort = 0;
        settings.destinations = {net::kLoopback};
        settings.probePort = m_terminal.Port();
        CDiscoveryTool::SetSettings(settings);
    }
    // The mount table path and the discovery settings are shared by the whole program, so they are
    // put back for the next scene. Discovery is stopped first, while the terminal, a member, still
    // exists.
    ~SceneDevices() {
        CDiscoveryTool::Stop(true);
        CDiscoveryTool::SetSettings(DiscoverySettings{});
        SetMountTablePath(L"");
    }
    SceneDevices(const SceneDevices&) = delete;
    SceneDevices& operator=(const SceneDevices&) = delete;

private:
    LoopbackTerminal m_terminal;
};

// Stops at the first text with a missing glyph; an empty list passes. The scenes save a picture
// only after this check.
bool AllGlyphs(const std::vector<std::wstring>& texts, const gfx::Font& font) {
    for (const std::wstring& text : texts) {
        if (gfx::MissingGlyphCount(text, font) != 0) {
            return false;
        }
    }
    return true;
}

// The font with which the dialog texts of these scenes are checked. Device names are checked with
// the row painter's own font instead.
gfx::Font DialogFont() {
    gfx::Font font;
    font.face = L"宋体";
    font.height = -12;
    return font;
}

const screenshot::SceneRegistrar kDialog("device-dialog", [](screenshot::SceneContext& context) {
    screenshot::SceneFolder folder;
    gen::TerminalMediumOptions medium;
    medium.deviceName = L"K7800 便携式分析仪";
    medium.exportRecords = {{"20260301_080000", 0, false, 600}, {"20260302_090000", 0, false, 1440},
                            {"20260305_073000", 0, false, 120}};
    // The empty path is tested first, since "usb" joined to an empty path would be written into
    // the current directory.
    if (folder.Path().empty() || !gen::WriteTerminalMedium(folder.Path() / "usb", medium)) {
        return false;
    }
    // A line in the form of Linux's mountinfo, whose mount point is the generated usb folder, so
    // the medium there passes for a mounted vfat drive.
    const SceneDevices devices(folder.Path(),
                               "40 1 8:17 / " + (folder.Path() / "usb").string() + " rw - vfat /dev/sdz1 rw\n");
    bool saved = false;
    {
        COpenNetDlg dialog(kModeStatistic, context.frame);
        if (dialog.Create(context.frame)) {
            dialog.ShowWindow(ui::kShow);
            // The drive and the network terminal make two rows. The terminal's answer comes from
            // another thread, so the event loop is run until both are there, for 50 rounds at
            // most; the count tested below then fails the scene if one is missing.
            for (int round = 0; round < 50 && dialog.GetDeviceList().GetItemCount() < 2; ++round) {
                screenshot::Settle();
            }
            // The device is selected before the folder row, because the folders listed belong to
            // the selected device.
            dialog.GetDeviceList().SetSelection(0);
            dialog.SelectFolderRows({2});
            std::vector<std::wstring> names;
            for (int row = 0; row < dialog.GetDeviceList().GetItemCount(); ++row) {
                names.push_back(dialog.GetDeviceList().GetItemText(row));
            }
            const std::vector<std::wstring> texts = {
                dialog.GetDlgItemText(COpenNetDlg::kDriveStatusId), dialog.GetDlgItemText(COpenNetDlg::kNetworkStatusId),
                device::LoadDeviceString(device::kTextColumnName), device::LoadDeviceString(device::kTextColumnSize),
                dialog.GetHelpLink().GetText()};
            screenshot::Settle();
            // Exactly two devices are wanted, so a third one fails the scene as well. The picture
            // comes last in the chain and is taken only when all the checks before it hold.
            saved = dialog.GetDeviceList().GetItemCount() == 2 && AllGlyphs(names, device::DeviceNameFont()) &&
                    AllGlyphs(texts, DialogFont()) && screenshot::SaveFromWindow(dialog.GetWx(), context.file);
            dialog.DestroyWindow();
        }
    }
    return saved;
});

const screenshot::SceneRegistrar kConnecting("device-connecting", [](screenshot::SceneContext& context) {
    screenshot::SceneFolder folder;
    SilentFileService service;
    if (folder.Path().empty() || service.Port() == 0) {
        return false;
    }
    // With an empty mount table there is no drive, so the loopback terminal is the one device to
    // wait for and becomes row 0.
    const SceneDevices devices(folder.Path(), "");
    bool saved = false;
    {
        COpenNetDlg dialog(kModeStatistic, context.frame);
        dialog.SetFtpPort(service.Port());
        if (dialog.Create(context.frame)) {
            dialog.ShowWindow(ui::kShow);
            for (int round = 0; round < 50 && dialog.GetDeviceList().GetItemCount() < 1; ++round) {
                screenshot::Settle();
            }
            ui::BusyIndicator* busy = static_cast<ui::Application*>(wxTheApp)->GetBusyIndicator();
            // Runs while the dialog waits for the terminal, and ends the wait as the user would.
            ui::PostToUiThread([&] {
                screenshot::Settle();
                // Without a button the label is replaced by an empty text and saved stays false.
                wxButton* cancel = busy->CancelButton();
                const std::vector<std::wstring> texts = {busy->ShownText(),
                                                         cancel != nullptr ? cancel->GetLabel().ToStdWstring() : L""};
                // Taken from the screen and not from the dialog's window, because the busy
                // indicator lies over the dialog.
                saved = cancel != nullptr && AllGlyphs(texts, DialogFont()) &&
                        screenshot::SaveFromScreen(dialog.GetWx(), context.file);
                // The button is pressed whether or not the picture was saved, since the dialog
                // would otherwise go on waiting. ProcessWindowEvent runs the handlers at once, and
                // the event names the button as its source as a real click does.
                if (cancel != nullptr) {
                    wxCommandEvent press(wxEVT_BUTTON, cancel->GetId());
                    press.SetEventObject(cancel);
                    cancel->ProcessWindowEvent(press);
                }
            });
            // Selecting the row starts the connection and does not return until the wait is over.
            // That is why the function above is posted first: it is already queued when the wait
            // begins.
            if (dialog.GetDeviceList().GetItemCount() == 1) {
                dialog.GetDeviceList().SetSelection(0);
            }
            dialog.DestroyWindow();
        }
    }
    return saved;
});

const screenshot::SceneRegistrar kHelp("device-help", [](screenshot::SceneContext& context) {
    bool saved = false;
    // The first function is called with the task dialog, the second with the guide, which this
    // scene does not open. Both must be set before the help is shown.
    SetHelpWatch({[&](CTaskDialogEx& task) {
                      screenshot::Settle();
                      saved = AllGlyphs({device::LoadDeviceString(device::kTextHelpInstruction),
                                         device::LoadDeviceString(device::kTextHelpContent)},
                                        DialogFont()) &&
                              screenshot::SaveFromWindow(task.GetWx(), context.file);
                      // Ends the dialog even if the check or the picture failed, so that the call
                      // showing it can return.
                      task.EndDialog(ui::kIdOk);
                  },
                  {}});
    ShowTransferModeHelp(context.frame);
    // The watch refers to local variables of this scene and must not outlive them.
    SetHelpWatch({});
    return saved;
});

const screenshot::SceneRegistrar kGuide("device-guide", [](screenshot::SceneContext& context) {
    bool saved = false;
    // The link in the task dialog leads on to the guide, where the second function takes over.
    SetHelpWatch({[](CTaskDialogEx& task) { task.ClickLink(0); },
                  [&](CXTPPropertyNetSheet& guide) {
                      // Pages count from 0, so this is the second one.
                      guide.SetActivePage(1);
                      screenshot::Settle();
                      saved = AllGlyphs({device::LoadDeviceString(device::kTextGuideStep2)}, DialogFont()) &&
                              screenshot::SaveFromWindow(guide.GetWx(), context.file);
                      guide.EndDialog(ui::kIdOk);
                  }});
    ShowTransferModeHelp(context.frame);
    SetHelpWatch({});
    return saved;
});

}  // namespace
