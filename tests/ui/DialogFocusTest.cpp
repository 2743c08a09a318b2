// A dialog keeps the keys whatever took the focus from the control that had it: the
// control removed (a row's remove button removes itself), disabled or hidden.
// Escape on the keyboard still cancels it, as the user expects, without a click or
// a Tab first.
#include <gtest/gtest.h>

#include <functional>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include "Clicks.h"
#include "DialogFixtures.h"
#include "EventPump.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageQueue.h"

// After the test and toolkit headers, whose names its macros would take.
#include <X11/keysym.h>

namespace {

constexpr unsigned kIdFocusedButton = 1200;
constexpr unsigned kIdOtherButton = 1201;

// OK, Cancel and two buttons of its own, the first of them to take the focus.
DialogTemplateInfo ButtonsTemplate(const wchar_t* caption) {
    DialogTemplateInfo info;
    info.style = 0x80C800C0;  // a popup with a caption and a system menu
    info.cx = 200;
    info.cy = 80;
    info.caption = caption;
    info.fontFace = L"MS Sans Serif";
    info.fontSize = 8;
    for (const auto& [id, x, text] : {std::tuple{kIdFocusedButton, 7, L"−"}, std::tuple{kIdOtherButton, 60, L"+"},
                                      std::tuple{static_cast<unsigned>(ui::kIdOk), 90, L"确定"},
                                      std::tuple{static_cast<unsigned>(ui::kIdCancel), 143, L"取消"}}) {
        info.items.push_back(uitest::Control(L"BUTTON", id, uitest::kVisibleChild | uitest::kTabStop, x, 50, 50, 14,
                                             text));
    }
    info.itemCount = static_cast<std::uint16_t>(info.items.size());
    return info;
}

// A dialog that runs `onShown` from its own loop once it is up.
class ShownDialog : public ui::Dialog {
public:
    explicit ShownDialog(const wchar_t* caption) : Dialog(ButtonsTemplate(caption)) {}
    bool OnInitDialog() override {
        Dialog::OnInitDialog();
        if (onShown) {
            // Queued to the dialog itself: it runs in the dialog's own loop.
            GetWx()->CallAfter([this] {
                ASSERT_TRUE(uitest::PumpUntil([this] { return GetWx()->IsShownOnScreen(); }));
                onShown();
            });
        }
        return true;
    }
    std::function<void()> onShown;
};

// Pumps the events for a while: the toolkit and the window manager settle.
void Settle() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    uitest::PumpUntil([&] { return std::chrono::steady_clock::now() > until; });
}

TEST(DialogFocus, EscapeStillCancelsWhenTheFocusedControlIsGone) {
    struct Case {
        const char* name;
        // Takes the focus away from the button that has it, inside the dialog's loop.
        std::function<void(ShownDialog& dialog, wxWindow& focused)> takeAway;
    };
    const Case cases[] = {
        {"the focused button removes itself", [](ShownDialog&, wxWindow& focused) { focused.Destroy(); }},
        {"the focused button disabled", [](ShownDialog&, wxWindow& focused) { focused.Disable(); }},
        {"the focused button hidden", [](ShownDialog&, wxWindow& focused) { focused.Hide(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownDialog dialog(L"对话框");
        // A dialog that never hears the key ends after a while, so that the test fails
        // instead of waiting.
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { dialog.EndDialog(-5); });
        dialog.onShown = [&] {
            wxWindow* focused = dialog.GetDlgItem(kIdFocusedButton);
            focused->SetFocus();
            Settle();
            ASSERT_EQ(wxWindow::FindFocus(), focused);
            c.takeAway(dialog, *focused);
            Settle();
            guard.StartOnce(10000);
            EXPECT_TRUE(uitest::PressKeyOnTheKeyboard(*dialog.GetWx(), XK_Escape));
        };
        EXPECT_EQ(dialog.DoModal(), ui::kIdCancel) << "Escape did not close the dialog (-5: it never heard it)";
    }
}

}  // namespace
