#include "platform/ui/InputHold.h"

#include <algorithm>

// GDK and GTK 3, which wx is built on and links: a few calls do not need their
// development files.
extern "C" {
union _GdkEvent;
using GdkEventFunc = void (*)(_GdkEvent* event, void* data);
void gdk_event_handler_set(GdkEventFunc func, void* data, void (*notify)(void*));
void gtk_main_do_event(_GdkEvent* event);
GdkWindow* gdk_window_get_toplevel(GdkWindow* window);
GdkWindow* gtk_widget_get_window(GtkWidget* widget);
}

namespace ui {
namespace {

// What every GDK event starts with.
struct GdkEventHead {
    int type;
    GdkWindow* window;
};

// The events of the user's hands (GdkEventType): the buttons, the keys, the wheel and
// touches. Moves of the pointer pass: they act on nothing.
bool IsUserInput(int type) {
    constexpr int kButtonPress = 4;
    constexpr int kButtonRelease = 7;  // double and triple presses lie between
    constexpr int kKeyPress = 8;
    constexpr int kKeyRelease = 9;
    constexpr int kScroll = 31;
    constexpr int kTouchBegin = 37;
    constexpr int kTouchEnd = 39;
    static_assert(kButtonRelease + 1 == kKeyPress && kKeyPress + 1 == kKeyRelease);
    return (type >= kButtonPress && type <= kKeyRelease) || type == kScroll ||
           (type >= kTouchBegin && type <= kTouchEnd);
}

// The holds that live, the oldest first: a busy job may run within another, and the
// end of the inner one must not give the outer one's windows their input back.
std::vector<const InputHold*>& LivingHolds() {
    static std::vector<const InputHold*> holds;
    return holds;
}

void DispatchUnlessHeld(_GdkEvent* event, void*) {
    const auto* head = reinterpret_cast<const GdkEventHead*>(event);
    if (IsUserInput(head->type) && head->window != nullptr) {
        GdkWindow* toplevel = gdk_window_get_toplevel(head->window);
        const std::vector<const InputHold*>& holds = LivingHolds();
        if (std::any_of(holds.begin(), holds.end(), [toplevel](const InputHold* hold) { return hold->Holds(toplevel); })) {
            return;
        }
    }
    gtk_main_do_event(event);
}

void DispatchAll(_GdkEvent* event, void*) { gtk_main_do_event(event); }

}  // namespace

InputHold::InputHold(const std::vector<wxWindow*>& windows) {
    for (wxWindow* window : windows) {
        m_windows.emplace_back(window);
    }
    std::vector<const InputHold*>& holds = LivingHolds();
    if (holds.empty()) {
        gdk_event_handler_set(&DispatchUnlessHeld, nullptr, nullptr);
    }
    holds.push_back(this);
}

InputHold::~InputHold() {
    std::vector<const InputHold*>& holds = LivingHolds();
    holds.erase(std::remove(holds.begin(), holds.end(), this), holds.end());
    if (holds.empty()) {
        // The toolkit's own dispatch, as GTK installs it at its start.
        gdk_event_handler_set(&DispatchAll, nullptr, nullptr);
    }
}

bool InputHold::Holds(void* gdkWindow) const {
    return std::any_of(m_windows.begin(), m_windows.end(), [gdkWindow](const wxWeakRef<wxWindow>& window) {
        return window && window->m_widget != nullptr && gtk_widget_get_window(window->m_widget) == gdkWindow;
    });
}

}  // namespace ui
