#pragma once
// Shows a transport's copy in the progress dialog: the copy runs on the dialog's
// worker thread, each file's name on its first line, one step of the bar per
// file, and Cancel sets the flag the copy polls. A copy that throws, or whose worker
// could not start, is answered -1 with the system error behind it.
//
// A folder's whole download runs the same way (RunSteps): every step that waits on
// the terminal (sizes, the copy, the screenshots) on the dialog's worker, the copy a
// step of it that shows in the same dialog, and Cancel ends whichever step runs.

#include <atomic>
#include <functional>

#include "device/ProgressRunner.h"

class CProgressDlg;

namespace ui {
class Window;
}

class CDialogProgress : public IProgressRunner {
public:
    explicit CDialogProgress(ui::Window* parent) : m_parent(parent) {}
    // On the window's thread; from RunSteps' steps, the task runs at once on their
    // worker and shows in their dialog.
    int Run(Task task, void* argument, std::atomic<std::int32_t>* cancel, std::uint64_t total) override;
    void SetMessage(const std::wstring& text) override;
    void Step() override;
    int GetError() const override { return m_error; }

    // Runs the steps on the dialog's worker (window's thread); Cancel sets the flag.
    // Answers as Run does.
    int RunSteps(const std::function<void()>& steps, std::atomic<std::int32_t>& cancel);

private:
    ui::Window* m_parent;
    int m_error = 0;
    // The dialog of the running copy; null between copies.
    std::atomic<CProgressDlg*> m_dialog{nullptr};
    // Set while RunSteps' steps run on the dialog's worker.
    std::atomic<bool> m_inSteps{false};
};
