#pragma once
// The busy indicator. The user-interface thread calls StartHourglaze after starting
// a worker and is held until the worker calls EndHourglaze; the worker moves the
// position and the caption meanwhile. Work the user may end offers a cancel before
// the Start; the indicator then shows a Cancel button. The calls go to the installed implementation:
// the window layer installs one that shows a modal busy window; without one, a
// headless implementation records what it was told (tests read it back).

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class IHourglaze {
public:
    virtual ~IHourglaze() = default;
    virtual void Start(void* ownerWindow) = 0;
    virtual void Update(double percent) = 0;
    virtual void Increase(double step) = 0;
    virtual void Notify(const std::wstring& text) = 0;
    virtual double GetPos() = 0;
    virtual void End() = 0;
    // The name of the work the next Start shows the indicator for (its window's
    // title); told before that Start, on the thread that calls it.
    virtual void Title(const std::wstring& title) { (void)title; }
    // That the next Start may be cancelled: it then offers a button labelled `label`
    // (and takes Escape and its window's close box the same way), and calls
    // `cancel` on the thread that called Start when the user asks, once; the work
    // should then end soon. Told before that Start, on the thread that calls it.
    virtual void OfferCancel(const std::wstring& label, std::function<void()> cancel) {
        (void)label;
        (void)cancel;
    }
};

// Installs an implementation (not owned); null restores the headless one.
void SetHourglaze(IHourglaze* implementation);

// The headless implementation: records every call; Start returns at once.
class RecordingHourglaze : public IHourglaze {
public:
    struct Snapshot {
        int starts = 0;
        int ends = 0;
        double position = 0.0;
        std::vector<double> positions;  // every position taken, in order
        std::vector<std::wstring> notes;
        std::vector<std::wstring> titles;
    };
    void Start(void* ownerWindow) override;
    void Update(double percent) override;
    void Increase(double step) override;
    void Notify(const std::wstring& text) override;
    double GetPos() override;
    void End() override;
    void Title(const std::wstring& title) override;
    Snapshot Get() const;
    void Reset();

private:
    mutable std::mutex m_lock;
    Snapshot m_state;
};

// The headless implementation in use while no other is installed.
RecordingHourglaze& HeadlessHourglaze();

// Takes every call and keeps nothing; Start returns at once.
class SilentHourglaze : public IHourglaze {
public:
    void Start(void*) override {}
    void Update(double) override {}
    void Increase(double) override {}
    void Notify(const std::wstring&) override {}
    double GetPos() override { return 0.0; }
    void End() override {}
};

// How many times the calling thread has ended the indicator: a job runner ends it
// for a job that did not, and only then (a second end would make the next Start
// return at once).
unsigned HourglazeEndsOnThisThread();

// While one lives on a thread, that thread's calls reach no indicator (its ends are
// still counted): a job run inside another job moves and ends nothing of the
// indicator that already shows.
class HourglazeSilence {
public:
    HourglazeSilence();
    ~HourglazeSilence();
    HourglazeSilence(const HourglazeSilence&) = delete;
    HourglazeSilence& operator=(const HourglazeSilence&) = delete;

private:
    bool m_previous;
};

}  // namespace platform

void TitleHourglaze(const wchar_t* title);
void OfferCancelHourglaze(const std::wstring& label, std::function<void()> cancel);
void StartHourglaze(void* ownerWindow);
void UpdateHourglaze(double percent);
void IncreaseHourglaze(double step);
void NotifyHourglaze(const wchar_t* text);
double GetPosHourglaze();
void EndHourglaze();
