// A hidden window's native parts are made where it waits, the toolkit's own widgets
// inside its controls too, so that showing it makes none; once made, nothing is left
// to make. Out of time, a call makes a part and the next the rest. A shown window is
// left to the toolkit, and a window moved to another parent has lost its parts and
// has them made again.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <chrono>

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/panel.h>

#include "platform/ui/OutOfSightRealize.h"
#include "tests/ui/EventPump.h"

// GTK 3, which wx is built on, loaded with it: its calls are looked up in the process.
using GtkCallback = void (*)(GtkWidget* widget, void* data);

template <typename Function>
Function Gtk(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

namespace {

struct Count {
    int widgets = 0;
    int unmade = 0;
};

void CountWidgets(GtkWidget* widget, void* data) {
    static const auto isRealized = Gtk<int (*)(GtkWidget*)>("gtk_widget_get_realized");
    static const auto containerType = Gtk<unsigned long (*)()>("gtk_container_get_type");
    static const auto isA = Gtk<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    static const auto forall = Gtk<void (*)(GtkWidget*, GtkCallback, void*)>("gtk_container_forall");
    auto* count = static_cast<Count*>(data);
    ++count->widgets;
    count->unmade += isRealized(widget) == 0 ? 1 : 0;
    if (isA(widget, containerType()) != 0) {
        forall(widget, &CountWidgets, data);
    }
}

Count WidgetsUnder(const wxWindow& window) {
    Count count;
    CountWidgets(window.m_widget, &count);
    return count;
}

class OutOfSightRealize : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, "frame", wxDefaultPosition, wxSize(500, 400));
        m_frame->Show();
        uitest::PumpUntil([this] { return m_frame->IsShownOnScreen(); });
    }
    void TearDown() override { m_frame->Destroy(); }

    // A hidden panel holding controls with widgets of the toolkit's own inside.
    wxPanel* HiddenPanel(wxWindow* parent) {
        auto* panel = new wxPanel(parent, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
        panel->Hide();
        const wxString items[] = {"one", "two", "three"};
        new wxListBox(panel, wxID_ANY, wxPoint(0, 0), wxSize(120, 100), 3, items);
        new wxChoice(panel, wxID_ANY, wxPoint(130, 0), wxDefaultSize, 3, items);
        return panel;
    }

    wxFrame* m_frame = nullptr;
};

TEST_F(OutOfSightRealize, MakesEveryWidgetOfAHiddenWindowOnce) {
    wxPanel* panel = HiddenPanel(m_frame);
    const Count before = WidgetsUnder(*panel);
    ASSERT_GT(before.widgets, 4) << "the controls hold no widgets of the toolkit's own";
    ASSERT_GT(before.unmade, 0);

    EXPECT_TRUE(ui::RealizeOutOfSight(*panel));
    const Count after = WidgetsUnder(*panel);
    EXPECT_EQ(after.widgets, before.widgets);
    EXPECT_EQ(after.unmade, 0) << "widgets left to be made when the window shows";
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(ui::RealizeOutOfSight(*panel)) << "made again";

    panel->Show();
    EXPECT_TRUE(uitest::PumpUntil([panel] { return panel->IsShownOnScreen(); }));
    EXPECT_FALSE(ui::RealizeOutOfSight(*panel)) << "a shown window is the toolkit's";
}

TEST_F(OutOfSightRealize, OutOfTimeEachCallMakesAPartAndTheCallsTogetherMakeTheWhole) {
    wxPanel* panel = HiddenPanel(m_frame);
    const int unmade = WidgetsUnder(*panel).unmade;
    ASSERT_GT(unmade, 2);
    const auto past = std::chrono::steady_clock::now();
    int calls = 0;
    while (calls <= unmade && ui::RealizeOutOfSight(*panel, past)) {
        ++calls;
        if (calls == 1) {
            EXPECT_GT(WidgetsUnder(*panel).unmade, 0) << "the first call, out of time, made the whole";
        }
    }
    EXPECT_GT(calls, 1);
    EXPECT_LE(calls, unmade) << "a call made nothing and said it did";
    EXPECT_EQ(WidgetsUnder(*panel).unmade, 0);
}

TEST_F(OutOfSightRealize, AWindowMovedToAnotherParentIsMadeAgain) {
    wxPanel* panel = HiddenPanel(m_frame);
    ASSERT_TRUE(ui::RealizeOutOfSight(*panel));
    auto* other = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
    panel->Reparent(other);
    EXPECT_GT(WidgetsUnder(*panel).unmade, 0) << "the toolkit kept the parts of a window it took out";
    EXPECT_TRUE(ui::RealizeOutOfSight(*panel));
    EXPECT_EQ(WidgetsUnder(*panel).unmade, 0);
}

}  // namespace
