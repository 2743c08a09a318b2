#pragma once
// Return pressed on the keyboard (the X server's, through XTEST) in the next modal
// dialog once it is shown and has the focus, as a user confirms a dialog: the
// benchmarks that open through a dialog start their clocks at the key. A dialog
// the window manager did not give the focus gets it first, as from a click on it.

#include <chrono>
#include <functional>
#include <optional>

#include <wx/modalhook.h>
#include <wx/timer.h>

class ReturnInNextDialog : public wxModalDialogHook {
public:
    using Clock = std::chrono::steady_clock;

    // `prepare` acts in the dialog before the key (the folder chooser shown a folder).
    explicit ReturnInNextDialog(std::function<void(wxDialog&)> prepare = {});
    ~ReturnInNextDialog() override;
    ReturnInNextDialog(const ReturnInNextDialog&) = delete;
    ReturnInNextDialog& operator=(const ReturnInNextDialog&) = delete;

    // When the key went down; nothing while it has not.
    std::optional<Clock::time_point> Pressed() const { return m_Pressed; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    void Look();
    bool HasFocus() const;

    std::function<void(wxDialog&)> m_Prepare;
    wxDialog* m_Dialog = nullptr;
    wxTimer m_Timer;
    std::optional<Clock::time_point> m_Shown;  // shown without the focus since
    std::optional<Clock::time_point> m_Ready;  // shown and focused (and prepared) since
    std::optional<Clock::time_point> m_Pressed;
};
