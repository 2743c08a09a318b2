#pragma once
// Shows a transport's copy in the progress dialog: the copy runs on the dialog's
// worker thread, each file's name on its first line, one step of the bar per
// file, and Cancel sets the flag the copy polls. A copy that throws, or whose worker
// could not start, is answered -1 with the system error behind it.

#include <atomic>

#include "device/ProgressRunner.h"

class CProgressDlg;

namespace ui {
class Window;
}

class CDialogProgress : public IProgressRunner {
public:
    explicit CDialogProgress(ui::Window* parent) : m_parent(parent) {}
    int Run(Task task, void* argument, std::atomic<std::int32_t>* cancel, std::uint64_t total) override;
    void SetMessage(const std::wstring& text) override;
    void Step() override;
    int GetError() const override { return m_error; }

private:
    ui::Window* m_parent;
    int m_error = 0;
    // The dialog of the running copy; null between copies.
    std::atomic<CProgressDlg*> m_dialog{nullptr};
};
