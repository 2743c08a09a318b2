#include "platform/ui/ScrollingMessageBox.h"

#include <algorithm>
#include <map>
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

#include "platform/ui/MessageLines.h"
#include "platform/ui/ScrollBars.h"

namespace ui {
namespace {

// The toolkit's box breaks a line wider than about this many average characters.
constexpr int kToolkitLineCharacters = 50;
// A text higher than this share of the screen's work area scrolls in a box of that height.
constexpr double kTallestTextShare = 0.6;
// Room of the window manager's title bar and frame, which the work area must hold too.
constexpr int kWindowFrame = 48;
constexpr int kMargin = 12;

// Room beside a line for the text cursor, so that the widest line needs no sideways scrolling.
constexpr int kCaretRoom = 4;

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

// The text as the box shows it and the room it takes: the lines broken to the
// widest, the height of as many whole lines as the highest holds.
struct ShownLines {
    std::wstring text;
    int widest = 0;
    int height = 0;
    bool scrolls = false;
};

ShownLines LayOutLines(const std::wstring& text, const wxFont& font, int widest, int highest) {
    wxScreenDC screen;
    screen.SetFont(font);
    const auto widthOf = [&screen](const std::wstring& line) { return screen.GetTextExtent(wxString(line)).x; };
    ShownLines shown;
    const std::vector<std::wstring> lines = BreakMessageLines(text, widest, widthOf);
    for (const std::wstring& line : lines) {
        shown.text += (&line == &lines.front() ? L"" : L"\n") + line;
        // A line's own height: Chinese comes in a fallback font of other measures.
        const wxSize extent = screen.GetTextExtent(line.empty() ? wxString(" ") : wxString(line));
        shown.widest = std::max(shown.widest, extent.x);
        if (!shown.scrolls && shown.height + extent.y <= highest) {
            shown.height += extent.y;
        } else {
            shown.scrolls = true;
        }
    }
    return shown;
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
    // length, with its scroll bar in sight, and the user may copy the names in it.
    auto* text = new wxTextCtrl(&dialog, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxBORDER_NONE);
    text->SetBackgroundColour(dialog.GetBackgroundColour());
    ShowScrollBarsBesideContent(*text);

    const Buttons buttons = ButtonsOf(request.flags);
    auto* row = new wxStdDialogButtonSizer;
    std::map<int, int> answers;  // a button's window id: the answer it gives
    wxButton* affirmative = nullptr;
    // Made in the order the toolkit's box shows its buttons, the affirmative last.
    for (auto at = buttons.ids.rbegin(); at != buttons.ids.rend(); ++at) {
        const int id = *at;
        wxString label;
        if (id == wxID_YES && !request.yesLabel.empty()) {
            label = wxString(request.yesLabel);
        } else if (id == wxID_NO && !request.noLabel.empty()) {
            label = wxString(request.noLabel);
        }
        // A label of its own under the toolkit's id would give way to the toolkit's
        // label in the program's language ("Yes" shown as "是").
        auto* button = label.empty() ? new wxButton(&dialog, id) : new wxButton(&dialog, wxID_ANY, label);
        answers[button->GetId()] = id;
        if (id == buttons.ids.front()) {
            affirmative = button;
            row->SetAffirmativeButton(button);
        } else if (id == wxID_CANCEL) {
            row->SetCancelButton(button);
        } else {
            row->SetNegativeButton(button);
        }
        if (id == buttons.escape) {
            dialog.SetEscapeId(button->GetId());
        }
    }
    row->Realize();
    affirmative->SetDefault();
    dialog.SetAffirmativeId(affirmative->GetId());
    // Each button answers as its kind, where the toolkit's dialog answers the one
    // Escape presses (No of a question) as Cancel.
    dialog.Bind(wxEVT_BUTTON, [&dialog, answers](wxCommandEvent& event) {
        const auto answer = answers.find(event.GetId());
        dialog.EndModal(answer != answers.end() ? answer->second : wxID_CANCEL);
    });

    // The text's own size, as far as the work area leaves room beside the icon and
    // above the buttons, its lines broken where a reader breaks them; what is left
    // scrolls, and the area holds whole lines.
    const wxRect work = WorkArea(parent);
    const int scrollBar = ScrollBarWidth(*text);
    const int rowHeight = row->GetMinSize().y + 2 * kMargin;
    const int iconWidth = body->GetMinSize().x;
    const int widest = work.width - iconWidth - 3 * kMargin - 2 * kWindowFrame - scrollBar - kCaretRoom;
    const int highest = std::min(static_cast<int>(kTallestTextShare * work.height),
                                 work.height - rowHeight - 2 * kMargin - 2 * kWindowFrame);
    const ShownLines shown = LayOutLines(request.text, text->GetFont(), widest, highest);
    text->ChangeValue(wxString(shown.text));
    const int width = std::min(shown.widest, widest) + kCaretRoom + (shown.scrolls ? scrollBar : 0);
    const int height = shown.height + (shown.widest > widest ? scrollBar : 0);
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
    affirmative->SetFocus();
    return dialog.ShowModal();
}

}  // namespace ui
