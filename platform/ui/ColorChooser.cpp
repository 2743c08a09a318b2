/*
 * Asks for a colour, through the installed responder if there is one and otherwise through the wx
 * colour dialog. ChooseColor converts the packed colours for the dialog and its answer back. One
 * lock guards both the responder and the title, which are copied out under it before use.
 */
#include "platform/ui/ColorChooser.h"

#include <mutex>
#include <utility>

#include <wx/app.h>
#include <wx/cmndata.h>
#include <wx/colordlg.h>

#include "platform/ui/Window.h"

namespace ui {
namespace {

std::mutex g_colorChooserResponderLock;
ColorChooserResponder g_colorChooserResponder;
std::wstring g_colorChooserTitle;

// Returns a copy, so that the responder runs with the lock released and may itself install another
// one without a deadlock.
ColorChooserResponder CurrentColorChooserResponder() {
    std::lock_guard guard(g_colorChooserResponderLock);
    return g_colorChooserResponder;
}

wxColour ToWx(std::uint32_t color) {
    return wxColour(static_cast<unsigned char>(color & 0xFF), static_cast<unsigned char>((color >> 8) & 0xFF),
                    static_cast<unsigned char>((color >> 16) & 0xFF));
}

// The inverse of ToWx for the low 24 bits: red 0, green 120, blue 215 gives 0xD77800. Alpha is
// dropped.
std::uint32_t FromWx(const wxColour& color) {
    return static_cast<std::uint32_t>(color.Red()) | static_cast<std::uint32_t>(color.Green()) << 8 |
           static_cast<std::uint32_t>(color.Blue()) << 16;
}

}  // namespace

void SetColorChooserResponder(ColorChooserResponder responder) {
    std::lock_guard guard(g_colorChooserResponderLock);
    g_colorChooserResponder = std::move(responder);
}

void SetColorChooserTitle(const std::wstring& title) {
    std::lock_guard guard(g_colorChooserResponderLock);
    g_colorChooserTitle = title;
}

std::wstring GetColorChooserTitle() {
    std::lock_guard guard(g_colorChooserResponderLock);
    return g_colorChooserTitle;
}

std::optional<std::uint32_t> ChooseColor(Window* owner, std::uint32_t initial, std::uint32_t defaultColor) {
    if (const ColorChooserResponder responder = CurrentColorChooserResponder()) {
        return responder(ColorChooserRequest{initial, defaultColor});
    }
    // An owner that has gone is treated like none, and the application's top window takes its
    // place.
    wxWindow* parent = owner != nullptr && Window::SerialOf(owner) != 0 ? owner->GetWx() : nullptr;
    if (parent == nullptr && wxTheApp != nullptr) {
        parent = wxTheApp->GetTopWindow();
    }
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(ToWx(initial));
    // The default colour is the first custom colour, so that going back to it takes
    // one click.
    data.SetCustomColour(0, ToWx(defaultColor));
    wxColourDialog dialog(parent, &data);
    if (const std::wstring title = GetColorChooserTitle(); !title.empty()) {
        dialog.SetTitle(wxString(title));
    }
    // A cancel has to differ from the value 0, which is a valid choice: black.
    if (dialog.ShowModal() != wxID_OK) {
        return std::nullopt;
    }
    return FromWx(dialog.GetColourData().GetColour());
}

}  // namespace ui
