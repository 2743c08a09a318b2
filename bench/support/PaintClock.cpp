/*
 * Times paints by catching them in a wx event filter and running the window's own handlers from
 * inside it. Two frame clock callbacks bracket each frame, and a frame's end is recorded only if a
 * watched window painted in it. Reset starts a measurement, the filter adds to the totals and to
 * the entry of each window, and WaitUntilQuiet polls the latest end while it runs a nested event
 * loop.
 */
#include "bench/support/PaintClock.h"

#include <cxxabi.h>

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <vector>

#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/window.h>

PaintClock::PaintClock(wxWindow* top) : m_Top(top)
{
    wxEvtHandler::AddFilter(this);
    // The end is connected only if the start was: without the start m_InFrame stays false, no
    // frame is ever recorded, and LastPaintEnd rests on the paints alone.
    if (m_FrameStart.Connect(*top, "before-paint", &PaintClock::FrameStarts, this)) {
        m_FrameEnd.Connect(*top, "after-paint", &PaintClock::FrameEnded, this);
    }
}

void PaintClock::FrameStarts(void*, void* self)
{
    static_cast<PaintClock*>(self)->m_InFrame = true;
}

void PaintClock::FrameEnded(void*, void* self)
{
    auto* clock = static_cast<PaintClock*>(self);
    clock->m_InFrame = false;
    // A frame without a watched paint leaves the last end untouched, so frames drawn for other
    // reasons do not prolong the wait.
    if (clock->m_PaintedInFrame) {
        clock->m_PaintedInFrame = false;
        clock->m_LastFrameEnd = Clock::now();
        ++clock->m_PaintedFrames;
    }
}

PaintClock::~PaintClock()
{
    // wx holds a plain pointer to the filter, which must be gone before the object is.
    wxEvtHandler::RemoveFilter(this);
}

void PaintClock::Reset()
{
    // m_InFrame is not cleared here: after a reset in the middle of a frame, later paints still
    // belong to that frame.
    m_Since = Clock::now();
    m_ByWindow.clear();
    m_Paints = 0;
    m_LastEnd = {};
    m_LastFrameEnd = {};
    m_PaintedFrames = 0;
    m_PaintedInFrame = false;
    m_LastPainter.clear();
}

bool PaintClock::IsWatched(const wxWindow* window) const
{
    // The walk starts at the window itself, so the top-level window is watched too.
    for (; window != nullptr; window = window->GetParent()) {
        if (window == m_Top) {
            return true;
        }
    }
    return false;
}

// The paint is handled here, by the window's own handlers, so that the clock reads
// the time it ended; the handlers see the event as they always do.
int PaintClock::FilterEvent(wxEvent& event)
{
    // SafelyProcessEvent sends the same event through the filters again; without m_Inside this
    // would recurse without end. Paints nested in a handler also pass by uncounted, and their time
    // falls to the outer paint.
    if (m_Inside || event.GetEventType() != wxEVT_PAINT) {
        return Event_Skip;
    }
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (window == nullptr || !IsWatched(window)) {
        return Event_Skip;
    }
    m_Inside = true;
    const auto start = Clock::now();
    const bool handled = window->GetEventHandler()->SafelyProcessEvent(event);
    m_Inside = false;
    ++m_Paints;
    m_LastEnd = Clock::now();
    // Stays set until the frame ends, however many paints follow.
    m_PaintedInFrame = m_PaintedInFrame || m_InFrame;
    PaintTime& time = m_ByWindow[window];
    // The name is built at a window's first paint only. The 160 limit stops further parents from
    // being added but does not cut the text, which can end up longer.
    if (time.count++ == 0) {
        time.name = Demangled(typeid(*window).name());
        for (const wxWindow* parent = window->GetParent(); parent != nullptr && parent != m_Top && time.name.size() < 160;
             parent = parent->GetParent()) {
            time.name += " < " + Demangled(typeid(*parent).name());
        }
    }
    time.size = window->GetClientSize();
    time.last = m_LastEnd;
    time.ms += std::chrono::duration<double, std::milli>(m_LastEnd - start).count();
    // The window and the windows it lies in, innermost first.
    m_LastPainter.clear();
    for (const wxWindow* at = window; at != nullptr && at != m_Top; at = at->GetParent()) {
        const wxClassInfo* info = at->GetClassInfo();
        m_LastPainter += (m_LastPainter.empty() ? "" : " in ") +
                         (info != nullptr ? wxString(info->GetClassName()).ToStdString() : std::string("?")) + " " +
                         typeid(*at).name() + " '" + at->GetName().ToStdString() + "'";
    }
    // Either answer ends wx's own processing of the event; Event_Skip would run the handlers a
    // second time.
    return handled ? Event_Processed : Event_Ignore;
}

std::string PaintClock::Demangled(const char* name)
{
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence std::free, or null on failure, when the raw
    // name serves instead.
    const std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                          std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

void PaintClock::PrintPaints(std::FILE* out) const
{
    std::vector<const PaintTime*> times;
    double total = 0.0;
    for (const auto& entry : m_ByWindow) {
        times.push_back(&entry.second);
        total += entry.second.ms;
    }
    std::sort(times.begin(), times.end(), [](const PaintTime* a, const PaintTime* b) { return a->ms > b->ms; });
    const auto since = [this](Clock::time_point at) {
        // A default time point means nothing has ended since the reset, and prints as 0.
        return at == Clock::time_point{} ? 0.0 : std::chrono::duration<double, std::milli>(at - m_Since).count();
    };
    std::fprintf(out,
                 "  %d windows painted %d times in %.1f ms in %d frames, the last frame ending %.1f ms after the "
                 "reset, its last paint %.1f ms (%s); the longest:\n",
                 static_cast<int>(times.size()), m_Paints, total, m_PaintedFrames, since(m_LastFrameEnd),
                 since(m_LastEnd), m_LastPainter.c_str());
    for (std::size_t i = 0; i < times.size() && i < 12; ++i) {
        std::fprintf(out, "  %5d paints %8.1f ms, the last %6.0f ms after the reset  %4dx%-4d %s\n", times[i]->count,
                     times[i]->ms, std::chrono::duration<double, std::milli>(times[i]->last - m_Since).count(),
                     times[i]->size.x, times[i]->size.y, times[i]->name.c_str());
    }
}

namespace {

// Ends a nested event loop once the paints have been quiet long enough.
class QuietTimer : public wxTimer {
public:
    QuietTimer(const PaintClock& clock, wxEventLoopBase& loop, std::chrono::milliseconds quiet,
               std::chrono::milliseconds limit)
        : m_Clock(clock), m_Loop(loop), m_Quiet(quiet), m_Start(PaintClock::Clock::now()), m_Limit(limit)
    {
    }

    void Notify() override
    {
        const auto now = PaintClock::Clock::now();
        // Quiet is counted from the later of the call and the last end. With a quiet time of 200
        // ms and a paint ending 150 ms after the call, the loop runs until at least 350 ms.
        const auto since = std::max(m_Start, m_Clock.LastPaintEnd());
        // Tested before the limit, so a tick that meets both counts as quiet and not as timed out.
        if (now - since >= m_Quiet) {
            m_Loop.Exit(0);
        } else if (now - m_Start >= m_Limit) {
            m_TimedOut = true;
            m_Loop.Exit(0);
        }
    }

    bool TimedOut() const { return m_TimedOut; }

private:
    const PaintClock& m_Clock;
    wxEventLoopBase& m_Loop;
    std::chrono::milliseconds m_Quiet;
    PaintClock::Clock::time_point m_Start;
    std::chrono::milliseconds m_Limit;
    bool m_TimedOut = false;
};

}  // namespace

bool PaintClock::WaitUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit)
{
    wxGUIEventLoop loop;
    QuietTimer timer(*this, loop, quiet, limit);
    // The conditions are checked about every 20 ms, so the wait can overrun by roughly one tick.
    timer.Start(20);
    // Blocks here, dispatching paints and timer ticks, until Notify calls Exit.
    loop.Run();
    timer.Stop();
    return !timer.TimedOut();
}
