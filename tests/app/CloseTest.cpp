// Closing the main frame: the exit question, and the close reasons that skip it.
#include <functional>

#include <wx/frame.h>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "platform/ui/MessageQueue.h"

namespace apptest {
namespace {

using CloseTest = AppTest;

// The reason travels as the message's first parameter; the second is unused here and stays 0.
void CloseWithReason(CMainFrame& frame, int reason) { ui::SendMessage(&frame, ui::kMsgClose, reason, 0); }

TEST_F(CloseTest, AsksBeforeClosingUnlessTheReasonSaysNot) {
    struct Case {
        const char* name;
        std::function<void(CMainFrame&)> close;
        // The reply the message box is set to give. Rows that expect no question use Cancel, so a
        // question asked by mistake could not pass as a close by being answered OK.
        int answer;
        bool asked;
        bool closed;
    };
    const Case cases[] = {
        {"title bar, OK", [](CMainFrame& f) { f.GetFrame()->Close(); }, ui::kIdOk, true, true},
        {"title bar, Cancel", [](CMainFrame& f) { f.GetFrame()->Close(); }, ui::kIdCancel, true, false},
        {"reason 0, OK", [](CMainFrame& f) { CloseWithReason(f, 0); }, ui::kIdOk, true, true},
        {"reason 0, Cancel", [](CMainFrame& f) { CloseWithReason(f, 0); }, ui::kIdCancel, true, false},
        {"initial reason 9121, Cancel", [](CMainFrame& f) { CloseWithReason(f, kCloseReasonNone); }, ui::kIdCancel,
         true, false},
        {"exit command 22811, OK", [](CMainFrame& f) { f.OnCmdMsg(kCmdExit, nullptr); }, ui::kIdOk, true, true},
        {"application exit 57665, Cancel", [](CMainFrame& f) { f.OnCmdMsg(kCmdAppExit, nullptr); }, ui::kIdCancel,
         true, false},
        {"waveform analysis gave up (9122)",
         [](CMainFrame& f) { CloseWithReason(f, kCloseReasonWaveAnalysisFailed); }, ui::kIdCancel, false, true},
        {"language restart (9123)", [](CMainFrame& f) { CloseWithReason(f, kCloseReasonLanguageRestart); },
         ui::kIdCancel, false, true},
    };
    for (const Case& row : cases) {
        // An earlier row may have closed the frame, so each row starts with a new one. Clearing
        // the boxes after the restart keeps anything shown during start-up out of the count.
        Restart();
        Boxes().Clear();
        Boxes().answer = row.answer;
        row.close(Frame());
        Drain();

        // Stops the test on a mismatch, because shown[0] is read below; the exact count also
        // catches a question asked twice.
        ASSERT_EQ(Boxes().shown.size(), row.asked ? 1u : 0u) << row.name;
        if (row.asked) {
            const ui::MessageBoxRequest& box = Boxes().shown[0];
            EXPECT_EQ(box.text, L"确定要退出Ondrava电能质量分析软件吗？") << row.name;
            EXPECT_EQ(box.caption, L"Ondrava") << row.name;
            EXPECT_EQ(box.flags, ui::kMbOkCancel | ui::kMbIconQuestion) << row.name;
        }
        EXPECT_EQ(!Frame().IsWindow(), row.closed) << row.name;
    }
}

TEST_F(CloseTest, ACancelledCloseLeavesAWorkingFrameThatAsksAgain) {
    Boxes().answer = ui::kIdCancel;
    CloseWithReason(Frame(), 0);
    // The second close needs a live frame, so the test ends here if Cancel did not keep it.
    ASSERT_TRUE(Frame().IsWindow());
    EXPECT_TRUE(Frame().IsWindowVisible());

    Boxes().answer = ui::kIdOk;
    CloseWithReason(Frame(), 0);
    // The boxes are not cleared between the two closes: one question from the cancelled close plus
    // one from the accepted close makes 2.
    EXPECT_EQ(Boxes().shown.size(), 2u);
    EXPECT_FALSE(Frame().IsWindow());
}

}  // namespace
}  // namespace apptest
