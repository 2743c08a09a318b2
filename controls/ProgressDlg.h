#pragma once
// A modal dialog that runs one task on a worker thread while it shows an
// animation, two lines of text and a progress bar, and closes itself when the task
// returns. The task reaches the dialog only through the window layer: it sends
// kMsgProgressStep once per unit of work and calls SetMessage for the first line; a
// task that learns its total only as it goes sends kMsgProgressTotal, which starts
// the bar afresh.
// Cancel (the button, Escape or the close box) writes 1 to the stop flag and says
// so on the second line; the dialog stays until the task sees the flag and returns.
// Without a stop flag the task cannot be cancelled. A task that throws, or whose
// worker the system would not start, ends the dialog too: the caller hears why.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "controls/AnimateCtrl.h"
#include "controls/ProgressTicker.h"
#include "platform/ui/Dialog.h"

// Messages the dialog receives.
inline constexpr unsigned kMsgProgressStartAnimation = 0x0464;  // from its own worker
inline constexpr unsigned kMsgProgressStep = 0x0465;            // from the task, once per unit of work
inline constexpr unsigned kMsgProgressTotal = 0x0466;           // from the task: lParam, its steps from now

class CProgressDlg : public ui::Dialog {
public:
    using TaskFunction = std::uint32_t (*)(void* argument);

    static constexpr unsigned kTemplateId = 219;
    static constexpr unsigned kFirstLineId = 32935;
    static constexpr unsigned kSecondLineId = 32937;
    static constexpr unsigned kAnimationId = 32938;
    static constexpr unsigned kProgressBarId = 6853;
    static constexpr unsigned kCancellingText = 10246;

    explicit CProgressDlg(ui::Window* parent = nullptr);
    ~CProgressDlg() override;

    // Called before DoModal. The task may be null (the dialog then only opens and
    // closes); the stop flag belongs to the caller and may be null; the total is
    // the number of steps the task will send.
    void SetTask(TaskFunction task, void* argument, std::atomic<std::int32_t>* stopFlag, std::uint64_t total);
    // Shows the dialog and runs the task; returns when the task has returned:
    // ui::kIdOk, or ui::kIdCancel when the user cancelled it. -1 when the dialog
    // could not be made, its task could not be run or left with an exception.
    int DoModal();
    // Why the last DoModal's task did not end (errno: ENOMEM for memory that ran
    // out, EAGAIN for a worker the system would not start); 0 when it ended or no
    // system error is known.
    int GetTaskError() const { return m_taskError; }
    // Kind 1 sets the first line; other kinds do nothing. Any thread.
    void SetMessage(int kind, const std::wstring& text);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    const controls::ProgressTicker& GetTicker() const { return m_ticker; }
    bool IsAnimating() const { return m_animation.IsPlaying(); }

private:
    void RunTask();
    // The bar's range from the ticker, and the bar at its start.
    void ShowRange();

    ui::Window* m_parent;
    void* m_argument = nullptr;
    TaskFunction m_task = nullptr;
    std::atomic<std::int32_t>* m_stopFlag = nullptr;
    std::uint64_t m_total = 0;
    controls::ProgressTicker m_ticker;
    bool m_cancelled = false;  // user-interface thread only
    bool m_taskFailed = false;  // written by the worker, read after it is joined
    int m_taskError = 0;
    CAnimateCtrl m_animation;
    std::thread m_worker;
};
