// Every message box as a user meets it under a window manager: the icon of what it is
// and its buttons at their own width; a question that keeps on its second button
// answers No to Return and to Escape pressed on the keyboard, with buttons of its own
// names and with a text that scrolls alike, and Yes takes a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/statbmp.h>

#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "tests/ui/Clicks.h"
#include "tests/ui/DesktopRun.h"
#include "tests/ui/EventPump.h"
#include "tests/ui/Modal.h"

// After the test and toolkit headers, whose names its macros would take.
#include <X11/keysym.h>

namespace {

constexpr const char* kKeysOnTheDesktop = "ONDRAVA_TEST_MESSAGE_BOX_KEYS";

enum class Hand { Return, Escape, ClickYes };

struct KeyCase {
    const char* row;
    unsigned flags;
    std::wstring yes;  // the buttons' own names, if any
    std::wstring no;
    bool longText;
    Hand hand;
    int expected;
    wxArtID icon;
};

std::wstring LongQuestion() {
    std::wstring text = L"The folder holds files the report would replace:\n";
    for (int i = 0; i < 80; ++i) {
        text += L"\n/home/user/data/K7700/pictures/trend_" + std::to_wstring(i) + L".png";
    }
    return text + L"\n\nReplace them?";
}

bool SamePicture(const wxBitmap& shown, const wxArtID& icon) {
    const wxImage a = shown.ConvertToImage();
    const wxImage b = wxArtProvider::GetBitmap(icon, wxART_MESSAGE_BOX).ConvertToImage();
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

// The box's look: the one icon of its kind, each button as wide as its label needs.
void ExpectTheLook(wxDialog& dialog, const KeyCase& c) {
    std::vector<wxStaticBitmap*> icons;
    for (wxWindow* child : dialog.GetChildren()) {
        if (auto* icon = dynamic_cast<wxStaticBitmap*>(child)) {
            icons.push_back(icon);
        } else if (auto* button = dynamic_cast<wxButton*>(child)) {
            EXPECT_EQ(button->GetSize().x, button->GetBestSize().x)
                << button->GetLabel() << ": stretched across the box";
        }
    }
    ASSERT_EQ(icons.size(), 1u) << "no icon";
    EXPECT_TRUE(SamePicture(icons[0]->GetBitmap(), c.icon)) << "not the icon of " << c.icon;
}

// Run by the next test in a process of its own on a desktop with openbox.
TEST(MessageBoxOnADesktop, ReturnAndEscapeAnswerTheDefaultButtonAndYesTakesAClick) {
    if (std::getenv(kKeysOnTheDesktop) == nullptr) {
        GTEST_SKIP() << "runs on a desktop with a window manager only";
    }
    const unsigned keeping = ui::kMbYesNo | ui::kMbIconQuestion | ui::kMbDefButton2;
    const KeyCase cases[] = {
        {"Return on a question that keeps", keeping, L"", L"", false, Hand::Return, ui::kIdNo, wxART_QUESTION},
        {"Escape on a question that keeps", keeping, L"", L"", false, Hand::Escape, ui::kIdNo, wxART_QUESTION},
        {"a click on its Yes", keeping, L"", L"", false, Hand::ClickYes, ui::kIdYes, wxART_QUESTION},
        {"Return, buttons of its own names", keeping, L"Replace", L"Keep", false, Hand::Return, ui::kIdNo,
         wxART_QUESTION},
        {"Escape, buttons of its own names", keeping, L"Replace", L"Keep", false, Hand::Escape, ui::kIdNo,
         wxART_QUESTION},
        {"Return on a long question that keeps", keeping, L"", L"", true, Hand::Return, ui::kIdNo, wxART_QUESTION},
        {"Escape on a long question that keeps", keeping, L"", L"", true, Hand::Escape, ui::kIdNo, wxART_QUESTION},
        {"Return on a plain question", ui::kMbYesNo | ui::kMbIconQuestion, L"", L"", false, Hand::Return, ui::kIdYes,
         wxART_QUESTION},
        {"Return on OK and Cancel that keeps", ui::kMbOkCancel | ui::kMbIconQuestion | ui::kMbDefButton2, L"", L"",
         false, Hand::Return, ui::kIdCancel, wxART_QUESTION},
        {"Return on a failure", ui::kMbOk | ui::kMbIconExclamation, L"", L"", false, Hand::Return, ui::kIdOk,
         wxART_WARNING},
        {"Escape on a notice", ui::kMbOk | ui::kMbIconInformation, L"", L"", false, Hand::Escape, ui::kIdOk,
         wxART_INFORMATION},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.row);
        bool answeredByHand = false;
        uitest::WhenModalOpens([&](wxDialog& dialog) {
            uitest::PumpUntil([&] { return dialog.IsShownOnScreen(); });
            ExpectTheLook(dialog, c);
            bool acted = false;
            if (c.hand == Hand::ClickYes) {
                wxWindow* yes = c.yes.empty() ? dialog.FindWindow(wxID_YES) : uitest::FindButton(dialog, c.yes);
                acted = yes != nullptr && uitest::ClickOnTheScreen(yes->GetScreenRect());
            } else {
                acted = uitest::PressKeyOnTheKeyboard(dialog, c.hand == Hand::Return ? XK_Return : XK_Escape);
            }
            EXPECT_TRUE(acted) << "no display to act on";
            answeredByHand = uitest::PumpUntil([&] { return !dialog.IsModal(); });
            // A hand that did not answer leaves the box to the test's end.
            if (dialog.IsModal()) {
                dialog.EndModal(wxID_NONE);
            }
        });
        const std::wstring text = c.longText ? LongQuestion() : std::wstring(L"Statistic data is open. Continuing clears all of it.");
        const int answer = ui::MessageBox(nullptr, ui::MessageBoxRequest{text, L"Waveform Analysis", c.flags, c.yes, c.no});
        EXPECT_TRUE(answeredByHand) << "the box did not answer the hand";
        EXPECT_EQ(answer, c.expected);
    }
}

TEST(MessageBoxOnADesktop, KeysAndClicksUnderAWindowManager) {
    uitest::RunUnderAWindowManager(1280, 720, "MessageBoxOnADesktop.ReturnAndEscape*", "-message-box-keys",
                                   {std::string(kKeysOnTheDesktop) + "=1"});
}

}  // namespace
