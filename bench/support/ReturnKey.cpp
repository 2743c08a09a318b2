/*
 * Watches for a modal dialog through wx's modal hook and presses Return in it from a 10 ms timer.
 * Enter picks the dialog; Look then waits for the focus, runs the prepare function, waits again
 * and sends the key; Exit drops the dialog when it closes. One object presses once: after
 * m_Pressed is set, Enter takes no further dialog.
 */
#include "bench/support/ReturnKey.h"

#include <dlfcn.h>

#include <wx/dialog.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// A user sees the dialog drawn before pressing the key.
constexpr std::chrono::milliseconds kLook{300};

// The keyboard's focus given to the dialog, as a user's click on it does: the window
// manager does not give it to a window that no input asked for.
void GiveFocus(const wxDialog& dialog)
{
    // Looked up at run time among the libraries already loaded; a missing symbol gives null, and
    // the focus is then left alone.
    const auto window = reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    const auto xid = reinterpret_cast<::Window (*)(void*)>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    void* gdkWindow = window != nullptr ? window(dialog.GetHandle()) : nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return;
    }
    if (gdkWindow != nullptr && xid != nullptr) {
        XSetInputFocus(display, xid(gdkWindow), RevertToParent, CurrentTime);
        XSync(display, False);
    }
    XCloseDisplay(display);
}

void PressAndRelease(KeySym symbol)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return;
    }
    // XTEST takes key codes, not symbols, so the server's keyboard mapping is asked.
    const KeyCode key = XKeysymToKeycode(display, symbol);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
}

}  // namespace

ReturnInNextDialog::ReturnInNextDialog(std::function<void(wxDialog&)> prepare) : m_Prepare(std::move(prepare))
{
    Register();
    m_Timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
}

ReturnInNextDialog::~ReturnInNextDialog()
{
    m_Timer.Stop();
    Unregister();
}

int ReturnInNextDialog::Enter(wxDialog* dialog)
{
    if (!m_Pressed && m_Dialog == nullptr) {
        m_Dialog = dialog;
        m_Timer.Start(10);
    }
    // wxID_NONE lets the dialog show as usual; another value would become its result without
    // showing it.
    return wxID_NONE;
}

void ReturnInNextDialog::Exit(wxDialog* dialog)
{
    if (dialog == m_Dialog) {
        m_Timer.Stop();
        m_Dialog = nullptr;
    }
}

// The toolkit's own word, which also holds for its native dialogs (the chooser).
bool ReturnInNextDialog::HasFocus() const
{
    const auto active = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_window_is_active"));
    return m_Dialog->IsShownOnScreen() && active != nullptr && active(m_Dialog->GetHandle()) != 0;
}

void ReturnInNextDialog::Look()
{
    if (m_Dialog == nullptr || m_Pressed) {
        return;
    }
    if (!m_Ready) {
        if (m_Dialog->IsShownOnScreen() && !HasFocus()) {
            if (!m_Shown) {
                m_Shown = Clock::now();
            } else if (Clock::now() - *m_Shown >= kLook) {
                GiveFocus(*m_Dialog);
                // The wait starts over, so if the focus does not arrive it is given again after
                // another 300 ms.
                m_Shown = Clock::now();
            }
        } else if (HasFocus()) {
            if (m_Prepare) {
                m_Prepare(*m_Dialog);
            }
            m_Ready = Clock::now();
        }
        return;
    }
    if (Clock::now() - *m_Ready >= kLook) {
        m_Timer.Stop();
        // Taken before the key is sent, so the dialog's reaction cannot precede it; once set, it
        // also keeps Enter and Look from acting again.
        m_Pressed = Clock::now();
        PressAndRelease(XK_Return);
    }
}
