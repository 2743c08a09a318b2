// Return in a dialog acts from the key press itself, as a click acts from the click:
// the toolkit's own way holds a button activated from the keyboard down and acts
// only when the key comes up or a quarter of a second has passed.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <memory>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include "Clicks.h"
#include "DialogFixtures.h"
#include "Modal.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FilePicker.h"
#include "tests/support/TempDir.h"

// After the test and toolkit headers, whose names its macros would take.
#include <X11/keysym.h>

namespace {

struct GdkEvent;

// GTK 3, which wx is built on and loads.
template <class Function>
Function Gtk(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

constexpr int kKeyPress = 8;

// Return pressed and released by the X server's keyboard, with the window in focus.
bool PressReturn(wxWindow& window) { return uitest::PressKeyOnTheKeyboard(window, XK_Return); }

// The kind of event the toolkit is handling now (none: -1).
int CurrentEventType() {
    GdkEvent* event = Gtk<GdkEvent* (*)()>("gtk_get_current_event")();
    if (event == nullptr) {
        return -1;
    }
    const int type = Gtk<int (*)(const GdkEvent*)>("gdk_event_get_event_type")(event);
    Gtk<void (*)(GdkEvent*)>("gdk_event_free")(event);
    return type;
}

DialogTemplateInfo NameDialog() {
    DialogTemplateInfo info;
    info.style = 0x80C800C0;
    info.cx = 200;
    info.cy = 60;
    info.caption = L"名称";
    info.fontFace = L"MS Sans Serif";
    info.fontSize = 8;
    info.items = {
        uitest::Control(L"EDIT", 1002, uitest::kTabStop | 0x80, 7, 7, 120, 14, L"电压"),
        uitest::Control(L"BUTTON", 1, uitest::kGroup | uitest::kTabStop | 0x1, 80, 40, 50, 14, L"确定"),
        uitest::Control(L"BUTTON", 2, uitest::kTabStop, 140, 40, 50, 14, L"取消"),
    };
    info.itemCount = static_cast<std::uint16_t>(info.items.size());
    return info;
}

class NameDialogWithOk : public ui::Dialog {
public:
    NameDialogWithOk() : Dialog(NameDialog()) {}
    void OnOK() override {
        okDuring = CurrentEventType();
        Dialog::OnOK();
    }
    int okDuring = -2;
};

// A dialog that never takes the key is cancelled after a while, so that the test
// fails instead of waiting.
class HangGuard {
public:
    explicit HangGuard(wxDialog& dialog) {
        m_timer.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) { dialog.EndModal(wxID_CANCEL); });
        m_timer.StartOnce(10000);
    }

private:
    wxTimer m_timer;
};

TEST(ReturnKey, TheDefaultButtonActsFromTheKeyPress) {
    NameDialogWithOk dialog;
    std::unique_ptr<HangGuard> guard;
    uitest::WhenModalOpens([&](wxDialog& shown) {
        guard = std::make_unique<HangGuard>(shown);
        EXPECT_TRUE(PressReturn(shown));
    });
    EXPECT_EQ(dialog.DoModal(), ui::kIdOk);
    EXPECT_EQ(dialog.okDuring, kKeyPress) << "OK ran later than the key press (-1: from a timer, 9: on its release)";
}

// The toolkit's folder chooser, which tells only through the modal hook that it is
// up: Return once it has read its folder, and what the toolkit was handling when
// the chooser gave its answer.
class ReturnInTheChooser : public wxModalDialogHook {
public:
    ReturnInTheChooser() {
        Register();
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (m_chooser != nullptr) {
                m_guard = std::make_unique<HangGuard>(*m_chooser);
                using Handler = void (*)(GtkWidget*, int, int*);
                const Handler answered = [](GtkWidget*, int, int* during) { *during = CurrentEventType(); };
                Gtk<unsigned long (*)(void*, const char*, Handler, void*, void*, int)>("g_signal_connect_data")(
                    m_chooser->GetHandle(), "response", answered, &answerDuring, nullptr, 0);
                EXPECT_TRUE(PressReturn(*m_chooser));
            }
        });
    }
    ~ReturnInTheChooser() override { Unregister(); }
    int answerDuring = -2;

protected:
    int Enter(wxDialog* dialog) override {
        m_chooser = dialog;
        m_timer.StartOnce(500);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {
        m_chooser = nullptr;
        m_guard.reset();
    }

private:
    wxTimer m_timer;
    wxDialog* m_chooser = nullptr;
    std::unique_ptr<HangGuard> m_guard;
};

TEST(ReturnKey, TheFolderChooserAnswersFromTheKeyPress) {
    testsupport::TempDir dir;
    ReturnInTheChooser user;
    EXPECT_EQ(ui::BrowseForFolder(L"folder", nullptr, dir.Path().wstring(), L""), dir.Path().wstring());
    EXPECT_EQ(user.answerDuring, kKeyPress) << "the chooser answered later than the key press";
}

}  // namespace
