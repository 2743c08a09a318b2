// Whether the user's input waits: a click or a key the X server has sent and the
// toolkit has not handled counts, also before the toolkit has read it; a move of the
// pointer does not; once the toolkit has handled the click or the key, nothing waits.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "platform/ui/PendingInput.h"
#include "tests/ui/EventPump.h"
#include "tests/ui/TopLevelSize.h"

// After the toolkit headers, whose names the X headers' macros would take.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// The X server's pointer and keyboard as a user's hand, on a connection of its own.
class PendingInputHand {
public:
    PendingInputHand() : m_display(XOpenDisplay(nullptr)) {}
    ~PendingInputHand() {
        if (m_display != nullptr) {
            XCloseDisplay(m_display);
        }
    }
    PendingInputHand(const PendingInputHand&) = delete;
    PendingInputHand& operator=(const PendingInputHand&) = delete;

    bool Ready() const { return m_display != nullptr; }
    void MoveTo(const wxWindow& window, int dx) {
        const wxPoint at = window.GetScreenRect().GetPosition() + window.GetSize() / 2 + wxPoint(dx, 0);
        XTestFakeMotionEvent(m_display, -1, at.x, at.y, CurrentTime);
        XSync(m_display, False);
    }
    void Click() {
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        // The server has sent the click on once it answers.
        XSync(m_display, False);
    }
    // The keyboard's focus given to the top-level window, as a click on it gives it.
    void Focus(const wxTopLevelWindow& window) {
        // GTK 3, which wx is built on and loads: the window on the X server.
        const auto windowOf = reinterpret_cast<void* (*)(GtkWidget*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
        const auto xidOf = reinterpret_cast<::Window (*)(void*)>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
        XSetInputFocus(m_display, xidOf(windowOf(window.GetHandle())), RevertToParent, CurrentTime);
        XSync(m_display, False);
    }
    void Press(KeySym key) {
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, key), True, CurrentTime);
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, key), False, CurrentTime);
        XSync(m_display, False);
    }

private:
    Display* m_display;
};

// The window manager takes a click on a window first (to focus and raise it) and then
// lets it go on to the window: the input is looked for, the toolkit not let run, until
// it has come (a hang guard ends the wait).
bool ArrivesUnhandled() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ui::IsInputPending()) {
        if (std::chrono::steady_clock::now() > limit) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(PendingInput, AClickOrAKeyWaitsUntilTheToolkitHasHandledItAndAMoveNever) {
    const wxRect place(60, 60, 300, 200);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "pending", place.GetPosition(), place.GetSize());
    auto* button = new wxButton(frame, wxID_ANY, "button", wxPoint(20, 20), wxSize(160, 60));
    auto* text = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(20, 100), wxSize(160, 40));
    frame->Show();
    // The hand aims at the button where the window manager has put it.
    ASSERT_TRUE(uitest::PlaceTopLevel(*frame, place));
    ASSERT_TRUE(uitest::PumpUntil([&] { return button->IsShownOnScreen() && text->IsShownOnScreen(); }));
    int clicks = 0;
    button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    PendingInputHand hand;
    ASSERT_TRUE(hand.Ready());

    hand.MoveTo(*button, 0);
    hand.MoveTo(*button, 5);
    EXPECT_FALSE(ui::IsInputPending()) << "a move of the pointer counted as input";
    ASSERT_TRUE(uitest::PumpUntil([] { return !ui::IsInputPending(); }));

    struct Case {
        const char* what;
        std::function<void()> act;
        std::function<bool()> handled;
    };
    const Case cases[] = {
        {"a click", [&] { hand.Click(); }, [&] { return clicks == 1; }},
        {"a key press",
         [&] {
             text->SetFocus();
             hand.Focus(*frame);
             ASSERT_TRUE(uitest::PumpUntil([&] { return text->HasFocus() && !ui::IsInputPending(); }));
             hand.Press(XK_a);
         },
         [&] { return text->GetValue() == wxString("a"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_TRUE(ArrivesUnhandled()) << "what the server sent was not seen";
        EXPECT_FALSE(c.handled()) << "handled before the toolkit was let run";
        ASSERT_TRUE(uitest::PumpUntil(c.handled));
        EXPECT_FALSE(ui::IsInputPending()) << "handled, it still counts as waiting";
    }
    frame->Destroy();
}

}  // namespace
