#pragma once
// Where the user stops waiting for a window: the end of the frame that drew the last
// paint of the windows inside it. A PaintClock watches every paint of the windows
// under one top-level window (the program's frame, with its panes and views) and
// notes when each paint ended, and when each frame of the top-level window that
// painted one of them ended: the toolkit draws its own controls (lists, boxes,
// labels) in the same frame without a paint event, after or between those paints,
// and the frame reaches the screen only at its end. WaitUntilQuiet runs the event
// loop, as the program's own loop does, until no paint has come for a while, and
// answers when the last one ended. Needs a display.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include <wx/eventfilter.h>
#include <wx/gdicmn.h>

#include "bench/support/FrameClockSignal.h"

class wxWindow;

class PaintClock : public wxEventFilter {
public:
    using Clock = std::chrono::steady_clock;

    explicit PaintClock(wxWindow* top);
    ~PaintClock() override;
    PaintClock(const PaintClock&) = delete;
    PaintClock& operator=(const PaintClock&) = delete;

    int FilterEvent(wxEvent& event) override;

    // Paints since the last Reset and the end of the frame that drew the last of
    // them (the end of that paint where the toolkit tells no frame's end).
    void Reset();
    int Paints() const { return m_Paints; }
    Clock::time_point LastPaintEnd() const { return std::max(m_LastEnd, m_LastFrameEnd); }
    // The class of the window painted last (to see which window keeps painting).
    const std::string& LastPainter() const { return m_LastPainter; }
    // The paints since the last Reset and the time they took, by window, the longest
    // first (to see where the drawing time goes).
    void PrintPaints(std::FILE* out) const;

    // Runs the event loop until `quiet` has passed since the last paint (and since
    // the call), or `limit` since the call; false when the windows were still
    // painting at the limit.
    bool WaitUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit);

private:
    struct PaintTime {
        int count = 0;
        double ms = 0.0;
        std::string name;  // the window's class and those of the windows it lies in
        wxSize size;
        Clock::time_point last;
    };

    bool IsWatched(const wxWindow* window) const;
    static std::string Demangled(const char* name);
    // From the top-level window's frame clock, before it draws a frame and once it
    // has drawn it.
    static void FrameStarts(void* clock, void* self);
    static void FrameEnded(void* clock, void* self);

    wxWindow* m_Top;
    bool m_Inside = false;
    int m_Paints = 0;
    Clock::time_point m_LastEnd{};
    Clock::time_point m_LastFrameEnd{};
    int m_PaintedFrames = 0;
    // Within a frame of the frame clock; a watched paint drawn in the frame. A paint
    // asked for outside the frames (a window's Update) ends where it ends.
    bool m_InFrame = false;
    bool m_PaintedInFrame = false;
    FrameClockSignal m_FrameStart;
    FrameClockSignal m_FrameEnd;
    std::string m_LastPainter;
    std::map<const wxWindow*, PaintTime> m_ByWindow;
    Clock::time_point m_Since = Clock::now();
};
