#pragma once
// The toolkit's native dialogs (message boxes, choosers) as a user meets them: they
// are no windows of the toolkit's lists, so a test acts in them through GTK, which
// the toolkit is built on, while their own loop runs.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <wx/defs.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

class wxDialog;

namespace uitest {

// Runs the steps, one at a time and a moment apart (the chooser reads its folder
// meanwhile), in the native dialog the toolkit shows while this lives; the last
// step answers it. A test failure is added when a step did not run.
class InNativeDialog : public wxModalDialogHook {
public:
    InNativeDialog(std::vector<std::function<void(GtkWidget*)>> steps,
                   std::chrono::milliseconds apart = std::chrono::milliseconds(500));
    ~InNativeDialog() override;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override { m_dialog = nullptr; }

private:
    std::vector<std::function<void(GtkWidget*)>> m_steps;
    std::chrono::milliseconds m_apart;
    std::size_t m_next = 0;
    wxTimer m_timer;
    wxDialog* m_dialog = nullptr;
};

// The texts of the dialog's buttons as it shows them (mnemonic marks aside), in
// the order of its widget tree.
std::vector<std::string> ButtonTexts(GtkWidget* dialog);
// The dialog's title, as the window manager shows it.
std::string WindowTitle(GtkWidget* dialog);
// The dialog's width on screen, in pixels.
int ShownWidth(GtkWidget* dialog);
// Answers the dialog with the toolkit's response (GTK_RESPONSE_*); a box of the
// program's own (the scrolling message box) is closed as its title bar's close does.
void Respond(GtkWidget* dialog, int response);
inline constexpr int kResponseCancel = -6;
inline constexpr int kResponseOk = -5;

}  // namespace uitest
