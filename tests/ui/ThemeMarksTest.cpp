// The marks of checked and mixed check boxes and radio buttons, which the program has
// drawn from the theme's pictures, look as the theme's own, drawn from its vector
// files: in every state a page shows them in.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>

#include "platform/ui/ThemeMarks.h"
#include "tests/ui/EventPump.h"
#include "tests/ui/TopLevelSize.h"

// After the toolkit headers, whose names the X headers' macros would take.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A function of GTK 3, which wx is built on and loads.
template <class Function>
Function* GtkFunction(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_DEFAULT, name));
}

// The theme's own rules for the marks, as it ships them: the vector file first.
std::string ThemesOwnRules() {
    const std::string assets = "resource:///org/gtk/libgtk/theme/Adwaita/assets/";
    std::string rules;
    for (const auto& [selector, mark] : {std::pair{"check:checked", "check-symbolic"},
                                         std::pair{"check:indeterminate", "dash-symbolic"},
                                         std::pair{"radio:checked", "bullet-symbolic"},
                                         std::pair{"radio:indeterminate", "dash-symbolic"}}) {
        rules += std::string(selector) + " { -gtk-icon-source: image(-gtk-recolor(url(\"" + assets + mark +
                 ".svg\")), -gtk-recolor(url(\"" + assets + mark + ".symbolic.png\"))); }\n";
    }
    return rules;
}

// The theme's own rules put over the program's while it lives.
class ThemesOwnMarks {
public:
    ThemesOwnMarks() : m_provider(GtkFunction<void*()>("gtk_css_provider_new")()) {
        const std::string rules = ThemesOwnRules();
        EXPECT_NE(GtkFunction<int(void*, const char*, long, void*)>("gtk_css_provider_load_from_data")(
                      m_provider, rules.c_str(), static_cast<long>(rules.size()), nullptr),
                  0);
        // GTK_STYLE_PROVIDER_PRIORITY_USER: over the program's.
        const auto add = GtkFunction<void(void*, void*, unsigned)>("gtk_style_context_add_provider_for_screen");
        add(Screen(), m_provider, 800);
    }
    ~ThemesOwnMarks() {
        GtkFunction<void(void*, void*)>("gtk_style_context_remove_provider_for_screen")(Screen(), m_provider);
        GtkFunction<void(void*)>("g_object_unref")(m_provider);
    }
    ThemesOwnMarks(const ThemesOwnMarks&) = delete;
    ThemesOwnMarks& operator=(const ThemesOwnMarks&) = delete;

private:
    static void* Screen() { return GtkFunction<void*()>("gdk_screen_get_default")(); }

    void* m_provider;
};

// The window's pixels as the X server shows them.
std::vector<std::uint32_t> ScreenPixels(const wxWindow& window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return {};
    }
    const wxPoint at = window.GetScreenPosition();
    const wxSize size = window.GetSize();
    std::vector<std::uint32_t> pixels;
    if (XImage* image = XGetImage(display, DefaultRootWindow(display), at.x, at.y, static_cast<unsigned>(size.x),
                                  static_cast<unsigned>(size.y), AllPlanes, ZPixmap)) {
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return pixels;
}

// The panel drawn anew and shown.
void Redraw(wxWindow& panel) {
    panel.Refresh();
    const auto start = std::chrono::steady_clock::now();
    uitest::PumpUntil([start] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(300); });
}

TEST(ThemeMarksTest, CheckedAndMixedMarksLookAsTheThemesOwnInEveryState) {
    ASSERT_TRUE(ui::DrawThemeMarksFromPictures()) << "the default theme at scale 1 draws its marks from vector files";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "marks", wxPoint(40, 40), wxSize(360, 260));
    auto* panel = new wxPanel(frame);
    auto* column = new wxBoxSizer(wxVERTICAL);
    const auto add = [&](wxWindow* control, bool enabled) {
        control->Enable(enabled);
        column->Add(control, 0, wxALL, 4);
    };
    for (const bool enabled : {true, false}) {
        auto* checked = new wxCheckBox(panel, wxID_ANY, "checked");
        checked->SetValue(true);
        add(checked, enabled);
        auto* mixed = new wxCheckBox(panel, wxID_ANY, "mixed", wxDefaultPosition, wxDefaultSize, wxCHK_3STATE);
        mixed->Set3StateValue(wxCHK_UNDETERMINED);
        add(mixed, enabled);
        auto* radio = new wxRadioButton(panel, wxID_ANY, "chosen", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        radio->SetValue(true);
        add(radio, enabled);
    }
    panel->SetSizer(column);
    frame->Show();
    ASSERT_TRUE(uitest::ResizeTopLevel(*frame, wxSize(360, 260)));
    Redraw(*panel);
    const std::vector<std::uint32_t> fromPictures = ScreenPixels(*panel);
    std::vector<std::uint32_t> themesOwn;
    {
        const ThemesOwnMarks own;
        Redraw(*panel);
        themesOwn = ScreenPixels(*panel);
    }
    frame->Destroy();
    ASSERT_FALSE(fromPictures.empty());
    // Marks were drawn at all: the blue of a checked box stands out of the panel's grey.
    std::size_t blue = 0;
    for (const std::uint32_t pixel : fromPictures) {
        blue += (pixel & 0xFF) > ((pixel >> 16) & 0xFF) + 60 ? 1 : 0;
    }
    EXPECT_GT(blue, 50u);
    // Pixels of a disabled mark, blended with its box, may round one step apart.
    const auto apart = [](std::uint32_t a, std::uint32_t b) {
        int most = 0;
        for (const int shift : {0, 8, 16}) {
            const int channel = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            most = std::max(most, std::abs(channel));
        }
        return most;
    };
    ASSERT_EQ(fromPictures.size(), themesOwn.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < fromPictures.size(); ++i) {
        differing += apart(fromPictures[i], themesOwn[i]) > 2 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u) << "of " << fromPictures.size() << " pixels";
}

}  // namespace
