/*
 * Connects wx events to controls written as message handlers. The nested Canvas is the real wx
 * window: it turns mouse, key and focus events into WindowProc calls on its CustomControl, and
 * painting into OnDraw. It finds the control through a shared binding that can become null, so
 * handlers check it before use. Create and SubclassDlgItem both build the window through Make,
 * which also applies the cursor and arrow-key settings made earlier. Hover and leave are one-time
 * requests, kept as bits in m_tracking until delivered or dropped.
 */
#include "platform/ui/CustomControl.h"

#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "platform/ui/Dialog.h"

namespace ui {
namespace {

// Takes the base class wxMouseState, so that it serves both mouse events and the polled state
// Rested uses when no event is at hand.
WParam MouseFlags(const wxMouseState& state) {
    WParam flags = 0;
    if (state.LeftIsDown()) {
        flags |= kMouseLeftButton;
    }
    if (state.ShiftDown()) {
        flags |= kMouseShift;
    }
    if (state.ControlDown()) {
        flags |= kMouseControl;
    }
    return flags;
}

// The key codes the program's controls handle; 0 for the others.
WParam KeyCode(int wxKey) {
    switch (wxKey) {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        return kKeyLeft;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        return kKeyUp;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        return kKeyRight;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        return kKeyDown;
    case WXK_F4:
        return kKeyF4;
    default:
        return 0;
    }
}

}  // namespace

// The wx side of a control. It holds no state of its own beyond the binding, and asks the control
// for everything else.
class CustomControl::Canvas : public wxWindow {
public:
    // The paint background style stops wx from erasing the window first, which avoids flicker but
    // obliges OnPaint to fill the whole area. Full repaint on resize is needed because OnDraw lays
    // itself out by width and height.
    Canvas(wxWindow* parent, const wxRect& rect, long style)
        : wxWindow(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), style | wxFULL_REPAINT_ON_RESIZE) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &Canvas::OnPaint, this);
        Bind(wxEVT_MOTION, [this](wxMouseEvent& event) { Mouse(event, kMsgMouseMove); });
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) { Mouse(event, kMsgLButtonDown); });
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) { Mouse(event, kMsgLButtonUp); });
        Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
            // The wheel's message carries its turn in wParam's high word and the
            // pointer on the screen (InputMessages.h).
            event.Skip();
            CustomControl* self = Self();
            if (self == nullptr || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) {
                return;
            }
            const wxPoint screen = ScreenPointOf(event);
            // The turn is cut to 16 bits before the shift, so that a negative one keeps its sign
            // within the high word: -120 becomes 0xFF88, then 0xFF880000, leaving the low word
            // free for the button and modifier flags.
            const WParam turn = (static_cast<WParam>(event.GetWheelRotation()) & 0xFFFFu) << 16;
            self->WindowProc(kMsgMouseWheel, MouseFlags(event) | turn, MakePointLParam(screen.x, screen.y));
        });
        Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
            event.Skip();
            if (CustomControl* self = Self()) {
                self->PointerLeft();
            }
        });
        // wx requires a window that captures the mouse to handle this event. It comes when the
        // capture is taken away, not after the control's own ReleaseCapture, so handlers should
        // drop an unfinished drag here.
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
            if (CustomControl* self = Self()) {
                self->WindowProc(kMsgCaptureChanged, 0, 0);
            }
        });
        Bind(wxEVT_KEY_DOWN, &Canvas::OnKeyDown, this);
        Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            if (CustomControl* self = Self()) {
                self->WindowProc(kMsgSetFocus, 0, 0);
            }
        });
        Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            if (CustomControl* self = Self()) {
                self->WindowProc(kMsgKillFocus, 0, 0);
            }
        });
    }

    // Tab stops at the control only if it wants the arrow keys.
    bool AcceptsFocusFromKeyboard() const override {
        const CustomControl* self = Self();
        return self != nullptr && self->m_wantsArrows && IsEnabled();
    }

    // What the events reach: set once the control holds this window, null after.
    void SetBinding(std::shared_ptr<Window*> binding) { m_binding = std::move(binding); }

private:
    // The downcast is valid because SetBinding is called from Make alone, with the binding of a
    // CustomControl.
    CustomControl* Self() const { return m_binding ? static_cast<CustomControl*>(*m_binding) : nullptr; }

    void OnPaint(wxPaintEvent&) {
        // Created before any early return: wx expects a paint handler to make a wxPaintDC even if
        // it draws nothing.
        wxPaintDC dc(this);
        CustomControl* self = Self();
        wxGraphicsContext* graphics = dc.GetGraphicsContext();
        // The native context is a cairo_t only where wx draws through cairo, as it does with GTK.
        auto* context = graphics != nullptr ? static_cast<cairo_t*>(graphics->GetNativeContext()) : nullptr;
        if (self == nullptr || context == nullptr) {
            return;
        }
        const wxSize size = GetClientSize();
        const wxColour background = GetBackgroundColour();
        // Save and restore undo whatever colour, clip or transform OnDraw leaves behind.
        cairo_save(context);
        cairo_set_source_rgb(context, background.Red() / 255.0, background.Green() / 255.0, background.Blue() / 255.0);
        cairo_rectangle(context, 0, 0, size.x, size.y);
        cairo_fill(context);
        self->OnDraw(context, size.x, size.y);
        cairo_restore(context);
    }

    // The event is skipped so that wx still does its default work. A move restarts the hover wait
    // before the handler sees it.
    void Mouse(wxMouseEvent& event, unsigned message) {
        event.Skip();
        CustomControl* self = Self();
        if (self == nullptr) {
            return;
        }
        if (message == kMsgMouseMove) {
            self->PointerMoved();
        }
        self->WindowProc(message, MouseFlags(event), MakePointLParam(event.GetX(), event.GetY()));
    }

    void OnKeyDown(wxKeyEvent& event) {
        CustomControl* self = Self();
        if (self != nullptr && self->m_wantsArrows && event.GetKeyCode() == WXK_TAB) {
            // Wanting the arrow keys brings the other keys here too: Tab still moves on.
            Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
            return;
        }
        event.Skip();
        const WParam key = KeyCode(event.GetKeyCode());
        // Keys without a code here stay with wx and send no message.
        if (self == nullptr || key == 0) {
            return;
        }
        // The modifiers add up: Ctrl+Shift+Left arrives as key 0x25 with flags 0x3.
        LParam flags = 0;
        if (event.ShiftDown()) {
            flags |= kKeyFlagShift;
        }
        if (event.ControlDown()) {
            flags |= kKeyFlagControl;
        }
        if (event.AltDown()) {
            flags |= kKeyFlagAlt;
        }
        self->WindowProc(kMsgKeyDown, key, flags);
    }

    std::shared_ptr<Window*> m_binding;
};

CustomControl::CustomControl() = default;

// The timer's callback holds a pointer to this control, so it must not fire once destruction has
// begun.
CustomControl::~CustomControl() {
    if (m_hoverTimer) {
        m_hoverTimer->Stop();
    }
}

bool CustomControl::Create(Window* parent, unsigned id, std::uint32_t style, const wxRect& rect) {
    if (IsWindow() || parent == nullptr || parent->GetWx() == nullptr) {
        return false;
    }
    return Make(parent, parent->GetWx(), id, style, rect);
}

bool CustomControl::SubclassDlgItem(unsigned id, Dialog* parent) {
    wxWindow* old = parent != nullptr ? parent->GetDlgItem(id) : nullptr;
    if (IsWindow() || old == nullptr) {
        return false;
    }
    // The old control's enabled state and box are carried over. The visible bit is not passed, so
    // the canvas starts hidden while the old control is still in place.
    if (!Make(parent, parent->GetWx(), id, old->IsEnabled() ? 0 : kStyleDisabled, old->GetRect())) {
        return false;
    }
    // If the dialog does not accept the replacement, the new canvas is taken down again, so that
    // false never leaves a second window behind.
    if (!parent->ReplaceDlgItem(id, GetWx())) {
        DestroyWindow();
        return false;
    }
    return true;
}

bool CustomControl::Make(Window* parent, wxWindow* parentWindow, unsigned id, std::uint32_t style,
                         const wxRect& rect) {
    long wxStyle = (style & kStyleBorder) != 0 ? wxBORDER_SIMPLE : wxBORDER_NONE;
    if (m_wantsArrows) {
        wxStyle |= wxWANTS_CHARS;
    }
    auto* canvas = new Canvas(parentWindow, rect, wxStyle);
    // What the control does not draw shows the window it sits on.
    canvas->SetBackgroundColour(parentWindow->GetBackgroundColour());
    Attach(canvas, id, true);
    // Events before this line find no control and are dropped. Showing and enabling come later, so
    // what they trigger can reach the handlers.
    canvas->SetBinding(Binding());
    TakeWheel(*this);
    m_parent = parent;
    SetCursor(m_cursor);
    canvas->Show((style & kStyleVisible) != 0);
    canvas->Enable((style & kStyleDisabled) == 0);
    return true;
}

// Remembered even without a window; Make calls this again with the stored value once there is one.
void CustomControl::SetCursor(ControlCursor cursor) {
    m_cursor = cursor;
    if (wxWindow* window = GetWx()) {
        window->SetCursor(wxCursor(cursor == ControlCursor::Hand ? wxCURSOR_HAND : wxCURSOR_ARROW));
    }
}

void CustomControl::SetFocus() {
    if (wxWindow* window = GetWx()) {
        window->SetFocus();
    }
}

bool CustomControl::HasFocus() const {
    wxWindow* window = GetWx();
    return window != nullptr && wxWindow::FindFocus() == window;
}

// wx stacks captures and expects one release for each, so a second call while holding the mouse
// does nothing. ReleaseCapture checks too, because wx asserts on a release without a capture.
void CustomControl::SetCapture() {
    wxWindow* window = GetWx();
    if (window != nullptr && !window->HasCapture()) {
        window->CaptureMouse();
    }
}

void CustomControl::ReleaseCapture() {
    wxWindow* window = GetWx();
    if (window != nullptr && window->HasCapture()) {
        window->ReleaseMouse();
    }
}

bool CustomControl::HasCapture() const {
    wxWindow* window = GetWx();
    return window != nullptr && window->HasCapture();
}

// Requests add up: asking for leave alone keeps a pending hover and its running wait, while asking
// for hover again restarts the 400 ms. Other bits are ignored, and so is a call without a window.
void CustomControl::TrackMouseEvent(unsigned flags) {
    if (!IsWindow()) {
        return;
    }
    m_tracking |= flags & (kTrackHover | kTrackLeave);
    if ((flags & kTrackHover) != 0) {
        if (!m_hoverTimer) {
            m_hoverTimer = std::make_unique<wxTimer>();
            m_hoverTimer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Rested(); });
        }
        m_hoverTimer->StartOnce(static_cast<int>(kHoverTime));
    }
}

void CustomControl::PointerMoved() {
    // Resting means not moving: every move starts the wait again.
    if ((m_tracking & kTrackHover) != 0 && m_hoverTimer) {
        m_hoverTimer->StartOnce(static_cast<int>(kHoverTime));
    }
}

void CustomControl::Rested() {
    wxWindow* window = GetWx();
    if ((m_tracking & kTrackHover) == 0 || window == nullptr) {
        return;
    }
    // Cleared before the message is sent, so that a handler can ask for the next hover from inside
    // it. A pending leave request stays.
    m_tracking &= ~kTrackHover;
    // A timer event has no position, so the pointer is read now and converted to client
    // coordinates.
    const wxPoint at = window->ScreenToClient(wxGetMousePosition());
    WindowProc(kMsgMouseHover, MouseFlags(wxGetMouseState()), MakePointLParam(at.x, at.y));
}

void CustomControl::PointerLeft() {
    if ((m_tracking & kTrackLeave) == 0) {
        return;
    }
    // Leaving ends both requests, as the window system does.
    m_tracking = 0;
    if (m_hoverTimer) {
        m_hoverTimer->Stop();
    }
    // Sent last, so that a request the handler makes here is not wiped by the reset above.
    WindowProc(kMsgMouseLeave, 0, 0);
}

// The member decides about Tab and keyboard focus in Canvas, and the window style makes wx deliver
// the arrows, so both change together. Before creation only the member is set, and Make derives
// the style from it.
void CustomControl::SetWantsArrowKeys(bool wants) {
    m_wantsArrows = wants;
    if (wxWindow* window = GetWx()) {
        const long style = window->GetWindowStyleFlag();
        window->SetWindowStyleFlag(wants ? style | wxWANTS_CHARS : style & ~wxWANTS_CHARS);
    }
}

// Requests end with the window, while the cursor and arrow-key settings stay for a later Create.
void CustomControl::OnDestroyed() {
    if (m_hoverTimer) {
        m_hoverTimer->Stop();
    }
    m_tracking = 0;
}

}  // namespace ui
