// Whether the user's input waits: a click or a key the X server has sent and the
// toolkit has not handled counts, also before the toolkit has read it; a move of the
// pointer does not; once the toolkit has handled the click, nothing waits.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>

#include "platform/ui/PendingInput.h"
#include "tests/ui/EventPump.h"

// After the toolkit headers, whose names the X headers' macros would take.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

// The X server's pointer as a user's hand, on a connection of its own.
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

private:
    Display* m_display;
};

TEST(PendingInput, AClickWaitsUntilTheToolkitHasHandledItAndAMoveNever) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "pending", wxPoint(60, 60), wxSize(300, 200));
    auto* button = new wxButton(frame, wxID_ANY, "button", wxPoint(20, 20), wxSize(160, 60));
    frame->Show();
    ASSERT_TRUE(uitest::PumpUntil([&] { return button->IsShownOnScreen(); }));
    int clicks = 0;
    button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    PendingInputHand hand;
    ASSERT_TRUE(hand.Ready());

    hand.MoveTo(*button, 0);
    hand.MoveTo(*button, 5);
    EXPECT_FALSE(ui::IsInputPending()) << "a move of the pointer counted as input";
    ASSERT_TRUE(uitest::PumpUntil([] { return !ui::IsInputPending(); }));

    hand.Click();
    EXPECT_TRUE(ui::IsInputPending()) << "the click the server sent was not seen";
    EXPECT_EQ(clicks, 0);
    ASSERT_TRUE(uitest::PumpUntil([&] { return clicks == 1; }));
    EXPECT_FALSE(ui::IsInputPending()) << "the click handled still counts as waiting";
    frame->Destroy();
}

}  // namespace
