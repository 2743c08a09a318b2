// The box for a text the toolkit's own box cannot show whole: its lines are broken
// only at a blank or after a Chinese phrase; on a laptop's screen under a window
// manager a long Chinese question lies within the screen, its scroll bar in sight
// beside the text, no line cut at the text area's foot, and Yes and No answer.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/textctrl.h>

#include "platform/base/MessageLanguage.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageLines.h"
#include "tests/ui/Clicks.h"
#include "tests/ui/DesktopRun.h"
#include "tests/ui/EventPump.h"
#include "tests/ui/Modal.h"
#include "tests/ui/NativeDialog.h"

namespace {

constexpr const char* kOnTheDesktop = "ONDRAVA_TEST_ON_A_LAPTOP_DESKTOP";

bool EndsPhrase(wchar_t c) { return std::wstring_view(L"，。、；：！？）").find(c) != std::wstring_view::npos; }

TEST(MessageLines, ALineIsBrokenOnlyAtABlankOrAfterAChinesePhrase) {
    // Ten pixels a character.
    const auto widthOf = [](const std::wstring& text) { return static_cast<int>(text.size()) * 10; };
    struct Case {
        const char* row;
        std::wstring text;
        int widest;
        std::vector<std::wstring> lines;
    };
    const Case cases[] = {
        {"a line that fits", L"Open the report?", 200, {L"Open the report?"}},
        {"at the last blank that fits", L"the report of the recording", 110, {L"the report", L"of the", L"recording"}},
        {"the blanks at a break go", L"aaaa   bbbb", 60, {L"aaaa", L"bbbb"}},
        {"after a phrase, never inside one", L"文件已损坏，无法读取其中的数据，是否继续打开其余的记录？", 100,
         {L"文件已损坏，", L"无法读取其中的数据，", L"是否继续打开其余的记录？"}},
        {"a name without a blank stays whole", L"/data/数据/K7700/COMTRADE/TR_1.CFG 已损坏：其采样率为0", 90,
         {L"/data/数据/K7700/COMTRADE/TR_1.CFG", L"已损坏：", L"其采样率为0"}},
        {"the text's own lines", L"第一行\n\nsecond line here", 100, {L"第一行", L"", L"second", L"line here"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::BreakMessageLines(c.text, c.widest, widthOf), c.lines) << c.row;
    }
}

// GTK, which the toolkit is built on, asked for what only it knows of a text view.
template <typename Function>
Function GtkCall(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

struct GdkArea {
    int x;
    int y;
    int width;
    int height;
};

// Whether the text view's visible area ends below a whole line.
bool FootCutsNoLine(wxTextCtrl& text) {
    void* view = GtkCall<void* (*)(void*)>("gtk_bin_get_child")(text.m_widget);
    GdkArea visible{};
    GtkCall<void (*)(void*, GdkArea*)>("gtk_text_view_get_visible_rect")(view, &visible);
    alignas(16) unsigned char iter[256] = {};  // a GtkTextIter, opaque and smaller
    int top = 0;
    GtkCall<void (*)(void*, void*, int, int*)>("gtk_text_view_get_line_at_y")(view, iter,
                                                                              visible.y + visible.height - 1, &top);
    int y = 0;
    int height = 0;
    GtkCall<void (*)(void*, const void*, int*, int*)>("gtk_text_view_get_line_yrange")(view, iter, &y, &height);
    EXPECT_GT(height, 0);
    return y + height <= visible.y + visible.height;
}

// The vertical scroll bar stands beside the text, in sight without the pointer over it.
bool ScrollBarInSight(wxTextCtrl& text) {
    void* bar = GtkCall<void* (*)(void*)>("gtk_scrolled_window_get_vscrollbar")(text.m_widget);
    return GtkCall<int (*)(void*)>("gtk_scrolled_window_get_overlay_scrolling")(text.m_widget) == 0 &&
           GtkCall<int (*)(void*)>("gtk_widget_get_mapped")(bar) != 0 &&
           GtkCall<int (*)(void*)>("gtk_widget_get_allocated_width")(bar) > 0;
}

// Every line of `shown` ends where `text` has a line's end, a blank or a phrase's
// end, and nothing of the text is lost or added.
void ExpectBrokenOnlyBetweenWords(const std::wstring& text, const std::wstring& shown) {
    std::size_t at = 0;
    for (const wchar_t c : shown) {
        if (c == L'\n' && at < text.size() && text[at] == L'\n') {
            ++at;  // the text's own line end
            continue;
        }
        if (c == L'\n') {
            const bool blank = at < text.size() && text[at] == L' ';
            EXPECT_TRUE(blank || (at > 0 && EndsPhrase(text[at - 1]))) << "a line broken inside a word at " << at;
            while (at < text.size() && text[at] == L' ') {
                ++at;
            }
            continue;
        }
        ASSERT_LT(at, text.size());
        ASSERT_EQ(text[at], c) << "the text differs at " << at;
        ++at;
    }
    EXPECT_EQ(at, text.size()) << "the text was cut short";
}

std::wstring LongChineseQuestion() {
    std::wstring text =
        L"报告已生成，但文件夹中有些暂态记录无法读取或已损坏，它们的事件没有计入报告的统计和ITIC曲线图，"
        L"下面列出了每个记录的文件名及其原因，请检查存储卡或重新下载这些记录后再生成报告：\n";
    for (int i = 0; i < 40; ++i) {
        text += L"\n/home/user/数据/K7700_20260301/COMTRADE/001/TR_20260301_12" + std::to_wstring(10 + i) +
                L"00_000.CFG 已损坏：其采样率不是正数";
    }
    return text + L"\n\n是否打开报告？";
}

// The box on the laptop's screen: within it, its buttons too and named in the
// program's language, its text broken only between words, its scroll bar in sight
// and no line cut at the text area's foot.
void ExpectTheBoxWholeOnTheLaptop(wxDialog& dialog, const std::wstring& question) {
    const wxRect work = wxDisplay(0u).GetClientArea();
    EXPECT_EQ(work.GetSize(), wxSize(1280, 720));
    EXPECT_TRUE(work.Contains(dialog.GetScreenRect())) << "the box lies off the screen";
    auto* text = dynamic_cast<wxTextCtrl*>(dialog.FindWindowByName(wxTextCtrlNameStr));
    ASSERT_NE(text, nullptr);
    ExpectBrokenOnlyBetweenWords(question, text->GetValue().ToStdWstring());
    EXPECT_TRUE(ScrollBarInSight(*text)) << "the scroll bar shows only under the pointer";
    EXPECT_TRUE(FootCutsNoLine(*text)) << "the text area's foot cuts its last line";
    const std::vector<std::string> buttons = uitest::ButtonTexts(dialog.m_widget);
    ASSERT_EQ(buttons.size(), 2u);
    // In the order of the toolkit's box: No, Yes.
    EXPECT_NE(buttons[0].find("否"), std::string::npos) << buttons[0] << ": No in the program's language";
    EXPECT_NE(buttons[1].find("是"), std::string::npos) << buttons[1] << ": Yes in the program's language";
    for (const int id : {wxID_YES, wxID_NO}) {
        const wxWindow* button = dialog.FindWindow(id);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(work.Contains(button->GetScreenRect())) << "a button lies off the screen";
    }
}

// Run by the next test in a process of its own on a 1280 x 720 desktop with openbox.
TEST(ScrollingMessageBoxOnALaptop, ALongChineseQuestionLiesWithinTheScreenBreaksNoWordAndAnswers) {
    if (std::getenv(kOnTheDesktop) == nullptr) {
        GTEST_SKIP() << "runs on the laptop's desktop only";
    }
    platform::UseMessageLanguage(0x0804);
    const std::wstring question = LongChineseQuestion();
    for (const int answer : {wxID_YES, wxID_NO}) {
        SCOPED_TRACE(answer == wxID_YES ? "Yes" : "No");
        uitest::WhenModalOpens([&](wxDialog& dialog) {
            // Shown, and its text view laid out by the toolkit a moment later.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
            uitest::PumpUntil([&] { return dialog.IsShownOnScreen() && std::chrono::steady_clock::now() > until; });
            ExpectTheBoxWholeOnTheLaptop(dialog, question);
            if (const wxWindow* button = dialog.FindWindow(answer)) {
                ASSERT_TRUE(uitest::ClickOnTheScreen(button->GetScreenRect()));
                uitest::PumpUntil([&] { return !dialog.IsModal(); });
            }
            // A click that did not answer leaves the box to the test's end.
            if (dialog.IsModal()) {
                dialog.EndModal(wxID_CANCEL);
            }
        });
        const int result = ui::MessageBox(nullptr, question, L"生成报告", ui::kMbYesNo | ui::kMbIconInformation);
        EXPECT_EQ(result, answer == wxID_YES ? ui::kIdYes : ui::kIdNo);
    }
}

TEST(ScrollingMessageBox, ALongChineseQuestionOnALaptopUnderAWindowManager) {
    uitest::RunUnderAWindowManager(1280, 720, "ScrollingMessageBoxOnALaptop.*", "-laptop-desktop",
                                   {std::string(kOnTheDesktop) + "=1"});
}

}  // namespace
