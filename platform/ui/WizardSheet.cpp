/*
 * Runs a modal wizard whose pages share one scrolled area above a row of buttons. A button click
 * or Return becomes a kMsgCommand sent through WindowProc, whose handler asks the page shown and
 * then moves m_active through SetActivePage or ends the dialog. Pages are built on first showing,
 * and Arrange lays everything out again whenever the page area may have grown. The button flags
 * outlive the window, so they can be set before it opens, while the button pointers are good only
 * while it exists.
 */
#include "platform/ui/WizardSheet.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/ui/DialogUnits.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/SheetFrame.h"
#include "platform/ui/WizardPage.h"

namespace ui {
namespace {

constexpr int kScrollUnit = 10;
// Room for the window manager's frame and title bar around the client area.
const wxSize kFrameAllowance(16, 48);
constexpr int kSmallestPageArea = 100;

// The work area of the screen the window (or its owner) is on.
wxRect WorkArea(wxWindow* window) {
    // A window that lies on no screen yet falls back to its parent's screen, then to the first
    // one.
    int display = wxDisplay::GetFromWindow(window);
    if (display == wxNOT_FOUND && window->GetParent() != nullptr) {
        display = wxDisplay::GetFromWindow(window->GetParent());
    }
    return wxDisplay(static_cast<unsigned>(display == wxNOT_FOUND ? 0 : display)).GetClientArea();
}

// Where the rightmost control of the page ends.
int ControlsRight(const wxWindow& page) {
    int right = 0;
    for (const wxWindow* control : page.GetChildren()) {
        // GetRight is the last pixel inside the control, so one is added: x 10 and width 50 give
        // 59, and the control ends at 60.
        right = std::max(right, control->GetRect().GetRight() + 1);
    }
    return right;
}

}  // namespace

WizardSheet::WizardSheet(const std::wstring& caption, WizardButtonTexts texts)
    : Dialog(SheetTemplate(caption)), m_texts(std::move(texts)) {
    OnMessage(kMsgSetWizardButtons, [this](WParam, LParam flags) {
        SetWizardButtons(static_cast<unsigned>(flags));
        return 1;
    });
    OnCommand(kIdWizardNext, [this] { OnNext(); });
    OnCommand(kIdWizardBack, [this] { OnBack(); });
    OnCommand(kIdWizardFinish, [this] { OnFinish(); });
}

WizardSheet::~WizardSheet() = default;

void WizardSheet::AddPage(WizardPage* page) {
    if (page != nullptr) {
        page->m_sheet = this;
        m_pages.push_back(page);
    }
}

WizardPage* WizardSheet::GetPage(int index) const {
    // The range check comes before the cast, so the -1 that m_active holds while no page is shown
    // gives null; the button handlers rely on that.
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

int WizardSheet::GetPageIndex(const WizardPage* page) const {
    const auto found = std::find(m_pages.begin(), m_pages.end(), page);
    return found != m_pages.end() ? static_cast<int>(found - m_pages.begin()) : -1;
}

wxButton* WizardSheet::GetButton(unsigned id) const {
    // m_buttons keeps its pointers after the window is gone, until the next OnInitDialog clears
    // them, so they are not looked at without a window.
    if (!IsWindow()) {
        return nullptr;
    }
    const auto found =
        std::find_if(m_buttons.begin(), m_buttons.end(), [id](const auto& button) { return button.first == id; });
    return found != m_buttons.end() ? found->second : nullptr;
}

void WizardSheet::AddButton(const std::wstring& caption, unsigned id) {
    auto* button = new wxButton(GetWx(), wxID_ANY, wxString(caption));
    // The lambda holds the shared binding and not this, so a click that arrives after the sheet
    // let its window go finds null and does nothing.
    button->Bind(wxEVT_BUTTON, [binding = Binding(), id](wxCommandEvent&) {
        if (Window* self = *binding) {
            self->WindowProc(kMsgCommand, MakeWParam(id, kNotifyClicked), 0);
        }
    });
    m_buttons.emplace_back(id, button);
}

bool WizardSheet::OnInitDialog() {
    Dialog::OnInitDialog();
    // Leftovers of an earlier run: the old buttons went with their window, and no page counts as
    // shown until SetActivePage succeeds.
    m_buttons.clear();
    m_active = -1;
    wxWindow* window = GetWx();
    // The title and the buttons speak in the pages' font.
    if (const DialogTemplateInfo* first = m_pages.empty() ? nullptr : m_pages.front()->GetTemplate()) {
        window->SetFont(MakeDialogFont(first->fontFace, first->fontSize));
    }
    m_title = new wxStaticText(window, wxID_ANY, wxString(m_titleText), wxDefaultPosition, wxDefaultSize,
                               wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    wxFont bold = window->GetFont();
    bold.MakeBold();
    m_title->SetFont(bold);
    m_line = new wxStaticLine(window, wxID_ANY);
    m_viewport = new wxScrolledWindow(window, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxVSCROLL | wxHSCROLL | wxBORDER_NONE);
    m_viewport->SetScrollRate(kScrollUnit, kScrollUnit);
    ShowScrollBarsBesideContent(*m_viewport);
    m_pageHolder = new wxPanel(m_viewport, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    AddButton(m_texts.back, kIdWizardBack);
    AddButton(m_texts.next, kIdWizardNext);
    AddButton(m_texts.finish, kIdWizardFinish);
    AddButton(m_texts.cancel, kIdCancel);
    // Return in a page's text field presses the button that leads on, as in any
    // dialog: the field itself does nothing with it.
    window->Bind(wxEVT_CHAR_HOOK, [binding = Binding()](wxKeyEvent& event) {
        // The cast comes before the null test, which is sound because a null pointer stays null;
        // nothing uses self until the test below has passed.
        auto* self = static_cast<WizardSheet*>(*binding);
        const auto* field = dynamic_cast<const wxTextCtrl*>(wxWindow::FindFocus());
        const bool enter = event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER;
        if (self == nullptr || !enter || event.HasAnyModifiers() || field == nullptr || field->IsMultiLine()) {
            // Skipping passes the key on to the normal handling. Return in a single-line field is
            // not skipped, so it is swallowed when neither Next nor Finish may be pressed.
            event.Skip();
            return;
        }
        if (const unsigned id = self->LeadingButton(); id != 0) {
            self->WindowProc(kMsgCommand, MakeWParam(id, kNotifyClicked), 0);
        }
    });
    // The templates give the size of pages not built yet, so the wizard opens large enough for the
    // largest and need not grow at each step.
    m_pageArea = TemplatePageArea();
    Arrange();
    ApplyButtonStates();
    // Fails when there are no pages, or when the first cannot be built or refuses to be shown; the
    // wizard then ends with -1.
    if (!SetActivePage(0)) {
        EndDialog(-1);
        return false;
    }
    static_cast<wxDialog*>(window)->CentreOnParent();
    return true;
}

bool WizardSheet::SetActivePage(int index) {
    WizardPage* page = GetPage(index);
    if (page == nullptr || !IsWindow()) {
        return false;
    }
    if (!page->IsWindow()) {
        if (!page->Create(this)) {
            return false;
        }
        // The page is created as a child of the sheet and then moved into the holder, so that it
        // scrolls with the viewport. Its real size may exceed the template's estimate, so the page
        // area grows to fit, and never shrinks.
        page->GetWx()->Reparent(m_pageHolder);
        const wxSize size = page->GetWindowRect().GetSize();
        m_pageArea.x = std::max(m_pageArea.x, size.x);
        m_pageArea.y = std::max(m_pageArea.y, size.y);
        Arrange();
    }
    WizardPage* shown = GetPage(m_active);
    const int previous = m_active;
    // Set before the page is asked, so that GetActiveIndex already names it inside OnSetActive. A
    // refusal puts the old index back and leaves the old page on view; the refusing page stays
    // built for the next attempt.
    m_active = index;
    if (!page->OnSetActive()) {
        m_active = previous;
        return false;
    }
    // Hidden only now that the new page has agreed. Activating the page already shown must not
    // hide it, hence the comparison.
    if (shown != nullptr && shown != page && shown->IsWindow()) {
        shown->ShowWindow(kShowHide);
    }
    // A page opens at its top, wherever the user had scrolled the one before.
    m_viewport->Scroll(0, 0);
    Arrange();
    page->ShowWindow(kShow);
    KeepFocusInside();
    return true;
}

void WizardSheet::OnNext() {
    WizardPage* page = GetPage(m_active);
    // The flag is tested here too, since the command can arrive without a click on the button; a
    // page is not asked while its bit is clear. Any answer but -1 moves on.
    if (page == nullptr || (m_buttonFlags & kWizardNext) == 0 || page->OnWizardNext() == -1) {
        return;
    }
    // On the last page the index is out of range and SetActivePage changes nothing: with three
    // pages, 2 + 1 finds no page. m_active is read after the page answered, so a page that
    // switched pages itself is counted from there.
    SetActivePage(m_active + 1);
}

void WizardSheet::OnBack() {
    WizardPage* page = GetPage(m_active);
    if (page == nullptr || (m_buttonFlags & kWizardBack) == 0 || page->OnWizardBack() == -1) {
        return;
    }
    SetActivePage(m_active - 1);
}

void WizardSheet::OnFinish() {
    WizardPage* page = GetPage(m_active);
    if (page == nullptr || (m_buttonFlags & kWizardFinish) == 0 || !page->OnWizardFinish()) {
        return;
    }
    EndDialog(static_cast<int>(kIdWizardFinish));
}

void WizardSheet::OnCancel() { EndDialog(kIdCancel); }

void WizardSheet::SetWizardButtons(unsigned flags) {
    m_buttonFlags = flags;
    ApplyButtonStates();
}

// Flags 0x5 enable Back and Finish and disable Next. kWizardDisabledFinish is not tested: 0x9
// enables Back alone, because the 0x4 bit is clear. Before the sheet opens GetButton gives null,
// so the flags just wait for OnInitDialog.
void WizardSheet::ApplyButtonStates() {
    const std::pair<unsigned, bool> states[] = {
        {kIdWizardBack, (m_buttonFlags & kWizardBack) != 0},
        {kIdWizardNext, (m_buttonFlags & kWizardNext) != 0},
        {kIdWizardFinish, (m_buttonFlags & kWizardFinish) != 0},
    };
    for (const auto& [id, enabled] : states) {
        if (wxButton* button = GetButton(id)) {
            button->Enable(enabled);
        }
    }
    // Must follow the loop, because LeadingButton reads the enabled state of the buttons and not
    // the flags.
    if (wxButton* button = GetButton(LeadingButton())) {
        button->SetDefault();
    }
    KeepFocusInside();
}

unsigned WizardSheet::LeadingButton() const {
    for (const unsigned id : {kIdWizardNext, kIdWizardFinish}) {
        if (const wxButton* button = GetButton(id); button != nullptr && button->IsEnabled()) {
            return id;
        }
    }
    return 0;
}

void WizardSheet::KeepFocusInside() {
    wxWindow* window = GetWx();
    if (window == nullptr || !window->IsShown()) {
        return;
    }
    const wxWindow* focus = wxWindow::FindFocus();
    // Focus on the sheet's own frame does not count as being on a control. IsShownOnScreen also
    // looks at the parents, so a field on a hidden page fails although it is not hidden itself.
    if (focus != nullptr && focus != window && focus->IsEnabled() && focus->IsShownOnScreen() &&
        wxGetTopLevelParent(const_cast<wxWindow*>(focus)) == window) {
        return;
    }
    for (const unsigned id : {kIdWizardNext, kIdWizardFinish, kIdWizardBack, static_cast<unsigned>(kIdCancel)}) {
        if (wxButton* button = GetButton(id); button != nullptr && button->IsEnabled()) {
            button->SetFocus();
            return;
        }
    }
}

void WizardSheet::SetFinishText(const std::wstring& text) {
    // Kept even when the sheet is not open, so that OnInitDialog makes the button with this
    // caption. An open sheet is arranged again because the new text may need a wider button.
    m_texts.finish = text;
    if (wxButton* button = GetButton(kIdWizardFinish)) {
        button->SetLabel(wxString(text));
        Arrange();
    }
}

void WizardSheet::SetTitle(const std::wstring& text) {
    m_titleText = text;
    if (m_title != nullptr && IsWindow()) {
        m_title->SetLabel(wxString(text));
    }
}

std::wstring WizardSheet::GetTitle() const { return m_titleText; }

wxSize WizardSheet::TemplatePageArea() const {
    wxSize area(0, 0);
    for (const WizardPage* page : m_pages) {
        if (const DialogTemplateInfo* info = page->GetTemplate()) {
            // Each page is measured in its own font, as dialog units scale with it. Width and
            // height are taken separately: pages of 300 by 200 and 250 by 260 give 300 by 260.
            const DialogUnits units = MeasureDialogUnits(GetWx(), MakeDialogFont(info->fontFace, info->fontSize));
            const wxSize size = units.ToPixels(0, 0, info->cx, info->cy).GetSize();
            area.x = std::max(area.x, size.x);
            area.y = std::max(area.y, size.y);
        }
    }
    return area;
}

void WizardSheet::Arrange() {
    wxWindow* window = GetWx();
    if (window == nullptr || m_title == nullptr) {
        return;
    }
    const DialogUnits units = MeasureDialogUnits(window, window->GetFont());
    std::vector<wxSize> sizes;
    int rowWidth = 0;
    int rowHeight = 0;
    for (const auto& [id, button] : m_buttons) {
        const wxSize best = button->GetBestSize();
        sizes.emplace_back(std::max(best.x, units.ToPixelsX(kSheetButtonWidth)),
                           std::max(best.y, units.ToPixelsY(kSheetButtonHeight)));
        // The gap is added only between buttons, so none stands before the first. The extra gap
        // before Cancel is not counted here; the client width makes up for it at the end.
        rowWidth += sizes.back().x + (rowWidth > 0 ? kSheetButtonGap : 0);
        rowHeight = std::max(rowHeight, sizes.back().y);
    }
    const int titleHeight = m_title->GetBestSize().y;
    const int pageY = kSheetMargin + titleHeight + kSheetGap;
    // What the screen leaves for the pages once the title, the buttons and the
    // window manager's frame have their room.
    const wxRect work = WorkArea(window);
    const int widest = work.width - kFrameAllowance.x - 2 * kSheetMargin;
    // Subtracts what stands above and below the pages: the frame, the title down to pageY, the two
    // gaps around the 2-pixel line, the button row and the bottom margin. It must match the
    // heights laid out below.
    const int highest = work.height - kFrameAllowance.y - pageY - 2 * kSheetGap - 2 - rowHeight - kSheetMargin;
    // A page scrolled up and down keeps its width: its scroll bar stands beside it.
    const int bar = m_pageArea.y > highest ? ScrollBarWidth(*m_viewport) : 0;
    const wxSize shown(std::min(m_pageArea.x + bar, widest), std::min(m_pageArea.y, highest));
    // On a very small screen the space left could be tiny or negative; the floor keeps the
    // viewport usable.
    const wxSize visible(std::max(shown.x, kSmallestPageArea), std::max(shown.y, kSmallestPageArea));
    const int width = std::max(visible.x, rowWidth) + 2 * kSheetMargin;
    m_title->SetSize(kSheetMargin, kSheetMargin, width - 2 * kSheetMargin, titleHeight);
    m_viewport->SetSize(kSheetMargin, pageY, visible.x, visible.y);
    WizardPage* page = GetPage(m_active);
    const bool shows = page != nullptr && page->IsWindow();
    // Only the page's blank right margin lying where its scroll bar stands is no
    // reason to scroll across: the bar takes that room.
    const int room = visible.x - bar;
    // Take a page area 400 wide, a viewport of 400 and a bar of 16, so room is 384. Controls
    // ending at 380 make the virtual width 384 and no sideways scrolling; controls ending at 390
    // keep it at 400, to be scrolled.
    const int across = shows && m_pageArea.x > room && ControlsRight(*page->GetWx()) <= room ? room : m_pageArea.x;
    m_viewport->SetVirtualSize(across, m_pageArea.y);
    // The holder sits at the scrolled origin: with the view 50 pixels down its y is -50. Placing
    // it at 0 would make the content jump while the bar stays where it was.
    m_pageHolder->SetSize(wxRect(m_viewport->CalcScrolledPosition(wxPoint(0, 0)), m_pageArea));
    if (shows) {
        // Every page takes the whole page area, as the largest one needs it.
        page->MoveWindow(wxRect(wxPoint(0, 0), m_pageArea));
    }
    const int lineY = pageY + visible.y + kSheetGap;
    m_line->SetSize(kSheetMargin, lineY, width - 2 * kSheetMargin, 2);
    const int rowY = lineY + 2 + kSheetGap;
    int x = width - kSheetMargin - rowWidth;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        // Cancel stands a little apart from the buttons that move through the pages.
        if (m_buttons[i].first == kIdCancel) {
            x += kSheetButtonGap;
        }
        m_buttons[i].second->SetSize(x, rowY, sizes[i].x, sizes[i].y);
        x += sizes[i].x + kSheetButtonGap;
    }
    // The added gap is the one that pushed Cancel to the right, so the right margin stays whole.
    window->SetClientSize(width + kSheetButtonGap, rowY + rowHeight + kSheetMargin);
}

}  // namespace ui
