// Scenes of the waveform viewer: the library loaded from the program folder into a
// window, as the record views host it, with a few rows, marks and a region.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <wx/frame.h>
#include <wx/window.h>

#include "tools/screenshot/Scene.h"
#include "controls/ViewerLibrary.h"
#include "lib/viewer/data/BufferredDataManager.h"
#include "lib/viewer/data/LineStyleInfo.h"
#include "lib/viewer/data/RowItem.h"
#include "lib/viewer/data/Tracelume.h"
#include "platform/gfx/Font.h"
#include "terminal/SimpleDataManager.h"

namespace {

// The bounds in SceneSource, its GetCount and the length given to the viewer all use this number,
// so they stay in step.
constexpr std::int64_t kSamples = 4000;  // 0.4 s at 10 kHz
constexpr double kPi = 3.14159265358979323846;

// A series computed from its index, as the program's data managers hand them out.
class SceneSource final : public ISimpleDataManager {
public:
    using Function = std::int64_t (*)(std::int64_t);
    explicit SceneSource(Function function) : m_function(function) {}
    // Nothing to free: the source is a member of its Series and goes with it.
    void Release() override {}
    std::int32_t ReservedSlot2(std::uint32_t, std::uint32_t, std::uint32_t) override { return 0; }
    // Reads the value at *index, then moves the index forward. From 3999 it delivers the last
    // sample and leaves 4000; the next call returns false and changes neither argument.
    bool GetNext(std::int64_t* index, std::int64_t* value) override {
        if (*index < 0 || *index >= kSamples) {
            return false;
        }
        *value = m_function((*index)++);
        return true;
    }
    // The mirror of GetNext: from 0 it delivers the first sample and leaves -1, on which the next
    // call returns false.
    bool GetPrev(std::int64_t* index, std::int64_t* value) override {
        if (*index < 0 || *index >= kSamples) {
            return false;
        }
        *value = m_function((*index)--);
        return true;
    }
    std::uint64_t GetCount() override { return kSamples; }
    bool GetValue(std::int64_t, double*) override { return false; }

private:
    Function m_function;
};

// Display positions of a 50 Hz phase (200 samples a period) that dips for a while.
std::int64_t Phase(std::int64_t i, double shift) {
    // Both bounds are exclusive, so the dip covers samples 1801 to 2599.
    const double dip = i > 1800 && i < 2600 ? 0.55 : 1.0;
    const double value = 0.5 + 0.42 * dip * std::sin(2 * kPi * static_cast<double>(i) / 200 + shift);
    // A position is a fraction of the full height scaled by 2^32. For i = 50 and shift 0 the sine
    // is 1, giving 0.92 of the scale; inside the dip the peak is 0.5 + 0.42 * 0.55 = 0.731.
    return static_cast<std::int64_t>(value * 4294967296.0);
}
std::int64_t PhaseA(std::int64_t i) { return Phase(i, 0); }
std::int64_t PhaseB(std::int64_t i) { return Phase(i, -2 * kPi / 3); }
std::int64_t PhaseC(std::int64_t i) { return Phase(i, 2 * kPi / 3); }
std::int64_t Current(std::int64_t i) {
    // The current rises where the voltages dip: its swing grows from 0.2 to 0.36 around the
    // middle, so it stays between 0.14 and 0.86 of the scale.
    const double surge = i > 1800 && i < 2600 ? 1.8 : 1.0;
    return static_cast<std::int64_t>((0.5 + 0.2 * surge * std::sin(2 * kPi * static_cast<double>(i) / 200 - 0.5)) *
                                     4294967296.0);
}
// The values change at samples 1800 and 2600 and fit the row's bit width of 8: 0x11 sets bits 0
// and 4, 0x5A bits 1, 3, 4 and 6, 0x13 bits 0, 1 and 4.
std::int64_t Status(std::int64_t i) { return i < 1800 ? 0x11 : i < 2600 ? 0x5A : 0x13; }
// High from sample 1851 to 2549, so it starts 50 samples (5 ms at 10 kHz) after the dip and ends
// 50 samples before it.
std::int64_t Trip(std::int64_t i) { return i > 1850 && i < 2550 ? 1 : 0; }

// Ties a source to the cache the viewer makes over it. The cache is given the source's address, so
// a Series must not move once the cache exists.
struct Series {
    SceneSource source;
    IBufferredDataManager* cache = nullptr;
};

const screenshot::SceneRegistrar kWaveform("viewer-waveform", [](screenshot::SceneContext& context) {
    // Every name shown must have its glyphs in the fonts the panes draw with.
    for (const wchar_t* text :
         {L"电压 U", L"电流 I1", L"状态字", L"跳闸 Trip", L"Ua 250.000ms HZ -400 V 5A H", L"Find M1 M2 - 165.000ms"}) {
        for (const wchar_t* face : {L"Arial", L"Verdana"}) {
            gfx::Font font;
            font.face = face;
            font.height = 12;
            if (gfx::MissingGlyphCount(text, font) != 0) {
                return false;
            }
        }
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Tracelume", wxPoint(0, 0), wxSize(1000, 640));
    frame->Show();
    ITracelume* viewer = CreateViewer(frame);
    if (viewer == nullptr) {
        frame->Destroy();
        return false;
    }
    viewer->GetHwnd()->SetSize(frame->GetClientSize());
    viewer->ShowToolBar(1);
    viewer->ShowNavigator(1);
    viewer->Command(tracelume::kCommandSplitterLimits, 60, 200);
    viewer->Command(tracelume::kCommandTreeWidth, 150, 0);

    // Held by pointer so that the entries keep their addresses when the vector grows.
    std::vector<std::unique_ptr<Series>> series;
    const auto add = [&](IRowItem* row, int kind, SceneSource::Function function, const wchar_t* name,
                         std::uint32_t color) {
        auto entry = std::make_unique<Series>(Series{SceneSource(function)});
        // The entry is already on the heap here, so the address passed on stays valid after the
        // entry moves into the vector.
        entry->cache = viewer->CreateDataManager(&entry->source);
        IRowItemImp* imp = viewer->CreateRowImp(kind);
        imp->SetData(entry->cache);
        row->AddImp(imp);
        CLineStyleInfo style;
        style.m_name = name;
        style.m_lineColor = color;
        style.m_textColor = 0x202020;
        style.m_showScale = 1;
        row->SetImpStyle(imp, style);
        series.push_back(std::move(entry));
    };
    IRowItem* voltage = viewer->AddRow(nullptr);
    voltage->SetName(L"电压 U");
    voltage->SetRange(-400, 400, 3, 1);
    voltage->SetHeight(190);
    add(voltage, 3, PhaseA, L"Ua", 0x0000C8);
    add(voltage, 3, PhaseB, L"Ub", 0x00A000);
    add(voltage, 3, PhaseC, L"Uc", 0xC80000);
    IRowItem* current = viewer->AddRow(nullptr);
    current->SetName(L"电流 I1");
    current->SetRange(-100, 100, 4, 1);
    current->SetHeight(150);
    add(current, 3, Current, L"Ia", 0x008CFF);
    IRowItem* status = viewer->AddRow(nullptr);
    status->SetName(L"状态字");
    status->SetBitWidth(8);
    status->SetHeight(150);
    add(status, 1, Status, L"Status", 0x404040);
    IRowItem* trip = viewer->AddRow(nullptr);
    trip->SetName(L"跳闸 Trip");
    trip->SetBitWidth(1);
    trip->SetHeight(150);
    add(trip, 2, Trip, L"Trip", 0x0000FF);

    viewer->SetDataLength(static_cast<std::uint32_t>(kSamples), 0);
    viewer->SetSampleRate(10000);
    viewer->ShowGrid(1, 1);
    viewer->ZoomAll();
    viewer->ShowMeasureLines(1, 0);
    viewer->Command(tracelume::kCommandFind, 0, 2600);
    screenshot::Settle();
    // Two cursor marks set by the user: a click, then the waveform's add-mark command.
    wxWindow* wave = wxWindow::FindWindowByName("CTracelumeCtrl", viewer->GetHwnd());
    for (const int x : {300, 470}) {
        wxMouseEvent click(wxEVT_RIGHT_DOWN);
        click.SetEventObject(wave);
        click.m_x = x;
        click.m_y = 100;
        wave->ProcessWindowEvent(click);
        // Inside the loop this event hides the add lambda above. It carries no position of its
        // own; the right click sent just before it does.
        wxCommandEvent add(wxEVT_MENU, 32806);
        add.SetEventObject(wave);
        wave->ProcessWindowEvent(add);
    }
    viewer->Command(tracelume::kCommandMinRegion, 100, 0);
    viewer->Command(tracelume::kCommandSelectRegion, 2700, 3300);
    viewer->Refresh();
    screenshot::Settle();
    const bool saved = screenshot::SaveFromScreen(viewer->GetHwnd(), context.file);
    // Taken down from the user to the used: the viewer, then the caches, and the sources last,
    // when the vector leaves scope.
    viewer->Release();
    for (const auto& entry : series) {
        entry->cache->Release();
    }
    // wxWidgets defers the deletion of a top-level window, so the Settle that follows gives it the
    // chance to go before the next scene.
    frame->Destroy();
    screenshot::Settle();
    return saved;
});

}  // namespace
