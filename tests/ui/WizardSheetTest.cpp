// A wizard: pages in order, built when first reached, Back, Next and Finish as the
// pages allow them, the pages' answers keeping the user where they are, and the
// result telling Finish from Cancel.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include <glib.h>

#include "Clicks.h"
#include "DialogFixtures.h"
#include "EventPump.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WizardPage.h"
#include "platform/ui/WizardSheet.h"

// After the test and toolkit headers, whose names its macros would take.
#include <X11/keysym.h>

namespace {

constexpr unsigned kIdField = 300;

// With a text field (kIdField) under the caption where asked.
DialogTemplateInfo PageTemplate(const wchar_t* caption, short cx = 160, short cy = 90, bool field = false) {
    DialogTemplateInfo info;
    info.style = 0x40000000;
    info.cx = cx;
    info.cy = cy;
    info.caption = caption;
    info.fontFace = L"MS Sans Serif";
    info.fontSize = 8;
    info.items.push_back(uitest::Control(L"STATIC", 100, 0xC, 7, 7, 60, 8, caption));
    if (field) {
        info.items.push_back(uitest::Control(L"EDIT", kIdField, 0x50810080, 7, 20, 100, 14, L""));
    }
    info.itemCount = static_cast<std::uint16_t>(info.items.size());
    return info;
}

// The scrolled window the page is shown in.
wxScrolledWindow* ViewportOf(ui::WizardPage& page) {
    for (wxWindow* window = page.GetWx(); window != nullptr; window = window->GetParent()) {
        if (auto* viewport = dynamic_cast<wxScrolledWindow*>(window)) {
            return viewport;
        }
    }
    return nullptr;
}

// Where the page's top left corner stands in its viewport's client area.
wxPoint PlaceInViewport(ui::WizardPage& page) {
    wxPoint place;
    const wxWindow* viewport = ViewportOf(page);
    for (const wxWindow* window = page.GetWx(); window != nullptr && window != viewport; window = window->GetParent()) {
        place += window->GetPosition();
    }
    return place;
}

// Counts the toolkit's warnings and criticals while it lives: each is a window the
// program handed the toolkit in a state the toolkit refuses.
class ToolkitComplaints {
public:
    ToolkitComplaints() {
        for (const char* domain : kDomains) {
            m_handlers.push_back(g_log_set_handler(
                domain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
                [](const gchar*, GLogLevelFlags, const gchar* message, gpointer self) {
                    static_cast<ToolkitComplaints*>(self)->messages.emplace_back(message);
                },
                this));
        }
    }
    ~ToolkitComplaints() {
        for (std::size_t i = 0; i < m_handlers.size(); ++i) {
            g_log_remove_handler(kDomains[i], m_handlers[i]);
        }
    }
    ToolkitComplaints(const ToolkitComplaints&) = delete;
    ToolkitComplaints& operator=(const ToolkitComplaints&) = delete;

    std::vector<std::string> messages;

private:
    static constexpr const char* kDomains[] = {"Gtk", "Gdk", "GLib-GObject"};
    std::vector<guint> m_handlers;
};

// A page that notes what the sheet asks it and answers as told; on being shown it
// asks for the buttons it was given, as the program's pages do, by a posted message.
class Page : public ui::WizardPage {
public:
    Page(const wchar_t* name, std::vector<std::wstring>& log, unsigned buttons, short cx = 160, short cy = 90,
         bool field = false)
        : ui::WizardPage(PageTemplate(name, cx, cy, field)), m_name(name), m_log(log), m_buttons(buttons) {}

    bool OnInitDialog() override {
        m_log.push_back(m_name + L" built");
        return ui::WizardPage::OnInitDialog();
    }
    bool OnSetActive() override {
        m_log.push_back(m_name + L" shown");
        ui::PostMessage(GetSheet(), ui::kMsgSetWizardButtons, 0, static_cast<ui::LParam>(m_buttons));
        GetSheet()->SetTitle(m_name);
        return true;
    }
    ui::LResult OnWizardNext() override {
        m_log.push_back(m_name + L" next");
        return next;
    }
    ui::LResult OnWizardBack() override {
        m_log.push_back(m_name + L" back");
        return 0;
    }
    bool OnWizardFinish() override {
        m_log.push_back(m_name + L" finish");
        return finish;
    }

    ui::LResult next = 0;
    bool finish = true;

private:
    std::wstring m_name;
    std::vector<std::wstring>& m_log;
    unsigned m_buttons;
};

bool Enabled(ui::WizardSheet& sheet, unsigned id) { return sheet.GetButton(id)->IsEnabled(); }

TEST(WizardSheetTest, NextAndBackMoveThroughThePagesAsTheyAllow) {
    std::vector<std::wstring> log;
    Page first(L"一", log, ui::kWizardNext);
    Page second(L"二", log, ui::kWizardBack | ui::kWizardNext);
    Page last(L"三", log, ui::kWizardBack | ui::kWizardFinish);
    ui::WizardSheet sheet(L"向导", {L"上一步", L"下一步", L"完成", L"取消"});
    for (Page* page : {&first, &second, &last}) {
        sheet.AddPage(page);
    }
    EXPECT_EQ(sheet.GetPageIndex(&second), 1);
    ui::PostToUiThread([&] {
        ASSERT_TRUE(uitest::PumpUntil([&] { return sheet.GetWizardButtons() == ui::kWizardNext; }));
        EXPECT_EQ(sheet.GetTitle(), L"一");
        EXPECT_FALSE(second.IsWindow()) << "a page not yet reached has no window";
        EXPECT_FALSE(Enabled(sheet, ui::kIdWizardBack));
        EXPECT_TRUE(Enabled(sheet, ui::kIdWizardNext));
        EXPECT_FALSE(Enabled(sheet, ui::kIdWizardFinish));
        EXPECT_EQ(sheet.GetButton(ui::kIdWizardFinish)->GetLabel(), L"完成");

        uitest::PressButton(sheet.GetButton(ui::kIdWizardBack));  // disabled: nothing
        first.next = -1;
        uitest::PressButton(sheet.GetButton(ui::kIdWizardNext));
        EXPECT_EQ(sheet.GetActiveIndex(), 0) << "the page kept the user";
        first.next = 0;
        uitest::PressButton(sheet.GetButton(ui::kIdWizardNext));
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_TRUE(second.IsWindowVisible());
        EXPECT_FALSE(first.IsWindowVisible());
        uitest::PressButton(sheet.GetButton(ui::kIdWizardNext));
        ASSERT_TRUE(uitest::PumpUntil([&] { return sheet.GetWizardButtons() == (ui::kWizardBack | ui::kWizardFinish); }));
        EXPECT_FALSE(Enabled(sheet, ui::kIdWizardNext));
        EXPECT_TRUE(Enabled(sheet, ui::kIdWizardFinish));
        uitest::PressButton(sheet.GetButton(ui::kIdWizardBack));
        EXPECT_EQ(sheet.GetActiveIndex(), 1);

        sheet.SetFinishText(L"生成报表文件");
        EXPECT_EQ(sheet.GetButton(ui::kIdWizardFinish)->GetLabel(), L"生成报表文件");
        sheet.SetWizardButtons(ui::kWizardBack | ui::kWizardDisabledFinish);
        EXPECT_FALSE(Enabled(sheet, ui::kIdWizardFinish));
        uitest::PressButton(sheet.GetButton(ui::kIdWizardFinish));  // disabled: the wizard stays
        EXPECT_TRUE(sheet.IsWindowVisible());
        uitest::PressButton(sheet.GetButton(ui::kIdCancel));
    });
    EXPECT_EQ(sheet.DoModal(), ui::kIdCancel);
    EXPECT_EQ(log, (std::vector<std::wstring>{L"一 built", L"一 shown", L"一 next", L"一 next", L"二 built", L"二 shown",
                                              L"二 next", L"三 built", L"三 shown", L"三 back", L"二 shown"}));
}

// Escape on the keyboard closes the wizard as Cancel does after Next or Back too: the
// button pressed, which had the focus, may not be pressed on the page reached (Next
// on the last page, Back on the first), and the focus left with it.
TEST(WizardSheetTest, EscapeClosesTheWizardAfterNextAndAfterBack) {
    struct Case {
        const char* row;
        bool back;  // Next, then Back from the last page
    };
    for (const Case& c : {Case{"after Next", false}, Case{"after Back", true}}) {
        SCOPED_TRACE(c.row);
        std::vector<std::wstring> log;
        Page first(L"一", log, ui::kWizardNext);
        Page last(L"二", log, ui::kWizardBack | ui::kWizardFinish);
        ui::WizardSheet sheet(L"向导");
        sheet.AddPage(&first);
        sheet.AddPage(&last);
        // A wizard that never hears the key ends after a while, so that the test
        // fails instead of waiting.
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { sheet.EndDialog(-5); });
        ui::PostToUiThread([&] {
            ASSERT_TRUE(uitest::PumpUntil([&] { return sheet.GetWizardButtons() == ui::kWizardNext; }));
            const auto press = [&](unsigned id, unsigned buttons) {
                wxButton* button = sheet.GetButton(id);
                button->SetFocus();
                uitest::PressButton(button);
                ASSERT_TRUE(uitest::PumpUntil([&] { return sheet.GetWizardButtons() == buttons; }));
            };
            press(ui::kIdWizardNext, ui::kWizardBack | ui::kWizardFinish);
            if (c.back) {
                press(ui::kIdWizardBack, ui::kWizardNext);
            }
            guard.StartOnce(10000);
            EXPECT_TRUE(uitest::PressKeyOnTheKeyboard(*sheet.GetWx(), XK_Escape));
        });
        EXPECT_EQ(sheet.DoModal(), ui::kIdCancel) << "Escape did not close the wizard (-5: it never heard it)";
    }
}

// Return typed in a page's text field presses the button that leads on: Next on a
// page that allows it, else Finish.
TEST(WizardSheetTest, ReturnInATextFieldPressesNextElseFinish) {
    std::vector<std::wstring> log;
    Page first(L"一", log, ui::kWizardNext, 160, 90, true);
    Page last(L"二", log, ui::kWizardBack | ui::kWizardFinish, 160, 90, true);
    ui::WizardSheet sheet(L"向导");
    sheet.AddPage(&first);
    sheet.AddPage(&last);
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { sheet.EndDialog(-5); });
    // Each page in turn, once it is shown with its button enabled: the focus into its
    // field, then Return on the keyboard. The keys are heard by the wizard's own loop.
    std::size_t step = 0;
    wxTimer steps;
    steps.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        Page* pages[] = {&first, &last};
        if (step >= std::size(pages) || sheet.GetActiveIndex() != static_cast<int>(step) ||
            !Enabled(sheet, step == 0 ? ui::kIdWizardNext : ui::kIdWizardFinish)) {
            return;
        }
        wxWindow* field = pages[step]->GetDlgItem(kIdField);
        ASSERT_NE(field, nullptr);
        if (wxWindow::FindFocus() != field) {
            field->SetFocus();
            return;
        }
        ++step;
        EXPECT_TRUE(uitest::PressKeyOnTheKeyboard(*sheet.GetWx(), XK_Return));
    });
    ui::PostToUiThread([&] {
        guard.StartOnce(15000);
        steps.Start(200);
    });
    EXPECT_EQ(sheet.DoModal(), static_cast<int>(ui::kIdWizardFinish)) << "-5: Return did nothing";
    EXPECT_EQ(log, (std::vector<std::wstring>{L"一 built", L"一 shown", L"一 next", L"二 built", L"二 shown",
                                              L"二 finish"}));
}

// A page larger than the screen: the wizard keeps within the work area with its
// buttons in sight, and the page keeps its size, scrolled.
TEST(WizardSheetTest, AWizardLargerThanTheScreenFitsItAndScrollsThePage) {
    std::vector<std::wstring> log;
    Page big(L"大", log, ui::kWizardFinish, 1200, 800);
    ui::WizardSheet sheet(L"向导");
    sheet.AddPage(&big);
    ui::PostToUiThread([&] {
        ASSERT_TRUE(uitest::PumpUntil([&] { return sheet.GetWizardButtons() == ui::kWizardFinish; }));
        wxWindow* window = sheet.GetWx();
        const wxRect work = wxDisplay(0u).GetClientArea();
        EXPECT_LE(window->GetSize().x, work.width);
        EXPECT_LE(window->GetSize().y, work.height);
        const wxRect client(window->GetClientSize());
        for (const unsigned id : {static_cast<unsigned>(ui::kIdWizardFinish), static_cast<unsigned>(ui::kIdCancel)}) {
            EXPECT_TRUE(client.Contains(sheet.GetButton(id)->GetRect())) << id;
        }
        const wxSize page = big.GetWx()->GetSize();
        EXPECT_GT(page.y, work.height) << "the page keeps its size";
        EXPECT_LT(ViewportOf(big)->GetClientSize().y, page.y) << "and is scrolled";
        uitest::PressButton(sheet.GetButton(ui::kIdCancel));
    });
    EXPECT_EQ(sheet.DoModal(), ui::kIdCancel);
}

// Pages taller than the screen, as the report wizard's are on a laptop: the page
// shows that it goes on below with a scroll bar beside it (not over its right edge),
// and the next page opens at its top however far the user scrolled the one before.
TEST(WizardSheetTest, APageTallerThanTheScreenShowsItsScrollBarAndTheNextOpensAtItsTop) {
    std::vector<std::wstring> log;
    Page first(L"一", log, ui::kWizardNext, 300, 900);
    Page second(L"二", log, ui::kWizardBack | ui::kWizardNext, 300, 700);
    Page third(L"三", log, ui::kWizardBack | ui::kWizardFinish, 300, 800);
    ui::WizardSheet sheet(L"向导");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.AddPage(&third);
    ToolkitComplaints complaints;
    ui::PostToUiThread([&] {
        ASSERT_TRUE(uitest::PumpUntil([&] { return sheet.GetWizardButtons() == ui::kWizardNext; }));
        wxScrolledWindow* viewport = ViewportOf(first);
        ASSERT_NE(viewport, nullptr);
        EXPECT_TRUE(uitest::PumpUntil([&] { return viewport->GetClientSize().x < viewport->GetSize().x; }))
            << "no scroll bar beside the page: nothing shows that it scrolls";
        EXPECT_GE(viewport->GetClientSize().x, first.GetWx()->GetSize().x) << "the scroll bar covers the page";
        viewport->Scroll(0, 40);
        ASSERT_GT(viewport->GetViewStart().y, 0);
        uitest::PressButton(sheet.GetButton(ui::kIdWizardNext));
        ASSERT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_EQ(viewport->GetViewStart(), wxPoint(0, 0)) << "the next page opens scrolled";
        EXPECT_EQ(PlaceInViewport(second), wxPoint(0, 0)) << "the next page's top is hidden";
        // Scrolled and moved on with pages hidden behind the one shown, back and forth.
        for (const unsigned button : {ui::kIdWizardNext, ui::kIdWizardBack, ui::kIdWizardBack}) {
            const auto drawn = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
            uitest::PumpUntil([&] { return std::chrono::steady_clock::now() > drawn; });
            viewport->Scroll(0, 30);
            uitest::PressButton(sheet.GetButton(button));
        }
        ASSERT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(PlaceInViewport(first), wxPoint(0, 0));
        uitest::PressButton(sheet.GetButton(ui::kIdCancel));
    });
    EXPECT_EQ(sheet.DoModal(), ui::kIdCancel);
    EXPECT_EQ(complaints.messages, std::vector<std::string>{}) << "the toolkit refused a window of the wizard";
}

// A page of a template, taller than the screen, with one static text from the left
// margin to `right` (in its template's units).
class TallPage : public ui::WizardPage {
public:
    TallPage(short cx, short right)
        : ui::WizardPage([&] {
              DialogTemplateInfo info = PageTemplate(L"页", cx, 900);
              info.items.front().cx = static_cast<short>(right - info.items.front().x);
              return info;
          }()) {}
};

// The page's viewport in a sheet of that one page, handed to `look` once shown.
void ShowAlone(TallPage& page, const std::function<void(wxScrolledWindow&)>& look) {
    ui::WizardSheet sheet(L"向导");
    sheet.AddPage(&page);
    ui::PostToUiThread([&] {
        ASSERT_TRUE(uitest::PumpUntil([&] { return page.GetWx() != nullptr && page.GetWx()->IsShown(); }));
        wxScrolledWindow* viewport = ViewportOf(page);
        ASSERT_NE(viewport, nullptr);
        ASSERT_TRUE(uitest::PumpUntil([&] { return viewport->GetClientSize().x < viewport->GetSize().x; }));
        look(*viewport);
        uitest::PressButton(sheet.GetButton(ui::kIdCancel));
    });
    EXPECT_EQ(sheet.DoModal(), ui::kIdCancel);
}

// A tall page nearly as wide as the screen, as the report wizard's first page is on
// a laptop in English: its scroll bar takes the room of its blank right margin, and
// no bar to scroll across appears for that margin alone; a control that lies
// beyond the room still can be scrolled to.
TEST(WizardSheetTest, APageScrollsAcrossOnlyForControlsBeyondItsRoom) {
    // The widest viewport the screen allows and the room its scroll bar takes, from a
    // page far wider than the screen; the pixels of a template unit across.
    int widest = 0;
    int bar = 0;
    double unit = 0;
    TallPage probe(2000, 60);
    ShowAlone(probe, [&](wxScrolledWindow& viewport) {
        widest = viewport.GetSize().x;
        bar = viewport.GetSize().x - viewport.GetClientSize().x;
        unit = probe.GetWx()->GetSize().x / 2000.0;
    });
    ASSERT_GT(bar, 6);
    // A page whose width lies within the scroll bar's room of the widest viewport.
    const auto cx = static_cast<short>((widest - bar / 2) / unit);
    struct Case {
        const char* what;
        short right;
        bool across;
    };
    const Case cases[] = {
        {"only the page's blank margin lies beyond the room", 60, false},
        {"a control lies beyond the room", static_cast<short>(cx - 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TallPage page(cx, c.right);
        ShowAlone(page, [&](wxScrolledWindow& viewport) {
            ASSERT_GT(page.GetWx()->GetSize().x, viewport.GetClientSize().x) << "the page must be wider than its room";
            EXPECT_EQ(viewport.GetVirtualSize().x > viewport.GetClientSize().x, c.across);
        });
    }
}

TEST(WizardSheetTest, FinishEndsTheWizardOnlyWhenThePageAgrees) {
    std::vector<std::wstring> log;
    Page only(L"一", log, ui::kWizardFinish);
    ui::WizardSheet sheet(L"向导");
    sheet.AddPage(&only);
    ui::PostToUiThread([&] {
        ASSERT_TRUE(uitest::PumpUntil([&] { return sheet.GetWizardButtons() == ui::kWizardFinish; }));
        only.finish = false;
        uitest::PressButton(sheet.GetButton(ui::kIdWizardFinish));
        EXPECT_TRUE(sheet.IsWindowVisible());
        only.finish = true;
        uitest::PressButton(sheet.GetButton(ui::kIdWizardFinish));
    });
    EXPECT_EQ(sheet.DoModal(), static_cast<int>(ui::kIdWizardFinish));
    EXPECT_EQ(log, (std::vector<std::wstring>{L"一 built", L"一 shown", L"一 finish", L"一 finish"}));

    ui::WizardSheet empty(L"向导");
    EXPECT_EQ(empty.DoModal(), -1) << "a wizard without pages cannot run";
}

}  // namespace
