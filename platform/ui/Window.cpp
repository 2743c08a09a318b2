/*
 * Ties a Window object to a wx window, either of which may go first. Attach binds wx events to a
 * shared pointer to the owner, and Detach nulls it, so handlers left on the wx window find no
 * owner. Sizes and timer ticks arrive as messages in WindowProc, where registered handlers come
 * before the built-in ones. Both DestroyWindow and a destroy started by wx detach first and then
 * call Destroyed, so it runs once per window.
 */
#include "platform/ui/Window.h"

#include <mutex>
#include <unordered_map>

#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "platform/ui/Application.h"
#include "platform/ui/InputMessages.h"
#include "platform/ui/Screen.h"

namespace ui {
namespace {

// Each live object has a serial that is not given out again, so a new Window at a reused address
// can be told from the old one. Serials start at 1, which leaves 0 for "not alive".
struct Registry {
    std::mutex lock;
    std::unordered_map<const Window*, std::uint64_t> live;
    std::uint64_t next = 1;
};

// Made on first use, so it is there even for a Window constructed before main.
Registry& Live() {
    static Registry registry;
    return registry;
}

// Paints a window through the handler on the window's own surface; without a
// handler, its background colour.
void PaintWith(wxWindow* window, const Window::PaintHandler& paint) {
    wxPaintDC dc(window);
    const wxSize size = window->GetClientSize();
    if (!paint) {
        dc.SetBackground(wxBrush(window->GetBackgroundColour()));
        dc.Clear();
        return;
    }
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
    // On GTK the native context of a wx graphics context is a cairo_t.
    auto* context = graphics != nullptr ? static_cast<cairo_t*>(graphics->GetNativeContext()) : nullptr;
    if (context != nullptr) {
        // Save and restore keep the handler's changes of clip, transform or colour from staying in
        // the context.
        cairo_save(context);
        paint(context, size.x, size.y);
        cairo_restore(context);
    }
}

// The plain child window behind CreateChild.
class Canvas : public wxWindow {
public:
    // Holds a pointer to the owner's handler, not a copy, so a handler set later is used at the
    // next paint without binding again.
    Canvas(wxWindow* parent, long style, const wxRect& rect, Window::PaintHandler* paint)
        : wxWindow(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), style | wxFULL_REPAINT_ON_RESIZE),
          m_paint(paint) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) { PaintWith(this, *m_paint); });
    }

private:
    Window::PaintHandler* m_paint;
};

}  // namespace

// Passes each tick to the owner as a kMsgTimer message with the timer's id in wParam.
class Window::TimerRelay : public wxTimer {
public:
    TimerRelay(Window* owner, unsigned id) : m_owner(owner), m_id(id) {}
    void Notify() override { m_owner->WindowProc(kMsgTimer, m_id, 0); }

private:
    Window* m_owner;
    unsigned m_id;
};

Window::Window() {
    Registry& registry = Live();
    std::lock_guard guard(registry.lock);
    registry.live[this] = registry.next++;
}

Window::~Window() {
    {
        Registry& registry = Live();
        std::lock_guard guard(registry.lock);
        registry.live.erase(this);
    }
    // Timers go first, since their ticks call into this object. Detach then comes before Destroy,
    // so that the destroy event finds no owner and does not call Destroyed on an object being
    // destructed. A window that is not owned is only let go.
    m_timers.clear();
    if (m_wnd != nullptr) {
        wxWindow* window = m_wnd;
        const bool owned = m_owned;
        Detach();
        if (owned) {
            window->Destroy();
        }
    }
}

// Only the address is compared and nothing is read through it, so a pointer to an object already
// gone may be asked about; it gives 0.
std::uint64_t Window::SerialOf(const Window* window) {
    Registry& registry = Live();
    std::lock_guard guard(registry.lock);
    const auto found = registry.live.find(window);
    return found != registry.live.end() ? found->second : 0;
}

void Window::Attach(wxWindow* window, unsigned id, bool owned) {
    m_wnd = window;
    m_id = id;
    m_owned = owned;
    // Each handler keeps its own copy of this shared pointer, so it outlives the Window for as
    // long as the wx window needs it.
    m_binding = std::make_shared<Window*>(this);
    window->Bind(wxEVT_DESTROY, [binding = m_binding](wxWindowDestroyEvent& event) {
        event.Skip();
        Window* self = *binding;
        // Destroy events of child windows travel up to here as well; only the window's own one may
        // detach it.
        if (self != nullptr && event.GetEventObject() == self->m_wnd) {
            self->Detach();
            self->Destroyed();
        }
    });
    window->Bind(wxEVT_SIZE, [binding = m_binding](wxSizeEvent& event) {
        event.Skip();
        Window* self = *binding;
        if (self != nullptr && event.GetEventObject() == self->m_wnd) {
            const wxSize size = self->m_wnd->GetClientSize();
            // Width in the low 16 bits, height in the high ones: 640 by 480 gives 0x01E00280.
            self->WindowProc(kMsgSize, 0, static_cast<LParam>((size.x & 0xFFFF) | ((size.y & 0xFFFF) << 16)));
        }
    });
}

void Window::Detach() {
    m_timers.clear();
    m_paintBound = false;
    // The pointer inside is nulled before the share is given up, because the bound handlers still
    // hold theirs and would otherwise call a detached owner.
    if (m_binding) {
        *m_binding = nullptr;
        m_binding.reset();
    }
    m_wnd = nullptr;
}

bool Window::CreateChild(Window* parent, unsigned id, std::uint32_t style, const wxRect& rect) {
    // One wx window at a time, and the parent must already have its own.
    if (m_wnd != nullptr || parent == nullptr || parent->GetWx() == nullptr) {
        return false;
    }
    auto* canvas = new Canvas(parent->GetWx(), (style & kStyleBorder) != 0 ? wxBORDER_SIMPLE : wxBORDER_NONE, rect,
                              &m_paint);
    // Attached before it is shown and enabled, so that events from those calls already reach this
    // object.
    Attach(canvas, id, true);
    canvas->Show((style & kStyleVisible) != 0);
    canvas->Enable((style & kStyleDisabled) == 0);
    return true;
}

void Window::SetPaintHandler(PaintHandler handler) {
    m_paint = std::move(handler);
    // A window the layer did not make itself (a dialog, a page) paints through the
    // handler from now on, in place of its background.
    if (m_wnd != nullptr && dynamic_cast<Canvas*>(m_wnd) == nullptr && !m_paintBound) {
        m_paintBound = true;
        m_wnd->SetBackgroundStyle(wxBG_STYLE_PAINT);
        m_wnd->Bind(wxEVT_PAINT, [binding = m_binding](wxPaintEvent& event) {
            Window* self = *binding;
            if (self == nullptr || event.GetEventObject() != self->m_wnd) {
                event.Skip();
                return;
            }
            PaintWith(self->m_wnd, self->m_paint);
        });
    }
    Invalidate();
}

LResult Window::WindowProc(unsigned message, WParam wParam, LParam lParam) {
    // A registered handler replaces the built-in handling altogether, that of kMsgClose included.
    if (const auto found = m_messages.find(message); found != m_messages.end()) {
        return found->second(wParam, lParam);
    }
    switch (message) {
    case kMsgClose:
        DestroyWindow();
        return 0;
    case kMsgCommand: {
        // The id is in the low word and the code in the high one: 0x00020065 is code 2 from id
        // 101. A click is offered to the command handlers first and looked up among the
        // notifications only if none takes it.
        const unsigned id = LowWord(wParam);
        const unsigned code = HighWord(wParam);
        if (code == kNotifyClicked && OnCmdMsg(id, nullptr)) {
            return 0;
        }
        if (const auto handler = m_notifications.find({id, static_cast<int>(code)}); handler != m_notifications.end()) {
            handler->second();
        }
        return 0;
    }
    case kMsgMouseWheel:
        // Left alone here: the window above takes it.
        return PassWheelUp(*this, wParam, lParam);
    case kMsgNotify:
        // Here the id and the code come whole in wParam and lParam, not packed as for a command.
        if (const auto handler = m_notifications.find({static_cast<unsigned>(wParam), static_cast<int>(lParam)});
            handler != m_notifications.end()) {
            handler->second();
        }
        return 0;
    default:
        return 0;
    }
}

// Serves two requests: with an update object it lets the handler set the command's state, without
// one it runs the command. False tells the caller that no handler is registered.
bool Window::OnCmdMsg(unsigned id, CommandUI* update) {
    if (update != nullptr) {
        const auto found = m_updates.find(id);
        if (found == m_updates.end()) {
            return false;
        }
        found->second(*update);
        return true;
    }
    const auto found = m_commands.find(id);
    if (found == m_commands.end()) {
        return false;
    }
    found->second();
    return true;
}

// One handler per message: registering again replaces the earlier one. The command, update and
// notification tables work the same way.
void Window::OnMessage(unsigned message, MessageHandler handler) { m_messages[message] = std::move(handler); }

void Window::OnCommand(unsigned id, std::function<void()> handler) { m_commands[id] = std::move(handler); }

void Window::OnUpdateCommand(unsigned id, std::function<void(CommandUI&)> handler) {
    m_updates[id] = std::move(handler);
}

void Window::OnControlNotify(unsigned controlId, int code, std::function<void()> handler) {
    m_notifications[{controlId, code}] = std::move(handler);
}

bool Window::SetTimer(unsigned timerId, unsigned milliseconds) {
    if (m_wnd == nullptr) {
        return false;
    }
    auto& timer = m_timers[timerId];
    // Starting an id that is already running replaces its relay, and destroying the old wxTimer
    // stops it. An interval of 0 is raised to 1 millisecond.
    timer = std::make_unique<TimerRelay>(this, timerId);
    return timer->Start(static_cast<int>(std::max(1u, milliseconds)));
}

// Erasing the entry destroys the relay and so stops the timer; false means there was none with
// this id.
bool Window::KillTimer(unsigned timerId) { return m_timers.erase(timerId) != 0; }

void Window::SetWindowText(const std::wstring& text) {
    if (m_wnd != nullptr) {
        m_wnd->SetLabel(wxString(text));
    }
}

std::wstring Window::GetWindowText() const {
    return m_wnd != nullptr ? m_wnd->GetLabel().ToStdWstring() : std::wstring();
}

void Window::ShowWindow(int command) {
    // Remembered even while there is no window.
    m_lastShowCommand = command;
    if (m_wnd == nullptr) {
        return;
    }
    // Only top-level windows can be maximized, minimized or restored; for others each command just
    // shows or hides.
    if (auto* topLevel = dynamic_cast<wxTopLevelWindow*>(m_wnd); topLevel != nullptr && command != kShowHide) {
        if (command == kShowMaximized) {
            // The place it takes when the user restores it: one the window system
            // gives a window that was never shown may lie half off the screen.
            if (!topLevel->IsShown()) {
                topLevel->SetSize(RestoredRect(WorkAreaOf(*topLevel), topLevel->GetSize(), topLevel->GetMinSize()));
                KeepRestoredOnScreen(*topLevel);
            }
            topLevel->Maximize(true);
        } else if (command == kShowMinimized) {
            topLevel->Iconize(true);
        } else if (command == kShowRestore) {
            topLevel->Restore();
        }
    }
    // Runs for each command, so a window maximized or minimized above is also made visible here.
    m_wnd->Show(command != kShowHide);
}

bool Window::IsWindowVisible() const { return m_wnd != nullptr && m_wnd->IsShown(); }

void Window::EnableWindow(bool enable) {
    if (m_wnd != nullptr) {
        m_wnd->Enable(enable);
    }
}

bool Window::IsWindowEnabled() const { return m_wnd != nullptr && m_wnd->IsEnabled(); }

void Window::MoveWindow(const wxRect& rect) {
    if (m_wnd != nullptr) {
        m_wnd->SetSize(rect);
    }
}

// wx gives a child's place relative to its parent, a top-level window's on the screen. Without a
// window the rectangle is empty.
wxRect Window::GetWindowRect() const { return m_wnd != nullptr ? m_wnd->GetRect() : wxRect(); }

wxSize Window::GetClientSize() const { return m_wnd != nullptr ? m_wnd->GetClientSize() : wxSize(); }

void Window::Invalidate() {
    if (m_wnd != nullptr) {
        m_wnd->Refresh(false);
    }
}

void Window::DestroyWindow() {
    if (m_wnd == nullptr) {
        return;
    }
    wxWindow* window = m_wnd;
    // Detaching first makes the destroy event find no owner, so Destroyed runs only through the
    // call below. wx may delete a top-level window later, but this object has already let go of
    // it.
    Detach();
    window->Destroy();
    Destroyed();
}

// The object's own hook runs before the application hears of it. The cast gives null when the
// running wx application is of another class or there is none.
void Window::Destroyed() {
    OnDestroyed();
    if (auto* application = dynamic_cast<Application*>(wxTheApp)) {
        application->OnWindowDestroyed(this);
    }
}

}  // namespace ui
