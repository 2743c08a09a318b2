/*
 * Routes the free indicator functions to one of three implementations: the silent one while the
 * calling thread is silenced, else the installed one, else the headless recorder. The installed
 * pointer is shared by all threads, while the silence flag and the count of ends belong to each
 * thread. The pointer is not owned, so an implementation must outlive its installation and calls
 * already under way on it.
 */
#include "platform/base/Hourglaze.h"

#include <algorithm>
#include <atomic>

namespace platform {
namespace {

std::atomic<IHourglaze*> g_installed{nullptr};
thread_local unsigned t_ends = 0;
thread_local bool t_silenced = false;

IHourglaze& Current() {
    static SilentHourglaze silent;
    if (t_silenced) {
        return silent;
    }
    // Loaded once, so that a SetHourglaze(nullptr) on another thread between the test and the use
    // cannot lead to a null dereference.
    IHourglaze* installed = g_installed.load();
    return installed != nullptr ? *installed : HeadlessHourglaze();
}

}  // namespace

void SetHourglaze(IHourglaze* implementation) { g_installed.store(implementation); }

unsigned HourglazeEndsOnThisThread() { return t_ends; }

// Keeps the flag it found, so that of nested silences on one thread only the outermost ends the
// silence.
HourglazeSilence::HourglazeSilence() : m_previous(t_silenced) { t_silenced = true; }

HourglazeSilence::~HourglazeSilence() { t_silenced = m_previous; }

RecordingHourglaze& HeadlessHourglaze() {
    static RecordingHourglaze instance;
    return instance;
}

void RecordingHourglaze::Start(void*) {
    std::lock_guard lock(m_lock);
    ++m_state.starts;
}

void RecordingHourglaze::Update(double percent) {
    std::lock_guard lock(m_lock);
    m_state.position = std::clamp(percent, 0.0, 100.0);
    m_state.positions.push_back(m_state.position);
}

void RecordingHourglaze::Increase(double step) {
    std::lock_guard lock(m_lock);
    // Clamped after the addition: at 95, a step of 10 records 100.
    m_state.position = std::clamp(m_state.position + step, 0.0, 100.0);
    m_state.positions.push_back(m_state.position);
}

void RecordingHourglaze::Notify(const std::wstring& text) {
    std::lock_guard lock(m_lock);
    m_state.notes.push_back(text);
}

double RecordingHourglaze::GetPos() {
    std::lock_guard lock(m_lock);
    return m_state.position;
}

void RecordingHourglaze::End() {
    std::lock_guard lock(m_lock);
    ++m_state.ends;
}

void RecordingHourglaze::Title(const std::wstring& title) {
    std::lock_guard lock(m_lock);
    m_state.titles.push_back(title);
}

RecordingHourglaze::Snapshot RecordingHourglaze::Get() const {
    std::lock_guard lock(m_lock);
    return m_state;
}

void RecordingHourglaze::Reset() {
    std::lock_guard lock(m_lock);
    m_state = Snapshot{};
}

}  // namespace platform

void TitleHourglaze(const wchar_t* title) { platform::Current().Title(title != nullptr ? title : L""); }
void OfferCancelHourglaze(const std::wstring& label, std::function<void()> cancel) {
    platform::Current().OfferCancel(label, std::move(cancel));
}
void StartHourglaze(void* ownerWindow) { platform::Current().Start(ownerWindow); }
void UpdateHourglaze(double percent) { platform::Current().Update(percent); }
void IncreaseHourglaze(double step) { platform::Current().Increase(step); }
void NotifyHourglaze(const wchar_t* text) { platform::Current().Notify(text != nullptr ? text : L""); }
double GetPosHourglaze() { return platform::Current().GetPos(); }
void EndHourglaze() {
    // Counted here rather than in an implementation, so the count does not depend on which one
    // takes the call.
    ++platform::t_ends;
    platform::Current().End();
}
