/*
 * Builds a wx dialog from the stored texts, icon and button flags on each DoModal, runs it and
 * destroys it before returning. With hyperlinks on, SplitLinks cuts the content into runs; a
 * link's control in m_links and its target in m_linkTargets share one index, by which a click goes
 * through ClickLink to OnHyperlinkClicked. Escape, the close box and callers end the dialog
 * through EndDialog, which maps the result to wx's ids, and DoModal maps it back.
 */
#include "platform/ui/TaskDialog.h"

#include <cwctype>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "platform/ui/InitialFocus.h"

namespace ui {

namespace {

// Pixels at which the instruction and the plain runs wrap; link controls are not wrapped.
constexpr int kTextWidth = 360;

// Changes character for character, so a position in the result is the same position in the
// original; SplitLinks depends on that.
std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) {
        c = static_cast<wchar_t>(std::towlower(c));
    }
    return text;
}

// Shield shares the warning picture. None gives an empty id, for which DoModal adds no bitmap.
wxArtID ArtOf(TaskDialog::Icon icon) {
    switch (icon) {
    case TaskDialog::Icon::Information:
        return wxART_INFORMATION;
    case TaskDialog::Icon::Warning:
    case TaskDialog::Icon::Shield:
        return wxART_WARNING;
    case TaskDialog::Icon::Error:
        return wxART_ERROR;
    default:
        return wxArtID();
    }
}

}  // namespace

// Window's own destructor would destroy the wx dialog too, but without going through Destroyed.
TaskDialog::~TaskDialog() { DestroyWindow(); }

std::vector<TaskDialog::Run> TaskDialog::SplitLinks(const std::wstring& content) {
    std::vector<Run> runs;
    // Tags are searched in the lower-case copy and text is cut from the original, so either case
    // of tag matches while captions and targets keep their spelling.
    const std::wstring lower = Lower(content);
    std::size_t pos = 0;
    while (pos < content.size()) {
        const std::size_t open = lower.find(L"<a", pos);
        // A missing piece passes npos on to the next search, so one test of the closing tag covers
        // them all. An incomplete link then leaves the rest of the content as one plain run,
        // markup included.
        const std::size_t tagEnd = open == std::wstring::npos ? open : lower.find(L'>', open);
        const std::size_t close = tagEnd == std::wstring::npos ? tagEnd : lower.find(L"</a>", tagEnd);
        if (close == std::wstring::npos) {
            runs.push_back({false, content.substr(pos), {}});
            break;
        }
        if (open > pos) {
            runs.push_back({false, content.substr(pos, open - pos), {}});
        }
        std::wstring target;
        const std::size_t href = lower.find(L"href=\"", open);
        // An href found past the end of this tag belongs to a later link and must not be taken for
        // this one.
        if (href != std::wstring::npos && href < tagEnd) {
            const std::size_t end = content.find(L'"', href + 6);
            // 6 is the length of href=" with its quote. Where the closing quote is missing or lies
            // beyond the tag, the count is 0 and the target stays empty.
            target = content.substr(href + 6, end == std::wstring::npos || end > tagEnd ? 0 : end - href - 6);
        }
        runs.push_back({true, content.substr(tagEnd + 1, close - tagEnd - 1), target});
        // Continues behind the closing tag, which is 4 characters long.
        pos = close + 4;
    }
    return runs;
}

int TaskDialog::DoModal(Window* parent) {
    wxWindow* parentWindow = parent != nullptr ? parent->GetWx() : nullptr;
    auto* dialog = new wxDialog(parentWindow, wxID_ANY, wxString(m_title), wxDefaultPosition, wxDefaultSize,
                                wxDEFAULT_DIALOG_STYLE);
    // Attached as owned, so that destroying this object also destroys a dialog still there.
    Attach(dialog, 0, true);
    m_links.clear();
    m_linkTargets.clear();

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    const wxArtID art = ArtOf(m_icon);
    if (!art.empty()) {
        columns->Add(new wxStaticBitmap(dialog, wxID_ANY, wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX)), 0,
                     wxALL, 12);
    }
    auto* texts = new wxBoxSizer(wxVERTICAL);
    auto* instruction = new wxStaticText(dialog, wxID_ANY, wxString(m_instruction));
    wxFont large = instruction->GetFont();
    large.SetPointSize(large.GetPointSize() + 3);
    large.SetWeight(wxFONTWEIGHT_BOLD);
    instruction->SetFont(large);
    instruction->Wrap(kTextWidth);
    texts->Add(instruction, 0, wxTOP | wxBOTTOM, 12);
    // With hyperlinks off the whole content is a single plain run, which shows its markup as text.
    for (const Run& run : m_hyperlinks ? SplitLinks(m_content) : std::vector<Run>{{false, m_content, {}}}) {
        if (!run.link) {
            auto* text = new wxStaticText(dialog, wxID_ANY, wxString(run.text));
            text->Wrap(kTextWidth);
            texts->Add(text, 0, wxBOTTOM, 4);
            continue;
        }
        auto* link = new wxGenericHyperlinkCtrl(dialog, wxID_ANY, wxString(run.text), wxString("about:blank"));
        const std::size_t index = m_links.size();
        // The handler reaches its owner through the binding, which is null once the window is
        // detached. As it does not skip the event, wx does not go on to open the control's own
        // address.
        link->Bind(wxEVT_HYPERLINK, [binding = Binding(), index](wxHyperlinkEvent&) {
            if (auto* self = static_cast<TaskDialog*>(*binding)) {
                self->ClickLink(index);
            }
        });
        m_links.push_back(link);
        m_linkTargets.push_back(run.target);
        texts->Add(link, 0, wxBOTTOM, 4);
    }
    columns->Add(texts, 1, wxRIGHT | wxEXPAND, 12);

    auto* buttons = new wxStdDialogButtonSizer;
    // OK appears also when neither flag is set, so the dialog is never without a button. Cancel
    // alone gives only Cancel.
    if ((m_buttons & kButtonOk) != 0 || (m_buttons & kButtonCancel) == 0) {
        auto* ok = new wxButton(dialog, wxID_OK);
        ok->SetDefault();
        buttons->AddButton(ok);
    }
    if ((m_buttons & kButtonCancel) != 0) {
        buttons->AddButton(new wxButton(dialog, wxID_CANCEL));
    }
    buttons->Realize();
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(columns, 1, wxEXPAND);
    all->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 8);
    dialog->SetSizerAndFit(all);
    // Escape and the close box end the dialog only when it may be cancelled, also
    // when it shows no Cancel button.
    dialog->SetEscapeId(wxID_NONE);
    // The hook sees the key before the focused control does. Other keys, and Escape with a
    // modifier, are skipped so that they still reach that control.
    dialog->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers() && m_cancellation) {
            EndDialog(kIdCancel);
        } else {
            event.Skip();
        }
    });
    dialog->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // A close that cannot be vetoed ends the dialog even where cancelling is off.
        if (m_cancellation || !event.CanVeto()) {
            EndDialog(kIdCancel);
        } else {
            event.Veto();
        }
    });
    if (parentWindow != nullptr) {
        dialog->CentreOnParent();
    }
    FocusInsideOnceShown(*dialog);
    KeepFocusInside(*dialog);
    const int shown = dialog->ShowModal();
    // The link controls are the dialog's children and go with it, so their pointers are dropped
    // right after.
    DestroyWindow();
    m_links.clear();
    return shown == wxID_OK ? kIdOk : shown == wxID_CANCEL ? kIdCancel : -1;
}

void TaskDialog::EndDialog(int result) {
    // EndModal is valid only on a dialog in its modal loop; at other times the call does nothing.
    // A result other than kIdOk ends it as cancelled.
    if (auto* dialog = dynamic_cast<wxDialog*>(GetWx()); dialog != nullptr && dialog->IsModal()) {
        dialog->EndModal(result == kIdOk ? wxID_OK : wxID_CANCEL);
    }
}

std::vector<std::wstring> TaskDialog::GetLinkTexts() const {
    std::vector<std::wstring> texts;
    for (const wxWindow* link : m_links) {
        texts.push_back(link->GetLabel().ToStdWstring());
    }
    return texts;
}

bool TaskDialog::ClickLink(std::size_t index) {
    if (index >= m_linkTargets.size()) {
        return false;
    }
    OnHyperlinkClicked(m_linkTargets[index]);
    return true;
}

std::vector<int> TaskDialog::GetButtons() const {
    std::vector<int> ids;
    if (GetWx() == nullptr) {
        return ids;
    }
    // Looks at the dialog's direct children and keeps their order, in which OK is created before
    // Cancel.
    for (const wxWindow* child : GetWx()->GetChildren()) {
        if (dynamic_cast<const wxButton*>(child) == nullptr) {
            continue;
        }
        if (child->GetId() == wxID_OK) {
            ids.push_back(kIdOk);
        } else if (child->GetId() == wxID_CANCEL) {
            ids.push_back(kIdCancel);
        }
    }
    return ids;
}

void TaskDialog::OnHyperlinkClicked(const std::wstring&) {}

}  // namespace ui
