#include "platform/ui/ScrollingMessageBox.h"

#include <algorithm>
#include <vector>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

namespace ui {
namespace {

// The toolkit's box breaks a line wider than about this many average characters.
constexpr int kToolkitLineCharacters = 50;
// A text higher than this share of the screen's work area scrolls in a box of that height.
constexpr double kTallestTextShare = 0.6;
// Room of the window manager's title bar and frame, which the work area must hold too.
constexpr int kWindowFrame = 48;
constexpr int kMargin = 12;

std::vector<wxString> LinesOf(const std::wstring& text) {
    std::vector<wxString> lines;
    std::size_t start = 0;
    for (std::size_t end = 0; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1) {
        lines.emplace_back(text.substr(start, end - start));
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

// The size the text takes in the font, each line whole.
wxSize TextSize(const std::wstring& text, const wxFont& font) {
    wxScreenDC screen;
    screen.SetFont(font);
    wxSize size(0, 0);
    const int lineHeight = screen.GetCharHeight();
    for (const wxString& line : LinesOf(text)) {
        size.x = std::max(size.x, screen.GetTextExtent(line).x);
        size.y += lineHeight;
    }
    return size;
}

wxRect WorkArea(wxWindow* parent) {
    const int index = parent != nullptr ? wxDisplay::GetFromWindow(parent) : wxNOT_FOUND;
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

wxArtID IconOf(unsigned flags) {
    switch (flags & kMbIconMask) {
    case kMbIconError:
        return wxART_ERROR;
    case kMbIconQuestion:
        return wxART_QUESTION;
    case kMbIconExclamation:
        return wxART_WARNING;
    case kMbIconInformation:
        return wxART_INFORMATION;
    default:
        return wxArtID();
    }
}

// The buttons of the flags, the affirmative one first, and the one Escape presses.
struct Buttons {
    std::vector<int> ids;
    int escape = wxID_OK;
};

Buttons ButtonsOf(unsigned flags) {
    switch (flags & kMbButtonMask) {
    case kMbOkCancel:
        return {{wxID_OK, wxID_CANCEL}, wxID_CANCEL};
    case kMbYesNoCancel:
        return {{wxID_YES, wxID_NO, wxID_CANCEL}, wxID_CANCEL};
    case kMbYesNo:
        return {{wxID_YES, wxID_NO}, wxID_NO};
    default:
        return {{wxID_OK}, wxID_OK};
    }
}

}  // namespace

bool NeedsScrollingMessageBox(const std::wstring& text) {
    const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    wxScreenDC screen;
    screen.SetFont(font);
    const wxSize size = TextSize(text, font);
    return size.x > kToolkitLineCharacters * screen.GetCharWidth() ||
           size.y > kTallestTextShare * WorkArea(nullptr).height;
}

int ShowScrollingMessageBox(wxWindow* parent, const MessageBoxRequest& request) {
    wxDialog dialog(parent, wxID_ANY, wxString(request.caption), wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    if (const wxArtID icon = IconOf(request.flags); !icon.empty()) {
        body->Add(new wxStaticBitmap(&dialog, wxID_ANY, wxArtProvider::GetBitmap(icon, wxART_MESSAGE_BOX)), 0,
                  wxALL, kMargin);
    }
    // Read-only text without a frame, on the dialog's ground: it scrolls whatever its
    // length, and the user may copy the names in it.
    auto* text = new wxTextCtrl(&dialog, wxID_ANY, wxString(request.text), wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxBORDER_NONE);
    text->SetBackgroundColour(dialog.GetBackgroundColour());

    const Buttons buttons = ButtonsOf(request.flags);
    auto* row = new wxStdDialogButtonSizer;
    for (const int id : buttons.ids) {
        wxString label;
        if (id == wxID_YES && !request.yesLabel.empty()) {
            label = wxString(request.yesLabel);
        } else if (id == wxID_NO && !request.noLabel.empty()) {
            label = wxString(request.noLabel);
        }
        row->AddButton(new wxButton(&dialog, id, label));
    }
    row->Realize();
    auto* affirmative = dynamic_cast<wxButton*>(dialog.FindWindow(buttons.ids.front()));
    if (affirmative != nullptr) {
        affirmative->SetDefault();
    }
    dialog.SetAffirmativeId(buttons.ids.front());
    dialog.SetEscapeId(buttons.escape);

    // The text's own size, as far as the work area leaves room beside the icon and
    // above the buttons; what is left scrolls.
    const wxRect work = WorkArea(parent);
    const wxSize needed = TextSize(request.text, text->GetFont());
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, text);
    const int rowHeight = row->GetMinSize().y + 2 * kMargin;
    const int iconWidth = body->GetMinSize().x;
    const int widest = work.width - iconWidth - 3 * kMargin - 2 * kWindowFrame;
    const int highest = std::min(static_cast<int>(kTallestTextShare * work.height),
                                 work.height - rowHeight - 2 * kMargin - 2 * kWindowFrame);
    const int width = std::min(needed.x + 2 * scrollBar, widest);
    const int height = std::min(needed.y + scrollBar + kMargin, highest);
    text->SetMinSize(wxSize(std::max(width, MessageBoxWidthForTitle(request.caption) - iconWidth), height));
    body->Add(text, 1, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, kMargin);

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(body, 1, wxEXPAND);
    all->Add(row, 0, wxEXPAND | wxALL, kMargin);
    dialog.SetSizerAndFit(all);
    dialog.CentreOnParent();
    // Centred over a parent near the screen's edge it could stand partly off it.
    wxRect placed = dialog.GetRect();
    const int top = work.y + kWindowFrame / 2;
    placed.x = std::clamp(placed.x, work.x, std::max(work.x, work.GetRight() - placed.width));
    placed.y = std::clamp(placed.y, top, std::max(top, work.GetBottom() - placed.height));
    dialog.Move(placed.GetPosition());
    if (affirmative != nullptr) {
        affirmative->SetFocus();
    }
    return dialog.ShowModal();
}

}  // namespace ui
