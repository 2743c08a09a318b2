/*
 * Couples a modal dialog on the user-interface thread with one worker thread. DoModal resets the
 * state and opens the dialog, OnInitDialog prepares the controls and starts the worker, and
 * RunTask runs the task and then has the user-interface thread end the dialog. Progress comes back
 * as window messages that drive m_ticker and the bar. Cancelling only raises the caller's stop
 * flag, so the dialog closes when the task returns. SetTask has to come before DoModal.
 */
#include "controls/ProgressDlg.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include <wx/gauge.h>

#include "controls/AnimationClip.h"
#include "controls/ControlTemplate.h"
#include "core/CrashDump.h"
#include "core/OndravaLog.h"
#include "platform/base/CaughtException.h"
#include "platform/base/Encoding.h"
#include "platform/ui/MessageQueue.h"

namespace {
// The worker lets the dialog come up before the task starts.
constexpr auto kStartDelay = std::chrono::milliseconds(200);
}  // namespace

CProgressDlg::CProgressDlg(ui::Window* parent)
    : ui::Dialog(controls::LoadControlTemplate(kTemplateId)), m_parent(parent) {
    OnMessage(kMsgProgressStartAnimation, [this](ui::WParam, ui::LParam) {
        m_animation.Play(0, CAnimateCtrl::kLastFrame, CAnimateCtrl::kRepeatForever);
        return 0;
    });
    OnMessage(kMsgProgressStep, [this](ui::WParam, ui::LParam) {
        if (m_ticker.Tick()) {
            if (auto* bar = GetItem<wxGauge>(kProgressBarId)) {
                bar->SetValue(std::min(m_ticker.Position(), bar->GetRange()));
            }
        }
        return 0;
    });
    OnMessage(kMsgProgressTotal, [this](ui::WParam, ui::LParam total) {
        // A new ticker also puts the position back to 0, to match the bar that ShowRange resets.
        m_ticker = controls::ProgressTicker(static_cast<std::uint64_t>(total));
        ShowRange();
        return 0;
    });
    OnMessage(ui::kMsgClose, [this](ui::WParam, ui::LParam) {
        m_animation.Close();
        OnCancel();
        return 0;
    });
}

CProgressDlg::~CProgressDlg() {
    // Destroying a std::thread that is still joinable would terminate the program.
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

void CProgressDlg::SetTask(TaskFunction task, void* argument, std::atomic<std::int32_t>* stopFlag,
                           std::uint64_t total) {
    m_task = task;
    m_argument = argument;
    m_stopFlag = stopFlag;
    m_total = total;
}

int CProgressDlg::DoModal() {
    m_cancelled = false;
    m_taskFailed = false;
    m_taskError = 0;
    m_ticker = controls::ProgressTicker(m_total);
    const int result = ui::Dialog::DoModal(m_parent);
    // Only the worker ends the dialog, so it has nothing left to do but return.
    if (m_worker.joinable()) {
        // The join also makes the worker's writes to m_taskFailed and m_taskError visible here
        // before they are read.
        m_worker.join();
    }
    return m_taskFailed ? -1 : result;
}

bool CProgressDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetDlgItemText(kFirstLineId, L"");
    SetDlgItemText(kSecondLineId, L"");
    if (m_animation.SubclassDlgItem(kAnimationId, this)) {
        m_animation.Open(controls::kCopyClipPicture, controls::kCopyClipFrames);
    }
    ShowRange();
    try {
        // Started last, so that the bar and the animation are ready before the worker sends
        // anything.
        m_worker = std::thread([this] { RunTask(); });
    } catch (const std::system_error& error) {
        COndravaLog::GetInstance()->Write(L"CProgressDlg: no worker could be started: " +
                                          platform::Utf8ToWide(error.what()));
        m_taskFailed = true;
        m_taskError = error.code().value();
        EndDialog(-1);
    }
    return true;
}

void CProgressDlg::ShowRange() {
    if (auto* bar = GetItem<wxGauge>(kProgressBarId)) {
        // A total of 0 gives a high end of 0; the low end of 1 then keeps the gauge's range from
        // being empty.
        bar->SetRange(std::max(m_ticker.RangeHigh(), m_ticker.RangeLow()));
        bar->SetValue(0);
    }
}

void CProgressDlg::RunTask() {
    CCrashDump::ThreadGuard guard;
    std::this_thread::sleep_for(kStartDelay);
    ui::SendMessage(this, kMsgProgressStartAnimation);
    if (m_task != nullptr) {
        try {
            m_task(m_argument);
        } catch (...) {
            // An exception that left the thread function would terminate the program, so it is
            // turned into the failure state that DoModal reports as -1.
            platform::LogCaughtException(L"CProgressDlg's task");
            m_taskFailed = true;
            m_taskError = platform::CaughtExceptionError();
        }
    }
    // m_cancelled belongs to the user-interface thread, so the result is chosen there and not in
    // the worker. A failure outranks a cancel.
    ui::CallOnUiThread([this]() -> ui::LResult {
        EndDialog(m_taskFailed ? -1 : m_cancelled ? ui::kIdCancel : ui::kIdOk);
        return 0;
    });
}

void CProgressDlg::SetMessage(int kind, const std::wstring& text) {
    if (kind != 1) {
        return;
    }
    ui::CallOnUiThread([this, &text]() -> ui::LResult {
        SetDlgItemText(kFirstLineId, text);
        return 0;
    });
}

// Left empty so that Enter or an OK command does not end the dialog while the task runs.
void CProgressDlg::OnOK() {}

// Does not end the dialog: RunTask does so once the task has returned. DoModal does not clear the
// caller's flag, so a flag used again has to be set back to 0 by its owner.
void CProgressDlg::OnCancel() {
    if (m_stopFlag == nullptr) {
        return;
    }
    m_stopFlag->store(1);
    m_cancelled = true;
    SetDlgItemText(kSecondLineId, controls::LoadControlString(kCancellingText));
}
