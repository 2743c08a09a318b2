/*
 * Builds the wx control for one item of a dialog template in two steps. ClassifyControl turns the
 * item's window class name and style bits into a ControlKind, and CreateControl switches on that
 * kind, reading the style bits a second time to choose the wx flags. Both steps must therefore be
 * given the same item. The state kept between calls is the picture provider, which is guarded by a
 * mutex; it has to be set before picture controls are made, because each one asks for its bitmap
 * once, at construction.
 */
#include "platform/ui/ControlFactory.h"

#include <cwctype>
#include <mutex>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/valtext.h>

#include "platform/ui/DateTimePicker.h"
#include "platform/ui/ListView.h"
#include "platform/ui/OwnerDrawButton.h"
#include "platform/ui/SpinArrows.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

// Converts one wchar_t at a time, so the length stays the same. ClassifyControl compares the
// result with upper-case literals, so a new class name there must be written in capitals to match.
std::wstring Upper(const std::wstring& text) {
    std::wstring result = text;
    for (auto& c : result) {
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    }
    return result;
}

// Held for reading and for replacing g_pictures, but not while the provider runs.
std::mutex g_pictureLock;
PictureProvider g_pictures;

// Copies the provider under the lock and calls it after the lock is released, so a slow provider
// does not block others and one that calls SetPictureProvider does not deadlock. Resource 0 or an
// unset provider gives wxNullBitmap.
wxBitmap Picture(int resource) {
    PictureProvider provider;
    {
        std::lock_guard guard(g_pictureLock);
        provider = g_pictures;
    }
    return (resource != 0 && provider) ? provider(resource) : wxNullBitmap;
}

// The low four bits are one number, not separate flags, so they are compared as a whole: 0x3 is an
// automatic check box, not 0x1 and 0x2 together. Values without a case, such as 0x0 and 0x1,
// become push buttons.
ControlKind ClassifyButton(std::uint32_t style) {
    switch (style & kButtonTypeMask) {
    case kButtonCheckBox:
    case kButtonAutoCheckBox:
    case kButton3State:
    case kButtonAuto3State:
        return ControlKind::CheckBox;
    case kButtonRadio:
    case kButtonAutoRadio:
        return ControlKind::RadioButton;
    case kButtonGroupBox:
        return ControlKind::GroupBox;
    case kButtonOwnerDraw:
        return ControlKind::OwnerDraw;
    default:
        return ControlKind::PushButton;
    }
}

// Masking drops unrelated bits first: 0x8E (no-prefix with bitmap) leaves 0x0E and is a picture.
// The centred and right-aligned types end in the default here, and CreateStatic reads them again
// for the alignment.
ControlKind ClassifyStatic(std::uint32_t style) {
    switch (style & kStaticTypeMask) {
    case kStaticIcon:
    case kStaticBitmap:
        return ControlKind::Picture;
    case kStaticEtchedHorz:
    case kStaticEtchedVert:
        return ControlKind::Line;
    default:
        return ControlKind::Static;
    }
}

wxWindow* CreateStatic(wxWindow* parent, const DialogItemTemplateInfo& item, const wxRect& rect) {
    // Without wxST_NO_AUTORESIZE the label would shrink to its text, losing the template's box,
    // and the alignment would have nothing to align within.
    long style = wxST_NO_AUTORESIZE;
    switch (item.style & kStaticTypeMask) {
    case kStaticCenter:
        style |= wxALIGN_CENTRE_HORIZONTAL;
        break;
    case kStaticRight:
        style |= wxALIGN_RIGHT;
        break;
    default:
        style |= wxALIGN_LEFT;
        break;
    }
    return new wxStaticText(parent, wxID_ANY, wxString(item.caption), rect.GetPosition(), rect.GetSize(), style);
}

wxWindow* CreateEdit(wxWindow* parent, const DialogItemTemplateInfo& item, const wxRect& rect) {
    long style = 0;
    if ((item.style & kEditMultiline) != 0) {
        style |= wxTE_MULTILINE;
    }
    if ((item.style & kEditReadOnly) != 0) {
        style |= wxTE_READONLY;
    }
    if ((item.style & kEditPassword) != 0) {
        style |= wxTE_PASSWORD;
    }
    // When both bits are set, centring wins over right alignment.
    if ((item.style & kEditCenter) != 0) {
        style |= wxTE_CENTRE;
    } else if ((item.style & kEditRight) != 0) {
        style |= wxTE_RIGHT;
    }
    auto* edit = new wxTextCtrl(parent, wxID_ANY, wxString(item.caption), rect.GetPosition(), rect.GetSize(), style);
    // The validator filters what is typed; the caption given to the constructor above does not
    // pass through it. wx keeps its own clone, so a temporary will do.
    if ((item.style & kEditNumber) != 0) {
        edit->SetValidator(wxTextValidator(wxFILTER_DIGITS));
    }
    return edit;
}

wxWindow* CreateListView(wxWindow* parent, const DialogItemTemplateInfo& item, const wxRect& rect) {
    long style = wxBORDER_SUNKEN;
    // The view type is a two-bit number, and both 0x0 and 0x2 end as icons. The owner-data bit is
    // looked at for reports alone, because wxLC_VIRTUAL works only together with wxLC_REPORT.
    switch (item.style & kListViewTypeMask) {
    case kListViewReport:
        style |= wxLC_REPORT;
        if ((item.style & kListViewOwnerData) != 0) {
            style |= wxLC_VIRTUAL;
        }
        break;
    case kListViewList:
        style |= wxLC_LIST;
        break;
    default:
        style |= wxLC_ICON;
        break;
    }
    if ((item.style & kListViewSingleSel) != 0) {
        style |= wxLC_SINGLE_SEL;
    }
    if ((item.style & kListViewNoHeader) != 0) {
        style |= wxLC_NO_HEADER;
    }
    return new ListView(parent, rect, style);
}

wxWindow* CreateTree(wxWindow* parent, const DialogItemTemplateInfo& item, const wxRect& rect) {
    // A hidden root, so that the program's top-level items show as roots.
    long style = wxTR_HIDE_ROOT | wxBORDER_SUNKEN;
    // wx draws lines unless told not to, so the lines bit is tested for being absent, while the
    // other bits add a flag when present.
    style |= (item.style & kTreeHasButtons) != 0 ? wxTR_HAS_BUTTONS : wxTR_NO_BUTTONS;
    if ((item.style & kTreeHasLines) == 0) {
        style |= wxTR_NO_LINES;
    }
    if ((item.style & kTreeLinesAtRoot) != 0) {
        style |= wxTR_LINES_AT_ROOT;
    }
    if ((item.style & kTreeFullRowSelect) != 0) {
        style |= wxTR_FULL_ROW_HIGHLIGHT;
    }
    auto* tree = new wxTreeCtrl(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), style);
    // A hidden root must still exist: top-level items are appended under GetRootItem(), which
    // would be invalid without this.
    tree->AddRoot(wxString());
    return tree;
}

}  // namespace

ControlKind ClassifyControl(const DialogItemTemplateInfo& item) {
    const std::wstring name = Upper(item.className);
    if (name == L"STATIC") {
        return ClassifyStatic(item.style);
    }
    if (name == L"BUTTON") {
        return ClassifyButton(item.style);
    }
    if (name == L"EDIT") {
        return ControlKind::Edit;
    }
    if (name == L"COMBOBOX") {
        // Both low bits must be set for a drop list, so the masked value is compared instead of
        // tested for a bit: 0x103 gives 3, a sorted drop list, while 0x102 gives 2 and stays an
        // editable combo box.
        return (item.style & kComboTypeMask) == kComboDropDownList ? ControlKind::DropList : ControlKind::ComboBox;
    }
    if (name == L"SYSLISTVIEW32") {
        return ControlKind::ListView;
    }
    if (name == L"SYSTREEVIEW32") {
        return ControlKind::TreeView;
    }
    if (name == L"MSCTLS_PROGRESS32") {
        return ControlKind::Progress;
    }
    if (name == L"MSCTLS_TRACKBAR32") {
        return ControlKind::Trackbar;
    }
    if (name == L"MSCTLS_UPDOWN32") {
        return ControlKind::Spin;
    }
    if (name == L"SYSTABCONTROL32") {
        return ControlKind::Tab;
    }
    if (name == L"SYSDATETIMEPICK32") {
        return ControlKind::DateTime;
    }
    return ControlKind::Custom;
}

// The parent window owns the control returned, so callers do not delete it. Each kind needs a case
// that sets the pointer, since it is used right after the switch; a value added to ControlKind
// must be added here too.
wxWindow* CreateControl(wxWindow* parent, const DialogItemTemplateInfo& item, ControlKind kind, const wxRect& rect,
                        bool startsRadioGroup) {
    const wxString caption(item.caption);
    const wxPoint at = rect.GetPosition();
    const wxSize size = rect.GetSize();
    wxWindow* control = nullptr;
    switch (kind) {
    case ControlKind::Static:
        control = CreateStatic(parent, item, rect);
        break;
    case ControlKind::Picture:
        control = new wxStaticBitmap(parent, wxID_ANY, Picture(item.resource), at, size);
        break;
    case ControlKind::Line:
        control = new wxStaticLine(parent, wxID_ANY, at, size,
                                   (item.style & kStaticTypeMask) == kStaticEtchedVert ? wxLI_VERTICAL
                                                                                        : wxLI_HORIZONTAL);
        break;
    case ControlKind::PushButton: {
        // Measured by its caption alone: the toolkit's least width for a button (85
        // pixels) is no need of a "..." in a narrow box, and made every other control
        // of its dialog grow with it (the report wizard's page ran past the screen).
        auto* button = new wxButton(parent, wxID_ANY, caption, at, size, wxBU_EXACTFIT);
        // Makes this the button that Enter presses in its top-level window.
        if ((item.style & kButtonTypeMask) == kButtonDefPush) {
            button->SetDefault();
        }
        control = button;
        break;
    }
    case ControlKind::CheckBox: {
        const std::uint32_t type = item.style & kButtonTypeMask;
        // Both the manual and the automatic three-state types get wxCHK_3STATE. For example, 0x26
        // has type 6 and the left-text bit 0x20, so it becomes a three-state box with its text on
        // the left.
        long style = (type == kButton3State || type == kButtonAuto3State) ? wxCHK_3STATE : wxCHK_2STATE;
        if ((item.style & kButtonLeftText) != 0) {
            style |= wxALIGN_RIGHT;
        }
        control = new wxCheckBox(parent, wxID_ANY, caption, at, size, style);
        break;
    }
    case ControlKind::RadioButton:
        // wxRB_GROUP opens a new group, and the radio buttons made after it join that group until
        // the next one with the flag. Controls must therefore be created in template order, or
        // buttons end up excluding the wrong neighbours.
        control = new wxRadioButton(parent, wxID_ANY, caption, at, size, startsRadioGroup ? wxRB_GROUP : 0);
        break;
    case ControlKind::GroupBox:
        control = new wxStaticBox(parent, wxID_ANY, caption, at, size);
        break;
    case ControlKind::OwnerDraw:
        control = new OwnerDrawButton(parent, caption, rect);
        break;
    case ControlKind::Edit:
        control = CreateEdit(parent, item, rect);
        break;
    case ControlKind::ComboBox:
        control = new wxComboBox(parent, wxID_ANY, caption, at, size, 0, nullptr,
                                 wxCB_DROPDOWN | ((item.style & kComboSort) != 0 ? wxCB_SORT : 0));
        break;
    case ControlKind::DropList:
        control = new wxChoice(parent, wxID_ANY, at, size, 0, nullptr, (item.style & kComboSort) != 0 ? wxCB_SORT : 0);
        break;
    case ControlKind::ListView:
        control = CreateListView(parent, item, rect);
        break;
    case ControlKind::TreeView:
        control = CreateTree(parent, item, rect);
        break;
    case ControlKind::Progress:
        // The range is fixed at 0 to 100, as it is for the slider below, until the program sets
        // another.
        control = new wxGauge(parent, wxID_ANY, 100, at, size,
                              ((item.style & kProgressVertical) != 0 ? wxGA_VERTICAL : wxGA_HORIZONTAL) |
                                  ((item.style & kProgressSmooth) != 0 ? wxGA_SMOOTH : 0));
        break;
    case ControlKind::Trackbar:
        control = new wxSlider(parent, wxID_ANY, 0, 0, 100, at, size,
                               ((item.style & kTrackbarVertical) != 0 ? wxSL_VERTICAL : wxSL_HORIZONTAL) |
                                   ((item.style & kTrackbarAutoTicks) != 0 ? wxSL_AUTOTICKS : 0));
        break;
    case ControlKind::Spin: {
        control = new SpinArrows(parent, rect, (item.style & kSpinHorizontal) != 0, (item.style & kSpinWrap) != 0);
        break;
    }
    case ControlKind::Tab:
        // The notebook starts without pages; the template item gives only its box.
        control = new wxNotebook(parent, wxID_ANY, at, size);
        break;
    case ControlKind::DateTime:
        control = new DateTimePicker(parent, rect,
                                     (item.style & kDateTimeTimeFormat) != 0 ? DateTimePicker::Mode::Time
                                                                             : DateTimePicker::Mode::Date);
        break;
    case ControlKind::Custom:
        control = new wxPanel(parent, wxID_ANY, at, size, wxBORDER_NONE);
        break;
    }
    // wx makes windows shown and enabled, so both states are set explicitly. The bits have
    // opposite senses: a control without the visible bit is hidden, while one without the disabled
    // bit is enabled.
    control->Show((item.style & kStyleVisible) != 0);
    control->Enable((item.style & kStyleDisabled) == 0);
    return control;
}

// Affects pictures made from now on; existing controls keep the bitmap they have. An empty
// function leaves later pictures blank.
void SetPictureProvider(PictureProvider provider) {
    std::lock_guard guard(g_pictureLock);
    g_pictures = std::move(provider);
}

}  // namespace ui
