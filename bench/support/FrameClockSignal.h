#pragma once
// A handler on a signal of the frame clock of a top-level window (GTK 3, under wx),
// which runs each frame the window draws: "before-paint" before the frame lays out
// and draws the windows that need it, "after-paint" once it has drawn them and
// handed them to the X server. The toolkit's functions are looked up in the
// process, which has them loaded with wx. Disconnects when destroyed.

class wxWindow;

class FrameClockSignal {
public:
    using Handler = void (*)(void* clock, void* data);

    FrameClockSignal() = default;
    ~FrameClockSignal();
    FrameClockSignal(const FrameClockSignal&) = delete;
    FrameClockSignal& operator=(const FrameClockSignal&) = delete;

    // Connects `handler` with `data` to the signal of the frame clock of `top`; false
    // where the toolkit's functions or the window's frame clock (a window not shown)
    // are missing.
    bool Connect(wxWindow& top, const char* signal, Handler handler, void* data);

private:
    void* m_Clock = nullptr;  // held with a reference of its own while connected
    unsigned long m_Id = 0;
};
