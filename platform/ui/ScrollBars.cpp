#include "platform/ui/ScrollBars.h"

#include <wx/settings.h>
#include <wx/window.h>

// GTK 3, which wx is built on and links: three calls do not need its development files.
extern "C" {
using GTypeId = unsigned long;
GTypeId gtk_scrolled_window_get_type();
int g_type_check_instance_is_a(void* instance, GTypeId type);
void gtk_scrolled_window_set_overlay_scrolling(void* window, int overlay);
}

namespace ui {

void ShowScrollBarsBesideContent(wxWindow& window) {
    // A window with scroll bars is a GtkScrolledWindow holding the window's own area.
    GtkWidget* widget = window.m_widget;
    if (widget != nullptr && g_type_check_instance_is_a(widget, gtk_scrolled_window_get_type()) != 0) {
        gtk_scrolled_window_set_overlay_scrolling(widget, 0);
    }
}

int ScrollBarWidth(wxWindow& window) { return wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, &window); }

}  // namespace ui
