// Where a mouse event lies on the screen: a press from the X server is placed where
// it was pressed, and an event the program makes while that press is delivered is
// placed by its own window, at its own position.
#include <gtest/gtest.h>

#include <optional>

#include <wx/frame.h>
#include <wx/window.h>

#include "platform/ui/InputMessages.h"
#include "tests/ui/Clicks.h"
#include "tests/ui/EventPump.h"
#include "tests/ui/TopLevelSize.h"

namespace {

TEST(InputMessages, APressIsPlacedWhereItWasMadeAndAnEventMadeMeanwhileByItsOwnWindow) {
    const wxRect place(80, 90, 420, 260);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "input", place.GetPosition(), place.GetSize());
    auto* pressed = new wxWindow(frame, wxID_ANY, wxPoint(10, 10), wxSize(150, 120));
    auto* other = new wxWindow(frame, wxID_ANY, wxPoint(200, 40), wxSize(150, 120));
    frame->Show();
    ASSERT_TRUE(uitest::PlaceTopLevel(*frame, place));
    ASSERT_TRUE(uitest::PumpUntil([&] { return pressed->IsShownOnScreen() && other->IsShownOnScreen(); }));

    std::optional<wxPoint> watched;
    std::optional<wxPoint> pressAt;
    std::optional<wxPoint> madeAt;
    const ui::InputWatch watch([&](wxWindow* target, const ui::InputMessage& message) {
        if (target == pressed && message.message == ui::kMsgLButtonDown) {
            watched = message.point;
        }
    });
    pressed->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& event) {
        event.Skip();
        pressAt = ui::ScreenPointOf(event);
        // Made by the program at the same client position, for another window.
        wxMouseEvent made(wxEVT_MOTION);
        made.SetEventObject(other);
        made.SetPosition(event.GetPosition());
        madeAt = ui::ScreenPointOf(made);
    });

    bool drawn = false;
    pressed->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        event.Skip();
        drawn = true;
    });
    ASSERT_TRUE(uitest::PumpUntil([&] { return drawn && frame->IsActive(); }));
    const wxRect area = pressed->GetScreenRect();
    ASSERT_TRUE(uitest::ClickOnTheScreen(area));
    ASSERT_TRUE(uitest::PumpUntil([&] { return watched.has_value() && madeAt.has_value(); }));

    const wxPoint middle(area.x + area.width / 2, area.y + area.height / 2);
    EXPECT_EQ(*pressAt, middle);
    EXPECT_EQ(*watched, middle);
    EXPECT_EQ(ui::GetCursorPos(), middle);
    EXPECT_EQ(*madeAt, other->ClientToScreen(middle - area.GetPosition()));
    frame->Destroy();
}

}  // namespace
