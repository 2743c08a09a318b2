#pragma once
// CIdleSteps: work done ahead of time on the user-interface thread, one step each
// time the program is idle (the event loop has nothing else to do: the input and
// the paints that came meanwhile go first). No step starts while the user's click or
// key waits, even one the toolkit has not taken from the window system yet, so that
// what the user does waits for one step at most. It starts only once a given window
// has painted, so that what the user waits for is drawn first (a window that never
// paints, minimized or covered, starts nothing), and ends when a step answers that
// nothing is left, when a busy job or a modal dialog runs (the work is not done under
// them; whoever needs it does it then), or at Stop. User-interface thread only.

#include <functional>
#include <vector>

#include <wx/weakref.h>
#include <wx/window.h>

class CIdleSteps {
public:
    // One step; true while there is more to do.
    using Step = std::function<bool()>;

    CIdleSteps() = default;
    ~CIdleSteps();
    CIdleSteps(const CIdleSteps&) = delete;
    CIdleSteps& operator=(const CIdleSteps&) = delete;

    // Stops what runs, and runs `step` once `window` has painted next.
    void StartAfterPaint(wxWindow& window, Step step);
    void Stop();
    // The steps wait until `window` has painted next, then go on where they were
    // (the user brought it to the front: it is drawn before any further step).
    // Nothing when no steps run.
    void PauseUntilPainted(wxWindow& window);
    bool IsRunning() const { return static_cast<bool>(m_Step); }

private:
    // The steps wait for the window's next paint.
    void Await(wxWindow& window);
    void OnPaint(wxPaintEvent& event);
    void OnIdle(wxIdleEvent& event);

    Step m_Step;
    // The window whose next paint the steps wait for; null while they run.
    wxWeakRef<wxWindow> m_Awaited;
    // Whether the steps run at the application's idle events.
    bool m_Idling = false;
    // The windows and the application are heard from their first watch until this
    // object goes, never let go of meanwhile: a handler let go of leaves a gap among
    // the handlers of its window that a dispatch under way, and one nested inside it
    // (a frame's layout handling its panes' events), would both tidy.
    std::vector<wxWeakRef<wxWindow>> m_PaintsHeard;
    bool m_IdleHeard = false;
};
