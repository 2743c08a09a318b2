// The busy indicator holds the user-interface thread until the worker ends, serves
// the worker's sends meanwhile, never hangs when the worker ended first, and gives
// back exactly the input it held, whatever moved between windows meanwhile.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "platform/base/Hourglaze.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/InputHold.h"
#include "platform/ui/InputSensitivity.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Window.h"
#include "tests/support/TempDir.h"
#include "tests/ui/Clicks.h"
#include "tests/ui/DesktopRun.h"
#include "tests/ui/EventPump.h"

// After the toolkit headers, whose names the X headers' macros would take.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

constexpr unsigned kMsgLoaded = ui::kMsgUser + 0x12D;
template <class Function>
Function Gtk(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

// The X server's pointer and keyboard, as a user's hand.
class Hand {
public:
    Hand() : m_display(XOpenDisplay(nullptr)) {}
    ~Hand() {
        if (m_display != nullptr) {
            XSync(m_display, False);
            XCloseDisplay(m_display);
        }
    }
    Hand(const Hand&) = delete;
    Hand& operator=(const Hand&) = delete;

    bool Ready() const { return m_display != nullptr; }
    // At a hand's pace, as the journey clicks: a window manager takes the press first
    // (to give the window the focus) and hands it on.
    void Click(const wxWindow& window) {
        const wxPoint at = window.GetScreenRect().GetPosition() + window.GetSize() / 2;
        XTestFakeMotionEvent(m_display, -1, at.x, at.y, CurrentTime);
        XSync(m_display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XSync(m_display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XSync(m_display, False);
    }
    // Keys pressed with the keyboard's focus in the top-level window.
    void Type(const wxTopLevelWindow& window, const std::vector<KeySym>& keys) {
        // GTK 3, which wx is built on and loads: the window on the X server.
        void* gdkWindow = Gtk<void* (*)(GtkWidget*)>("gtk_widget_get_window")(window.GetHandle());
        XSetInputFocus(m_display, Gtk<::Window (*)(void*)>("gdk_x11_window_get_xid")(gdkWindow), RevertToParent,
                       CurrentTime);
        for (const KeySym key : keys) {
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, key), True, CurrentTime);
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, key), False, CurrentTime);
        }
    }

private:
    Display* m_display;
};

// A frame with a text box, placed away from the others.
struct TextFrame {
    TextFrame(const char* title, const wxPoint& at) {
        frame = new wxFrame(nullptr, wxID_ANY, title, at, wxSize(500, 300));
        text = new wxTextCtrl(frame, wxID_ANY, wxString(), wxPoint(10, 70), wxSize(200, 32));
        frame->Show();
        text->SetFocus();
    }
    wxFrame* frame;
    wxTextCtrl* text;
};

ui::BusyIndicator& Busy() { return *static_cast<ui::Application*>(wxTheApp)->GetBusyIndicator(); }

TEST(BusyIndicator, WorkerSendIsServedWhileTheUiWaits) {
    ui::Window frame;
    struct Seen {
        bool onUiThread = false;
        bool showing = false;
        std::wstring text;
        int percent = -1;
    } seen;
    frame.OnMessage(kMsgLoaded, [&](ui::WParam, ui::LParam) -> ui::LResult {
        seen.onUiThread = ui::IsUiThread();
        seen.showing = Busy().IsShowing();
        seen.text = Busy().ShownText();
        seen.percent = Busy().ShownPercent();
        return 1;
    });
    std::atomic<ui::LResult> answer{0};
    std::atomic<double> positionAfterSteps{0.0};
    std::thread worker([&] {
        NotifyHourglaze(L"正在载入数据");
        UpdateHourglaze(30.0);
        IncreaseHourglaze(10.0);
        positionAfterSteps = GetPosHourglaze();
        answer = ui::SendMessage(&frame, kMsgLoaded, 0, 0);
        UpdateHourglaze(100.0);
        EndHourglaze();
    });
    StartHourglaze(nullptr);
    worker.join();

    EXPECT_EQ(answer.load(), 1);
    EXPECT_TRUE(seen.onUiThread);
    EXPECT_TRUE(seen.showing);
    EXPECT_EQ(seen.text, L"正在载入数据");
    EXPECT_EQ(seen.percent, 40);
    EXPECT_DOUBLE_EQ(positionAfterSteps.load(), 40.0);
    EXPECT_FALSE(Busy().IsShowing());
}

// Its window has the work's name for title and, until the work tells its first
// step, for words; the next indicator starts without them.
TEST(BusyIndicator, ItsWindowNamesTheWorkUntilTheWorkTellsItsStep) {
    ui::Window frame;
    struct Seen {
        std::wstring title;
        std::wstring text;
    };
    std::vector<Seen> seen;
    frame.OnMessage(kMsgLoaded, [&](ui::WParam, ui::LParam) -> ui::LResult {
        const wxWindow* window = nullptr;
        for (const wxWindow* top : wxTopLevelWindows) {
            if (top->IsShown() && top->GetName() != "frame" && dynamic_cast<const wxDialog*>(top) != nullptr) {
                window = top;
            }
        }
        seen.push_back({window != nullptr ? window->GetLabel().ToStdWstring() : L"no window", Busy().ShownText()});
        return 1;
    });
    const auto run = [&](const wchar_t* title) {
        std::thread worker([&] {
            ui::SendMessage(&frame, kMsgLoaded, 0, 0);
            NotifyHourglaze(L"Writing the spreadsheet report...");
            ui::SendMessage(&frame, kMsgLoaded, 0, 0);
            EndHourglaze();
        });
        if (title != nullptr) {
            TitleHourglaze(title);
        }
        StartHourglaze(nullptr);
        worker.join();
    };
    run(L"Generate Report File");
    run(nullptr);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].title, L"Generate Report File");
    EXPECT_EQ(seen[0].text, L"Generate Report File...");
    EXPECT_EQ(seen[1].title, L"Generate Report File");
    EXPECT_EQ(seen[1].text, L"Writing the spreadsheet report...");
    EXPECT_EQ(seen[2].title, L"") << "the title was the last work's";
    EXPECT_EQ(seen[2].text, L"");
}

// While it shows, the other windows keep their look (nothing is greyed) and stay open
// to the window manager's close request; the indicator itself offers no close.
TEST(BusyIndicator, TheOwnerTakesACloseWhileItsContentWaits) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "owner");
    auto* button = new wxButton(frame, wxID_ANY, "button");
    frame->Show();
    bool closeSeen = false;
    frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        closeSeen = true;
        event.Veto();
    });
    struct Seen {
        bool frameEnabled = false;
        bool buttonEnabled = true;
        bool indicatorClosable = true;
    } seen;
    std::thread worker([&] {
        ui::CallOnUiThread([&] {
            seen.frameEnabled = frame->IsEnabled();
            seen.buttonEnabled = button->IsEnabled();
            for (wxWindow* top : wxTopLevelWindows) {
                if (top != frame && top->IsShown()) {
                    seen.indicatorClosable = (top->GetWindowStyle() & wxCLOSE_BOX) != 0;
                }
            }
            frame->Close();
            return ui::LResult{0};
        });
        EndHourglaze();
    });
    StartHourglaze(frame);
    worker.join();
    EXPECT_TRUE(seen.frameEnabled);
    EXPECT_TRUE(seen.buttonEnabled) << "greyed while the work ran";
    EXPECT_FALSE(seen.indicatorClosable);
    EXPECT_TRUE(closeSeen);
    EXPECT_TRUE(button->IsEnabled());
    frame->Destroy();
}

// Work that offers a cancel shows a Cancel button, and its window takes the focus and
// a close: the button, Escape (from the toolkit or the keyboard) and the close box each
// tell the work once, however often the user presses; the work then ends the wait.
TEST(BusyIndicator, WorkThatOffersACancelHearsItsButtonEscapeAndCloseBoxOnce) {
    struct Case {
        const char* name;
        std::function<void(wxButton&)> press;
    };
    const Case cases[] = {
        {"button",
         [](wxButton& cancel) {
             wxCommandEvent click(wxEVT_BUTTON, cancel.GetId());
             click.SetEventObject(&cancel);
             cancel.ProcessWindowEvent(click);
         }},
        {"Escape", [](wxButton& cancel) { uitest::PressEscape(&cancel); }},
        {"keyboard Escape",
         [](wxButton& cancel) {
             EXPECT_TRUE(uitest::PressKeyOnTheKeyboard(*wxGetTopLevelParent(&cancel), XK_Escape));
         }},
        {"close box", [](wxButton& cancel) { wxGetTopLevelParent(&cancel)->Close(); }},
    };
    for (const Case& c : cases) {
        std::atomic<int> heard{0};
        bool closable = false;
        bool labelled = false;
        std::thread worker([&] {
            ui::CallOnUiThread([&] {
                wxButton* cancel = Busy().CancelButton();
                if (cancel != nullptr) {
                    closable = (wxGetTopLevelParent(cancel)->GetWindowStyle() & wxCLOSE_BOX) != 0;
                    labelled = cancel->GetLabel() == wxString(L"取消");
                    c.press(*cancel);
                    c.press(*cancel);
                }
                return ui::LResult{0};
            });
            for (int wait = 0; wait < 1000 && heard.load() == 0; ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            EndHourglaze();
        });
        OfferCancelHourglaze(L"取消", [&] { ++heard; });
        StartHourglaze(nullptr);
        worker.join();
        EXPECT_EQ(heard.load(), 1) << c.name;
        EXPECT_TRUE(closable) << c.name;
        EXPECT_TRUE(labelled) << c.name;
        EXPECT_EQ(Busy().CancelButton(), nullptr) << c.name;
    }
    // The next work offers no cancel unless it says so.
    bool shownAfter = true;
    std::thread worker([&] {
        shownAfter = ui::CallOnUiThread([] { return ui::LResult{Busy().CancelButton() != nullptr}; }).value_or(1) != 0;
        EndHourglaze();
    });
    StartHourglaze(nullptr);
    worker.join();
    EXPECT_FALSE(shownAfter) << "a Cancel shown for work that offered none";
}

// A user's clicks and keys (the X server's, through XTEST) in the other windows do
// nothing while it shows, and the controls keep their look; a window shown meanwhile
// takes its input, and once the indicator has ended, the same clicks and keys act.
TEST(BusyIndicator, ClicksAndKeysElsewhereDoNothingWhileItShows) {
    TextFrame held("held", wxPoint(40, 40));
    auto* button = new wxButton(held.frame, wxID_ANY, "button", wxPoint(10, 10), wxSize(120, 40));
    ASSERT_TRUE(uitest::PumpUntil([&] { return held.text->IsShownOnScreen() && button->IsShownOnScreen(); }));
    int clicks = 0;
    button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    const auto clickAndType = [&] {
        Hand hand;
        ASSERT_TRUE(hand.Ready());
        hand.Click(*button);
        hand.Click(*held.text);
        hand.Type(*held.frame, {XK_a, XK_b});
    };
    bool enabledMeanwhile = false;
    std::optional<TextFrame> shownMeanwhile;
    std::thread worker([&] {
        ui::CallOnUiThread([&] {
            enabledMeanwhile =
                button->IsEnabled() && ui::TakesInput(*button) && ui::TakesInput(*held.text);
            // A hold within the busy one (a job within a job), ended before the clicks:
            // its end leaves the outer one holding.
            { const ui::InputHold inner({held.frame}); }
            shownMeanwhile.emplace("shown meanwhile", wxPoint(800, 40));
            return ui::LResult{0};
        });
        const auto onScreen = [&] { return ui::CallOnUiThread([&] { return ui::LResult{shownMeanwhile->text->IsShownOnScreen()}; }); };
        for (int wait = 0; wait < 1000 && onScreen() == 0; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The keys in the window shown meanwhile come after the rest: once they are
        // there, the rest has been dealt with.
        ui::CallOnUiThread([&] {
            clickAndType();
            Hand().Type(*shownMeanwhile->frame, {XK_z});
            return ui::LResult{0};
        });
        const auto typed = [&] {
            return ui::CallOnUiThread([&] { return ui::LResult{!shownMeanwhile->text->GetValue().empty()}; });
        };
        for (int wait = 0; wait < 1000 && typed() == 0; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EndHourglaze();
    });
    StartHourglaze(held.frame);
    worker.join();
    EXPECT_TRUE(enabledMeanwhile) << "greyed while the work ran";
    ASSERT_TRUE(shownMeanwhile.has_value());
    EXPECT_EQ(shownMeanwhile->text->GetValue(), wxString("z")) << "the window shown meanwhile took no keys";
    EXPECT_EQ(clicks, 0) << "the click acted";
    EXPECT_EQ(held.text->GetValue(), wxString()) << "the keys acted";

    clickAndType();
    EXPECT_TRUE(uitest::PumpUntil([&] { return held.text->GetValue() == wxString("ab"); }))
        << "the keys did not act after the end";
    EXPECT_EQ(clicks, 1) << "the click did not act after the end";
    shownMeanwhile->frame->Destroy();
    held.frame->Destroy();
}

// The same hold under a window manager, as a user always has one: the test above run
// again in a process of its own on a desktop with openbox (the journey's), where the
// manager's own grabs and focus changes stand between the hand and the windows.
TEST(BusyIndicator, ClicksAndKeysElsewhereDoNothingUnderAWindowManager) {
    uitest::RunUnderAWindowManager(1280, 720, "BusyIndicator.ClicksAndKeysElsewhereDoNothingWhileItShows",
                                   "-window-manager");
}

// Windows move while the input is held, as the docking panes park a view made
// during a load in their body and move pages between tab books: after the end
// each control takes the user's input again unless its owner disabled it, and the
// window layer's enabled state says the same.
TEST(BusyIndicator, TheEndGivesBackTheInputItHeldWhateverMovedMeanwhile) {
    struct Windows {
        wxFrame* frame;
        wxPanel* body;  // held: a direct child of the frame
        wxPanel* book;  // inside the body
        wxWindow* page = nullptr;
        wxButton* control = nullptr;
    };
    struct Case {
        const char* name;
        std::function<void(Windows&)> before;  // ahead of the hold
        std::function<void(Windows&)> during;  // while the input is held
        bool takesInput;
    };
    const auto pageIn = [](Windows& w, wxWindow* parent) {
        w.page = new wxPanel(parent);
        w.control = new wxButton(w.page, wxID_ANY, "L2");
    };
    const Case cases[] = {
        {"a page made beside the body and parked in it", nullptr,
         [&](Windows& w) {
             pageIn(w, w.frame);
             w.page->Reparent(w.body);
         },
         true},
        {"a page moved from the body into its book", [&](Windows& w) { pageIn(w, w.body); },
         [](Windows& w) { w.page->Reparent(w.book); }, true},
        {"a page parked in a hidden window and then in the body",
         [&](Windows& w) { pageIn(w, new wxFrame(w.frame, wxID_ANY, "parking")); },
         [](Windows& w) { w.page->Reparent(w.body); }, true},
        {"a page its owner disabled after parking it", nullptr,
         [&](Windows& w) {
             pageIn(w, w.frame);
             w.page->Reparent(w.body);
             w.page->Disable();
         },
         false},
        {"a control disabled before the hold", [&](Windows& w) {
             pageIn(w, w.book);
             w.control->Disable();
         },
         nullptr, false},
    };
    for (const Case& c : cases) {
        Windows w{new wxFrame(nullptr, wxID_ANY, "owner"), nullptr, nullptr};
        w.body = new wxPanel(w.frame);
        w.book = new wxPanel(w.body);
        w.frame->Show();
        if (c.before) {
            c.before(w);
        }
        std::thread worker([&] {
            if (c.during) {
                ui::CallOnUiThread([&] {
                    c.during(w);
                    return ui::LResult{0};
                });
            }
            EndHourglaze();
        });
        StartHourglaze(w.frame);
        worker.join();
        ASSERT_NE(w.control, nullptr) << c.name;
        EXPECT_EQ(ui::TakesInput(*w.control), c.takesInput) << c.name;
        EXPECT_EQ(w.control->IsEnabled(), c.takesInput) << c.name;
        EXPECT_TRUE(ui::TakesInput(*w.body)) << c.name;
        w.frame->Destroy();
    }
}

TEST(BusyIndicator, WorkerThatEndedBeforeTheStartDoesNotHangIt) {
    std::thread worker([] {
        UpdateHourglaze(100.0);
        EndHourglaze();
    });
    worker.join();
    StartHourglaze(nullptr);  // returns at once
    EXPECT_FALSE(Busy().IsShowing());
    EXPECT_DOUBLE_EQ(GetPosHourglaze(), 0.0) << "the next run starts from zero";
}

TEST(BusyIndicator, StartAndEndRacingNeverHang) {
    // Whichever comes first, every Start returns once its worker has ended.
    for (int round = 0; round < 50; ++round) {
        std::atomic<bool> ended{false};
        std::thread worker([&] {
            EndHourglaze();
            ended = true;
        });
        StartHourglaze(nullptr);
        worker.join();
        EXPECT_TRUE(ended.load()) << "round " << round;
    }
}

// A refresh and an end that are still queued when their indicator goes find it gone
// and do nothing (the sanitizer build sees a freed indicator touched otherwise).
TEST(BusyIndicator, CallsQueuedForAnIndicatorThatIsGoneDoNothing) {
    auto busy = std::make_unique<ui::BusyIndicator>();
    // Inside the indicator's wait, from a timer rather than a queued call: its calls
    // are queued, and the wait ends before they run.
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&busy](wxTimerEvent&) {
        busy->Update(50.0);
        busy->End();
        wxTheApp->SuspendProcessingOfPendingEvents();
        wxEventLoopBase::GetActive()->Exit(0);
    });
    timer.StartOnce(1);
    busy->Start(nullptr);
    busy.reset();
    wxTheApp->ResumeProcessingOfPendingEvents();
    ASSERT_TRUE(wxTheApp->HasPendingEvents()) << "the indicator's calls wait in the queue";
    wxTheApp->ProcessPendingEvents();
}

TEST(BusyIndicator, PositionStaysBetweenZeroAndHundred) {
    ui::BusyIndicator busy;  // not shown: only the position is kept
    struct Case {
        const char* name;
        double update;
        double step;
        double expected;
    };
    for (const Case& row : {Case{"inside", 20.0, 5.0, 25.0}, Case{"above", 90.0, 30.0, 100.0},
                            Case{"below", 10.0, -30.0, 0.0}, Case{"too large", 250.0, 0.0, 100.0}}) {
        busy.Update(row.update);
        busy.Increase(row.step);
        EXPECT_DOUBLE_EQ(busy.GetPos(), row.expected) << row.name;
    }
}

}  // namespace

// A job started from a handler while another indicator runs: Start returns at once,
// and the starter waits for its worker with the worker's sends served, not in a bare
// join that the worker's send would wait on for ever.
TEST(BusyIndicator, ANestedJobsSendsAreServedWhileItIsWaitedFor) {
    ui::Window frame;
    frame.OnMessage(kMsgLoaded, [](ui::WParam, ui::LParam) -> ui::LResult { return 7; });
    std::atomic<ui::LResult> innerAnswer{0};
    std::atomic<bool> innerDone{false};
    std::thread outer([&] {
        // The outer job asks the user-interface thread to run an inner job.
        ui::CallOnUiThread([&]() -> ui::LResult {
            std::atomic<bool> finished{false};
            std::thread inner([&] {
                innerAnswer = ui::SendMessage(&frame, kMsgLoaded, 0, 0);
                finished = true;
            });
            StartHourglaze(nullptr);  // returns at once: the outer indicator runs
            ui::WaitServing([&finished] { return finished.load(); });
            inner.join();
            innerDone = true;
            return 0;
        });
        EndHourglaze();
    });
    StartHourglaze(nullptr);
    outer.join();
    EXPECT_TRUE(innerDone.load());
    EXPECT_EQ(innerAnswer.load(), 7);
    EXPECT_FALSE(Busy().IsShowing());
}
