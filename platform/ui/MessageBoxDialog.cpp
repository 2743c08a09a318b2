#include "platform/ui/MessageBoxDialog.h"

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

#include "platform/ui/Message.h"
#include "platform/ui/MessageBoxLook.h"
#include "platform/ui/MessageLines.h"
#include "platform/ui/ScrollBars.h"

namespace ui {
namespace {

// A line is broken at about this many average characters, as a reader's eye takes
// it in; a name longer than that keeps its line whole as far as the screen allows.
constexpr int kReadableLineCharacters = 60;
// A text higher than this share of the screen's work area scrolls in a box of that height.
constexpr double kTallestTextShare = 0.6;
// Room of the window manager's title bar and frame, which the work area must hold too.
constexpr int kWindowFrame = 48;
constexpr int kMargin = 12;

// Room beside a line for the text cursor, so that the widest line needs no sideways scrolling.
constexpr int kCaretRoom = 4;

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

wxArtID ArtOf(MessageBoxIcon icon) {
    switch (icon) {
    case MessageBoxIcon::Error:
        return wxART_ERROR;
    case MessageBoxIcon::Question:
        return wxART_QUESTION;
    case MessageBoxIcon::Warning:
        return wxART_WARNING;
    case MessageBoxIcon::Information:
        return wxART_INFORMATION;
    case MessageBoxIcon::None:
        break;
    }
    return wxArtID();
}

int ToolkitId(int answer) {
    switch (answer) {
    case kIdYes:
        return wxID_YES;
    case kIdNo:
        return wxID_NO;
    case kIdCancel:
        return wxID_CANCEL;
    default:
        return wxID_OK;
    }
}

}  // namespace

int ShowMessageBoxDialog(wxWindow* parent, const MessageBoxRequest& request) {
    const MessageBoxLook look = LookOfMessageBox(request.flags);
    wxDialog dialog(parent, wxID_ANY, wxString(request.caption), wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    if (const wxArtID icon = ArtOf(look.icon); !icon.empty()) {
        body->Add(new wxStaticBitmap(&dialog, wxID_ANY, wxArtProvider::GetBitmap(icon, wxART_MESSAGE_BOX)), 0,
                  wxALL, kMargin);
    }
    // Read-only text without a frame, on the dialog's ground: it scrolls whatever its
    // length, with its scroll bar in sight, and the user may copy the names in it.
    auto* text = new wxTextCtrl(&dialog, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxBORDER_NONE);
    text->SetBackgroundColour(dialog.GetBackgroundColour());
    ShowScrollBarsBesideContent(*text);

    // Each button at its own width, where the toolkit's box stretches them across it.
    auto* row = new wxStdDialogButtonSizer;
    std::map<int, int> answers;  // a button's window id: the answer it gives
    wxButton* onReturn = nullptr;
    for (const int answer : look.answers) {
        const int id = ToolkitId(answer);
        wxString label;
        if (answer == kIdYes && !request.yesLabel.empty()) {
            label = wxString(request.yesLabel);
        } else if (answer == kIdNo && !request.noLabel.empty()) {
            label = wxString(request.noLabel);
        }
        // A label of its own under the toolkit's id would give way to the toolkit's
        // label in the program's language ("Yes" shown as "是").
        auto* button = label.empty() ? new wxButton(&dialog, id) : new wxButton(&dialog, wxID_ANY, label);
        answers[button->GetId()] = answer;
        if (answer == kIdOk || answer == kIdYes) {
            row->SetAffirmativeButton(button);
        } else if (answer == kIdCancel) {
            row->SetCancelButton(button);
        } else {
            row->SetNegativeButton(button);
        }
        if (answer == look.onEscape) {
            dialog.SetEscapeId(button->GetId());
        }
        if (answer == look.onReturn) {
            onReturn = button;
        }
    }
    row->Realize();
    // Return presses the default button, which has the focus: a question that keeps
    // on its second button keeps on Return as on Escape.
    onReturn->SetDefault();
    dialog.SetAffirmativeId(onReturn->GetId());
    // Each button answers as its kind, where the toolkit's dialog answers the one
    // Escape presses (No of a question) as Cancel.
    dialog.Bind(wxEVT_BUTTON, [&dialog, answers](wxCommandEvent& event) {
        const auto answer = answers.find(event.GetId());
        dialog.EndModal(answer != answers.end() ? answer->second : kIdCancel);
    });

    // The text's own size, as far as the work area leaves room beside the icon and
    // above the buttons, its lines broken where a reader breaks them (at a reader's
    // width, or at the screen's for a name longer than that); what is left scrolls,
    // and the area holds whole lines.
    const wxRect work = WorkArea(parent);
    const int scrollBar = ScrollBarWidth(*text);
    const int rowHeight = row->GetMinSize().y + 2 * kMargin;
    const int iconWidth = body->GetMinSize().x;
    const int widest = work.width - iconWidth - 3 * kMargin - 2 * kWindowFrame - scrollBar - kCaretRoom;
    const int highest = std::min(static_cast<int>(kTallestTextShare * work.height),
                                 work.height - rowHeight - 2 * kMargin - 2 * kWindowFrame);
    const int readable = std::min(widest, kReadableLineCharacters * text->GetCharWidth());
    ShownLines shown = LayOutLines(request.text, text->GetFont(), readable, highest);
    if (shown.widest > readable) {
        shown = LayOutLines(request.text, text->GetFont(), widest, highest);
    }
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
    onReturn->SetFocus();
    const int answer = dialog.ShowModal();
    // Ended other than by a button (the window closed by other means): as Escape.
    return std::find(look.answers.begin(), look.answers.end(), answer) != look.answers.end() ? answer : look.onEscape;
}

}  // namespace ui
