/*
 * Runs one network search: Start replaces the earlier one, opens the listener, starts the receive
 * thread and only then sends the probe, so that an early reply finds the socket open. The thread
 * passes each datagram to the parser and reports accepted devices to the owner until a quiet
 * spell, a failed receive, the device limit or a stop. g_lock guards the instance pointer and the
 * next settings, while m_stop is the signal between the owner's thread and the receive thread.
 * Stop takes the instance out under the lock and destroys it outside, which joins the thread.
 */
#include "device/DiscoveryTool.h"

#include <array>

#include "core/CrashDump.h"
#include "device/DiscoveryReply.h"
#include "device/RemovableDrives.h"
#include "platform/base/CaughtException.h"
#include "platform/net/Ipv4Interfaces.h"

namespace {

// The single search and the settings the next one takes. Start and Stop come
// from the owner's thread; the lock keeps a second caller from racing them.
std::mutex g_lock;
std::unique_ptr<CDiscoveryTool> g_instance;
DiscoverySettings g_settings;

}  // namespace

CDiscoveryTool::CDiscoveryTool(const DiscoverySettings& settings) : m_settings(settings) {}

CDiscoveryTool::~CDiscoveryTool() { EndThread(); }

// The order matters: the flag is set before the wake so that the woken thread sees it, and the
// socket is closed only after the join, when the thread no longer uses it.
void CDiscoveryTool::EndThread() {
    m_stop.store(true);
    m_listener.Wake();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_listener.Close();
    m_initialised = false;
}

// Takes no lock itself, because Start calls it with g_lock held and a std::mutex cannot be locked
// twice by one thread. The instance copies g_settings here, so a later SetSettings reaches only
// the next search.
CDiscoveryTool* CDiscoveryTool::GetInstance() {
    if (!g_instance) {
        g_instance.reset(new CDiscoveryTool(g_settings));
    }
    return g_instance.get();
}

void CDiscoveryTool::SetSettings(const DiscoverySettings& settings) {
    std::lock_guard lock(g_lock);
    g_settings = settings;
}

DiscoverySettings CDiscoveryTool::GetSettings() {
    std::lock_guard lock(g_lock);
    return g_settings;
}

std::uint16_t CDiscoveryTool::ListenPort() {
    std::lock_guard lock(g_lock);
    return g_instance ? g_instance->m_listener.LocalPort() : 0;
}

int CDiscoveryTool::Start(IDiscoveryOwner* owner) {
    // Called before the lock is taken, since Stop locks g_lock itself.
    Stop(true);
    std::lock_guard lock(g_lock);
    CDiscoveryTool* tool = GetInstance();
    if (tool == nullptr || owner == nullptr) {
        return 0;
    }
    if (tool->Init(owner) == 0) {
        g_instance.reset();
        owner->OnDiscoveryFailed();
        return 0;
    }
    // If no route takes the probe this returns 0, yet the thread keeps listening and the owner
    // still hears the end after the quiet spell.
    return tool->SendProbe(kProbeText);
}

void CDiscoveryTool::Stop(bool /*wait*/) {
    std::unique_ptr<CDiscoveryTool> ending;
    {
        std::lock_guard lock(g_lock);
        ending = std::move(g_instance);
    }
    // Joined outside the lock: the thread's last report may still be running.
    ending.reset();
}

int CDiscoveryTool::Init(IDiscoveryOwner* owner) {
    if (owner == nullptr) {
        return 0;
    }
    m_owner = owner;
    if (m_initialised) {
        return 1;
    }
    if (CreateListener() == 0) {
        return 0;
    }
    // Cleared before the thread exists, because Listen returns at once when it finds the flag set.
    m_stop.store(false);
    try {
        m_thread = std::thread([this] { ReceiveThread(); });
    } catch (const std::system_error&) {
        m_listener.Close();
        return 0;
    }
    m_initialised = true;
    return 1;
}

int CDiscoveryTool::CreateListener() {
    if (!m_listener.Open(m_settings.listenAddress, m_settings.listenPort) || !m_listener.SetBroadcast(true)) {
        m_listener.Close();
        return 0;
    }
    return 1;
}

int CDiscoveryTool::SendProbe(std::string_view text) {
    if (!m_initialised || text.size() > kReplyBufferSize) {
        return 0;
    }
    struct Route {
        net::Ipv4 from;
        net::Ipv4 to;
    };
    std::vector<Route> routes;
    if (m_settings.destinations.empty()) {
        for (const net::BroadcastInterface& item : net::BroadcastInterfaces()) {
            routes.push_back({item.address, item.broadcast});
        }
    } else {
        for (const net::Ipv4 destination : m_settings.destinations) {
            routes.push_back({net::kAnyAddress, destination});
        }
    }
    int sent = 0;
    for (const Route& route : routes) {
        // These sockets only send, each from a port the system picks; replies are awaited on
        // m_listener. A route that fails does not keep the others from being tried.
        net::UdpSocket socket;
        if (socket.Open(route.from, 0) && socket.SetBroadcast(true) &&
            socket.SendTo(route.to, m_settings.probePort, text)) {
            sent = 1;
        }
    }
    return sent;
}

void CDiscoveryTool::ReceiveThread() {
    CCrashDump::ThreadGuard guard;
    try {
        if (!Listen()) {
            return;
        }
    } catch (...) {
        // A reply that could not be taken (memory ran out) ends the search as a quiet
        // spell does: the owner hears its end.
        platform::LogCaughtException(L"CDiscoveryTool::ReceiveThread");
    }
    if (!m_stop.load()) {
        m_owner->OnDiscoveryEnd();
    }
}

bool CDiscoveryTool::Listen() {
    std::array<char, kReplyBufferSize> buffer{};
    std::size_t reported = 0;
    for (;;) {
        if (m_stop.load()) {
            return false;
        }
        // Each datagram restarts the full spell, even one that is no device: with 3000 ms and
        // datagrams at 2 s and 4 s, listening ends at 7 s.
        const net::UdpSocket::Wait wait = m_listener.WaitReadable(m_settings.quietSpell);
        if (wait == net::UdpSocket::Wait::Woken || m_stop.load()) {
            return false;
        }
        if (wait != net::UdpSocket::Wait::Readable) {
            return true;
        }
        const std::optional<std::size_t> received = m_listener.Receive(buffer.data(), buffer.size());
        if (!received) {
            return true;
        }
        // Only reported replies count, and a terminal that answers twice counts twice. With a
        // limit of 1000 the 1000th device is still reported, then OnTooManyDevices, then
        // OnDiscoveryEnd from ReceiveThread.
        if (OnDiscoveryReply(std::string_view(buffer.data(), *received)) && ++reported >= m_settings.maxDevices) {
            if (!m_stop.load()) {
                m_owner->OnTooManyDevices(m_settings.maxDevices);
            }
            return true;
        }
    }
}

bool CDiscoveryTool::OnDiscoveryReply(std::string_view datagram) {
    const std::optional<CZVDeviceInfo> device = DeviceFromReply(ReplyText(datagram));
    // The flag is read again because a stop may have come while the reply was parsed.
    if (!device || m_stop.load()) {
        return false;
    }
    m_owner->OnDeviceFound(*device);
    return true;
}

int CDiscoveryTool::ScanRemovableDrives(std::vector<CZVDeviceInfo>& devices) {
    return ScanDrivesForMarkers(devices);
}
