#pragma once
// The busy indicator window: a small window titled with the work's name, with the
// step the work tells (its name until it tells one) and a progress bar, over its
// owner. Start runs on the user-interface thread and returns only after End,
// dispatching that thread's messages meanwhile (a worker's send is served). The
// user's clicks and keys in the other windows do nothing meanwhile (InputHold), but
// the windows keep their look and no modal loop runs, so that a close request of the
// window manager still reaches them. The indicator itself offers no close unless the
// work offered a cancel: it then has a Cancel button, which Escape and its close box
// press as well, and takes the focus so that Escape reaches it. The bar
// moves by tenths of a percent, so that a long stage that tells its progress often
// shows it moving. Update, Increase, Notify, GetPos and End may come from any thread
// and are carried to the user-interface thread; a call carried there after the
// indicator is gone does nothing (the indicator itself goes on that thread). An End
// that comes before Start (a worker quicker than its starter) makes that Start return
// at once. The owner handle is a wx window (null: the application's top window).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/base/Hourglaze.h"

class wxButton;
class wxDialog;
class wxGUIEventLoop;
class wxGauge;
class wxStaticText;

namespace ui {

class BusyIndicator : public platform::IHourglaze {
public:
    BusyIndicator() = default;
    ~BusyIndicator() override;
    BusyIndicator(const BusyIndicator&) = delete;
    BusyIndicator& operator=(const BusyIndicator&) = delete;

    void Start(void* ownerWindow) override;
    void Update(double percent) override;
    void Increase(double step) override;
    void Notify(const std::wstring& text) override;
    double GetPos() override;
    void End() override;
    void Title(const std::wstring& title) override;
    void OfferCancel(const std::wstring& label, std::function<void()> cancel) override;

    // The role the window system knows the indicator's window by.
    static constexpr const char* kWindowRole = "busy";

    // What the window shows now (user-interface thread; for tests).
    bool IsShowing() const;
    std::wstring ShownText() const;
    int ShownPercent() const;
    // The Cancel button of work that offered a cancel; null otherwise.
    wxButton* CancelButton() const { return m_cancelButton; }
    // Called on the user-interface thread each time the window has painted (for the
    // tests and benchmarks that measure how often it moves); null for none.
    void SetPaintListener(std::function<void()> listener) { m_paintListener = std::move(listener); }

private:
    void QueueRefresh();  // with m_lock held
    // Queues the call for the user-interface thread, where it does nothing once the
    // indicator is gone.
    void QueueOnUiThread(std::function<void()> call);
    void Refresh();
    void Finish(std::uint64_t cycle);
    // The user asked to cancel (user-interface thread): the work hears it once.
    void AskCancel();

    mutable std::mutex m_lock;
    bool m_waiting = false;
    bool m_ended = false;  // End seen, not yet consumed by Start
    bool m_refreshQueued = false;
    std::uint64_t m_cycle = 0;
    double m_position = 0.0;
    std::wstring m_text;
    std::wstring m_title;  // the work's name, its window's title
    std::wstring m_cancelLabel;
    std::function<void()> m_cancel;  // offered for the next Start
    // Cleared when the indicator goes; the calls it queued hold it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    // User-interface thread only.
    wxDialog* m_dialog = nullptr;
    wxGUIEventLoop* m_loop = nullptr;
    wxGauge* m_gauge = nullptr;
    wxStaticText* m_caption = nullptr;
    wxButton* m_cancelButton = nullptr;
    std::function<void()> m_shownCancel;  // the cancel of the work shown
    std::function<void()> m_paintListener;
};

}  // namespace ui
