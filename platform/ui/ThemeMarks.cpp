/*
 * Has GTK draw check and radio marks from the Adwaita theme's pictures by adding a small style
 * sheet to the screen. The scale, the theme's name and the presence of each picture are checked
 * before anything is added, so a failed check leaves the look unchanged.
 */
#include "platform/ui/ThemeMarks.h"

#include <cstddef>
#include <string>

// GTK 3 and GLib, which wx is built on and links: a call does not need their
// development files.
extern "C" {
// Opaque types: the code only passes pointers to them around.
struct _GtkSettings;
struct _GtkCssProvider;
struct _GdkScreen;
struct _GError;
// With C linkage neither compiler nor linker compares these declarations with the library, so
// parameters and return types must match GTK's own exactly.
_GtkSettings* gtk_settings_get_default();
void g_object_get(void* object, const char* firstProperty, ...);
void g_object_unref(void* object);
void g_free(void* memory);
void g_error_free(_GError* error);
int g_resources_get_info(const char* path, int lookupFlags, std::size_t* size, unsigned* flags, _GError** error);
_GtkCssProvider* gtk_css_provider_new();
int gtk_css_provider_load_from_data(_GtkCssProvider* provider, const char* data, long length, _GError** error);
struct _GdkWindow;
_GdkScreen* gdk_screen_get_default();
_GdkWindow* gdk_screen_get_root_window(_GdkScreen* screen);
int gdk_window_get_scale_factor(_GdkWindow* window);
void gtk_style_context_add_provider_for_screen(_GdkScreen* screen, void* provider, unsigned priority);
}

namespace ui {
namespace {

// GTK_STYLE_PROVIDER_PRIORITY_APPLICATION: over the theme, under the user's own rules.
constexpr unsigned kApplicationPriority = 600;
constexpr const char* kAssets = "/org/gtk/libgtk/theme/Adwaita/assets/";
// The marks each state shows, as the theme names them.
constexpr struct {
    const char* selector;
    const char* mark;
} kMarks[] = {{"check:checked", "check-symbolic"},
              {"check:indeterminate", "dash-symbolic"},
              {"radio:checked", "bullet-symbolic"},
              {"radio:indeterminate", "dash-symbolic"}};

// Empty when there are no settings or no name, which then matches no theme.
std::string ThemeName() {
    std::string name;
    if (_GtkSettings* settings = gtk_settings_get_default()) {
        char* value = nullptr;
        // g_object_get hands out a copy of the string, which the caller has to free with g_free.
        // The closing nullptr ends the property list.
        g_object_get(settings, "gtk-theme-name", &value, nullptr);
        if (value != nullptr) {
            name = value;
            g_free(value);
        }
    }
    return name;
}

// Asks only whether the path exists, hence no size or flags. A failed lookup allocates an error,
// which would leak if it were not freed here.
bool HasResource(const std::string& path) {
    _GError* error = nullptr;
    if (g_resources_get_info(path.c_str(), 0, nullptr, nullptr, &error) != 0) {
        return true;
    }
    if (error != nullptr) {
        g_error_free(error);
    }
    return false;
}

}  // namespace

bool DrawThemeMarksFromPictures() {
    // The pictures are drawn for screens of scale 1: larger they would blur.
    _GdkScreen* screen = gdk_screen_get_default();
    // The order matters: the root window can be asked for its scale only once there is a screen.
    if (screen == nullptr || gdk_window_get_scale_factor(gdk_screen_get_root_window(screen)) != 1 ||
        ThemeName() != "Adwaita") {
        return false;
    }
    // The rules are gathered for all the marks before any is applied, so one missing picture
    // leaves no half-changed set.
    std::string rules;
    for (const auto& [selector, mark] : kMarks) {
        const std::string base = std::string(kAssets) + mark;
        if (!HasResource(base + ".symbolic.png")) {
            return false;
        }
        const std::string url = "-gtk-recolor(url(\"resource://" + base;
        // Closes the url and the recolouring opened above. For check:checked the picture is
        // check-symbolic.symbolic.png, recoloured to the control's own colour.
        rules += std::string(selector) + " { -gtk-icon-source: " + url + ".symbolic.png\")); }\n";
    }
    _GtkCssProvider* provider = gtk_css_provider_new();
    if (provider == nullptr) {
        return false;
    }
    const bool loaded =
        gtk_css_provider_load_from_data(provider, rules.c_str(), static_cast<long>(rules.size()), nullptr) != 0;
    if (loaded) {
        // The screen takes its own reference to the provider, so the unref below gives up only the
        // one from gtk_css_provider_new; if loading failed, it frees the provider.
        gtk_style_context_add_provider_for_screen(screen, provider, kApplicationPriority);
    }
    g_object_unref(provider);
    return loaded;
}

}  // namespace ui
