#pragma once
// A long job behind the busy indicator. The job runs on a worker while the
// user-interface thread shows the indicator over its owner and serves what the
// worker sends. A job started while another one runs (from a handler the running
// one's sends reach) shows nothing of its own: its worker's indicator calls are
// silenced, and it is waited for with its sends served all the same. However the
// job ends, the indicator ends once and the user-interface thread gets control
// back: a worker that cannot be started and an exception that leaves the job are
// written to the log and handed back to the caller, who tells the user why
// (Text: memory that ran out as that, a worker the system would not start as that).
// A job that waits on something outside the program (a terminal on the network)
// offers a cancel: the indicator then shows Cancel, and the job is told when the
// user presses it; it should end soon after.

#include <functional>
#include <string>

class wxWindow;

struct BusyJobResult {
    enum class State {
        Done,        // the job ran to its end
        NotStarted,  // no worker could be started: the job did not run
        Failed,      // the job left with an exception
    };
    State state = State::Done;
    // The system error behind a job that did not end (errno: ENOMEM for memory that
    // ran out, EAGAIN for a worker the system would not start); 0 when none is known.
    int error = 0;

    bool Done() const { return state == State::Done; }
    // What the user is told of a job that did not end.
    std::wstring Text() const;
};

// Runs `job` on a worker and returns when the worker has ended (user-interface
// thread). `name` names the job in the log ("CMainFrame::LoadStatistic"), `title`
// names it to the user (the indicator's title, its words until the job tells its
// steps). The job may end the indicator itself (its last call); otherwise it is
// ended for the job. `cancel`, when given, is called on the user-interface thread
// once the user pressed the indicator's Cancel (a job run inside another one offers
// none of its own).
BusyJobResult RunBusyJob(wxWindow* owner, const std::wstring& name, const std::wstring& title,
                         const std::function<void()>& job, const std::function<void()>& cancel = {});

// Whether a job runs now, its indicator shown or already ended while its worker
// finishes (user-interface thread): what the user-interface thread serves meanwhile
// must not take away the windows the job's caller goes on with.
bool IsBusyJobRunning();
