#include "platform/ui/InputSensitivity.h"

#include <wx/window.h>

// GTK 3, which wx is built on and links: two calls do not need its development files.
extern "C" {
int gtk_widget_get_sensitive(GtkWidget* widget);
int gtk_widget_is_sensitive(GtkWidget* widget);
}

namespace ui {
namespace {

// The widget that takes the window's input: its client area where it has one.
GtkWidget* InputWidget(const wxWindow& window) {
    return window.m_wxwindow != nullptr ? window.m_wxwindow : window.m_widget;
}

bool OwnFlagsSensitive(const wxWindow& window) {
    return (window.m_widget == nullptr || gtk_widget_get_sensitive(window.m_widget) != 0) &&
           (window.m_wxwindow == nullptr || gtk_widget_get_sensitive(window.m_wxwindow) != 0);
}

}  // namespace

bool TakesInput(const wxWindow& window) {
    GtkWidget* widget = InputWidget(window);
    return widget != nullptr && window.IsEnabled() && gtk_widget_is_sensitive(widget) != 0;
}

void RestoreSensitivity(wxWindow& root) {
    if (!root.IsTopLevel() && root.IsThisEnabled() && !OwnFlagsSensitive(root)) {
        // Through wx, so that the window's own enabling (inner widgets, tab order) runs.
        root.Enable(false);
        root.Enable(true);
    }
    for (wxWindow* child : root.GetChildren()) {
        if (!child->IsTopLevel()) {
            RestoreSensitivity(*child);
        }
    }
}

}  // namespace ui
