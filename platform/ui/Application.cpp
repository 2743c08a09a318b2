#include "platform/ui/Application.h"

#include "platform/base/Hourglaze.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/ButtonActivation.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ModalDialogs.h"
#include "platform/ui/ThemeMarks.h"

extern "C" {
struct _GtkSettings;
_GtkSettings* gtk_settings_get_default();
void g_object_set(void* object, const char* firstProperty, ...);
}

namespace ui {

namespace {

// The theme fades every control whose input the busy indicator gave back, over a
// few hundred milliseconds and with a paint of the whole window per frame: after
// each load the views would be drawn again and again for nothing the user reads.
void TurnOffToolkitAnimations() {
    if (_GtkSettings* settings = gtk_settings_get_default()) {
        g_object_set(settings, "gtk-enable-animations", 0, nullptr);
    }
}

}  // namespace

Application::Application() = default;

Application::~Application() {
    if (m_busy) {
        platform::SetHourglaze(nullptr);
    }
}

bool Application::OnInit() {
    TurnOffToolkitAnimations();
    DrawThemeMarksFromPictures();
    ActivateButtonsAtOnce();
    StartMessageDelivery();
    TrackModalDialogs();
    m_busy = std::make_unique<BusyIndicator>();
    platform::SetHourglaze(m_busy.get());
    return InitInstance();
}

void Application::OnWindowDestroyed(const Window* window) {
    if (window != nullptr && window == m_mainWindow) {
        ExitMainLoop();
    }
}

int Application::OnExit() {
    StopMessageDelivery();
    const int code = ExitInstance();
    platform::SetHourglaze(nullptr);
    m_busy.reset();
    return code;
}

}  // namespace ui
