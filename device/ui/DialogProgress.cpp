/*
 * Runs a task behind a modal progress dialog and turns its end into 1 for done, 2 for cancelled or
 * -1 for failed. RunSteps wraps a function as such a task; m_inSteps tells a Run called from
 * within it to use the open dialog, which m_dialog publishes to SetMessage and Step.
 */
#include "device/ui/DialogProgress.h"

#include "controls/ProgressDlg.h"
#include "platform/ui/MessageQueue.h"

namespace {

struct Steps {
    const std::function<void()>* steps;
    std::atomic<bool>* running;
};

std::uint32_t RunStepsTask(void* argument) {
    auto* steps = static_cast<Steps*>(argument);
    steps->running->store(true);
    // Cleared however the steps end (an exception is the dialog's to report).
    struct Clear {
        std::atomic<bool>* flag;
        ~Clear() { flag->store(false); }
    } clear{steps->running};
    (*steps->steps)();
    return 0;
}

}  // namespace

int CDialogProgress::Run(Task task, void* argument, std::atomic<std::int32_t>* cancel, std::uint64_t total) {
    // Already on the worker here, so no second modal dialog opens: the bar gets the new total, and
    // the cancel flag alone decides between 2 and 1.
    if (m_inSteps.load()) {
        if (CProgressDlg* dialog = m_dialog.load()) {
            ui::SendMessage(dialog, kMsgProgressTotal, 0, static_cast<ui::LParam>(total));
        }
        task(argument);
        return cancel != nullptr && cancel->load() != 0 ? 2 : 1;
    }
    CProgressDlg dialog(m_parent);
    dialog.SetTask(task, argument, cancel, total);
    m_dialog.store(&dialog);
    const int result = dialog.DoModal();
    // Withdrawn before the local dialog is destroyed, so later SetMessage and Step calls find null
    // and do nothing.
    m_dialog.store(nullptr);
    m_error = dialog.GetTaskError();
    if (result < 0) {
        return -1;
    }
    return result == ui::kIdCancel ? 2 : 1;
}

int CDialogProgress::RunSteps(const std::function<void()>& steps, std::atomic<std::int32_t>& cancel) {
    Steps argument{&steps, &m_inSteps};
    return Run(RunStepsTask, &argument, &cancel, 0);
}

void CDialogProgress::SetMessage(const std::wstring& text) {
    if (CProgressDlg* dialog = m_dialog.load()) {
        dialog->SetMessage(1, text);
    }
}

void CDialogProgress::Step() {
    if (CProgressDlg* dialog = m_dialog.load()) {
        ui::SendMessage(dialog, kMsgProgressStep);
    }
}
