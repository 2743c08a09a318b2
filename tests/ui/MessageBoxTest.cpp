// Message boxes and pickers answer through the installed responder, also when a
// worker asks (the question travels to the user-interface thread).
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/modalhook.h>

#include "Clicks.h"
#include "EventPump.h"
#include "NativeDialog.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/MessageBoxLook.h"

namespace {

// Checks message boxes and pickers in two ways: with a responder that answers in place of a
// dialog, and with real dialogs that the test measures and then answers itself. The responders are
// shared by the whole program, so tests that install one use this fixture, which takes both out
// again, and the plain tests after them get real boxes. A real box blocks its caller until it is
// answered, so whatever is to answer it has to be in place before the call. The remaining tests
// check values worked out from flags, names and filters, with no dialog opened.
class Responders : public ::testing::Test {
protected:
    // Runs also when an assertion ends the test early. The responders capture locals of the test
    // body by reference, so one left installed would write to variables that are gone.
    void TearDown() override {
        ui::SetMessageBoxResponder(nullptr);
        ui::SetPickerResponder(nullptr);
    }
};

// Asks once from this thread and once from a worker. The responder is expected on the
// user-interface thread both times, which is why the list of requests has no lock.
TEST_F(Responders, MessageBoxGetsTextCaptionAndFlagsAndReturnsTheAnswer) {
    std::vector<ui::MessageBoxRequest> asked;
    bool onUiThread = true;
    ui::SetMessageBoxResponder([&](const ui::MessageBoxRequest& request) {
        asked.push_back(request);
        // One call on a wrong thread keeps this false for good, whatever later calls find.
        onUiThread = onUiThread && ui::IsUiThread();
        // The flags hold icon bits beside the button bits, so the buttons are compared only after
        // masking: 0x44 as a whole would not equal kMbYesNo.
        return (request.flags & ui::kMbButtonMask) == ui::kMbYesNo ? ui::kIdNo : ui::kIdOk;
    });
    EXPECT_EQ(ui::MessageBox(nullptr, L"确定退出吗？", L"Ondrava", ui::kMbOkCancel | ui::kMbIconQuestion), ui::kIdOk);

    // The worker stores its answer before it sets done, so the answer is there once done is seen.
    std::atomic<int> workerAnswer{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        workerAnswer = ui::MessageBox(nullptr, L"切换语言", L"", ui::kMbYesNo | ui::kMbIconInformation);
        done = true;
    });
    // Events are pumped before the join: the worker waits for an answer that only this thread can
    // give, and joining first would leave both waiting.
    ASSERT_TRUE(uitest::PumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(workerAnswer.load(), ui::kIdNo);
    EXPECT_TRUE(onUiThread);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, L"确定退出吗？");
    EXPECT_EQ(asked[0].caption, L"Ondrava");
    // The number is kMbOkCancel | kMbIconQuestion as passed above, and 0x44 below is kMbYesNo |
    // kMbIconInformation. Written as numbers, they also pin the values of the constants.
    EXPECT_EQ(asked[0].flags, 0x21u);
    EXPECT_EQ(asked[1].flags, 0x44u);
}

// A short message under a long title: the box is as wide as its title needs, which
// the window manager would otherwise cut in the middle ("Generate...eport File").
TEST(MessageBoxWidth, ABoxIsAsWideAsItsTitleNeeds) {
    // The text is a single short word, so only the title can ask for a wide box.
    const std::wstring caption = L"Generate Report File: the report of the recording";
    int shownWidth = 0;
    {
        // Set up before the call, since MessageBox returns only when the dialog is answered. The
        // width is read first, as the response closes the box.
        const uitest::InNativeDialog user({[&](GtkWidget* dialog) {
            shownWidth = uitest::ShownWidth(dialog);
            uitest::Respond(dialog, uitest::kResponseOk);
        }});
        ui::MessageBox(nullptr, L"Done.", caption, ui::kMbOk);
    }
    EXPECT_GE(shownWidth, ui::MessageBoxWidthForTitle(caption));
    // Rules out a width that ignores its title, with which the check above would say little.
    EXPECT_GT(ui::MessageBoxWidthForTitle(caption), ui::MessageBoxWidthForTitle(L"Ondrava"));
}

// Every box shows the icon of what its message is, its buttons in the order the
// desktop's own dialogs have them, and keeps on its second button when asked to:
// Return and Escape then answer No (Cancel of OK and Cancel).
TEST(MessageBoxLook, EachKindHasItsIconButtonsAndDefault) {
    using ui::MessageBoxIcon;
    // The answers are listed in the order the buttons are shown; onReturn and onEscape are the
    // answers those keys give.
    struct Case {
        const char* row;
        unsigned flags;
        MessageBoxIcon icon;
        std::vector<int> answers;
        int onReturn;
        int onEscape;
    };
    // The second button is counted in the order of the flag's name, not as shown: Yes, No and
    // Cancel are shown as No, Cancel, Yes, and kMbDefButton2 still means No. It moves Return only;
    // Escape stays on Cancel there. With OK alone there is no second button, and OK keeps both
    // keys.
    const Case cases[] = {
        {"a failure", ui::kMbOk | ui::kMbIconExclamation, MessageBoxIcon::Warning, {ui::kIdOk}, ui::kIdOk, ui::kIdOk},
        {"a notice", ui::kMbIconInformation, MessageBoxIcon::Information, {ui::kIdOk}, ui::kIdOk, ui::kIdOk},
        {"an error", ui::kMbOk | ui::kMbIconError, MessageBoxIcon::Error, {ui::kIdOk}, ui::kIdOk, ui::kIdOk},
        {"a question", ui::kMbYesNo | ui::kMbIconQuestion, MessageBoxIcon::Question, {ui::kIdNo, ui::kIdYes},
         ui::kIdYes, ui::kIdNo},
        {"a question that keeps", ui::kMbYesNo | ui::kMbIconQuestion | ui::kMbDefButton2, MessageBoxIcon::Question,
         {ui::kIdNo, ui::kIdYes}, ui::kIdNo, ui::kIdNo},
        {"OK or Cancel", ui::kMbOkCancel | ui::kMbIconQuestion, MessageBoxIcon::Question, {ui::kIdCancel, ui::kIdOk},
         ui::kIdOk, ui::kIdCancel},
        {"OK or Cancel that keeps", ui::kMbOkCancel | ui::kMbIconQuestion | ui::kMbDefButton2,
         MessageBoxIcon::Question, {ui::kIdCancel, ui::kIdOk}, ui::kIdCancel, ui::kIdCancel},
        {"Yes, No or Cancel", ui::kMbYesNoCancel | ui::kMbIconQuestion, MessageBoxIcon::Question,
         {ui::kIdNo, ui::kIdCancel, ui::kIdYes}, ui::kIdYes, ui::kIdCancel},
        {"Yes, No or Cancel that keeps", ui::kMbYesNoCancel | ui::kMbIconQuestion | ui::kMbDefButton2,
         MessageBoxIcon::Question, {ui::kIdNo, ui::kIdCancel, ui::kIdYes}, ui::kIdNo, ui::kIdCancel},
        {"OK alone keeps on its only button", ui::kMbOk | ui::kMbDefButton2, MessageBoxIcon::None, {ui::kIdOk},
         ui::kIdOk, ui::kIdOk},
    };
    for (const Case& c : cases) {
        const ui::MessageBoxLook look = ui::LookOfMessageBox(c.flags);
        EXPECT_EQ(look.icon, c.icon) << c.row;
        EXPECT_EQ(look.answers, c.answers) << c.row;
        EXPECT_EQ(look.onReturn, c.onReturn) << c.row;
        EXPECT_EQ(look.onEscape, c.onEscape) << c.row;
    }
}

// A text of any length (a word, a list of hundreds of files, a line the toolkit's
// box would break between two Chinese characters) comes in a box that lies within
// the screen's work area, its OK button too.
TEST(ScrollingMessageBox, ALongTextLiesWithinTheScreenAndItsOkAnswers) {
    // Three hundred lines, each with a blank-free path, make a text far taller than one short
    // message.
    std::wstring list = L"以下数据文件无法读取或已损坏：\n";
    for (int i = 0; i < 300; ++i) {
        list += L"\n/data/COMTRADE/001/TR_" + std::to_wstring(i) + L".CFG 已损坏：文件不是配置文件";
    }
    const std::wstring line =
        L"/home/user/数据/K7700_20260301_000000/COMTRADE/001/TR_20260301_120000_000.CFG 已损坏：其采样率不是正数";
    struct Case {
        const char* row;
        std::wstring text;
    };
    const Case cases[] = {{"a short text", L"Done."}, {"300 files", list}, {"a long line", line}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The hook is entered before the dialog starts its modal loop, so the check is queued with
        // CallAfter and runs once that loop handles events. Returning wxID_NONE lets the dialog
        // open; another value would be taken as its answer.
        struct Watch : wxModalDialogHook {
            std::function<void(wxDialog*)> shown;
            int Enter(wxDialog* dialog) override {
                dialog->CallAfter([this, dialog] { shown(dialog); });
                return wxID_NONE;
            }
            void Exit(wxDialog*) override {}
        } watch;
        // Set by the check itself, so a box that never passed through the hook fails the case.
        bool seen = false;
        watch.shown = [&](wxDialog* dialog) {
            seen = true;
            const wxRect work = wxGetClientDisplayRect();
            // The window manager places the box as it maps it: until then the toolkit's
            // place for it is its own guess (the screen's corner).
            EXPECT_TRUE(uitest::PumpUntil([&] { return work.Contains(dialog->GetScreenRect()); }))
                << "the box lies off the screen";
            auto* ok = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_OK));
            ASSERT_NE(ok, nullptr);
            EXPECT_TRUE(work.Contains(ok->GetScreenRect())) << "its OK lies off the screen";
            // Ends the modal loop, and with it the MessageBox call below that is waiting.
            uitest::PressButton(ok);
        };
        // Registered around one box only, because the hook and what it captures are locals of this
        // round.
        watch.Register();
        EXPECT_EQ(ui::MessageBox(nullptr, c.text, L"Ondrava", ui::kMbOk | ui::kMbIconExclamation), ui::kIdOk);
        watch.Unregister();
        EXPECT_TRUE(seen);
    }
}

TEST_F(Responders, PickersPassTheirRequest) {
    std::vector<ui::PickerRequest> asked;
    ui::SetPickerResponder([&](const ui::PickerRequest& request) {
        asked.push_back(request);
        // The answer depends on the kind, so each caller is seen to get the reply to its own
        // request.
        return request.kind == ui::PickerRequest::Kind::Folder ? std::wstring(L"/数据/K7700") : std::wstring();
    });
    EXPECT_EQ(ui::BrowseForFolder(L"请选择数据文件夹", nullptr, L"/start", L""), L"/数据/K7700");
    EXPECT_EQ(ui::SaveFileDialog(nullptr, L"导出", L"bitmap files(*.bmp)|*.bmp|All Files(*.*)|*.*||", L"*.bmp", L""),
              L"");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, L"请选择数据文件夹");
    EXPECT_EQ(asked[0].initialFolder, L"/start");
    EXPECT_EQ(asked[1].kind, ui::PickerRequest::Kind::SaveFile);
    // The request carries the pattern as the caller gave it, with its star and dot.
    EXPECT_EQ(asked[1].defaultExtension, L"*.bmp");
}

// Both "*.bmp" and "bmp" add ".bmp". A dot counts as an extension only inside the file name: the
// one in the folder v1.2 does not, nor does the leading dot of ".hidden". "*.*" and an empty
// extension add nothing, and an empty path stays empty.
TEST(FileNames, DefaultExtensionIsAddedOnlyToNamesWithoutOne) {
    struct Case {
        std::wstring path;
        std::wstring extension;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"/tmp/wave", L"*.bmp", L"/tmp/wave.bmp"},
        {L"/tmp/wave", L"rcg", L"/tmp/wave.rcg"},
        {L"/tmp/wave.png", L"*.bmp", L"/tmp/wave.png"},
        {L"/tmp/v1.2/wave", L"bmp", L"/tmp/v1.2/wave.bmp"},
        {L"/tmp/.hidden", L"bmp", L"/tmp/.hidden.bmp"},
        {L"/tmp/wave", L"*.*", L"/tmp/wave"},
        {L"/tmp/wave", L"", L"/tmp/wave"},
        {L"", L"bmp", L""},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(ui::WithDefaultExtension(row.path, row.extension), row.expected)
            << std::string(row.path.begin(), row.path.end());
    }
    // The toolkit takes pairs of description and pattern with single bars between them, so the
    // closing bar, or both of them, must go.
    EXPECT_EQ(ui::ToWildcard(L"图片文件(*.jpg)|*.jpg|图片文件(*.png)|*.png|"), L"图片文件(*.jpg)|*.jpg|图片文件(*.png)|*.png");
    EXPECT_EQ(ui::ToWildcard(L"All Files(*.*)|*.*||"), L"All Files(*.*)|*.*");
}

}  // namespace
