#include "platform/ui/InputSensitivity.h"

#include <wx/window.h>

// GTK 3, which wx is built on and links: a call does not need its development files.
extern "C" {
int gtk_widget_is_sensitive(GtkWidget* widget);
}

namespace ui {
namespace {

// The widget that takes the window's input: its client area where it has one.
GtkWidget* InputWidget(const wxWindow& window) {
    return window.m_wxwindow != nullptr ? window.m_wxwindow : window.m_widget;
}

}  // namespace

bool TakesInput(const wxWindow& window) {
    GtkWidget* widget = InputWidget(window);
    return widget != nullptr && window.IsEnabled() && gtk_widget_is_sensitive(widget) != 0;
}

}  // namespace ui
