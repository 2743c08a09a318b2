#include "platform/ui/ButtonActivation.h"

#include <mutex>

// GTK 3 and GObject, which wx is built on and links.
extern "C" {
unsigned long gtk_button_get_type();
void gtk_button_clicked(void* button);
void* g_type_class_ref(unsigned long type);
void g_signal_override_class_handler(const char* signal, unsigned long type, void (*handler)());
}

namespace ui {
namespace {

// In place of the toolkit's own handler of "activate", which presses the button,
// grabs the keyboard and clicks only when the key comes up or a timer ends.
void ClickAtOnce(void* button, void*) { gtk_button_clicked(button); }

}  // namespace

void ActivateButtonsAtOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The class holds the signal only once it exists; it is kept for the process.
        const unsigned long button = gtk_button_get_type();
        g_type_class_ref(button);
        g_signal_override_class_handler("activate", button, reinterpret_cast<void (*)()>(&ClickAtOnce));
    });
}

}  // namespace ui
