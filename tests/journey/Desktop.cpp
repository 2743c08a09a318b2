/*
 * Runs a virtual X server and a window manager as child processes and works on them through one
 * Xlib connection, which serves both to look and to act. Looking starts from a fresh walk of the
 * root window's children or a copy of the root's pixels; the searches and waits for windows repeat
 * that walk. Acting sends XTEST events and then syncs, so that the server has handled them before
 * the next step. The connection has to close before the server ends. After that the window list
 * and the grabs come back empty, while the input methods need the connection open.
 */
#include "tests/journey/Desktop.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace journey {
namespace {

using namespace std::chrono_literals;

// Both ends are tried, 191 display numbers in all, lowest first.
constexpr int kFirstDisplay = 60;
constexpr int kLastDisplay = 250;

// A running X server holds a socket and a lock file named after its number, and either one counts
// as taken. The answer is only a first sieve: another server may take the number right after it,
// which the constructor meets by going on to the next.
bool DisplayTaken(int number) {
    return std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
           std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock");
}

// A server just started does not listen yet, so the connection is tried every 50 ms, up to 200
// times, about 10 s in all. A server that exits, as when its number was taken meanwhile, ends the
// wait early. Null tells the constructor to try the next number.
Display* OpenWhenReady(const std::string& name, ChildProcess& server) {
    for (int attempt = 0; attempt < 200 && server.Running(); ++attempt) {
        if (Display* display = XOpenDisplay(name.c_str())) {
            return display;
        }
        std::this_thread::sleep_for(50ms);
    }
    return nullptr;
}

// Empty text gives no parts, and a separator at the end adds none: "ctrl+a" gives "ctrl" and "a",
// "a+" only "a".
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) {
        parts.push_back(part);
    }
    return parts;
}

// NoSymbol means that the name is none of these short forms; Key then looks it up as a keysym
// name.
KeySym Modifier(const std::string& name) {
    if (name == "alt") {
        return XK_Alt_L;
    }
    if (name == "ctrl") {
        return XK_Control_L;
    }
    if (name == "shift") {
        return XK_Shift_L;
    }
    return NoSymbol;
}

// Windows come and go between a look at the tree and a question about one of them:
// a question about a window that went is no failure of the journey.
int IgnoreGoneWindows(Display*, XErrorEvent*) { return 0; }

}  // namespace

Desktop::Desktop(int width, int height, const std::filesystem::path& logFolder) {
    // Xlib's own handler ends the process at the first error. The handler set here holds for the
    // whole process, so a request on a vanished window just reports failure to its caller.
    XSetErrorHandler(IgnoreGoneWindows);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    for (int number = kFirstDisplay; number <= kLastDisplay && m_display == nullptr; ++number) {
        if (DisplayTaken(number)) {
            continue;
        }
        m_name = ":" + std::to_string(number);
        m_server = std::make_unique<ChildProcess>("/usr/bin/Xvfb",
                                                  std::vector<std::string>{m_name, "-screen", "0", screen, "-nolisten",
                                                                           "tcp", "-noreset"},
                                                  std::vector<std::string>{}, logFolder / "xvfb.log");
        m_display = OpenWhenReady(m_name, *m_server);
        if (m_display == nullptr) {
            m_server.reset();
        }
    }
    if (m_display == nullptr) {
        throw std::runtime_error("no virtual X server could be started");
    }
    m_manager = std::make_unique<ChildProcess>("/usr/bin/openbox", std::vector<std::string>{"--sm-disable"},
                                               std::vector<std::string>{"DISPLAY=" + m_name},
                                               logFolder / "openbox.log");
    // A window manager that follows the EWMH standard sets this property on the root window once
    // it runs. Waiting for it keeps a program from showing its windows before there is a manager
    // to frame them.
    const Atom check = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False);
    const bool managed = WaitUntil(
        [&] {
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            // A property that is not there also gives Success, with a count of 0, so the count
            // decides.
            const bool present = XGetWindowProperty(m_display, DefaultRootWindow(m_display), check, 0, 1, False,
                                                    XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                                 count == 1;
            if (data != nullptr) {
                XFree(data);
            }
            return present;
        },
        10s);
    if (!managed) {
        throw std::runtime_error("openbox did not take the display");
    }
}

Desktop::~Desktop() {
    // The connection closes first: Xlib ends the whole process when it finds its server gone. The
    // manager, a client too, goes before the server.
    if (m_display != nullptr) {
        XCloseDisplay(m_display);
    }
    m_manager.reset();
    m_server.reset();
}

void Desktop::Sync() {
    if (m_display != nullptr) {
        // Sends the buffered requests and waits until the server has handled them; False keeps the
        // events in the queue. It does not wait for other programs to react.
        XSync(m_display, False);
    }
}

// Gives a text property's bytes, or the name of the first atom in a list. A missing property, one
// of another type and a vanished window all give an empty string.
std::string Desktop::Property(::Window window, const char* name, const char* type) {
    const Atom property = XInternAtom(m_display, name, False);
    const Atom wanted = XInternAtom(m_display, type, False);
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string text;
    // The length counts units of four bytes, so at most 16384 bytes are read.
    if (XGetWindowProperty(m_display, window, property, 0, 4096, False, wanted, &actual, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        if (format == 8) {
            text.assign(reinterpret_cast<const char*>(data), count);
        } else if (format == 32 && wanted == XA_ATOM && count > 0) {
            // Xlib hands out 32-bit items as an array of longs, whatever the size of a long, so
            // they are read as Atom and not as 32-bit integers.
            char* atomName = XGetAtomName(m_display, reinterpret_cast<Atom*>(data)[0]);
            text = atomName != nullptr ? atomName : "";
            XFree(atomName);
        }
        XFree(data);
    }
    return text;
}

::Window Desktop::ClientOf(::Window frame) {
    // The manager marks each client window with WM_STATE, while its own frames lack it. The search
    // goes down the tree depth first and gives the first window that has the mark, or 0.
    const Atom state = XInternAtom(m_display, "WM_STATE", False);
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, frame, state, 0, 2, False, AnyPropertyType, &actual, &format, &count, &after,
                           &data) == Success &&
        actual != None) {
        XFree(data);
        return frame;
    }
    if (data != nullptr) {
        XFree(data);
    }
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int childCount = 0;
    ::Window found = 0;
    if (XQueryTree(m_display, frame, &root, &parent, &children, &childCount) != 0) {
        for (unsigned int i = 0; i < childCount && found == 0; ++i) {
            found = ClientOf(children[i]);
        }
        XFree(children);
    }
    return found;
}

// The list is in stacking order, the lowest window first, as XQueryTree gives the root's children.
// It is a snapshot: a window that goes during the walk is left out or has empty texts.
std::vector<TopWindow> Desktop::ShownWindows() {
    Sync();
    std::vector<TopWindow> shown;
    if (m_display == nullptr) {
        return shown;
    }
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count) == 0) {
        return shown;
    }
    const int screenWidth = DisplayWidth(m_display, DefaultScreen(m_display));
    const int screenHeight = DisplayHeight(m_display, DefaultScreen(m_display));
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(m_display, children[i], &attributes) == 0 || attributes.map_state != IsViewable) {
            continue;
        }
        const Rect outer{attributes.x, attributes.y, attributes.width, attributes.height};
        // Only windows wholly outside are skipped: on a screen 1366 wide, a left edge at 1365
        // still counts as shown, one at 1366 does not.
        if (outer.Right() <= 0 || outer.Bottom() <= 0 || outer.x >= screenWidth || outer.y >= screenHeight) {
            continue;  // parked out of sight
        }
        TopWindow window;
        window.managed = attributes.override_redirect == False;
        // A window with override_redirect bypasses the manager and is itself the client. Otherwise
        // the root's child is the manager's frame, and the client lies somewhere inside it.
        window.id = window.managed ? ClientOf(children[i]) : children[i];
        if (window.id == 0) {
            continue;  // a window of the manager's own
        }
        XWindowAttributes client{};
        int x = 0;
        int y = 0;
        ::Window child = 0;
        if (XGetWindowAttributes(m_display, window.id, &client) == 0) {
            continue;
        }
        // The client's own x and y are relative to its parent, the frame, so its corner is
        // translated to the root's coordinates.
        XTranslateCoordinates(m_display, window.id, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
        window.rect = Rect{x, y, client.width, client.height};
        // X leaves the border out of width and height: 100 wide with a border of 1 takes 102 on
        // the screen.
        window.frame = Rect{outer.x, outer.y, outer.width + 2 * attributes.border_width,
                            outer.height + 2 * attributes.border_width};
        window.title = Property(window.id, "_NET_WM_NAME", "UTF8_STRING");
        // Older or simpler clients set only WM_NAME, so it stands in when the UTF-8 title is
        // missing or empty.
        if (window.title.empty()) {
            window.title = Property(window.id, "WM_NAME", "STRING");
        }
        std::string type = Property(window.id, "_NET_WM_WINDOW_TYPE", "ATOM");
        const std::string prefix = "_NET_WM_WINDOW_TYPE_";
        // "_NET_WM_WINDOW_TYPE_DIALOG" becomes "DIALOG"; a name without the prefix stays whole.
        window.type = type.rfind(prefix, 0) == 0 ? type.substr(prefix.size()) : type;
        window.role = Property(window.id, "WM_WINDOW_ROLE", "STRING");
        shown.push_back(window);
    }
    XFree(children);
    return shown;
}

// Of several matches the lowest in the stacking order wins. The copy returned does not follow
// later moves or title changes; search again for those.
std::optional<TopWindow> Desktop::FindWindow(const std::function<bool(const TopWindow&)>& match) {
    for (const TopWindow& window : ShownWindows()) {
        if (match(window)) {
            return window;
        }
    }
    return std::nullopt;
}

std::optional<TopWindow> Desktop::WaitForWindow(const std::function<bool(const TopWindow&)>& match,
                                                std::chrono::milliseconds limit) {
    std::optional<TopWindow> found;
    // Each try overwrites found, so after a timeout it is empty and after a success it holds the
    // match that ended the wait.
    WaitUntil([&] { return (found = FindWindow(match)).has_value(); }, limit);
    return found;
}

// The condition is tested at least once, even with a limit of 0, and once more after the last
// sleep. With 250 ms and a quick condition the tries come at about 0, 100, 200 and 300 ms, so the
// wait can outlast its limit.
bool Desktop::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (true) {
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(100ms);
    }
}

ScreenShot Desktop::Grab(const Rect& wanted) {
    Sync();
    if (m_display == nullptr) {
        return {};
    }
    const int screenWidth = DisplayWidth(m_display, DefaultScreen(m_display));
    const int screenHeight = DisplayHeight(m_display, DefaultScreen(m_display));
    Rect rect = wanted;
    // The area is cut to the screen, since X refuses an image that reaches beyond it. The size is
    // taken from the wanted right and bottom edges, because x and y may have moved: x -10 and
    // width 50 become x 0 and width 40.
    rect.x = std::max(0, rect.x);
    rect.y = std::max(0, rect.y);
    rect.width = std::min(wanted.Right(), screenWidth) - rect.x;
    rect.height = std::min(wanted.Bottom(), screenHeight) - rect.y;
    if (rect.width <= 0 || rect.height <= 0) {
        return {};
    }
    XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), rect.x, rect.y,
                              static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height), AllPlanes,
                              ZPixmap);
    if (image == nullptr) {
        return {};
    }
    std::vector<Rgb> pixels;
    pixels.reserve(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height));
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // On this 24-bit screen red is the high byte, then green, then blue: 0x3584E4 gives
            // 53, 132, 228. Pixels are stored row by row from the top left.
            pixels.push_back({static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                              static_cast<int>(pixel & 0xFF)});
        }
    }
    XDestroyImage(image);
    return ScreenShot(rect, std::move(pixels));
}

ScreenShot Desktop::GrabScreen() {
    // Checked here as well as in Grab, because the screen's size is read from the connection
    // before Grab is called.
    if (m_display == nullptr) {
        return {};
    }
    return Grab(Rect{0, 0, DisplayWidth(m_display, DefaultScreen(m_display)),
                     DisplayHeight(m_display, DefaultScreen(m_display))});
}

void Desktop::MoveTo(int x, int y) {
    XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
    Sync();
}

void Desktop::Click(int x, int y) {
    MoveTo(x, y);
    // Sync covers the server only; the pause gives the program time to notice the pointer before
    // the button goes down.
    std::this_thread::sleep_for(60ms);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    Sync();
    std::this_thread::sleep_for(40ms);
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    Sync();
}

void Desktop::Wheel(int x, int y, int notches) {
    MoveTo(x, y);
    std::this_thread::sleep_for(60ms);
    // Buttons 4 and 5 are the wheel turned up and down, one notch a press.
    const unsigned button = notches < 0 ? 4 : 5;
    // -3 sends three presses of button 4; 0 only moves the pointer.
    for (int notch = 0; notch < std::abs(notches); ++notch) {
        XTestFakeButtonEvent(m_display, button, True, CurrentTime);
        XTestFakeButtonEvent(m_display, button, False, CurrentTime);
        Sync();
        std::this_thread::sleep_for(30ms);
    }
}

// Presses the parts from left to right and releases them in reverse, so modifiers enclose the key:
// "alt+F4" is Alt down, F4 down, F4 up, Alt up.
void Desktop::Key(const std::string& combination) {
    std::vector<KeyCode> held;
    for (const std::string& part : Split(combination, '+')) {
        KeySym symbol = Modifier(part);
        if (symbol == NoSymbol) {
            symbol = XStringToKeysym(part.c_str());
        }
        const KeyCode code = XKeysymToKeycode(m_display, symbol);
        // 0 is no valid key code: the name is unknown, or the keyboard map has no key for it.
        if (code == 0) {
            throw std::runtime_error("no key for " + part);
        }
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        held.push_back(code);
    }
    Sync();
    std::this_thread::sleep_for(30ms);
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        XTestFakeKeyEvent(m_display, *it, False, CurrentTime);
    }
    Sync();
    std::this_thread::sleep_for(30ms);
}

void Desktop::Type(const std::string& text) {
    for (const char c : text) {
        // For printable ASCII the keysym equals the character code. The cast through unsigned char
        // keeps bytes from 128 up from turning negative.
        const KeySym symbol = static_cast<KeySym>(static_cast<unsigned char>(c));
        const KeyCode code = XKeysymToKeycode(m_display, symbol);
        if (code == 0) {
            throw std::runtime_error(std::string("no key types ") + c);
        }
        // The key's unshifted symbol tells whether Shift is needed: the key for 'A' gives 'a' by
        // itself, so Shift is held around it.
        const bool shifted = XkbKeycodeToKeysym(m_display, code, 0, 0) != symbol;
        const KeyCode shift = XKeysymToKeycode(m_display, XK_Shift_L);
        if (shifted) {
            XTestFakeKeyEvent(m_display, shift, True, CurrentTime);
        }
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        if (shifted) {
            XTestFakeKeyEvent(m_display, shift, False, CurrentTime);
        }
        Sync();
        std::this_thread::sleep_for(10ms);
    }
}

void Desktop::EndServer() {
    if (m_display != nullptr) {
        XCloseDisplay(m_display);
        // Null keeps the destructor from closing the connection twice, and makes Sync,
        // ShownWindows and the grabs return at once.
        m_display = nullptr;
    }
    m_manager.reset();
    m_server.reset();
}

void Desktop::Settle(std::chrono::milliseconds time) {
    // Input must have reached the server before the time starts to count; the sleep is then for
    // the program's own reaction, which Sync cannot see.
    Sync();
    std::this_thread::sleep_for(time);
}

}  // namespace journey
