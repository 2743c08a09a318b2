#pragma once
// Helpers of the viewer pane tests: a window stand-in that records what a pane
// asks of it and answers menus as a test says, a platform that gives every pane
// one and answers the dialogs, a host callback that records the codes it gets, and
// a headless viewer made of them.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lib/viewer/data/TracelumeCallback.h"
#include "lib/viewer/panes/Pane.h"
#include "lib/viewer/panes/TracelumeView.h"
#include "lib/viewer/panes/ViewPlatform.h"

namespace panestest {

class FakeSurface final : public tracelume::IPaneSurface {
public:
    explicit FakeSurface(tracelume::CPane& pane) : m_pane(pane) {}

    void Invalidate() override { ++invalidations; }
    void UpdateNow() override { ++updates; }
    // Hands the size straight back to the pane, as a window's size event would, so layout is
    // finished when Place returns. The casts drop fractions: 99.5 arrives as 99.
    void Place(const gfx::Rect& rect, bool) override {
        m_pane.SizeChanged(static_cast<int>(rect.Width()), static_cast<int>(rect.Height()));
    }
    void SetCapture(bool capture) override { captured = capture; }
    void SetCursor(int shape) override { cursor = shape; }
    void SetFocus() override {}
    bool HasFocus() override { return true; }
    // No timer fires by itself and the delay is dropped. The map only tells running from stopped;
    // a killed id stays in it as false.
    void SetTimer(unsigned id, unsigned) override { timers[id] = true; }
    void KillTimer(unsigned id) override { timers[id] = false; }
    void SetScrollBar(bool vertical, int range, int page, int position) override {
        (vertical ? vertical_ : horizontal) = {range, page, position};
    }
    void SetTipText(const std::wstring& html) override { tip = html; }
    // The shift differs per axis, so (5, 7) becomes (1005, 2007) and a point left in client
    // coordinates, or with its axes swapped, shows up in a test.
    gfx::Point ClientToScreen(gfx::Point point) override { return {point.x + 1000, point.y + 2000}; }
    bool IsControlDown() override { return controlDown; }
    unsigned TrackMenu(const std::vector<tracelume::MenuItem>& menu, int, int) override {
        // Recorded before the answer is asked for, so a test can count menus without setting
        // menuAnswer. The result is then 0, which the tests also use for no choice.
        menus.push_back(menu);
        return menuAnswer ? menuAnswer(menu) : 0;
    }

    struct Bar {
        int range = 0;
        int page = 0;
        int position = 0;
    };
    int invalidations = 0;
    int updates = 0;
    bool captured = false;
    // Stays -1 until the pane first sets a cursor.
    int cursor = -1;
    std::map<unsigned, bool> timers;
    Bar horizontal;
    Bar vertical_;
    std::wstring tip;
    bool controlDown = false;
    std::vector<std::vector<tracelume::MenuItem>> menus;
    std::function<unsigned(const std::vector<tracelume::MenuItem>&)> menuAnswer;

private:
    tracelume::CPane& m_pane;
};

class FakePlatform final : public tracelume::IViewPlatform {
public:
    bool CreateWindows(tracelume::CTracelumeView& view) override;
    void CreatePaneWindow(tracelume::CPane& pane, tracelume::CPane& parent) override;
    wxWindow* Handle() override { return nullptr; }
    void PostRefresh() override { ++refreshPosts; }
    void PlaceTimeBox(const gfx::Rect&, bool) override {}
    double TimeBoxWidth(const std::wstring&) override { return 0; }
    void SetTimeBoxText(const std::wstring& text) override { timeBox = text; }
    int SetToolStrip(wxWindow*) override { return 0; }
    double ToolStripWidth() const override { return stripWidth; }
    void PlaceToolStrip(gfx::Point topLeft, double maxWidth, bool) override { strip = {topLeft, maxWidth}; }
    // An empty saveAnswer, the default, plays a cancelled dialog. The title is recorded either
    // way.
    std::wstring AskSaveFile(const std::wstring& title, const std::wstring&, const std::wstring&) override {
        saveTitles.push_back(title);
        return saveAnswer;
    }
    // Title and text are added together, so equal indexes in questionTitles and questions belong
    // to one dialog.
    bool AskYesNo(const std::wstring& title, const std::wstring& text) override {
        questionTitles.push_back(title);
        questions.push_back(text);
        return yesAnswer;
    }
    void ShowError(const std::wstring& title, const std::wstring& text) override {
        errorTitles.push_back(title);
        errors.push_back(text);
    }
    // The answer is a mark's index; the default -1 is the index of no mark.
    int ChooseMark(IMarkManager&, double) override { return markAnswer; }
    // Keeps only the picture's size, which is all a test can compare, and reports success.
    bool CopyToClipboard(const gfx::Bitmap& picture) override {
        clipboard = {picture.Width(), picture.Height()};
        return true;
    }
    void SetBusy(bool) override {}

    // at() throws for a pane that was never attached, where operator[] would add an empty entry
    // and the dereference would go through a null pointer.
    FakeSurface& SurfaceOf(const tracelume::CPane& pane) { return *m_surfaces.at(&pane); }

    int refreshPosts = 0;
    std::wstring timeBox;
    // The host's strip: the width it asks for, and where the view last put it.
    double stripWidth = 0;
    std::pair<gfx::Point, double> strip{};
    std::wstring saveAnswer;
    std::vector<std::wstring> saveTitles;
    bool yesAnswer = true;
    int markAnswer = -1;
    std::vector<std::wstring> questions;
    std::vector<std::wstring> questionTitles;
    std::vector<std::wstring> errors;
    std::vector<std::wstring> errorTitles;
    std::pair<int, int> clipboard{0, 0};

private:
    void Attach(tracelume::CPane& pane);
    // Owns the surfaces, keyed by pane address. Each is allocated on its own, so the pointers
    // given to the panes stay valid while the map grows.
    std::map<const tracelume::CPane*, std::unique_ptr<FakeSurface>> m_surfaces;
};

// Records every code the viewer reports, the position words as 64-bit values.
class RecordingCallback final : public ITracelumeCallback {
public:
    struct Call {
        std::uint32_t code = 0;
        std::int64_t wParam = 0;
        std::int64_t lParam = 0;
        tracelume::NotifyPoint point;  // code 116
    };
    void ShowProperties(const std::wstring& xml) override { properties.push_back(xml); }
    void BeginProperties() override { ++begins; }
    std::intptr_t Notify(std::uint32_t code, std::uintptr_t wParam, std::intptr_t lParam) override;

    std::vector<std::uint32_t> Codes() const;
    // Empties the notifications only; properties and begins keep counting.
    void Clear() { calls.clear(); }

    std::vector<Call> calls;
    std::vector<std::wstring> properties;
    int begins = 0;
};

// A viewer without windows, laid out at the size given, with the toolbar shown.
struct HeadlessViewer {
    explicit HeadlessViewer(int width = 800, int height = 600, bool withPlatform = true);
    ~HeadlessViewer();

    tracelume::CTracelumeView& view() { return *viewPtr; }
    tracelume::CTracelumeCtrl& wave();
    FakeSurface& waveSurface();
    // Mouse input to the waveform at a client point.
    void Mouse(tracelume::MouseEvent::Kind kind, int x, int y, unsigned keys = 0, int wheel = 0);

    // Not owned: the view has the platform, so this is good only as long as viewPtr holds that
    // view. Null when built without a platform.
    FakePlatform* platform = nullptr;
    RecordingCallback callback;
    // Declared last and so destroyed first, while the callback the view points to still exists.
    std::unique_ptr<tracelume::CTracelumeView> viewPtr;
};

}  // namespace panestest
