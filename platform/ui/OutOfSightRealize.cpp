#include "platform/ui/OutOfSightRealize.h"

#include <wx/window.h>

// GTK 3, which wx is built on and links: a call does not need its development files.
extern "C" {
using GtkCallback = void (*)(GtkWidget* widget, void* data);
using GTypeId = unsigned long;
GTypeId gtk_container_get_type();
int g_type_check_instance_is_a(void* instance, GTypeId type);
void gtk_container_forall(GtkWidget* container, GtkCallback callback, void* data);
int gtk_widget_get_realized(GtkWidget* widget);
void gtk_widget_realize(GtkWidget* widget);
GtkWidget* gtk_widget_get_toplevel(GtkWidget* widget);
int gtk_widget_is_toplevel(GtkWidget* widget);
}

namespace ui {
namespace {

struct Realizing {
    std::chrono::steady_clock::time_point until;
    bool made = false;
};

// Every widget under `widget`, the toolkit's own inside a control (a list's scroll
// bars, a box's button) too, until the time is up once one is made.
void RealizeWidgets(GtkWidget* widget, void* data) {
    auto* realizing = static_cast<Realizing*>(data);
    if (realizing->made && std::chrono::steady_clock::now() >= realizing->until) {
        return;
    }
    if (gtk_widget_get_realized(widget) == 0) {
        gtk_widget_realize(widget);
        realizing->made = true;
    }
    if (g_type_check_instance_is_a(widget, gtk_container_get_type()) != 0) {
        gtk_container_forall(widget, &RealizeWidgets, data);
    }
}

}  // namespace

bool RealizeOutOfSight(wxWindow& window, std::chrono::steady_clock::time_point until) {
    if (window.m_widget == nullptr || window.IsShown() ||
        gtk_widget_is_toplevel(gtk_widget_get_toplevel(window.m_widget)) == 0) {
        return false;
    }
    Realizing realizing{until};
    RealizeWidgets(window.m_widget, &realizing);
    return realizing.made;
}

}  // namespace ui
