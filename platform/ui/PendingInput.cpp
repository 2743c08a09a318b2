#include "platform/ui/PendingInput.h"

#include <wx/utils.h>

// Last: the X headers define short names (None, Status, Bool) that others use.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace ui {
namespace {

struct Scan {
    int inputExtension = -1;  // the opcode of XInput 2, through which GTK takes its input
    bool found = false;
};

bool IsUserInput(const XEvent& event, int inputExtension) {
    switch (event.type) {
    case ButtonPress:
    case KeyPress:
        return true;
    case GenericEvent:
        return event.xcookie.extension == inputExtension &&
               (event.xcookie.evtype == XI_ButtonPress || event.xcookie.evtype == XI_KeyPress ||
                event.xcookie.evtype == XI_TouchBegin);
    default:
        return false;
    }
}

// Looks at every event queued and takes none of them.
Bool NoteInput(Display*, XEvent* event, XPointer data) {
    auto* scan = reinterpret_cast<Scan*>(data);
    scan->found = scan->found || IsUserInput(*event, scan->inputExtension);
    return False;
}

}  // namespace

bool IsInputPending() {
    const wxDisplayInfo info = wxGetDisplayInfo();
    if (info.type != wxDisplayX11 || info.dpy == nullptr) {
        return false;
    }
    auto* display = static_cast<Display*>(info.dpy);
    static const int inputExtension = [display] {
        int opcode = -1;
        int event = 0;
        int error = 0;
        return XQueryExtension(display, "XInputExtension", &opcode, &event, &error) ? opcode : -1;
    }();
    Scan scan{inputExtension};
    XEvent ignored;
    // Reads what the server has sent meanwhile into the queue, and leaves it there for
    // the toolkit.
    XCheckIfEvent(display, &ignored, &NoteInput, reinterpret_cast<XPointer>(&scan));
    return scan.found;
}

}  // namespace ui
