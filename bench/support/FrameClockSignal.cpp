/*
 * Finds five GTK and GObject functions by name at run time and uses them to attach one handler to
 * a window's frame clock. Connect keeps a reference to the clock and the handler's id, and the
 * destructor gives both back.
 */
#include "bench/support/FrameClockSignal.h"

#include <dlfcn.h>

#include <wx/window.h>

namespace {

// The toolkit's functions, as its library exports them.
struct Toolkit {
    void* (*frameClockOf)(void* widget) = nullptr;
    unsigned long (*connect)(void* instance, const char* signal, void (*handler)(), void* data, void* destroy,
                             int flags) = nullptr;
    void (*disconnect)(void* instance, unsigned long id) = nullptr;
    void* (*reference)(void* object) = nullptr;
    void (*release)(void* object) = nullptr;

    Toolkit()
    {
        Find(frameClockOf, "gtk_widget_get_frame_clock");
        Find(connect, "g_signal_connect_data");
        Find(disconnect, "g_signal_handler_disconnect");
        Find(reference, "g_object_ref");
        Find(release, "g_object_unref");
    }
    // One missing symbol rules out the whole table, because Connect and the destructor call
    // through these pointers without testing them singly.
    bool Whole() const { return frameClockOf && connect && disconnect && reference && release; }

private:
    template <typename Function>
    static void Find(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
    }
};

const Toolkit& TheToolkit()
{
    static const Toolkit toolkit;
    return toolkit;
}

}  // namespace

bool FrameClockSignal::Connect(wxWindow& top, const char* signal, Handler handler, void* data)
{
    const Toolkit& toolkit = TheToolkit();
    // Once a clock is held, a further call returns false and leaves the first connection as it
    // was.
    if (m_Clock != nullptr || !toolkit.Whole() || top.GetHandle() == nullptr) {
        return false;
    }
    void* clock = toolkit.frameClockOf(top.GetHandle());
    if (clock == nullptr) {
        return false;
    }
    m_Clock = toolkit.reference(clock);
    m_Id = toolkit.connect(m_Clock, signal, reinterpret_cast<void (*)()>(handler), data, nullptr, 0);
    // GLib handler ids are never 0, so 0 means failure; the clock's reference is then still held
    // until destruction.
    return m_Id != 0;
}

FrameClockSignal::~FrameClockSignal()
{
    if (m_Clock == nullptr) {
        return;
    }
    const Toolkit& toolkit = TheToolkit();
    // Disconnecting comes before the release, while our reference still keeps the clock alive.
    if (m_Id != 0) {
        toolkit.disconnect(m_Clock, m_Id);
    }
    toolkit.release(m_Clock);
}
